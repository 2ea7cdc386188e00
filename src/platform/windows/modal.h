#pragma once
// Whether a modal window may be put up at all. Headless runs (the offscreen or minimal
// platform, no widget application) never wait for a user: boxes and dialogs answer at once
// with their neutral result. Tests that drive a modal window themselves allow it explicitly.
#include <QString>

#include <functional>

namespace Platform {

bool canShowModal();
// Lets modal windows show on a headless platform (tests that click them).
void setShowModalsHeadless(bool on);

// Where the window services report what went wrong (the program's debug log, once the core
// installs it). Without a sink the line goes to the Qt message log.
void setWindowLog(std::function<void(const QString &)> sink);
void WindowLog(const QString &text);

} // namespace Platform
