/*
 * Reads the lecture catalogue from two index files, lists a lecturer's lectures and finds the
 * sound file of each part. SequentialFields splits an index into fields, ParseRow cuts a file row
 * by fixed columns, and LecturesOf packs serial and part count into one number. Stem unpacks the
 * serial from that number and PartFile adds the part and extension. AfterClip decides what follows
 * when a clip has ended.
 */
#include "media/lectures.h"

#include "platform/numbers/numbers.h"
#include "platform/system/codepage.h"
#include "platform/system/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace Media {

namespace {
int number(const QString &s)
{
    // digits up to the first other character; none is 0. A number longer than any list stops
    // growing at a million, so that no row of an index can overflow it.
    constexpr int most = 1000000;
    int n = 0;
    for (QChar c : s) {
        // isDigit also accepts digits of other scripts, whose codes minus '0' would give wrong
        // values, so only ASCII passes.
        if (!c.isDigit() || c.unicode() > 127)
            break;
        n = std::min(n * 10 + (c.unicode() - '0'), most);
    }
    return n;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString inFolder(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return {};
    return Platform::Paths::caseBlind(folder, name);
}
} // namespace

// Columns 3, 6 and 8 are separators and are not checked: "012-03-2-Title" gives serial 12,
// lecturer 3, 2 parts and "Title". A row that is too short gives zeros and an empty title.
CatalogueRow ParseRow(const QString &row)
{
    CatalogueRow r;
    r.serial = number(row.mid(0, 3));
    r.lecturer = number(row.mid(4, 2));
    r.parts = number(row.mid(7, 1));
    r.title = row.mid(9);
    return r;
}

// Commas and line ends both separate fields, and blank lines add none. The text a,,b gives three
// fields, the middle one empty, while a comma at the very end adds nothing. Quoted text keeps its
// commas and blanks; unquoted text is trimmed.
QStringList SequentialFields(const QByteArray &bytes)
{
    const QString text = Platform::fromAnsi(bytes);
    QStringList out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && (text[i] == u' ' || text[i] == u'\t'))
            ++i;
        if (i >= n)
            break;
        if (text[i] == u'\r' || text[i] == u'\n') {
            ++i;
            continue;
        }
        QString field;
        if (text[i] == u'"') {
            const qsizetype close = text.indexOf(u'"', i + 1);
            // Without a closing quote the field takes the rest of the text, and i passes n, which
            // ends the loops.
            const qsizetype end = close < 0 ? n : close;
            field = text.mid(i + 1, end - i - 1);
            i = end + 1;
            while (i < n && text[i] != u',' && text[i] != u'\n')
                ++i;
        } else {
            const qsizetype start = i;
            while (i < n && text[i] != u',' && text[i] != u'\n' && text[i] != u'\r')
                ++i;
            field = text.mid(start, i - start).trimmed();
        }
        out << field;
        if (i < n && text[i] == u',')
            ++i;
    }
    return out;
}

bool ReadIndexFiles(const QString &location, Catalogue &out)
{
    const QString lc = inFolder(location, QStringLiteral("LC_Index.DAT"));
    const QString fl = inFolder(location, QStringLiteral("FL_Index.DAT"));
    if (!QFileInfo(lc).isFile() || !QFileInfo(fl).isFile())
        return false;
    // Filled apart from out, so a false return leaves the caller's catalogue as it was.
    Catalogue c;
    const QStringList lecturers = SequentialFields(readAll(lc));
    for (qsizetype i = 0; i + 1 < lecturers.size(); i += 2) {
        const int at = number(lecturers[i]);
        // The number is a place to insert at, limited to the list's present end: 1 for the first
        // name puts it at 0, and a repeated number pushes the earlier name down.
        c.Lecturers.insert(std::clamp<qsizetype>(at, 0, c.Lecturers.size()), lecturers[i + 1].trimmed());
    }
    c.Files = SequentialFields(readAll(fl));
    out = c;
    return true;
}

