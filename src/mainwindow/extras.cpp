/*
 * Gathers the main window's small helpers: progress figures, the picture show, tips, scrolling
 * texts, the volume slider, the record of the last online test and the desktop entries. Most are
 * plain functions from input to result. Slideshow, TipRotation, ScrollStrip and
 * InternetStampKeeper hold state between calls, so the order of calls matters for them. The last
 * group writes files: FixShortcuts builds entries with DesktopEntry and saves them through
 * saveWhole.
 */
#include "mainwindow/extras.h"

#include "core/helpers/dates.h"
#include "platform/numbers/numbers.h"
#include "platform/system/savefile.h"
#include "platform/system/userstore.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cmath>

namespace MainWindow {

// ---- progress bar ------------------------------------------------------------------------------

std::optional<int> ProgressPercent(float position, float length)
{
    // Without a length there is no percentage, so the caller gets no value instead of a division
    // by zero. Otherwise position 1 of length 3 gives 33.
    if (length == 0.0f)
        return std::nullopt;
    const float percent = position / length * 100.0f;
    return static_cast<int>(Common::RoundHalfEven(static_cast<double>(percent)));
}

int ProgressFill(float position, float length, int fullWidth)
{
    if (length == 0.0f)
        return 0;
    // Position 30 of 120 on a width of 200 fills 50. The result stays within fullWidth as long as
    // position lies between 0 and length.
    return static_cast<int>(Common::RoundHalfEven(static_cast<double>(position / length * float(fullWidth))));
}

// ---- picture show ------------------------------------------------------------------------------

void Slideshow::setRowCount(int rows)
{
    // A negative count is treated as no rows. The show keeps its place when the list changes,
    // unless that place no longer exists; then it starts again at row 0.
    rows_ = qMax(0, rows);
    if (current_ >= rows_)
        current_ = 0;
}

// Returns the row to show now and moves on to the one after it, so three rows come out as 0, 1, 2,
// 0. With no rows it returns -1, which is no valid index.
int Slideshow::step()
{
    if (rows_ <= 0)
        return -1;
    const int shown = current_;
    current_ = current_ + 1 >= rows_ ? 0 : current_ + 1;
    return shown;
}

// ---- tips ---------------------------------------------------------------------------------------

QStringList ParseTips(const QString &text)
{
    // Fields end at a comma or a line break, and a quoted field may contain either: the text "a,
    // b",c with those quotes gives the two tips a, b and c. Each field is trimmed and empty ones
    // are dropped, so blank lines and doubled commas add nothing.
    QStringList tips;
    const qsizetype n = text.size();
    qsizetype i = 0;
    const auto take = [&tips](const QString &field) {
        const QString t = field.trimmed();
        if (!t.isEmpty())
            tips << t;
    };
    while (i < n) {
        // blanks before a field do not stop it being quoted
        qsizetype j = i;
        while (j < n && (text[j] == u' ' || text[j] == u'\t'))
            ++j;
        QString field;
        if (j < n && text[j] == u'"') {
            // The next quote always closes the field, as a doubled quote is no escape here. With
            // no closing quote the field takes the rest of the text.
            const qsizetype close = text.indexOf(u'"', j + 1);
            const qsizetype end = close < 0 ? n : close;
            field = text.mid(j + 1, end - j - 1);
            i = close < 0 ? n : close + 1;
            // what follows the closing quote up to the delimiter belongs to no field
            while (i < n && text[i] != u',' && text[i] != u'\n' && text[i] != u'\r')
                ++i;
        } else {
            // Starts at i, not j: the leading blanks are taken along and trimmed off later in
            // take.
            qsizetype k = i;
            while (k < n && text[k] != u',' && text[k] != u'\n' && text[k] != u'\r')
                ++k;
            field = text.mid(i, k - i);
            i = k;
        }
        take(field);
        // A CR followed by LF is passed as one delimiter.
        if (i < n && text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        // Steps over the delimiter. Without this the next round would find an empty field at the
        // same place and the loop would not end.
        if (i < n)
            ++i;
    }
    return tips;
}

int RandomTipIndex(double random01, int count)
{
    // Rounding can reach count itself: 0.95 * 4 = 3.8 becomes 4, which the next line brings back
    // to 3. With a count of 0 the result is -1.
    const int index = static_cast<int>(Common::RoundHalfEven(random01 * count));
    return index >= count ? count - 1 : index;
}

// Picks a random tip while randomPending is set, then goes through the list in order from there,
// wrapping to 0 at the end. random01 matters only for the random pick. An empty list gives -1 and
// leaves randomPending set, so the random pick still happens once there are tips.
int TipRotation::next(double random01)
{
    if (tips_.isEmpty())
        return -1;
    int index;
    if (randomPending)
        index = RandomTipIndex(random01, int(tips_.size()));
    else
        index = selected + 1 >= tips_.size() ? 0 : selected + 1;
    selected = index;
    randomPending = false;
    return index;
}

// ---- scrolling strips ---------------------------------------------------------------------------

void ScrollStrip::step(int twips)
{
    // The strip moves up. Once its lower edge is above the panel it re-enters from below: height
    // 100 at top -95, moved by 10, ends at -5, so top becomes panelHeight.
    top -= twips;
    if (top + height < 0)
        top = panelHeight;
}

namespace {
QString joinEntries(const char *const *entries, int count, const QString &separator)
{
    // The array carries no length, so count must match its entries; the separator goes between
    // entries only, not after the last.
    QStringList l;
    for (int i = 0; i < count; ++i)
        l << QString::fromUtf8(entries[i]);
    return l.join(separator);
}
} // namespace

// The text is taken by value, so replacing in place changes this copy and not the caller's string.
QString LabelLines(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

QString TickerArabic()
{
    static const char *const first[] = {
        "بسم الله الرحمن الرحيم",
        "ان الصلاة كانت على المؤمنين كتابا موقوتا",
        "ماسلككم في سقر * قالوا لم نك من المصلين",
        "ان الصلاة تنهى عن الفحشاء والمنكر",
        " ولذكر الله اكبر",
        "قد افلح من تزكى وذكر اسم ربه فصلى",
        "واستعينوا بالصبر والصلاة",
        "قد افلح المؤمنون الذين هم في صلاتهم خاشعون",
        "فويل للمصلين الذين هم عن صلاتهم ساهون",
        "رب احعلني مقيم الصلاة ومن ذريتي ",
        "ربنا وتقبل دعاء",
        "صدق الله العظيم",
        "سبحان الله",
        "والحمد لله",
        "ولا اله الا الله",
        "والله اكبر",
        "ولا حول ولا قوة الا بالله",
        "قال رسول الله صلى الله عليه وسلم",
    };
    static const char *const second[] = {
        "بين الرجل وبين الكفر ترك الصلاة",
        "وقال",
        "اول ما يحاسب عليه العبد يوم القيامة، الصلاة",
        "ان صلحت صلح سائر عمله",
        " وان فسدت فسد سائر عمله",
        "اخر وصية وصى بها رسول الله ص",
        "وهو يلفظ انفاسه الشريفة",
        "الصلاة الصلاة وما ملكت ايمانكم",
        "وقال",
        "لجهنم سبعة ابواب ",
        " باب منها لمن سل سيفه على امتي",
    };
    const QString gap = QStringLiteral("\r\n\r\n");
    // The numbers 18 and 11 are the lengths of the two arrays and must change with them. A wider
    // gap parts the two blocks, and the closing gap leaves blank space after the last line.
    return joinEntries(first, 18, gap) + QStringLiteral("\r\n\r\n\r\n\r\n") + joinEntries(second, 11, gap) + gap;
}

QString TickerEnglish()
{
    static const char *const entries[] = {
        "The key to Paradise is Salaat and",
        "The key to Salaat is wuduu or ablution",
        "Salaat indeed prevents a person from",
        "shameful and reprehensible deeds",
    };
    // The 4 is the number of entries above and must follow any change to them.
    return joinEntries(entries, 4, QStringLiteral("\r\n\r\n"));
}

// The order counts: credits pairs each site with a line and a label by its position. The list is
// static, so the returned reference stays valid.
const QStringList &CreditedSites()
{
    // the sources of what the program ships and stands on
    static const QStringList sites = {
        QStringLiteral("www.libsdl.org"),       QStringLiteral("www.geonames.org"),
        QStringLiteral("freedict.org"),         QStringLiteral("www.npmjs.com"),
        QStringLiteral("sox.sourceforge.net"),  QStringLiteral("www.qt.io"),
        QStringLiteral("www.sqlite.org"),       QStringLiteral("www.debian.org"),
        QStringLiteral("www.iana.org"),         QStringLiteral("www.freedesktop.org"),
    };
    return sites;
}

namespace {
QString credits(const QStringList &sites, bool arabic)
{
    // All 41 lines start empty, so those that are not filled below stay as vertical spacing. put
    // takes line numbers counted from 1.
    QStringList lines(41);
    const auto put = [&lines](int line, const char *text) { lines[line - 1] = QString::fromUtf8(text); };
    if (arabic) {
        put(1, "بسم الله الرحمن الرحيم");
        put(3, "تم بحمد الله اعداد هذا البرنامج في اذار 2002");
        put(5, "صدقة جارية لوجه الله تعالى");
        put(9, "هذا ونتقدم بالشكر الخاص للاخوة");
        put(11, "الذين ساعدوا وساهموا في انجاز");
        put(13, "هذا البرنامج");
        put(15, "جزاهم الله كل خير");
        put(17, "ونشكر المواقع التاليه لكل ما قدموه");
        put(32, "وننصح بزيارة المواقع التالية");
    } else {
        put(1, "In The Name of God");
        put(3, "The Most Compassionate The Most Merciful");
        put(5, "Ongoing charity");
        put(9, "We highly appriciate brothers");
        put(11, "Who Helped and Supported");
        put(13, "Developing this program");
        put(15, "God bless them all");
        put(17, "Many thanks for the following Sites");
        put(32, "We also recommend visiting these sites");
    }
    const struct {
        int line;
        const char *field;
    } siteRows[] = {{19, "Audio/Video"}, {21, "Locations DB"}, {23, "Books"}, {25, "Ijaz"}, {27, "Audio"},
                    {29, "Audio/Video"}, {35, nullptr},       {37, nullptr}, {39, nullptr}, {41, nullptr}};
    for (int i = 0; i < 10; ++i) {
        // value() yields an empty string past the end, so a list shorter than ten is no error;
        // sites after the tenth are not shown.
        const QString site = sites.value(i);
        lines[siteRows[i].line - 1] =
            siteRows[i].field ? site + QStringLiteral(" - (") + QLatin1String(siteRows[i].field) + QLatin1Char(')')
                              : site;
    }
    return lines.join(QStringLiteral("\r\n"));
}
} // namespace

QString CreditsArabic(const QStringList &sites) { return credits(sites, true); }
QString CreditsEnglish(const QStringList &sites) { return credits(sites, false); }

// ---- volume ------------------------------------------------------------------------------------

int SliderFromStored(const QString &stored, double masterPercent)
{
    // Trailing NULs and blanks are removed together, in whatever order they are mixed; trimmed()
    // alone would stop at a NUL.
    QString text = stored;
    while (!text.isEmpty() && (text.back() == QChar(0) || text.back().isSpace()))
        text.chop(1);
    const double value = Common::Val(text.trimmed());
    // A stored number above 25 is not used as a slider position; the master volume is scaled
    // instead, so 100 percent gives 25 and 80 gives 20. Other numbers lose their fraction: 12.9
    // becomes 12.
    if (value > 25)
        return static_cast<int>(Common::RoundHalfEven(masterPercent / 4.0));
    return static_cast<int>(value);
}

// ---- online test ---------------------------------------------------------------------------------

QString InternetStamp(const QDateTime &now) { return now.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")); }

InternetStampKeeper::~InternetStampKeeper()
{
    // Writes the latest test time if exchange kept it only in memory.
    if (kept_.isValid() && kept_ != saved_)
        save();
}

// Hands back the time of the previous test and remembers this one. The previous value has to be
// read first, since both the assignment to kept_ and a save would replace it. The stored setting
// is read only while nothing is kept in memory yet.
QString InternetStampKeeper::exchange(const QDateTime &now)
{
    const QString previous = kept_.isValid()
        ? InternetStamp(kept_)
        : Platform::GetSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("Internet"), QString());
    // Not every test reaches the store: a save follows on the first call, when the clock went
    // back, or when SaveAfterSecs have passed since the last save. Times in between wait for a
    // later save or the destructor.
    kept_ = now;
    // a clock set back is saved at once, so that the store never holds a later time than the test
    if (!saved_.isValid() || now < saved_ || saved_.secsTo(now) >= SaveAfterSecs)
        save();
    return previous;
}

void InternetStampKeeper::save()
{
    Platform::SaveSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("Internet"), InternetStamp(kept_));
    // Marks the kept time as stored, which the destructor and the next exchange compare against.
    saved_ = kept_;
}

// Answers true when already online, and also when the last test lies seven or more days back or
// its age cannot be told.
bool GoOnline(bool online, const QString &storedLast, const QDateTime &now)
{
    if (online)
        return true;
    // The pattern must match the one in InternetStamp, or each stored time would be unreadable and
    // the answer would be true.
    QDateTime last = QDateTime::fromString(storedLast.trimmed(), QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    if (!last.isValid())
        return true;
    bool ok = false;
    const qint32 days = Common::ExactDateDiff(QStringLiteral("d"), last, now, 1, 1, &ok);
    // A failed date difference counts as overdue; six days give false, seven give true.
    return !ok || days >= 7;
}

// ---- desktop entries -------------------------------------------------------------------------------

QString DesktopValue(const QString &value)
{
    // Works character by character in one pass, so a backslash added by one escape is not escaped
    // again.
    QString out;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

QString DesktopExecArg(const QString &arg)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString a = arg;
    // Done before the quoting, which leaves percent signs alone: 50% becomes 50%% and gets no
    // quotes for it.
    a.replace(QLatin1Char('%'), QStringLiteral("%%")); // a field code otherwise
    bool quote = a.isEmpty();
    for (const QChar c : a)
        quote = quote || reserved.contains(c);
    if (quote) {
        QString q;
        // Inside the quotes these four characters need a backslash. DesktopValue doubles it
        // afterwards, so a dollar sign ends up behind two backslashes.
        for (const QChar c : a) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                q += QLatin1Char('\\');
            q += c;
        }
        a = QLatin1Char('"') + q + QLatin1Char('"');
    }
    return DesktopValue(a);
}

QString DesktopEntry(const QString &name, const QString &comment, const QStringList &command,
                     const QString &icon, bool autostart)
{
    // Arguments are escaped one by one before joining, so only the spaces between them separate
    // arguments.
    QStringList exec;
    for (const QString &a : command)
        exec << DesktopExecArg(a);
    QString e = QStringLiteral("[Desktop Entry]\n"
                               "Type=Application\n"
                               "Version=1.0\n");
    e += QStringLiteral("Name=") + DesktopValue(name) + QLatin1Char('\n');
    e += QStringLiteral("Comment=") + DesktopValue(comment) + QLatin1Char('\n');
    e += QStringLiteral("Exec=") + exec.join(QLatin1Char(' ')) + QLatin1Char('\n');
    e += QStringLiteral("Icon=") + DesktopValue(icon) + QLatin1Char('\n');
    e += QStringLiteral("Terminal=false\n"
                        "Categories=Utility;\n");
    // The menu entry and the autostart entry differ only in this key.
    if (autostart)
        e += QStringLiteral("X-GNOME-Autostart-enabled=true\n");
    return e;
}

DesktopFolders DesktopFolders::forThisUser()
{
    // With its own home set, both folders lie below it and the user's standard locations are not
    // asked for.
    const QString own = qEnvironmentVariable("ROVUZU_HOME");
    if (!own.isEmpty())
        return {own + QStringLiteral("/.local/share"), own + QStringLiteral("/.config")};
    return {QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)};
}

namespace {
// Creates the parent folder when needed, then hands the bytes over with read access for everyone
// and write access for the owner.
bool saveWhole(const QString &path, const QByteArray &bytes)
{
    if (!Platform::makeFolder(QFileInfo(path).absolutePath()))
        return false;
    // the desktop reads its entries and icons as any other user's program would: not private
    return Platform::saveWholeReported(path, bytes, nullptr,
                                       QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                           | QFileDevice::ReadOther);
}
} // namespace

bool FixShortcuts(const DesktopFolders &folders, const QString &executable, const QByteArray &iconPng)
{
    // Nothing is written unless both folders and the program path are known.
    if (folders.dataHome.isEmpty() || folders.configHome.isEmpty() || executable.isEmpty())
        return false;
    const QString name = QStringLiteral("Qorvi Rovuzu");
    const QString comment = QStringLiteral("Prayer times");
    // The file's base name is the icon name the two entries below refer to, so they must change
    // together.
    bool ok = saveWhole(folders.dataHome + QStringLiteral("/icons/hicolor/48x48/apps/rovuzu.png"), iconPng);
    ok = saveWhole(folders.dataHome + QStringLiteral("/applications/") + DesktopFileName,
                   DesktopEntry(name, comment, {executable}, QStringLiteral("rovuzu"), false).toUtf8()) && ok;
    // Each save is attempted whatever the earlier ones gave; the result is true only if all three
    // succeeded.
    ok = saveWhole(folders.configHome + QStringLiteral("/autostart/") + DesktopFileName,
                   DesktopEntry(name, comment, {executable}, QStringLiteral("rovuzu"), true).toUtf8()) && ok;
    return ok;
}

} // namespace MainWindow
