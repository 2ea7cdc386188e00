#pragma once
// What the settings reach of the program around them. The settings stand below the scheduler,
// the main window and the city windows, so those install their parts here at start-up; a part
// left empty does nothing (or answers as noted).
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

namespace Settings {

struct Services {
    // The global city setup instance (the current city).
    std::function<void()> refreshCity;        // frmSource = 1, then RefreshDB
    std::function<void()> checkCityValidity;  // its consistency fixes
    // Shows it blanked for a new city of the country, with the identifier its Apply will use.
    std::function<void(qint32 id, const QString &country)> newCity;
    // Shows it on the chosen city (ID -1, RefreshDB, place list emptied).
    std::function<void()> editCity;

    // The main window.
    std::function<void()> readDatabase;       // recompute the day's times
    std::function<void()> mainFormPaint;      // bring it into the chosen language
    std::function<void()> setupDate;          // rebuild the date line
    std::function<void(bool)> setReadQuranMenu; // check mark of "Quran (Random)"
    std::function<void()> allahAkbarPreview;  // enable the one-shot athan pop-up timer
    std::function<void()> showRuruz;          // the prayer-period guide
    // Milliseconds the mirror site took to answer, -1 unreachable, -2 not our page.
    std::function<int(const QString &site)> checkSite;
    // Base address of the chosen mirror site; empty: the entry of MirrorSites at cmbMirror.
    std::function<QString()> mirrorSite;

    // The one player.
    std::function<void(const QString &file, const QString &from, const QString &to, int volume)> play;
    std::function<bool()> playerBusy;         // empty: nothing plays
    std::function<void()> stopPlayer;
    std::function<void()> athan1;             // athan of the chosen muezzin (stops when busy)
    std::function<void()> athan2;             // Fajer athan likewise

    // The themed message box: 6 first button, 7 second, 2 third. Empty: the plain report box.
    std::function<int(const QString &prompt, int scheme, int buttons, int icon,
                      const QString &title)> mbox;
    std::function<void()> applyFontsToAll;    // user fonts onto every loaded window

    // System.
    std::function<QStringList()> dialUpEntries; // empty: no dial-up connections (Linux)
    std::function<bool()> holyQuranOpen;       // the recitation database is open
    std::function<QSqlDatabase()> mainDatabase; // Countries, Cities, GPS-Final
    std::function<bool(const QString &folder)> openFolder; // the desktop's file manager
    std::function<bool(const QString &url)> openUrl;       // mail client / browser
    // Copies folder src into dest (arriving as dest/<name of src>); false when it failed.
    std::function<bool(const QString &src, const QString &dest)> copyFolder;
    std::function<bool(const QString &program)> startDetached;
    // Closes the books connection for compaction; false when it was not open.
    std::function<bool()> closeBooksDatabase;
    std::function<void()> hideWindow;          // the settings window hides itself
};

Services &services();

// MBoxMod.MBox through the installed box, or the plain report box until one is installed.
int MBox(const QString &prompt, int scheme, int buttons, int icon, const QString &title);

} // namespace Settings
