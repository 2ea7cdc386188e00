// The notifier's engine on a city of its own: the city's clock, the times it shows, the queues a
// day fills, the pump against real peers, the queues kept in the outbox from one run to the
// next, and its settings with the password kept apart.
#include "core/helpers/dates.h"
#include "messaging/notifier.h"
#include "peers.h"
#include "platform/devices/password.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"
#include "platform/system/timerhub.h"

#include <functional>

#include <QFile>
#include <QJsonArray>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Messaging;

namespace {

// The tests run the notifier through FakeHost, which answers from plain fields what is asked about
// place, summer time, calendar rows and outbox, so a test fills those fields before it calls
// Form_Load. The fixture puts one virtual clock under both the platform clock and the timer hub;
// advancing the hub then walks the city through its minutes and fills qSMS and qEmail without
// waiting. The two pump tests leave virtual time, call Stop and then run Timer2_Timer by hand
// against local peers. What comes out is read back from the queues, the shown times, the settings
// file, the secret store and the peers.
struct Rules final : Common::CityRules {
    bool sum = false;
    bool chkSumEna() const override { return sum; }
    int cmbSumFrom() const override { return 0; }
    int cmbSumTo() const override { return 0; }
    void setTxtSumDay1(int) override {}
    void setTxtSUMDay2(int) override {}
};

// A city by Jeddah, or whatever a test makes of it.
class FakeHost final : public NotifierHost {
public:
    FakeHost()
    {
        t.txtLODeg = QStringLiteral("39"), t.txtLOMin = QStringLiteral("10"), t.txtLOSec = QStringLiteral("0");
        t.txtLADeg = QStringLiteral("21"), t.txtLAMin = QStringLiteral("30"), t.txtLASec = QStringLiteral("0");
        t.txtRefDeg = QStringLiteral("45"), t.txtRefMin = QStringLiteral("0");
        t.txtAltitude = QStringLiteral("300");
        // The offset is text in hours and may be negative or have a fraction, as "5.5" for 330
        // minutes.
        t.txtGMT = QStringLiteral("3");
        t.txtTwilightDeg1 = QStringLiteral("18.5"), t.txtTwilightMin1 = QStringLiteral("0");
        t.txtTwilightDeg2 = QStringLiteral("17"), t.txtTwilightMin2 = QStringLiteral("0");
        t.txtSumDay1 = QStringLiteral("1"), t.txtSUMMon1 = QStringLiteral("3");
        t.txtSUMDay2 = QStringLiteral("31"), t.txtSUMMon2 = QStringLiteral("10");
        t.txtTimeDiff = QStringLiteral("0");
    }
    Common::CityTexts t;
    Rules rules;
    bool fixed = false;
    // A row has the order of the notifier's RT: the five prayers first and sunrise last, at index
    // 5.
    QList<std::array<QTime, 6>> rows;
    QStringList reports;

