#pragma once
// The "please wait" notice shown while database packages are unpacked at start-up: it
// alternates an English and an Arabic line once a second.
#include <QWidget>

class QLabel;

namespace Platform {
class HubTimer;
class TimerHub;
} // namespace Platform

class frmWaiting : public QWidget {
    Q_OBJECT
public:
    explicit frmWaiting(Platform::TimerHub &hub, QWidget *parent = nullptr);
    ~frmWaiting() override;

    QLabel *lblWait = nullptr;
    QLabel *lblWaitA = nullptr;
    Platform::HubTimer *Timer1 = nullptr;

    void Timer1_Timer();

protected:
    void paintEvent(QPaintEvent *) override;
};
