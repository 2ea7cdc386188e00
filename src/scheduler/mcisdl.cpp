#include "scheduler/mcisdl.h"

#include "core/common.h"
#include "core/log.h"
#include "platform/system/timerhub.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QtDebug>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

namespace Mci {

namespace {

constexpr int kChannel = 0; // the one mixing channel that plays decoded WAV files

class SdlSound;

// What the audio thread needs of the sound that plays now; the user-interface thread writes it.
struct Engine {
    bool open = false;
    bool failed = false;
    int freq = 44100;
    int bytesPerFrame = 4;
    QString driver;
    SdlSound *current = nullptr;    // user-interface thread only
    std::vector<SdlSound *> sounds; // every sound open now (user-interface thread only)

    std::atomic<bool> running{false};
    std::atomic<bool> paused{false};
    std::atomic<bool> reachedEnd{false};
    std::atomic<qint64> played{0}; // frames handed to the device since the start
    std::atomic<qint64> limit{0};  // frames between the start and the end
    std::atomic<int> left{1000};
    std::atomic<int> right{1000};
    std::atomic<bool> audioOn{true};
    std::atomic<qint64> firstFrameAt{-1}; // steady clock, microseconds
    // closes the device after a quiet period; made on first use, parented to the application
    QPointer<Platform::HubTimer> rest;
};

Engine &engine()
{
    // SDL_mixer opens one audio device per process and mixes for it on its own thread, so what
    // plays on it is one per process too; it outlives the devices closed at exit
    static Engine *e = new Engine;
    return *e;
}

void log(const QString &text)
{
    qInfo().noquote() << text;
    Common::WriteLog(text);
}

// Runs on the audio thread after the mixing of every buffer.
void postMix(void *, Uint8 *stream, int len)
{
    Engine &e = engine();
    if (!e.running.load())
        return;
    const qint64 frames = len / e.bytesPerFrame;
    if (!e.paused.load() && !e.reachedEnd.load()) {
        if (e.firstFrameAt.load() < 0)
            e.firstFrameAt = std::chrono::duration_cast<std::chrono::microseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
        const qint64 left = e.limit.load() - e.played.load();
        if (left <= frames) {
            // the end position falls inside this buffer: nothing beyond it is heard
            const qint64 keep = qMax<qint64>(0, left);
            std::memset(stream + keep * e.bytesPerFrame, 0, static_cast<size_t>((frames - keep) * e.bytesPerFrame));
            e.played += keep;
            e.reachedEnd = true;
        } else {
            e.played += frames;
        }
    }
    if (!e.audioOn.load()) {
        std::memset(stream, 0, static_cast<size_t>(len));
        return;
    }
    const int l = e.left.load(), r = e.right.load();
    if (l >= 1000 && r >= 1000)
        return;
    auto *s = reinterpret_cast<Sint16 *>(stream);
    for (qint64 i = 0; i < frames; ++i) {
        s[2 * i] = static_cast<Sint16>(s[2 * i] * l / 1000);
        s[2 * i + 1] = static_cast<Sint16>(s[2 * i + 1] * r / 1000);
    }
}

bool openDevice()
{
    Engine &e = engine();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0)
        return false;
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) < 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    e.freq = freq > 0 ? freq : 44100;
    e.bytesPerFrame = 4;
    e.driver = QString::fromUtf8(SDL_GetCurrentAudioDriver());
    Mix_ReserveChannels(1);
    Mix_SetPostMix(postMix, nullptr);
    return true;
}

void closeDevice();
void restTick();

// The device rests after a quiet period: SDL's audio thread feeds an open device all the time,
// silence included, which is most of what an idle program costs. The quiet period starts anew
// with every sound opened, played, stopped or ended, so sounds that follow each other (a sound
// replacing another, the next athan part) find the device open; the first sound after a rest
// opens it again.
Platform::HubTimer &restTimer()
{
    QPointer<Platform::HubTimer> &rest = engine().rest;
    if (!rest) {
        rest = new Platform::HubTimer(QStringLiteral("sound device rest"), QCoreApplication::instance());
        rest->setInterval(SdlSoundBackend::QuietPeriodMs);
        rest->onTick = [] { restTick(); };
    }
    return *rest;
}

