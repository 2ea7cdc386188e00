// The memo editor's rules on a real main database: a day's memos listed by time (its last second
// included, the next day's first left out), a memo written, replaced at its minute, moved to a new
// minute, written again after the scheduler processed it, deleted after the question; Hijri
// numbers kept as they are; bad input refused with a message and the table unchanged; and the
// prayer-proximity check.
#include "calendar/memoeditor.h"
#include "core/database/recordset.h"
#include "core/database/schema.h"
#include "core/msgbox.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTime>

namespace {

struct FakeMemoHost : Calendar::MemoHost {
    FakeMemoHost()
    {
        EXPECT_TRUE(cn.Create(dir.filePath(QStringLiteral("Rovuzu.db"))));
        // the memo table as the schema upgrade makes it
        EXPECT_TRUE(DataBase::Schema::create(cn, DataBase::Schema::Kind::Main));
        EXPECT_TRUE(DataBase::Schema::upgradeMain(cn));
        rs.ActiveConnection = &cn;
        msgBoxes.setHandler([this](const QString &prompt, int, const QString &title) {
            reports << title + QStringLiteral(": ") + prompt;
            return 1;
        });
    }
    ~FakeMemoHost() override { msgBoxes.setHandler(nullptr); }
    // the host's own boxes: each is a report of the editor
    Common::MsgBoxes msgBoxes;

    bool OpArabic() const override { return arabic; }
    QString dateOrder() const override { return order; }
    DataBase::Recordset &rsMemos() override { return rs; }
    std::array<QString, 6> todayTimes() override { return times; }
    bool askYesNo(const QString &prompt, const QString &title) override
    {
        asked << title + QStringLiteral(": ") + prompt;
        return answerYes;
    }
    void tell(const QString &prompt, const QString &title) override { told << title + QStringLiteral(": ") + prompt; }

    void insert(const QString &mDate, const QString &note, int done = 0)
    {
        QSqlQuery q(cn.db());
        ASSERT_TRUE(
            q.prepare(QStringLiteral("INSERT INTO Memos (mDate, Notify, Sound, Done, Note) VALUES (?, 1, 0, ?, ?)")));
        q.addBindValue(mDate);
        q.addBindValue(done);
        q.addBindValue(note);
        ASSERT_TRUE(q.exec());
    }
    // every row as "mDate|Note|Done|Notify|Sound|SMS|Email|Shutdown|Quran|StrictDate|Occurring|Program"
    QStringList rows()
    {
        QSqlQuery q(cn.db());
        q.exec(QStringLiteral("SELECT mDate, Note, Done, Notify, Sound, SMS, Email, Shutdown, Quran, StrictDate, "
                              "Occurring, Program FROM Memos ORDER BY mDate, rowid"));
        QStringList out;
        while (q.next()) {
            QStringList f;
            for (int i = 0; i < 12; ++i)
                f << q.value(i).toString();
            out << f.join(u'|');
        }
        return out;
    }

