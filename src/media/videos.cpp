#include "media/videos.h"

#include "platform/numbers/numbers.h"
#include "platform/system/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Media {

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
    QStringList *into = nullptr;
    for (QString line : text.split(QLatin1Char('\n'))) {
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
    QFile f(QDir(Platform::Paths::installedDataFolder()).filePath(QStringLiteral("Videos.txt")));
    return ParseVideoCatalogue(f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString());
}

namespace {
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
QString under(const QString &folder, const QString &name)
{
    return Platform::Paths::caseBlind(folder.isEmpty() ? QStringLiteral(".") : folder, name);
}
} // namespace

QList<MediaItem> ItemsOf(const VideoCatalogue &c, int category)
{
    QList<MediaItem> out;
    if (category == 0) {
        for (const QString &r : c.lstFlashs)
            out.append({after(r, u','), -1});
    } else if (category == 1) {
        for (const QString &r : c.lstIjaz)
            out.append({after(r, u' '), -2});
    } else if (category >= 2) {
        for (int i = 0; i < c.lstVideos.size(); ++i)
            if (int(Common::Val(c.lstVideos[i].mid(4, 2))) == category - 1)
                out.append({after(c.lstVideos[i], u' '), i});
    }
    return out;
}

QString MediaPath(const VideoCatalogue &c, const MediaItem &item, int position, const MediaFolders &folders)
{
    if (item.value == -1)
        return under(folders.flash, QStringLiteral("Flash/") + before(c.lstFlashs.value(position), u','));
    if (item.value == -2)
        return under(folders.program,
                     QStringLiteral("Ijaz/video/pres/rm/") + before(c.lstIjaz.value(position), u' ') + QStringLiteral(".rm"));
    return under(folders.videos, QStringLiteral("Videos/") + before(c.lstVideos.value(item.value), u' ')
                                     + QStringLiteral(".rm"));
}

bool IsFlashProgram(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("exe") || suffix == QLatin1String("swf");
}

const QList<UniversePicture> &UniversePictures()
{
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
    position = position - 1 < 1 ? int(UniversePictures().size()) : position - 1;
}

QString UniverseShow::caption(bool arabic) const
{
    if (position < 1 || position > UniversePictures().size())
        return {};
    const UniversePicture &p = UniversePictures()[position - 1];
    return arabic ? p.arabic : p.english;
}

} // namespace Media
