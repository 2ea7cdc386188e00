/*
 * Keeps one Gregorian month laid out over numbered cells and a picked date as text, and converts
 * dates and stored properties to and from their kept forms. Each change of month goes through
 * setMonth, which fills the cells first and then looks for the day to highlight among them. Clicks
 * and keys move the selected cell and end in dateFromCell. All these paths meet in setDateText,
 * which raises Click only when the text really differs.
 */
#include "calendar/monthgrid.h"

#include "platform/system/clock.h"

namespace CalendarGrid {

int DaysInMonth(int year, int month)
{
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2: {
        const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
        return leap ? 29 : 28;
    }
    default:
        return 31;
    }
}

QString ShortDateFormat(const QLocale &locale)
{
    // The test for four y's has to come first: replacing "yy" inside "yyyy" would double each pair
    // and leave eight.
    QString f = locale.dateFormat(QLocale::ShortFormat);
    // a two-digit year would be read back in the wrong century
    if (!f.contains(QLatin1String("yyyy")))
        f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return f;
}

QString FormatDate(const QDate &date, const QLocale &locale) { return locale.toString(date, ShortDateFormat(locale)); }

QDate ReadDate(const QString &text, const QLocale &locale)
{
    if (text.trimmed().isEmpty())
        return {};
    // Reads with the same form FormatDate writes, so a text made by one is understood by the other
    // under the same locale.
    return locale.toDate(text.trimmed(), ShortDateFormat(locale));
}

MonthGrid::MonthGrid(std::function<QDate()> today, QLocale locale)
    : today_(std::move(today)), locale_(std::move(locale))
{
    // An empty function would throw when called, so the clock is put in before Today() asks for
    // the day.
    if (!today_)
        today_ = [] { return Platform::clock().now().date(); };
    // Click is still empty here, so the starting date is set without being reported.
    Today();
}

// Cells are numbered from 1; slot 0 of the arrays stays unused and a number out of range reads as
// blank.
QString MonthGrid::cell(int k) const { return k >= 1 && k <= Cells ? captions_[k] : QString(); }

bool MonthGrid::highlighted(int k) const { return k >= 1 && k <= Cells && lit_[k]; }

bool MonthGrid::holdsDay(int k) const { return k >= 1 && k <= Cells && !captions_[k].isEmpty(); }

QString MonthGrid::monthText() const
{
    return locale_.standaloneMonthName(month_, QLocale::LongFormat) + QStringLiteral(", ")
        + QString::number(year_).rightJustified(4, u'0');
}

void MonthGrid::setMonth(int year, int month)
{
    // fill() must run before rehighlight(), which searches the new captions.
    year_ = year;
    month_ = month;
    fill();
    rehighlight();
}

void MonthGrid::fill()
{
    const QDate first(year_, month_, 1);
    // November 2003 starts on a Saturday: 6 % 7 + 1 gives cell 7, and its 30 days end at cell 36.
    F_ = first.dayOfWeek() % 7 + 1; // Qt: 1 Monday .. 7 Sunday; here Sunday = 1
    const int n = DaysInMonth(year_, month_);
    L_ = F_ + n - 1;
    // The old captions must go first: December 2003 covers cells 2 to 32, so cells 33 to 36 would
    // still show November's 27 to 30.
    for (int k = 1; k <= Cells; ++k)
        captions_[k].clear();
    for (int d = 1; d <= n; ++d)
        captions_[F_ + d - 1] = QString::number(d);
}

// Looks for the day number D_, which only Today() sets. Another month therefore selects that same
// day number again, even after a click on a different day.
void MonthGrid::rehighlight()
{
    int found = 0;
    for (int k = 1; k <= Cells; ++k) {
        lit_[k] = !D_.isEmpty() && captions_[k] == D_;
        if (lit_[k])
            found = k;
    }
    if (!found)
        return; // the month has no such day: the last choice stands
    S_ = found;
    selected_ = QDate(year_, month_, D_.toInt());
    setDateText(FormatDate(selected_, locale_));
}

void MonthGrid::setDateText(const QString &text)
{
    if (text == dateText_)
        return;
    // Stored before Click is raised, so a handler that reads SDate gets the new text.
    dateText_ = text;
    if (Click)
        Click();
}

void MonthGrid::dateFromCell()
{
    if (!holdsDay(S_))
        return;
    selected_ = QDate(year_, month_, captions_[S_].toInt());
    setDateText(FormatDate(selected_, locale_));
    // Raised even when the text stayed the same, unlike Click.
    if (PropertyChanged)
        PropertyChanged(QStringLiteral("SDate"));
}