    QTemporaryDir dir;
    DataBase::Connection cn{QStringLiteral("memoeditor_test")};
    DataBase::Recordset rs;
    bool arabic = false;
    QString order = QStringLiteral("1"); // day/month/year
    std::array<QString, 6> times{};
    bool answerYes = true;
    QStringList asked, told, reports;
};

TEST(MemoEditor, ListsTheDayByTimeWithItsLastSecondAndShowsTheFirstMemo)
{
    FakeMemoHost host;
    host.insert(QStringLiteral("2025-03-12 18:00:00"), QStringLiteral("evening"));
    host.insert(QStringLiteral("2025-03-12 07:15:00"), QStringLiteral("morning"), 1);
    host.insert(QStringLiteral("2025-03-12 23:59:59"), QStringLiteral("last second"));
    host.insert(QStringLiteral("2025-03-13 00:00:00"), QStringLiteral("next day"));
    host.insert(QStringLiteral("2025-03-11 12:00:00"), QStringLiteral("day before"));
    Calendar::MemoEditor e(host);
    e.setDate(QStringLiteral("12/3/2025"));
    EXPECT_EQ(e.mList, (QStringList{"07:15 morning", "18:00 evening", "23:59 last second"}));
    EXPECT_EQ(e.mListIndex, 0);
    EXPECT_EQ(e.txtTime, "07:15");
    EXPECT_EQ(e.txtMemo, "morning");
    EXPECT_EQ(e.sMemo, Calendar::MemoStatus::Done);
    e.mList_Click(1);
    EXPECT_EQ(e.txtMemo, "evening");
    EXPECT_EQ(e.sMemo, Calendar::MemoStatus::Pending);

    // a day without memos leaves the fields as they were; New clears them
    e.setDate(QStringLiteral("14/3/2025"));
    EXPECT_TRUE(e.mList.isEmpty());
    EXPECT_EQ(e.txtMemo, "evening");
    e.cmdNew_Click();
    EXPECT_EQ(e.txtMemo, "");
    EXPECT_EQ(e.txtTime, "");
    EXPECT_TRUE(e.chkNotify);
    EXPECT_EQ(e.sMemo, Calendar::MemoStatus::New);
    EXPECT_TRUE(host.reports.isEmpty()) << host.reports.join('\n').toStdString();
}

TEST(MemoEditor, ApplyWritesReplacesAtItsMinuteAndAddsAtANewOne)
{
    FakeMemoHost host;
    host.order = QStringLiteral("0"); // month/day/year
    Calendar::MemoEditor e(host);
    e.setDate(QStringLiteral("3/12/2025"));
    e.cmdNew_Click();
    e.txtTime = QStringLiteral("8:30");
    e.txtMemo = QStringLiteral("Call the family");
    e.txtProgram = QStringLiteral("  /usr/bin/true --flag  ");
    e.chkSound = e.chkSMS = e.chkStrict = true;
    e.Occurring = 3;
    ASSERT_TRUE(e.cmdApply_Click());
    EXPECT_EQ(host.rows(), QStringList{"2025-03-12 08:30:00|Call the family|0|1|1|1|0|0|0|1|3|/usr/bin/true --flag"});
    EXPECT_EQ(e.mList, QStringList{"08:30 Call the family"});
    EXPECT_EQ(e.sMemo, Calendar::MemoStatus::Pending);

    // the same minute again: the memo is replaced, no second one
    e.txtMemo = QStringLiteral("Call the family now");
    e.chkSMS = false;
    ASSERT_TRUE(e.cmdApply_Click());
    EXPECT_EQ(host.rows(),
              QStringList{"2025-03-12 08:30:00|Call the family now|0|1|1|0|0|0|0|1|3|/usr/bin/true --flag"});

    // another minute: a second memo; the first stays, and the day's earliest is shown
    e.txtTime = QStringLiteral("09:45");
    e.txtMemo = QStringLiteral("Later");
    ASSERT_TRUE(e.cmdApply_Click());
    EXPECT_EQ(host.rows().size(), 2);
    EXPECT_EQ(e.mList, (QStringList{"08:30 Call the family now", "09:45 Later"}));
    EXPECT_EQ(e.txtMemo, "Call the family now");

    // a processed memo written again is due again
    QSqlQuery(host.cn.db()).exec(QStringLiteral("UPDATE Memos SET Done = 1"));
    e.mList_Click(1);
    EXPECT_EQ(e.sMemo, Calendar::MemoStatus::Done);
    ASSERT_TRUE(e.cmdApply_Click());
    EXPECT_TRUE(host.rows()[1].startsWith("2025-03-12 09:45:00|Later|0|"));

    // a memo without text or program is written with empty texts
    e.cmdNew_Click();
    e.txtTime = QStringLiteral("10:15");
    ASSERT_TRUE(e.cmdApply_Click());
    EXPECT_TRUE(host.rows().contains("2025-03-12 10:15:00||0|1|0|0|0|0|0|0|0|"))
        << host.rows().join('\n').toStdString();
    EXPECT_TRUE(host.reports.isEmpty()) << host.reports.join('\n').toStdString();
}

TEST(MemoEditor, HijriNumbersAreKeptAsTheCalendarShowsThem)
{
    FakeMemoHost host;
    Calendar::MemoEditor e(host);
    // 30 Safar: no Gregorian date, still a day of the Hijri month
    for (const auto &[box, stored] :
         {std::pair{"15/9/1446", "1446-09-15 08:30:00"}, std::pair{"1/10/1446", "1446-10-01 08:30:00"},
          std::pair{"30/2/1446", "1446-02-30 08:30:00"}}) {
        e.setDate(QString::fromLatin1(box));
        e.cmdNew_Click();
        e.txtTime = QStringLiteral("08:30");
        e.txtMemo = QString::fromLatin1(box);
        ASSERT_TRUE(e.cmdApply_Click()) << box;
        EXPECT_EQ(e.mList, QStringList{QStringLiteral("08:30 ") + QString::fromLatin1(box)}) << box;
        EXPECT_TRUE(host.rows().filter(QString::fromLatin1(stored)).size() == 1) << box;
    }
}

TEST(MemoEditor, BadInputIsRefusedWithAMessageAndTheTableUnchanged)
{
    FakeMemoHost host;
    Calendar::MemoEditor e(host);
    e.setDate(QStringLiteral("12/3/2025"));
    struct Case {
        const char *time;
        QString program;
        bool arabic;
        const char *said;
    };
    const Case cases[] = {
        {"25:10", QString(), false, "is not a time of day"},
        {"", QString(), false, "is not a time of day"},
        {"half past", QString(), true, "ليس وقتا صحيحا"},
        {"08:30", QString(129, u'x'), false, "longer than 128"},
    };
    for (const Case &c : cases) {
        host.reports.clear();
        host.arabic = c.arabic;
        e.txtTime = QString::fromUtf8(c.time);
        e.txtProgram = c.program;
        EXPECT_FALSE(e.cmdApply_Click()) << c.time;
        ASSERT_EQ(host.reports.size(), 1) << c.time;
        EXPECT_TRUE(host.reports[0].startsWith("Add Memo: ")) << host.reports[0].toStdString();
        EXPECT_TRUE(host.reports[0].contains(QString::fromUtf8(c.said))) << host.reports[0].toStdString();
    }
    // a program of exactly 128 characters fits
    e.txtTime = QStringLiteral("08:30");
    e.txtProgram = QString(128, u'x');
    host.reports.clear();
    EXPECT_TRUE(e.cmdApply_Click()) << host.reports.join('\n').toStdString();
    EXPECT_EQ(host.rows().size(), 1);

    // no day in the box
    Calendar::MemoEditor none(host);
    none.txtTime = QStringLiteral("08:30");
    EXPECT_FALSE(none.cmdApply_Click());
    EXPECT_EQ(host.rows().size(), 1);
}

TEST(MemoEditor, DeleteAsksAndActsOnlyOnTheOneMemoOfItsMinute)
{
    FakeMemoHost host;
    host.insert(QStringLiteral("2025-03-12 08:30:00"), QStringLiteral("keep or go"));
    host.insert(QStringLiteral("2025-03-12 10:00:00"), QStringLiteral("twin a"));
    host.insert(QStringLiteral("2025-03-12 10:00:00"), QStringLiteral("twin b"));
    Calendar::MemoEditor e(host);
    e.setDate(QStringLiteral("12/3/2025"));
    EXPECT_EQ(e.txtMemo, "keep or go");

    host.answerYes = false;
    EXPECT_FALSE(e.cmdDel_Click());
    EXPECT_EQ(host.asked, QStringList{"Delete: Do You Want To Delete?"});
    EXPECT_EQ(host.rows().size(), 3);

    // two memos on one minute: neither is shown nor deleted
    e.mList_Click(1);
    EXPECT_EQ(e.txtMemo, "keep or go");
    e.txtTime = QStringLiteral("10:00");
    host.asked.clear();
    EXPECT_FALSE(e.cmdDel_Click());
    EXPECT_TRUE(host.asked.isEmpty());
    // a minute without a memo asks nothing
    e.txtTime = QStringLiteral("11:00");
    EXPECT_FALSE(e.cmdDel_Click());
    EXPECT_TRUE(host.asked.isEmpty());

    host.answerYes = true;
    host.arabic = true;
    e.txtTime = QStringLiteral("08:30");
    EXPECT_TRUE(e.cmdDel_Click());
    EXPECT_EQ(host.asked, QStringList{QStringLiteral("Delete: هل تريد الالغاء؟")});
    EXPECT_EQ(host.rows().size(), 2);
    EXPECT_EQ(e.mList, (QStringList{"10:00 twin a", "10:00 twin b"}));
}

TEST(MemoEditor, ATimeNearAPrayerIsPointedOut)
{
    // Fajr, Zuhr, Asr, Maghrib, Isha, Sunrise
    const std::array<QString, 6> day{"05:10", "12:30", "15:45", "18:20", "18:45", "06:30"};
    struct Case {
        const char *time;
        int prayer;
    };
    const Case cases[] = {
        {"12:10", 1},  {"12:00", -1}, {"12:59", 1},  {"13:00", -1},
        {"12:01", 1},  {"04:50", 0},  {"05:40", -1}, {"18:30", 3}, // near Maghrib and Isha: Maghrib
        {"06:30", -1},                                             // Sunrise is never compared
    };
    for (const Case &c : cases)
        EXPECT_EQ(Calendar::NearPrayer(QTime::fromString(QString::fromLatin1(c.time), "HH:mm"), day), c.prayer)
            << c.time;
    // across midnight: 23:50 lies 20 minutes before a Fajr at 00:10, 23:40 lies 30
    const std::array<QString, 6> lateNight{"00:10", "", "", "", "", ""};
    EXPECT_EQ(Calendar::NearPrayer(QTime(23, 50), lateNight), 0);
    EXPECT_EQ(Calendar::NearPrayer(QTime(23, 40), lateNight), -1);
    EXPECT_EQ(Calendar::NearPrayer(QTime(0, 30), lateNight), 0);
    const std::array<QString, 6> beforeMidnight{"", "", "", "", "23:55", ""};
    EXPECT_EQ(Calendar::NearPrayer(QTime(0, 20), beforeMidnight), 4);

    FakeMemoHost host;
    host.times = day;
    Calendar::MemoEditor e(host);
    e.txtTime = QStringLiteral("12:10:00");
    EXPECT_EQ(e.txtTime_LostFocus(), 1);
    EXPECT_EQ(e.txtTime, "12:10");
    EXPECT_EQ(host.told, QStringList{"Ruruz Times: Ruruz Zuhtr Time\r\n\r\n12:30"});
    host.told.clear();
    host.arabic = true;
    e.txtTime = QStringLiteral("4:55");
    EXPECT_EQ(e.txtTime_LostFocus(), 0);
    EXPECT_EQ(e.txtTime, "04:55");
    EXPECT_EQ(host.told, QStringList{QStringLiteral("Ruruz Times: موعد صلاة الفجر\r\n\r\n05:10")});
    // an empty box or no time: no warning, the text as typed
    host.told.clear();
    for (const char *t : {"", "soon"}) {
        e.txtTime = QString::fromLatin1(t);
        EXPECT_EQ(e.txtTime_LostFocus(), -1);
        EXPECT_EQ(e.txtTime, QString::fromLatin1(t));
    }
    EXPECT_TRUE(host.told.isEmpty());
}

} // namespace