Catalogue BuiltInCatalogue(const QString &name)
{
    Catalogue c;
    // The result is not needed: without the index files the catalogue stays empty.
    ReadIndexFiles(QDir(Platform::Paths::installedDataFolder()).filePath(QStringLiteral("Lectures-") + name), c);
    return c;
}

QList<LectureItem> LecturesOf(const Catalogue &c, int lecturer)
{
    QList<LectureItem> out;
    for (const QString &row : c.Files) {
        const CatalogueRow r = ParseRow(row);
        // The part count is a single digit, so serial 12 with 2 parts packs to 122 and dividing by
        // 10 gives 12 back.
        if (r.lecturer == lecturer)
            out.append({r.title, r.serial * 10 + r.parts});
    }
    return out;
}

QString Stem(int value, int lecturer)
{
    // Value 122 and lecturer 3 give "012-03-", the form in which PartFile reads the lecturer from
    // columns 4 and 5.
    return QStringLiteral("%1-%2-").arg(value / 10, 3, 10, QLatin1Char('0')).arg(lecturer, 2, 10, QLatin1Char('0'));
}

QString PartFile(const QString &location, const QString &stem, int part)
{
    if (location.isEmpty())
        return {};
    const QString folder =
        stem.mid(4, 2) == QLatin1String("00") ? QStringLiteral("Lectures/Anasheed") : QStringLiteral("Lectures");
    // The order is the preference: an .rm file wins over an .mp3 of the same part.
    for (const char *ext : {".rm", ".mp3", ".wma"}) {
        const QString path =
            inFolder(location, folder + QLatin1Char('/') + stem + QString::number(part) + QString::fromLatin1(ext));
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QString LectureProbe(const QString &location) { return inFolder(location, QStringLiteral("Lectures/001-01-1.rm")); }

QString LecturesMissingText(const QString &location, bool arabic)
{
    const QString folder = QDir::toNativeSeparators(location.trimmed());
    if (arabic) {
        // Isolates each Latin name or path so that it keeps its left-to-right order inside the
        // Arabic sentence.
        const auto ltr = [](const QString &t) { return QChar(0x2066) + t + QChar(0x2069); };
        return QStringLiteral("لا توجد محاضرات مثبتة. توضع ملفات اسطوانة المحاضرات (%1 و %2 والمجلد %3) في مجلد "
                              "المحاضرات%4، ويختار هذا المجلد من الخيارات بمفتاح %5 بجانب «نسخ المحاضرات».")
            .arg(ltr(QStringLiteral("LC_Index.DAT")), ltr(QStringLiteral("FL_Index.DAT")),
                 ltr(QStringLiteral("Lectures")),
                 folder.isEmpty() ? QStringLiteral(" (لم يختر بعد)") : u' ' + ltr(folder), ltr(QStringLiteral("---")));
    }
    return QStringLiteral("No lectures are installed. The lecture disc's files (LC_Index.DAT, FL_Index.DAT and the "
                          "folder Lectures) go in the lectures' folder%1, chosen in Options with the \"---\" button "
                          "beside \"Copy Lectures\".")
        .arg(folder.isEmpty() ? QStringLiteral(" (none chosen yet)") : u' ' + folder);
}

Advance AfterClip(qint64 position, qint64 length, int part, int enabled, bool shutdown)
{
    // Position 0 is ruled out because a clip with no length would otherwise count as finished.
    if (position != length || position == 0)
        return {};
    // With 3 enabled, part 2 leads to part 3 and part 3 ends the lecture; part 5 is the last
    // whatever enabled says.
    if (part < 5 && part + 1 <= enabled)
        return {Advance::NextPart, part + 1};
    return {shutdown ? Advance::AskPowerOff : Advance::Stop, 0};
}

bool PowerOffChosen(int answer) { return answer == 7; }

} // namespace Media
