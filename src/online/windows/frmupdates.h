#pragma once
// The component download wizard ("Getting Updates for Qorvi Rovuzu"): the missing components
// in a checked list; Next fetches the checked rows, Install checks and puts them in place,
// Finish closes. A standard window, not mirrored; only the message follows the language.
#include "online/updates.h"

#include <QWidget>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

class frmUpdates : public QWidget {
    Q_OBJECT
public:
    static constexpr int WidthTwips = 7395;
    static constexpr int HeightTwips = 5970;

    // frmMain.CheckMissingFiles: queues the missing components of the mirror site, shows the
    // wizard when needed and waits until it is closed. False when a required component is still
    // missing.
    // online: the settings' live proxy, for the manifest.
    static bool CheckMissingFiles(Common::ProgramState &state, Online::OnlineHost &online, const QString &site,
                                  bool arabic);
    // The wizard while CheckMissingFiles waits on it (tests, the program's own windows).
    static frmUpdates *instance();

    frmUpdates(Common::ProgramState &state, Online::OnlineHost &online, bool arabic, QWidget *parent = nullptr);
    ~frmUpdates() override;

    Online::UpdatesModel model;

    QLabel *Image1 = nullptr;
    QTreeWidget *lv = nullptr;
    QLabel *lblMsg = nullptr;
    QCheckBox *chkRemind = nullptr;
    QPushButton *cmdManual = nullptr, *cmdCheckAll = nullptr, *cmdCancel = nullptr, *cmdNext = nullptr;
    QProgressBar *pBar2 = nullptr;
    QFrame *pBarF = nullptr, *Shape3 = nullptr;
    QLabel *pBarCap = nullptr, *ElapsedTime = nullptr, *LeftTime = nullptr, *Speed = nullptr, *lblCount = nullptr;
    QGroupBox *timeFrame = nullptr, *speedFrame = nullptr;
    QTimer *Timer1 = nullptr, *Timer9 = nullptr;
    QTimer *Timer1s = nullptr; // the live time displays

    void cmdNext_Click();
    void cmdCancel_Click();
    void cmdManual_Click();
    void ProgressBar(qint64 V1, qint64 V2);
    void ProgressBarReset();
    // Elapsed and Left of the row being fetched, live.
    void ShowTimes();
    // Shows the model in the list and the buttons.
    void Refresh();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    Common::ProgramState &state_;
    bool arabic_;
    bool unloaded_ = false;
    bool refreshing_ = false;
    void unload();
};
