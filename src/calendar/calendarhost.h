#pragma once
// What the month calendar and its online Hijri check need from the rest of the program: the live
// settings they read and change, the memos, the network's state, the boxes that ask the user,
// and the windows they open. The program implements it at start-up.
#include <QString>
#include <QStringList>

namespace Calendar {

class CalendarHost {
public:
    virtual ~CalendarHost() = default;

    // ---- live settings ----------------------------------------------------------------------------
    virtual bool OpArabic() const = 0;
    virtual bool opHijri() const = 0;
    // Sets the calendar mode and saves the settings as the settings window's Apply does.
    virtual void setCalendarMode(bool hijri) = 0;
    // "Hijri Adjust" as the settings hold it, and the new text saved with all settings (Apply);
    // false when it could not be saved.
    virtual QString hijriAdjustText() const = 0;
    virtual bool applyHijriAdjust(const QString &text) = 0;
    // The proxy "host:port", empty for none.
    virtual QString proxy() const = 0;
    // The news sites of the online check (entry 0: numeric page, entry 1: word page), and the
    // entry chosen ("Hijri Site"), read and saved.
    virtual QStringList hijriSites() const = 0;
    virtual QString hijriSiteChoice() const = 0;
    virtual void saveHijriSiteChoice(int index) = 0;

    // ---- the rest of the program --------------------------------------------------------------------
    // At least one memo lies on the day (the numbers as the calendar shows them, Hijri ones in
    // Hijri mode).
    virtual bool hasMemo(int year, int month, int day) = 0;
    // Opens the memo editor on the day's date text; false when there is none to open.
    virtual bool openMemoEditor(const QString &dateText) = 0;
    // The main window's clock synchronisation; false when there is none.
    virtual bool canCheckTime() const = 0;
    virtual bool checkTime() = 0;
    // Whether the computer is online.
    virtual bool accessInternet() = 0;
    // A box: yesNo asks (true for "Yes"), otherwise it only tells (one button).
    virtual bool ask(const QString &prompt, bool yesNo) = 0;
};

} // namespace Calendar
