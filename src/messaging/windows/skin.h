#pragma once
// The notifier's three windows are the program's skinned tool windows.
#include "core/windows/skinnedwindow.h"

namespace Messaging {
using SkinnedWindow = Common::SkinnedWindow;
} // namespace Messaging
