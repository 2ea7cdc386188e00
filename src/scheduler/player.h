#pragma once
// The program's one sound player. Every sound file the program plays itself goes through
// frmPlayer::Play (the main window's Play forwards to it): it stops whatever plays, opens the
// file on the device "DozadeMP3", sets the mixer to the program's volume, plays, and waits,
// letting timers and events run every 10 ms, until the file ends, is stopped or the program
// starts to close; then it puts the mixer back. A Play started inside that wait replaces the
// earlier sound, and the earlier call returns after the later one.
//
// The player has no window of its own: what it shows (the main window's progress bar, the
// settings window's preview captions) and what it reads of other windows (the volume slider,
// the own-volume choice, the lecture stream) goes through PlayerHost, which the main window
// installs. Its flags live in the program's PlayerState, given at wiring time. The program's
// scheduler wiring owns the one player and lends it to whatever plays.
#include "core/playerstate.h"
#include "core/programstate.h"
#include "platform/system/timerhub.h"
#include "scheduler/multimedia.h"

#include <QString>

class PlayerHost {
public:
    virtual ~PlayerHost() = default;
    // The main window's progress bar and its "n%" label.
    virtual void ProgressBar(qint32 position, float length) { (void)position, (void)length; }
    virtual void ProgressBarReset() {}
    // Caption of a preview button of the settings window ("cmdAthan", "cmdAthanFajer",
    // "cmdQuran", "cmdPLayShour", "cmdTakbeer"), to be set with Common::SetCaptionByLanguage.
    virtual void SetPreviewCaption(const QString &button, const QString &arabic, const QString &english)
    {
        (void)button, (void)arabic, (void)english;
    }
    // Stops the lecture window's stream.
    virtual void StopLectureStream() {}
    // The settings window's own-volume choice (frmSetup.chkAudio checked).
    virtual bool OwnVolume() const { return false; }
    // The main window's volume slider frmMain.sVolume, 0-25.
    virtual qint32 SliderVolume() const { return 0; }
};

class frmPlayer {
public:
    frmPlayer();
    frmPlayer(const frmPlayer &) = delete;
    frmPlayer &operator=(const frmPlayer &) = delete;

    // Load of the hidden player: alias, PlayerBusy cleared, the [MCI] driver entries checked.
    void Form_Load();

    // frmMain.Play: Fname the full path; pFrom empty, a position, or a fraction of the length
    // followed by "%" (".5%" or "0.5%" starts in the middle); pTo empty or a position; Volume
    // 0-25 for the mixer (times 4 percent), below 0 for the slider or the user's own level.
    // Returns when the sound is over; does nothing before the start-up has finished.
    void Play(const QString &Fname, const QString &pFrom, const QString &pTo, float Volume);

    void CloseMP3();
    void OpenMP3(const QString &file);
    void PauseMP3();
    void PlayMP3(QString pFrom, const QString &pTo, float Volume);
    void ResumeMP3();
    void StopMP3();
    void mpPlay(const QString &Fname, const QString &pFrom, const QString &pTo, float Volume);
    void mpStop();

    void setHost(PlayerHost *host) { host_ = host; }
    PlayerHost *host() const { return host_; }
    // The program's player state (not owned); std::logic_error from state() when none was given.
    void setState(Common::PlayerState *state) { state_ = state; }
    Common::PlayerState &state() const;
    bool hasState(const Common::PlayerState *state) const { return state_ == state; }
    // The program's state (not owned): nothing plays before the program is ready, and a sound
    // ends when it is closing or updating; std::logic_error from programState() when none was
    // given.
    void setProgramState(const Common::ProgramState *state) { program_ = state; }
    bool hasProgramState(const Common::ProgramState *state) const { return program_ == state; }
    const Common::ProgramState &programState() const;

    // The player's sound devices and what they play through (a test hands in its own backend).
    Mci::Devices Sound;
    modMultimedia::MediaRecord PlayerAlias{QString(), &Sound};
    // The main window's hold timer: 7.5 s after a stop it clears PlayingFlags(0).
    Platform::HubTimer StopPlaying{QStringLiteral("StopPlaying")};
    // Window handle the device names as its parent (the hidden picture box of the Windows player).
    qint32 picMP3 = 0;

    static constexpr int PauseBeforePlayMs = 250;
    static constexpr int PollMs = 10;
    static constexpr int HoldMs = 7500;

private:
    void SetPlayCaptions();

    PlayerHost *host_ = nullptr;
    Common::PlayerState *state_ = nullptr;
    const Common::ProgramState *program_ = nullptr;
};
