#pragma once
// The shared helpers of the core wired to the program: the mirror list of the settings window,
// the network, and what the content-pack offer changes there.
namespace Common {
struct ProgramState;
}

namespace App {
class ProgramHosts;
// Installs the mirrors' host; its answers are read from the live settings when asked, and no
// mirror is checked before the program's state (outliving the wiring) says it is ready.
void WireMirrors(const Common::ProgramState &state, ProgramHosts &hosts);
} // namespace App
