#pragma once
// What the media windows need of the program around them: its themed box, the user's browser,
// the mirror site and the connection check, the download call, an outside program started with
// an argument list, and the computer's power switch. The program hands them to each media window
// when it makes it.
#include <QString>
#include <QStringList>

#include <functional>

namespace Media {

class MediaHost {
public:
    virtual ~MediaHost() = default;
    // The themed box (scheme 7, icon 9) with button set `buttons`: 6 for the first button, 7 for
    // the second, 2 for the third, 0 when the box was closed or timed out without a choice.
    // interval: milliseconds above 0 close the box by itself.
    virtual int box(const QString &prompt, int buttons, const QString &title, int interval = -1) = 0;
    // Opens an outside address in the desktop's browser, a local file with its viewer.
    virtual void openUrl(const QString &url) = 0;
    // The base address of the mirror site in use, without a trailing "/".
    virtual QString mirrorSite() = 0;
    // Whether the computer is online (one attempt a week when it says it is not).
    virtual bool accessInternet() = 0;
    // The interface language.
    virtual bool arabic() = 0;
    // Starts an outside program with its arguments, never through a shell; false when it could
    // not be started.
    virtual bool startProgram(const QString &program, const QStringList &arguments) = 0;
    // The program is ending (every window's Closing check).
    virtual void setClosing() = 0;
    // The lecture player plays (the scheduler's playing indicator and its athan read it).
    virtual void setLecturePlaying(bool playing) = 0;
    // Opens another window of the program by its name ("frmAbout").
    virtual void open(const QString &window) = 0;
    // The content locations of the settings window (0 the lecture CD or its copy, 1 the videos
    // folder, 2 the flash folder), as their boxes show them; setting one changes the box for this
    // run only.
    virtual QString contentFolder(int index) = 0;
    virtual void setContentFolder(int index, const QString &folder) = 0;
    // The interface becomes English, and the program starts in English from now on.
    virtual void switchToEnglish() = 0;
    // Whether a tray shows the program's icon (a tip about the icon points at nothing without).
    virtual bool trayShown() = 0;
};

// Files of the mirror site (the station list), fetched with the program's download call and used
// only when the site's signed manifest vouches for them.
class Downloader {
public:
    enum class Result {
        Fetched, // the checked file is at file
        NoKey,   // this installation has no download key: no request was sent
        Failed,  // no site, no manifest, or the transfer failed: file is as it was
        Refused, // the file is not in the manifest or differs from its line: not used
    };
    virtual ~Downloader() = default;
    // Whether this installation has the key that downloads are checked with.
    virtual bool hasKey() = 0;
    // sitePath ("/RadioTV.txt") from the mirror site in use into file.
    virtual Result FetchSigned(const QString &sitePath, const QString &file) = 0;
};

// The computer's power switch. Asks the system to power off as an ordinary request that the
// session may refuse or ask about; never forced. The answer comes later through `done` (false
// with the reason when the request was not taken); the program goes on meanwhile.
class PowerSwitch {
public:
    virtual ~PowerSwitch() = default;
    virtual void powerOff(std::function<void(bool accepted, const QString &why)> done) = 0;
};

} // namespace Media
