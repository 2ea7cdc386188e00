#pragma once
// The main window's daily occasion line: each day the day's occasion of the program's table (or a
// reminder to fast tomorrow) and, once per day code, a balloon.
#include "core/occasions.h"
#include "scheduler/schedulerio.h"

#include <QDate>
#include <QList>
#include <QString>

#include <cstdint>

class SchedulerDisplay;

// The two texts of a day's line: the occasion of that day code, replaced by a fasting reminder
// where there is one; the heading on an ordinary day (heading true).
struct OccasionText {
    QString ArabicName;
    QString EnglishName;
    bool heading = true;
};
OccasionText DayOccasion(const OccasionTable &table, int dayCode);

class OccasionLine {
public:
    explicit OccasionLine(const OccasionTable &table) : table_(table) {}
    // Today's line (today's Hijri date, the user's adjustment included) on the display, in the
    // window's language with the other text kept in the tag; the balloon (caller "Notes", titled
    // with today's date) once per day code.
    void ShowOccasion(SchedulerDisplay &display);

    Label Occasions;                   // the line as last shown
    std::int16_t LastOccasionCode = 0; // the day code last shown in a balloon

private:
    const OccasionTable &table_;
};
