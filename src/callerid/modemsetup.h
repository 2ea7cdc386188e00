#pragma once
// The modem driver's caller-ID entries: the enable command found by the modem test and the six
// report texts with their response codes, written into the modem's driver keys of the registry
// stand-in (machine-wide keys of the user's own overlay).
#include <QString>

#include <functional>

namespace CallerId {

struct ModemSetupAsk {
    // A Yes / No question; true for Yes.
    std::function<bool(const QString &prompt)> yesNo;
    // A notice with OK.
    std::function<void(const QString &prompt)> notice;
    // The interface language of the question and the notice.
    bool arabic = false;
};

// platformId: 1 the older family of modem keys, any other value the newer.
void SetupModemCallerID(const QString &lineName, const QString &command, int platformId, const ModemSetupAsk &ask);
void WriteResponses(const QString &keyPath);
void SetResponse(const QString &keyPath, const QString &valueName, quint8 code);

QString ModemClassKey(int platformId);
inline const QString DeviceSpecificKey =
    QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Unimodem\\DeviceSpecific");

} // namespace CallerId
