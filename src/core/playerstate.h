#pragma once
// The one sound player's state and the Quran reading's: made once by the program and lent to
// the player, the scheduler, the settings and the main window, each of which reads it before it
// plays or offers to play. A test makes its own.
#include <array>

namespace Common {

struct PlayerState {
    // Quran before prayer and continuous reading
    bool QuranPlaying = false;       // a recitation was started
    bool ReadQuranRandom = false;    // continuous reading is on
    bool QuranOptionChanged = false; // continuous reading has just been switched off

    bool PlayerBusy = false;            // a sound plays; cleared by the player's stop
    std::array<bool, 2> PlayingFlags{}; // 0: a sound plays or stopped less than 7.5 s ago;
                                        // 1: the lecture window's stream plays
    bool PlayStopped = false;           // a playback was cut short
    bool MuteSound = false;             // the main window's mute command
};

} // namespace Common
