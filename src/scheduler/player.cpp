/*
 * Plays one file at a time on a single device alias and keeps the caller waiting until the sound
 * is over, while timers and events go on running. Play stops the earlier sound and calls mpPlay,
 * which opens the file, lets PlayMP3 set the mixer, start the device and poll it, then stops and
 * closes it. Since events run during the wait, a second Play can nest inside the first; the flags
 * in the shared PlayerState and the device mode tell each level when to end. Both state pointers
 * must be given before anything is played.
 */
#include "scheduler/player.h"

#include "core/common.h"
#include "core/log.h"
#include "core/runstep.h"
#include "core/msgbox.h"
#include "core/seam.h"
#include "platform/numbers/numbers.h"
#include "platform/devices/mixer.h"

#include <cmath>
#include <exception>

namespace {

void log(const QString &text) { Common::WriteLog(text); }

void processMessages() { Platform::TimerHub::instance().doEvents(); }

} // namespace

frmPlayer::frmPlayer()
{
    PlayerAlias.Alias = QStringLiteral("DozadeMP3");
    StopPlaying.setInterval(HoldMs);
    // One shot: the tick switches its own timer off. It looks up the player state when it fires,
    // so the state must still be set then.
    StopPlaying.onTick = [this] {
        state().PlayingFlags[0] = false;
        StopPlaying.setEnabled(false);
    };
}

Common::PlayerState &frmPlayer::state() const
{
    return Common::RequiredSeam(state_, "frmPlayer", "player state", "given");
}

const Common::ProgramState &frmPlayer::programState() const
{
    return Common::RequiredSeam(program_, "frmPlayer", "program state", "given");
}

// Needs the player state, because it clears PlayerBusy. A driver entry is written only where it
// differs, so a correct system.ini is left untouched.
void frmPlayer::Form_Load()
{
    PlayerAlias.Alias = QStringLiteral("DozadeMP3");
    state().PlayerBusy = false;
    static const char *const drivers[][2] = {
        {"MPEGVideo", "mciqtz.drv"}, {"sequencer", "mciseq.drv"}, {"avivideo", "mciavi.drv"}};
    for (const auto &d : drivers) {
        const QString key = QString::fromLatin1(d[0]);
        const QString driver = QString::fromLatin1(d[1]);
        if (modMultimedia::GetMCIDriver(key) != driver)
            modMultimedia::SetMCIDriver(key, driver);
    }
}

void frmPlayer::Play(const QString &Fname, const QString &pFrom, const QString &pTo, float Volume)
{
    // Before the program is ready this returns without even stopping a sound that is playing.
    if (!programState().ProgramReady)
        return;
    Common::RunStep(nullptr, [&] { mpStop(); });
    try {
        log(QStringLiteral("Play Entered ") + Fname);
        mpPlay(Fname, pFrom, pTo, Volume);
        log(QStringLiteral("Play Exited"));
    } catch (const std::exception &e) {
        // A failure ends here in a message box and does not reach the caller, who cannot tell it
        // from a sound that played to its end.
        Common::ShowMsgBox(QString::fromLocal8Bit(e.what()), 0, QString());
    } catch (...) {
        Common::ShowMsgBox(QStringLiteral("Unexpected error"), 0, QString());
    }
}

// The alias is stopped and closed first so that it is free for the new file. PlayMP3 returns only
// when the sound is over, so the last two calls release the device and do not cut the sound short.
void frmPlayer::mpPlay(const QString &Fname, const QString &pFrom, const QString &pTo, float Volume)
{
    StopMP3();
    CloseMP3();
    OpenMP3(Fname);
    processMessages();
    PlayMP3(pFrom, pTo, Volume);
    StopMP3();
    CloseMP3();
}

void frmPlayer::mpStop()
{
    StopMP3();
    CloseMP3();
}

void frmPlayer::OpenMP3(const QString &file)
{
    log(QStringLiteral("OpenMP3 Entered ") + file);
    processMessages();
    // a file that does not open fails at the play command
    modMultimedia::OpenMedia(picMP3, PlayerAlias, file, QStringLiteral("MPEGVideo"));
    log(QStringLiteral("OpenMP3 Exited"));
}

void frmPlayer::CloseMP3()
{
    log(QStringLiteral("Close Entered"));
    modMultimedia::CloseMedia(PlayerAlias);
    log(QStringLiteral("Close Exited"));
}

void frmPlayer::PauseMP3() { modMultimedia::PauseMedia(PlayerAlias); }

void frmPlayer::ResumeMP3() { modMultimedia::ResumeMedia(PlayerAlias); }

