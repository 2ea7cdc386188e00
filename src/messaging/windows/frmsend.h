#pragma once
// The test-message window: a text typed by the user goes into the notifier's SMS or e-mail queue
// as it stands.
#include "messaging/windows/skin.h"

class QPlainTextEdit;

namespace Messaging {

class Notifier;

class frmSend : public SkinnedWindow {
    Q_OBJECT
public:
    // target 1: the SMS queue; any other: the e-mail queue.
    frmSend(Notifier &model, int target, QWidget *parent = nullptr);

    int Target = 1;
    QLabel *Label1 = nullptr;
    QPlainTextEdit *txtMessage = nullptr;
    QPushButton *cmdSend = nullptr;

    void cmdSend_Click();
    void imgClose_Click() override;

private:
    Notifier &model_;
};

} // namespace Messaging
