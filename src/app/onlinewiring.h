#pragma once
// The online services in the running program: the settings window's proxy and language, the
// download call with its window, the missing-component check of the start-up and of the main
// window's Missing Files command.
namespace MainLoad {
class Sequence;
}
namespace Online {
class OnlineHost;
}

namespace App {

class ProgramHosts;

// Returns the settings' proxy and language as the online services read them; it lives as long as
// hosts.
Online::OnlineHost &WireOnline(MainLoad::Sequence &mainLoad, ProgramHosts &hosts);

} // namespace App
