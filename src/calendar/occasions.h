#pragma once
// The Islamic occasions as the calendar lists them: each with its Hijri day and the Gregorian
// date on which it next falls, the user's Hijri adjustment applied.
#include <QDate>
#include <QList>
#include <QString>

#include <cstdint>

namespace Calendar {

// One occasion as the list reads it: Hijri month * 100 + day, and its names in both languages.
struct Occasion {
    std::int16_t Code = 0;
    QString ArabicName;
    QString EnglishName;
};

// Where the list takes the occasions from (the program's table of occasions, without its
// heading), in the table's order.
class OccasionSource {
public:
    virtual ~OccasionSource() = default;
    virtual QList<Occasion> Occasions() const = 0;
};

struct OccasionRow {
    QString name;      // in the interface language
    QString hijriText; // the Hijri month's name, a blank, the day
    QDate next;        // the next Gregorian day it falls on (today when it falls today)
    QString gregText;  // that day as "dd-MM-yyyy"
};

// The rows of the occasions list for today, in the table's order.
QList<OccasionRow> NextOccasions(const QList<Occasion> &occasions, const QDate &today, bool arabic);

} // namespace Calendar
