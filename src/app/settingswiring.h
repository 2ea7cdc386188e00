#pragma once
namespace MainLoad {
class Sequence;
}
namespace DataBase {
class Databases;
}

namespace App {
// The settings window and what the live settings reach of the program.
void WireSettings(MainLoad::Sequence &mainLoad, DataBase::Databases &databases);
// Start-up step: the live settings read and their window loaded hidden.
void LoadSettingsWindow();
// From now on the settings' mirror site is the one the core's mirror checks choose.
void UseCoreMirrorSite();
} // namespace App
