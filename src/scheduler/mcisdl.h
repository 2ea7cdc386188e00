#pragma once
// Real playback for the command layer through SDL2_mixer: MP3 (and whatever else SDL2_mixer
// streams) as music, WAV decoded whole so that any start and end position is exact. One sound
// plays at a time. The sound device is opened on first use and closed again after a quiet
// period without sounds (the first sound after it opens the device again); when none can be
// opened, SDL's dummy driver takes its place, which plays in real time without a sound card, and
// the log says so.
#include "scheduler/mci.h"

namespace Mci {

class SdlSoundBackend final : public SoundBackend {
public:
    std::unique_ptr<Sound> open(const QString &path, int &error) override;

    // Opens the sound device when it is not open yet; false when not even the dummy driver
    // could be opened.
    static bool ensureDevice();
    // The quiet period: this long after the last sound was opened, played, stopped or seen
    // ending, with none playing or paused, the device is closed (on the program's timer hub).
    static constexpr int QuietPeriodMs = 30000;
    static bool deviceOpen();
    // Closes the device now unless a sound plays or is paused, as the end of a quiet period does.
    static void restDevice();
    // Name of the SDL audio driver in use ("dummy" without a sound device); empty before use.
    static QString driverName();
    // When the first audio of the latest playback was handed to the device, in microseconds of
    // std::chrono::steady_clock, or -1 before it (measurements).
    static qint64 firstFrameAtUs();
};

} // namespace Mci
