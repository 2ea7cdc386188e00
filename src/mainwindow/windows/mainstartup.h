#pragma once
// The main window's own work in the start-up steps: identity, working state, caption, run
// counters, menu captions, fonts, its clock tick, the tray icon, the button stacking and the
// indicator labels. The steps of other subsystems are put in by their own wiring.
#include <QStringList>

class frmMain;
namespace MainLoad {
class Sequence;
}

namespace MainWindow {

// args: the command-line arguments after the program name ("DEV" keeps the stored path).
void PutWindowSteps(MainLoad::Sequence &seq, frmMain &form, const QStringList &args);

// The text of the opening sound's start position: 4500/12772 of the file, as a percentage mark.
QString BismillahStart();

} // namespace MainWindow
