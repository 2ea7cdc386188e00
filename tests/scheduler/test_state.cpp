// The prayer state from the clock, the countdown texts, the silent window and the time tests.
#include "fixture.h"

#include "scheduler/dates.h"

namespace {

// Puts a MainScheduler between fake settings, city, sound and display. They are declared before s,
// which is built from them, so they exist before it and are destroyed after it.
class State : public SchedulerFixture {
protected:
    FakeSetup setup;
    CityValues city = amman();
    FakeSound sound;
    RecordingDisplay display;
    MainScheduler s{setup, city, sound, nullptr, &display};

    void SetUp() override
    {
        // The base fixture is set up first; only then is its program state handed to the
        // scheduler.
        SchedulerFixture::SetUp();
        s.setProgramState(&program);
    }
    void day(const QStringList &times)
    {
        // Fills all six texts whatever the list holds: value(i) gives an empty string past the
        // end, so day({}) clears the whole day instead of keeping the old times.
        for (int i = 0; i < 6; ++i)
            s.TimeText[i] = times.value(i);
    }
};

// Indexed by state, not sorted by time: entries 0 to 4 are the times at which those states begin,
// while the last one, 06:00, falls between the first and the second.
const QStringList ammanDay = {"04:30", "12:00", "15:30", "18:00", "19:30", "06:00"};

} // namespace

TEST_F(State, StartupStateFromTheClock)
{
    struct Case {
        const char *clock;
        int state;
        int highlight;
        const char *msg;
    };
    const Case cases[] = {
        {"03:00:00", 4, 2640, "Isha Ruruz"}, // before Fajer the night belongs to Isha
        {"04:30:00", 0, 240, "Fajer Ruruz"}, // equal texts count as reached
        {"11:59:59", 0, 240, "Fajer Ruruz"}, {"15:30:10", 2, 1680, "Asr Ruruz"}, {"23:59:00", 4, 2640, "Isha Ruruz"},
    };
    day(ammanDay);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.clock);
        setNow(QDateTime(QDate(2024, 3, 19), QTime::fromString(c.clock, "HH:mm:ss")));
        // Clock and text are set to the same time, because the startup check works on the text and
        // not only on the clock.
        s.ClockText = c.clock;
        s.CheckAthanStartup();
        EXPECT_EQ(s.CurrentState, c.state);
        EXPECT_EQ(s.Shape4Top, c.highlight);
        EXPECT_EQ(s.lMsg.Caption, c.msg);
        // The label carries both languages: Caption shows the current one and Tag keeps the other.
        EXPECT_EQ(s.lMsg.Tag, MainScheduler::StateName(c.state, true));
    }
    // an empty day (the times could not be made) settles on Isha at once
    day({});
    s.ClockText = "10:00:00";
    s.CheckAthanStartup();
    EXPECT_EQ(s.CurrentState, 4);
}

