#pragma once
// An MCI-style command-string interface for sound files: "open", "play", "pause", "resume",
// "stop", "close", "status", "set" and "setaudio" on devices named by their alias, answering
// with a reply text or an error code whose text GetErrorString gives. The sound itself comes
// from a SoundBackend: SDL2_mixer for real playback (mcisdl.h), or any other a test hands in.
//
// Positions and lengths are counted in the device's time format: "milliseconds" (also "ms"),
// or "frames", which for a sound file without pictures counts milliseconds as well.
#include <QString>

#include <functional>
#include <map>
#include <memory>

namespace Mci {

enum Error : int {
    NoError = 0,
    ErrInvalidDeviceName = 263,
    ErrUnrecognizedKeyword = 259,
    ErrUnrecognizedCommand = 261,
    ErrHardware = 262,
    ErrCannotLoadDriver = 266,
    ErrMissingParameter = 273,
    ErrFileNotFound = 275,
    ErrBadInteger = 278,
    ErrOutOfRange = 282,
    ErrDuplicateAlias = 289,
    ErrBadTimeFormat = 293,
    ErrInvalidFile = 296,
    ErrNoElementAllowed = 299,
    ErrMissingStringArgument = 301,
    ErrDeviceNotReady = 276,
};

// One opened sound file, played by its backend.
class Sound {
public:
    virtual ~Sound() = default;
    virtual qint64 lengthMs() const = 0;
    // Starts playing [fromMs, toMs); a backend that plays one sound at a time stops any other
    // sound first. False when it cannot start.
    virtual bool play(qint64 fromMs, qint64 toMs) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void stop() = 0;
    // Playing or paused and not yet at its end.
    virtual bool isActive() = 0;
    virtual bool isPaused() const = 0;
    virtual qint64 positionMs() = 0;
    // left and right 0-1000; off silences without stopping.
    virtual void setVolume(int left, int right) = 0;
    virtual void setAudioOn(bool on) = 0;
};

class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    // The opened sound, or nullptr with error set to one of the codes above.
    virtual std::unique_ptr<Sound> open(const QString &path, int &error) = 0;
};

// The text of an error code; empty for a code that is not one.
QString GetErrorString(int code);

struct Device;

// The open devices and the sound they play through: one set per player, owned by it.
class Devices {
public:
    // No backend: SDL2_mixer, made on the first open.
    explicit Devices(std::unique_ptr<SoundBackend> backend = {});
    // Closes every device.
    ~Devices();
    Devices(const Devices &) = delete;
    Devices &operator=(const Devices &) = delete;

    // Sends one command; the reply (status queries) goes to reply when given, cut to the
    // replyLength - 1 characters a reply buffer of that size holds. Returns 0 or an error code.
    int SendString(const QString &command, QString *reply = nullptr, int replyLength = 128);

    SoundBackend &backend();
    // Replaces the backend, closing every open device first (a player made before its test
    // could hand over a backend).
    void setBackend(std::unique_ptr<SoundBackend> backend);
    // Closes every device (program end, tests).
    void closeAll();
    // Aliases of the open devices (tests, diagnostics).
    QStringList openAliases() const;

    // Sees every command text the multimedia procedures send (tests, diagnostics).
    std::function<void(const QString &)> commandObserver;

private:
    int open(const QStringList &t);
    int close(const QStringList &t);
    Device *find(const QString &alias);

    std::unique_ptr<SoundBackend> backend_;
    // keyed by the alias in lower case: aliases are matched case-blind
    std::map<QString, std::unique_ptr<Device>> devices_;
};

} // namespace Mci
