// Whole days in virtual time: every sound, balloon and text of the scheduler recorded from the
// evening before to the end of the day, against the day's own times.
#include "fixture.h"

#include "core/helpers/notinstalled.h"
#include "scheduler/dates.h"

#include <functional>

namespace {

const QStringList Regular = {"ATH_HalaP.mp3",  "ATH_EGY1.mp3", "ATH_EGY2.mp3",   "ATH_MACCA1.mp3",
                             "ATH_MACCA2.mp3", "Aqsa.mp3",     "AbdelToliq.mp3", "Velkaran.mp3"};
const QStringList Fajer = {"ATH_MADINA.mp3", "ATH_EGY3.mp3"};
constexpr int AthanMin = 3, AfterMin = 1;

QString hhmm(const QTime &t) { return t.toString("HH:mm"); }
QTime at(const QString &t) { return QTime::fromString(t, "HH:mm"); }

struct DayCase {
    const char *name;
    QDate day;
    QString dateLine;
    bool ramadan;
    bool eid;
    int stopBeforeAsr; // minutes before Asr the user stops a recitation (0: never)
};

class Scenario : public SchedulerFixture, public ::testing::WithParamInterface<DayCase> {
protected:
    void SetUp() override
    {
        SchedulerFixture::SetUp();
        QStringList all = Regular + Fajer;
        all << "WakeUp.mp3"
            << "AfterAthan.mp3"
            << "Eid.mp3"
            << "Iqama.mp3"
            << "IqamaFull.mp3";
        makeSounds(all);
        for (const QString &f : Regular + Fajer)
            sound.lengthMs[f] = AthanMin * 60000;
        sound.lengthMs["AfterAthan.mp3"] = AfterMin * 60000;
        sound.lengthMs["WakeUp.mp3"] = 20000;
        sound.lengthMs["Eid.mp3"] = 30000;
        sound.lengthMs["Iqama.mp3"] = 30000;
        setup.AllahAkbar = 1;
    }

    // Runs the hub until `until`, doing each action when its time comes.
    void runUntil(const QDateTime &until, QList<std::pair<QDateTime, std::function<void()>>> actions = {})
    {
        auto &hub = Platform::TimerHub::instance();
        for (auto &[when, fn] : actions) {
            hub.advance(Platform::clock().now().msecsTo(when));
            fn();
        }
        hub.advance(Platform::clock().now().msecsTo(until));
    }