    bool closing() override { return false; }
    bool arabic() override { return false; }
    QList<Country> countries() override
    {
        return {{QStringLiteral("Saudi Arabia"), 966}, {QStringLiteral("Jordan"), 962}};
    }
    QStringList cities(const QString &country) override
    {
        return country == QLatin1String("Saudi Arabia")
            ? QStringList{QStringLiteral("Makkah"), QStringLiteral("Jeddah")}
            : QStringList{QStringLiteral("Amman")};
    }
    // The names are ignored, so the place stays what the test put in t even after another country
    // is selected.
    bool loadCity(const QString &, const QString &) override { return true; }
    Common::CityTexts cityTexts() override
    {
        Common::CityTexts c = t;
        // Summer time can be asked for here or through cityRules(). Both answers come from
        // rules.sum, so a test sets that one flag and they cannot disagree.
        c.chkSumEna = rules.sum;
        return c;
    }
    Common::CityRules &cityRules() override { return rules; }
    void showCity() override {}
    bool fixedTimes() override { return fixed; }
    QString ishaDelay() override { return QStringLiteral("0"); }
    QString currentCountry() override { return QStringLiteral("Saudi Arabia"); }
    QString currentCity() override { return QStringLiteral("Makkah"); }
    QString proxyHost() override { return {}; }
    QString proxyPort() override { return {}; }
    std::function<QList<std::array<QTime, 6>>(int month, int day)> rowsOf; // when set, rows by day
    // The lookup itself succeeds each time, so only the number of rows tells the notifier whether
    // the table can be used for a day.
    QList<std::array<QTime, 6>> calendarRows(qint64, int month, int day, bool &ok) override
    {
        ok = true;
        return rowsOf ? rowsOf(month, day) : rows;
    }
    QString defaultSmsService() override { return {}; }
    void report(const QString &title, const QString &text) override { reports << title + QLatin1Char('|') + text; }
    // Null unless a test sets it, and the queues then live in the notifier alone. The host does
    // not own the store, so the test that sets it must keep it alive while a notifier uses it.
    Outbox::Store *box = nullptr;
    Outbox::Store *outbox() override { return box; }
};

class NotifierTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::Secrets::setSecretServiceEnabled(false);
        // The settings file and the password are kept in two places, and both must go. Otherwise
        // one test's options or password would be loaded by the next one's Form_Load in place of
        // the defaults.
        QFile::remove(Platform::Paths::inProgram(QStringLiteral("Rovuzu.ini")));
        Platform::Secrets::remove(Notifier::PasswordKey());
        Platform::setClock(&clock);
        Platform::TimerHub::instance().useVirtualTime(&clock);
    }
    void TearDown() override
    {
        // The hub and the platform were given the address of the fixture's clock, which dies with
        // the fixture, so both must let go of it here.
        Platform::TimerHub::instance().useVirtualTime(nullptr);
        Platform::setClock(nullptr);
    }
    // This is half past a minute in the machine's own zone. The city's time therefore depends on
    // where the test runs, and the tests take it from CityNow() instead of assuming it.
    Platform::VirtualClock clock{QDateTime(QDate(2026, 6, 10), QTime(0, 0, 30))};
    FakeHost host;
};

TEST_F(NotifierTest, TheCityClockIsUtcMovedToTheCitysOffsetAndSummerTime)
{
    struct Case {
        const char *gmt;
        bool summer;
        int minutes;
    };
    // The minutes are the offset times 60, plus 60 in summer: -5 hours in summer is -300 + 60 =
    // -240.
    const Case cases[] = {{"3", false, 180}, {"5.5", false, 330}, {"-5", true, -240}, {"0", false, 0}};
    for (const Case &c : cases) {
        host.t.txtGMT = QString::fromLatin1(c.gmt);
        host.rules.sum = c.summer;
        // The clock is asked without a Form_Load, so the offset has to come from the host's texts
        // and rules alone.
        Notifier n(host);
        const QDateTime utc = clock.now().toUTC();
        const QDateTime city = n.CityNow();
        // The city's date and time are relabelled as UTC so that the wall clock is compared,
        // whatever zone CityNow() attaches to its result. With "3" it must read 10800 seconds
        // ahead of UTC.
        EXPECT_EQ(QDateTime(city.date(), city.time(), Qt::UTC), utc.addSecs(c.minutes * 60)) << c.gmt;
    }
}

