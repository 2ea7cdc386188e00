#pragma once
// Caller identification in the running program: the caller-ID window's state loaded at start-up
// when the stored "Enabled" asks for it (so the line is watched from the start), the main
// window's Telephone button and Phone entry opening the window, calls announced in the tray
// icon's balloon with the ring played by the program's player.
namespace MainLoad {
class Sequence;
}
namespace DataBase {
class Databases;
}
namespace Common {
struct PlayerState;
}
namespace CallerId {
class CidModel;
class frmCID;
} // namespace CallerId
class frmMain;

class frmPlayer;

namespace App {

class ProgramHosts;

// player: the program's player flags; sound: the one player the ring sounds through.
void WireCallerId(MainLoad::Sequence &mainLoad, DataBase::Databases &databases, frmMain *mainForm,
                  const Common::PlayerState &player, frmPlayer &sound, ProgramHosts &hosts);
// The caller-ID state wired into hosts (null until it is loaded) and its window (null when not
// open).
CallerId::CidModel *ProgramCallerId(const ProgramHosts &hosts);
CallerId::frmCID *ProgramCallerIdWindow(const ProgramHosts &hosts);

} // namespace App