void soundActivity()
{
    if (engine().open && QCoreApplication::instance())
        restTimer().setEnabled(true);
}

qint64 msToFrames(qint64 ms) { return ms * engine().freq / 1000; }

qint64 framesToMs(qint64 frames) { return frames * 1000 / engine().freq; }

bool isWave(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(12);
    return head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
}

// Opens the file for the device open now (its samples follow the device's format); false, with
// error set, when it cannot be read.
bool loadFile(const QString &path, Mix_Music *&music, Mix_Chunk *&chunk, int &error)
{
    music = nullptr;
    chunk = nullptr;
    const QByteArray native = QFile::encodeName(path);
    if (isWave(path)) {
        Mix_Chunk *c = Mix_LoadWAV(native.constData());
        if (!c || c->alen == 0) {
            if (c)
                Mix_FreeChunk(c);
            error = ErrInvalidFile;
            return false;
        }
        chunk = c;
        return true;
    }
    music = Mix_LoadMUS(native.constData());
    if (!music) {
        error = ErrInvalidFile;
        return false;
    }
    return true;
}

class SdlSound final : public Sound {
public:
    SdlSound(QString path, Mix_Music *m, Mix_Chunk *c) : path_(std::move(path)), music_(m), chunk_(c)
    {
        if (music_) {
            const double d = Mix_MusicDuration(music_);
            length_ = d > 0 ? static_cast<qint64>(std::llround(d * 1000.0)) : 0;
        } else {
            length_ = framesToMs(chunk_->alen / engine().bytesPerFrame);
        }
        engine().sounds.push_back(this);
    }
    ~SdlSound() override
    {
        stop();
        release();
        auto &all = engine().sounds;
        all.erase(std::remove(all.begin(), all.end(), this), all.end());
    }

    // Lets go of what belongs to the device before it closes; the next play opens the file again.
    void release()
    {
        freeSlice();
        if (music_)
            Mix_FreeMusic(music_);
        if (chunk_)
            Mix_FreeChunk(chunk_);
        music_ = nullptr;
        chunk_ = nullptr;
    }

    qint64 lengthMs() const override { return length_; }

    bool play(qint64 fromMs, qint64 toMs) override
    {
        Engine &e = engine();
        if (!music_ && !chunk_) {
            // the device rested since this sound was opened
            int error = 0;
            if (!SdlSoundBackend::ensureDevice() || !loadFile(path_, music_, chunk_, error))
                return false;
        }
        soundActivity();
        if (e.current)
            e.current->stop();
        from_ = fromMs;
        to_ = toMs;
        position_ = fromMs;
        paused_ = false;
        e.running = false;
        e.played = 0;
        e.limit = msToFrames(toMs) - msToFrames(fromMs);
        e.reachedEnd = e.limit.load() <= 0;
        e.paused = false;
        applyVolume();
        e.firstFrameAt = -1;
        e.current = this;
        if (e.reachedEnd)
            return true; // nothing between the start and the end: done at once
        e.running = true;
        int r = -1;
        if (music_) {
            Mix_HaltChannel(kChannel);
            r = Mix_FadeInMusicPos(music_, 1, 0, static_cast<double>(fromMs) / 1000.0);
        } else {
            Mix_HaltMusic();
            const qint64 a = msToFrames(fromMs) * e.bytesPerFrame;
            const qint64 b = qMin<qint64>(msToFrames(toMs) * e.bytesPerFrame, chunk_->alen);
            slice_ = Mix_QuickLoad_RAW(chunk_->abuf + a, static_cast<Uint32>(qMax<qint64>(0, b - a)));
            r = slice_ ? Mix_PlayChannel(kChannel, slice_, 0) : -1;
            if (r >= 0)
                r = 0;
        }
        if (r < 0) {
            e.running = false;
            e.current = nullptr;
            freeSlice();
            return false;
        }
        return true;
    }

    void pause() override
    {
        if (!isActive() || paused_)
            return;
        paused_ = true;
        engine().paused = true;
        if (music_)
            Mix_PauseMusic();
        else
            Mix_Pause(kChannel);
    }

    void resume() override
    {
        if (!isActive() || !paused_)
            return;
        paused_ = false;
        engine().paused = false;
        if (music_)
            Mix_ResumeMusic();
        else
            Mix_Resume(kChannel);
    }

