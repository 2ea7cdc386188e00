#pragma once
// What the main window reaches of the subsystems above it. The main window stands below the
// scheduler, the settings and the program's own life, so each of those seams is a small
// interface that the program implements and hands to the window at start-up
// (frmMain::setServices). A window asked for a seam it was not given throws std::logic_error
// naming it: a missing part of the wiring shows at once, never as a command that does nothing.
#include <QByteArray>
#include <QString>

namespace MainWindow {

// The scheduler and the one player.
class TimesHost {
public:
    virtual ~TimesHost() = default;
    virtual void readDatabase() = 0;   // today's times computed again
    virtual void updateTimeLeft() = 0; // leaves the time-left text in TrayTipText
    virtual void setupDate() = 0;      // the date line again, in the live language
    virtual void stopPlaying() = 0;    // the Stop Playing command
    // frmMain.Play: plays a file and returns when it has ended
    virtual void play(const QString &file, const QString &from, const QString &to, float volume) = 0;
    // the playing device's sound on or off at once ("Mute Sound" during a playback)
    virtual void setDeviceAudio(bool on) = 0;
};

// The live settings as the main window uses them.
class SettingsHost {
public:
    virtual ~SettingsHost() = default;
    // After the settings window: azkar sounds, zone. False: the check has said why.
    virtual bool optionsCheck() = 0;
    virtual QString mirrorSite() = 0;
    // the live language option (true: Arabic)
    virtual void setLanguageOption(bool arabic) = 0;
    // the show-tips option
    virtual bool showTips() = 0;
    // the state of the network and its description
    virtual bool isOnline(QString &description) = 0;
};

// The rows of the main database's Pictures table, in stored order.
class PictureSource {
public:
    virtual ~PictureSource() = default;
    virtual int count() = 0;
    // false when the row cannot be read (message in error)
    virtual bool row(int index, QByteArray &img, QString &arabicName, QString &englishName, QString &error) = 0;
};

// The end of the program, in the order the unload runs it.
class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;
    virtual bool stopRequested() = 0; // a terminate signal arrived
    virtual void stopTimers() = 0;    // timers of the other subsystems
    virtual void stopPlayer() = 0;
    virtual void closeMixer() = 0;
    virtual void closeDatabases() = 0;
    virtual void closeMailslot() = 0;
    virtual void endProcess() = 0; // leaves the event loop
};

} // namespace MainWindow
