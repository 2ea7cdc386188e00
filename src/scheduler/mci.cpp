/*
 * Runs text commands on sound files. SendString splits a command into words, picks the handler by
 * the first word and, except for open and close, finds the device by the second. A device must be
 * opened before anything else can address it, and it stays in the map until it is closed. Handlers
 * check the words, keep volume and time format in the Device, and drive its Sound, which comes
 * from the backend. The result is 0 or an error code; only status fills the reply.
 */
#include "scheduler/mci.h"

#include "scheduler/mcisdl.h"

#include <QFileInfo>
#include <QStringList>

#include <map>
#include <optional>

namespace Mci {

// An opened sound with the settings that commands change. Open stores a Device only once it has a
// sound, so the handlers use that pointer without a null test. Volumes run from 0 to 1000 per
// side.
struct Device {
    QString alias;
    QString element;
    std::unique_ptr<Sound> sound;
    bool milliseconds = true; // time format; "frames" counts milliseconds too
    int left = 1000;
    int right = 1000;
    bool audioOn = true;
};

namespace {

// Splits at white space outside quotes. Quote marks are dropped and do not end a word, so open
// "C:\my file.mp3" alias A gives four words, and an unclosed quote runs to the end of the command.
QStringList tokenize(const QString &command)
{
    QStringList out;
    QString cur;
    bool inQuote = false, have = false;
    for (QChar c : command) {
        if (c == u'"') {
            inQuote = !inQuote;
            // Marks a word as begun even when nothing follows, so a pair of quotes with nothing
            // between them still counts as an empty word instead of vanishing.
            have = true;
            continue;
        }
        if (!inQuote && c.isSpace()) {
            if (have)
                out << cur;
            cur.clear();
            have = false;
            continue;
        }
        cur += c;
        have = true;
    }
    if (have)
        out << cur;
    return out;
}

bool is(const QString &token, const char *word) { return token.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; }

// The whole word must be a decimal number that fits 64 bits: 1500 passes, while 12ms, 1.5 and an
// empty word give nullopt. Negative numbers pass, so callers check the range themselves.
std::optional<qint64> integer(const QString &token)
{
    bool ok = false;
    const qint64 v = token.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace

// The pointer belongs to the map and is valid only until that device is closed.
Device *Devices::find(const QString &alias)
{
    auto it = devices_.find(alias.toLower());
    return it == devices_.end() ? nullptr : it->second.get();
}

// Checks the words first, then the alias, then the file, and asks the backend last, so a faulty
// command never reaches the sound device. Nothing is stored unless every step succeeds.
int Devices::open(const QStringList &t)
{
    if (t.size() < 2)
        return ErrMissingParameter;
    static const char *const keywords[] = {"type", "alias", "parent", "style", "shareable", "wait", "notify"};
    // Quotes are already gone here, so a file whose bare name equals one of these words is refused
    // even when quoted; with a folder before the name it passes.
    for (const char *k : keywords)
        if (is(t[1], k))
            return ErrFileNotFound; // no file named before the options
    Device d;
    d.element = t[1];
    // Without an alias option the file name as given becomes the alias, so opening the same file
    // twice that way ends in ErrDuplicateAlias.
    QString alias = d.element;
    for (int i = 2; i < t.size(); ++i) {
        const QString &k = t[i];
        if (is(k, "shareable") || is(k, "wait") || is(k, "notify"))
            continue;
        if (i + 1 >= t.size())
            return ErrMissingParameter;
        // Takes the value along with its keyword, so a value that looks like a keyword, as in
        // alias wait, is not read as an option.
        const QString &v = t[++i];
        if (is(k, "type")) {
            if (!is(v, "mpegvideo") && !is(v, "waveaudio"))
                return ErrInvalidDeviceName;
        } else if (is(k, "alias")) {
            alias = v;
        } else if (is(k, "parent") || is(k, "style")) {
            // The number is only checked for form; its value is not kept.
            if (!integer(v))
                return ErrBadInteger;
        } else {
            return ErrUnrecognizedKeyword;
        }
    }
    if (find(alias))
        return ErrDuplicateAlias;
    const QFileInfo fi(d.element);
    if (!fi.isFile())
        return ErrFileNotFound;
    int error = NoError;
    d.sound = backend().open(fi.absoluteFilePath(), error);
    // A backend that returns no sound but leaves the error at 0 must not look like success, so
    // ErrInvalidFile stands in.
    if (!d.sound)
        return error ? error : ErrInvalidFile;
    d.alias = alias;
    // The key is in lower case for the lookup, while the Device keeps the alias as written for
    // openAliases.
    devices_[alias.toLower()] = std::make_unique<Device>(std::move(d));
    return NoError;
}

int Devices::close(const QStringList &t)
{
    if (t.size() < 2)
        return ErrMissingParameter;
    // Tested before the lookup, so the word all closes every device even if one has that alias. It
    // succeeds with nothing open.
    if (is(t[1], "all")) {
        closeAll();
        return NoError;
    }
    auto it = devices_.find(t[1].toLower());
    if (it == devices_.end())
        return ErrInvalidDeviceName;
    it->second->sound->stop();
    devices_.erase(it);
    return NoError;
}

namespace {

// Plays from one position to another, both in milliseconds whichever time format is set. If from
// or to is repeated, the last one counts.
int doPlay(Device &d, const QStringList &t)
{
    std::optional<qint64> from, to;
    for (int i = 2; i < t.size(); ++i) {
        const QString &k = t[i];
        if (is(k, "notify"))
            continue;
        if (!is(k, "from") && !is(k, "to"))
            return ErrUnrecognizedKeyword;
        if (i + 1 >= t.size())
            return ErrMissingParameter;
        const auto v = integer(t[++i]);
        if (!v)
            return ErrBadInteger;
        (is(k, "from") ? from : to) = *v;
    }
    const qint64 length = d.sound->lengthMs();
    qint64 start = from ? *from : d.sound->positionMs();
    // A plain play after the sound has ended starts over: at position 60000 of 60000 it begins at
    // 0. An explicit from 60000 is kept and gives an empty range.
    if (!from && start >= length)
        start = 0;
    const qint64 end = to ? *to : length;
    // Both ends may equal the length, but the end may not precede the start: with the position at
    // 5000, play to 2000 without a from is out of range.
    if (start < 0 || end < 0 || start > length || end > length || end < start)
        return ErrOutOfRange;
    // Handed over before the start, so that the first samples already have this device's volume
    // and mute state.
    d.sound->setVolume(d.left, d.right);
    d.sound->setAudioOn(d.audioOn);
    if (!d.sound->play(start, end))
        return ErrHardware;
    return NoError;
}

int doStatus(Device &d, const QStringList &t, QString &reply)
{
    if (t.size() < 3)
        return ErrMissingParameter;
    // Joins the remaining words, since items such as time format or left volume consist of two.
    const QString item = t.mid(2).join(u' ').toLower();
    // Activity is asked first because a paused sound is still active; one that has ended reports
    // stopped.
    if (item == QLatin1String("mode"))
        reply = d.sound->isActive() ? (d.sound->isPaused() ? QStringLiteral("paused") : QStringLiteral("playing"))
                                    : QStringLiteral("stopped");
    else if (item == QLatin1String("position"))
        reply = QString::number(d.sound->positionMs());
    else if (item == QLatin1String("length"))
        reply = QString::number(d.sound->lengthMs());
    else if (item == QLatin1String("time format"))
        reply = d.milliseconds ? QStringLiteral("milliseconds") : QStringLiteral("frames");
    else if (item == QLatin1String("ready"))
        reply = QStringLiteral("true");
    else if (item == QLatin1String("volume"))
        reply = QString::number((d.left + d.right) / 2);
    else if (item == QLatin1String("left volume"))
        reply = QString::number(d.left);
    else if (item == QLatin1String("right volume"))
        reply = QString::number(d.right);
    else
        return ErrUnrecognizedKeyword;
    return NoError;
}

// Handles time format and audio on or off. The format changes only what status reports; positions
// are not converted.
int doSet(Device &d, const QStringList &t)
{
    if (t.size() < 3)
        return ErrMissingParameter;
    if (is(t[2], "time")) {
        if (t.size() < 5 || !is(t[3], "format"))
            return ErrMissingParameter;
        if (is(t[4], "frames"))
            d.milliseconds = false;
        else if (is(t[4], "milliseconds") || is(t[4], "ms"))
            d.milliseconds = true;
        else
            return ErrBadTimeFormat;
        return t.size() == 5 ? NoError : ErrUnrecognizedKeyword;
    }
    if (is(t[2], "audio")) {
        int i = 3;
        if (i < t.size() && is(t[i], "all"))
            ++i;
        if (i >= t.size())
            return ErrMissingParameter;
        if (is(t[i], "on"))
            d.audioOn = true;
        else if (is(t[i], "off"))
            d.audioOn = false;
        else
            return ErrUnrecognizedKeyword;
        if (i + 1 != t.size())
            return ErrUnrecognizedKeyword;
        d.sound->setAudioOn(d.audioOn);
        return NoError;
    }
    return ErrUnrecognizedKeyword;
}

// Without left or right the volume goes to both sides, and the word to is optional. Nothing
// changes until the whole command has been checked, so a refused one leaves both volumes as they
// were.
int doSetAudio(Device &d, const QStringList &t)
{
    int i = 2;
    bool left = true, right = true;
    if (i < t.size() && is(t[i], "left")) {
        right = false;
        ++i;
    } else if (i < t.size() && is(t[i], "right")) {
        left = false;
        ++i;
    }
    // A command that stops here lacks a parameter; one that goes on with another word has an
    // unknown keyword.
    if (i >= t.size() || !is(t[i], "volume"))
        return i >= t.size() ? ErrMissingParameter : ErrUnrecognizedKeyword;
    ++i;
    if (i < t.size() && is(t[i], "to"))
        ++i;
    if (i >= t.size())
        return ErrMissingParameter;
    const auto v = integer(t[i]);
    if (!v)
        return ErrBadInteger;
    if (*v < 0 || *v > 1000)
        return ErrOutOfRange;
    if (i + 1 != t.size())
        return ErrUnrecognizedKeyword;
    if (left)
        d.left = static_cast<int>(*v);
    if (right)
        d.right = static_cast<int>(*v);
    d.sound->setVolume(d.left, d.right);
    return NoError;
}

} // namespace

Devices::Devices(std::unique_ptr<SoundBackend> backend) : backend_(std::move(backend)) {}

Devices::~Devices() { closeAll(); }

// Makes the SDL backend on first need, so a player given another backend beforehand never creates
// it.
SoundBackend &Devices::backend()
{
    if (!backend_)
        backend_ = std::make_unique<SdlSoundBackend>();
    return *backend_;
}

void Devices::setBackend(std::unique_ptr<SoundBackend> b)
{
    // The open sounds came from the old backend, so they must be gone before it is destroyed.
    // After a null backend, the next call to backend() makes the SDL one.
    closeAll();
    backend_ = std::move(b);
}

void Devices::closeAll()
{
    // Each sound is stopped before its device is destroyed, as the Sound interface does not
    // promise that destruction stops playback.
    for (auto &[k, d] : devices_)
        d->sound->stop();
    devices_.clear();
}

QStringList Devices::openAliases() const
{
    QStringList out;
    for (auto &[k, d] : devices_)
        out << d->alias;
    return out;
}

// The order of the tests decides the error: an unknown command word is reported before a missing
// alias, and that before an alias that is not open.
int Devices::SendString(const QString &command, QString *reply, int replyLength)
{
    QString answer;
    const QStringList t = tokenize(command);
    int r = NoError;
    if (t.isEmpty()) {
        r = ErrUnrecognizedCommand;
    } else if (is(t[0], "open")) {
        r = open(t);
    } else if (is(t[0], "close")) {
        r = close(t);
    } else {
        static const char *const known[] = {"play", "pause", "resume", "stop", "status", "set", "setaudio"};
        bool isKnown = false;
        for (const char *k : known)
            isKnown = isKnown || is(t[0], k);
        if (!isKnown) {
            r = ErrUnrecognizedCommand;
        } else if (t.size() < 2) {
            r = ErrMissingParameter;
        } else if (Device *d = find(t[1]); !d) {
            r = ErrInvalidDeviceName;
        } else if (is(t[0], "play")) {
            r = doPlay(*d, t);
        } else if (is(t[0], "status")) {
            r = doStatus(*d, t, answer);
        } else if (is(t[0], "set")) {
            r = doSet(*d, t);
        } else if (is(t[0], "setaudio")) {
            r = doSetAudio(*d, t);
        } else {
            bool extra = false;
            // Pause, resume and stop take no options but wait and notify, which are accepted
            // without effect.
            for (int i = 2; i < t.size(); ++i)
                extra = extra || !(is(t[i], "wait") || is(t[i], "notify"));
            if (extra)
                r = ErrUnrecognizedKeyword;
            else if (is(t[0], "pause"))
                d->sound->pause();
            else if (is(t[0], "resume"))
                d->sound->resume();
            else
                d->sound->stop();
        }
    }
    // A failed command empties the reply, so no old text remains. With the default length of 128
    // at most 127 characters are kept; qMax matters for length 0, because QString::left returns
    // the whole text for a negative count.
    if (reply)
        *reply = r == NoError ? answer.left(qMax(0, replyLength - 1)) : QString();
    return r;
}

QString GetErrorString(int code)
{
    switch (code) {
    case NoError:
        return QStringLiteral("The specified command was carried out.");
    case ErrInvalidDeviceName:
        return QStringLiteral("The specified device is not open or is not recognized.");
    case ErrUnrecognizedKeyword:
        return QStringLiteral("The driver cannot recognize the specified command parameter.");
    case ErrUnrecognizedCommand:
        return QStringLiteral("The driver cannot recognize the specified command.");
    case ErrHardware:
        return QStringLiteral("The sound device cannot play now. Check that it is working.");
    case ErrCannotLoadDriver:
        return QStringLiteral("The sound device could not be started.");
    case ErrMissingParameter:
        return QStringLiteral("The specified command requires a parameter. Please supply one.");
    case ErrFileNotFound:
        return QStringLiteral("The specified file cannot be found. Make sure the path and file name are correct.");
    case ErrBadInteger:
        return QStringLiteral("The specified integer is invalid for this command.");
    case ErrOutOfRange:
        return QStringLiteral("The specified parameter is out of range for the specified command.");
    case ErrDuplicateAlias:
        return QStringLiteral("The specified alias is already being used in this application. Use a unique alias.");
    case ErrBadTimeFormat:
        return QStringLiteral("The specified time format is invalid.");
    case ErrInvalidFile:
        return QStringLiteral("The specified file cannot be played on the specified device. The file may be corrupt or "
                              "not in a sound format.");
    case ErrNoElementAllowed:
        return QStringLiteral("The specified device does not take a file name.");
    case ErrMissingStringArgument:
        return QStringLiteral("A text is missing from the command.");
    case ErrDeviceNotReady:
        return QStringLiteral("The device is not ready.");
    default:
        return QString();
    }
}

} // namespace Mci