void MonthGrid::Today()
{
    const QDate t = today_();
    // D_ has to be set before setMonth, which highlights the cell whose caption equals it.
    D_ = QString::number(t.day());
    setMonth(t.year(), t.month());
}

void MonthGrid::NextMonth()
{
    // Counting from day 1 exists in every month, and addMonths carries the year: December 2003
    // leads to January 2004.
    const QDate next = QDate(year_, month_, 1).addMonths(1);
    setMonth(next.year(), next.month());
}

void MonthGrid::PreviousMonth()
{
    const QDate prev = QDate(year_, month_, 1).addMonths(-1);
    setMonth(prev.year(), prev.month());
}

void MonthGrid::CellClick(int k)
{
    // A blank cell is remembered too, as the place the arrow keys go on from, but highlight and
    // date stay as they were.
    S_ = k;
    if (!holdsDay(k))
        return;
    lit_.fill(false);
    lit_[k] = true;
    dateFromCell();
}

bool MonthGrid::KeyDown(int key)
{
    int step = 0;
    switch (key) {
    case Up:
        if (S_ < F_)
            return false;
        step = -7;
        break;
    case Down:
        if (S_ > L_)
            return false;
        step = 7;
        break;
    case Left:
        if (S_ < F_)
            return false;
        step = -1;
        break;
    case Right:
        if (S_ > L_)
            return false;
        step = 1;
        break;
    case PageDown:
        NextMonth();
        break;
    case PageUp:
        PreviousMonth();
        break;
    default:
        break;
    }
    if (step) {
        // A step may leave the month. With day 1 in cell 7, Up from cell 8 lands on blank cell 1:
        // the date stands, another Up is refused, and Down returns to 8.
        S_ += step;
        if (holdsDay(S_)) {
            lit_.fill(false);
            lit_[S_] = true;
        }
    }
    dateFromCell();
    return true;
}

void MonthGrid::setSDate(const QString &text)
{
    // selected_ and the selected cell are not touched; only the text changes.
    setDateText(text);
    if (PropertyChanged)
        PropertyChanged(QStringLiteral("SDate"));
}

QDate MonthGrid::readDateText() const
{
    // The text is parsed on each read, because setSDate accepts any text and an unreadable one
    // shows up only here.
    const QDate d = ReadDate(dateText_, locale_);
    if (!d.isValid())
        throw TypeMismatch();
    return d;
}

QString MonthGrid::getDay() const { return QString::number(readDateText().day()); }

QString MonthGrid::getMonth() const { return QString::number(readDateText().month()); }

QString MonthGrid::getYear() const { return QString::number(readDateText().year()); }

void ReadProperties(const QVariantMap &bag, StoredProperties &p, QString &sdate)
{
    // Must be the same defaults WriteProperties compares with, since a value left out of the bag
    // comes back from here.
    const StoredProperties defaults;
    p.BackColor = bag.value(QStringLiteral("BackColor"), defaults.BackColor).toInt();
    p.ForeColor = bag.value(QStringLiteral("ForeColor"), defaults.ForeColor).toInt();
    p.Enabled = bag.value(QStringLiteral("Enabled"), defaults.Enabled).toBool();
    p.Font = bag.value(QStringLiteral("Font"), defaults.Font).toString();
    p.BackStyle = static_cast<qint16>(bag.value(QStringLiteral("BackStyle"), defaults.BackStyle).toInt());
    p.BorderStyle = static_cast<qint16>(bag.value(QStringLiteral("BorderStyle"), defaults.BorderStyle).toInt());
    sdate = bag.value(QStringLiteral("SDate"), QString()).toString();
}

QVariantMap WriteProperties(const StoredProperties &p, const QString &sdate)
{
    const StoredProperties defaults;
    QVariantMap bag;
    // a value equal to its default need not be stored
    if (p.BackColor != defaults.BackColor)
        bag.insert(QStringLiteral("BackColor"), p.BackColor);
    if (p.ForeColor != defaults.ForeColor)
        bag.insert(QStringLiteral("ForeColor"), p.ForeColor);
    if (p.Enabled != defaults.Enabled)
        bag.insert(QStringLiteral("Enabled"), p.Enabled);
    if (p.Font != defaults.Font)
        bag.insert(QStringLiteral("Font"), p.Font);
    if (p.BackStyle != defaults.BackStyle)
        bag.insert(QStringLiteral("BackStyle"), p.BackStyle);
    if (p.BorderStyle != defaults.BorderStyle)
        bag.insert(QStringLiteral("BorderStyle"), p.BorderStyle);
    if (!sdate.isEmpty())
        bag.insert(QStringLiteral("SDate"), sdate);
    return bag;
}

} // namespace CalendarGrid
