// The guide's period bounds from the shown times, and the iqama minutes as stored and read.
#include "scheduler/periodguide.h"
#include "scheduler/dates.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QTime &t, std::ostream *os) { *os << t.toString(QStringLiteral("HH:mm:ss")).toStdString(); }
QT_END_NAMESPACE

using namespace PeriodGuide;

namespace {
QTime hm(int h, int m) { return QTime(h, m); }
} // namespace

TEST(LastThirdOfTheNight, StartsAThirdOfTheNightBeforeFajr)
{
    struct Case {
        QTime fajr, maghrib, start;
    };
    const Case cases[] = {
        {hm(4, 0), hm(19, 0), hm(1, 0)},    // night 540 min: 180 before Fajr
        {hm(5, 0), hm(18, 0), hm(1, 20)},   // night 660 min: 220 before
        {hm(3, 0), hm(21, 0), hm(1, 0)},    // short summer night of 360 min
        {hm(4, 17), hm(19, 43), hm(1, 26)}, // 514 / 3 = 171.33 min: to the nearest minute
        {hm(0, 30), hm(17, 0), hm(22, 0)},  // night 450 min: the third starts before midnight
    };
    for (const Case &c : cases)
        EXPECT_EQ(LastThirdStart(c.fajr, c.maghrib), c.start) << qPrintable(c.fajr.toString());
}

TEST(PeriodBounds, EachTextHasItsTimesAndColour)
{
    // captions of lT: 0 Fajr, 1 Zuhr, 2 Asr, 3 Maghrib, 4 Isha, 5 Sunrise
    const ShownTimes shown = {"04:00 am", "12:30 pm", "04:00 pm", "07:00 pm", "08:30 pm", "05:30 am"};
    struct Case {
        int index;
        QTime from, to;
        quint32 colour;
    };
    const Case cases[] = {
        {0, hm(4, 0), hm(5, 30), 0xFFFFFF},   {1, hm(12, 30), hm(16, 0), 0xFFFFFF}, {2, hm(16, 0), hm(19, 0), 0xFFFFFF},
        {3, hm(19, 0), hm(20, 30), 0xFFFFFF}, {4, hm(20, 30), hm(4, 0), 0xFFFFFF},  {5, hm(20, 30), hm(4, 0), 0x40C0},
        {6, hm(1, 0), hm(4, 0), 0xC000},      {7, hm(6, 0), hm(12, 0), 0x8080},     {8, hm(4, 0), hm(6, 0), 0xFF},
        {9, hm(12, 0), hm(12, 30), 0xFF},     {10, hm(16, 0), hm(19, 0), 0xFF},     {12, hm(4, 0), hm(6, 0), 0xE890},
    };
    for (const Case &c : cases) {
        const Period p = PeriodOf(c.index, shown);
        SCOPED_TRACE(c.index);
        EXPECT_TRUE(p.changes);
        EXPECT_EQ(p.from, std::optional<QTime>(c.from));
        EXPECT_EQ(p.to, std::optional<QTime>(c.to));
        EXPECT_EQ(p.backColor, c.colour);
    }
    // the iqama caption and indexes beyond the texts leave the boxes alone
    for (int index : {11, 13, -1})
        EXPECT_FALSE(PeriodOf(index, shown).changes) << index;
}

TEST(PeriodBounds, HalfHoursAroundZuhrAndSunriseCrossTheHour)
{
    const ShownTimes shown = {"04:45 am", "12:10 pm", "03:30 pm", "06:50 pm", "08:10 pm", "06:40 am"};
    EXPECT_EQ(PeriodOf(7, shown).from, std::optional<QTime>(hm(7, 10)));
    EXPECT_EQ(PeriodOf(7, shown).to, std::optional<QTime>(hm(11, 40)));
    EXPECT_EQ(PeriodOf(9, shown).from, std::optional<QTime>(hm(11, 40)));
}

TEST(PeriodBounds, UnreadableShownTimesLeaveTheirBoxButTheColourStillChanges)
{
    // before the day's times are read the labels are empty; a failed step is skipped
    ShownTimes shown;
    const Period none = PeriodOf(8, shown);
    EXPECT_TRUE(none.changes);
    EXPECT_FALSE(none.from);
    EXPECT_FALSE(none.to);
    EXPECT_EQ(none.backColor, 0xFFu);

    shown = {"", "12:30 pm", "04:00 pm", "07:00 pm", "08:30 pm", "05:30 am"};
    const Period night = PeriodOf(6, shown); // needs Fajr for both ends
    EXPECT_FALSE(night.from);
    EXPECT_FALSE(night.to);
    EXPECT_EQ(PeriodOf(1, shown).from, std::optional<QTime>(hm(12, 30)));
}

TEST(IqamaMinutes, TypedTextIsStoredAsItsLeadingNumber)
{
    const std::pair<const char *, const char *> cases[] = {
        {"20", "20"}, {"12abc", "12"}, {"abc", "0"}, {"", "0"}, {" 7.5", "7.5"}, {"-3", "-3"}, {"0", "0"},
    };
    for (const auto &[typed, stored] : cases)
        EXPECT_EQ(StoredDelayText(QString::fromLatin1(typed)), QString::fromLatin1(stored)) << typed;
}

TEST(IqamaMinutes, StoredTextGivesWholeMinutesOrNothing)
{
    const std::pair<const char *, std::optional<std::int16_t>> cases[] = {
        {"25", 25},
        {" 7 ", 7},
        {"0", 0},
        {"12.5", 12},
        {"13.5", 14},
        {"-5", -5},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"12abc", std::nullopt},
        {"99999", std::nullopt},
    };
    for (const auto &[stored, minutes] : cases)
        EXPECT_EQ(StoredDelay(QString::fromLatin1(stored)), minutes) << stored;
}

TEST(TimeText, ReadsBackAsTheSameTimeOfDay)
{
    // a zone name after the time would make the text unreadable as a time
    for (const QTime &t : {hm(13, 5), hm(1, 0), hm(0, 0)}) {
        const QString text = SystemTimeText(t);
        EXPECT_EQ(Sched::ParseTimeText(text), t) << qPrintable(text);
    }
}
