/*
 * Turns the text of a row catalogue into lists of media items, maps a chosen item back to a path
 * on disk, and steps through a fixed set of pictures. Rows stay unsplit strings in the catalogue
 * and are cut at their first separator when a title or a file stem is needed. The usual path is to
 * load the catalogue, add rows for files found on disk, list one category, then ask for the path
 * of an item. Items point back into the catalogue by position, so its rows must keep their order
 * between listing and opening.
 */
#include "media/videos.h"

#include "platform/numbers/numbers.h"
#include "platform/system/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace Media {

// The position in this list is the category number used by ItemsOf and NothingListedText, and
// video group numbers are one less: position 2 goes with group 01 and position 7 with group 06. An
// entry put in the middle would shift the titles away from their rows.
QStringList VideoCategories()
{
    return {QStringLiteral("فلاشات"),
            QStringLiteral("اعجاز القران الكريم"),
            QStringLiteral("دليل الحج والعمرة - مكة المكرمة"),
            QStringLiteral("دليل الحج والعمرة - المدينة المنورة"),
            QStringLiteral("مناسك الحج والعمرة"),
            QStringLiteral("محاضرات مرئية (1)"),
            QStringLiteral("محاضرات مرئية (2)"),
            QStringLiteral("قصص اسلامية للاطفال")};
}

VideoCatalogue ParseVideoCatalogue(const QString &text)
{
    VideoCatalogue c;
    c.lstTitles = VideoCategories();
    // Null until the first section header, so rows above it are dropped.
    QStringList *into = nullptr;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // The stored row is the untrimmed line, so the carriage return of a Windows line end has
        // to go here; the trimmed copy below serves just the tests.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString t = line.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char('#')))
            continue;
        if (t.compare(QLatin1String("[Flash]"), Qt::CaseInsensitive) == 0)
            into = &c.lstFlashs;
        else if (t.compare(QLatin1String("[Ijaz]"), Qt::CaseInsensitive) == 0)
            into = &c.lstIjaz;
        else if (t.compare(QLatin1String("[Videos]"), Qt::CaseInsensitive) == 0)
            into = &c.lstVideos;
        else if (into)
            *into << line;
    }
    return c;
}

VideoCatalogue BuiltInVideos()
{
    QString path = Platform::Paths::caseBlind(Platform::Paths::programFolder(), QStringLiteral("Videos.txt"));
    if (!QFileInfo(path).isFile())
        path = QDir(Platform::Paths::installedDataFolder()).filePath(QStringLiteral("Videos.txt"));
    QFile f(path);
    // When the file cannot be opened, empty text is parsed, which gives the category titles with
    // three empty lists instead of an error.
    return ParseVideoCatalogue(f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString());
}

namespace {
// A row without the separator has no title and gives an empty string here, while before() gives
// the whole row, so "a.exe" alone still names its file.
QString after(const QString &row, QChar sep)
{
    const qsizetype i = row.indexOf(sep);
    return i < 0 ? QString() : row.mid(i + 1);
}
QString before(const QString &row, QChar sep)
{
    const qsizetype i = row.indexOf(sep);
    return i < 0 ? row : row.left(i);
}
// An empty folder becomes ".", the current working directory.
QString under(const QString &folder, const QString &name)
{
    return Platform::Paths::caseBlind(folder.isEmpty() ? QStringLiteral(".") : folder, name);
}
} // namespace

QList<MediaItem> ItemsOf(const VideoCatalogue &c, int category)
{
    // A negative category matches no branch and returns this empty list.
    QList<MediaItem> out;
    if (category == 0) {
        // The value -1 tells the kind alone. MediaPath finds the row by its position in the
        // category, so the items must stay in row order.
        for (const QString &r : c.lstFlashs)
            out.append({after(r, u','), -1});
    } else if (category == 1) {
        for (const QString &r : c.lstIjaz)
            out.append({after(r, u' '), -2});
    } else if (category >= 2) {
        // The group is the two characters from index 4: "001-02-1 Title" gives 2, which is
        // category 3. The row's index goes along as the value because its position in the filtered
        // list is a different number.
        for (int i = 0; i < c.lstVideos.size(); ++i)
            if (int(Common::Val(c.lstVideos[i].mid(4, 2))) == category - 1)
                out.append({after(c.lstVideos[i], u' '), i});
    }
    return out;
}

