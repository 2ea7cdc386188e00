#pragma once
// Why a message did not leave, as the user reads it: the senders' and the modem's English
// sentences in the interface language, the peer's own words (a server's reply, a device's
// error code) kept as they came.
#include <QString>

namespace Messaging {

QString FailureText(const QString &english, bool arabic);

} // namespace Messaging
