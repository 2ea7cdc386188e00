#pragma once
// A bounded wait on the network that keeps the program's events and timers running: a nested
// event loop that ends when the condition holds or the time-out passes.
#include <functional>

namespace Messaging {

// True when done() held before timeoutMs of real time had passed.
bool WaitNetwork(const std::function<bool()> &done, int timeoutMs);

} // namespace Messaging
