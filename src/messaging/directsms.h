#pragma once
// The Direct SMS window's state and behaviour: the modem's device and settings in [Setup SMS],
// connecting and disconnecting (automatically at start-up when asked), and sending one SMS. It
// lives for the whole run, so the connection it opened stays in its hands whether its window is
// shown or not; while it is connected the notifier's SMS leave through it.
#include "messaging/modem.h"

#include <QObject>
#include <QString>
#include <QTimer>

namespace Messaging {

class DirectSms : public QObject {
    Q_OBJECT
public:
    static constexpr quint32 Grey = 0xC0C0C0, Yellow = 0x00FFFF, Green = 0x00C000, Red = 0x0000FF;

    explicit DirectSms(QObject *parent = nullptr);

    // How often an idle connection asks the modem whether it is there, and how long each
    // question waits; two unanswered questions in a row end the connection. Tests shorten them.
    void setWatch(int intervalMs, int answerMs);

    clsSMS Modem;
    bool smsOK = false;

    QString cmbComPort; // the device's path
    QString txtComSettings = QStringLiteral("19200,n,8,1");
    QString txtSmsTimeout = QStringLiteral("15000"); // milliseconds
    QString txtSMSCenter;
    QString txtSMSRetries = QStringLiteral("3");
    bool chkConnect = false;
    QString txtGSMNo, txtSMSBody;
    bool DReport = false;
    bool chkSend = true;
    quint32 ledConnected = Red;
    quint32 Status = Grey;
    QString LastError; // why the last connect or send failed

    // Reads [Setup SMS] and connects when "Auto Connect" is "Yes".
    void Form_Load();
    void ReadSettings();
    // The Connect button set or cleared by the user.
    void chkConnect_Click(bool checked);
    // Sends txtSMSBody to txtGSMNo; true when sent. One message at a time goes through the
    // modem: while another is on its way this one is refused (LastError says so) and its
    // number and text stay in the boxes.
    bool cmdSendSMS_Click();
    // Saves [Setup SMS]; false when the file could not be written.
    bool cmdApply_Click();
    // The notifier's route: number and text through the modem; the boxes are left as the user
    // typed them. False when the modem is busy with another message too.
    bool Send(const QString &number, const QString &text);
    // A message is on its way through the modem (or the modem is being asked whether it is there).
    bool busy() const { return busy_; }

    // The time-out box as the driver takes it (1 to 32767 ms), or 0 when it is no such number.
    static int TimeoutOf(const QString &text);

signals:
    void changed();

private:
    bool writeAutoConnect();
    QString profilePath() const;
    bool sendNow(const QString &number, const QString &text, bool report, bool now);
    // Asks the modem whether it is there (twice before giving up); ends the connection when not.
    bool check();
    void lost(const QString &why);
    bool busy_ = false;
    int attempt_ = 0; // the newest send's number
    QTimer watch_;
    int answerMs_ = 3000;
};

} // namespace Messaging