TEST_F(State, CountdownTexts)
{
    struct Case {
        const char *now;
        int state;
        bool arabic;
        QString text;
    };
    // State n counts down to entry n + 1. At 10:55 in state 0 the target is 12:00, 65 minutes
    // away, so "1 Hour(s)  And 5 Minute(s)". A part that is zero is left out, and at 12:00 exactly
    // both are gone and only the leading space remains.
    const QList<Case> cases = {
        {"10:55:00", 0, false, "1 Hour(s)  And 5 Minute(s)  Left for Ruruz Zuhr  at Amman"},
        {"11:00:00", 0, false, "1 Hour(s)  Left for Ruruz Zuhr  at Amman"},
        {"11:55:00", 0, false, "5 Minute(s)  Left for Ruruz Zuhr  at Amman"},
        {"12:00:00", 0, false, " Left for Ruruz Zuhr  at Amman"},
        {"13:25:00", 1, false, "2 Hour(s)  And 5 Minute(s)  Left for Ruruz Asr  at Amman"},
        // a started minute is not counted
        {"13:25:30", 1, false, "2 Hour(s)  And 4 Minute(s)  Left for Ruruz Asr  at Amman"},
        // Isha in the evening: tomorrow's Fajer at today's time
        {"21:00:00", 4, false, "7 Hour(s)  And 30 Minute(s)  Left for Ruruz Fajer  at Amman"},
        // the state lagging behind the clock: a target already passed counts negative
        {"12:10:00", 0, false, "-10 Minute(s)  Left for Ruruz Zuhr  at Amman"},
        {"10:55:00", 0, true, QStringLiteral(" بقي لصلاة الظهر 1 ساعة  و 5 دقيقة  حسب توقيت مدينة عمان")},
    };
    day(ammanDay);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.now);
        setup.Arabic = c.arabic;
        setNow(QDateTime(QDate(2024, 3, 19), QTime::fromString(c.now, "HH:mm:ss")));
        // Set directly instead of being worked out from the clock, so that the state can lag
        // behind, as in the 12:10 case.
        s.CurrentState = c.state;
        s.UpdateTimeLeft();
        EXPECT_EQ(s.CountdownText, c.text);
        EXPECT_EQ(s.LastCountdownTime, Platform::clock().now());
    }
}

TEST_F(State, AnnouncedStatesOnlyMoveTheHighlightBelowFive)
{
    day(ammanDay);
    setup.AllahAkbar = 1;
    s.CurState(2, true);
    EXPECT_EQ(s.lMsg.Caption, "It Is Now Asr Ruruz at Amman");
    EXPECT_EQ(s.lMsg.Tag, QStringLiteral(" حان الان موعد صلاة العصر حسب توقيت مدينة عمان"));
    // With AllahAkbar set to 1, announcing a prayer also starts this timer.
    EXPECT_TRUE(s.AllahAkbarTimer.isEnabled());
    s.CurState(5, true);
    EXPECT_EQ(s.lMsg.Caption, "It Is Now Sohour at Amman");
    // States 5 and 6 are announcements only: the label changes, while the current state and the
    // highlight stay on Asr, announced before.
    EXPECT_EQ(s.CurrentState, 2);
    EXPECT_EQ(s.Shape4Top, 1680);
    // The announcement follows the display's language, while the countdown test switches the
    // Arabic setting instead. Caption and Tag change places with it.
    display.language = "Arabic";
    s.CurState(6, true);
    EXPECT_EQ(s.lMsg.Caption, QStringLiteral(" حان الان موعد الامساك حسب توقيت مدينة عمان"));
    EXPECT_EQ(s.lMsg.Tag, "It Is Now Imsak at Amman");
}

TEST_F(State, SilentWindowAndItsMark)
{
    // The odd 20 seconds show that the window counts from the moment of the stop and not from the
    // full minute: 10:15:19 is still silent, 10:15:20 is not.
    const QDateTime stop(QDate(2024, 3, 19), QTime(10, 0, 20));
    setNow(stop);
    sound.quran = true; // "Stop Playing" sets the mark only while a recitation runs
    setup.ReadQuran = true;
    s.mStop_Click();
    ASSERT_TRUE(s.mStopChecked);
    EXPECT_TRUE(sound.stopped);
    // the playback counts as cut short, and continuous reading does not start the next verse
    EXPECT_TRUE(sound.playStopped);
    EXPECT_FALSE(setup.ReadQuran);
    setNow(stop.addSecs(14 * 60 + 59));
    EXPECT_TRUE(s.isSilent());
    setNow(stop.addSecs(15 * 60));
    EXPECT_FALSE(s.isSilent());
    // Clearing the mark ends the silence early: one minute after the stop lies well inside the 15
    // minutes, yet isSilent() must be false.
    s.SetStopPlaying(false);
    setNow(stop.addSecs(60));
    EXPECT_FALSE(s.isSilent());
    // without a recitation the command clears the mark
    s.SetStopPlaying(true);
    sound.quran = false;
    s.mStop_Click();
    EXPECT_FALSE(s.mStopChecked);
}

