/*
 * Brings files from the mirror site into use. FetchVerified reads the signed manifest, downloads
 * one file into the Updates folder and compares it with its line; FetchPack adds InstallArchive
 * and then deletes the archive. DownloadAthanPack runs that chain for the athan pack and tells the
 * user when it fails. The order matters: a file is unpacked only after Verify has accepted it.
 */
#include "online/packs.h"
#include "platform/system/savefile.h"

#include "core/helpers/mirrors.h"
#include "core/helpers/notinstalled.h"
#include "core/log.h"
#include "core/msgbox.h"
#include "online/download.h"
#include "online/manifest.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Online {

namespace {

// Failures pass through here so that each is logged where it arises; a caller handing the report
// on need not log it again.
FetchReport report(FetchOutcome outcome, const QString &why)
{
    if (outcome != FetchOutcome::Installed)
        Common::WriteLog(QStringLiteral("Fetch refused: ") + why);
    return {outcome, why};
}

// "/Downloads/Athan.zip" gives "Athan.zip"; a path without a slash is returned whole, since
// lastIndexOf then gives -1.
QString fileName(const QString &sitePath) { return sitePath.mid(sitePath.lastIndexOf(u'/') + 1); }

} // namespace

QString UpdatesFolder()
{
    const QString folder = Platform::Paths::inProgram(QStringLiteral("Updates"));
    Platform::makeFolder(folder);
    return folder;
}

FetchReport FetchVerified(DownloadCall &call, const QString &site, const QString &sitePath, QString *fetched)
{
    if (site.isEmpty())
        return report(FetchOutcome::NoSite, QStringLiteral("no mirror site"));
    const QString name = fileName(sitePath);
    // The name becomes a file in the Updates folder, and these three would point at a folder
    // instead.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return report(FetchOutcome::Refused, QStringLiteral("no file name in ") + sitePath);
    QString why;
    Manifest manifest;
    const ManifestCheck check = FetchManifest(site, call.proxy(), manifest, &why); // no request without a key
    if (check == ManifestCheck::NoKey)
        return report(FetchOutcome::NoKey, why);
    if (check != ManifestCheck::Verified)
        return report(FetchOutcome::ManifestRefused, why);
    // Looked up before the download because its size limits the transfer; an unlisted file is
    // never requested.
    const ManifestEntry *entry = manifest.find(sitePath);
    if (!entry)
        return report(FetchOutcome::Refused, sitePath + QStringLiteral(" is not in the manifest"));
    const QString target = UpdatesFolder() + u'/' + name;
    // the manifest's length is the most the site may send
    const DownloadResult r = call.HttpDownload(site + sitePath, target, entry->size);
    if (!r.ok)
        return report(FetchOutcome::DownloadFailed, sitePath + QStringLiteral(": ") + r.error);
    if (manifest.Verify(sitePath, target, &why) != ManifestCheck::Verified) {
        // The rejected file is removed so that it cannot be picked up from the folder later.
        QFile::remove(target);
        return report(FetchOutcome::Refused, why);
    }
    if (fetched)
        *fetched = target;
    // Installed means only fetched and checked at this point: the file still lies in the Updates
    // folder, and putting it in place is the caller's part.
    return {FetchOutcome::Installed, QString()};
}

FetchReport InstallArchive(const QString &archive, const QString &folder)
{
    QString why;
    // the archive was checked against the manifest: its own hash is the one to unpack
    const Common::PackResult r = Common::InstallPack(archive, CommonMethods::Sha256OfFile(archive), folder, &why);
    if (r != Common::PackResult::Extracted)
        return report(FetchOutcome::InstallFailed, QFileInfo(archive).fileName() + QStringLiteral(": ") + why);
    return {FetchOutcome::Installed, QString()};
}

FetchReport FetchPack(DownloadCall &call, const QString &site, const QString &sitePath, const QString &folder)
{
    QString archive;
    FetchReport r = FetchVerified(call, site, sitePath, &archive);
    if (!r.ok())
        return r;
    r = InstallArchive(archive, folder);
    // The archive goes whether or not it could be unpacked, so another try downloads it anew.
    QFile::remove(archive);
    return r;
}

} // namespace Online

namespace Online {

bool DownloadAthanPack(DownloadCall &call, const QString &site, bool arabic)
{
    // Asked here as well as in FetchManifest, so that a missing key gets its own message in place
    // of the general one below.
    if (ManifestKey().isEmpty()) {
        Common::WriteLog(QStringLiteral("Athan pack: no download key, nothing fetched"));
        Common::ShowMsgBox(Common::NoDownloadKeyText(arabic), 48, QStringLiteral("Athan Files"));
        return false;
    }
    const FetchReport r = FetchPack(call, site, QString::fromLatin1(AthanPackPath), Platform::Paths::programFolder());
    // A pack can unpack without fault and still lack the recitations, so one expected file is
    // looked for.
    if (r.ok() && QFileInfo::exists(Platform::Paths::inProgram(QStringLiteral("Velkaran.mp3"))))
        return true;
    Common::ShowMsgBox(arabic ? QStringLiteral("تعذر تنزيل ملفات الاذان")
                              : QStringLiteral("The Athan files could not be downloaded"),
                       0, QStringLiteral("Athan Files"));
    return false;
}

} // namespace Online
