#pragma once
// What the settings reach of the program around them. The settings stand below the scheduler,
// the main window and the city windows, so each of those seams is a small interface that the
// program implements and installs at start-up. Reaching a seam nobody installed is a wiring
// fault: std::logic_error naming it, never a call that quietly does nothing.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace Common {
struct ProgramState;
}

namespace Settings {

// The global city setup instance (the current city).
class CurrentCity {
public:
    virtual ~CurrentCity() = default;
    virtual void refreshCity() = 0;       // frmSource = 1, then RefreshDB
    virtual void checkCityValidity() = 0; // its consistency fixes
    // Shows it blanked for a new city of the country, with the identifier its Apply will use.
    virtual void newCity(qint32 id, const QString &country) = 0;
    // Shows it on the chosen city (ID -1, RefreshDB, place list emptied).
    virtual void editCity() = 0;
};

// The main window and the times it shows.
class MainDisplay {
public:
    virtual ~MainDisplay() = default;
    virtual void readDatabase() = 0;            // recompute the day's times
    virtual void mainFormPaint() = 0;           // bring it into the chosen language
    virtual void setupDate() = 0;               // rebuild the date line
    virtual void setReadQuranMenu(bool on) = 0; // check mark of "Quran (Random)"
    // check mark of "Azkar" from the applied minutes (0: off); minutes other than 0 are also
    // what switching the azkar on again restores
    virtual void setAzkarMenu(int minutes) = 0;
    virtual void allahAkbarPreview() = 0; // enable the one-shot athan pop-up timer
    virtual void showRuruz() = 0;         // the prayer-period guide
};

// The one player.
class Player {
public:
    virtual ~Player() = default;
    virtual void play(const QString &file, const QString &from, const QString &to, int volume) = 0;
    virtual bool playerBusy() = 0;
    virtual void stopPlayer() = 0;
    virtual void athan1() = 0; // athan of the chosen muezzin (stops when busy)
    virtual void athan2() = 0; // Fajer athan likewise
};

// The desktop, the databases and the network as the settings use them.
class SystemServices {
public:
    virtual ~SystemServices() = default;
    // The themed message box: 6 first button, 7 second, 2 third.
    virtual int mbox(const QString &prompt, int scheme, int buttons, int icon, const QString &title) = 0;
    virtual void applyFontsToAll() = 0;                 // user fonts onto every loaded window
    virtual QStringList dialUpEntries() = 0;            // none on Linux
    virtual bool holyQuranOpen() = 0;                   // the recitation database is open
    virtual QSqlDatabase mainDatabase() = 0;            // Countries, Cities, GPS-Final
    virtual bool openFolder(const QString &folder) = 0; // the desktop's file manager
    virtual bool openUrl(const QString &url) = 0;       // mail client / browser
    // Copies folder src into dest (arriving as dest/<name of src>); false when it failed.
    virtual bool copyFolder(const QString &src, const QString &dest) = 0;
    virtual bool startDetached(const QString &program) = 0;
    // Closes the books connection for compaction; false when it was not open.
    virtual bool closeBooksDatabase() = 0;
    // Milliseconds the mirror site took to answer, -1 unreachable, -2 not our page; through
    // the proxy of the settings when one is given.
    virtual int checkSite(const QString &site, const QString &proxyHost, const QString &proxyPort) = 0;
    // Base address of the mirror site in use; chosen is the entry of the settings' own choice.
    virtual QString mirrorSite(const QString &chosen) = 0;
};

// The settings window as its model sees it: the window registers itself while it stands.
class SetupView {
public:
    virtual ~SetupView() = default;
    virtual void hideWindow() = 0;
};

// Installs one seam (nullptr takes it away). The program installs every one at start-up.
void install(CurrentCity *city);
void install(MainDisplay *display);
void install(Player *player);
void install(SystemServices *system);
// The program's state (not owned): no load while it is closing, and the database repair ends
// the program through it.
void install(Common::ProgramState *state);
// The installed seam; std::logic_error when there is none.
CurrentCity &currentCity();
MainDisplay &mainDisplay();
Player &player();
SystemServices &systemServices();
Common::ProgramState &programState();
// std::logic_error naming the first seam not installed.
void RequireSeams();

// The window of the live settings, or nullptr while none is loaded (nothing to hide then).
void setSetupView(SetupView *view);
SetupView *setupView();

// MBoxMod.MBox through the installed box.
int MBox(const QString &prompt, int scheme, int buttons, int icon, const QString &title);

} // namespace Settings
