#pragma once
// The caller-identification window: the phone book on one side, the caller-ID settings, the line
// interface with its lamps and the Enable switch on the other, and the caller list below. It
// shows and edits the program's one CidModel, which keeps watching the line while the window is
// hidden or gone.
#include "callerid/windows/frmresponse.h"
#include "core/windows/skinnedwindow.h"
#include "platform/system/lane.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QListWidget;
class QMenu;
class QSlider;
class QTreeWidget;

namespace CallerId {

class CidModel;

class frmCID : public Common::SkinnedWindow {
    Q_OBJECT
public:
    explicit frmCID(CidModel &model, QWidget *parent = nullptr);

    // phone book
    QLineEdit *txtPhoneCountry = nullptr, *txtPhoneArea = nullptr, *txtPhoneNo = nullptr, *txtName = nullptr;
    QComboBox *cmbSearch = nullptr;
    QPushButton *cmdSearch = nullptr, *cmdNew = nullptr, *cmdUpdate = nullptr, *cmdDelete = nullptr;
    QTreeWidget *lvPhones = nullptr;
    // settings and the line
    QLineEdit *txtCountry = nullptr, *txtArea = nullptr, *txtAreas = nullptr;
    QRadioButton *opTAPI = nullptr, *opModem = nullptr, *OpCAPI = nullptr;
    QComboBox *cboLineSel = nullptr, *cmbCOM = nullptr, *cmbCID = nullptr;
    QLabel *picIcon = nullptr;
    QPushButton *cmdCheckModem = nullptr, *cmdCheckAll = nullptr, *cmdCheckTAPI = nullptr, *cmdConfigDlg = nullptr;
    QPushButton *chkCID = nullptr; // a check box drawn as a button
    QLabel *LedTapiOk = nullptr, *LedLineOK = nullptr, *LedVoiceOK = nullptr;
    QCheckBox *chkPopUP = nullptr;
    QSlider *RingVol = nullptr;
    // the caller list and its menu
    QListWidget *lstCID = nullptr;
    QMenu *SysMenu = nullptr;
    QAction *mReadLog = nullptr, *mClearLOG = nullptr, *mAddPhone = nullptr;

    void imgClose_Click() override;
    void Refresh();

    void cmdSearch_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdNew_Click();
    void lvPhones_Click();
    void mAddPhone_Click();
    void ClearEntry();

    // The modem test's window (null until the first test).
    frmResponse *response() const { return response_; }

protected:
    bool event(QEvent *e) override;

private:
    void build();
    void fillSearchModes();
    void listEntry(int row, const struct PhoneEntry &e);
    CidModel &model_;
    bool refreshing_ = false;
    QString modesLanguage_;
    QPointer<frmResponse> response_;
    // The commands that talk to the modem wait for its answers while events run: a click that
    // comes meanwhile runs after the running command, not inside it.
    Platform::Lane modemCommands_{QStringLiteral("caller-ID modem commands")};
};

} // namespace CallerId
