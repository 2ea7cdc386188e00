#include "messaging/directsms.h"

#include "platform/system/paths.h"
#include "platform/system/profilefile.h"

namespace Messaging {

namespace {
const QString Section = QStringLiteral("Setup SMS");

QString Read(Platform::ProfileFile &ini, const char *key, const QString &def)
{
    return ini.read(Section, QString::fromLatin1(key), def).left(249).trimmed();
}
} // namespace

DirectSms::DirectSms(QObject *parent) : QObject(parent)
{
    // an idle modem is asked now and then whether it is still there, so a dead one shows in
    // the window and the notifier takes the web account before a message waits for it
    watch_.setInterval(10000);
    connect(&watch_, &QTimer::timeout, this, [this] {
        if (smsOK && !busy_)
            check();
    });
    connect(&Modem, &clsSMS::deviceLost, this, [this](const QString &why) { lost(why); });
}

void DirectSms::setWatch(int intervalMs, int answerMs)
{
    watch_.setInterval(intervalMs);
    answerMs_ = answerMs;
}

void DirectSms::lost(const QString &why)
{
    if (!smsOK && !Modem.isOpen())
        return;
    watch_.stop();
    Modem.smsClose();
    smsOK = false;
    chkConnect = false; // the stored "Auto Connect" stays as the user chose it
    ledConnected = Red;
    LastError = why;
    emit changed();
}

bool DirectSms::check()
{
    if (!smsOK)
        return false;
    busy_ = true;
    bool there = Modem.smsCheck(answerMs_);
    if (!there && Modem.isOpen())
        there = Modem.smsCheck(answerMs_);
    busy_ = false;
    if (!there)
        lost(Modem.LastError.isEmpty() ? QStringLiteral("The modem stopped answering.") : Modem.LastError);
    return there;
}

QString DirectSms::profilePath() const { return Platform::Paths::inProgram(QStringLiteral("Rovuzu.ini")); }

int DirectSms::TimeoutOf(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok && v > 0 && v <= 32767 ? v : 0;
}

void DirectSms::Form_Load()
{
    smsOK = false;
    ReadSettings();
    if (chkConnect) {
        chkConnect = false;
        chkConnect_Click(true);
    }
    emit changed();
}

void DirectSms::ReadSettings()
{
    Platform::ProfileFile ini(profilePath());
    cmbComPort = Read(ini, "Port", QString());
    txtSmsTimeout = Read(ini, "Timeout", QStringLiteral("15000"));
    txtComSettings = Read(ini, "Settings", QStringLiteral("19200,n,8,1"));
    txtSMSCenter = Read(ini, "SMC Center", QString());
    txtSMSRetries = Read(ini, "SMS retries", QStringLiteral("3"));
    chkConnect = Read(ini, "Auto Connect", QStringLiteral("No")) == QLatin1String("Yes");
}

bool DirectSms::writeAutoConnect()
{
    return Platform::ProfileFile(profilePath())
        .write(Section, QStringLiteral("Auto Connect"), chkConnect ? QStringLiteral("Yes") : QStringLiteral("No"));
}

void DirectSms::chkConnect_Click(bool checked)
{
    if (checked == smsOK) {
        chkConnect = checked;
        return; // nothing to change, nothing written
    }
    chkConnect = checked;
    LastError.clear();
    if (checked) {
        const int timeout = TimeoutOf(txtSmsTimeout);
        const bool opened = !cmbComPort.isEmpty() && timeout > 0 && Modem.smsOpen(cmbComPort, txtComSettings, timeout);
        if (opened) {
            ledConnected = Green;
            smsOK = true;
            watch_.start();
        } else {
            LastError = cmbComPort.isEmpty() ? QStringLiteral("no device chosen")
                : timeout == 0               ? QStringLiteral("the time-out must be 1 to 32767 milliseconds")
                                             : Modem.LastError;
            smsOK = false;
            chkConnect = false;
            ledConnected = Red;
        }
    } else {
        watch_.stop();
        Modem.smsClose();
        ledConnected = Red;
        smsOK = false;
    }
    writeAutoConnect();
    emit changed();
}

bool DirectSms::sendNow(const QString &number, const QString &text, bool report, bool now)
{
    if (!smsOK)
        return false;
    // the square and the reason tell of the newest message the modem was given or refused
    const int mine = ++attempt_;
    if (busy_) {
        // the driver waits for one reply at a time: a second message now would take the
        // first one's prompt and replies
        Status = Red;
        LastError = QStringLiteral("The modem is busy sending another message.");
        emit changed();
        return false;
    }
    busy_ = true;
    Status = Yellow;
    LastError.clear();
    emit changed();
    const bool sent = Modem.smsSend(number, text, report, 0, QString(), 170, now);
    const bool silent = !sent && Modem.TimedOut() && Modem.isOpen();
    const QString why = Modem.LastError;
    busy_ = false;
    // a message refused meanwhile keeps its red square: the end of this one is not its news
    if (mine == attempt_) {
        Status = sent ? Green : Red;
        LastError = sent ? QString() : why;
    }
    // a modem that let the message time out may have died meanwhile; then that is the news
    if (silent)
        check();
    emit changed();
    return sent;
}

bool DirectSms::cmdSendSMS_Click()
{
    const bool sent = sendNow(txtGSMNo, txtSMSBody, DReport, chkSend);
    if (sent) {
        txtSMSBody.clear();
        emit changed();
    }
    return sent;
}

bool DirectSms::Send(const QString &number, const QString &text) { return sendNow(number, text, DReport, true); }

bool DirectSms::cmdApply_Click()
{
    Platform::ProfileFile ini(profilePath());
    ini.beginBatch();
    ini.write(Section, QStringLiteral("Port"), cmbComPort);
    ini.write(Section, QStringLiteral("Settings"), txtComSettings);
    ini.write(Section, QStringLiteral("SMC Center"), txtSMSCenter);
    ini.write(Section, QStringLiteral("Timeout"), txtSmsTimeout);
    ini.write(Section, QStringLiteral("SMS Retries"), txtSMSRetries);
    ini.write(Section, QStringLiteral("Auto Connect"), chkConnect ? QStringLiteral("Yes") : QStringLiteral("No"));
    return ini.commitBatch();
}

} // namespace Messaging
