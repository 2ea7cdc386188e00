#pragma once
// The online services in the running program: the settings window's proxy and language, the
// download call with its window, the missing-component check of the start-up and of the main
// window's Missing Files command.
namespace MainLoad {
class Sequence;
}

namespace App {

class ProgramHosts;

void WireOnline(MainLoad::Sequence &mainLoad, ProgramHosts &hosts);

} // namespace App
