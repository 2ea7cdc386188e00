#pragma once
// The current city at start-up: the program-wide city window (source 1), loaded hidden, wired
// to the settings window's lists and language, the main database and the themed box.
namespace MainLoad {
class Sequence;
}

namespace Settings {
class SetupModel;
}

namespace App {
class ProgramHosts;
class SchedulerWiring;
// The engine's calculation failures go to the report box of the operation; wired before
// anything computes.
void WireEngineReports(ProgramHosts &hosts);
// scheduler: the main window's day's times, which the automatic setup fits to.
void WireCitySetup(MainLoad::Sequence &mainLoad, SchedulerWiring &scheduler, ProgramHosts &hosts);
// The checks after the settings window opens from the main window: the azkar sounds are
// offered when azkar is on without them, and a city whose GMT differs from the system's zone
// is pointed out.
bool OptionsCheck(const Settings::SetupModel &settings);
} // namespace App
