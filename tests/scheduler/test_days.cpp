// Three days of the scheduler in virtual time with every alarm of the day wired as the program
// wires them: the athan and its sounds, the remembrance sounds in turn, the memos of every
// repetition kind each at its minute, and the day's occasion balloon on its day only.
#include "memodb.h"
#include "recitationfakes.h"

#include "scheduler/dates.h"
#include "scheduler/memos.h"
#include "scheduler/occasions.h"

namespace {

class Days : public SchedulerFixture {
protected:
    void SetUp() override
    {
        SchedulerFixture::SetUp();
        QStringList all = {"ATH_HalaP.mp3", "ATH_EGY1.mp3",   "ATH_EGY2.mp3", "ATH_MACCA1.mp3", "ATH_MACCA2.mp3",
                           "Aqsa.mp3",      "AbdelToliq.mp3", "Velkaran.mp3", "ATH_MADINA.mp3", "ATH_EGY3.mp3"};
        for (const QString &f : all)
            sound.lengthMs[f] = 3 * 60000;
        all << "AfterAthan.mp3"
            << "Iqama.mp3";
        makeSounds(all);
        sound.lengthMs["AfterAthan.mp3"] = 60000;
        sound.lengthMs["Iqama.mp3"] = 30000;
        for (int i = 1; i <= 23; ++i)
            sound.lengthMs[QStringLiteral("%1.mp3").arg(i, 3, 10, QChar('0'))] = 20000;
        setup.Azkar = host.Azkar = "7";
        host.Remind = "0";
    }

    FakeSetup setup;
    CityValues city = amman();
    ReplacingSound sound;
    RecordingDisplay display;
    FakeRecitationHost host;
    FakeVerses verses;
    MemoDb db{QStringLiteral("days-memos")};
    Outbox::Store outbox{QStringLiteral("days-memos")};
    RecordingMemoActions actions;
};

TEST_F(Days, MemosAzkarAndTheOccasionOverThreeDays)
{
    // the Hijri New Year in the middle
    QDate newYear;
    for (QDate d(2024, 7, 1); d <= QDate(2024, 7, 15) && !newYear.isValid(); d = d.addDays(1)) {
        std::int16_t hd = 0, hm = 0, hy = 0;
        if (Sched::GetHijriDate(d, hd, hm, hy) && hm == 1 && hd == 1)
            newYear = d;
    }
    ASSERT_TRUE(newYear.isValid());
    const QDate first = newYear.addDays(-1), last = newYear.addDays(1);
    const auto text = [](const QDate &d, const char *hhmm) { return d.toString("yyyy-MM-dd ") + hhmm + ":00"; };
    db.add(text(first, "10:00"), "once");
    db.add(text(first, "07:30"), "daily", {{"Occurring", 1}});
    db.add(text(newYear, "10:15"), "weekly", {{"Occurring", 2}, {"SMS", 1}});
    db.add(text(last, "14:00"), "monthly", {{"Occurring", 3}, {"StrictDate", 1}});
    db.add(text(newYear, "21:00"), "yearly", {{"Occurring", 4}, {"Email", 1}});

    setNow(QDateTime(first, QTime(0, 0, 30)));
    MainScheduler s(setup, city, sound, nullptr, &display);
    s.setProgramState(&program);
    PrayerRecitation recitation(s, sound, host, verses);
    MemoScheduler memos(db.name, outbox, actions);
    OccasionTable occasions;
    occasions.LoadOccasions();
    OccasionLine line(occasions);
    // the neighbours as the program gives them
    struct Alarms : SchedulerNeighbours {
        MemoScheduler &memos;
        PrayerRecitation &recitation;
        OccasionLine &line;
        SchedulerDisplay &display;
        Alarms(MemoScheduler &m, PrayerRecitation &r, OccasionLine &l, SchedulerDisplay &d)
            : memos(m), recitation(r), line(l), display(d)
        {}
        void CheckMemos() override { memos.CheckMemos(); }
        void PlayAzkar() override { recitation.PlayAzkar(); }
        void ShowOccasion() override { line.ShowOccasion(display); }
        AthanPack DownloadAthanPack() override { return AthanPack::Unavailable; }
        bool SignedDownloadPossible() const override { return true; }
    } alarms(memos, recitation, line, display);
    s.setNeighbours(&alarms);

    s.readDatabase();
    s.StartTimers();
    recitation.Start();
    Platform::TimerHub::instance().advance(clock.now().msecsTo(QDateTime(last, QTime(23, 59, 50))));

    // every memo acted once for each of its occurrences, within its own minute
    QMap<QString, QStringList> when;
    for (const auto &[at, body] : actions.fired)
        when[body] << at.toString("yyyy-MM-dd HH:mm");
    EXPECT_EQ(when["once"], QStringList{text(first, "10:00").left(16)});
    EXPECT_EQ(
        when["daily"],
        (QStringList{text(first, "07:30").left(16), text(newYear, "07:30").left(16), text(last, "07:30").left(16)}));
    EXPECT_EQ(when["weekly"], QStringList{text(newYear, "10:15").left(16)});
    EXPECT_EQ(when["monthly"], QStringList{text(last, "14:00").left(16)});
    EXPECT_EQ(when["yearly"], QStringList{text(newYear, "21:00").left(16)});
    EXPECT_EQ(db.rows("weekly").last(), text(newYear.addDays(7), "10:15") + " 0");
    EXPECT_EQ(db.rows("monthly").last(), text(last.addMonths(1), "14:00") + " 0");
    EXPECT_EQ(db.rows("yearly").last(), text(newYear.addYears(1), "21:00") + " 0");
    EXPECT_EQ(outbox.pending(Outbox::Kind::SMS).size(), 1);
    EXPECT_EQ(outbox.pending(Outbox::Kind::Email).size(), 1);

    // the remembrance sounds in turn, from 001, round and round
    QStringList azkar;
    for (const PlayRecord &p : sound.plays)
        if (p.file.size() == 7 && p.file[0].isDigit())
            azkar << p.file;
    ASSERT_GT(azkar.size(), 400);
    for (int i = 0; i < azkar.size(); ++i)
        ASSERT_EQ(azkar[i], QStringLiteral("%1.mp3").arg(i % 23 + 1, 3, 10, QChar('0'))) << i;
    // and the athan at each of the fifteen prayers
    int athans = 0;
    for (const PlayRecord &p : sound.plays)
        athans +=
            p.file.startsWith("ATH_") || p.file == "Aqsa.mp3" || p.file == "AbdelToliq.mp3" || p.file == "Velkaran.mp3";
    EXPECT_EQ(athans, 15);

    // one occasion balloon, on its day
    QList<Event> notes;
    for (const Event &e : display.of("balloon"))
        if (e.text.startsWith("Notes:"))
            notes << e;
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0].text, "Notes: Hijri New Year");
    EXPECT_EQ(notes[0].at.date(), newYear);
    EXPECT_EQ(line.Occasions.Caption, "Islamic Occasions"); // the day after is an ordinary day
}

} // namespace
