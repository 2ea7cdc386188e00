#pragma once
// The media windows in the running program: the main window's Radio, Read, Audio, Video,
// Miracle, Tips and Help commands, the tips at the first start, the download call of the station
// list, the power switch behind the lecture browser, and the athan's stop of a playing lecture.
namespace Common {
struct PlayerState;
struct ProgramState;
} // namespace Common
namespace DataBase {
class Databases;
}
namespace mSystray {
class Tray;
}
namespace MainLoad {
class Sequence;
}

namespace Online {
class DownloadCall;
}

namespace App {

class ProgramHosts;

// download: the program's download call, for the station list; it outlives the wiring's hosts.
void WireMedia(MainLoad::Sequence &mainLoad, DataBase::Databases &databases, Common::PlayerState &player,
               const mSystray::Tray &tray, Online::DownloadCall &download, ProgramHosts &hosts);
// The athan stops a lecture that plays.
void StopLecture();

} // namespace App
