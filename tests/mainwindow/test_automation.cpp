// The automation class: its answers before and after start-up, for real cities of a small
// location database, over the session bus with the command-line client, and the request slot
// served to a fake starter program.
#include "../calendar/fake_timetable_data.h"
#include "calendar/timetable.h"
#include "core/common.h"
#include "core/msgbox.h"
#include "core/programstate.h"
#include "mainwindow/automation.h"
#include "mainwindow/slotlistener.h"
#include "mainwindow/timesservice.h"
#include "platform/devices/mailslot.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/system/timerhub.h"
#include "platform/system/userstore.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QThread>
#include "engine/astronomy/prayertimes.h"

#include <QProcess>

#include <algorithm>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks what the automation answers through three ways in: direct calls to Times, the D-Bus
// service, and the request slot. The fixture itself is the program behind them: it implements the
// link that Times and SlotListener call and writes each window request and box into one list of
// strings. ProgramReady decides between placeholders and real answers, so tests set it by hand.
// Bus tests serve requests on this thread while a client process or a second connection waits, and
// slot tests run on a virtual clock that moves only when told to.
const QString kCtl = QStringLiteral(ROVUZU_BUILD_DIR "/rovuzu-ctl");
// The answer that the fake data gives for this city and day: six times in the order of the day,
// then the bearing with its letters. Many tests reuse it as the sign of a correct listing.
const QString kMakkah1March = QStringLiteral("04:31 am,06:01 am,12:06 pm,03:31 pm,06:11 pm,07:41 pm,Qibla=43.97 SE");

// A program with its automation wired to the fake database, the main window's labels and
// records of what the windows were asked to do.
class AutomationTest : public ::testing::Test, public Automation::ProgramLink {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        // Paths::reset comes after the variables are set, so that paths are worked out from the
        // temporary directory. Client processes started later inherit the same environment and so
        // use the same directory.
        qputenv("ROVUZU_HOME", home.path().toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
        Platform::Paths::reset();
        settings.cmbCountry = QStringLiteral("Saudi Arabia");
        settings.cmbCity = QStringLiteral("Riyadh");
        // A box becomes an entry in calls, so a test that expects calls to be empty also proves
        // that no box was shown. The answer 1 means OK.
        msgBoxes.setHandler([this](const QString &prompt, int, const QString &) {
            calls << QStringLiteral("Box:") + prompt;
            return 1;
        });
    }
    // The handler refers to this fixture, so it is removed before the fixture goes away.
    void TearDown() override { msgBoxes.setHandler({}); }

    // The timetable is built on first use, which lets a test prove that nothing was loaded by
    // looking at the pointer. It reads the settings through a function, so a change made to
    // settings later in a test is seen by the next listing.
    TimetableList *frmList() override
    {
        if (!list) {
            list = std::make_unique<TimetableList>(data, [this] { return settings; });
            list->Form_Load();
        }
        return list.get();
    }
    std::array<QString, 6> lT() override { return labels; }
    QString QiblaD() override { return QStringLiteral("46.6 SW"); }
    void OpenApp() override { calls << QStringLiteral("OpenApp"); }
    void LookupWord(const QString &w) override { calls << QStringLiteral("LookupWord:") + w; }
    void DictionarySearch(const QString &w) override { calls << QStringLiteral("Search:") + w; }

    QTemporaryDir home;
    FakeTimetableData data;
    TimetableSettings settings;
    // Declared after the data and settings it refers to, so it is destroyed before them.
    std::unique_ptr<TimetableList> list;
    // In the order of the window's labels, where 06:05 am comes last. The automation's answer has
    // to move it to second place.
    std::array<QString, 6> labels{{"04:40 am", "12:10 pm", "03:35 pm", "06:15 pm", "07:45 pm", "06:05 am"}};
    Common::ProgramState program;
    QStringList calls;
    Common::MsgBoxes msgBoxes; // the test's own boxes: each is a call of the program
};

TEST(QiblaText, BearingPatternAndLetters)
{
    // The number is rounded to two decimals and loses its leading and trailing zeros but keeps its
    // point: 44.0 becomes "44.", 0.5 becomes ".5" and 0.0 is left as a bare ".". 89.996 rounds up
    // to "90.". A float widened to double is not exactly 43.97, and the rounding hides the
    // difference.
    struct Case {
        double angle;
        const char *text;
    } cases[] = {
        {43.97, "43.97 SE"}, {12.5, "12.5 SE"},     {44.0, "44. SE"},  {0.5, ".5 SE"},       {0.0, ". SE"},
        {89.996, "90. SE"},  {135.25, "135.25 SE"}, {7.05, "7.05 SE"}, {43.97f, "43.97 SE"}, // the engine's
                                                                                             // single-precision value
    };
    for (const Case &c : cases)
        EXPECT_EQ(Automation::QiblaText(c.angle, QStringLiteral("SE")), QString::fromLatin1(c.text)) << c.angle;
}

