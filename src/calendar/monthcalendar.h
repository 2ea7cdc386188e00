#pragma once
// The month calendar without its widgets: one Gregorian or Hijri month (the live calendar mode)
// as 37 day cells under the weekday columns Saturday .. Friday, the picked day framed, memo days
// marked, the month, year and mode pickers, Today, and the site choice of the online Hijri check.
// The window (frmCalendar) shows this state and forwards its controls' events here.
#include "calendar/calendarhost.h"
#include "calendar/hijricheck.h"

#include <QString>
#include <QStringList>

#include <array>

namespace Calendar {

struct DayCell {
    bool visible = false;
    bool framed = false; // the selected day
    bool memo = false;   // a memo lies on the day (yellow ground)
    QString caption;     // the day number
};

class MonthCalendar {
public:
    static constexpr int CellCount = 37;
    static constexpr int YearMax = 9000; // the year's scroll bar

    explicit MonthCalendar(CalendarHost &host);

    // ---- the controls' state ----------------------------------------------------------------------
    std::array<DayCell, CellCount> Label3{};
    std::array<QString, 7> Label2{}; // weekday names: 0 Monday .. 5 Saturday, 6 Sunday
    QStringList Combo1Items;         // month names of the mode
    int Combo1Index = 0;
    QString Text1; // the year
    int VScroll1 = 0;
    QStringList Combo2Items; // the sites of the online check
    int Combo2Index = 0;
    // the mode button names the mode it switches to
    QString cmdModeArabic, cmdModeEnglish;

    // ---- window variables -------------------------------------------------------------------------
    bool Loading = false;
    bool Filling = false;
    int SelectedDay = 1;
    int ShowsHijri = 0;

    // ---- events ---------------------------------------------------------------------------------------
    void Form_Load();
    void RefreshNames();
    void cmdToday_Click();
    void cmdMode_Click();
    void RedrawMonth();
    void Ispis(int year, int month);
    void Label3_Click(int index);
    // False when there is no memo editor to open.
    bool Label3_DblClick(int index);
    void Combo1_Click(int index);
    void Text1_Change(const QString &text);
    void VScroll1_Change(int value);
    void Combo2_Click(int index);
    bool cmdTime_Click();
    // The online check on the chosen site (forced: the user asked).
    CheckOutcome AdjustHijri(bool force);

    // Column (0 Saturday .. 6 Friday) of a Gregorian day.
    static int ColumnOf(int year, int month, int day);
    // Days the grid shows for a month of the mode.
    static int MonthLength(bool hijri, int year, int month);
    // The date text the memo editor opens on (the numbers shown, in the user's date order).
    QString SelectedDateText() const;

    HijriCheck check;

private:
    int languageCode() const;
    int yearValue() const;
    void showDate(int day, int month, int year);

    CalendarHost &host_;
};

} // namespace Calendar
