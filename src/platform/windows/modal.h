#pragma once
// Whether a modal window may be put up at all. Headless runs (the offscreen or minimal
// platform, no widget application) never wait for a user: boxes and dialogs answer at once
// with their neutral result. Tests that drive a modal window themselves allow it explicitly.
namespace Platform {

bool canShowModal();
// Lets modal windows show on a headless platform (tests that click them).
void setShowModalsHeadless(bool on);

} // namespace Platform