TEST_F(NotifierTest, ADayQueuesFivePrayerTextsAndEachDailySummaryAtItsOwnTime)
{
    Notifier n(host);
    n.Form_Load();
    EXPECT_EQ(n.country(), QStringLiteral("Saudi Arabia"));
    EXPECT_EQ(n.city(), QStringLiteral("Makkah"));
    ASSERT_FALSE(n.RT[1].isEmpty());
    // Option 1 queues a text at each prayer, option 2 one summary a day at the typed time. Using a
    // different one for each channel tests both in the same day.
    n.opSMS = 1;
    n.opEmail = 2;
    n.txtEmailTime = QStringLiteral(" 09:00 "); // trimmed, it fires
    // one whole day of the city's clock, from just after its midnight
    const QDateTime start = n.CityNow();
    // Moves to one second past the city's next midnight. From 03:00:30, which is 10830 seconds
    // into the day, it adds 75570 seconds and one more, giving 00:00:01.
    clock.advance((24 * 3600 - (start.time().msecsSinceStartOfDay() / 1000)) * 1000LL + 1000);
    const QDateTime midnight = n.CityNow();
    // The queues are emptied here so that the counts below belong to this one day.
    n.cmdDelMsgs_Click();
    Platform::TimerHub::instance().advance(24LL * 3600 * 1000);
    const QStringList names = {QStringLiteral("Fajer"), QStringLiteral("Zuhr"), QStringLiteral("Asr"),
                               QStringLiteral("Maghrib"), QStringLiteral("Isha")};
    // Five and not six: sunrise is among the shown times but gets no text of its own.
    ASSERT_EQ(n.qSMS.size(), 5) << qPrintable(n.qSMS.join(QLatin1Char('\n'))) << qPrintable(midnight.toString());
    for (int i = 0; i < 5; ++i) {
        // RT is shown on a twelve-hour clock while the queued text uses 24 hours, so the expected
        // time is converted: "09:25 pm" becomes 21:25, but "12:20 pm" stays 12:20.
        QTime t = QTime::fromString(n.RT[i].left(5), QStringLiteral("hh:mm"));
        if (n.RT[i].contains(QLatin1String("pm")) && t.hour() != 12)
            t = t.addSecs(12 * 3600);
        const QString shown24 = t.toString(QStringLiteral("HH:mm"));
        EXPECT_EQ(n.qSMS[i],
                  QStringLiteral("Saudi Arabia/Makkah Ruruz ") + names[i] + QLatin1Char(' ') + shown24
                      + QStringLiteral(" Qibla ") + n.Qibla);
    }
    // The summary must be queued once, although its minute lasts sixty seconds.
    ASSERT_EQ(n.qEmail.size(), 1);
    EXPECT_EQ(n.qEmail[0], n.DailyText());
    // The summary puts sunrise second, in the order of the day, although RT keeps it last.
    EXPECT_TRUE(n.qEmail[0].startsWith(QStringLiteral("Saudi Arabia/Makkah Fajer ") + n.RT[0]
                                       + QStringLiteral(" Sunrize ") + n.RT[5]));

    // a daily time typed without its leading zero never matches; one with seconds does
    n.cmdDelMsgs_Click();
    n.opSMS = 2;
    n.txtSMSTime = QStringLiteral("9:00");
    n.txtEmailTime = QStringLiteral("09:00:30");
    // The last run ended just after a midnight, so this one again passes nine o'clock exactly
    // once.
    Platform::TimerHub::instance().advance(24LL * 3600 * 1000);
    EXPECT_TRUE(n.qSMS.isEmpty());
    EXPECT_EQ(n.qEmail.size(), 1);
}

TEST_F(NotifierTest, UnseenTheCityClockIsReadEachMinuteSeenEachSecond)
{
    Notifier n(host);
    n.Form_Load();
    int reads = 0;
    // Counts the ticks of Timer1, which stand for looks at the clock, so the test sees how often
    // the notifier wakes and not only what it shows.
    QObject::connect(&n.Timer1, &Platform::HubTimer::timeout, [&reads] { ++reads; });
    const auto shownNow = [&n] { return n.CityNow().toString(QStringLiteral("HH:mm:ss")); };
    QStringList minutes;
    // Ten minutes in steps of one second, noting CityTime only when it changes. Starting at half
    // past a minute, the run crosses ten minute boundaries and so meets eleven different minutes.
    for (int i = 0; i < 10 * 60; ++i) {
        Platform::TimerHub::instance().advance(1000);
        if (minutes.isEmpty() || minutes.last() != n.CityTime)
            minutes << n.CityTime;
    }
    // every minute of the city is still handled, each by one look
    EXPECT_EQ(minutes.size(), 11) << minutes.join(u' ').toStdString();
    // About one tick a minute is allowed, where a timer running each second would give 600.
    EXPECT_GE(reads, 10);
    EXPECT_LE(reads, 11);

    n.setWatched(true);
    // Being watched must refresh the shown time at once, before any tick, or the window would open
    // on a time up to a minute old.
    EXPECT_EQ(n.CurrentTime, shownNow());
    reads = 0;
    for (int i = 0; i < 5; ++i) {
        Platform::TimerHub::instance().advance(1000);
        EXPECT_EQ(n.CurrentTime, shownNow());
    }
    EXPECT_EQ(reads, 5);

    n.setWatched(false);
    reads = 0;
    // Five minutes may take five ticks and one more for the change back from seconds to minutes.
    Platform::TimerHub::instance().advance(5 * 60 * 1000);
    EXPECT_LE(reads, 6);
}

