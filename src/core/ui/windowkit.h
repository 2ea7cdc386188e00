#pragma once
// Installs the window kit at start-up: the plain report box as a real window (while it may
// block), and the window services' log lines into the debug log.
namespace Common {
void InstallWindowKit();
} // namespace Common
