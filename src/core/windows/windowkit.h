#pragma once
// Installs the window kit at start-up: the plain report box as a real window (while it may
// block), the busy pointer as the application's cursor, and the window services' log lines into
// the debug log.
namespace Common {
void InstallWindowKit();
} // namespace Common
