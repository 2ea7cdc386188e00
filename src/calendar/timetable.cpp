/*
 * Lists a month of prayer times for the chosen place, one row per day. The pickers choose country,
 * city and month; a place's data is read into frm1, and ListMonth turns it into rows, taking each
 * day from the fixed-times table or from the calculation. The loading_ flag holds the handlers
 * back while several pickers are being set, so whoever sets it must read the city afterwards.
 * Failures inside a listing are thrown, and ListMonth shows them as a message and returns false.
 */
#include "calendar/timetable.h"

#include "core/busy.h"
#include "core/helpers/dates.h"
#include "platform/numbers/numbers.h"
#include "core/msgbox.h"
#include "platform/system/clock.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

const QString kListTitle = QStringLiteral("ListMonth - Rovuzu Times");

// Its text is what the user sees in the message box of a failed listing.
struct ListingError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

qint16 cintOrFail(const QString &text)
{
    qint16 v = 0;
    // Blank text gets the bare message, as there is nothing to quote; other unreadable text is
    // repeated in it.
    if (!Common::CInt(text, v))
        throw ListingError(text.trimmed().isEmpty() ? "Type mismatch" : "Type mismatch: " + text.toStdString());
    return v;
}

int daysInMonth(int m, int y)
{
    switch (m) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0) ? 29 : 28;
    default:
        return 31;
    }
}