void frmPlayer::PlayMP3(QString pFrom, const QString &pTo, float Volume)
{
    using namespace modMultimedia;
    log(QStringLiteral("PalyMP3 Entered"));
    Common::RunStep(nullptr, [&] {
        // The StopMP3 call in mpPlay has just started the hold timer. Left running, it would clear
        // PlayingFlags[0] 7.5 seconds into the new sound.
        StopPlaying.setEnabled(false);
        state().PlayingFlags[0] = true;
    });
    Common::RunStep(nullptr, [&] {
        if (state().PlayingFlags[1] && host_)
            host_->StopLectureStream();
    });
    Common::RunStep(nullptr, [&] {
        state().PlayerBusy = true;
        SetPlayCaptions();
    });
    Common::RunStep(nullptr, [&] { SetMediaAudio(PlayerAlias, !state().MuteSound); });

    // The levels are saved in this call's own variables, so nested plays unwind in order: the
    // inner one puts back the level the outer one had set, and the outer one puts back the user's.
    qint32 savedMaster = 0, savedWave = 0;
    Common::RunStep(nullptr, [&] {
        savedMaster = MixerModule::GetVolume(MixerModule::MasterVolume);
        savedWave = MixerModule::GetVolume(MixerModule::WaveVolume);
    });
    Common::RunStep(nullptr, [&] {
        // A given Volume wins over the slider: 12.5 gives 50 percent, and a slider at 25 gives
        // 100. Without either, percent stays -1 and the mixer is not changed.
        qint32 percent = -1;
        if (Volume >= 0)
            percent = Common::ClampInt32(static_cast<double>(Volume) * 4.0);
        else if (host_ && host_->OwnVolume())
            percent = host_->SliderVolume() * 4;
        if (percent >= 0) {
            MixerModule::SetVolume(MixerModule::MasterVolume, percent);
            MixerModule::SetVolume(MixerModule::WaveVolume, percent);
        }
    });
    // the device itself always plays at its full volume; the mixer sets the level
    Common::RunStep(nullptr, [&] {
        SetMediaVolume(PlayerAlias, QStringLiteral("left"), 100);
        SetMediaVolume(PlayerAlias, QStringLiteral("right"), 100);
    });
    processMessages();
    Platform::TimerHub::instance().pause(PauseBeforePlayMs);

    float length = 0;
    // Must come before the play command: reading the length also switches the device to frames,
    // the unit of the start, the end and the polled positions.
    Common::RunStep(nullptr, [&] { length = static_cast<float>(GetMediaLength(PlayerAlias)); });
    Common::RunStep(nullptr, [&] {
        // The number before the sign is a fraction, not a percentage: "0.5%" of 4000 frames
        // becomes "2000". A text without the sign goes to the device as it is.
        if (pFrom.contains(u'%')) {
            pFrom.remove(u'%');
            const double start = std::floor(Common::BoxNumber(pFrom) * static_cast<double>(length));
            pFrom = QString::number(static_cast<qint64>(start));
        }
    });
    QString result;
    Common::RunStep(nullptr, [&] { result = PlayMedia(PlayerAlias, pFrom, pTo); });
    if (result == QLatin1String("Success")) {
        // A paused sound keeps the wait going, so ResumeMP3 can carry on with it. A stopped or
        // closed device ends the wait, as does a program that is closing or updating.
        auto still = [&] {
            const QString a = GetMediaMode(PlayerAlias);
            const QString b = GetMediaMode(PlayerAlias);
            const Common::ProgramState &program = programState();
            return (a == QLatin1String("playing") || b == QLatin1String("paused")) && program.ProgramReady
                && !program.Upgrading && !program.UpdatesWindowOpen && !program.Closing;
        };
        while (still()) {
            Common::RunStep(nullptr, [&] {
                const qint32 position = GetMediaPosition(PlayerAlias);
                if (host_)
                    host_->ProgressBar(position, length);
            });
            // This pause is where other timers and events run, including the ones that stop or
            // replace this sound.
            Platform::TimerHub::instance().pause(PollMs);
        }
    }
    // Reached after a failed play command too, so the changed mixer levels do not outlast the
    // call.
    Common::RunStep(nullptr, [&] {
        MixerModule::SetVolume(MixerModule::MasterVolume, savedMaster);
        MixerModule::SetVolume(MixerModule::WaveVolume, savedWave);
    });
    log(QStringLiteral("PalyMP3 Exited"));
}

void frmPlayer::StopMP3()
{
    using namespace modMultimedia;
    log(QStringLiteral("Stop Entered"));
    Common::RunStep(nullptr, [&] {
        // The mode has to be read before StopMedia, since afterwards it no longer shows that a
        // sound was running. PlayStopped is set only for a sound that was cut off or paused; one
        // that ended by itself leaves the flag alone.
        const QString mode = GetMediaMode(PlayerAlias);
        if (mode == QLatin1String("playing") || mode == QLatin1String("paused"))
            state().PlayStopped = true;
    });
    Common::RunStep(nullptr, [&] { StopMedia(PlayerAlias); });
    // PlayingFlags[0] is not cleared here but by the timer, so for a while after the end the
    // player still counts as playing.
    Common::RunStep(nullptr, [&] { StopPlaying.setEnabled(true); });
    Common::RunStep(nullptr, [&] {
        state().PlayerBusy = false;
        SetPlayCaptions();
    });
    processMessages();
    log(QStringLiteral("Stop Exited"));
}

// Reads PlayerBusy, so callers set that flag first. While busy, all the preview buttons read
// "Stop"; when idle they get their own captions back and the progress bar is reset. Without a host
// nothing happens.
void frmPlayer::SetPlayCaptions()
{
    struct Button {
        const char *name;
        const char *arabic;
        const char *english;
    };
    static const Button buttons[] = {
        {"cmdAthan", "اذان", "Athan"},    {"cmdAthanFajer", "اذان", "Athan"}, {"cmdQuran", "قران", "Quran"},
        {"cmdPLayShour", "سماع", "Hear"}, {"cmdTakbeer", "تكبير", "Takbir"},
    };
    if (!host_)
        return;
    for (const Button &b : buttons) {
        const QString name = QString::fromLatin1(b.name);
        if (state().PlayerBusy)
            host_->SetPreviewCaption(name, QStringLiteral("توقف"), QStringLiteral("Stop"));
        else
            host_->SetPreviewCaption(name, QString::fromUtf8(b.arabic), QString::fromUtf8(b.english));
    }
    if (!state().PlayerBusy)
        host_->ProgressBarReset();
}
