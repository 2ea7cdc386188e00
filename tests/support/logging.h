#pragma once
// Debug.txt written while the object lives, as in a run whose program folder holds one: a
// program state of its own with LoggingOn and a log of its own over it; the log before it is in
// use again afterwards.
// Header only: the tests that use it link the core.
#include "core/log.h"
#include "core/programstate.h"

namespace TestSupport {

class LogWritten {
public:
    LogWritten() { state.LoggingOn = true; }
    LogWritten(const LogWritten &) = delete;
    LogWritten &operator=(const LogWritten &) = delete;

    Common::ProgramState state;
    Common::DebugLog log{state};
};

} // namespace TestSupport
