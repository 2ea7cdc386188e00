// The memo scheduler on a real memo table in virtual time: what falls due and when, what a due
// memo does, its next occurrence, and the memos found late.
#include "memodb.h"

#include "core/msgbox.h"
#include "platform/system/clock.h"
#include "scheduler/dates.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

QDateTime at(int y, int m, int d, int h, int mi, int s = 0) { return QDateTime(QDate(y, m, d), QTime(h, mi, s)); }

class Memos : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::setClock(&clock);
        msgBoxes.setHandler([this](const QString &text, int, const QString &title) {
            boxes << title + u':' + text;
            return 1;
        });
    }
    void TearDown() override
    {
        msgBoxes.setHandler({});
        Platform::setClock(nullptr);
    }
    // A scheduler that started at `start`, then the passes of each minute up to `until`.
    std::unique_ptr<MemoScheduler> startAt(const QDateTime &start)
    {
        clock.setNow(start);
        return std::make_unique<MemoScheduler>(db.name, outbox, actions);
    }
    void minutesUntil(MemoScheduler &m, const QDateTime &until)
    {
        while (clock.now() <= until) {
            m.CheckMemos();
            clock.advance(60000);
        }
    }

    Platform::VirtualClock clock;
    MemoDb db{QStringLiteral("memos-test")};
    Outbox::Store outbox{QStringLiteral("memos-test")};
    RecordingMemoActions actions;
    QStringList boxes;
    Common::MsgBoxes msgBoxes; // the test's own boxes, each recorded in boxes
};

TEST(MemoNextOccurrence, StepsByCalendarKeepingTheTimeOfDay)
{
    struct Case {
        QDateTime from;
        int occurring;
        QDateTime next;
    } cases[] = {
        {at(2024, 3, 19, 7, 30), 1, at(2024, 3, 20, 7, 30)},
        {at(2024, 12, 31, 23, 59), 1, at(2025, 1, 1, 23, 59)},
        {at(2024, 3, 19, 7, 30), 2, at(2024, 3, 26, 7, 30)},
        {at(2024, 3, 31, 9, 0), 3, at(2024, 4, 30, 9, 0)}, // the 31st to the 30th
        {at(2024, 1, 31, 9, 0), 3, at(2024, 2, 29, 9, 0)}, // to February's last day
        {at(2024, 2, 29, 9, 0), 3, at(2024, 3, 29, 9, 0)}, // and on from that day
        {at(2024, 2, 29, 9, 0), 4, at(2025, 2, 28, 9, 0)}, // 29 February to 28 February
        {at(1446, 2, 28, 8, 0), 1, at(1446, 3, 1, 8, 0)},  // Hijri numbers, Gregorian lengths
    };
    for (const Case &c : cases)
        EXPECT_EQ(MemoScheduler::NextOccurrence(c.from, c.occurring), c.next)
            << c.from.toString(Qt::ISODate).toStdString() << " kind " << c.occurring;
    for (int kind : {0, 5, -1})
        EXPECT_FALSE(MemoScheduler::NextOccurrence(at(2024, 3, 19, 7, 30), kind).isValid()) << kind;
}

TEST(MemoDates, ZeroPaddedIsoTextThatSortsInTimeOrder)
{
    EXPECT_EQ(MemoTable::DateText(at(2024, 3, 9, 7, 5, 42)), "2024-03-09 07:05:00");
    EXPECT_EQ(MemoTable::DateText(1446, 9, 15, 8, 30), "1446-09-15 08:30:00");
    EXPECT_LT(MemoTable::DateText(1446, 12, 30, 23, 59), MemoTable::DateText(at(1900, 1, 1, 0, 0)));
    MemoTable::DateParts p;
    ASSERT_TRUE(MemoTable::ReadDate("2024/05/01 08:30:00", p));
    EXPECT_EQ(p.year * 10000 + p.month * 100 + p.day, 20240501);
    EXPECT_FALSE(MemoTable::ReadDate("yesterday", p));
    EXPECT_FALSE(MemoTable::ReadDate("2024-13-01 08:30:00", p));
}

