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

DirectSms::DirectSms(QObject *parent) : QObject(parent) {}

QString DirectSms::profilePath() const
{
    return Platform::Paths::inProgram(QStringLiteral("Rovuzu.ini"));
}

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
        const bool opened = !cmbComPort.isEmpty() && timeout > 0 &&
                            Modem.smsOpen(cmbComPort, txtComSettings, timeout);
        if (opened) {
            ledConnected = Green;
            smsOK = true;
        } else {
            LastError = cmbComPort.isEmpty() ? QStringLiteral("no device chosen")
                        : timeout == 0      ? QStringLiteral("the time-out must be 1 to 32767 milliseconds")
                                            : Modem.LastError;
            smsOK = false;
            chkConnect = false;
            ledConnected = Red;
        }
    } else {
        Modem.smsClose();
        ledConnected = Red;
        smsOK = false;
    }
    writeAutoConnect();
    emit changed();
}

bool DirectSms::cmdSendSMS_Click()
{
    if (!smsOK)
        return false;
    Status = Yellow;
    emit changed();
    const bool sent = Modem.smsSend(txtGSMNo, txtSMSBody, DReport, 0, QString(), 170, chkSend);
    if (sent) {
        Status = Green;
        txtSMSBody.clear();
    } else {
        Status = Red;
        LastError = Modem.LastError;
    }
    emit changed();
    return sent;
}

bool DirectSms::Send(const QString &number, const QString &text)
{
    txtGSMNo = number;
    txtSMSBody = text;
    return cmdSendSMS_Click();
}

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
