#pragma once
// The Islamic occasions, keyed by Hijri month and day, and the main window's daily occasion line.
// The table is filled once at start-up and read by the scheduler and the occasions list; each
// day the line shows the day's occasion (or a reminder to fast tomorrow) and, once per day code,
// a balloon.
#include "scheduler/schedulerio.h"

#include <QDate>
#include <QList>
#include <QString>

#include <cstdint>

class SchedulerDisplay;

struct OccasionRec {
    std::int16_t Code = 0; // Hijri month * 100 + day; 0 for the heading
    QString ArabicName;
    QString EnglishName;
};

class OccasionTable {
public:
    // Appends the heading and the 52 occasions, in order (53 entries).
    void LoadOccasions();
    void AddOccasion(std::int16_t code, const QString &arabicName, const QString &englishName);
    // Entry 1 (index 0) is the heading; the occasions follow in ascending code.
    const QList<OccasionRec> &Occasions() const { return occasions_; }
    int OccasionCount() const { return int(occasions_.size()); }

private:
    QList<OccasionRec> occasions_;
};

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

    Label Occasions;                    // the line as last shown
    std::int16_t LastOccasionCode = 0;  // the day code last shown in a balloon

private:
    const OccasionTable &table_;
};