QString MediaPath(const VideoCatalogue &c, const MediaItem &item, int position, const MediaFolders &folders)
{
    // Flash and Ijaz items are looked up by position, videos by the value stored in the item.
    // QStringList::value gives an empty string for an index out of range, so a stale position
    // gives a path without a file name, not a crash. Flash rows carry their own extension; the
    // other two get ".rm" added.
    if (item.value == -1)
        return under(folders.flash, QStringLiteral("Flash/") + before(c.lstFlashs.value(position), u','));
    if (item.value == -2)
        return under(folders.program,
                     QStringLiteral("Ijaz/video/pres/rm/") + before(c.lstIjaz.value(position), u' ')
                         + QStringLiteral(".rm"));
    return under(folders.videos,
                 QStringLiteral("Videos/") + before(c.lstVideos.value(item.value), u' ') + QStringLiteral(".rm"));
}

// A second run adds nothing for files already found, because the rows added by the first run then
// name them.
void AddFoundMedia(VideoCatalogue &c, const MediaFolders &folders)
{
    const auto entries = [](const QString &root, const QString &sub) {
        // An unset folder is not searched at all, unlike in under(), where it stands for the
        // current directory.
        if (root.isEmpty())
            return QStringList();
        const QString dir = Platform::Paths::caseBlind(root, sub);
        return QDir(dir).entryList(QDir::Files, QDir::Name);
    };
    const auto named = [](const QStringList &rows, const QString &key, QChar sep) {
        for (const QString &r : rows)
            if (before(r, sep).compare(key, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // The fixed widths matter: ItemsOf reads the group at index 4, so three digits and a dash must
    // come before it. "001-02-1.rm" captures "001-02-1".
    static const QRegularExpression videoName(QStringLiteral("^(\\d{3}-\\d{2}-\\d+)\\.rm$"),
                                              QRegularExpression::CaseInsensitiveOption);
    for (const QString &file : entries(folders.videos, QStringLiteral("Videos"))) {
        const QRegularExpressionMatch m = videoName.match(file);
        if (m.hasMatch() && !named(c.lstVideos, m.captured(1), u' '))
            c.lstVideos << m.captured(1) + u' ' + m.captured(1);
    }
    // completeBaseName drops the last suffix alone, so "a.b.exe" becomes the row "a.b.exe,a.b".
    for (const QString &file : entries(folders.flash, QStringLiteral("Flash")))
        if (file.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive) && !named(c.lstFlashs, file, u','))
            c.lstFlashs << file + u',' + QFileInfo(file).completeBaseName();
}

QString NothingListedText(int category, const MediaFolders &folders, bool arabic)
{
    // U+2066 and U+2069 isolate the path as left-to-right text, so that the Arabic sentence around
    // it does not reorder its parts.
    const auto where = [arabic](const QString &folder) {
        const QString shown = folder.isEmpty()
            ? (arabic ? QStringLiteral("مجلد البرنامج") : QStringLiteral("the program folder"))
            : QDir::toNativeSeparators(folder);
        return arabic ? QChar(0x2066) + shown + QChar(0x2069) : shown;
    };
    const auto ltr = [arabic](const QString &t) { return arabic ? QChar(0x2066) + t + QChar(0x2069) : t; };
    // without a chosen location the presentations are looked for in the program folder
    const QString flashHome = folders.flash.isEmpty() ? folders.program : folders.flash;
    if (category == 0)
        return arabic
            ? QStringLiteral("لا توجد عروض فلاش مثبتة. توضع ملفاتها في المجلد %1 داخل %2، وهي برامج لنظام ويندوز فلا "
                             "تعرض هنا.")
                  .arg(ltr(QStringLiteral("Flash")), where(flashHome))
            : QStringLiteral("No flash presentations are installed. Their files go in the folder Flash in %1; "
                             "they are Windows programs and do not run here.")
                  .arg(where(flashHome));
    if (category == 1)
        return arabic
            ? QStringLiteral("عروض الاعجاز غير مثبتة. توضع في المجلد %1 داخل %2.")
                  .arg(ltr(QStringLiteral("Ijaz/video/pres/rm")), where(folders.program))
            : QStringLiteral("No miracle presentations are installed. They go in the folder Ijaz/video/pres/rm "
                             "in %1.")
                  .arg(where(folders.program));
    // The sample file name carries the category's group padded to two digits: category 3 gives
    // "001-02-1.rm". It is completed before it goes into the sentence, and the sentence's
    // arguments are replaced in one pass, so a percent sign in a folder name is not taken for a
    // placeholder.
    return arabic
        ? QStringLiteral("لا توجد افلام من هذا القسم مثبتة. توضع ملفاتها (مثل %1) في المجلد %2 داخل %3.")
              .arg(ltr(QStringLiteral("001-%1-1.rm").arg(category - 1, 2, 10, QLatin1Char('0'))),
                   ltr(QStringLiteral("Videos")), where(folders.videos))
        : QStringLiteral("No videos of this category are installed. Their files (such as %1) go in the "
                         "folder Videos in %2.")
              .arg(QStringLiteral("001-%1-1.rm").arg(category - 1, 2, 10, QLatin1Char('0')), where(folders.videos));
}

bool IsFlashProgram(const QString &path)
{
    // Judged by the text after the last dot, in either case; the file need not exist.
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("exe") || suffix == QLatin1String("swf");
}

const QList<UniversePicture> &UniversePictures()
{
    // Built on the first call and kept, so references to it stay valid. Its size sets where the
    // slideshow wraps.
    static const QList<UniversePicture> p = {
        {QStringLiteral("Solar System"), QStringLiteral("المجموعة الشمسية")},
        {QStringLiteral("12 Light Years"), QStringLiteral("12 سنة ضوئية")},
        {QStringLiteral("250 Light Years"), QStringLiteral("250 سنة ضوئية")},
        {QStringLiteral("5000 Light Years"), QStringLiteral("5000 سنة ضوئية")},
        {QStringLiteral("50000 Light Years"), QStringLiteral("50000 سنة ضوئية")},
        {QStringLiteral("500000 Light Years"), QStringLiteral("500000 سنة ضوئية")},
        {QStringLiteral("5 Million Light Years"), QStringLiteral("5 مليون سنة ضوئية")},
        {QStringLiteral("100 Million Light Years"), QStringLiteral("100 مليون سنة ضوئية")},
        {QStringLiteral("1 Billion Light Years"), QStringLiteral("1 مليار سنة ضوئية")},
        {QStringLiteral("14 Billion Light Years"), QStringLiteral("14 مليار سنة ضوئية")},
    };
    return p;
}

void UniverseShow::step()
{
    const int n = int(UniversePictures().size());
    // Goes from 0 to 1 and from 10 back to 1. It leaves timerOn as it is, which next() and prev()
    // do not.
    position = position + 1 > n ? 1 : position + 1;
}

void UniverseShow::next()
{
    timerOn = false;
    step();
}

void UniverseShow::prev()
{
    timerOn = false;
    // Both 1 and the starting 0 go to the last picture, 10.
    position = position - 1 < 1 ? int(UniversePictures().size()) : position - 1;
}

QString UniverseShow::caption(bool arabic) const
{
    // The position counts from 1 and starts at 0, where there is no picture and so no caption;
    // position 1 reads entry 0.
    if (position < 1 || position > UniversePictures().size())
        return {};
    const UniversePicture &p = UniversePictures()[position - 1];
    return arabic ? p.arabic : p.english;
}

} // namespace Media