TEST_F(Memos, DueAtItsMinuteOnceWithItsActionsAndTheOutbox)
{
    db.add("2024-03-19 10:05:30", "seconds count as the next minute");
    db.add("2024-03-19 10:05:00", "tea", {{"Sound", 1}, {"SMS", 1}, {"Email", 1}});
    db.add("2024-03-19 10:05:00", "sound without notify", {{"Notify", 0}, {"Sound", 1}});
    auto m = startAt(at(2024, 3, 19, 10, 0, 10));
    minutesUntil(*m, at(2024, 3, 19, 10, 4, 10));
    EXPECT_TRUE(actions.balloons.isEmpty());

    m->CheckMemos(); // 10:05
    EXPECT_EQ(actions.bodies(), QStringList{"tea"});
    EXPECT_EQ(actions.beeps, 1);
    ASSERT_EQ(outbox.pending(Outbox::Kind::SMS).size(), 1);
    EXPECT_EQ(outbox.pending(Outbox::Kind::SMS)[0].message, "tea");
    EXPECT_EQ(outbox.pending(Outbox::Kind::Email).size(), 1);
    EXPECT_EQ(db.rows("tea"), QStringList{"2024-03-19 10:05:00 1"});
    EXPECT_EQ(db.rows("sound without notify"), QStringList{"2024-03-19 10:05:00 1"});

    clock.advance(60000); // 10:06
    m->CheckMemos();
    m->CheckMemos(); // a second pass in the same minute finds nothing left
    EXPECT_EQ(actions.bodies(), (QStringList{"tea", "seconds count as the next minute"}));
    EXPECT_EQ(actions.beeps, 1);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();

    // the notifier takes the waiting messages oldest first and removes each once sent
    outbox.add(Outbox::Kind::SMS, "second", clock.now());
    const QList<Outbox::Item> sms = outbox.pending(Outbox::Kind::SMS);
    ASSERT_EQ(sms.size(), 2);
    EXPECT_EQ(sms[1].message, "second");
    EXPECT_TRUE(outbox.remove(sms[0].id));
    EXPECT_EQ(outbox.pending(Outbox::Kind::SMS).size(), 1);
}

TEST_F(Memos, ProgramsStartWithArgumentsAndNoShellAndAFailureStillMarksDone)
{
    db.add("2024-03-19 09:00:00", "run",
           {{"Program", "  /usr/bin/notify-send \"Prayer soon\" x;rm -rf ~  "}, {"SMS", 1}, {"Quran", 1}});
    actions.programStarts = false;
    auto m = startAt(at(2024, 3, 19, 9, 0, 5));
    m->CheckMemos();
    ASSERT_EQ(actions.programs.size(), 1);
    EXPECT_EQ(actions.programs[0], (QStringList{"/usr/bin/notify-send", "Prayer soon", "x;rm", "-rf", "~"}));
    EXPECT_EQ(actions.quranOn, 1); // the later actions still ran
    EXPECT_EQ(outbox.pending(Outbox::Kind::SMS).size(), 1);
    EXPECT_EQ(db.rows("run"), QStringList{"2024-03-19 09:00:00 1"}); // done all the same
    EXPECT_TRUE(actions.logs.join('\n').contains("could not be started"));
    // and shown to the user as a note
    ASSERT_EQ(actions.failures.size(), 1);
    EXPECT_TRUE(actions.failures[0].startsWith("Memo program could not be started: "))
        << actions.failures[0].toStdString();
    clock.advance(60000);
    m->CheckMemos();
    EXPECT_EQ(actions.programs.size(), 1);
}

TEST_F(Memos, ShutdownOnceAfterBothPassesNeverForLateMemosNorEndingWhenRefused)
{
    db.add("2024-03-19 06:00:00", "missed shutdown", {{"Shutdown", 1}});
    db.add("2024-03-19 22:00:00", "off 1", {{"Shutdown", 1}});
    db.add("2024-03-19 22:00:00", "off 2", {{"Shutdown", 1}});
    auto m = startAt(at(2024, 3, 19, 8, 0));
    m->CheckMemos();
    EXPECT_EQ(actions.bodies(), QStringList{"missed shutdown"}); // acts, but does not power off
    EXPECT_EQ(actions.powerOffs, 0);

    actions.powerOffAccepted = false;
    clock.setNow(at(2024, 3, 19, 22, 0, 1));
    m->CheckMemos();
    EXPECT_EQ(actions.powerOffs, 1);   // two memos, one power-off
    EXPECT_EQ(actions.programEnds, 0); // refused: the program goes on
    EXPECT_EQ(actions.failures, QStringList{"Memo shutdown: the power-off was refused"}); // and says so

    db.add("2024-03-19 22:01:00", "off 3", {{"Shutdown", 1}});
    actions.powerOffAccepted = true;
    clock.advance(60000);
    m->CheckMemos();
    EXPECT_EQ(actions.powerOffs, 2);
    EXPECT_EQ(actions.programEnds, 1);

    // a login manager that takes its time: the pass does not wait for it, a shutdown memo meanwhile
    // asks nothing more, and the late refusal is shown with its reason
    actions.answerAtOnce = false;
    actions.failures.clear();
    db.add("2024-03-19 22:02:00", "off 4", {{"Shutdown", 1}});
    db.add("2024-03-19 22:03:00", "off 5", {{"Shutdown", 1}});
    clock.advance(60000);
    m->CheckMemos();
    EXPECT_EQ(actions.powerOffs, 3);
    ASSERT_TRUE(actions.unanswered);
    clock.advance(60000);
    m->CheckMemos();
    EXPECT_EQ(actions.powerOffs, 3);
    std::exchange(actions.unanswered, {})(false, QStringLiteral("the login manager did not answer"));
    EXPECT_EQ(actions.programEnds, 1);
    EXPECT_EQ(actions.failures,
              QStringList{"Memo shutdown: the power-off was refused (the login manager did not answer)"});
    actions.answerAtOnce = true;

    // a computer that slept through the memo's minute does not power off when it wakes
    db.add("2024-03-19 22:10:00", "asleep", {{"Shutdown", 1}});
    clock.setNow(at(2024, 3, 19, 23, 30));
    m->CheckMemos();
    EXPECT_EQ(actions.powerOffs, 3);
}

