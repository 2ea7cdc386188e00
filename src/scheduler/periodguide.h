#pragma once
// The prayer-period guide's arithmetic: which times bound each explained period, read from the
// main window's shown times, and the iqama minutes as the guide stores and reads them. No
// window here, so that it is tested without a screen.
#include <QString>
#include <QTime>

#include <array>
#include <cstdint>
#include <optional>

namespace PeriodGuide {

// Shown-times index of the main window's time labels lT.
enum ShownTime { Fajr = 0, Zuhr = 1, Asr = 2, Maghrib = 3, Isha = 4, Sunrise = 5 };

// What hovering the period text sTime(index) puts into the two boxes. A bound that cannot be
// read from the shown times is left out (its box keeps its text); the colour still applies.
struct Period {
    bool changes = false; // false: the boxes keep their texts and colour
    std::optional<QTime> from, to;
    quint32 backColor = 0xFFFFFF; // 0x00BBGGRR
};

// The captions of lT(0..5) ("hh:mm am/pm", or "HH:mm").
using ShownTimes = std::array<QString, 6>;

Period PeriodOf(int index, const ShownTimes &captions);

// The night runs from Maghrib to the next Fajr; its last third starts a third of that length
// before Fajr, to the nearest whole minute.
QTime LastThirdStart(const QTime &fajr, const QTime &maghrib);

// The desktop's usual text of a time of day (the locale's long time form without a zone).
QString SystemTimeText(const QTime &t);

// Iqama minutes: what a typed box stores (its leading number, 0 when it has none, as text) and
// what a stored text gives (a whole number of minutes; none when the text is not a number that
// fits).
QString StoredDelayText(const QString &typed);
std::optional<std::int16_t> StoredDelay(const QString &stored);
// Stores a typed box as "Iqama <index>" of the per-user store and gives the minutes it stands
// for (none when they do not fit, and then the delay in force stays).
std::optional<std::int16_t> SaveIqamaDelay(int index, const QString &typed);

} // namespace PeriodGuide
