#pragma once
// Sound in virtual time, for runs where Platform::TimerHub moves a virtual clock (a test that
// plays a whole day in milliseconds): a sound "plays" as the program's clock advances, without
// a device, and every playback is recorded. Files open as the real backend would open them:
// a missing or unreadable file does not open.
#include "scheduler/mci.h"

#include <functional>
#include <vector>

namespace Mci {

class VirtualSoundBackend final : public SoundBackend {
public:
    // Length in milliseconds of the file at path; below 0 when it is not a sound. The default
    // reads the real length once per file through SDL2_mixer.
    using LengthOf = std::function<qint64(const QString &path)>;
    explicit VirtualSoundBackend(LengthOf lengthOf = {});
    ~VirtualSoundBackend() override;

    std::unique_ptr<Sound> open(const QString &path, int &error) override;

    struct Playback {
        QString path;
        qint64 fromMs;
        qint64 toMs;
        qint64 startedAt; // Platform::clock().monotonicMs() at the start
    };
    // Every playback started, in order.
    std::vector<Playback> plays;

    struct State;

private:
    LengthOf lengthOf_;
    State *state_;
};

} // namespace Mci
