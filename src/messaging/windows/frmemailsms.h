#pragma once
// The notifier window: its city with the times, Qibla and clock, the SMS and e-mail settings,
// the state of the last sends and, below the normal height, the two queues. It shows and edits
// the notifier (Messaging::Notifier), which runs whether the window is shown or not.
#include "messaging/windows/skin.h"

#include <array>

class QButtonGroup;
class QComboBox;
class QListWidget;

namespace Messaging {

class Notifier;

class frmEmailSMS : public SkinnedWindow {
    Q_OBJECT
public:
    static constexpr int Width = 540, NormalHeight = 300, QueueHeight = 365; // 4500 / 5475 twips
    static constexpr int FailureLine = 17;                                   // one line of a failure under its queue

    explicit frmEmailSMS(Notifier &model, QWidget *parent = nullptr);

    QComboBox *cmbCountry1 = nullptr;
    QComboBox *cmbCity1 = nullptr;
    QPushButton *cmdCity = nullptr;
    std::array<QLabel *, 5> Ruruz{};
    QLabel *Label6 = nullptr;
    std::array<QLabel *, 6> RT{};
    QLabel *Qibla = nullptr;
    QLabel *CurrentTime = nullptr;
    QLabel *CurrentDate = nullptr;
    QLineEdit *txtUser = nullptr, *txtPass = nullptr, *txtMobile = nullptr, *txtSMSTime = nullptr;
    QLineEdit *txtEmail = nullptr, *txtSMTP = nullptr, *txtSender = nullptr, *txtEmailTime = nullptr;
    QLineEdit *txtService = nullptr; // the web SMS service's address
    std::array<QRadioButton *, 3> opSMS{};
    std::array<QRadioButton *, 3> opEmail{};
    QPushButton *cmdTestSMS = nullptr, *cmdSMSNew = nullptr, *cmdDirect = nullptr, *cmdTestEmail = nullptr;
    QPushButton *cmdApply = nullptr, *cmdDelMsgs = nullptr;
    QGroupBox *Frame4 = nullptr;
    QLabel *sSMS = nullptr, *sEmail = nullptr, *LastSMS = nullptr, *LastEmail = nullptr;
    QListWidget *qSMS = nullptr, *qEmail = nullptr;
    QLabel *lblSMSFailure = nullptr, *lblEmailFailure = nullptr; // why each queue's last send failed

    // What the buttons open; set by the program.
    std::function<void(int target)> openTest;
    std::function<void()> openDirect;
    std::function<void()> openSignUp;

    void imgClose_Click() override;
    void cmdApply_Click();
    // Shows the model's state.
    void Refresh();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    void build();
    Notifier &model_;
    bool filling_ = false;
    int failureExtra_ = 0; // the height the failures take beyond one line each
};

} // namespace Messaging
