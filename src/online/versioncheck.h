#pragma once
// The makers' version page ("/Ver.asp"): how fast a mirror answers it, which program version,
// books stamp, one-time message and tips it publishes, and the offer of a newer version.
//
// The page is text; each marker is found at its first place in the whole body, so its lines may
// come in any order: "Version" (the version, 5 characters from 8 after the marker's start),
// "BooksStamp" (5 characters from 11 after its start), "OTM:" (the one-time message's id, up to
// the next "]") and the tips of the interface language between "English:" or "Arabic:" and the
// next "END:", items parted by commas or line ends.
//
// An upgrade never runs anything that came from the web: the offer, once the user says yes,
// opens the makers' download page in the browser.
#include "online/checkshost.h"
#include "online/onlinehost.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace Online {

// At most this many tips are kept.
inline constexpr int MaxTips = 100;

struct VersionReply {
    bool hasVersion = false;
    QString version;                  // the text of the version field
    std::optional<double> booksStamp; // nothing when the field is missing or no number
    std::optional<QString> otm;       // nothing without "OTM:" and a "]" after it
    std::optional<QStringList> tips;  // nothing unless the block and its "END:" were found
};

// The markers of a version page; arabic chooses the tips block.
VersionReply ReadVersionReply(const QString &body, bool arabic);
// The tips of a block's text (between the marker's colon and "END:"), at most MaxTips.
QStringList SplitTips(const QString &block);
// Whether the version text names a newer program than this one ("4.63"); false for text that is
// no number.
bool IsNewerVersion(const QString &version);

// frmMain.CheckSite: milliseconds one GET of site + "/Ver.asp" took; -1 when the site cannot be
// reached or gave no usable reply, -2 when its reply lacks "Version". Through the given proxy.
qint32 CheckSite(const QString &site, const Proxy &proxy);

// The main window's side of the version page: the last usable reply's fields, kept for the run.
// The program around it (host) and the settings' proxy and language (online) must outlive it.
class VersionCheck {
public:
    VersionCheck(ChecksHost &host, OnlineHost &online) : host_(host), online_(online) {}

    // frmMain.CheckServerVersion: true when the version server publishes a newer version.
    // manual: run when the program thinks it is offline, and say "No Updates Found" when nothing
    // is newer. A usable reply that is not newer also brings the books notice, the one-time
    // message and the tips; Tips.txt is replaced only by a tips block read whole.
    bool CheckServerVersion(bool manual);
    // frmMain.ShowOneTimeMessage: the current one-time message in the web view (the version page
    // is asked first when no id is known yet; a page that check showed is not shown twice).
    void ShowOneTimeMessage();
    // frmMain.Upgrade: shows the main window and offers the new version; only a pressed OK (a
    // box that closed itself is a no) opens the makers' download page. True when it was opened.
    bool Upgrade();

    QString ServerVersion;
    double ServerBooksStamp = 0;
    QString OneTimeMessageID; // empty until the first usable reply of the run

private:
    void showPage();
    ChecksHost &host_;
    OnlineHost &online_;
    bool pageShown_ = false;
};

// The address of one-time message id in the interface language: the page base (Rovuzu.ini
// [Mirrors] "OneTimeMessages", else the mirror's "/OTM/") + id + "A" or "E" + ".html".
QString OneTimeMessagePage(const QString &mirrorSite, const QString &id, bool arabic);
// The download page of the mirror in use.
QString DownloadPage(const QString &mirrorSite);

} // namespace Online