TEST_F(NotifierTest, TheFixedTableMovesEveryTimeByTheCitysOffsetAndSummerHour)
{
    host.fixed = true;
    host.rules.sum = true;
    host.t.txtTimeDiff = QStringLiteral("5");
    // The offset of 5 minutes and the summer hour add 65 minutes to each entry: 04:30 becomes
    // 05:35, 20:20 becomes 21:25 and sunrise at 05:50 becomes 06:55.
    host.rows = {{QTime(4, 30), QTime(12, 20), QTime(15, 40), QTime(18, 50), QTime(20, 20), QTime(5, 50)}};
    Notifier n(host);
    n.Form_Load();
    EXPECT_EQ(n.RT[0], QStringLiteral("05:35 am"));
    EXPECT_EQ(n.RT[5], QStringLiteral("06:55 am"));
    EXPECT_EQ(n.RT[4], QStringLiteral("09:25 pm"));
    EXPECT_EQ(n.RTMarked, (std::array<bool, 6>{}));
    // two rows for the day: calculated instead
    host.rows << host.rows.front();
    // One row is needed for a day. With two the table is ambiguous, and the times must come from
    // the place's coordinates, so they no longer match the table's.
    n.GetCityTimes(false);
    EXPECT_NE(n.RT[0], QStringLiteral("05:35 am"));
}

// An Isha after midnight is the evening before's: in the city's first hours the Isha text goes
// out at the minute of the evening before's Isha, once, and not at the minute of the coming
// evening's.
TEST_F(NotifierTest, AnIshaAfterMidnightGoesOutAtTheEveningsMinute)
{
    host.fixed = true;
    host.rules.sum = true; // the table's 23:08 and 23:09 are 00:08 and 00:09 on the clock
    const QDate day(2026, 6, 11);
    // The year is taken from day because the callback gets only month and day. Dates before 11
    // June have Isha at 23:08 and later ones at 23:09, so the minute in a queued text tells which
    // evening it came from.
    host.rowsOf = [day](int month, int d) {
        const QTime isha = QDate(day.year(), month, d) < day ? QTime(23, 8) : QTime(23, 9);
        return QList<std::array<QTime, 6>>{
            {QTime(4, 30), QTime(12, 20), QTime(15, 40), QTime(19, 50), isha, QTime(5, 50)}};
    };
    Notifier n(host);
    n.Form_Load();
    n.opSMS = 1;
    n.opEmail = 0;
    const QDateTime start = n.CityNow();
    // The city must still be on 10 June here, or the next midnight would not open 11 June, the day
    // on which the two Isha minutes part.
    ASSERT_EQ(start.date(), day.addDays(-1)) << qPrintable(start.toString());
    clock.advance((24 * 3600 - (start.time().msecsSinceStartOfDay() / 1000)) * 1000LL + 1000);
    n.cmdDelMsgs_Click();
    // Stopping a minute short leaves the city at 23:59:01 on 11 June. RT still shows that day's
    // Isha, 00:09, which falls after the run, so the only Isha due within it is the 00:08 of the
    // evening before.
    Platform::TimerHub::instance().advance(24LL * 3600 * 1000 - 60000);
    EXPECT_EQ(n.RT[4], QStringLiteral("00:09"));
    QStringList isha;
    for (const QString &m : n.qSMS)
        if (m.contains(QLatin1String(" Isha ")))
            isha << m;
    EXPECT_EQ(isha, QStringList{QStringLiteral("Saudi Arabia/Makkah Ruruz Isha 00:08 Qibla ") + n.Qibla});
    // The other four prayers and one Isha; a sixth text would mean that 00:09 had fired as well.
    EXPECT_EQ(n.qSMS.size(), 5);
}

