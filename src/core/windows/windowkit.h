#pragma once
// Installs the window kit at start-up: the plain report box as a real window (while it may
// block), the note window of the balloons that no tray shows, the busy pointer as the
// application's cursor, and the window services' log lines into the debug log. The program's state (not owned,
// outliving the kit) says when the program is ending, from which moment no window shows.
#include <QString>

namespace mSystray {
class Tray;
}

namespace Common {
struct ProgramState;
class MsgBoxes;
// The boxes' owner (not owned, outliving the kit) gets the box window and the note window. The tray, when given (not
// owned), shows its balloons that no desktop service takes in the note window.
void InstallWindowKit(const ProgramState &state, MsgBoxes &boxes, mSystray::Tray *tray = nullptr);

// A box raised where nothing may wait for the user (Common::NoteBoxes): the same text and icon in
// a window that does not block, closed by its OK. The same note still open is raised instead of
// shown twice. Nothing is shown where no window can be (headless).
void ShowNoteBox(const QString &prompt, int style, const QString &title);
} // namespace Common