TEST_F(State, TimeInIncludesBothEndsAndNeverWrapsMidnight)
{
    auto t = [](const char *x) { return QDateTime(QDate(2024, 3, 19), QTime::fromString(x, "HH:mm:ss")); };
    EXPECT_TRUE(MainScheduler::TimeIN(t("10:00:00"), t("10:00:00"), t("11:00:00")));
    EXPECT_TRUE(MainScheduler::TimeIN(t("11:00:00"), t("10:00:00"), t("11:00:00")));
    EXPECT_FALSE(MainScheduler::TimeIN(t("11:00:01"), t("10:00:00"), t("11:00:00")));
    // Only the times of day are compared, so an end of 00:30 lies before the start of 23:00 and no
    // time can fall between them.
    EXPECT_FALSE(MainScheduler::TimeIN(t("23:30:00"), t("23:00:00"), t("00:30:00")));
    // the date does not count
    EXPECT_TRUE(MainScheduler::TimeIN(t("10:30:00").addDays(3), t("10:00:00"), t("11:00:00")));
}

TEST(Dates, ExactDateDiffCountsWholeUnits)
{
    auto t = [](const char *x) { return QDateTime::fromString(QString::fromLatin1(x), "yyyy-MM-dd HH:mm:ss"); };
    struct Case {
        const char *iv, *a, *b;
        int want;
    };
    // Units are counted by elapsed time, not by boundaries crossed, and the rest is dropped. From
    // 03:45:01 to 04:30:00 are 44 minutes 59 seconds, so 44; two hours across midnight are 0 days.
    // A target in the past gives a negative count.
    const Case cases[] = {
        {"n", "2024-03-19 03:44:01", "2024-03-19 04:30:00", 45},
        {"n", "2024-03-19 03:45:00", "2024-03-19 04:30:00", 45},
        {"n", "2024-03-19 03:45:01", "2024-03-19 04:30:00", 44},
        {"n", "2024-03-19 10:00:20", "2024-03-19 10:15:19", 14},
        {"n", "2024-03-19 10:00:20", "2024-03-19 10:15:20", 15},
        {"n", "2024-03-19 10:00:30", "2024-03-19 11:00:00", 60},
        {"n", "2024-03-19 12:10:00", "2024-03-19 12:00:00", -10},
        {"n", "2024-03-19 23:50:30", "2024-03-20 00:05:00", 14},
        {"s", "2024-03-19 10:00:30", "2024-03-19 10:01:00", 30},
        {"h", "2024-03-19 10:30:00", "2024-03-19 12:29:59", 1},
        {"d", "2024-03-19 23:00:00", "2024-03-20 01:00:00", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Sched::ExactDateDiff(c.iv, t(c.a), t(c.b)), c.want) << c.iv << " " << c.a << " " << c.b;
}

TEST(Dates, TwelveHourTexts)
{
    EXPECT_EQ(Sched::FormatTime12("04:05", false), "04:05 am");
    // An hour of 00 stays as it is, without "am" or a change to 12, whereas 12:30 does get its
    // "pm".
    EXPECT_EQ(Sched::FormatTime12("00:35", false), "00:35");
    EXPECT_EQ(Sched::FormatTime12("12:30", false), "12:30 pm");
    // The second argument puts an X on both sides of the text.
    EXPECT_EQ(Sched::FormatTime12("19:05", true), "X 07:05 pm X");
    EXPECT_THROW(Sched::FormatTime12("", false), Sched::TypeMismatch);
    // Reading back handles both special sides of the clock: 07:05 pm adds twelve hours, 12:10 am
    // becomes hour 0.
    EXPECT_EQ(Sched::ParseTimeText("07:05 pm"), QTime(19, 5));
    EXPECT_EQ(Sched::ParseTimeText("12:10 am"), QTime(0, 10));
}
