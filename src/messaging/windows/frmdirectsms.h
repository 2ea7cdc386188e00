#pragma once
// The Direct SMS window: the modem's device and serial settings, connecting, and one SMS sent by
// hand. It shows and edits the program's one DirectSms, which keeps its connection when the
// window closes.
#include "messaging/windows/skin.h"

class QCheckBox;
class QPlainTextEdit;

namespace Messaging {

class DirectSms;

class frmDirectSMS : public SkinnedWindow {
    Q_OBJECT
public:
    explicit frmDirectSMS(DirectSms &model, QWidget *parent = nullptr);

    QLineEdit *cmbComPort = nullptr; // the device's path
    QLineEdit *txtComSettings = nullptr, *txtSmsTimeout = nullptr, *txtSMSRetries = nullptr, *txtSMSCenter = nullptr;
    QPushButton *chkConnect = nullptr; // a check box drawn as a button
    QPushButton *cmdApply = nullptr;
    QLabel *ledConnected = nullptr;
    QLineEdit *txtGSMNo = nullptr;
    QPlainTextEdit *txtSMSBody = nullptr;
    QCheckBox *DReport = nullptr, *chkSend = nullptr;
    QPushButton *cmdSendSMS = nullptr;
    QLabel *Status = nullptr;
    QLabel *lblError = nullptr;

    void imgClose_Click() override;
    void Refresh();

private:
    void build();
    void takeBoxes();
    DirectSms &model_;
    bool refreshing_ = false;
};

} // namespace Messaging
