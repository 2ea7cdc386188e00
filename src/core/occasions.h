#pragma once
// The Islamic occasions keyed by Hijri month and day: one table for the whole program, filled
// once at start-up and read by the scheduler's daily occasion line and the occasions list.
#include <QList>
#include <QString>

#include <cstdint>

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
