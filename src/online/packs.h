#pragma once
// Files fetched from the mirror site for use: each is downloaded with the download call into
// the "Updates" folder, checked against the signed manifest, and only then put in place. A pack
// is a data archive that our own code unpacks (plain files and folders only, nothing outside
// the target folder); nothing fetched is ever executed, registered or installed as a certificate.
#include <QString>

namespace Online {

class DownloadCall;

enum class FetchOutcome {
    Installed,       // fetched, verified, put in place
    NoSite,          // no mirror site to fetch from
    NoKey,           // this installation has no download key: no request was sent
    ManifestRefused, // the manifest could not be fetched or its signature does not hold
    DownloadFailed,  // the download call failed (status, length, stall, abort)
    Refused,         // the file is not listed or differs from its line: deleted, not used
    InstallFailed,   // the archive could not be unpacked, or the file not moved into place
};

struct FetchReport {
    FetchOutcome outcome = FetchOutcome::NoSite;
    QString why; // for the log
    bool ok() const { return outcome == FetchOutcome::Installed; }
};

// The "Updates" folder of the program folder, made when missing.
QString UpdatesFolder();

// Fetches site + sitePath into "Updates" with the download call (the manifest through its proxy)
// and checks it. On success the checked file lies at *fetched (in "Updates"); on failure nothing
// is left there.
FetchReport FetchVerified(DownloadCall &call, const QString &site, const QString &sitePath, QString *fetched);

// A pack: fetched and checked as above, unpacked into folder, then deleted.
FetchReport FetchPack(DownloadCall &call, const QString &site, const QString &sitePath, const QString &folder);

// Unpacks an already checked archive into folder (our own safe extraction).
FetchReport InstallArchive(const QString &archive, const QString &folder);

// The athan pack of the mirror site ("/Downloads/Athan.zip"): the muezzin recitations, unpacked
// into the program folder.
inline const char *const AthanPackPath = "/Downloads/Athan.zip";

} // namespace Online

namespace Online {
// The settings' "download athan files" answer: the athan pack fetched, checked and unpacked into
// the program folder. True when its recitations are in place; otherwise the user is told, in the
// interface language, that this installation has no download key (before any request), or that
// the files could not be fetched.
bool DownloadAthanPack(DownloadCall &call, const QString &site, bool arabic);
} // namespace Online
