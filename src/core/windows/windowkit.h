#pragma once
// Installs the window kit at start-up: the plain report box as a real window (while it may
// block), the note window of the balloons that no tray shows, the busy pointer as the
// application's cursor, and the window services' log lines into the debug log. The program's state (not owned, outliving the kit) says when the program is
// ending, from which moment no window shows.
namespace Common {
struct ProgramState;
void InstallWindowKit(const ProgramState &state);
} // namespace Common
