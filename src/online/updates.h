#pragma once
// The missing components and their wizard, without widgets.
//
// The check lists the components whose files are missing, one row each, in the order of the
// component table; the wizard fetches the checked rows into "Updates", then installs them: every
// fetched file must match the signed manifest first; a pack is a data archive that our own code
// unpacks into the program folder; a plain file is moved to its place. A row counts as installed
// only when its file is really there afterwards. Nothing is run, registered or installed as a
// certificate.
#include "online/download.h"
#include "online/manifest.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace Common {
struct ProgramState;
}

namespace Online {

// One line of the component table.
struct Component {
    QString sitePath;    // path on the mirror site
    QString destination; // relative to the program folder
    int sizeKB = 0;
    bool Required = false;
    bool Run = false;    // a pack: unpacked, never executed
    bool Delete = false; // the pack is deleted once unpacked
};
// The component table as it stands on this system.
const QList<Component> &ComponentTable();

// Row states, as the list's icons show them.
enum RowIcon { IconReady = 1, IconFailed = 2, IconQueued = 3, IconInstalled = 4 };

// One row of the wizard's list; the columns of the list view.
struct ComponentRow {
    QString name;        // column 0: the file part of the source
    QString size;        // column 1: KB, then the KB still to come, then "Finished" or "Error"
    QString source;      // column 2: the full address
    QString destination; // column 3: the full destination path
    QString required;    // column 4: "True", "False", "OK" once installed
    bool Register = false, Run = false, Delete = false, CopyExe2Dest = false; // columns 5-8
    QString sitePath; // the line of the manifest that vouches for the file
    bool checked = false;
    int icon = IconQueued;
};

// The wizard's state machine (frmUpdates without its widgets).
class UpdatesModel : public QObject {
    Q_OBJECT
public:
    // online: the settings' live proxy the manifest is fetched through; it must outlive the model.
    UpdatesModel(Common::ProgramState &state, OnlineHost &online, QObject *parent = nullptr);
    ~UpdatesModel() override;

    // Form_Load: UpdatesWindowOpen, the proxy from Rovuzu.ini, an empty list, DownloadCancelled cleared.
    void Load();
    // Form_Unload: any transfer aborted; RequiredMissing when a required row is not installed.
    void Unload();

    // frmUpdates.QueueDownload: a row when the destination is missing.
    void QueueDownload(const QString &site, const Component &c);
    // Every missing component of the table, from the given mirror site.
    void QueueMissingFiles(const QString &site);

    // The list.
    QList<ComponentRow> rows;
    bool chkRemind = true;
    QString cmdNext = QStringLiteral("Next");
    bool nextEnabled = true;
    bool checkAllVisible = true;
    bool rowsProgressVisible = false;
    int rowsHandled = 0;
    int DownloadRow = -1;
    QString ProxyHost, ProxyPort;
    DownloadLimits limits;

    // A row's box: a required row stays checked.
    void setChecked(int row, bool on);
    void cmdCheckAll_Click();
    bool anyChecked() const;
    bool anyUnchecked() const;
    // The three phases, run by cmdNext after its questions. Without the download key nothing is
    // fetched: DownloadPhase sends no request, sets noKey and leaves every row as it was.
    void DownloadPhase();
    bool noKey = false;
    // The site could not be reached in the last download phase (refused, unknown host, or no byte
    // within the idle limit): the rows after that one are not tried, the window says so.
    bool siteUnreachable = false;
    void InstallPhase();
    // Cancel: the running transfer is aborted, the wizard ends.
    void cmdCancel_Click();
    bool transferRunning() const { return transferRunning_; }
    // The manifest could not vouch for the fetched files in the last install phase (why, for the
    // log); empty when it could.
    QString manifestRefused;

    // Whether the wizard must be shown: a required row, or a row not named among the first 20
    // names of "Updates/Skipped.lst" (exact comparison).
    bool MustShow() const;
    static QStringList SkippedNames();
    static QString SkippedFile();

    Transfer Http3;

signals:
    void changed();
    void progress(qint64 received, qint64 total);

private:
    // One row from the site into "Updates"; how it ended.
    DownloadResult fetch(int row);
    bool ensureManifest();
    bool verify(ComponentRow &row, const QString &file);
    Common::ProgramState &state_;
    OnlineHost &online_;
    std::optional<Manifest> manifest_;
    QString manifestSite_;
    bool transferRunning_ = false;
};

} // namespace Online