TEST_F(AutomationTest, BeforeStartUpEndsOnlyPlaceholdersAndRecordedRequests)
{
    Times times(*this, program);
    EXPECT_FALSE(times.isStarted());
    // The placeholder for a city ends in "Qibla=0", while the one for local times has no bearing
    // at all.
    EXPECT_EQ(times.getTimes("Saudi Arabia", "Makkah", QDate(2025, 3, 1)),
              QStringLiteral("00:00,00:00,00:00,00:00,00:00,00:00,Qibla=0"));
    EXPECT_EQ(times.getLocalTimes(), QStringLiteral("00:00,00:00,00:00,00:00,00:00,00:00"));
    times.TranslateWord(QStringLiteral("first"));
    // Only one word is remembered: the second replaces the first.
    times.TranslateWord(QStringLiteral("second word"));
    times.PopUp();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_FALSE(list) << "nothing is loaded before the program is ready";
    EXPECT_TRUE(program.PopUpRequested);

    // the end of start-up serves them: the window, then only the last word
    program.ProgramReady = true;
    // Before the program is ready the requests are only recorded, and these two calls carry them
    // out. The order of the calls gives the order of the entries expected below.
    times.ServePopUpRequest();
    times.ServeWordRequest();
    EXPECT_EQ(calls, (QStringList{"OpenApp", "LookupWord:second word"}));
    EXPECT_TRUE(times.isStarted());
}

