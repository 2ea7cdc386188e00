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

// What the mirrors and the content packs reach of the program around them: the settings
// window's mirror list, the network, the wait window and the browser. The program implements it
// (src/app); reaching it before one is installed is a wiring fault.
class MirrorHost {
public:
    virtual ~MirrorHost() = default;
    // The mirror list of the settings window (cmbMirror): the selected entry and each entry's
    // answered mark (item data 1).
    virtual int ListIndex() = 0;
    virtual void setListIndex(int index) = 0;
    virtual int ListCount() = 0;
    virtual int ItemData(int index) = 0;
    virtual void setItemData(int index, int value) = 0;
    // The program's start-up has finished (its state's ProgramReady): no mirror is checked before.
    virtual bool programReady() = 0;
    // frmMain.AccessInternet: whether the computer is online.
    virtual bool AccessInternet() = 0;
    // frmMain.CheckSite: milliseconds the site took to answer, negative when it did not.
    virtual qint32 CheckSite(const QString &site) = 0;
    // frmWait shown with its animation around RunNeededFile, and hidden again.
    virtual void showWait() = 0;
    virtual void hideWait() = 0;
    // Opens the download page of a missing pack in the desktop's browser.
    virtual bool openUrl(const QString &url) = 0;
    // A refused azkar pack switches the reminders off: frmSetup.txtAzkar = "0", then cmdApply_Click.
    virtual void switchOffAzkar() = 0;
};
// Installs the host (nullptr takes it away).
void install(MirrorHost *host);
// The installed host; std::logic_error when there is none.
MirrorHost &mirrorHost();

// The base address of the mirror in use; checks the mirrors when due (ready, online, three
// minute boundaries passed since the last pass) and re-derives the service addresses.
QString GetMirrorSite(bool unused = false);

// ---- content packs ---------------------------------------------------------------------
struct PackEntry {
    QString file;      // file name in the program folder
    QByteArray sha256; // lower-case hex
};
// The installed list, read from the installed data folder.
QList<PackEntry> ShippedPacks();
QString PackListFile();

enum class PackResult { Extracted, BadChecksum, Unsafe, Unreadable, WriteFailed };
// Checks the archive against sha256 and unpacks it into folder. Nothing is written unless
// every entry is a plain file or folder with a relative path that stays inside folder.
PackResult InstallPack(const QString &archive, const QByteArray &sha256, const QString &folder,
                       QString *error = nullptr);

// Unpacks the pack named name (its file name without extension, case-blind) when it is in the
// program folder; otherwise, with offer, says that its content is not installed and where the
// README tells how to add it (an "Athkar" pack missing switches the azkar off).
void RunNeededFile(const QString &name, bool offer);

} // namespace Common
