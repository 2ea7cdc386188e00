// The clock check: the time text of a reply, its reading, the move from the server's zone into
// the city's, and the check against a time server on 127.0.0.1 with a time service that only
// notes what it was asked; then the minute schedule of both online checks.
#include "checksfake.h"
#include "testserver.h"

#include "support/printers.h"

#include "online/onlinestamps.h"
#include "online/schedule.h"
#include "online/servertime.h"
#include "platform/system/clock.h"

#include <QJsonObject>

#include <gtest/gtest.h>

using namespace OnlineTest;

namespace {

TEST(ServerTimeText, TakesTheTextBetweenTheFirstTagPair)
{
    // A null text and an empty one are different results. In "<html><body>" nothing stands between
    // the first ">" and the next "<", so the text is found but empty; "<p>12:00:00" has no closing
    // "<" and gives no text at all.
    const struct {
        const char *body;
        const char *text; // nullptr: no time text
    } cases[] = {
        {"<b>12:00:00</b>", "12:00:00"},
        {"<html><body>6/3/2024 9:00:00 AM</body></html>", ""}, // the first ">" and the next "<" only
        {"  2024-06-03 12:00:00\r\n", "2024-06-03 12:00:00"},  // no ">": from the start
        {"x>\r\n 12:00:00 \r\n<", "12:00:00"},
        {"<p>12:00:00", nullptr}, // a ">" with no "<" after it
    };
    for (const auto &c : cases) {
        const auto text = Online::ServerTimeText(QString::fromLatin1(c.body));
        if (!c.text) {
            EXPECT_FALSE(text.has_value()) << c.body;
            continue;
        }
        EXPECT_EQ(text.value_or(QStringLiteral("<none>")), QString::fromLatin1(c.text)) << c.body;
    }
}

TEST(ReadServerTime, ReadsTheFormsTimeServersSend)
{
    // The locale is passed in, so the result doesn't depend on the machine's settings. With it
    // "6/3/2024" is the third of June, while "25/12/2024" can't be month first and is read as day
    // first.
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QDate today(2024, 6, 3);
    const struct {
        const char *text;
        // Two invalid QDateTime values compare equal, so one comparison serves the readable and
        // the unreadable texts.
        QDateTime expected; // invalid: not read
    } cases[] = {
        {"6/3/2024 1:05:09 PM", QDateTime(QDate(2024, 6, 3), QTime(13, 5, 9), Qt::UTC)},
        {"2024-06-03 12:00:00", QDateTime(QDate(2024, 6, 3), QTime(12, 0), Qt::UTC)},
        {"2024-06-03T23:59:59", QDateTime(QDate(2024, 6, 3), QTime(23, 59, 59), Qt::UTC)},
        {"25/12/2024 08:30:00", QDateTime(QDate(2024, 12, 25), QTime(8, 30), Qt::UTC)},
        {"12:00:00", QDateTime(today, QTime(12, 0), Qt::UTC)}, // a time alone is of the server's today
        {"Thursday", QDateTime()},
        {"", QDateTime()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Online::ReadServerTime(QString::fromLatin1(c.text), today, us), c.expected) << c.text;
}

// The shift is the city's offset less the server's, plus one hour if the summer rule says so. The
// first case shows the server at GMT+2: for GMT+3 in summer that makes 3 - 2 + 1 = 2 hours, so
// 12:00 becomes 14:00.
TEST(ToCityTime, MovesTheServersZoneIntoTheCitysWithItsSummerHour)
{
    // UTC serves here as a plain calendar without clock changes of its own; the values are wall
    // times of the server or the city.
    const auto at = [](int d, int h, int m = 0) { return QDateTime(QDate(2024, 6, d), QTime(h, m), Qt::UTC); };
    const auto always = [](const QDate &) { return true; };
    const auto never = [](const QDate &) { return false; };
    const struct {
        const char *name;
        QDateTime server;
        float gmt;
        // The rule gets the date after the zone shift. In the last case 23:00 on the 3rd plus two
        // hours is 01:00 on the 4th, the one day the rule accepts, and the extra hour makes it
        // 02:00. Asked about the 3rd, it would have said no.
        std::function<bool(const QDate &)> summer;
        QDateTime city;
    } cases[] = {
        {"the server's own zone", at(3, 12), 2.0f, never, at(3, 12)},
        {"GMT+3 in summer: two hours ahead", at(3, 12), 3.0f, always, at(3, 14)},
        {"GMT-5: the previous day", at(3, 3), -5.0f, never, at(2, 20)},
        {"GMT+5.75: 3 hours 45 minutes", at(3, 12), 5.75f, never, at(3, 15, 45)},
        {"the summer rule is asked for the date reached", at(3, 23), 4.0f,
         [](const QDate &d) { return d == QDate(2024, 6, 4); }, at(4, 2)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Online::ToCityTime(c.server, Online::ServerGmt, c.gmt, c.summer), c.city) << c.name;
}

// A fixed clock (local time) and the server's reply built from it.
struct ClockFixture : ::testing::Test {
    // Time stands still unless a test advances it, so differences and written stamps come out
    // exact.
    Platform::VirtualClock clock{QDateTime(QDate(2024, 6, 3), QTime(9, 0))};
    TestServer server;
    ChecksFake host;
    FakeTimeService service;
    // The check is built from the host and the service, and members are built in the order they
    // are declared, so it has to stay below them.
    Online::ClockCheck check{host, host, service};
    void SetUp() override
    {
        Platform::setClock(&clock);
        host.site = server.base();
        // "0" reads as never checked. A test can then tell from the setting whether a check wrote
        // its date.
        Online::SaveSetting(QStringLiteral("CheckTime"), QStringLiteral("0"));
    }
    // The clock is a member of the fixture, so the global pointer to it must be dropped before the
    // fixture is destroyed.
    void TearDown() override { Platform::setClock(nullptr); }
    // The server's clock, seconds ahead of this computer's, in its own zone.
    void serverAhead(int seconds)
    {
        // Going through UTC keeps the reply right in whatever zone the test machine runs. At 07:00
        // UTC, 90 seconds ahead, the server says 09:01:30, since its zone is two hours ahead of
        // UTC.
        const QDateTime utc = clock.now().toUTC();
        const QDateTime server = QDateTime(utc.date(), utc.time(), Qt::UTC).addSecs(2 * 3600 + seconds);
        serverSays(QStringLiteral("<b>") + server.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                   + QStringLiteral("</b>"));
    }
    // The route is set anew with each call, so a test can change the server's answer between two
    // checks.
    void serverSays(const QString &body, int status = 200)
    {
        server.route(QStringLiteral("/GetTime.asp"),
                     {{QStringLiteral("status"), status}, {QStringLiteral("body"), body}});
    }
};

TEST_F(ClockFixture, TheDifferenceIsShownAndOnlyAYesMovesTheClock)
{
    serverAhead(90);
    host.answers = {6};
    Online::ClockCheckResult r = check.CheckServerTime(true);
    EXPECT_EQ(r.end, Online::ClockCheckEnd::Corrected);
    EXPECT_EQ(r.difference, 90);
    // A correction takes two boxes: the question with the difference, then the result.
    ASSERT_EQ(host.boxes.size(), 2);
    EXPECT_EQ(host.boxes[0].title, QStringLiteral("Adjust Time"));
    EXPECT_EQ(host.boxes[0].buttons, 4);
    EXPECT_TRUE(host.boxes[0].prompt.contains(QStringLiteral("Difference: +0:01:30")))
        << host.boxes[0].prompt.toStdString();
    EXPECT_EQ(host.boxes[1].prompt, QStringLiteral("Date/time updated"));
    // The service is asked for a relative move in microseconds, so 90 seconds are 90000000. It is
    // not given a new absolute time.
    EXPECT_EQ(service.asked, QList<qint64>{90000000});
    // The stamp is still 09:00:00 because the fake service only notes the request and doesn't move
    // the clock.
    EXPECT_EQ(Online::Setting(QStringLiteral("CheckTime")), QStringLiteral("2024-06-03 09:00:00"));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0], QStringLiteral("GET /GetTime.asp direct Qorvi Rovuzu"));

    // No, and a box nobody answered, keep the clock; so does a check on schedule that finds it
    // within a minute
    host.boxes.clear();
    // An hour behind is well past the minute that a scheduled check tolerates, so both checks
    // below have to ask.
    serverAhead(-3600);
    host.answers = {7};
    EXPECT_EQ(check.CheckServerTime(true).end, Online::ClockCheckEnd::Declined);
    host.answers = {0};
    r = check.CheckServerTime(false);
    EXPECT_EQ(r.end, Online::ClockCheckEnd::Declined);
    // The question of a scheduled check closes by itself after a minute, since there may be nobody
    // at the computer.
    EXPECT_EQ(host.boxes.last().timeoutMs, 60000);
    serverAhead(20);
    host.boxes.clear();
    EXPECT_EQ(check.CheckServerTime(false).end, Online::ClockCheckEnd::InStep);
    EXPECT_TRUE(host.boxes.isEmpty());
    // The one entry is from the accepted correction at the start; none of the three later checks
    // reached the service.
    EXPECT_EQ(service.asked.size(), 1);
}

TEST_F(ClockFixture, ACorrectionInTheCitysZoneUsesTheSummerHourOnBothSides)
{
    // the city's zone and summer hour change what is shown, not how far the clock moves
    host.gmt = 3.5f;
    // Together with the 3.5 hour zone this puts the city 4.5 hours ahead of UTC, the 3 * 3600 +
    // 1800 + 3600 seconds expected below.
    host.summer = [](const QDate &) { return true; };
    host.hijri = true;
    serverAhead(-125);
    host.answers = {6};
    const Online::ClockCheckResult r = check.CheckServerTime(true);
    // Both times get the same city shift, so it cancels out. A shift applied to one side only
    // would show up here as a difference of hours.
    EXPECT_EQ(r.difference, -125);
    const QDateTime utc = clock.now().toUTC();
    EXPECT_EQ(r.computer, QDateTime(utc.date(), utc.time(), Qt::UTC).addSecs(3 * 3600 + 1800 + 3600));
    EXPECT_EQ(service.asked, QList<qint64>{-125000000});
    EXPECT_EQ(host.hijriChecks, 1); // the calendar shows Hijri first: its online check follows
}

TEST_F(ClockFixture, FailuresSayWhyWhenAskedForAndNeverMoveTheClock)
{
    const struct {
        const char *name;
        int status;
        // A null body stands for a good reply 300 seconds ahead; that case has to get past the
        // reading to reach the service.
        const char *body;
        bool force;
        bool online;
        const char *refusal;
        Online::ClockCheckEnd end;
        const char *box; // the one box, nullptr for none
        // The date is written once the server has sent some text, even if it can't be read. A 404,
        // an empty body or being offline leaves it unwritten, so the check stays due.
        bool stamped;    // "CheckTime" written
    } cases[] = {
        {"404 on request", 404, "Not Found", true, true, "", Online::ClockCheckEnd::NoReply, "Cannot set date/time",
         false},
        {"empty body on schedule", 200, "", false, true, "", Online::ClockCheckEnd::NoReply, nullptr, false},
        {"offline on schedule", 200, "<b>12:00:00</b>", false, false, "", Online::ClockCheckEnd::Offline, nullptr,
         false},
        {"no closing tag", 200, "<p>12:00:00", true, true, "", Online::ClockCheckEnd::Unreadable,
         "Cannot set date/time", true},
        {"no date", 200, "<b>soon</b>", false, true, "", Online::ClockCheckEnd::Unreadable, nullptr, true},
        {"the service refuses", 200, nullptr, true, true, "Interactive authentication required.",
         Online::ClockCheckEnd::Refused, "Cannot set date/time\r\nInteractive authentication required.", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Online::SaveSetting(QStringLiteral("CheckTime"), QStringLiteral("0"));
        host.boxes.clear();
        host.online = c.online;
        service.refusal = QString::fromLatin1(c.refusal);
        if (c.body)
            serverSays(QString::fromLatin1(c.body), c.status);
        else
            serverAhead(300);
        host.answers = {6};
        // The server's list grows over all the cases, so the offline case compares with the count
        // before its own check.
        const int before = server.requests().size();
        EXPECT_EQ(check.CheckServerTime(c.force).end, c.end);
        if (c.end == Online::ClockCheckEnd::Offline) {
            EXPECT_EQ(server.requests().size(), before);
        }
        QStringList shown;
        // The question is left out, so the refused case, which asks first, is held to the same
        // rule as the others: one message or none.
        for (const Box &b : host.boxes)
            if (b.title != QLatin1String("Adjust Time"))
                shown << b.prompt;
        EXPECT_EQ(shown, c.box ? QStringList{QString::fromLatin1(c.box)} : QStringList{});
        EXPECT_EQ(Online::Setting(QStringLiteral("CheckTime")) != QLatin1String("0"), c.stamped);
        // A refusal still means that the service was asked once. In the other cases the check
        // ended before it got that far.
        EXPECT_EQ(service.asked.size(), c.end == Online::ClockCheckEnd::Refused ? 1 : 0);
        service.asked.clear();
    }
}

TEST_F(ClockFixture, TheServicesLaterAnswerEndsTheCheckWithItsMessage)
{
    // the check does not wait for the time service: it returns with the request out, and the
    // answer, whenever it comes, is told and logged
    const struct {
        const char *name;
        bool ok;
        const char *why;
        const char *box;
    } cases[] = {
        {"agreed", true, "", "Date/time updated"},
        {"refused", false, "Automatic time synchronization is enabled",
         "Cannot set date/time\r\nAutomatic time synchronization is enabled"},
        {"no answer in the end", false, "the time service did not answer",
         "Cannot set date/time\r\nthe time service did not answer"},
    };
    // The fake now keeps the callback in its held list and gives no answer, so the test decides
    // when the answer comes.
    service.hold = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        host.boxes.clear();
        service.held.clear();
        serverAhead(300);
        host.answers = {6};
        const Online::ClockCheckResult r = check.CheckServerTime(true);
        // "Asked" is an end of its own: the request is out, but whether the clock moved isn't
        // known yet.
        EXPECT_EQ(r.end, Online::ClockCheckEnd::Asked);
        EXPECT_EQ(r.difference, 300);
        ASSERT_EQ(host.boxes.size(), 1); // the question only
        EXPECT_EQ(host.boxes[0].title, QStringLiteral("Adjust Time"));
        ASSERT_EQ(service.held.size(), 1);
        // Calling the callback taken from the list plays the late answer. The result box must
        // appear within this call, with no event loop run in between.
        service.held.takeFirst()(c.ok, QString::fromLatin1(c.why));
        ASSERT_EQ(host.boxes.size(), 2);
        EXPECT_EQ(host.boxes[1].prompt, QString::fromLatin1(c.box));
        EXPECT_EQ(host.boxes[1].title, QStringLiteral("Upgrade"));
    }
}

// The hours are not padded and don't roll over into days: 26 hours stay "26". For -3725 the sign
// is split off first, then 3725 seconds are 1 hour, 2 minutes and 5 seconds.
TEST(DifferenceText, SignHoursMinutesSeconds)
{
    EXPECT_EQ(Online::DifferenceText(90), QStringLiteral("+0:01:30"));
    EXPECT_EQ(Online::DifferenceText(-3725), QStringLiteral("-1:02:05"));
    EXPECT_EQ(Online::DifferenceText(26 * 3600), QStringLiteral("+26:00:00"));
}

// Text that is empty or not a number counts as zero and switches the check off. A negative number
// doesn't: "-2" is raised to the floor like any other short interval.
TEST(DueDays, RaisesShortIntervalsAndZeroSwitchesOff)
{
    const struct {
        const char *text;
        int floor;
        int days;
    } cases[] = {{"0", 5, 0}, {"", 5, 0},    {"abc", 5, 0}, {"3", 5, 5},  {"-2", 5, 5},
                 {"5", 5, 5}, {"30", 5, 30}, {"2", 7, 7},   {"15", 7, 15}};
    for (const auto &c : cases)
        EXPECT_EQ(Online::DueDays(QString::fromLatin1(c.text), c.floor), c.days) << c.text << " / " << c.floor;
}

// A stamp exactly five times 24 hours old is due, one that is a second younger is not. The time of
// day counts, not just the calendar date.
TEST(CheckDue, CountsWholeDaysAndAnUnreadableDateIsDue)
{
    const QDateTime now(QDate(2024, 6, 10), QTime(8, 0));
    EXPECT_TRUE(Online::CheckDue(Online::ReadStamp(QStringLiteral("0")), now, 5));
    EXPECT_TRUE(Online::CheckDue(Online::ReadStamp(QStringLiteral("next week")), now, 5));
    EXPECT_TRUE(Online::CheckDue(Online::ReadStamp(QStringLiteral("2024-06-05 08:00:00")), now, 5));
    EXPECT_FALSE(Online::CheckDue(Online::ReadStamp(QStringLiteral("2024-06-05 08:00:01")), now, 5));
}

TEST_F(ClockFixture, TheMinuteTickRaisesTheIntervalsAndRunsWhatIsDue)
{
    Online::VersionCheck version{host, host};
    bool requested = false;
    // The lambda returns a reference, so that the schedule can clear the test's own flag and not a
    // copy of it.
    Online::Schedule schedule(host, version, check, [&]() -> bool & { return requested; });
    // In step with this computer, so the first clock check shows no box and the upgrade offer is
    // the only one to count.
    serverAhead(0);
    server.route(QStringLiteral("/Ver.asp"),
                 {{QStringLiteral("body"), QStringLiteral("Version=4.70\r\nBooksStamp=1.0\r\nOTM:0]")}});
    Online::SaveSetting(QStringLiteral("CheckVersion"), QStringLiteral("0"));
    // Both intervals start below their floors, 5 days for the clock and 7 for the version, so the
    // tick has to raise them and write them back.
    host.timeSync = QStringLiteral("3");
    host.upgrade = QStringLiteral("2");

    host.ready = false;
    schedule.Timer5_Timer();
    EXPECT_TRUE(server.requests().isEmpty()); // nothing before the program is ready
    EXPECT_EQ(host.timeSync, QStringLiteral("3"));

    host.ready = true;
    host.answers = {7}; // the upgrade offer: Cancel
    schedule.Timer5_Timer();
    EXPECT_EQ(host.timeSync, QStringLiteral("5"));
    EXPECT_EQ(host.upgrade, QStringLiteral("7"));
    // The order counts too: in one tick the clock is checked before the version.
    EXPECT_EQ(server.requests(),
              (QStringList{QStringLiteral("GET /GetTime.asp direct Qorvi Rovuzu"),
                           QStringLiteral("GET /Ver.asp direct Qorvi Rovuzu")}));
    ASSERT_EQ(host.boxes.size(), 1);
    EXPECT_EQ(host.boxes[0].prompt, QStringLiteral("New Version Found, Upgrade ?"));

    // both dates are written now: the next minute asks nothing
    schedule.Timer5_Timer();
    EXPECT_EQ(server.requests().size(), 2);
    // four days on nothing is due yet, five days on the clock check is
    clock.advance(4LL * 86400 * 1000);
    schedule.Timer5_Timer();
    EXPECT_EQ(server.requests().size(), 2);
    clock.advance(86400LL * 1000);
    schedule.Timer5_Timer();
    // Just one request more: five days reach the clock's interval but not the seven of the version
    // check.
    EXPECT_EQ(server.requests().size(), 3);

    // the menu's request is taken by the 1.5-second tick, once
    host.boxes.clear();
    // The list was emptied because the reply still holds the time from five days ago, so the clock
    // check above may have added boxes of its own.
    host.answers = {7};
    requested = true;
    schedule.Timer4_Timer();
    EXPECT_FALSE(requested);
    schedule.Timer4_Timer();
    // The first tick sent one request and cleared the flag; the second found nothing to do.
    EXPECT_EQ(server.requests().size(), 4);
    EXPECT_EQ(host.boxes.size(), 1);
}

} // namespace
