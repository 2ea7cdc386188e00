#pragma once
namespace MainLoad {
class Sequence;
}
namespace DataBase {
class Databases;
}

class frmSetup;
namespace Settings {
class SetupModel;
}

namespace App {
class ProgramHosts;
// The settings window and what the live settings reach of the program; its start-up step loads
// the window hidden, and from then on the settings' mirror site is the one the core's mirror
// checks choose.
void WireSettings(MainLoad::Sequence &mainLoad, DataBase::Databases &databases, ProgramHosts &hosts);
// The live settings read and their window loaded hidden.
frmSetup *LoadSettingsWindow(Settings::SetupModel &settings);
} // namespace App