TEST_F(Memos, MissedMemosActOnceAndRepeatingOnesMoveToTheirNextTimeToCome)
{
    db.add("2024-03-10 07:30:00", "daily", {{"Occurring", 1}});
    db.add("2024-03-10 07:30:00", "daily strict", {{"Occurring", 1}, {"StrictDate", 1}});
    db.add("2024-03-18 20:00:00", "strict one-time", {{"StrictDate", 1}});
    db.add("2024-01-31 12:00:00", "monthly", {{"Occurring", 3}});
    db.add("2024-03-12 09:00:00", "weekly strict", {{"Occurring", 2}, {"StrictDate", 1}});
    auto m = startAt(at(2024, 3, 19, 8, 0));
    m->CheckMemos();
    clock.advance(60000);
    m->CheckMemos();
    // the daily ones act once, for today's 07:30, and the monthly one once, for 29 February; the
    // strict weekly one's latest occurrence up to now is 12 March, not today: it stays quiet
    // until today's, at 09:00
    EXPECT_EQ(actions.bodies(), (QStringList{"daily", "daily strict", "monthly"}));
    EXPECT_EQ(db.rows("daily"), (QStringList{"2024-03-10 07:30:00 1", "2024-03-20 07:30:00 0"}));
    EXPECT_EQ(db.rows("daily strict"), (QStringList{"2024-03-10 07:30:00 1", "2024-03-20 07:30:00 0"}));
    EXPECT_EQ(db.rows("strict one-time"), QStringList{"2024-03-18 20:00:00 1"});
    EXPECT_EQ(db.rows("monthly"), (QStringList{"2024-01-31 12:00:00 1", "2024-03-29 12:00:00 0"}));
    EXPECT_EQ(db.rows("weekly strict"), (QStringList{"2024-03-12 09:00:00 1", "2024-03-19 09:00:00 0"}));
    clock.setNow(at(2024, 3, 19, 9, 0, 3));
    m->CheckMemos();
    EXPECT_EQ(actions.bodies().last(), "weekly strict");
}

TEST_F(Memos, OldRowsAndHijriRowsAndTheCityChecks)
{
    // a row from before the later columns: no SMS, no program, strict (its day is today)
    db.add("2024-03-19 09:00:00", "old row",
           {{"Program", QVariant()},
            {"Shutdown", QVariant()},
            {"SMS", QVariant()},
            {"Email", QVariant()},
            {"Occurring", QVariant()},
            {"Quran", QVariant()},
            {"StrictDate", QVariant()}});
    std::int16_t hd = 0, hm = 0, hy = 0;
    ASSERT_TRUE(Sched::GetHijriDate(QDate(2024, 3, 19), hd, hm, hy));
    db.add(MemoTable::DateText(hy, hm, hd, 9, 0), "hijri", {{"Occurring", 3}, {"StrictDate", 1}});

    auto m = startAt(at(2024, 3, 19, 9, 0, 2));
    actions.cityPrompts = true;
    m->CheckMemos();
    EXPECT_TRUE(actions.balloons.isEmpty());
    actions.cityPrompts = false;
    m->CheckMemos();
    EXPECT_EQ(actions.bodies(), (QStringList{"old row", "hijri"}));
    // the Hijri memo's balloon names its Hijri month
    ASSERT_EQ(hm, 9);
    EXPECT_EQ(actions.balloons.value(1), QString::number(hd) + QStringLiteral(" Ramadan 1445 09:00:00|hijri"));
    EXPECT_TRUE(outbox.pending(Outbox::Kind::SMS).isEmpty());
    EXPECT_TRUE(actions.programs.isEmpty());
    EXPECT_EQ(db.rows("old row"), QStringList{"2024-03-19 09:00:00 1"});
    const QDate nextHijri = QDate(hy, hm, std::min<int>(hd, QDate(hy, hm, 1).daysInMonth())).addMonths(1);
    EXPECT_EQ(db.rows("hijri"),
              (QStringList{MemoTable::DateText(hy, hm, hd, 9, 0) + " 1",
                           MemoTable::DateText(QDateTime(nextHijri, QTime(9, 0))) + " 0"}));
}

TEST_F(Memos, AnUnreadableTableIsReportedAndRunsNothing)
{
    QSqlQuery(QSqlDatabase::database(db.name)).exec(QStringLiteral("DROP TABLE Memos"));
    auto m = startAt(at(2024, 3, 19, 9, 0));
    m->CheckMemos();
    ASSERT_EQ(boxes.size(), 1); // the Gregorian pass reports; the Hijri pass stays quiet
    EXPECT_TRUE(boxes[0].startsWith("SQL Select:"));
    EXPECT_TRUE(actions.balloons.isEmpty());
}

} // namespace