    void stop() override
    {
        Engine &e = engine();
        if (e.current != this)
            return;
        position_ = livePosition();
        e.running = false;
        e.current = nullptr;
        paused_ = false;
        if (music_)
            Mix_HaltMusic();
        else
            Mix_HaltChannel(kChannel);
        freeSlice();
        soundActivity();
    }

    bool isActive() override
    {
        Engine &e = engine();
        if (e.current != this)
            return false;
        const bool ended = e.reachedEnd.load() || (!paused_ && (music_ ? !Mix_PlayingMusic() : !Mix_Playing(kChannel)));
        if (!ended)
            return true;
        // at the end the position is the end, also when a stream ran dry before its announced
        // length or the last buffer reached past the end
        stop();
        position_ = to_;
        return false;
    }

    bool isPaused() const override { return paused_; }

    qint64 positionMs() override
    {
        if (isActive())
            return livePosition();
        return position_;
    }

    void setVolume(int left, int right) override
    {
        left_ = left;
        right_ = right;
        applyVolume();
    }

    void setAudioOn(bool on) override
    {
        audioOn_ = on;
        applyVolume();
    }

private:
    qint64 livePosition() const { return qMin(to_, from_ + framesToMs(engine().played.load())); }
    void applyVolume()
    {
        Engine &e = engine();
        if (e.current != this && e.current)
            return;
        e.left = left_;
        e.right = right_;
        e.audioOn = audioOn_;
    }
    void freeSlice()
    {
        if (slice_) {
            Mix_FreeChunk(slice_); // the samples belong to chunk_
            slice_ = nullptr;
        }
    }

    QString path_;
    Mix_Music *music_ = nullptr;
    Mix_Chunk *chunk_ = nullptr;
    Mix_Chunk *slice_ = nullptr;
    qint64 length_ = 0;
    qint64 from_ = 0;
    qint64 to_ = 0;
    qint64 position_ = 0;
    bool paused_ = false;
    int left_ = 1000;
    int right_ = 1000;
    bool audioOn_ = true;
};

void closeDevice()
{
    Engine &e = engine();
    if (e.open) {
        if (e.current)
            e.current->stop();
        for (SdlSound *sound : e.sounds)
            sound->release();
        e.running = false;
        Mix_SetPostMix(nullptr, nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        e.open = false;
    }
    if (e.rest)
        e.rest->setEnabled(false);
}

void restTick()
{
    Engine &e = engine();
    if (e.current) {
        // playing or paused keeps the device; a sound found ended only now starts the quiet
        // period anew (its stop does)
        e.current->isActive();
        return;
    }
    closeDevice();
}

} // namespace

bool SdlSoundBackend::ensureDevice()
{
    Engine &e = engine();
    if (e.open)
        return true;
    if (e.failed)
        return false;
    if (!openDevice()) {
        const QString why = QString::fromUtf8(SDL_GetError());
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!openDevice()) {
            e.failed = true;
            log(QStringLiteral("Sound: no sound device could be opened (%1), not even the silent one: %2")
                    .arg(why, QString::fromUtf8(SDL_GetError())));
            return false;
        }
        log(QStringLiteral("Sound: no sound device could be opened (%1); playing silently through "
                           "SDL's dummy driver")
                .arg(why));
    }
    e.open = true;
    soundActivity();
    return true;
}

bool SdlSoundBackend::deviceOpen() { return engine().open; }

void SdlSoundBackend::restDevice()
{
    if (!engine().current || !engine().current->isActive())
        closeDevice();
}

QString SdlSoundBackend::driverName() { return engine().driver; }

qint64 SdlSoundBackend::firstFrameAtUs() { return engine().firstFrameAt.load(); }

std::unique_ptr<Sound> SdlSoundBackend::open(const QString &path, int &error)
{
    if (!ensureDevice()) {
        error = ErrCannotLoadDriver;
        return nullptr;
    }
    soundActivity();
    Mix_Music *music = nullptr;
    Mix_Chunk *chunk = nullptr;
    if (!loadFile(path, music, chunk, error))
        return nullptr;
    return std::make_unique<SdlSound>(path, music, chunk);
}

} // namespace Mci
