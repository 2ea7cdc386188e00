/*
 * Moves a text strip through its panel and builds the long texts for the ticker and the about box.
 * The texts are joined with CR LF, so they need LabelLines before a label shows them. Credits are
 * laid out by fixed line numbers, and the order of the site list decides which line and which
 * label each site gets.
 */
#include "mainwindow/scrollstrips.h"

namespace MainWindow {

void ScrollStrip::step(int twips)
{
    top -= twips;
    // In a panel 300 high, a strip 100 high moves from -90 to -105; its bottom is then at -5, so
    // it restarts at 300. A bottom exactly at 0 does not restart yet.
    if (top + height < 0)
        top = panelHeight;
}

namespace {
// The count must match the array: too small drops the last entries without notice, too large reads
// past the end.
QString joinEntries(const char *const *entries, int count, const QString &separator)
{
    QStringList l;
    for (int i = 0; i < count; ++i)
        l << QString::fromUtf8(entries[i]);
    return l.join(separator);
}
} // namespace

// Works on its own copy, so the caller's text keeps its CR LF. A carriage return without a line
// feed stays.
QString LabelLines(QString text) { return text.replace(QLatin1String("\r\n"), QLatin1String("\n")); }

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
    // Two line ends leave one blank line between entries; the four between the groups leave three.
    // The closing gap is found in the Arabic text only.
    const QString gap = QStringLiteral("\r\n\r\n");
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
    return joinEntries(entries, 4, QStringLiteral("\r\n\r\n"));
}

const QStringList &CreditedSites()
{
    // the sources of what the program ships and stands on
    static const QStringList sites = {
        QStringLiteral("www.libsdl.org"),      QStringLiteral("www.geonames.org"),    QStringLiteral("freedict.org"),
        QStringLiteral("www.npmjs.com"),       QStringLiteral("sox.sourceforge.net"), QStringLiteral("www.qt.io"),
        QStringLiteral("www.sqlite.org"),      QStringLiteral("www.debian.org"),      QStringLiteral("www.iana.org"),
        QStringLiteral("www.freedesktop.org"),
    };
    return sites;
}

namespace {
QString credits(const QStringList &sites, bool arabic)
{
    // All 41 lines start empty, and those not filled below remain as the blank spacing. Line
    // numbers are 1-based, hence the - 1 when indexing; a number above 41 would be out of range.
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
    } siteRows[] = {{19, "Audio/Video"}, {21, "Locations DB"}, {23, "Books"}, {25, "Ijaz"},  {27, "Audio"},
                    {29, "Audio/Video"}, {35, nullptr},        {37, nullptr}, {39, nullptr}, {41, nullptr}};
    for (int i = 0; i < 10; ++i) {
        // value() gives an empty string when fewer than ten sites are passed, where operator[]
        // would go out of range; sites beyond the tenth are ignored.
        const QString site = sites.value(i);
        lines[siteRows[i].line - 1] = siteRows[i].field
            ? site + QStringLiteral(" - (") + QLatin1String(siteRows[i].field) + QLatin1Char(')')
            : site;
    }
    return lines.join(QStringLiteral("\r\n"));
}
} // namespace

QString CreditsArabic(const QStringList &sites) { return credits(sites, true); }
QString CreditsEnglish(const QStringList &sites) { return credits(sites, false); }

} // namespace MainWindow
