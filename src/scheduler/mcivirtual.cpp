/*
 * Plays sounds as bookkeeping against Platform::clock(): a playback stores its range and start
 * time, and its position is worked out from the clock when asked for. No timer ends a sound; its
 * end is noticed on the next isActive() check. The State shared by a backend's sounds holds the
 * current one, so that starting a sound stops another, and the lengths already read. Sounds keep
 * references to the backend and its State, so they must be destroyed before it.
 */
#include "scheduler/mcivirtual.h"

#include "platform/system/clock.h"
#include "scheduler/mcisdl.h"

#include <QFileInfo>

#include <map>

namespace Mci {

class VirtualSound;

struct VirtualSoundBackend::State {
    VirtualSound *current = nullptr;
    std::map<QString, qint64> lengths;
};

namespace {

qint64 now() { return Platform::clock().monotonicMs(); }

} // namespace

class VirtualSound final : public Sound {
public:
    VirtualSound(VirtualSoundBackend &b, VirtualSoundBackend::State &s, QString path, qint64 length)
        : backend_(b), state_(s), path_(std::move(path)), length_(length)
    {}
    // Stopping here also clears state_.current, which would otherwise point to a destroyed sound
    // at the next play().
    ~VirtualSound() override { stop(); }

    qint64 lengthMs() const override { return length_; }
    bool play(qint64 fromMs, qint64 toMs) override
    {
        if (state_.current && state_.current != this)
            state_.current->stop();
        state_.current = this;
        from_ = fromMs;
        to_ = toMs;
        start_ = now();
        pausedAt_ = -1;
        pausedFor_ = 0;
        active_ = true;
        backend_.plays.push_back({path_, fromMs, toMs, start_});
        return true;
    }
    void pause() override
    {
        if (isActive() && pausedAt_ < 0)
            pausedAt_ = now();
    }
    void resume() override
    {
        if (isActive() && pausedAt_ >= 0) {
            pausedFor_ += now() - pausedAt_;
            pausedAt_ = -1;
        }
    }
    void stop() override
    {
        if (!active_)
            return;
        // The position is taken before pausedAt_ is cleared, because live() reads it: played from
        // 0 at clock 1000, paused at 3000 and stopped at 4000, the sound stays at 2000.
        position_ = live();
        active_ = false;
        pausedAt_ = -1;
        if (state_.current == this)
            state_.current = nullptr;
    }
    bool isActive() override
    {
        if (active_ && live() >= to_) {
            stop();
            position_ = to_;
        }
        return active_;
    }
    bool isPaused() const override { return active_ && pausedAt_ >= 0; }
    qint64 positionMs() override { return isActive() ? live() : position_; }
    void setVolume(int, int) override {}
    void setAudioOn(bool) override {}

private:
    qint64 live() const
    {
        const qint64 at = pausedAt_ >= 0 ? pausedAt_ : now();
        return qMin(to_, from_ + at - start_ - pausedFor_);
    }

    VirtualSoundBackend &backend_;
    VirtualSoundBackend::State &state_;
    QString path_;
    qint64 length_;
    qint64 from_ = 0, to_ = 0, start_ = 0, pausedAt_ = -1, pausedFor_ = 0, position_ = 0;
    bool active_ = false;
};

VirtualSoundBackend::VirtualSoundBackend(LengthOf lengthOf) : lengthOf_(std::move(lengthOf)), state_(new State) {}

VirtualSoundBackend::~VirtualSoundBackend() { delete state_; }

std::unique_ptr<Sound> VirtualSoundBackend::open(const QString &path, int &error)
{
    qint64 length = -1;
    if (lengthOf_) {
        length = lengthOf_(path);
    } else if (auto it = state_->lengths.find(path); it != state_->lengths.end()) {
        length = it->second;
    } else {
        SdlSoundBackend real;
        int e = 0;
        if (auto s = real.open(path, e))
            length = s->lengthMs();
        // A failed read is kept as -1 too, so this backend does not try that path again.
        state_->lengths[path] = length;
    }
    // The file is checked at each open, so one deleted after its length was stored no longer
    // opens.
    if (length < 0 || !QFileInfo(path).isFile()) {
        error = ErrInvalidFile;
        return nullptr;
    }
    return std::make_unique<VirtualSound>(*this, *state_, path, length);
}

} // namespace Mci
