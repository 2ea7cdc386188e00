// Azkar and Quran before prayer in virtual time: the remembrance rotation, the recitation window
// before a prayer and its cut-off, the play list, the countdown balloons and the random recitation.
#include "recitationfakes.h"

#include "platform/system/userstore.h"

namespace {

class Recitation : public SchedulerFixture {
protected:
    void SetUp() override
    {
        SchedulerFixture::SetUp();
        scheduler = std::make_unique<MainScheduler>(setup, city, sound, nullptr, &display);
        // Fajer, Zuhr, Asr, Maghrib, Isha, Sunrise
        scheduler->TimeText = {"04:30", "12:30", "15:50", "18:20", "19:40", "05:50"};
        recitation = std::make_unique<PrayerRecitation>(*scheduler, sound, host, verses);
        sound.lengthMs["A.mp3"] = 5000;
        sound.lengthMs["s.mp3"] = 5000;
    }
    // Moves the hub, and with it the virtual clock, forward by the gap between now and t; timers
    // due on the way fire in passing. t has to lie ahead of the clock.
    void runUntil(const QDateTime &t) { Platform::TimerHub::instance().advance(clock.now().msecsTo(t)); }
    QDateTime today(int h, int m, int s = 0) const { return QDateTime(clock.now().date(), QTime(h, m, s)); }