    FakeSetup setup;
    CityValues city = amman();
    FakeSound sound;
    RecordingDisplay display;
};

TEST_P(Scenario, OneDay)
{
    const DayCase &c = GetParam();
    setNow(QDateTime(c.day.addDays(-1), QTime(23, 55)));
    MainScheduler s(setup, city, sound, nullptr, &display);
    s.setNeighbours(&neighbours);
    s.setProgramState(&program);
    s.readDatabase();
    s.StartTimers();
    // what the first tick did on the evening before is not this day's business
    runUntil(QDateTime(c.day.addDays(-1), QTime(23, 59)));
    sound.plays.clear();
    display.events.clear();

    // the day's own times, as they will be read at midnight
    MainScheduler probe(setup, city, sound);
    probe.setProgramState(&program);
    setNow(QDateTime(c.day, QTime(0, 0, 30)));
    probe.readDatabase();
    setNow(QDateTime(c.day.addDays(-1), QTime(23, 59)));
    const auto T = probe.TimeText;

    QDateTime stopAt;
    QList<std::pair<QDateTime, std::function<void()>>> actions;
    if (c.stopBeforeAsr) {
        stopAt = QDateTime(c.day, at(T[2]).addSecs(-60 * c.stopBeforeAsr));
        actions.append({stopAt, [&] {
                            sound.quran = true;
                            s.mStop_Click();
                            sound.quran = false;
                        }});
    }
    runUntil(QDateTime(c.day, QTime(23, 59, 58)), actions);

    // the date line changed at midnight, and the day's times were read again at once
    const QList<Event> dates = display.of("date");
    ASSERT_EQ(dates.size(), 1);
    EXPECT_EQ(dates[0].text, c.dateLine);
    EXPECT_EQ(dates[0].at, QDateTime(c.day, QTime(0, 0, 0)));
    EXPECT_EQ(s.TimeText, T);
    EXPECT_EQ(Sched::IsRamadan(c.day), c.ramadan);
    EXPECT_EQ(Sched::IsEidDay(c.day), c.eid);

    // what must have sounded, minute by minute, in order
    QStringList expected;
    int regular = 0, fajer = 0;
    auto athan = [&](const QTime &t, const QString &file, bool eid) {
        expected << hhmm(t) + " " + file << hhmm(t.addSecs(AthanMin * 60)) + " AfterAthan.mp3";
        if (eid)
            expected << hhmm(t.addSecs((AthanMin + AfterMin) * 60)) + " Eid.mp3";
    };
    struct Timed {
        QTime t;
        std::function<void()> add;
    };
    QList<Timed> timeline;
    const std::array<int, 5> delay{25, 15, 15, 5, 5};
    const bool silentAsr = c.stopBeforeAsr > 0;
    if (c.ramadan) {
        // the minute block runs a second or two into the minute, so 45 whole minutes are left
        // to Fajer in the minute Fajer - 46; the wake-up repeats every minute until Imsak
        const QTime first = at(T[0]).addSecs(-46 * 60), imsak = at(T[0]).addSecs(-11 * 60);
        for (QTime m = first; m <= imsak; m = m.addSecs(60))
            timeline.append({m, [&, m] { expected << hhmm(m) + " WakeUp.mp3"; }});
        timeline.append({imsak.addSecs(1), [&, imsak] { athan(imsak, Regular[regular++ % 8], false); }});
    }
    for (int i = 0; i < 5; ++i) {
        const QTime p = at(T[i]);
        if (!(silentAsr && i == 2))
            timeline.append({p, [&, i, p] { athan(p, i == 0 ? Fajer[fajer++ % 2] : Regular[regular++ % 8], c.eid); }});
        timeline.append(
            {p.addSecs(delay[i] * 60), [&, p, i] { expected << hhmm(p.addSecs(delay[i] * 60)) + " Iqama.mp3"; }});
    }
    std::stable_sort(timeline.begin(), timeline.end(), [](const Timed &a, const Timed &b) { return a.t < b.t; });
    for (const Timed &x : timeline)
        x.add();

    QStringList actual;
    for (const PlayRecord &p : sound.plays)
        actual << p.at.toString("HH:mm") + " " + p.file;
    EXPECT_EQ(actual, expected);

    // each athan: the announcement in the tray and on the message line, a pop-up, a supplication
    // balloon closed after the after-athan sound
    QStringList announced;
    for (const Event &e : display.of("tray"))
        if (e.text.startsWith("It Is Now") && e.text.contains("Ruruz"))
            announced << e.at.toString("HH:mm") + " " + e.text;
    QStringList wantAnnounced;
    const char *names[] = {"Fajer", "Zuhr", "Asr", "Maghrib", "Isha"};
    for (int i = 0; i < 5; ++i)
        if (!(silentAsr && i == 2))
            wantAnnounced << T[i] + " It Is Now " + names[i] + " Ruruz at Amman";
    EXPECT_EQ(announced, wantAnnounced);
    const int athans = wantAnnounced.size() + (c.ramadan ? 1 : 0);
    int doaa = 0, sohour = 0;
    for (const Event &e : display.of("balloon")) {
        doaa += e.text.startsWith("Doaa: ") && e.text.endsWith(MainScheduler::DoaaText());
        sohour += e.text == "Sohour: Sohour Time";
    }
    EXPECT_EQ(doaa, athans);
    EXPECT_EQ(display.of("closeBalloon").size(), athans);
    EXPECT_EQ(sohour, c.ramadan ? 1 : 0);
    const int wakeUps = c.ramadan ? 36 : 0;
    EXPECT_EQ(display.of("popup").size(), athans + wakeUps);
    int iqamaMsgs = 0;
    for (const Event &e : display.of("msg"))
        iqamaMsgs += e.text == "It Is Now Iqama Time";
    EXPECT_EQ(iqamaMsgs, 5);

    if (silentAsr) {
        for (const PlayRecord &p : sound.plays)
            EXPECT_FALSE(p.at >= stopAt && p.at < stopAt.addSecs(15 * 60)) << p.file.toStdString();
        const QList<Event> marks = display.of("stop");
        ASSERT_EQ(marks.size(), 2);
        EXPECT_EQ(marks[0].number, 1);
        EXPECT_EQ(marks[1].number, 0);
        EXPECT_EQ(marks[1].at.toString("HH:mm"), hhmm(stopAt.time().addSecs(15 * 60)));
    }
    // the state follows the prayers and ends the day with Isha
    EXPECT_EQ(s.CurrentState, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Days, Scenario,
    ::testing::Values(DayCase{"Ramadan", QDate(2024, 3, 19), "19 Mar 2024 - 8 Ramadan 1445", true, false, 0},
                      DayCase{"Ordinary", QDate(2024, 5, 15), "15 May 2024 - 6 Thi Qidah 1445", false, false, 0},
                      DayCase{"Eid", QDate(2024, 4, 10), "10 Apr 2024 - 1 Shawal 1445", false, true, 0},
                      DayCase{"SilentAsr", QDate(2024, 5, 15), "15 May 2024 - 6 Thi Qidah 1445", false, false, 5}),
    [](const ::testing::TestParamInfo<DayCase> &i) { return std::string(i.param.name); });

} // namespace

namespace {

class Jumps : public SchedulerFixture {
protected:
    void SetUp() override
    {
        SchedulerFixture::SetUp();
        makeSounds(Regular + Fajer + QStringList{"AfterAthan.mp3", "Iqama.mp3"});
        setup.Sohour = "0";
        setup.Imsak = "0";
    }
    FakeSetup setup;
    CityValues city = amman();
    FakeSound sound;
    RecordingDisplay display;
};

TEST_F(Jumps, ClockSetForwardOrBackAcrossAPrayerOrMidnight)
{
    const QDate d(2024, 5, 15);
    setNow(QDateTime(d, QTime(11, 0)));
    MainScheduler s(setup, city, sound, nullptr, &display);
    s.setNeighbours(&neighbours);
    s.setProgramState(&program);
    s.readDatabase();
    s.StartTimers();
    auto &hub = Platform::TimerHub::instance();
    hub.advance(10000);
    const QTime zuhr = at(s.TimeText[1]);

    // forward over Zuhr: that athan is not caught up
    setNow(QDateTime(d, zuhr.addSecs(-60)));
    hub.advance(5000);
    setNow(QDateTime(d, zuhr.addSecs(2 * 60)));
    hub.advance(20000);
    EXPECT_TRUE(sound.plays.isEmpty());

    // back over Zuhr: its minute comes again and the athan sounds once
    setNow(QDateTime(d, zuhr.addSecs(-60)));
    hub.advance(10 * 60000);
    ASSERT_EQ(sound.plays.size(), 2);
    EXPECT_EQ(sound.plays[0].at.toString("HH:mm"), hhmm(zuhr));
    setNow(QDateTime(d, zuhr.addSecs(-60)));
    hub.advance(5 * 60000);
    EXPECT_EQ(sound.plays.size(), 2); // no second Zuhr athan for the same day
    EXPECT_EQ(s.CurrentState, 1);

    // over midnight and back: the date line and the times follow the day shown by the clock
    setNow(QDateTime(d.addDays(1), QTime(0, 10)));
    hub.advance(6000);
    EXPECT_EQ(display.of("date").back().text, "16 May 2024 - 7 Thi Qidah 1445");
    setNow(QDateTime(d, QTime(23, 0)));
    hub.advance(6000);
    EXPECT_EQ(display.of("date").back().text, "15 May 2024 - 6 Thi Qidah 1445");
    MainScheduler probe(setup, city, sound);
    probe.setProgramState(&program);
    probe.readDatabase();
    EXPECT_EQ(s.TimeText, probe.TimeText);
}

TEST_F(Jumps, APrayerThatANewCityMovesLaterSoundsAgainButNotTwiceAtItsNewMinute)
{
    const QDate d(2024, 5, 15);
    setNow(QDateTime(d, QTime(11, 0)));
    MainScheduler s(setup, city, sound, nullptr, &display);
    s.setNeighbours(&neighbours);
    s.setProgramState(&program);
    s.readDatabase();
    s.StartTimers();
    auto &hub = Platform::TimerHub::instance();
    hub.advance(10000);
    const QTime zuhr = at(s.TimeText[1]);
    setNow(QDateTime(d, zuhr.addSecs(-60)));
    hub.advance(5 * 60000);
    ASSERT_EQ(sound.plays.size(), 2); // the athan and the supplication after it
    EXPECT_EQ(sound.plays[0].at.time().toString("HH:mm"), hhmm(zuhr));

    // a city five degrees further west on the same meridian: its Zuhr comes some 20 minutes later
    city.LODeg = "30";
    city.LOMin = "56";
    s.readDatabase();
    const QTime later = at(s.TimeText[1]);
    ASSERT_GE(zuhr.secsTo(later), 19 * 60);
    setNow(QDateTime(d, later.addSecs(-60)));
    hub.advance(5 * 60000);
    ASSERT_EQ(sound.plays.size(), 4);
    EXPECT_EQ(sound.plays[2].at.time().toString("HH:mm"), hhmm(later));

    // the clock set back over the new minute: that athan is not called again
    setNow(QDateTime(d, later.addSecs(-60)));
    hub.advance(5 * 60000);
    EXPECT_EQ(sound.plays.size(), 4);
}

TEST_F(Jumps, DateLineInBothLanguagesAndItsForms)
{
    setNow(QDateTime(QDate(2024, 3, 9), QTime(10, 0)));
    MainScheduler s(setup, city, sound, nullptr, &display);
    s.setNeighbours(&neighbours);
    s.setProgramState(&program);
    s.SetupDate();
    EXPECT_EQ(s.lDate.Caption, "9 Mar 2024 - 28 Shaban 1445"); // no leading zero
    EXPECT_EQ(s.lDate.Tag, s.lDate.Caption);
    setup.TwoDates = 0;
    s.SetupDate();
    EXPECT_EQ(s.lDate.Caption, "9 Mar 2024");
    setup.Hijri = true;
    s.SetupDate();
    EXPECT_EQ(s.lDate.Caption, "28 Shaban 1445");
    setup.TwoDates = 1;
    setup.Arabic = true;
    s.SetupDate();
    EXPECT_EQ(s.lDate.Caption,
              QStringLiteral("9 ") + Sched::GregorianMonthName(3, true) + QStringLiteral(" 2024 - 28 ")
                  + Sched::HijriMonthName(8, true) + QStringLiteral(" 1445"));
    EXPECT_FALSE(s.lDate.Caption.contains("Mar"));
}

} // namespace

TEST_F(Jumps, AYesToTheAthanDownloadFetchesThePackOrSaysWhyNot)
{
    using AthanPack = SchedulerNeighbours::AthanPack;
    QFile::remove(QDir(home.path()).filePath("ATH_EGY1.mp3"));
    MainScheduler s(setup, city, sound, nullptr, &display);
    s.setNeighbours(&neighbours);
    s.setProgramState(&program);
    const struct {
        int answer;
        bool arabic;
        AthanPack pack;
        bool asked;     // the downloader was asked
        QString notice; // empty: no notice
        const char *file;
        bool signedPossible = true; // false: no download key
    } cases[] = {
        {6, false, AthanPack::Unavailable, true, "Downloading the Athan Files is not available yet", "ATH_MACCA1.mp3"},
        {6, true, AthanPack::Unavailable, true, QStringLiteral("تنزيل ملفات الاذان غير متوفر حاليا"), "ATH_MACCA1.mp3"},
        {7, false, AthanPack::Unavailable, false, QString(), "ATH_MACCA1.mp3"},
        {6, false, AthanPack::NotFetched, true, QString(), "ATH_MACCA1.mp3"},
        {6, false, AthanPack::Fetched, true, QString(), "ATH_EGY1.mp3"},
        // no download key: no question, whatever the answer would be, but the missing file
        // named with its folder, and what sounds instead
        {6, false, AthanPack::Fetched, false,
         QStringLiteral("The athan file ATH_EGY1.mp3 is missing from the program folder %1. Copy it back into "
                        "that folder, or choose another muezzin in Options. The Makkah athan sounds instead.")
             .arg(QDir::toNativeSeparators(home.path())),
         "ATH_MACCA1.mp3", false},
        {6, true, AthanPack::Fetched, false,
         QStringLiteral("ملف الاذان \u2066ATH_EGY1.mp3\u2069 غير موجود في مجلد البرنامج \u2066%1\u2069. انسخه الى "
                        "ذلك المجلد، او اختر مؤذنا آخر من الخيارات. يرفع اذان مكة بدلا منه.")
             .arg(QDir::toNativeSeparators(home.path())),
         "ATH_MACCA1.mp3", false}};
    for (const auto &c : cases) {
        msgBoxes.clearRecent();
        display.events.clear();
        neighbours.downloads = 0;
        neighbours.pack = c.pack;
        neighbours.signedPossible = c.signedPossible;
        display.askAnswer = c.answer;
        setup.Arabic = c.arabic;
        setup.Athan = 2; // the muezzin whose file is missing
        EXPECT_TRUE(s.SelectAthan(1).endsWith(c.file)) << c.file;
        // the choice falls back to the default muezzin unless the pack came
        EXPECT_EQ(setup.Athan, c.pack == AthanPack::Fetched && c.answer == 6 && c.signedPossible ? 2 : 0);
        EXPECT_EQ(neighbours.downloads, c.asked ? 1 : 0);
        EXPECT_EQ(display.of("ask").size(), c.signedPossible ? 1 : 0);
        // the question names the missing file too
        for (const Event &e : display.of("ask"))
            EXPECT_TRUE(e.text.contains(QStringLiteral("ATH_EGY1.mp3"))) << e.text.toStdString();
        if (c.notice.isEmpty()) {
            EXPECT_TRUE(msgBoxes.recent().isEmpty());
        } else {
            ASSERT_EQ(msgBoxes.recent().size(), 1);
            EXPECT_EQ(msgBoxes.recent().back().title, "Athan Files");
            EXPECT_EQ(msgBoxes.recent().back().prompt, c.notice);
        }
    }
}

TEST_F(Jumps, TheMinuteBlockHandsTheMemosAndTheAzkarOnAndANewDayItsOccasion)
{
    const QDate d(2024, 5, 15);
    setNow(QDateTime(d, QTime(23, 56, 30)));
    MainScheduler s(setup, city, sound, nullptr, &display);
    s.setNeighbours(&neighbours);
    s.setProgramState(&program);
    s.readDatabase();
    s.StartTimers();
    auto &hub = Platform::TimerHub::instance();
    hub.advance(60000); // 23:56 and 23:57: the first tick's new date line brings an occasion
    EXPECT_EQ(neighbours.memos, 2);
    EXPECT_EQ(neighbours.azkar, 0); // the reminder is off
    EXPECT_EQ(neighbours.occasions, 1);
    setup.Azkar = "5";
    hub.advance(3 * 60000); // 23:58, 23:59 and the new day's 00:00
    EXPECT_EQ(neighbours.memos, 5);
    EXPECT_EQ(neighbours.azkar, 3);
    EXPECT_EQ(neighbours.occasions, 2);

    // a scheduler the program gave no neighbours is a wiring fault, not a quiet minute
    MainScheduler bare(setup, city, sound);
    EXPECT_THROW(bare.neighbours(), std::logic_error);
}
