#pragma once
// The notifier and the Direct SMS window in the running program: the modem's connection made at
// start-up when asked, the notifier loaded with its own city (the city store of source 5), its
// timers running from then on, and the main window's Message button, "Email And SMS" and
// "Direct SMS" entries opening their windows.
namespace MainLoad {
class Sequence;
}

namespace Messaging {
class Notifier;
class DirectSms;
}

namespace App {

class ProgramHosts;

void WireMessaging(MainLoad::Sequence &mainLoad, ProgramHosts &hosts);
// The program's notifier and modem connection (null before their load steps ran).
Messaging::Notifier *ProgramNotifier();
Messaging::DirectSms *ProgramDirectSms();

} // namespace App