// Each answer depends on the country and city being found together and on a valid date. An empty
// QDate stands for a date that could not be read, and 29 February checks a leap day.
TEST_F(AutomationTest, CityTimesOnAnyDayWithNamesInAnyCase)
{
    program.ProgramReady = true;
    Times times(*this, program);
    struct Case {
        const char *country, *city;
        QDate day;
        QString answer;
    } cases[] = {
        {"Saudi Arabia", "Makkah", QDate(2025, 3, 1), kMakkah1March},
        {"SAUDI arabia", "makkah", QDate(2025, 3, 1), kMakkah1March},
        {"Egypt", "Cairo", QDate(2031, 12, 31), "05:01 am,06:31 am,12:36 pm,04:01 pm,06:41 pm,08:11 pm,Qibla=35.97 SE"},
        {"Saudi Arabia", "Riyadh", QDate(2028, 2, 29),
         "04:59 am,06:29 am,12:34 pm,03:59 pm,06:39 pm,08:09 pm,Qibla=50.97 SE"},
        {"Saudi Arabia", "Jeddah", QDate(2025, 3, 1), "UNKNOWN"}, // city not in the country
        {"Egypt", "Makkah", QDate(2025, 3, 1), "UNKNOWN"},
        {"Atlantis", "Makkah", QDate(2025, 3, 1), "UNKNOWN"}, // country not in the database
        {"Saudi Arabia", "Makkah", QDate(), "UNKNOWN"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(times.getTimes(c.country, c.city, c.day), c.answer) << c.country << "/" << c.city;
    // Unknown names and dates are answered in the returned text only, without a box.
    EXPECT_TRUE(calls.isEmpty()) << calls.join('|').toStdString();
    // the timetable keeps the last request's selection for the user to see
    EXPECT_EQ(list->cmbCity1.Text(), QStringLiteral("Cairo"));
}

// A listed month is kept together with what it was computed from. calcCalls counts the
// computations, so an unchanged count shows that a kept month was used.
TEST_F(AutomationTest, AMonthListedOnceIsKeptUntilItsDataChanges)
{
    program.ProgramReady = true;
    Times times(*this, program);
    data.version = QStringLiteral("1");
    EXPECT_EQ(times.getTimes("Saudi Arabia", "Makkah", QDate(2025, 3, 1)), kMakkah1March);
    const int listed = data.calcCalls;
    // another day of a kept month: nothing is listed again
    const QString second = times.getTimes("saudi arabia", "MAKKAH", QDate(2025, 3, 2));
    EXPECT_NE(second, kMakkah1March);
    EXPECT_EQ(data.calcCalls, listed);
    // the data changed: the month is listed again, from the changed city
    data.cities[1][1].loc.txtLODeg = QStringLiteral("40");
    EXPECT_EQ(times.getTimes("Saudi Arabia", "Makkah", QDate(2025, 3, 1)), kMakkah1March);
    data.version = QStringLiteral("2");
    EXPECT_NE(times.getTimes("Saudi Arabia", "Makkah", QDate(2025, 3, 1)), kMakkah1March);
    EXPECT_GT(data.calcCalls, listed);
    // so does a new Isha delay
    const int before = data.calcCalls;
    // The setting is part of what a kept month depends on, although the data version has not
    // moved.
    settings.txtIshaDelay = QStringLiteral("5");
    times.getTimes("Saudi Arabia", "Makkah", QDate(2025, 3, 1));
    EXPECT_GT(data.calcCalls, before);
}

TEST_F(AutomationTest, ACityAddedToTheCountryAskedBeforeIsFound)
{
    program.ProgramReady = true;
    Times times(*this, program);
    data.version = QStringLiteral("1");
    EXPECT_EQ(times.getTimes("Saudi Arabia", "Makkah", QDate(2025, 3, 1)), kMakkah1March);
    // the country's city list, kept from one request to the next, follows the data
    data.cities[1].append({QStringLiteral("Taif"), data.cities[1][1].loc});
    // The version must change along with the data, since it is what tells the automation that its
    // kept list is out of date.
    data.version = QStringLiteral("2");
    EXPECT_EQ(times.getTimes("Saudi Arabia", "Taif", QDate(2025, 3, 1)), kMakkah1March);
}

TEST_F(AutomationTest, ARequestIsServedWholeAndTheNextOneAfterIt)
{
    program.ProgramReady = true;
    Times times(*this, program);
    const QString cairo = QStringLiteral("05:01 am,06:31 am,12:36 pm,04:01 pm,06:41 pm,08:11 pm,Qibla=35.97 SE");
    QString inner;
    // a second client's call waiting while the first one runs is not served inside it (a
    // thousand waiting calls would otherwise nest a thousand deep, the first answered last)
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { inner = times.getTimes("Egypt", "Cairo", QDate(2031, 12, 31)); },
        Qt::QueuedConnection);
    EXPECT_EQ(times.getTimes("Saudi Arabia", "Makkah", QDate(2025, 3, 1)), kMakkah1March);
    EXPECT_TRUE(inner.isEmpty());
    // Now the waiting request is let in and gets its own city's answer, untouched by the first.
    QCoreApplication::processEvents();
    EXPECT_EQ(inner, cairo);
}

TEST_F(AutomationTest, HijriSettingStillAnswersTheGregorianDay)
{
    program.ProgramReady = true;
    // The timetable would list by the Hijri calendar with this setting, while the request names a
    // Gregorian day.
    settings.opHijri = true;
    Times times(*this, program);
    EXPECT_EQ(times.getTimes("Saudi Arabia", "Makkah", QDate(2025, 3, 1)), kMakkah1March);
    // The override is off again after the call, so the user's own view keeps the calendar chosen
    // in the settings.
    EXPECT_FALSE(list->forceGregorian);
}

TEST_F(AutomationTest, AListingThatFailsAnswersUnknownWithoutABox)
{
    program.ProgramReady = true;
    // Entry [2][0] is Cairo. A word where a number is needed makes the listing fail partway,
    // unlike an unknown name, which is found before any listing.
    data.cities[2][0].loc.txtTwilightDeg1 = QStringLiteral("nineteen");
    Times times(*this, program);
    EXPECT_EQ(times.getTimes("Egypt", "Cairo", QDate(2025, 3, 1)), QStringLiteral("UNKNOWN"));
    EXPECT_TRUE(calls.isEmpty()) << "a box was shown: " << calls.join('|').toStdString();
    // The failure is still kept in the list of recent boxes, where its title can be read, although
    // no handler was called for it.
    ASSERT_FALSE(msgBoxes.recent().isEmpty());
    EXPECT_EQ(msgBoxes.recent().last().title, QStringLiteral("ListMonth - Rovuzu Times"));
    // One failed listing must not spoil the next request.
    EXPECT_EQ(times.getTimes("Saudi Arabia", "Makkah", QDate(2025, 3, 1)), kMakkah1March);
}

TEST_F(AutomationTest, LocalTimesAreTheLabelsInAnswerOrder)
{
    program.ProgramReady = true;
    Times times(*this, program);
    // The label array holds 06:05 am in its last place and the answer holds it in its second; the
    // window's own bearing follows.
    EXPECT_EQ(times.getLocalTimes(),
              QStringLiteral("04:40 am,06:05 am,12:10 pm,03:35 pm,06:15 pm,07:45 pm,Qibla=46.6 SW"));
}

// ---- over the session bus, with the command-line client ---------------------------------------

struct CtlResult {
    int code = -1;
    QString out, err;
};

// Runs the client as a process of its own and returns its exit code and output. A plain blocking
// wait would deadlock, because the client waits for an answer that only this thread can give; so
// the hub serves events until the process has ended, for 30 seconds at most.
CtlResult runCtl(const QStringList &args)
{
    QProcess p;
    p.start(kCtl, args);
    // the service lives in this process: keep serving while the client waits
    Platform::TimerHub::instance().waitUntil([&] { return p.state() == QProcess::NotRunning; }, 30000);
    p.waitForFinished(1000);
    return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed(),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

class BusTest : public AutomationTest {
protected:
    // The object is registered before the service name, so a client that finds the name also finds
    // the object behind it.
    void SetUp() override
    {
        AutomationTest::SetUp();
        bus = QDBusConnection::sessionBus();
        ASSERT_TRUE(bus.isConnected()) << "run under dbus-run-session";
        times = std::make_unique<Times>(*this, program);
        service = std::make_unique<TimesService>(*times);
        ASSERT_TRUE(service->registerObject(bus));
        ASSERT_TRUE(bus.registerService(TimesService::ServiceName));
    }
    // The name and the object are given up first, so that no call arrives while the fixture is
    // being taken down.
    void TearDown() override
    {
        bus.unregisterService(TimesService::ServiceName);
        bus.unregisterObject(TimesService::ObjectPath);
        AutomationTest::TearDown();
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    std::unique_ptr<Times> times;
    // Declared after times, which it refers to, so it is destroyed first. A test may replace it by
    // a service with another limit.
    std::unique_ptr<TimesService> service;
};

TEST_F(BusTest, ClientGetsPlaceholdersThenTheCitysTimes)
{
    CtlResult r = runCtl({"is-started"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("false"));
    // The first call from outside marks the program as started by a client.
    EXPECT_TRUE(program.StartedByCOM);
    r = runCtl({"times", "Saudi Arabia", "Makkah", "2025-03-01"});
    EXPECT_EQ(r.out, QStringLiteral("00:00,00:00,00:00,00:00,00:00,00:00,Qibla=0"));
    EXPECT_EQ(runCtl({"local-times"}).out, QStringLiteral("00:00,00:00,00:00,00:00,00:00,00:00"));
    EXPECT_EQ(runCtl({"popup"}).code, 0);
    EXPECT_TRUE(program.PopUpRequested);

    program.ProgramReady = true;
    EXPECT_EQ(runCtl({"is-started"}).out, QStringLiteral("true"));
    r = runCtl({"times", "saudi arabia", "MAKKAH", "2025-03-01"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, kMakkah1March);
    EXPECT_EQ(runCtl({"times", "Saudi Arabia", "Nowhere", "2025-03-01"}).out, QStringLiteral("UNKNOWN"));
    // Dates are read in ISO form only; another spelling gives the same answer as an unknown city
    // and not an error.
    EXPECT_EQ(runCtl({"times", "Saudi Arabia", "Makkah", "1 March 2025"}).out, QStringLiteral("UNKNOWN"));
    EXPECT_EQ(runCtl({"local-times"}).out,
              QStringLiteral("04:40 am,06:05 am,12:10 pm,03:35 pm,06:15 pm,07:45 pm,Qibla=46.6 SW"));

    // window requests are answered first and served after the call
    EXPECT_EQ(runCtl({"translate", "kitab"}).code, 0);
    EXPECT_EQ(runCtl({"popup"}).code, 0);
    // The client may be gone before the window request is carried out, so the test serves events
    // until both entries have arrived.
    Platform::TimerHub::instance().waitUntil([&] { return calls.size() >= 2; }, 5000);
    EXPECT_EQ(calls, (QStringList{"LookupWord:kitab", "OpenApp"}));
}

TEST_F(BusTest, ClientSaysSoWhenTheProgramCannotBeReached)
{
    // The program goes on running but gives up its bus name, which to a client looks the same as
    // no program at all.
    bus.unregisterService(TimesService::ServiceName);
    const CtlResult r = runCtl({"times", "Saudi Arabia", "Makkah", "2025-03-01"});
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains(QStringLiteral("Rovuzu cannot be reached"))) << r.err.toStdString();
    // No listener is open in this test, so the slot command has nobody to talk to either.
    const CtlResult slot = runCtl({"slot", "isRun:"});
    EXPECT_NE(slot.code, 0);
    EXPECT_TRUE(slot.err.contains(QStringLiteral("cannot be reached"))) << slot.err.toStdString();
    EXPECT_EQ(runCtl({"times", "Saudi Arabia"}).code, 2); // a usage error, not a failed call
}

// Calls sent from a connection of their own, all at once, while this thread (the program's)
// is busy elsewhere.
class FloodTest : public BusTest {
protected:
    // The connection is known by name for the whole process. Without this the next test asking for
    // "client" would get the old connection back.
    void TearDown() override
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        BusTest::TearDown();
    }
    // Sends the call and returns at once, with the answer still to come. The minute allowed is
    // longer than the 30 seconds for which a test serves, so a missing answer shows up in the
    // test's own wait and not as a timeout error.
    QDBusPendingCall ask(QDBusConnection &from, const QString &city, const QDate &day)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(TimesService::ServiceName, TimesService::ObjectPath,
                                                           TimesService::InterfaceName, QStringLiteral("getTimes"));
        call.setArguments({city == QLatin1String("Cairo") ? QStringLiteral("Egypt") : QStringLiteral("Saudi Arabia"),
                           city, day.toString(Qt::ISODate)});
        return from.asyncCall(call, 60000);
    }
    // Waits without serving anything on this thread.
    static bool waitFor(const std::function<bool()> &done)
    {
        for (int i = 0; i < 20000 && !done(); ++i)
            QThread::msleep(1);
        return done();
    }
    // Serves until every call has its answer.
    static bool serveUntilAnswered(const std::vector<QDBusPendingCall> &calls)
    {
        // An answer with an error also counts as finished here, so callers must look at each reply
        // afterwards.
        return Platform::TimerHub::instance().waitUntil(
            [&] {
                return std::all_of(calls.begin(), calls.end(),
                                   [](const QDBusPendingCall &c) { return c.isFinished(); });
            },
            30000);
    }
    // A second connection to the same bus, so its calls reach the service as those of another
    // client.
    QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"));
};

TEST_F(FloodTest, ConcurrentCallsForManyCityMonthsAreEachAnsweredRight)
{
    program.ProgramReady = true;
    ASSERT_TRUE(client.isConnected());
    const QString cities[] = {QStringLiteral("Makkah"), QStringLiteral("Riyadh"), QStringLiteral("Cairo")};
    std::vector<QDBusPendingCall> calls;
    std::vector<QString> expected;
    // the answers of a timetable of its own, asked one by one
    FakeTimetableData ownData;
    // Has data of its own, so computing the expected answers doesn't disturb the counts or the
    // kept months of the service's timetable. The settings are shared, so both sides compute
    // alike.
    TimetableList own(ownData, [this] { return settings; });
    own.Form_Load();
    struct Own final : Automation::ProgramLink {
        TimetableList *l;
        TimetableList *frmList() override { return l; }
        std::array<QString, 6> lT() override { return {}; }
        QString QiblaD() override { return {}; }
        void OpenApp() override {}
        void LookupWord(const QString &) override {}
        void DictionarySearch(const QString &) override {}
    } link;
    // Must be set before the first request, which asks the link for its timetable.
    link.l = &own;
    Times one(link, program);
    for (int n = 0; n < 3000; ++n) {
        // Every 25 calls move on by a month and every 300 by a year, and day 28 is the highest, so
        // each date exists. For n = 2999 the day is 4 December 2034 and the city is Cairo. The run
        // covers 120 months of three cities, 360 different listings.
        const QDate day(2025 + n / 300, n / 25 % 12 + 1, n % 28 + 1);
        calls.push_back(ask(client, cities[n % 3], day));
        expected.push_back(
            one.getTimes(n % 3 == 2 ? QStringLiteral("Egypt") : QStringLiteral("Saudi Arabia"), cities[n % 3], day));
    }
    ASSERT_TRUE(serveUntilAnswered(calls));
    for (size_t n = 0; n < calls.size(); ++n) {
        const QDBusMessage reply = QDBusPendingReply<QString>(calls[n]).reply();
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << n << " " << reply.errorMessage().toStdString();
        // Compared by position, so an answer handed to the wrong caller fails even if it is right
        // for another call.
        ASSERT_EQ(reply.arguments().value(0).toString(), expected[n]) << n;
    }
    EXPECT_EQ(service->waiting(), 0);
    // None was turned away, so the normal limit leaves room for this run.
    EXPECT_EQ(service->refused(), 0);
}

TEST_F(FloodTest, AFloodPastTheLimitIsRefusedAtOnceWithTheServicesOwnError)
{
    program.ProgramReady = true;
    // a service that lets 20 calls wait
    bus.unregisterObject(TimesService::ObjectPath);
    // The third argument is the number of calls that may wait.
    service = std::make_unique<TimesService>(*times, nullptr, 20);
    ASSERT_TRUE(service->registerObject(bus));
    ASSERT_TRUE(client.isConnected());
    std::vector<QDBusPendingCall> calls;
    for (int n = 0; n < 100; ++n)
        calls.push_back(ask(client, QStringLiteral("Makkah"), QDate(2025, 3, 1)));
    // this thread serves nothing meanwhile: 20 wait, the other 80 are refused without waiting
    ASSERT_TRUE(waitFor([&] { return service->waiting() == 20 && service->refused() == 80; }))
        << service->waiting() << " waiting, " << service->refused() << " refused";
    // The service counts a refusal on its own side, so the test also waits until the client has
    // received exactly 80 answers. That the other 20 are still open shows that refusals don't
    // queue behind waiting calls.
    ASSERT_TRUE(waitFor([&] {
        return std::count_if(calls.begin(), calls.end(), [](const QDBusPendingCall &c) { return c.isFinished(); })
            == 80;
    }));
    ASSERT_TRUE(serveUntilAnswered(calls));
    int answered = 0, busy = 0;
    // A reply with any other text or error is counted in neither number, so both sums below must
    // be exact.
    for (const QDBusPendingCall &c : calls) {
        const QDBusMessage reply = QDBusPendingReply<QString>(c).reply();
        if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toString() == kMakkah1March)
            ++answered;
        else if (reply.errorName() == TimesService::BusyError && !reply.errorMessage().isEmpty())
            ++busy;
    }
    EXPECT_EQ(answered, 20);
    EXPECT_EQ(busy, 80);
    // once the flood is served the next caller is answered
    EXPECT_EQ(service->waiting(), 0);
    EXPECT_EQ(runCtl({"times", "Saudi Arabia", "Makkah", "2025-03-01"}).out, kMakkah1March);

    // the command-line client says the program is busy, not that it cannot be reached
    bus.unregisterObject(TimesService::ObjectPath);
    // With a limit of 0 no call may wait, so every call is refused and the client meets a busy
    // service without a flood.
    service = std::make_unique<TimesService>(*times, nullptr, 0);
    ASSERT_TRUE(service->registerObject(bus));
    const CtlResult refusedCall = runCtl({"times", "Saudi Arabia", "Makkah", "2025-03-01"});
    // The client has an exit code of its own for a busy program, apart from the usage error's 2.
    EXPECT_EQ(refusedCall.code, 4);
    EXPECT_TRUE(refusedCall.err.contains(QLatin1String("Rovuzu is busy"))) << refusedCall.err.toStdString();
}

TEST_F(FloodTest, OversizedArgumentsAreRefusedAtTheDoorAndTheServiceKeepsAnswering)
{
    program.ProgramReady = true;
    ASSERT_TRUE(client.isConnected());
    // far more than the bus library reads before it waits for calls to be released
    const QString big(1 << 20, QLatin1Char('x'));
    const QList<QVariantList> oversized = {{QStringLiteral("Saudi Arabia"), big, QStringLiteral("2025-03-01")},
                                           {big, QStringLiteral("Makkah"), QStringLiteral("2025-03-01")}};
    std::vector<QDBusPendingCall> calls;
    for (int n = 0; n < 100; ++n) {
        QDBusMessage call = QDBusMessage::createMethodCall(TimesService::ServiceName, TimesService::ObjectPath,
                                                           TimesService::InterfaceName, QStringLiteral("getTimes"));
        // Even calls have the long text as the city and odd ones as the country, so the check
        // can't rest on one position only.
        call.setArguments(oversized[n % 2]);
        calls.push_back(client.asyncCall(call, 60000));
    }
    QDBusMessage word = QDBusMessage::createMethodCall(TimesService::ServiceName, TimesService::ObjectPath,
                                                       TimesService::InterfaceName, QStringLiteral("TranslateWord"));
    word.setArguments({big});
    // The call that takes a single word passes the same check.
    calls.push_back(client.asyncCall(word, 60000));
    ASSERT_TRUE(serveUntilAnswered(calls));
    for (size_t n = 0; n < calls.size(); ++n) {
        const QDBusMessage reply = QDBusPendingReply<QString>(calls[n]).reply();
        EXPECT_EQ(reply.errorName(), TimesService::TooLongError) << n << " " << reply.errorMessage().toStdString();
    }
    // The local vector hides the fixture's record of the same name, hence this->.
    EXPECT_TRUE(this->calls.isEmpty()); // nothing of them reached the program
    EXPECT_EQ(service->waiting(), 0);
    // the longest arguments the door lets in are served, and every later caller is answered
    QDBusMessage longest = QDBusMessage::createMethodCall(TimesService::ServiceName, TimesService::ObjectPath,
                                                          TimesService::InterfaceName, QStringLiteral("getTimes"));
    // The limit applies to the arguments together. "Saudi Arabia" has 12 characters and the date
    // has 10, so a city of 22 less than the maximum reaches the limit exactly and must still be
    // let in.
    longest.setArguments({QStringLiteral("Saudi Arabia"), QString(TimesService::MaxArgumentChars - 22, u'y'),
                          QStringLiteral("2025-03-01")});
    const std::vector<QDBusPendingCall> last{client.asyncCall(longest, 60000)};
    ASSERT_TRUE(serveUntilAnswered(last));
    // Only the kind of reply is checked: the call is served, whatever the answer to a city of that
    // name is.
    EXPECT_EQ(QDBusPendingReply<QString>(last[0]).reply().type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(runCtl({"times", "Saudi Arabia", "Makkah", "2025-03-01"}).out, kMakkah1March);
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(runCtl({"local-times"}).code, 0);
}

TEST_F(FloodTest, CallsOfAClientThatLeftAreDroppedAndTheNextClientIsServed)
{
    program.ProgramReady = true;
    {
        // Lives in a block of its own because Qt keeps a connection open while a QDBusConnection
        // object still refers to it. The disconnect below can close it only after this object is
        // gone.
        QDBusConnection leaver = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("leaver"));
        ASSERT_TRUE(leaver.isConnected());
        for (int n = 0; n < 500; ++n)
            ask(leaver, QStringLiteral("Cairo"), QDate(2030, n % 12 + 1, n % 28 + 1));
    }
    // This thread has served nothing yet, so each of the calls is still waiting.
    ASSERT_TRUE(waitFor([&] { return service->waiting() == 500; })) << service->waiting();
    // the client goes away with every call still waiting
    QDBusConnection::disconnectFromBus(QStringLiteral("leaver"));
    // The departure is noticed before any of the client's calls is looked at, also while this
    // thread sleeps.
    ASSERT_TRUE(waitFor([&] { return service->clientsGone() == 1; }));
    // Taken before serving begins. Each waiting call would otherwise need a listing, so an
    // unchanged count proves that the calls were dropped unserved.
    const int computed = data.calcCalls;
    ASSERT_TRUE(Platform::TimerHub::instance().waitUntil([&] { return service->waiting() == 0; }, 30000));
    EXPECT_EQ(service->dropped(), 500);
    EXPECT_EQ(data.calcCalls, computed) << "nothing was computed for a client that had left";
    // The departed client is forgotten once the last of its calls has been dropped, so the record
    // does not grow with every client that leaves.
    EXPECT_EQ(service->clientsGone(), 0);
    EXPECT_EQ(runCtl({"times", "Saudi Arabia", "Makkah", "2025-03-01"}).out, kMakkah1March);
}

// ---- the request slot ------------------------------------------------------------------------

class SlotTest : public AutomationTest {
protected:
    // Virtual time is switched on before the listener is made, so its timer runs on the test's
    // clock. The fixture then opens the slot into which answers come back, playing the starter.
    void SetUp() override
    {
        AutomationTest::SetUp();
        clock = std::make_unique<Platform::VirtualClock>();
        Platform::TimerHub::instance().useVirtualTime(clock.get());
        listener = std::make_unique<SlotListener>(*this, program);
        ASSERT_TRUE(starter.openMailSlot(QStringLiteral("QorviStarter")));
        host = starter.pcName();
    }
    // The listener goes first, while its timer's clock is still in use. The hub is then returned
    // to real time because it outlives the clock it was lent.
    void TearDown() override
    {
        listener.reset();
        Platform::TimerHub::instance().useVirtualTime(nullptr);
        AutomationTest::TearDown();
    }
    void send(const QString &text) { ASSERT_TRUE(starter.SendMessage(text, QString(), QStringLiteral("QorviDozade"))); }
    // Empties the starter's slot, so a second call returns only what has arrived since the first.
    QStringList answers()
    {
        QStringList out;
        QString a;
        while (starter.ReadMessage(a))
            out << a;
        return out;
    }

    std::unique_ptr<Platform::VirtualClock> clock;
    std::unique_ptr<SlotListener> listener;
    MailslotClass starter;
    QString host;
};

TEST_F(SlotTest, IsRunIsAnsweredIntoTheStartersSlot)
{
    ASSERT_TRUE(listener->Open());
    // The prefix is the computer's name between two $ signs. Messages without it are not for this
    // program, and the isRun answer carries it too.
    EXPECT_EQ(program.SlotPrefix, QLatin1Char('$') + host + QLatin1Char('$'));
    EXPECT_EQ(listener->mSlotTimer.interval(), 750);
    EXPECT_TRUE(listener->mSlotTimer.isEnabled());
    send(QLatin1Char('$') + host + QStringLiteral("$isRun:"));
    // The interval is 750 ms: at 700 the message is still unread, and 60 more pass the tick.
    Platform::TimerHub::instance().advance(700);
    EXPECT_TRUE(answers().isEmpty()); // read by the tick, not at once
    Platform::TimerHub::instance().advance(60);
    EXPECT_EQ(answers(), QStringList{QLatin1Char('$') + host + QStringLiteral("$UAC1")});
}

TEST_F(SlotTest, AnEmptySlotWakesNobodyAndAMessageIsServedTheTickAfterItArrives)
{
    ASSERT_TRUE(listener->Open());
    const QString p = program.SlotPrefix;
    int ticks = 0;
    QObject::connect(&listener->mSlotTimer, &Platform::HubTimer::timeout, [&] { ++ticks; });
    Platform::TimerHub &hub = Platform::TimerHub::instance();
    // A time that is no multiple of 750, so the messages below don't arrive in step with the
    // interval.
    hub.advance(60 * 1000 + 321);
    EXPECT_EQ(ticks, 0) << "the reader ticked with nothing waiting";
    // whenever a message comes, its tick follows one interval later and serves all that waits
    for (int round = 1; round <= 2; ++round) {
        send(p + QStringLiteral("isRun:"));
        hub.advance(700);
        EXPECT_TRUE(answers().isEmpty());
        // Sent 700 ms after the first message, so it is served 50 ms later by the tick already on
        // its way and starts none of its own.
        send(p + QStringLiteral("PopUp:"));
        hub.advance(60);
        EXPECT_EQ(answers(), QStringList{p + QStringLiteral("UAC1")}) << round;
        // Each round adds one OpenApp, so the number of calls equals the round.
        EXPECT_EQ(calls.size(), round) << "the second message rode on the first one's tick";
        EXPECT_EQ(ticks, round);
        hub.advance(30 * 1000 + 17);
        EXPECT_EQ(ticks, round) << "the reader sleeps again once the slot is empty";
    }
}

TEST_F(SlotTest, OneTickServesEveryWaitingMessageInOrder)
{
    ASSERT_TRUE(listener->Open());
    const QString p = program.SlotPrefix;
    // The word keeps its trailing space, and over the slot it goes to the dictionary search and
    // not to LookupWord as over the bus.
    send(p + QStringLiteral("Translate:two words "));
    send(p + QStringLiteral("LocalTimes:now"));
    send(p + QStringLiteral("PopUp:"));
    Platform::TimerHub::instance().advance(750);
    EXPECT_EQ(calls, (QStringList{"Search:two words ", "OpenApp"}));
    // Of the three messages only LocalTimes is answered. The text after its colon makes no
    // difference, and unlike the isRun answer this one has no prefix.
    EXPECT_EQ(answers(),
              QStringList{QStringLiteral("04:40 am,06:05 am,12:10 pm,03:35 pm,06:15 pm,07:45 pm,Qibla=46.6 SW")});
}

TEST_F(SlotTest, MessagesForOthersAndUnknownCommandsAreDropped)
{
    ASSERT_TRUE(listener->Open());
    const QString p = program.SlotPrefix;
    // The wrong messages are another computer's name, no prefix, a longer name, a command in the
    // wrong case, a word that is no command, a lone $ and the prefix with nothing after it.
    for (const QString &m : {QStringLiteral("$OTHER-PC$PopUp:"), QStringLiteral("PopUp:"),
                             QLatin1Char('$') + host.toUpper() + QStringLiteral("X$PopUp:"),
                             p + QStringLiteral("popup:"), p + QStringLiteral("Hello"), QStringLiteral("$"), p})
        send(m);
    send(p + QStringLiteral("isRun:"));
    Platform::TimerHub::instance().advance(750);
    EXPECT_TRUE(calls.isEmpty()) << calls.join('|').toStdString();
    // The valid message was sent last, so its answer shows that none of the others stopped the
    // reader within the same tick.
    EXPECT_EQ(answers(), QStringList{p + QStringLiteral("UAC1")}); // the reader went on after them
}

TEST_F(SlotTest, TheSettingKeepsTheSlotClosed)
{
    Platform::SaveSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("RequestSlot"),
                          QStringLiteral("0"));
    EXPECT_FALSE(listener->Open());
    EXPECT_FALSE(listener->mSlotTimer.isEnabled());
    // Sending fails when nobody has the slot open, which is how the test sees from outside that it
    // was never opened.
    EXPECT_FALSE(starter.SendMessage(QStringLiteral("x"), QString(), QStringLiteral("QorviDozade")));
    Platform::SaveSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("RequestSlot"),
                          QStringLiteral("1"));
    // The setting is read on each Open, so the same listener can open after the change.
    EXPECT_TRUE(listener->Open());
    listener->Close();
    EXPECT_FALSE(listener->mSlotTimer.isEnabled());
    EXPECT_FALSE(starter.SendMessage(QStringLiteral("x"), QString(), QStringLiteral("QorviDozade")));
}

TEST_F(SlotTest, TheClientTalksToTheSlotAsTheStarter)
{
    // The slot has to be free, since the answer must reach the client's copy of it and not this
    // fixture's.
    starter.closeMailSlot(); // the client opens the starter's slot itself
    ASSERT_TRUE(listener->Open());
    Platform::TimerHub::instance().useVirtualTime(nullptr); // real time: the client waits for real
    const CtlResult r = runCtl({"slot", "LocalTimes:"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("04:40 am,06:05 am,12:10 pm,03:35 pm,06:15 pm,07:45 pm,Qibla=46.6 SW"));
    // The client prints the answer as it came, with the prefix still in front.
    EXPECT_EQ(runCtl({"slot", "isRun:"}).out, program.SlotPrefix + QStringLiteral("UAC1"));
}

} // namespace
