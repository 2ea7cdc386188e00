#pragma once
// The Direct SMS window's state and behaviour: the modem's device and settings in [Setup SMS],
// connecting and disconnecting (automatically at start-up when asked), and sending one SMS. It
// lives for the whole run, so the connection it opened stays in its hands whether its window is
// shown or not; while it is connected the notifier's SMS leave through it.
#include "messaging/modem.h"

#include <QObject>
#include <QString>

namespace Messaging {

class DirectSms : public QObject {
    Q_OBJECT
public:
    static constexpr quint32 Grey = 0xC0C0C0, Yellow = 0x00FFFF, Green = 0x00C000, Red = 0x0000FF;

    explicit DirectSms(QObject *parent = nullptr);

    clsSMS Modem;
    bool smsOK = false;

    QString cmbComPort;                                     // the device's path
    QString txtComSettings = QStringLiteral("19200,n,8,1");
    QString txtSmsTimeout = QStringLiteral("15000");       // milliseconds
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
    // Sends txtSMSBody to txtGSMNo; true when sent.
    bool cmdSendSMS_Click();
    // Saves [Setup SMS]; false when the file could not be written.
    bool cmdApply_Click();
    // The notifier's route: number and text through the modem.
    bool Send(const QString &number, const QString &text);

    // The time-out box as the driver takes it (1 to 32767 ms), or 0 when it is no such number.
    static int TimeoutOf(const QString &text);

signals:
    void changed();

private:
    bool writeAutoConnect();
    QString profilePath() const;
};

} // namespace Messaging
