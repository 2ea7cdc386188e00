#pragma once
// The download window ("Downloading"): progress bar and percent, byte count, average speed,
// elapsed and remaining time, and Abort, around one transfer of the download call. A fresh
// window for every call; shown, not modal: the call waits with the event loop running.
// Designed in Arabic; every caption keeps its English text in its tag.
#include "online/download.h"

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

class frmDownload : public QWidget {
    Q_OBJECT
public:
    static constexpr int WidthTwips = 6375;
    static constexpr int HeightTwips = 3600;

    explicit frmDownload(Common::ProgramState &state, QWidget *parent = nullptr);
    ~frmDownload() override;

    // frmDownload.HttpDownload: shows the window, runs the transfer, returns when it has ended.
    Online::DownloadResult HttpDownload(const QString &URL, const QString &Fname, const Online::Proxy &proxy,
                                        const Online::DownloadLimits &limits = {});

    // The progress display for V1 bytes of V2 (nothing while V2 is 0).
    void ProgressBar(qint64 V1, qint64 V2);
    void ProgressBarReset();
    // The watch tick: speed and byte count, then the progress display.
    void Timer9_Timer();
    // Elapsed and Left, live (the once-a-second tick and every arrival).
    void ShowTimes();
    void cmdDelMP3_Click();

    QFrame *Frame1 = nullptr;
    QLabel *lblCount = nullptr;
    QFrame *pBarF = nullptr;
    QFrame *Shape3 = nullptr;
    QLabel *pBarCap = nullptr;
    QLabel *Speed = nullptr;
    QLabel *ElapsedTime = nullptr;
    QLabel *LeftTime = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *cmdDelMP3 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label3 = nullptr;
    QTimer *Timer9 = nullptr;
    QTimer *Timer1 = nullptr; // the live time displays
    Online::Transfer Http3;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    Common::ProgramState &state_;
};
