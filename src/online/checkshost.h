#pragma once
// What the clock check, the version check, the schedule and the evaluation report reach of the
// program around them: the main window's online test, the mirror's service addresses, the live
// settings they read and raise, the current city's zone, the program's message box and the
// windows they open. The program implements it (src/app) and hands it to the checks.
#include <QDate>
#include <QString>
#include <QStringList>

namespace Online {

class ChecksHost {
public:
    virtual ~ChecksHost() = default;

    // The program's start-up has finished (ProgramReady).
    virtual bool ProgramReady() = 0;
    // frmMain.AccessInternet: whether to go online now (it also refreshes the online lamp).
    virtual bool AccessInternet() = 0;
    // Common.GetMirrorSite: the base address of the mirror in use; re-derives the services below.
    virtual QString MirrorSite() = 0;
    // The services of the mirror in use, read after MirrorSite().
    virtual QString ClockServer() = 0;
    virtual QString VersionServer() = 0;
    virtual QString FeedbackServer() = 0;

    // Live settings: frmSetup.txtTimeSync (days between clock checks) and frmSetup.txtUpgrade
    // (days between version checks), read and raised as text.
    virtual QString txtTimeSync() = 0;
    virtual void setTxtTimeSync(const QString &text) = 0;
    virtual QString txtUpgrade() = 0;
    virtual void setTxtUpgrade(const QString &text) = 0;
    // frmSetup.opHijri: the calendar shows Hijri dates first.
    virtual bool opHijri() = 0;

    // The current city: its GMT offset in hours (false when the box holds no number) and whether
    // its summer rule holds on date.
    virtual bool CityGmt(float &gmt) = 0;
    virtual bool CitySummerOn(const QDate &date) = 0;
    // The settings window's current country and city (frmSetup.cmbCountry, cmbCity), as shown.
    virtual QString CurrentCountry() = 0;
    virtual QString CurrentCityName() = 0;

    // MBoxMod.MBox: the answer (6 first button, 7 second or time-out, 2 third); timedOut tells
    // a box that closed itself from the second button.
    virtual int MBox(const QString &prompt, int scheme, int buttons, int icon, const QString &title, int timeoutMs,
                     bool *timedOut = nullptr) = 0;
    // The settings window shown (its proxy page).
    virtual void ShowSettings() = 0;
    // An outside page in the desktop's browser.
    virtual bool OpenUrl(const QString &url) = 0;
    // frmWeb.Navigate: the program's web view window sent to address (a web page goes on to the
    // desktop's browser from there).
    virtual void ShowWebView(const QString &address) = 0;
    // frmMain.OpenApp: the main window shown.
    virtual void OpenApp() = 0;
    // frmCalendar.AdjustHijri without force: the online Hijri date check.
    virtual void AdjustHijri() = 0;
    // The main window's tips list takes these tips.
    virtual void SetTips(const QStringList &tips) = 0;
};

} // namespace Online
