/*
 * Records in the registry how a modem is told to report callers and how its report texts are to be
 * understood. The work starts by matching the line's name to a driver key, then asks before the
 * enable command is written, and last adds the report texts that are absent. Questions and notices
 * go through the callbacks passed in, so no window is needed here.
 */
#include "callerid/modemsetup.h"

#include "platform/system/registry.h"

#include <QByteArray>

namespace CallerId {

using namespace mRegistry;

QString ModemClassKey(int platformId)
{
    return platformId == 1
        ? QStringLiteral("SYSTEM\\CurrentControlSet\\Services\\Class\\Modem")
        : QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E96D-E325-11CE-BFC1-08002BE10318}");
}

// Writes ten bytes, the code first and nine zeros after it, so code 0x93 gives 93 00 00 and so on.
// Because a name already present is left alone, running the setup again changes nothing here.
void SetResponse(const QString &keyPath, const QString &valueName, quint8 code)
{
    bool found = false;
    ReadValue(HKEY_LOCAL_MACHINE, keyPath, valueName, QVariant(), &found);
    if (found)
        return; // a value that exists is the driver's own
    QByteArray data(10, '\0');
    data[0] = char(code);
    WriteValue(HKEY_LOCAL_MACHINE, keyPath, valueName, data, REG_BINARY);
}

void WriteResponses(const QString &keyPath)
{
    const QString key = keyPath + QStringLiteral("\\Responses");
    SetResponse(key, QStringLiteral("<cr><lf>VCON<cr><lf>"), 0x00);
    SetResponse(key, QStringLiteral("<cr><lf>DATE = "), 0x93);
    SetResponse(key, QStringLiteral("TIME = "), 0x94);
    SetResponse(key, QStringLiteral("NMBR = "), 0x95);
    SetResponse(key, QStringLiteral("NAME = "), 0x96);
    SetResponse(key, QStringLiteral("MESG = "), 0x97);
}

void SetupModemCallerID(const QString &lineName, const QString &command, int platformId, const ModemSetupAsk &ask)
{
    const QString classKey = ModemClassKey(platformId);
    QString driverKey;
    for (const QString &sub : EnumSubKeys(HKEY_LOCAL_MACHINE, classKey)) {
        const QString path = classKey + u'\\' + sub;
        // The match is exact, case included, and the first key that fits wins, so of two modems
        // with the same friendly name only the first one listed is set up.
        if (ReadValue(HKEY_LOCAL_MACHINE, path, QStringLiteral("FriendlyName"), QString()).toString() == lineName) {
            driverKey = path;
            break;
        }
    }
    // Without a driver key there is nowhere to write, so the question is never put and the
    // registry stays untouched.
    if (driverKey.isEmpty()) {
        if (ask.notice)
            ask.notice(ask.arabic ? QStringLiteral("لم يتم ايجاد تعريفات الموديم")
                                  : QStringLiteral("The modem's driver settings were not found"));
        return;
    }
    const QString enableKey = driverKey + QStringLiteral("\\EnableCallerID");
    // Only the wording of the question depends on this; a Yes writes the same value in both cases.
    const bool exists = KeyExists(HKEY_LOCAL_MACHINE, enableKey);
    const QString prompt = ask.arabic
        ? (exists
               ? QStringLiteral("تعريف تفعيل كاشف الرقم موجود، هل تريد تحديثه ؟ انتبه، يجب فحص امر تفعيل الموديم اولا ")
               : QStringLiteral(
                   "تعريف تفعيل كاشف الرقم غير موجود ، تصحيح التعريفات ؟ انتبه، يجب فحص امر تفعيل الموديم اولا "))
        : (exists ? QStringLiteral(
               "The caller ID enable setting exists. Update it? Note: check the modem's enable command first.")
                  : QStringLiteral("The caller ID enable setting is missing. Correct the settings? Note: check the "
                                   "modem's enable command first."));
    // A missing yesNo callback counts as No. With Yes, a command such as AT+VCID=1 is stored as
    // "AT+VCID=1<cr>", replacing an earlier value "1".
    if (ask.yesNo && ask.yesNo(prompt)) {
        CreateKey(HKEY_LOCAL_MACHINE, enableKey);
        WriteValue(HKEY_LOCAL_MACHINE, enableKey, QStringLiteral("1"), command + QStringLiteral("<cr>"), REG_SZ);
    }
    // This runs after a No as well. The older family keeps its responses below the driver key
    // itself, the newer one below DeviceSpecificKey, in the subkey that the driver names in
    // ResponsesKeyName.
    if (platformId == 1) {
        WriteResponses(driverKey);
    } else {
        const QString name =
            ReadValue(HKEY_LOCAL_MACHINE, driverKey, QStringLiteral("ResponsesKeyName"), QString()).toString();
        WriteResponses(DeviceSpecificKey + u'\\' + name);
    }
}

} // namespace CallerId
