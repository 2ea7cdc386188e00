#pragma once
// Mirror sites of the makers' web site, the service addresses derived from the one in use, and
// the content packs ("needed files").
//
// Settings (Rovuzu.ini): [Mirrors] "Site0".."Site9" the mirror list (the built-in sites are the
// defaults), [Mirrors] "VersionServer", "CitySearchServer", "FeedbackServer", "ClockServer",
// "ContactEmail" the service prefixes; [Setup] "Mirror Site" the mirror that answered last.
//
// A content pack is a data archive, never a program: it must be listed with its SHA-256 in the
// installed list "packs.sha256" (lines "<sha256>  <file name>", the form sha256sum writes). A
// listed pack found in the program folder is checked and unpacked into the program folder,
// refusing absolute paths, "..", links and device files, then deleted.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace Common {

// Service addresses of the mirror in use (re-derived by every GetMirrorSite).
inline QString VersionServer;
inline QString CitySearchServer;
inline QString FeedbackServer;
inline QString ClockServer;
inline QString ContactEmail;

struct ServicePrefixes {
    QString VersionServer = QStringLiteral("http://ver.");
    QString CitySearchServer = QStringLiteral("http://gis.");
    QString FeedbackServer = QStringLiteral("http://fbk.");
    QString ClockServer = QStringLiteral("http://tim.");
    QString ContactEmail = QStringLiteral("info@");
};
ServicePrefixes LoadServicePrefixes();
// MirrorSites from the setting; entries the setting leaves out keep the built-in values.
void LoadMirrorSites();
// The site's domain: its host less the first label ("http://www.rovuzu.org" -> "rovuzu.org").
QString MirrorDomain(const QString &site);

// The mirror list of the settings window (cmbMirror): the selected entry and each entry's
// answered mark (item data 1). Until the settings install theirs, a list of the non-empty
// mirror sites is kept here, its selection read from [Setup] "Mirror Site".
struct MirrorList {
    std::function<int()> ListIndex;
    std::function<void(int)> setListIndex;
    std::function<int()> ListCount;
    std::function<int(int)> ItemData;
    std::function<void(int, int)> setItemData;
};
void setMirrorList(const MirrorList &list);
// Forgets the list kept here (it is read again from the settings on next use).
void resetMirrorList();

// What the main window answers: online (frmMain.AccessInternet) and a site's answer time
// (frmMain.CheckSite: milliseconds, negative when it did not answer). Unset: offline.
struct MirrorChecks {
    std::function<bool()> AccessInternet;
    std::function<qint32(const QString &site)> CheckSite;
};
void setMirrorChecks(const MirrorChecks &checks);

// The base address of the mirror in use; checks the mirrors when due (ready, online, three
// minute boundaries passed since the last pass) and re-derives the service addresses.
QString GetMirrorSite(bool unused = false);

// ---- content packs ---------------------------------------------------------------------
struct PackEntry {
    QString file;       // file name in the program folder
    QByteArray sha256;  // lower-case hex
};
// The installed list, read from the installed data folder.
QList<PackEntry> ShippedPacks();
QString PackListFile();

enum class PackResult { Extracted, BadChecksum, Unsafe, Unreadable, WriteFailed };
// Checks the archive against sha256 and unpacks it into folder. Nothing is written unless
// every entry is a plain file or folder with a relative path that stays inside folder.
PackResult InstallPack(const QString &archive, const QByteArray &sha256, const QString &folder,
                       QString *error = nullptr);

// What RunNeededFile shows and changes around it; each may be left empty.
struct NeededFileHooks {
    std::function<void()> showWait;   // frmWait shown with its animation
    std::function<void()> hideWait;
    std::function<bool(const QString &url)> openUrl; // default: the desktop's browser
    std::function<void()> switchOffAzkar; // frmSetup.txtAzkar = "0", then cmdApply_Click
};
void setNeededFileHooks(const NeededFileHooks &hooks);

// Unpacks the pack named name (its file name without extension, case-blind) when it is in the
// program folder; otherwise, with offer, asks whether to fetch it from the mirror site.
void RunNeededFile(const QString &name, bool offer);

} // namespace Common
