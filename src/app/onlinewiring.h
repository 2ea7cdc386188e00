#pragma once
// The online services in the running program: the settings window's proxy and language, and
// the download call with its window.
namespace Common {
struct ProgramState;
}

namespace App {

void WireOnline(Common::ProgramState &state);

} // namespace App
