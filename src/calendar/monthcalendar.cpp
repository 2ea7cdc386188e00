/*
 * Keeps the shown month as a year text, a month index and a selected day, and draws it into a grid
 * of day cells. ShowsHijri records which calendar those numbers belong to, and must change
 * together with them. Handlers store their new value and then call RedrawMonth, which hides the
 * cells and has Ispis fill them from the stored numbers. Loading holds back drawing while the form
 * is set up, and Filling does so for the month box while its names are replaced.
 */
#include "calendar/monthcalendar.h"

#include "calendar/monthgrid.h"
#include "core/calendar/hijri.h"
#include "core/helpers/dates.h"
#include "platform/numbers/numbers.h"
#include "platform/system/clock.h"
#include "platform/system/locale.h"

#include <exception>

namespace Calendar {

namespace {

// Each handler goes on past a failed step, as the window always did.
template <typename F>
void quietly(F &&f)
{
    // What the step did before it threw stays done; only the rest of it is skipped.
    try {
        f();
    } catch (const std::exception &) {}
}

} // namespace

MonthCalendar::MonthCalendar(CalendarHost &host) : check(host), host_(host) {}

int MonthCalendar::languageCode() const { return host_.OpArabic() ? M_common::LangArabic : M_common::LangEnglish; }

// The typed text is brought into the 16-bit range here, because the calendar conversions take the
// year as int16_t.
int MonthCalendar::yearValue() const { return Common::ClampInt16(Common::Val(Text1)); }

int MonthCalendar::ColumnOf(int year, int month, int day)
{
    const std::int32_t jdn = M_civil::GregorianToJD(static_cast<std::int16_t>(year), static_cast<std::int16_t>(month),
                                                    static_cast<std::int16_t>(day), 1);
    // Moves the weekday number on by one and wraps it at seven: 0 becomes column 1, and 6 becomes
    // column 0.
    return (M_common::WeekDayFromJD(jdn, 1) + 1) % 7;
}

int MonthCalendar::MonthLength(bool hijri, int year, int month)
{
    if (hijri)
        return 30; // the grid shows day 30 of a month of 29 days as well
    return CalendarGrid::DaysInMonth(year, month);
}

void MonthCalendar::Form_Load()
{
    // Set first, so that the handlers called below store their values without drawing a
    // half-filled form.
    Loading = true;
    ShowsHijri = 0;
    quietly([&] {
        Combo2Items = host_.hijriSites();
        Combo2Index = 0;
        double v = 0;
        // a choice that names no entry (or no number) leaves the first site
        if (Common::StrictNumber(host_.hijriSiteChoice(), v) && v >= 0 && v < Combo2Items.size())
            Combo2Index = static_cast<int>(v);
    });
    // The button names the calendar it switches to, not the one being shown.
    if (host_.opHijri()) {
        cmdModeArabic = QStringLiteral("ميلادي");
        cmdModeEnglish = QStringLiteral("Greg");
    } else {
        cmdModeArabic = QStringLiteral("هجري");
        cmdModeEnglish = QStringLiteral("Hijri");
    }
    Filling = false;
    RefreshNames();
    cmdToday_Click();
    // Brings the year into the scroll bar's range and, where that changes it, into the text box as
    // well.
    VScroll1_Change(yearValue());
    // Must be cleared before the redraw, which returns at once while Loading is set.
    Loading = false;
    RedrawMonth();
}

void MonthCalendar::RefreshNames()
{
    Filling = true;
    quietly([&] {
        // Read before the list is emptied, so the chosen month survives a change of language or
        // mode. During loading it is the clock's Gregorian month, which cmdToday_Click then
        // replaces.
        const int kept = Loading ? Platform::clock().now().date().month() : Combo1Index + 1;
        const auto code = static_cast<std::int16_t>(languageCode());
        Combo1Items.clear();
        for (int m = 1; m <= 12; ++m)
            Combo1Items << (host_.opHijri() ? M_hijri::IslamicMonthName(static_cast<std::int16_t>(m), code)
                                            : M_civil::CivilMonthName(static_cast<std::int16_t>(m), code));
        Combo1Index = kept >= 1 && kept <= 12 ? kept - 1 : 0;
        for (int i = 0; i < 7; ++i)
            Label2[i] = M_common::WeekDayName(static_cast<std::int16_t>(i + 1), code);
    });
    // Stands outside the guarded step, so the flag is cleared even when fetching a name failed.
    Filling = false;
}

void MonthCalendar::showDate(int day, int month, int year)
{
    // year and month set together and drawn once: a redraw between them would cut the selected
    // day to the length of a month that is not the one shown
    SelectedDay = day;
    Text1 = QString::number(year);
    // A year outside the scroll bar's range stays in the text box, and the bar keeps its old
    // position.
    if (year >= 0 && year <= YearMax)
        VScroll1 = year;
    if (month >= 1 && month <= 12)
        Combo1Index = month - 1;
    RedrawMonth();
}

void MonthCalendar::cmdToday_Click()
{
    const QDate today = Platform::clock().now().date();
    auto y = static_cast<std::int16_t>(today.year());
    auto m = static_cast<std::int16_t>(today.month());
    auto d = static_cast<std::int16_t>(today.day());
    // the flag follows what the boxes now hold, in either mode: a Gregorian Today after Hijri
    // numbers would otherwise let the next mode switch take Gregorian numbers for Hijri ones
    if (host_.opHijri()) {
        // The conversion overwrites y, m and d in place.
        M_convert::GregorianToHijri(y, m, d);
        ShowsHijri = 1;
    } else {
        ShowsHijri = 0;
    }
    showDate(d, m, y);
}

void MonthCalendar::cmdMode_Click()
{
    auto d = static_cast<std::int16_t>(SelectedDay);
    auto m = static_cast<std::int16_t>(Combo1Index + 1);
    auto y = static_cast<std::int16_t>(yearValue());
    const bool toHijri = !host_.opHijri();
    quietly([&] { host_.setCalendarMode(toHijri); });
    // The mode is asked for again instead of relying on toHijri. If the switch failed, the old
    // mode's branch runs, ShowsHijri already agrees with it, and the numbers are not converted.
    if (host_.opHijri()) {
        if (ShowsHijri != 1)
            M_convert::GregorianToHijri(y, m, d);
        ShowsHijri = 1;
        cmdModeArabic = QStringLiteral("ميلادي");
        cmdModeEnglish = QStringLiteral("Greg");
    } else {
        if (ShowsHijri != 0)
            M_convert::HijriToGregorian(y, m, d);
        ShowsHijri = 0;
        cmdModeArabic = QStringLiteral("هجري");
        cmdModeEnglish = QStringLiteral("Hijri");
    }
    // The fields are set directly, not through their handlers, so nothing is drawn with the new
    // year and the old month.
    SelectedDay = d;
    Text1 = QString::number(y);
    if (y >= 0 && y <= YearMax)
        VScroll1 = y;
    if (m >= 1 && m <= 12)
        Combo1Index = m - 1;
    if (!Loading) {
        // Comes after Combo1Index is set, since it keeps that index while it exchanges the month
        // names.
        RefreshNames();
        RedrawMonth();
    }
}

void MonthCalendar::RedrawMonth()
{
    if (Loading)
        return;
    // Ispis only turns cells on, so cells used by the former month would otherwise stay visible.
    for (DayCell &c : Label3)
        c.visible = false;
    Ispis(yearValue(), Combo1Index + 1);
}

void MonthCalendar::Ispis(int year, int month)
{
    const bool hijri = host_.opHijri();
    const int length = MonthLength(hijri, year, month);
    int offset = 0;
    // If the conversion fails, the offset stays 0 and the month starts in the first column.
    quietly([&] {
        auto y = static_cast<std::int16_t>(year);
        auto m = static_cast<std::int16_t>(month);
        std::int16_t d = 1;
        // A Hijri month gets its starting column from the Gregorian date of its first day.
        if (hijri)
            M_convert::HijriToGregorian(y, m, d);
        offset = ColumnOf(y, m, d);
    });
    // The cut is lasting: with day 31 selected, going from January to February 2023 makes it 28,
    // and it is still 28 in March.
    if (SelectedDay > length)
        SelectedDay = length;
    const int shownYear = yearValue();
    const int shownMonth = Combo1Index + 1;
    for (int day = 1; day <= length; ++day) {
        // With an offset of 3, day 1 goes to cell 3 and day 31 to cell 33.
        const int i = offset + day - 1;
        if (i < 0 || i >= CellCount)
            break;
        DayCell &c = Label3[i];
        c.framed = day == SelectedDay;
        c.caption = QString::number(day);
        c.visible = true;
        c.memo = false;
        // Guarded for each day by itself, so a failed lookup costs that day its mark and not the
        // rest of the month. The numbers are passed as shown, without conversion to Gregorian.
        quietly([&] { c.memo = host_.hasMemo(shownYear, shownMonth, day); });
    }
}

void MonthCalendar::Label3_Click(int index)
{
    if (index < 0 || index >= CellCount)
        return;
    for (DayCell &c : Label3)
        c.framed = false;
    Label3[index].framed = true;
    // The day comes from the cell's caption, so the month's offset is not needed again.
    SelectedDay = Label3[index].caption.toInt();
}

QString MonthCalendar::SelectedDateText() const
{
    // the numbers as shown: Hijri ones in Hijri mode, which no Gregorian date reading may check
    return Common::JoinDateParts(static_cast<qint16>(SelectedDay), static_cast<qint16>(Combo1Index + 1),
                                 static_cast<qint16>(yearValue()), Dates::GetDateOrder());
}

bool MonthCalendar::Label3_DblClick(int index)
{
    // The click comes first because SelectedDateText reads the day it selects.
    Label3_Click(index);
    return host_.openMemoEditor(SelectedDateText());
}

void MonthCalendar::Combo1_Click(int index)
{
    if (index < 0 || index >= 12)
        return;
    Combo1Index = index;
    if (Loading || Filling)
        return;
    RedrawMonth();
}

void MonthCalendar::Text1_Change(const QString &text)
{
    Text1 = text;
    if (Loading)
        return;
    double v = 0;
    // Text that is no year in range leaves the scroll bar alone, but the month is still redrawn
    // with what yearValue makes of it.
    if (Common::StrictNumber(text, v) && v >= 0 && v <= YearMax)
        VScroll1 = static_cast<int>(v);
    RedrawMonth();
}

void MonthCalendar::VScroll1_Change(int value)
{
    VScroll1 = value < 0 ? 0 : value > YearMax ? YearMax : value;
    // The comparison ends the exchange between the two controls: Text1_Change sets VScroll1
    // directly, and a text that already matches is not sent again.
    if (Text1 != QString::number(VScroll1))
        Text1_Change(QString::number(VScroll1));
}

void MonthCalendar::Combo2_Click(int index)
{
    if (index < 0 || index >= Combo2Items.size())
        return;
    Combo2Index = index;
    // While the form loads, the choice is not written back to the settings.
    if (!Loading)
        host_.saveHijriSiteChoice(index);
}

bool MonthCalendar::cmdTime_Click() { return host_.checkTime(); }

CheckOutcome MonthCalendar::AdjustHijri(bool force)
{
    const CheckOutcome o = check.AdjustHijri(force, Combo2Index);
    if (o == CheckOutcome::NoPage || o == CheckOutcome::Compared)
        cmdToday_Click();
    return o;
}

} // namespace Calendar
