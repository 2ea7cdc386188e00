/*
 * Picks the mirror site the program uses and unpacks content packs that lie in the program folder.
 * GetMirrorSite asks the installed MirrorHost for the list of sites, probes them when needed and
 * derives the server names from the site in use by way of MirrorDomain and LoadServicePrefixes.
 * RunNeededFile looks a pack up in ShippedPacks and hands it with its checksum to InstallPack,
 * which reads the archive once to check it and once more to write it. The host must be set through
 * install before GetMirrorSite or RunNeededFile is called.
 */
#include "core/helpers/mirrors.h"

#include "core/common.h"
#include "core/helpers/dates.h"
#include "core/helpers/notinstalled.h"
#include "core/log.h"
#include "core/seam.h"
#include "core/msgbox.h"
#include "core/startup.h"
#include "core/uistate.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"
#include "platform/system/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <optional>

namespace Common {

namespace {

Platform::ProfileFile ini() { return Platform::ProfileFile(Platform::Paths::inProgram(QStringLiteral("Rovuzu.ini"))); }

// the program's host, installed by the wiring: the mirror-site helpers are free functions
MirrorHost *g_host = nullptr;

QString afterDomainStart(const QString &site) { return MirrorDomain(site); }

void log(const QString &text) { WriteLog(text); }

// ---- archives ----------------------------------------------------------------------------

struct ArchiveCloser {
    void operator()(archive *a) const { archive_read_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveCloser>;

// Null means the file could not be opened as an archive; the smart pointer frees the reader on
// that way out too.
ArchivePtr openArchive(const QString &path)
{
    ArchivePtr a(archive_read_new());
    archive_read_support_filter_all(a.get());
    archive_read_support_format_all(a.get());
    if (archive_read_open_filename(a.get(), QFile::encodeName(path).constData(), 1 << 16) != ARCHIVE_OK)
        return nullptr;
    return a;
}

// Prefers the UTF-8 form and falls back to the bytes in the local encoding; an entry with neither
// yields an empty name, which safeParts takes for the folder itself.
QString entryName(archive_entry *e)
{
    if (const char *u = archive_entry_pathname_utf8(e))
        return QString::fromUtf8(u);
    if (const char *p = archive_entry_pathname(e))
        return QString::fromLocal8Bit(p);
    return {};
}

// The entry's path relative to the target folder; empty for the folder itself; nullopt when
// the path is absolute or climbs out.
std::optional<QStringList> safeParts(const QString &raw)
{
    QString p = raw;
    p.replace(u'\\', u'/');
    if (p.startsWith(u'/') || (p.size() >= 2 && p[1] == u':') || p.contains(QChar(0)))
        return std::nullopt;
    QStringList parts;
    for (const QString &part : p.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        // A .. is refused even where it would stay inside, as in a/../b; a/./b//c on the other
        // hand gives a, b, c.
        if (part == QLatin1String(".."))
            return std::nullopt;
        parts << part;
    }
    return parts;
}

// No part of the way to the entry may be a link already in the folder.
bool wayIsPlain(const QString &folder, const QStringList &parts)
{
    // The target folder itself is not tested, only what lies below it: for a/b first folder/a,
    // then folder/a/b.
    QString at = folder;
    for (const QString &p : parts) {
        at += u'/' + p;
        if (QFileInfo(at).isSymLink())
            return false;
    }
    return true;
}

} // namespace

QString MirrorDomain(const QString &site)
{
    const QUrl u(site);
    QString host = u.host();
    if (host.isEmpty())
        return {};
    const QStringList labels = host.split(u'.');
    bool numeric = true; // an address, not a name: nothing to take off
    for (QChar c : host)
        if (!c.isDigit() && c != u'.')
            numeric = false;
    // Only the first label goes, and only when at least two remain: a.b.c becomes b.c, while b.c
    // stays.
    if (labels.size() >= 3 && !numeric)
        host = labels.mid(1).join(u'.');
    // keep what followed the host (a port or a path) so that the services live beside it
    const qsizetype at = site.indexOf(u.host(), site.indexOf(QLatin1String("://")) + 3);
    // A host a.b.c followed by :80/x gives b.c:80/x; when the host is not found in the site as
    // QUrl spells it, it comes back alone.
    return at < 0 ? host : host + site.mid(at + u.host().size());
}

ServicePrefixes LoadServicePrefixes()
{
    ServicePrefixes p;
    const Platform::ProfileFile f = ini();
    const QString s = QStringLiteral("Mirrors");
    p.VersionServer = f.read(s, QStringLiteral("VersionServer"), p.VersionServer);
    p.CitySearchServer = f.read(s, QStringLiteral("CitySearchServer"), p.CitySearchServer);
    p.FeedbackServer = f.read(s, QStringLiteral("FeedbackServer"), p.FeedbackServer);
    p.ClockServer = f.read(s, QStringLiteral("ClockServer"), p.ClockServer);
    p.ContactEmail = f.read(s, QStringLiteral("ContactEmail"), p.ContactEmail);
    return p;
}

void LoadMirrorSites()
{
    const QStringList builtIn = BuiltInMirrorSites();
    const Platform::ProfileFile f = ini();
    for (int i = 0; i < static_cast<int>(MirrorSites.size()); ++i) {
        // Slots beyond the built-in list default to an empty text, which GetMirrorSite does not
        // probe.
        const QString def = i < builtIn.size() ? builtIn[i] : QString();
        MirrorSites[i] = f.read(QStringLiteral("Mirrors"), QStringLiteral("Site%1").arg(i), def, -1).trimmed();
    }
}

// Only the pointer is kept, so the host must outlive the last call that uses it.
void install(MirrorHost *host) { g_host = host; }

MirrorHost &mirrorHost() { return RequiredSeam(g_host, "Common", "mirror host"); }

QString GetMirrorSite(bool)
{
    MirrorHost &host = mirrorHost();
    int i = host.ListIndex();
    const int selected = i;
    if (i >= 0 && i < host.ListCount() && host.ItemData(i) == 1) {
        // a mirror that answered once is used for the rest of the run
    } else if (host.programReady() && host.AccessInternet()
               && CalendarDateDiff(QStringLiteral("n"), LastMirrorCheck, GetNow()) >= 3) {
        // Stamped before the probing, so a round in which no site answers also holds off the next
        // one until three minute boundaries have passed.
        LastMirrorCheck = GetNow();
        const int n = host.ListCount();
        for (int k = 0; k < n && selected >= 0; ++k) {
            // Starts at the selected site and wraps round: with 4 sites and 2 selected the order
            // is 2, 3, 0, 1.
            i = (selected + k) % n;
            const QString site = i < static_cast<int>(MirrorSites.size()) ? MirrorSites[i] : QString();
            const qint32 answer = !site.isEmpty() ? host.CheckSite(site) : -1;
            if (answer >= 0) {
                host.setListIndex(i);
                // The mark lets later calls skip the probing as long as this item stays selected.
                host.setItemData(i, 1);
                ini().write(QStringLiteral("Setup"), QStringLiteral("Mirror Site"), QString::number(i));
                break;
            }
        }
    }
    // Without a usable index the server names keep their earlier values.
    if (i < 0 || i >= static_cast<int>(MirrorSites.size()))
        return {};
    const QString site = MirrorSites[i];
    const ServicePrefixes p = LoadServicePrefixes();
    const QString domain = afterDomainStart(site);
    VersionServer = p.VersionServer + domain;
    CitySearchServer = p.CitySearchServer + domain;
    FeedbackServer = p.FeedbackServer + domain;
    ClockServer = p.ClockServer + domain;
    ContactEmail = p.ContactEmail + domain;
    return site;
}

// ---- content packs -----------------------------------------------------------------------

QString PackListFile() { return Platform::Paths::installedDataFolder() + QStringLiteral("/packs.sha256"); }

QList<PackEntry> ShippedPacks()
{
    QList<PackEntry> list;
    QFile f(PackListFile());
    if (!f.open(QIODevice::ReadOnly))
        return list;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const qsizetype sp = line.indexOf(' ');
        // The first space must come right after 64 characters, the length of a SHA-256 in hex; a
        // line of another shape is passed over.
        if (sp != 64)
            continue;
        QByteArray name = line.mid(sp).trimmed();
        if (name.startsWith('*'))
            name.remove(0, 1);
        const QString file = QString::fromUtf8(name);
        // RunNeededFile joins the name to the program folder, so a name with a separator could
        // lead elsewhere.
        if (file.isEmpty() || file.contains(u'/') || file.contains(u'\\'))
            continue;
        list.append({file, line.left(64).toLower()});
    }
    return list;
}

PackResult InstallPack(const QString &archivePath, const QByteArray &sha256, const QString &folder, QString *error)
{
    const auto fail = [error](PackResult r, const QString &why) {
        if (error)
            *error = why;
        return r;
    };
    // An empty checksum is refused whatever Sha256OfFile returns; the listed sum is brought to
    // lower case for the comparison.
    if (sha256.isEmpty() || CommonMethods::Sha256OfFile(archivePath) != sha256.toLower())
        return fail(PackResult::BadChecksum, QStringLiteral("checksum differs from the shipped list"));

    // first pass: every entry must be safe before anything is written
    {
        ArchivePtr a = openArchive(archivePath);
        if (!a)
            return fail(PackResult::Unreadable, QStringLiteral("not an archive"));
        archive_entry *e = nullptr;
        int r;
        while ((r = archive_read_next_header(a.get(), &e)) == ARCHIVE_OK) {
            const QString name = entryName(e);
            const auto parts = safeParts(name);
            if (!parts)
                return fail(PackResult::Unsafe, QStringLiteral("path leaves the folder: ") + name);
            const auto type = archive_entry_filetype(e);
            // Links are refused because a later entry could be written through them to a place
            // outside the folder; devices and pipes fail the type test.
            if (archive_entry_hardlink(e) || archive_entry_symlink(e) || (type != AE_IFREG && type != AE_IFDIR))
                return fail(PackResult::Unsafe, QStringLiteral("not a plain file: ") + name);
            if (!wayIsPlain(folder, *parts))
                return fail(PackResult::Unsafe, QStringLiteral("a link lies in the way: ") + name);
        }
        // The loop ends at anything but ARCHIVE_OK, warnings included; only ARCHIVE_EOF means that
        // the headers were read to the end.
        if (r != ARCHIVE_EOF)
            return fail(PackResult::Unreadable, QString::fromLocal8Bit(archive_error_string(a.get())));
    }

    // A libarchive reader only moves forward, so the second pass needs a fresh one. Files
    // committed in it stay when a later entry fails, as nothing is rolled back.
    ArchivePtr a = openArchive(archivePath);
    if (!a)
        return fail(PackResult::Unreadable, QStringLiteral("not an archive"));
    archive_entry *e = nullptr;
    int r;
    while ((r = archive_read_next_header(a.get(), &e)) == ARCHIVE_OK) {
        // Dereferenced without a test because the first pass has already turned back a path for
        // which safeParts gives nothing.
        const QStringList parts = *safeParts(entryName(e));
        if (parts.isEmpty())
            continue;
        const QString target = folder + u'/' + parts.join(u'/');
        if (archive_entry_filetype(e) == AE_IFDIR) {
            if (!Platform::makeFolder(target))
                return fail(PackResult::WriteFailed, QStringLiteral("cannot make ") + target);
            continue;
        }
        // An archive may hold a/b.txt without an entry for a, so the parent is made here.
        if (!Platform::makeFolder(QFileInfo(target).absolutePath()))
            return fail(PackResult::WriteFailed, QStringLiteral("cannot make the folder of ") + target);
        // content only: nothing unpacked is ever made executable, and the program folder is private
        Platform::SaveStream out(target);
        if (!out.open())
            return fail(PackResult::WriteFailed, QStringLiteral("cannot write %1: %2").arg(target, out.error()));
        const void *buf = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        qint64 written = 0;
        int d;
        while ((d = archive_read_data_block(a.get(), &buf, &size, &offset)) == ARCHIVE_OK) {
            // Blocks carry their own offset: with 4096 bytes written and a block at 8192, 4096
            // zeros go in first so that the data keeps its place.
            if (offset > written) { // a sparse gap
                const QByteArray gap(static_cast<qsizetype>(offset - written), '\0');
                if (!out.write(gap))
                    return fail(PackResult::WriteFailed,
                                QStringLiteral("cannot write %1: %2").arg(target, out.error()));
                written = offset;
            }
            if (!out.write(static_cast<const char *>(buf), static_cast<qint64>(size)))
                return fail(PackResult::WriteFailed, QStringLiteral("cannot write %1: %2").arg(target, out.error()));
            written += static_cast<qint64>(size);
        }
        if (d != ARCHIVE_EOF)
            return fail(PackResult::Unreadable, QString::fromLocal8Bit(archive_error_string(a.get())));
        if (!out.commit())
            return fail(PackResult::WriteFailed, QStringLiteral("cannot write %1: %2").arg(target, out.error()));
    }
    if (r != ARCHIVE_EOF)
        return fail(PackResult::Unreadable, QString::fromLocal8Bit(archive_error_string(a.get())));
    return PackResult::Extracted;
}

// Installs the named pack if its archive lies in the program folder; offer matters only when it
// does not. A refused pack is logged without a message box and stays on disk. Whether the content
// is unpacked already is not tested here.
void RunNeededFile(const QString &name, bool offer)
{
    MirrorHost &host = mirrorHost();
    host.showWait();
    std::optional<PackEntry> entry;
    // baseName ends at the first dot, so a pack name.tar.gz matches name, whatever the case of the
    // letters; the first match wins.
    for (const PackEntry &p : ShippedPacks())
        if (QFileInfo(p.file).baseName().compare(name, Qt::CaseInsensitive) == 0) {
            entry = p;
            break;
        }
    const QString path = entry ? Platform::Paths::inProgram(entry->file) : QString();
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        QString why;
        const PackResult r = InstallPack(path, entry->sha256, Platform::Paths::programFolder(), &why);
        // Removed only after a full extraction, so the next call finds no archive and does not
        // unpack it again.
        if (r == PackResult::Extracted)
            QFile::remove(path);
        else
            log(QStringLiteral("Pack ") + entry->file + QStringLiteral(" refused: ") + why);
    } else if (offer) {
        // the user is told what is missing and where the README says how to add it; no browser is
        // opened and nothing is fetched or run from here
        const bool arabic = CurrentInterface().OpArabic;
        const QString notice = NotInstalledPackText(name, arabic);
        log(QStringLiteral("Not installed: ") + name);
        ShowMsgBox(notice, 64, arabic ? QStringLiteral("ملفات غير مثبتة") : QStringLiteral("Not Installed"));
        if (name.toUpper() == QLatin1String("ATHKAR"))
            host.switchOffAzkar();
    }
    // No branch above returns early, so the wait display is taken down after a refused or absent
    // pack too.
    host.hideWait();
}

} // namespace Common