TEST_F(NotifierTest, AnUnreadablePlaceIsReportedAtLoadButNotEveryMinute)
{
    // An empty text cannot be read as a number, so the place has no times to calculate.
    host.t.txtLOSec = QString();
    Notifier n(host);
    n.Form_Load();
    ASSERT_EQ(host.reports.size(), 1);
    EXPECT_TRUE(host.reports[0].startsWith(QLatin1String("Email/SMS Calc|")));
    n.opSMS = 1;
    // In these 180 minutes the calculation keeps failing, but it must neither repeat the report
    // nor queue a text without a time.
    Platform::TimerHub::instance().advance(3 * 3600 * 1000);
    EXPECT_EQ(host.reports.size(), 1);
    EXPECT_TRUE(n.qSMS.isEmpty());
}

TEST_F(NotifierTest, SettingsSurviveApplyAndThePasswordStaysOutOfTheFile)
{
    {
        Notifier n(host);
        n.Form_Load();
        // With no settings file, the defaults are 10:00 and option 0, which sends nothing.
        EXPECT_EQ(n.txtSMSTime, QStringLiteral("10:00"));
        EXPECT_EQ(n.opSMS, 0);
        n.SelectCountry(QStringLiteral("Jordan"));
        n.txtUser = QStringLiteral("ali");
        // The blanks at the ends are dropped on the way, while & and = must come back unchanged,
        // as the second notifier checks.
        n.txtPass = QStringLiteral(" s3cret&= ");
        n.txtMobile = QStringLiteral("++962790000000");
        // Leaving the field is what cleans the number, taking off the plus signs before Apply
        // writes it.
        n.txtMobile_LostFocus();
        n.opSMS = 1;
        n.opEmail = 2;
        ASSERT_TRUE(n.Apply());
    }
    QFile ini(Platform::Paths::inProgram(QStringLiteral("Rovuzu.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    EXPECT_FALSE(text.contains("s3cret"));
    EXPECT_FALSE(text.toLower().contains("pass="));
    EXPECT_TRUE(text.contains("SMS Option=1"));
    EXPECT_TRUE(text.contains("Mobile=962790000000"));
    Notifier again(host);
    again.Form_Load();
    EXPECT_EQ(again.country(), QStringLiteral("Jordan"));
    // Amman was never chosen by name: selecting Jordan took its city from the host's list, and
    // that choice was saved too.
    EXPECT_EQ(again.city(), QStringLiteral("Amman"));
    EXPECT_EQ(again.txtPass, QStringLiteral("s3cret&="));
    EXPECT_EQ(again.opSMS, 1);
    EXPECT_EQ(again.opEmail, 2);

    // a coded password of an older file moves into the secret store
    Platform::Secrets::remove(Notifier::PasswordKey());
    Platform::ProfileFile(ini.fileName())
        .write(QStringLiteral("Messages"), QStringLiteral("Pass"),
               EncryptDecrypt::EncodePassword(QStringLiteral("old")));
    Notifier old(host);
    old.Form_Load();
    EXPECT_EQ(old.txtPass, QStringLiteral("old"));
    EXPECT_EQ(Platform::Secrets::read(Notifier::PasswordKey()), QStringLiteral("old"));
    // The move also empties the file's entry, so the coded password does not stay behind.
    EXPECT_TRUE(
        Platform::ProfileFile(ini.fileName()).read(QStringLiteral("Messages"), QStringLiteral("Pass")).isEmpty());

    // Anything that is not a known option, whether out of range or not a number, falls back to 0
    // and so to sending nothing.
    EXPECT_EQ(Notifier::OptionOf(QStringLiteral("2")), 2);
    EXPECT_EQ(Notifier::OptionOf(QStringLiteral("7")), 0);
    EXPECT_EQ(Notifier::OptionOf(QStringLiteral("x")), 0);
}

TEST_F(NotifierTest, ThePumpSendsEachTextOnceAndKeepsOnlyTheFailedOnes)
{
    Platform::TimerHub::instance().useVirtualTime(nullptr); // the peers answer in real time
    Peer web(QStringLiteral("web"));
    Peer mail(QStringLiteral("smtp"));
    // Port 0 means that the peer is not listening, and the sends below would then fail for the
    // wrong reason.
    ASSERT_NE(web.port(), 0);
    ASSERT_NE(mail.port(), 0);
    Notifier n(host);
    n.Form_Load();
    // With the timers stopped, passes happen only where the test calls Timer2_Timer, so the counts
    // after each call are exact.
    n.Stop();
    n.webSms().setTimeout(10000);
    n.smtp().setTimeout(10000);
    n.txtService = QStringLiteral("http://127.0.0.1:%1").arg(web.port());
    n.txtMobile = QStringLiteral("962790000000");
    n.QueueTest(1, QStringLiteral("one"));
    // The web peer turns this text down. It stands between two good ones to show that a failure
    // does not hold up the texts behind it.
    n.QueueTest(1, QStringLiteral("REFUSE two"));
    n.QueueTest(1, QStringLiteral("three"));
    n.QueueTest(2, QStringLiteral("مرحبا one"));
    n.QueueTest(2, QStringLiteral("two"));

    // without a web account the SMS queue is left alone; without an address the e-mail one
    n.Timer2_Timer();
    EXPECT_EQ(n.qSMS.size(), 3);
    EXPECT_EQ(n.qEmail.size(), 2);
    EXPECT_TRUE(web.received().isEmpty());

    n.txtUser = QStringLiteral("ali");
    n.txtPass = QStringLiteral("pw");
    n.txtEmail = QStringLiteral("you@example.org");
    n.txtSMTP = mail.address();
    n.Timer2_Timer();
    EXPECT_EQ(n.qSMS, QStringList{QStringLiteral("REFUSE two")});
    EXPECT_TRUE(n.qEmail.isEmpty());
    // The colour is green although one text of the pass failed, since others went out. The next
    // pass has only the failing text and turns it red.
    EXPECT_EQ(n.sSMS, Notifier::Green);
    EXPECT_EQ(n.sEmail, Notifier::Green);
    ASSERT_EQ(mail.received().size(), 2);
    EXPECT_EQ(mail.received()[0][QStringLiteral("body")].toString().trimmed(), QStringLiteral("مرحبا one"));
    // Three texts make six requests, so requests cannot be counted as messages; the outbox test
    // picks out the sending ones by their path.
    EXPECT_EQ(web.received().size(), 6);
    const Platform::ProfileFile ini(Platform::Paths::inProgram(QStringLiteral("Rovuzu.ini")));
    // LastSMS and LastEmail are compared trimmed because the file gives the value back without the
    // leading blank that LastEmail has in memory.
    EXPECT_EQ(ini.read(QStringLiteral("Messages"), QStringLiteral("Last SMS")), n.LastSMS.trimmed());
    EXPECT_EQ(ini.read(QStringLiteral("Messages"), QStringLiteral("Last Email")), n.LastEmail.trimmed());
    EXPECT_TRUE(n.LastEmail.startsWith(QLatin1Char(' ')));

    // the failed text is tried again at the next pass, and fails alone
    n.Timer2_Timer();
    EXPECT_EQ(n.qSMS.size(), 1);
    EXPECT_EQ(n.sSMS, Notifier::Red);
    // an empty text never goes to the web service
    n.cmdDelMsgs_Click();
    n.QueueTest(1, QStringLiteral("  "));
    const qsizetype before = web.received().size();
    n.Timer2_Timer();
    // The blank text is not sent, but it is not dropped either: it stays in the queue.
    EXPECT_EQ(n.qSMS.size(), 1);
    EXPECT_EQ(web.received().size(), before);
}

TEST_F(NotifierTest, QueuedMessagesOutliveTheNotifierAndEachLeavesOnce)
{
    Platform::TimerHub::instance().useVirtualTime(nullptr); // the peers answer in real time
    QTemporaryDir dir;
    {
        // The handle lives only in this block. The open connection stays registered under its
        // name, by which the store finds it, so both names must be the same.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outbox-test"));
        db.setDatabaseName(dir.filePath(QStringLiteral("main.db")));
        ASSERT_TRUE(db.open());
    }
    Outbox::Store box(QStringLiteral("outbox-test"));
    host.box = &box;
    // Put straight into the store before any notifier exists, as other parts of the program would,
    // so Form_Load has to pick it up.
    ASSERT_TRUE(box.add(Outbox::Kind::SMS, QStringLiteral("from a memo"), clock.now()));
    {
        Notifier n(host);
        n.Form_Load();
        n.Stop();
        EXPECT_EQ(n.qSMS, QStringList{QStringLiteral("from a memo")});
        n.QueueTest(1, QStringLiteral("sms test"));
        n.QueueTest(2, QStringLiteral("mail test"));
        // Each queued text is written to the store at once and not at shutdown, which is why an
        // abrupt end loses nothing.
        EXPECT_EQ(box.pending(Outbox::Kind::SMS).size(), 2);
        EXPECT_EQ(box.pending(Outbox::Kind::Email).size(), 1);
    } // the program ends here with nothing sent, as after a kill

    Peer web(QStringLiteral("web"));
    Peer mail(QStringLiteral("smtp"));
    ASSERT_NE(web.port(), 0);
    ASSERT_NE(mail.port(), 0);
    Notifier n(host);
    n.Form_Load();
    // The interval is read before Stop and before any pass, because a pass sets it to
    // PumpInterval.
    EXPECT_EQ(n.Timer2.interval(), Notifier::FirstPumpDelay); // what waits goes soon after the start
    n.Stop();
    EXPECT_EQ(n.qSMS, (QStringList{QStringLiteral("from a memo"), QStringLiteral("sms test")}));
    EXPECT_EQ(n.qEmail, QStringList{QStringLiteral("mail test")});
    n.TakeOutbox(); // a second look takes nothing twice
    EXPECT_EQ(n.qSMS.size(), 2);

    n.webSms().setTimeout(10000);
    n.smtp().setTimeout(10000);
    n.txtService = QStringLiteral("http://127.0.0.1:%1").arg(web.port());
    n.txtMobile = QStringLiteral("962790000000");
    n.txtUser = QStringLiteral("ali");
    n.txtPass = QStringLiteral("pw");
    n.txtEmail = QStringLiteral("you@example.org");
    n.txtSMTP = mail.address();
    n.Timer2_Timer();
    // The second pass has nothing left to send. If sent messages stayed in the queue or the store,
    // the peers would receive them twice.
    n.Timer2_Timer();
    EXPECT_EQ(n.Timer2.interval(), Notifier::PumpInterval);
    QStringList texts;
    // Keeps only the requests that carry a message. The peer holds each form field as a list of
    // values, so the text is the first entry of its list.
    for (const QJsonObject &o : web.received())
        if (o[QStringLiteral("path")].toString().startsWith(QLatin1String("/default2.asp")))
            texts << o[QStringLiteral("fields")].toObject()[QStringLiteral("message")].toArray().first().toString();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("from a memo"), QStringLiteral("sms test")}));
    ASSERT_EQ(mail.received().size(), 1);
    EXPECT_TRUE(box.pending(Outbox::Kind::SMS).isEmpty());
    EXPECT_TRUE(box.pending(Outbox::Kind::Email).isEmpty());

    // a failure is told in the window's words and the message waits in the outbox
    n.txtSMTP = QStringLiteral("127.0.0.1:1");
    n.QueueTest(2, QStringLiteral("no server"));
    n.Timer2_Timer();
    EXPECT_EQ(n.EmailFailure, QStringLiteral("Cannot reach 127.0.0.1:1"));
    EXPECT_EQ(box.pending(Outbox::Kind::Email).size(), 1);
    // what the user clears leaves the outbox too, the memos' waiting ones included
    ASSERT_TRUE(box.add(Outbox::Kind::SMS, QStringLiteral("another memo"), clock.now()));
    n.cmdDelMsgs_Click();
    EXPECT_TRUE(n.qSMS.isEmpty() && n.qEmail.isEmpty());
    EXPECT_TRUE(box.pending(Outbox::Kind::SMS).isEmpty());
    EXPECT_TRUE(box.pending(Outbox::Kind::Email).isEmpty());
    EXPECT_TRUE(n.EmailFailure.isEmpty());
}

} // namespace