    FakeSetup setup;
    CityValues city = amman();
    ReplacingSound sound;
    RecordingDisplay display;
    FakeRecitationHost host;
    FakeVerses verses;
    // Built on the members above and destroyed before them: recitation goes first, then the
    // scheduler it was given, then the fakes.
    std::unique_ptr<MainScheduler> scheduler;
    std::unique_ptr<PrayerRecitation> recitation;
};

TEST_F(Recitation, AzkarEveryFifthMinuteInTurnAndAfterASoundAtTheNextFreeMinute)
{
    host.Azkar = "5";
    QStringList played;
    // PlayAzkar is called by hand once a minute, so only the clock has to move. With something
    // playing at minute 5 the first play slips to 6 and the count runs on from there: 6, 11 and so
    // on to 6 + 5 * 22 = 116 for the 23rd file, then 121 with the first again.
    for (int minute = 1; minute <= 121; ++minute) {
        clock.advance(60000);
        sound.flags[0] = minute == 5; // something plays at the fifth minute
        const qsizetype before = sound.plays.size();
        recitation->PlayAzkar();
        if (sound.plays.size() > before)
            played << QString::number(minute) + ':' + sound.plays.last().file;
    }
    ASSERT_EQ(played.size(), 24);
    EXPECT_EQ(played[0], "6:001.mp3");
    EXPECT_EQ(played[1], "11:002.mp3");
    EXPECT_EQ(played[22], "116:023.mp3");
    EXPECT_EQ(played[23], "121:001.mp3");
}

TEST_F(Recitation, PlayListBeforeZuhrThenTheCutOffAndTheClosingSound)
{
    host.List = {"/q/one.mp3", "/q/two.mp3"};
    Platform::SaveSetting(Platform::AppName, "Settings", "Quran", "0");
    setNow(today(12, 15));
    recitation->Start();
    runUntil(today(12, 31));

    const QList<PlayRecord> intro = sound.of("A.mp3");
    ASSERT_EQ(intro.size(), 1);
    // The run starts at 12:15, ahead of the window for Zuhr at 12:30. The intro belongs to the
    // first tick after 12:19, and the five-second span allows for the spacing of the ticks.
    EXPECT_GE(intro[0].at, today(12, 19, 1));
    EXPECT_LT(intro[0].at, today(12, 19, 6));
    QStringList items;
    QDateTime lastItem;
    for (const PlayRecord &p : sound.plays)
        if (p.file == "one.mp3" || p.file == "two.mp3") {
            items << p.file;
            lastItem = p.at;
        }
    ASSERT_GE(items.size(), 9);
    EXPECT_EQ(items.mid(0, 3), (QStringList{"one.mp3", "two.mp3", "one.mp3"}));
    EXPECT_LE(lastItem, today(12, 29, 0)); // none in the last minute
    const QList<PlayRecord> closing = sound.of("s.mp3");
    ASSERT_EQ(closing.size(), 1);
    // Together with the check on lastItem this leaves the closing sound as the only one to start
    // in the minute before the prayer.
    EXPECT_GE(closing[0].at, today(12, 29, 46));
    EXPECT_LE(closing[0].at, today(12, 29, 59));
    EXPECT_EQ(sound.plays.last().file, "s.mp3");
    EXPECT_FALSE(sound.quran);
    EXPECT_TRUE(scheduler->QuranCutOff);
    EXPECT_EQ(host.readQuranOff, 1);
    EXPECT_EQ(Platform::GetSetting(Platform::AppName, "Settings", "Quran", ""),
              QString::number(scheduler->QuranListIndex));
}

TEST_F(Recitation, WholeQuranWithoutAnyRecordingReadsThePlayListAndSaysSoOnce)
{
    host.Quran = true; // "Use whole Quran", as shipped
    verses.recorded = false;
    // Both the general answer and each single verse say that nothing is recorded. That asked stays
    // empty below shows the play list is chosen before a verse is requested.
    verses.audio = [](int, int) { return QByteArray(); };
    host.List = {"/q/one.mp3", "/q/two.mp3"};
    Platform::SaveSetting(Platform::AppName, "Settings", "Quran", "0");
    setNow(today(12, 15));
    recitation->Start();
    runUntil(today(12, 31));
    // the list plays through the ten minutes before Zuhr, not the intro alone
    EXPECT_EQ(sound.of("A.mp3").size(), 1);
    EXPECT_GE(sound.of("one.mp3").size() + sound.of("two.mp3").size(), 9);
    EXPECT_TRUE(verses.asked.isEmpty());
    EXPECT_EQ(sound.of("s.mp3").size(), 1);
    // the status line said it once in the window of many ticks
    int told = 0;
    for (const auto &c : display.of("status")) {
        EXPECT_FALSE(c.text.startsWith("No recording of verse")) << qPrintable(c.text);
        told += c.text.startsWith("No verse recordings are installed") ? 1 : 0;
    }
    EXPECT_EQ(told, 1);
}

TEST_F(Recitation, AVerseWithoutARecordingIsNamedOnTheStatusLineOnce)
{
    recitation->Rnd = [] { return 0.0; }; // sura 1
    // Sura 1 has two verses here, the first without a recording, and the other suras have none.
    // Each pass therefore skips 1:1 and plays 1:2, giving three plays in three passes; the message
    // appears once, so it has to be remembered between calls.
    verses.counts = [](int s) { return s == 1 ? 2 : 0; };
    verses.audio = [](int, int v) { return v == 2 ? QByteArray("ID3") : QByteArray(); };
    sound.lengthMs["cap.mp3"] = 1000;
    for (int pass = 0; pass < 3; ++pass)
        recitation->PlayRandomQuran();
    int named = 0;
    for (const auto &c : display.of("status"))
        named += c.text == "No recording of verse 1:1" ? 1 : 0;
    EXPECT_EQ(named, 1);
    EXPECT_EQ(sound.of("cap.mp3").size(), 3);
}

TEST_F(Recitation, TheListWrapsToItsFirstItemAndKeepsThePlace)
{
    host.List = {"/q/1.mp3", "/q/2.mp3", "/q/3.mp3", "/q/4.mp3"};
    // Four entries have the indexes 0 to 3, so 4 is one past the end and has to wrap to entry 0.
    // After that play the saved place is 1, the entry that comes next.
    scheduler->QuranListIndex = 4;
    sound.quran = true; // the intro has played
    setNow(today(12, 25));
    recitation->CheckQuran();
    ASSERT_FALSE(sound.plays.isEmpty());
    EXPECT_EQ(sound.plays[0].file, "1.mp3");
    EXPECT_EQ(host.selected, 0);
    EXPECT_EQ(Platform::GetSetting(Platform::AppName, "Settings", "Quran", ""), "1");
}

TEST_F(Recitation, CountdownBalloonsEveryThreeMinutesInTheLastHalfHourOnlyWhileRemindIsOn)
{
    host.Baloon = "3"; // an empty play list: the intro once, then nothing
    setNow(today(11, 50));
    recitation->Start();
    runUntil(today(12, 31));
    QList<QDateTime> balloons;
    for (const Event &e : display.of("tray"))
        if (e.number == 21)
            balloons << e.at;
    ASSERT_EQ(balloons.size(), 10); // 12:00 (the first tick inside the window) to 12:27
    EXPECT_GE(balloons[0], today(12, 0, 1));
    EXPECT_LT(balloons[0], today(12, 0, 6));
    for (int i = 1; i < balloons.size(); ++i)
        EXPECT_GE(balloons[i - 1].secsTo(balloons[i]), 175);
    EXPECT_EQ(sound.of("A.mp3").size(), 1);

    // Remind 0: neither the recitation nor the balloons
    display.events.clear();
    sound.plays.clear();
    host.Remind = "0";
    // Twenty minutes before Asr at 15:50 lie inside the half hour for balloons, and the run passes
    // through the recitation's window too, so Remind is what keeps both away.
    setNow(today(15, 30));
    runUntil(today(15, 51));
    for (const Event &e : display.of("tray"))
        EXPECT_NE(e.number, 21);
    EXPECT_TRUE(sound.of("A.mp3").isEmpty());
}

TEST_F(Recitation, RandomRecitationStartsASuraWithTwentyVersesLeftAndStopsWhenAsked)
{
    // One draw picks the sura and one the verse; a third would take from an empty vector, so the
    // code may draw just twice. Verse 280 leaves only six after it, fewer than twenty, and the
    // reading starts at verse 1 of the sura instead.
    std::vector<double> draws{0.01, 0.979}; // sura 2, verse 280 of 286
    recitation->Rnd = [&draws] {
        const double r = draws.front();
        draws.erase(draws.begin());
        return r;
    };
    verses.counts = [](int sura) { return sura == 2 ? 286 : 7; };
    verses.audio = [this](int, int) {
        // The verse being fetched is already counted in asked, so a size of 3 means the third. Its
        // data still come back, but the stop takes effect before they are played, which leaves two
        // plays.
        if (verses.asked.size() == 3)
            host.Stopped = true; // "Stop Playing" during the third verse
        return QByteArray("ID3");
    };
    sound.lengthMs["cap.mp3"] = 3000;
    recitation->PlayRandomQuran();
    EXPECT_EQ(verses.asked, (QList<std::pair<int, int>>{{2, 1}, {2, 2}, {2, 3}}));
    EXPECT_EQ(sound.of("cap.mp3").size(), 2);
    EXPECT_FALSE(QFile::exists(Platform::Paths::inProgram("cap.mp3")));
}

TEST_F(Recitation, RandomRecitationGoesRoundOnceAndGivesUpOnADatabaseWithoutRecordings)
{
    recitation->Rnd = [] { return 0.995; }; // sura 100
    // One verse per sura makes a full round exactly 114 requests. Starting at sura 100, index 14
    // is 100 + 14 = 114, the next wraps to 1 and the last is 99.
    verses.counts = [](int) { return 1; };
    sound.lengthMs["cap.mp3"] = 1000;
    recitation->PlayRandomQuran();
    ASSERT_EQ(verses.asked.size(), 114);
    EXPECT_EQ(verses.asked[14], (std::pair<int, int>{114, 1}));
    EXPECT_EQ(verses.asked[15], (std::pair<int, int>{1, 1}));
    EXPECT_EQ(verses.asked.last(), (std::pair<int, int>{99, 1}));

    verses.asked.clear();
    verses.audio = [](int, int) { return QByteArray(); };
    recitation->PlayRandomQuran();
    EXPECT_EQ(verses.asked.size(), PrayerRecitation::MaxFailedVerses);
    ASSERT_FALSE(display.of("status").isEmpty());
    EXPECT_TRUE(display.of("status").last().text.startsWith("No recording of verse"));
}

TEST_F(Recitation, SwitchingContinuousReadingOffCutsTheRecitationWithinFiveSeconds)
{
    host.List = {"/q/one.mp3"};
    host.Random = true;
    QDateTime off;
    int items = 0;
    // Runs within the sound's play call, so waiting here for a condition that is never true spends
    // 20 s of virtual time in the middle of the second item. The moment of switching off is noted
    // after that wait.
    sound.onPlay = [&](const QString &name) {
        if (name == "one.mp3" && ++items == 2) {
            // switched off by the user 20 s into the second item
            Platform::TimerHub::instance().waitUntil([] { return false; }, 20000);
            off = clock.now();
            host.Random = false;
            host.OptionChanged = true;
        }
    };
    // At 9:00 no prayer is near, so the recitation can only come from the continuous reading that
    // Random switches on.
    setNow(today(9, 0));
    recitation->Start();
    runUntil(today(9, 10));
    ASSERT_TRUE(off.isValid());
    const QList<PlayRecord> closing = sound.of("s.mp3");
    ASSERT_EQ(closing.size(), 1);
    EXPECT_LE(off.msecsTo(closing[0].at), 5000);
    EXPECT_EQ(sound.plays.last().file, "s.mp3"); // nothing recited after it
    EXPECT_EQ(items, 2);
    EXPECT_FALSE(sound.quran);
}

} // namespace
