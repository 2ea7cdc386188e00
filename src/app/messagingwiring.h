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
} // namespace Messaging

namespace App {

class ProgramHosts;
class SchedulerWiring;

// scheduler: takes the notifier for the memos' messages while this wiring's part of hosts stands.
void WireMessaging(MainLoad::Sequence &mainLoad, SchedulerWiring &scheduler, ProgramHosts &hosts);
// The notifier and modem connection wired into hosts (null before their load steps ran).
Messaging::Notifier *ProgramNotifier(const ProgramHosts &hosts);
Messaging::DirectSms *ProgramDirectSms(const ProgramHosts &hosts);

} // namespace App