QString two(int n)
{
    // The usual case is written digit by digit, 7 as "07"; other numbers keep all their digits,
    // 123 as "123".
    if (n >= 0 && n < 100) {
        const QChar digits[2] = {QChar(u'0' + n / 10), QChar(u'0' + n % 10)};
        return QString(digits, 2);
    }
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

// ---- pickers -------------------------------------------------------------------------------

void Picker::Clear()
{
    items.clear();
    itemData.clear();
    ListIndex = -1;
}

int Picker::AddItem(const QString &text, qint64 data)
{
    int at = int(items.size());
    // The search relies on the entries already being in this order, so sorted must be set before
    // the first one is added. Adding "cairo" to Amman, Cairo, Dubai gives position 2.
    if (sorted) // after every entry that sorts before it or equal to it
        at = int(std::upper_bound(
                     items.cbegin(), items.cend(), text,
                     [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; })
                 - items.cbegin());
    items.insert(at, text);
    // items and itemData run in parallel; an entry's data is found by its index in the list.
    itemData.insert(at, data);
    // Keeps the same entry selected when the new one goes in before it; with nothing selected, -1
    // stays -1.
    if (ListIndex >= at)
        ++ListIndex;
    return at;
}

QString Picker::Text() const { return ListIndex >= 0 && ListIndex < items.size() ? items[ListIndex] : QString(); }

// An unknown text leaves the selection alone. No handler runs from here, so the caller has to call
// it when the choice must take effect.
bool Picker::setText(const QString &text)
{
    for (int i = 0; i < items.size(); ++i)
        if (items[i].compare(text, Qt::CaseInsensitive) == 0) {
            ListIndex = i;
            return true;
        }
    return false;
}

// ---- conversions ---------------------------------------------------------------------------

bool TimetableList::TimeValue(const QString &text, DayTime &out)
{
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return false;
    // Without seconds the third capture is empty and toInt gives 0.
    const int h = m.captured(1).toInt(), mi = m.captured(2).toInt(), s = m.captured(3).toInt();
    if (h > 23 || mi > 59 || s > 59)
        return false;
    // A time is a fraction of a day: 06:00 becomes 0.25. On failure out keeps its old value.
    out = (h * 3600 + mi * 60 + s) / 86400.0;
    return true;
}

QString TimetableList::DefaultText(DayTime value)
{
    // A time of day, whole minutes as a date serial holds them: a value an offset moved past
    // midnight (a table's 23:09 and the summer hour) is the time it is on the clock, written as
    // the main window writes it (00:09), not as another day's date and time.
    const qint64 secs = qint64(std::llround(value * 86400.0));
    // 23:09 plus an hour is 86940 seconds, which leaves 540, or 00:09. Adding a day before the
    // second remainder handles times before midnight: -600 becomes 85800, or 23:50.
    const int inDay = int(((secs % 86400) + 86400) % 86400);
    return QTime(0, 0).addSecs(inDay).toString(QStringLiteral("HH:mm"));
}

QString TimetableList::FormatTime12(const QString &text, bool marked)
{
    bool ok = false;
    const QString shown = Common::FormatTime12(text, marked, &ok);
    if (!ok)
        throw ListingError("Type mismatch: " + text.toStdString());
    return shown;
}

QString TimetableList::CellText(DayTime value, bool marked)
{
    // written at once, as the two steps (the default text, then the 12-hour form) would write it
    const qint64 secs = qint64(std::llround(value * 86400.0));
    // Must wrap as DefaultText does, so that both give the same time of day.
    const int inDay = int(((secs % 86400) + 86400) % 86400);
    // Whole divisions drop the seconds: 47130 gives 13 hours and 5 minutes, with 30 seconds left
    // out.
    const int h = inDay / 3600, m = inDay / 60 % 60;
    const auto digits = [](char16_t *at, int n) {
        at[0] = char16_t(u'0' + n / 10);
        at[1] = char16_t(u'0' + n % 10);
    };
    if (h == 0) { // an hour "00" is shown as the default text itself, unmarked
        // The text starts uninitialized, so each of its five places has to be written below.
        QString text(5, Qt::Uninitialized);
        char16_t *p = reinterpret_cast<char16_t *>(text.data());
        digits(p, 0);
        p[2] = u':';
        digits(p + 3, m);
        return text;
    }
    // "01:05 pm" takes 8 characters and "X 01:05 pm X" takes 12.
    const int extra = marked ? 4 : 0; // "X " before, " X" after
    QString text(8 + extra, Qt::Uninitialized);
    char16_t *p = reinterpret_cast<char16_t *>(text.data());
    if (marked) {
        p[0] = u'X';
        p[1] = u' ';
        p[10] = u' ';
        p[11] = u'X';
        // Past the leading mark, the time is written at the same offsets whether marked or not.
        p += 2;
    }
    // Hour 0 has already returned, so only noon gives remainder 0 and is shown as 12; 13 is shown
    // as 01.
    digits(p, h % 12 == 0 ? 12 : h % 12);
    p[2] = u':';
    digits(p + 3, m);
    p[5] = u' ';
    p[6] = h < 12 ? u'a' : u'p';
    p[7] = u'm';
    return text;
}

// ---- the window's handlers -----------------------------------------------------------------

TimetableList::TimetableList(TimetableData &data, std::function<TimetableSettings()> settings)
    : data_(data), settings_(std::move(settings))
{
    // Set before any entry is added, as AddItem needs a list that was sorted from the start.
    cmbCountry1.sorted = true;
    cmbCity1.sorted = true;
}

bool TimetableList::hijri() const { return !forceGregorian && settings_().opHijri; }

void TimetableList::Form_Load()
{
    // Keeps the city and month handlers from reading and listing for each picker set on the way;
    // the city is read and the month listed once at the end.
    loading_ = true;
    const TimetableSettings s = settings_();
    cmbCountry1.Clear();
    bool ok = false;
    const QList<CountryEntry> countries = data_.Countries(ok);
    if (ok)
        for (const CountryEntry &c : countries)
            cmbCountry1.AddItem(c.Country, c.ID);
    if (cmbCountry1.ListCount() > 0) {
        // The first country is the fallback that stays chosen when the saved one is not in the
        // list.
        cmbCountry1.ListIndex = 0;
        cmbCountry1_Click();
    }
    if (cmbCountry1.setText(s.cmbCountry))
        cmbCountry1_Click();
    cmbCity1.setText(s.cmbCity); // the city's handler waits for the load to end
    frm1Loaded = data_.RefreshDB(cmbCountry1.Text(), cmbCity1.Text(), frm1);
    FillMonthNames();
    ListMonth();
    loading_ = false;
}

void TimetableList::cmbCountry1_Click()
{
    cmbCity1.Clear();
    const QList<CountryEntry> rows = data_.CountriesNamed(cmbCountry1.Text());
    // Cities are listed only when the name belongs to exactly one country; otherwise the city list
    // stays empty.
    if (rows.size() == 1)
        for (const QString &city : data_.CitiesOf(rows.first().ID))
            cmbCity1.AddItem(city);
    if (cmbCity1.ListCount() > 0) {
        cmbCity1.ListIndex = 0;
        cmbCity1_Click();
    }
}

void TimetableList::cmbCity1_Click()
{
    if (loading_)
        return;
    frm1Loaded = data_.RefreshDB(cmbCountry1.Text(), cmbCity1.Text(), frm1);
    ListMonth();
}

void TimetableList::SelectPlace(const QString &country, const QString &city)
{
    // the city's handler waits, as during the load, so the first city of the country is not
    // read and no month is listed on the way
    loading_ = true;
    // Kept for the comparison below, since setText leaves the old country chosen when the new name
    // is unknown.
    const QString before = cmbCountry1.Text();
    cmbCountry1.setText(country);
    // the country's cities are listed again only when the country or the data changed: a
    // country may hold thousands of them, and requests often ask one country after another
    const QString version = data_.DataVersion();
    // An empty version cannot prove the data unchanged, so the cities are then listed again each
    // time.
    if (cmbCountry1.Text() != before || version.isEmpty() || version != citiesVersion_ || cmbCity1.ListCount() == 0) {
        cmbCountry1_Click();
        citiesVersion_ = version;
    }
    cmbCity1.setText(city);
    loading_ = false;
    // Only the place is read here; listing its month is left to the caller.
    frm1Loaded = data_.RefreshDB(cmbCountry1.Text(), cmbCity1.Text(), frm1);
}

void TimetableList::Combo1_Click()
{
    if (!loading_)
        ListMonth();
}

void TimetableList::txtYear_LostFocus()
{
    if (!loading_)
        ListMonth();
}

void TimetableList::FillMonthNames()
{
    const TimetableSettings s = settings_();
    Combo1.Clear();
    const int lang = s.OpArabic ? 4 : 1;
    // Added in month order, because ListMonth takes ListIndex + 1 as the month number; a sorted
    // list would break that.
    for (int m = 1; m <= 12; ++m)
        Combo1.AddItem(data_.MonthName(m, lang, s.opHijri));
    SelectCurrentMonth();
}

void TimetableList::SelectCurrentMonth()
{
    const QDate today = Platform::clock().now().date();
    int y = today.year(), m = today.month(), d = today.day();
    if (settings_().opHijri)
        data_.GregorianToHijri(y, m, d);
    // Set before Combo1_Click, whose listing reads the year from this text.
    txtYear = QString::number(y);
    if (m >= 1 && m <= Combo1.ListCount()) {
        Combo1.ListIndex = m - 1;
        Combo1_Click();
    }
}

// Clears the list and fills it day by day. When a day fails, the rows listed before it stay in
// pList.
bool TimetableList::ListMonth()
{
    const TimetableSettings s = settings_();
    const bool hijriMode = hijri();
    Common::PushHourglass();
    pList.clear();
    data_.ListingStarts();
    // Its destructor pairs ListingStarts with ListingEnds on both ways out, the normal one and the
    // failed one.
    const struct Ends {
        TimetableData &data;
        ~Ends() { data.ListingEnds(); }
    } ends{data_};
    try {
        if (Combo1.ListIndex < 0)
            throw ListingError("Invalid property value");
        const int m = Combo1.ListIndex + 1;
        const qint16 y = cintOrFail(txtYear);
        // A Hijri month is given 30 rows, and each of those days must convert to a valid date or
        // the listing fails.
        const int days = hijriMode ? 30 : daysInMonth(m, y);

        // the city read once for the listing, by the engine's reader of a city's boxes
        const Common::CityParams city = Common::ReadCity(frm1);
        // a failing daylight-saving test counts as no daylight saving
        const auto summer = [this, &city](const QDate &d) {
            // A zero day or month at either end means that no summer period is set.
            if (city.sumDay1 == 0 || city.sumMon1 == 0 || city.sumDay2 == 0 || city.sumMon2 == 0)
                return false;
            return data_.IsSummer(frm1, d, city.sumDay1, city.sumMon1, city.sumDay2, city.sumMon2);
        };
        const auto compute = [&](const QDate &d, bool *summerDay = nullptr) {
            // Thrown only when a time has to be computed, so a month read wholly from the
            // fixed-times table is listed even with unreadable city values.
            if (!city.unreadable.isEmpty())
                throw ListingError("Type mismatch: " + city.unreadable.toStdString());
            CalcInput in;
            in.LoDeg = city.lonDeg;
            in.LoMin = city.lonMin;
            in.LoSec = city.lonSec;
            in.West = city.lonWest;
            in.LaDeg = city.latDeg;
            in.LaMin = city.latMin;
            in.LaSec = city.latSec;
            in.South = city.latSouth;
            in.RefDeg = city.refDeg;
            in.RefMin = city.refMin;
            in.RefWest = city.refWest;
            in.Altitude = city.altitude;
            in.D = d;
            in.GMT = city.gmt;
            in.TwDeg1 = city.fajerDeg;
            in.TwMin1 = city.fajerMin;
            in.TwDeg2 = city.ishaDeg;
            in.TwMin2 = city.ishaMin;
            in.Summer = city.summerEnabled && summer(d);
            in.IshaDelay = s.txtIshaDelay;
            if (summerDay)
                *summerDay = in.Summer;
            DayTimes day = data_.CalcTimes(in);
            // A missing Fajer is counted back from sunrise, a missing Isha on from slot 5: sunrise
            // at 06:00 less 90 minutes is 04:30. When both texts are equal, neither is replaced.
            // The status bits stay set, so a replaced time still gets its X marks.
            const QString &fajer = city.fajerText, &isha = city.ishaText;
            // each replacement answers its own missing time: a day without Isha keeps its Fajer
            if ((day.status & 1) && !fajer.isEmpty() && fajer != isha)
                day.t[0] = day.t[1] - city.fajerMinutes / 1440.0;
            if ((day.status & 2) && !isha.isEmpty() && isha != fajer)
                day.t[6] = day.t[5] + city.ishaMinutes / 1440.0;
            return day;
        };

        for (int n = 1; n <= days; ++n) {
            // The Gregorian day serves the table and the calculation, while m and n stay in the
            // mode's own calendar for the row's label.
            int gy = y, gm = m, gd = n;
            if (hijriMode) {
                const QDate g = data_.HijriToGregorian(y, m, n);
                if (!g.isValid())
                    throw ListingError("Invalid procedure call or argument");
                gy = g.year(), gm = g.month(), gd = g.day();
            }
            const QDate D(gy, gm, gd);
            if (!D.isValid())
                throw ListingError("Invalid procedure call or argument");

            DayTimes day;
            bool fixedDay = false;
            double ahead = city.timeDiff; // of the table's winter times
            if (s.OpDB) {
                if (cmbCountry1.ListIndex < 0)
                    throw ListingError("Invalid property value");
                double offset = city.timeDiff;
                FixedTimesRow row;
                const int count = data_.CalendarRows(cmbCountry1.itemData[cmbCountry1.ListIndex], gm, gd, row);
                if (count < 0)
                    throw ListingError("Operation is not allowed when the object is closed");
                // Only a single matching row is used; with none or several the day is computed.
                if (count == 1) {
                    fixedDay = true;
                    if (summer(D))
                        offset += 60;
                    // The table has one value where the calculation gives two, so t3 fills both
                    // slots 3 and 4 and the OpHanafi choice below makes no difference on such a
                    // day.
                    const QString cells[7] = {row.T1, row.Sunrise, row.t2, row.t3, row.t3, row.T4, row.T5};
                    bool unreadable = false;
                    for (int i = 0; i < 7; ++i) {
                        DayTime v = 0;
                        // The offset is in minutes: 04:30 with an offset of 60 becomes 05:30. A
                        // result past midnight is brought back into the day by CellText.
                        if (TimeValue(cells[i], v))
                            day.t[i] = v + offset / 1440.0;
                        else
                            unreadable = true;
                    }
                    // a cell that cannot be read takes the computed time, never another day's
                    if (unreadable) {
                        const DayTimes computed = compute(D);
                        for (int i = 0; i < 7; ++i) {
                            DayTime v = 0;
                            if (!TimeValue(cells[i], v))
                                day.t[i] = computed.t[i];
                        }
                    }
                    // A day from the table carries no X marks, even where some of its cells were
                    // computed.
                    day.status = 0;
                    ahead = offset;
                }
            }
            if (!fixedDay) {
                bool summerDay = false;
                day = compute(D, &summerDay);
                // CalcTimes was told of the summer hour itself; here it is added only to the
                // offset reported with the row.
                if (summerDay)
                    ahead += 60;
            }

            TimetableRow r;
            // Gives "2003-11-05", with the year as typed; the Hijri mode adds the Gregorian day
            // and month, as in "  (05/11)".
            r.Text = txtYear + QLatin1Char('-') + two(m) + QLatin1Char('-') + two(n);
            if (hijriMode)
                r.Text += QStringLiteral("  (") + two(gd) + QLatin1Char('/') + two(gm) + QLatin1Char(')');
            // The columns run against the day: Isha stands in 1 and Fajer in 6.
            r.SubItems[4] = CellText(day.t[2], false);
            r.SubItems[3] = CellText(frm1.OpHanafi ? day.t[4] : day.t[3], false);
            r.SubItems[6] = CellText(day.t[0], day.status & 1);
            r.SubItems[1] = CellText(day.t[6], day.status & 2);
            r.SubItems[5] = CellText(day.t[1], false);
            r.SubItems[2] = CellText(day.t[5], day.status & 4);
            // An infinite, undefined or huge value has no usable whole number of minutes, so it is
            // stored as 0.
            r.Offset = std::isfinite(ahead) && std::fabs(ahead) < 1e6 ? int(std::lround(ahead)) : 0;
            pList.append(r);
        }
    } catch (const std::exception &e) {
        // Taken back before the message box opens, and once on each way out, to match the push at
        // the start.
        Common::PopHourglass();
        Common::ShowMsgBox(QString::fromStdString(e.what()), 0, kListTitle);
        return false;
    }
    Common::PopHourglass();
    return true;
}
