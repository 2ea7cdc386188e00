// The main window: its start-up steps and their status lines, putting it away into the tray,
// the ordered shutdown, the tray and menu commands, and the language switch.
#include "core/common.h"
#include "core/log.h"
#include "core/msgbox.h"
#include "core/windows/balloon.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "core/uistate.h"
#include "mainwindow/windows/frmmain.h"
#include "mainwindow/mainload.h"
#include "mainwindow/closing.h"
#include "mainwindow/menutables.h"
#include "mainwindow/onlinetest.h"
#include "mainwindow/openers.h"
#include "mainwindow/scrollstrips.h"
#include "mainwindow/slideshow.h"
#include "mainwindow/startupchecks.h"
#include "mainwindow/traymessages.h"
#include "mainwindow/windows/mainstartup.h"
#include "mainwindow/windows/frmabout.h"
#include "mainwindow/windows/linklabel.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"
#include "platform/system/timerhub.h"
#include "platform/system/userstore.h"
#include "platform/windows/onscreen.h"
#include "platform/windows/systray.h"
#include "platform/devices/fakemixer.h"
#include "platform/devices/mixer.h"

#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTextEdit>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <stdexcept>

#include <unistd.h>

using MainWindow::TrayAction;

namespace {

// One call the tray code made to the shell, cut down to its message and uFlags. The fixture's
// shell adds one for each call before it answers, so refused attempts are recorded too and a test
// that counts calls clears the list first.
struct TrayCall {
    int message;
    quint32 flags;
};

// The program around the main window as a test stands it up: each part does what the test gives
// it, by default nothing (the language switch sets the kit's choice itself).
struct FakeHost final : MainWindow::TimesHost, MainWindow::SettingsHost, MainWindow::ProgramEnd {
    std::function<void()> readDatabase_, updateTimeLeft_, setupDate_, stopPlaying_;
    std::function<void()> stopTimers_, stopPlayer_, closeMixer_, closeDatabases_, closeMailslot_, endProcess_;
    // Returns a value, so it cannot go through call(); stopRequested() checks it for emptiness
    // itself and answers false when nothing is set.
    std::function<bool()> stopRequested_;

    // Calling an empty std::function throws std::bad_function_call. This check is what lets a test
    // fill in just the callbacks it cares about and leave the others as no-ops.
    static void call(const std::function<void()> &f)
    {
        if (f)
            f();
    }
    void readDatabase() override { call(readDatabase_); }
    void updateTimeLeft() override { call(updateTimeLeft_); }
    void setupDate() override { call(setupDate_); }
    void stopPlaying() override { call(stopPlaying_); }
    void play(const QString &, const QString &, const QString &, float) override {}
    bool optionsCheck() override { return true; }
    QString mirrorSite() override { return {}; }
    // Sets exactly one of the first two flags: arabic = false gives {false, true, false, false},
    // the same English state SetUp starts from. Tests of the language button read the result back
    // through Common::CurrentInterface().
    void setLanguageOption(bool arabic) override { Common::setInterface({arabic, !arabic, false, false}); }
    bool showTips() override { return showTips_; }
    // Fills the description and returns the flag from the same online_ value, so the two cannot
    // disagree. The connection test reads the first as a tooltip and the second through the result
    // of AccessInternet().
    bool isOnline(QString &description) override
    {
        description = online_ ? QStringLiteral("LAN") : QStringLiteral("Offline");
        return online_;
    }
    // Keeps the order of the calls as well as their values: mute followed by unmute must leave
    // {false, true}.
    void setDeviceAudio(bool on) override { deviceAudio.append(on); }
    bool showTips_ = true;
    bool online_ = false;
    QList<bool> deviceAudio;
    bool stopRequested() override { return stopRequested_ && stopRequested_(); }
    void stopTimers() override { call(stopTimers_); }
    void stopPlayer() override { call(stopPlayer_); }
    void closeMixer() override { call(closeMixer_); }
    void closeDatabases() override { call(closeDatabases_); }
    void closeMailslot() override { call(closeMailslot_); }
    void endProcess() override { call(endProcess_); }

    // Hands the window plain addresses of this host and its members, without giving up ownership.
    // The host therefore has to stay alive as long as a window may still use them; the fixture
    // deletes its window in TearDown, before its own members go. All but the tray are demanded by
    // requireServices().
    void give(frmMain &f)
    {
        f.setTimesHost(this);
        f.setSettingsHost(this);
        f.setProgramEnd(this);
        f.setPlayerState(&player);
        f.setProgramState(&program);
        f.setTray(&tray);
    }

    Common::PlayerState player;
    Common::ProgramState program;
    // Runs on the program-wide hub, the same one the fixture drives with virtual time, so that a
    // tray waiting to place its icon tries again when a test calls advance().
    mSystray::Tray tray{Platform::TimerHub::instance()};
};

// Gives each test a new main window wired to a FakeHost, with time that stands still until the
// test moves it. The hub and the interface language are shared by the whole process, so SetUp puts
// them into a known state and TearDown takes the virtual clock out again. The start-up sequence is
// not run here: a test that needs ProgramReady, a tray icon or a running Timer2 sets it up itself.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One clock serves both the code that asks for the time and the hub that fires the timers.
        // With two different sources, a check such as the age of the tray tip would drift away
        // from the ticks.
        Platform::setClock(&clock);
        hub.useVirtualTime(&clock);
        // This shell accepts each message, so an icon counts as placed at the first try. A test of
        // a missing tray replaces it with one that returns false.
        host.tray.setShell([this](int m, const mSystray::TrayIconData &d) {
            tray.append({m, d.uFlags});
            return true;
        });
        // Has to come before the window is built: the choice is global, and an earlier test may
        // have left it on Arabic.
        Common::setInterface({false, true, false, false});
        form = new frmMain(hub, openers);
        host.give(*form);
        // Counts the request to end the process instead of ending it, so that a test can check
        // both that it came and that it came once.
        host.endProcess_ = [this] { ++ended; };
    }
    void TearDown() override
    {
        // The window goes first, while the host, the openers and the clock it was wired to still
        // exist; as members of the fixture they are destroyed after TearDown.
        delete form;
        debugLog.setStatusSink(nullptr);
        // The hub outlives this fixture but the clock is one of its members, so both pointers to
        // the clock are cleared before it is destroyed.
        hub.useVirtualTime(nullptr);
        Platform::setClock(nullptr);
        for (const QString &n : openers.names())
            openers.remove(n);
    }
    void advance(qint64 ms) { hub.advance(ms); }

    // the program's hub, which the scheduler-side code the window reaches still runs on
    Platform::TimerHub &hub = Platform::TimerHub::instance();
    Platform::VirtualClock clock{QDateTime(QDate(2026, 12, 17), QTime(10, 0))};
    Common::MsgBoxes msgBoxes; // the test's own record of the boxes shown
    QList<TrayCall> tray;
    FakeHost host;
    // Must stay declared below host: members are initialised in order of declaration, and this one
    // is built on host.program. A switch such as TraceMode or LoggingOn set there by a test is the
    // one this log looks at.
    Common::DebugLog debugLog{host.program}; // the log obeys the host's program switches
    // the table the window runs its commands through, as main() owns it
    MainWindow::Openers openers;
    // Owned by the fixture through a plain pointer. A test may delete it and put a new window
    // here, as the tray test does; TearDown then deletes the replacement.
    frmMain *form = nullptr;
    int ended = 0;
};

} // namespace

// Cancelling and putting away go together in each row. ControlMenu gives both whether or not the
// program is closing, while FromCode gives them just until Closing is set. The remaining modes,
// including the unnamed 4, let the unload go on and do not touch the tray.
TEST(MainRules, CloseRequestsByMode)
{
    struct Case {
        int mode;
        bool closing;
        bool cancel;
        bool putAway;
    };
    const Case cases[] = {
        {MainWindow::ControlMenu, false, true, true}, // Alt+F4: to the tray
        {MainWindow::ControlMenu, true, true, true},      {MainWindow::FromCode, false, true, true}, // the close image
        {MainWindow::FromCode, true, false, false}, // Closing: the unload goes on
        {MainWindow::SessionEnding, false, false, false}, {MainWindow::TaskManager, false, false, false},
        {MainWindow::OwnerClosing, false, false, false},  {4, false, false, false},
    };
    for (const Case &c : cases) {
        const auto d = MainWindow::QueryUnload(c.mode, c.closing);
        EXPECT_EQ(d.cancel, c.cancel) << c.mode << " " << c.closing;
        EXPECT_EQ(d.putAway, c.putAway) << c.mode << " " << c.closing;
    }
}

TEST(MainRules, TrayMessages)
{
    const QList<QPair<int, TrayAction>> cases = {
        {512, TrayAction::RefreshTip}, {513, TrayAction::PopupMenu}, {514, TrayAction::PopupMenu},
        {516, TrayAction::PopupMenu},  {517, TrayAction::PopupMenu}, {515, TrayAction::Show},
        {518, TrayAction::CheckHijri}, {519, TrayAction::None},      {0x405, TrayAction::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MainWindow::ForTrayMessage(c.first), c.second) << c.first;
    // The limit itself still counts as fresh: 5000 ms is not stale, 5001 ms is.
    EXPECT_FALSE(MainWindow::TipIsStale(5000));
    EXPECT_TRUE(MainWindow::TipIsStale(5001));
}

// The total of 11 shows that a second set() replaces the first opener: 1 from the first open plus
// 10 from the second. Had the old one been kept the sum would be 2, and had both run it would be
// 12. An unknown name makes open() return false instead of throwing.
TEST(MainRules, OpenersTableRunsOnlyWhatIsRegistered)
{
    MainWindow::Openers t;
    int opened = 0;
    EXPECT_FALSE(t.open(QStringLiteral("frmCalendar")));
    t.set(QStringLiteral("frmCalendar"), [&] { ++opened; });
    EXPECT_TRUE(t.has(QStringLiteral("frmCalendar")));
    EXPECT_TRUE(t.open(QStringLiteral("frmCalendar")));
    t.set(QStringLiteral("frmCalendar"), [&] { opened += 10; });
    t.open(QStringLiteral("frmCalendar"));
    EXPECT_EQ(opened, 11);
    t.remove(QStringLiteral("frmCalendar"));
    EXPECT_FALSE(t.has(QStringLiteral("frmCalendar")));
}

TEST(MainRules, StartUpChecksOfZoneAndCodePages)
{
    struct Gmt {
        qint32 seconds;
        double hours;
        bool agrees;
    };
    // The offset comes in seconds and the setting in hours, so a row agrees when seconds / 3600
    // equals hours: 19800 / 3600 = 5.5, 20700 / 3600 = 5.75, -12600 / 3600 = -3.5. The fractional
    // rows would catch a comparison done in whole hours.
    const Gmt zones[] = {
        {10800, 3.0, true},  // +3 against 3
        {14400, 3.0, false}, // daylight saving makes it +4
        {19800, 5.5, true},  // a half-hour zone
        {19800, 5.0, false}, {20700, 5.75, true}, {-12600, -3.5, true}, {-12600, 3.5, false}, // the sign counts
        {0, 0.0, true},
    };
    for (const Gmt &z : zones)
        EXPECT_EQ(MainWindow::GmtAgrees(z.seconds, z.hours), z.agrees) << z.seconds << " " << z.hours;
    EXPECT_EQ(MainWindow::GmtNoticeTitle, QStringLiteral("NonStandard GMT "));

    // Both code pages have to match. One right value beside a wrong one fails, and so does a pair
    // of empty strings.
    EXPECT_TRUE(MainWindow::ArabicCodePages("1256", "720"));
    EXPECT_FALSE(MainWindow::ArabicCodePages("1252", "720"));
    EXPECT_FALSE(MainWindow::ArabicCodePages("1256", "437"));
    EXPECT_FALSE(MainWindow::ArabicCodePages("", ""));
}

TEST_F(MainWindowTest, StartUpAnnouncesEveryStepInOrderAndEndsReady)
{
    QStringList lines;
    // The switch is set on host.program because debugLog was built on that object. The sink then
    // collects the status lines in the order in which the steps announce them.
    host.program.TraceMode = true;
    debugLog.setStatusSink([&](const QString &t) { lines << t; });
    MainLoad::Sequence seq(host.program);
    // The window puts in its own actions first and the test adds its action afterwards. A second
    // setAction() on a taken step throws std::logic_error, so this works just for steps the window
    // leaves free, such as GetSoras here.
    MainWindow::PutWindowSteps(seq, *form, {});
    bool readyBeforeTray = true;
    // GetSoras runs shortly before the tray step, which makes it a late point to sample
    // ProgramReady. The flag must still be false here although nearly all the listed steps are
    // done.
    seq.setAction(MainLoad::StepId::GetSoras, [&] {
        readyBeforeTray = host.program.ProgramReady;
        return true;
    });
    ASSERT_TRUE(seq.run());

    const QStringList expected = {"Init Vars",
                                  "Read Registry",
                                  "Show Main Form",
                                  "Hide Main Form",
                                  "Connect DB",
                                  "read INI",
                                  "Load Setup Form",
                                  "Check Language",
                                  "Load City Setup Form",
                                  "Read Pictures",
                                  "read database",
                                  "Direct SMS 1",
                                  "Missing Files",
                                  "Player",
                                  "Setup Ticker",
                                  "Check GMT",
                                  "Load SMS/Email",
                                  "Check Subscribe Emaillist",
                                  "Check Setup",
                                  "check TIPs",
                                  "Set Language",
                                  "Get Media Files",
                                  "Setup Speech Driver",
                                  "Get Soras",
                                  "Start Timers",
                                  "Check AthanStartup",
                                  "Place Systray"};
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(host.program.ProgramReady);
    EXPECT_FALSE(readyBeforeTray);
    ASSERT_FALSE(tray.isEmpty());
    EXPECT_EQ(tray.first().message, mSystray::NIM_ADD);
    EXPECT_EQ(tray.first().flags, 23u);
    // The list above contains both a show and a hide of the main form, so this checks the final
    // state, not that the window was left untouched.
    EXPECT_FALSE(form->isVisible()); // the program lives in the tray
    EXPECT_TRUE(form->Timer2.isEnabled());
    EXPECT_EQ(host.program.SlotPrefix, QLatin1Char('$') + MainWindow::MachineName + QLatin1Char('$'));
    EXPECT_TRUE(form->fCaption->text().endsWith(QStringLiteral(" ( MDB ) - V4.63.%1").arg(Common::AppRevision)));
    EXPECT_EQ(form->menu.value("mExit")->text(), QStringLiteral("Exit"));
    // the start counters and the stored version
    EXPECT_EQ(Platform::GetSetting(Platform::AppName, "Settings", "RunTimes", "0"), QStringLiteral("1"));
    EXPECT_EQ(Platform::GetSetting(Platform::AppName, "Settings", "Ver", ""), QStringLiteral("4.63"));
    EXPECT_EQ(Platform::GetSetting(Platform::AppName, "Settings", "Path", ""), Platform::Paths::programFolder());
    // the folder of the reader's page pictures
    EXPECT_TRUE(QFileInfo(Platform::Paths::inProgram("QPic")).isDir());
    // the indicators: account control as the system answers it, elevation by the user id
    EXPECT_TRUE(form->lUAC->toolTip().startsWith(QStringLiteral("UAC(ON) :  ( ")))
        << form->lUAC->toolTip().toStdString();
    EXPECT_TRUE(form->lUAC->styleSheet().contains(QStringLiteral("#FF0000")));
    // The expected text and colour are worked out at run time because the tests may be run as
    // root, for example in a container, where the user id is 0 and the elevated variant is the
    // right one.
    const bool elevated = ::geteuid() == 0;
    EXPECT_EQ(form->LElevated->toolTip(),
              elevated ? QStringLiteral("Process is Elevated") : QStringLiteral("Process is NOT Elevated"));
    EXPECT_TRUE(
        form->LElevated->styleSheet().contains(elevated ? QStringLiteral("#00C000") : QStringLiteral("#FF0000")));
    // the Arabic code pages are in place: no notice, and the check is marked done
    EXPECT_EQ(Platform::GetSetting(Platform::AppName, "Settings", "arLang", ""), QStringLiteral("2"));
    for (const Common::ShownBox &b : msgBoxes.recent())
        EXPECT_FALSE(b.prompt.contains(QStringLiteral("Regional Settings"))) << b.prompt.toStdString();
}

// With NewRunTimes stored as 15 this start is the sixteenth, and the frmOpenion opener runs once.
// The argument that keeps the stored path is matched by case: "DEV" leaves /elsewhere alone, while
// the second run with "dev" writes the program folder over it.
TEST_F(MainWindowTest, DevCommandLineKeepsTheStoredPathAndTheSixteenthStartOffersTheEvaluation)
{
    Platform::SaveSetting(Platform::AppName, "Settings", "Path", "/elsewhere");
    Platform::SaveSetting(Platform::AppName, "Settings", "NewRunTimes", "15");
    int offered = 0;
    openers.set(QStringLiteral("frmOpenion"), [&] { ++offered; });
    MainLoad::Sequence seq(host.program);
    MainWindow::PutWindowSteps(seq, *form, {QStringLiteral("DEV")});
    ASSERT_TRUE(seq.run());
    EXPECT_EQ(Platform::GetSetting(Platform::AppName, "Settings", "Path", ""), QStringLiteral("/elsewhere"));
    EXPECT_EQ(offered, 1);

    // With this answer stored, the second start must not make the offer again, so the count stays
    // at 1.
    Platform::SaveSetting(Platform::AppName, "Settings", "Openion", "4");
    // A new sequence has free steps again. Wiring the same window into the old one would claim
    // steps that already have an action.
    MainLoad::Sequence again(host.program);
    MainWindow::PutWindowSteps(again, *form, {QStringLiteral("dev")});
    ASSERT_TRUE(again.run());
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(Platform::GetSetting(Platform::AppName, "Settings", "Path", ""), Platform::Paths::programFolder());
}

// In the early stretch of the start, a step that returns false and one that throws are treated
// alike: run() returns false, Closing is set and the later steps do not run. No tray icon is
// placed and Timer2 stays off.
TEST_F(MainWindowTest, AFailedStartStopsAtTheFailingStepAndSetsClosing)
{
    struct Case {
        MainLoad::StepId step;
        const char *status;
        bool throws;
    };
    for (const Case c : {Case{MainLoad::StepId::ConnectDB, "Connect DB", false},
                         Case{MainLoad::StepId::MissingFiles, "Missing Files", false},
                         Case{MainLoad::StepId::ReadDatabase, "read database", true}}) {
        // The previous round left Closing set, and the same host serves all three rounds. Without
        // this reset the checks below could pass on what an earlier round left behind.
        host.program.Closing = false;
        host.program.ProgramReady = false;
        tray.clear();
        QStringList lines;
        host.program.TraceMode = true;
        debugLog.setStatusSink([&](const QString &t) { lines << t; });
        MainLoad::Sequence seq(host.program);
        MainWindow::PutWindowSteps(seq, *form, {});
        if (c.throws)
            seq.setAction(c.step, []() -> bool { throw std::runtime_error("no table"); });
        else
            seq.setAction(c.step, [] { return false; });
        EXPECT_FALSE(seq.run()) << c.status;
        EXPECT_TRUE(host.program.Closing) << c.status;
        EXPECT_FALSE(host.program.ProgramReady) << c.status;
        EXPECT_TRUE(tray.isEmpty()) << c.status;
        EXPECT_FALSE(form->Timer2.isEnabled()) << c.status;
        // The failing step's own text is the last line. So the status is announced before the
        // step's action runs, and nothing is announced after it.
        EXPECT_EQ(lines.last(), QString::fromLatin1(c.status));
    }
}

TEST_F(MainWindowTest, AFailureAfterTheFatalStretchIsLoggedAndTheStartGoesOn)
{
    // Starts from an empty log: the old file is removed, and opening the temporary QFile for
    // writing creates a new one. Otherwise lines from an earlier run could satisfy the text checks
    // below.
    QFile(Platform::Paths::inProgram("Debug.txt")).remove();
    QFile(Platform::Paths::inProgram("Debug.txt")).open(QIODevice::WriteOnly);
    host.program.LoggingOn = true;
    MainLoad::Sequence seq(host.program);
    MainWindow::PutWindowSteps(seq, *form, {});
    // Three kinds of failure go in: an exception that carries a text, a plain false, and a thrown
    // int that is no std::exception. The log must name the step number for all three, with the
    // reason added where the exception has one.
    seq.setAction(MainLoad::StepId::SetupSpeechDriver, []() -> bool { throw std::runtime_error("no drivers"); });
    seq.setAction(MainLoad::StepId::GetSoras, [] { return false; });
    seq.setAction(MainLoad::StepId::PopUpRequest, []() -> bool { throw 7; });
    bool lastRan = false;
    seq.setAction(MainLoad::StepId::WordRequest, [&] {
        lastRan = true;
        return true;
    });
    EXPECT_TRUE(seq.run());
    // Logging is switched off before the file is read back, so that the checks work on a finished
    // text.
    host.program.LoggingOn = false;
    EXPECT_TRUE(host.program.ProgramReady);
    EXPECT_FALSE(host.program.Closing);
    EXPECT_TRUE(lastRan);
    EXPECT_FALSE(tray.isEmpty()); // the tray step after the failures ran
    QFile log(Platform::Paths::inProgram("Debug.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.contains("Step 37 failed: no drivers")) << text.toStdString();
    EXPECT_TRUE(text.contains("Step 42 failed")) << text.toStdString();
    EXPECT_TRUE(text.contains("Step 58 failed")) << text.toStdString();
    // A failure in this later stretch belongs in the log; the user must not get a message box
    // about it.
    for (const Common::ShownBox &b : msgBoxes.recent())
        EXPECT_FALSE(b.prompt.contains("no drivers"));
}

TEST_F(MainWindowTest, CloseAndMinimisePutTheWindowIntoTheTray)
{
    host.program.ProgramReady = true;
    form->PlaceTrayIcon();
    // Each round brings the window back from the tray and sends it away by another route. The same
    // checks follow all four, so a new route into the tray has to do the same clearing up: clock
    // removed, flags reset, Timer7 stopped.
    for (int way = 0; way < 4; ++way) {
        form->OpenApp();
        ASSERT_TRUE(form->isVisible()) << way << " " << int(form->windowState());
        ASSERT_EQ(form->ClockParent, 1);
        ASSERT_TRUE(form->EmbeddedClock);
        // QPointer turns null when its object is destroyed. The check after the close therefore
        // proves that the embedded clock was deleted, not merely hidden or detached.
        QPointer<frmClock> clock = form->EmbeddedClock;
        // Set by hand so that there is something to reset; putting the window away must clear it.
        form->SohourTime = true;
        if (way == 0)
            form->close(); // the window's own close
        else if (way == 1)
            form->Unload(MainWindow::ControlMenu); // Alt+F4
        else if (way == 2)
            form->imgMinimize_Click();
        else
            form->setWindowState(form->windowState() | Qt::WindowMinimized); // the window manager's
        EXPECT_FALSE(form->isVisible()) << way;
        EXPECT_TRUE(form->MinimisedState()) << way;
        EXPECT_FALSE(form->SohourTime) << way;
        EXPECT_EQ(form->ClockParent, 0) << way;
        EXPECT_TRUE(clock.isNull()) << way; // the old clock is gone
        EXPECT_FALSE(form->Timer7.isEnabled()) << way;
    }
    // None of the four routes may unload the program, and the loop below makes sure that the icon
    // was not taken out of the tray, the way back to the window.
    EXPECT_EQ(ended, 0);
    for (const TrayCall &c : tray)
        EXPECT_NE(c.message, mSystray::NIM_DELETE);
    // shown again after all of these: one clock in its place
    QApplication::processEvents(); // the window system's report of the last minimise
    form->OpenApp();
    // Four rounds of opening and closing could leave old clocks piled up in this box. Counting
    // direct children leaves out whatever widgets the clock itself contains.
    EXPECT_EQ(form->Picture3->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size(), 1);
}

TEST_F(MainWindowTest, ClosingEndsTheProgramAtTheNextTickInOrder)
{
    QStringList order;
    host.stopTimers_ = [&] { order << "timers"; };
    host.closeDatabases_ = [&] { order << "databases"; };
    host.stopPlayer_ = [&] { order << "player"; };
    host.closeMixer_ = [&] { order << "mixer"; };
    host.closeMailslot_ = [&] { order << "mailslot"; };
    host.endProcess_ = [&] {
        order << "end";
        ++ended;
    };
    // Notes its turn and then throws. The steps after the player must run all the same, which the
    // expected order shows with the mixer, the window, the databases and the end following it.
    host.stopPlayer_ = [&] {
        order << "player";
        throw std::runtime_error("not playing");
    };
    QWidget other;
    other.show();
    // a window's own unload may still read the database
    struct CloseRecorder : QObject {
        QStringList *order;
        explicit CloseRecorder(QStringList *o) : order(o) {}
        // Returns false so that the close event still reaches the window; the recorder just notes
        // at which point of the shutdown it came.
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Close)
                *order << "window";
            return false;
        }
    } recorder(&order);
    other.installEventFilter(&recorder);
    form->PlaceTrayIcon();
    form->Timer2.setEnabled(true);

    // Timer2 ticks three times while Closing is false and nothing ends. The flag by itself starts
    // nothing either: the unload begins at the first tick that finds it set.
    advance(3000);
    EXPECT_EQ(ended, 0);
    host.program.Closing = true;
    host.program.Closing = true; // several exit paths at once end in one unload
    advance(1000);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(order, QStringList({"timers", "player", "mixer", "window", "databases", "mailslot", "end"}));
    // The trace also holds "tray icon" and "events", two steps that call nothing on the host and
    // so do not appear in the order recorded above.
    EXPECT_EQ(
        form->shutdownTrace,
        QStringList({"timers", "tray icon", "player", "mixer", "windows", "databases", "mailslot", "events", "end"}));
    EXPECT_EQ(tray.last().message, mSystray::NIM_DELETE);
    EXPECT_FALSE(other.isVisible());
    EXPECT_FALSE(form->Timer2.isEnabled());
    // Five more seconds of virtual time must not end the program a second time.
    advance(5000);
    EXPECT_EQ(ended, 1);
}

TEST_F(MainWindowTest, SessionEndAndTerminateUnloadWithoutClosing)
{
    // The end of a session does not wait for a tick: Unload() returns true with the program
    // already ended, and Closing stays false.
    EXPECT_TRUE(form->Unload(MainWindow::SessionEnding));
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(host.program.Closing);

    frmMain second(hub, openers);
    FakeHost secondHost;
    secondHost.give(second);
    int secondEnded = 0;
    bool stop = false;
    secondHost.endProcess_ = [&] { ++secondEnded; };
    // The second way to end, without Closing: the window asks its host at each Timer2 tick. Two
    // ticks with false leave it running, and the first tick after stop turns true ends it. Each
    // window asks its own host, so the fixture's counter is not involved.
    secondHost.stopRequested_ = [&] { return stop; };
    second.Timer2.setEnabled(true);
    advance(2000);
    EXPECT_EQ(secondEnded, 0);
    stop = true;
    advance(1000);
    EXPECT_EQ(secondEnded, 1);
}

TEST_F(MainWindowTest, HideTimerReHidesOnlyAWindowThatIsNotShownNormally)
{
    Common::RestartHideTimer();
    EXPECT_FALSE(form->Timer9.isEnabled()); // not before the program is ready
    host.program.ProgramReady = true;

    // A window that is shown normally stays up when the timer fires. The timer still switches
    // itself off, so it works as a single shot.
    form->OpenApp();
    Common::RestartHideTimer();
    advance(1600);
    EXPECT_FALSE(form->Timer9.isEnabled());
    EXPECT_TRUE(form->isVisible());

    form->imgMinimize_Click();
    form->show(); // a child window's close brought it back onto the taskbar, still minimised
    Common::RestartHideTimer();
    advance(1000);
    // Re-armed after 1000 ms, the timer has run 1000 ms at the next check and the window is still
    // visible, although 2000 ms have passed since the first arming. It hides within the next 600
    // ms, so the delay lies above 1000 and at most at 1600 ms.
    Common::RestartHideTimer(); // re-arming starts the count again
    advance(1000);
    EXPECT_TRUE(form->isVisible());
    advance(600);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->MinimisedState());
    EXPECT_FALSE(form->Timer9.isEnabled());
}

TEST_F(MainWindowTest, EntriesOfMissingWindowsStayDisabledWithTheirCaptions)
{
    // Matches buttons and menu entries to the openers table. It has to be called again after the
    // table changes, as done below once frmCalendar is registered. Entries such as mShow and mExit
    // stay enabled with no opener behind them.
    form->RefreshOpeners();
    QPushButton *cal = form->buttons.value("cmdCal");
    ASSERT_TRUE(cal);
    EXPECT_FALSE(cal->isEnabled());
    EXPECT_FALSE(cal->text().isEmpty());
    EXPECT_FALSE(form->menu.value("mCalendar")->isEnabled());
    EXPECT_TRUE(form->menu.value("mShow")->isEnabled());
    EXPECT_TRUE(form->menu.value("mExit")->isEnabled());

    int opened = 0;
    openers.set(QStringLiteral("frmCalendar"), [&] { ++opened; });
    form->RefreshOpeners();
    EXPECT_TRUE(cal->isEnabled());
    EXPECT_TRUE(form->menu.value("mCalendar")->isEnabled());
    EXPECT_TRUE(form->menu.value("mMisc")->isEnabled());
    cal->click();
    form->menu.value("mCalendar")->trigger();
    // The button and the menu entry run the same registered opener, once each.
    EXPECT_EQ(opened, 2);
}

TEST_F(MainWindowTest, TrayClicksShowTheWindowOrRefreshTheTip)
{
    int recomputed = 0;
    host.updateTimeLeft_ = [&] {
        ++recomputed;
        form->TrayTipText = QStringLiteral("Zuhr in 01:00");
    };
    form->PlaceTrayIcon();
    EXPECT_EQ(recomputed, 1);
    form->chkMsg_MouseMove(512);
    EXPECT_EQ(recomputed, 1); // at most once every five seconds
    // 6000 ms is past the five-second limit, so the next mouse message computes the tip anew and
    // sends it to the tray.
    clock.advance(6000);
    form->chkMsg_MouseMove(512);
    EXPECT_EQ(recomputed, 2);
    EXPECT_EQ(tray.last().flags, 4u);

    int hijri = 0;
    openers.set(QStringLiteral("AdjustHijri"), [&] { ++hijri; });
    form->chkMsg_MouseMove(518);
    EXPECT_EQ(hijri, 1);
    openers.remove(QStringLiteral("AdjustHijri"));
    form->chkMsg_MouseMove(515);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(tray.last().flags, 21u);
    // 0x203 is 515, the message handled directly above, this time arriving through the tray's
    // signal. The window is already open, so showing it again must not build another clock.
    emit host.tray.iconMessage(0x203); // the tray's own double click: no second clock
    EXPECT_EQ(form->findChildren<ClockPicture *>().size(), 1);
}

// The tray's state belongs to the program, not to a window: a language switch, or a new main
// window in the old one's place, finds the icon still waiting for its tray, with its tip.
TEST_F(MainWindowTest, TheTrayOutlivesALanguageSwitchAndANewWindow)
{
    // The shell refuses the icon as long as this is false, which keeps the tray waiting. The
    // lambda holds the flag by reference, so changing it later changes the answer.
    bool trayUp = false;
    host.tray.setShell([&](int m, const mSystray::TrayIconData &d) {
        tray.append({m, d.uFlags});
        return trayUp;
    });
    // Reaches the window through the fixture's form member and not through a saved pointer, so
    // after the swap below it writes to the new window.
    host.updateTimeLeft_ = [&] { form->TrayTipText = QStringLiteral("Asr in 02:10"); };
    form->PlaceTrayIcon();
    ASSERT_TRUE(host.tray.WaitingForTray());

    form->show();
    // Two clicks lead back to the first language. Neither switch may drop the waiting icon or its
    // tip.
    form->cmdLang_Click();
    form->cmdLang_Click();
    EXPECT_TRUE(host.tray.WaitingForTray());
    EXPECT_EQ(mSystray::FieldText(host.tray.Record().szTip), QStringLiteral("Asr in 02:10"));

    delete form;
    form = new frmMain(hub, openers);
    host.give(*form);
    emit host.tray.iconMessage(0x203); // the new window answers the icon
    EXPECT_TRUE(form->isVisible());

    trayUp = true;
    // Refused attempts were recorded as well, so the list is emptied before the attempt that
    // succeeds. That success ends the waiting, which is why a single add is left after five
    // seconds.
    tray.clear();
    advance(5000);
    ASSERT_EQ(tray.size(), 1);
    EXPECT_EQ(tray[0].message, mSystray::NIM_ADD);
    EXPECT_FALSE(host.tray.WaitingForTray());
}

TEST_F(MainWindowTest, UnansweredExitKeepsTheProgramRunning)
{
    form->mExit_Click(); // no user to answer: the box answers Cancel
    EXPECT_FALSE(host.program.Closing);
    int editor = 0;
    // The opener is registered, so a count of zero shows that the click itself stopped short and
    // not that there was nothing to open.
    openers.set(QStringLiteral("frmDB"), [&] { ++editor; });
    form->cmdDB_Click();
    EXPECT_EQ(editor, 0);
}

TEST_F(MainWindowTest, MenuCaptionsFollowTheLiveLanguage)
{
    Common::setInterface({true, false, false, false});
    form->SetMenuCaptions();
    // Items without the recaption mark keep their English caption in Arabic mode too, as mArabic
    // does below. Entries named "-" are separators and have no caption to compare.
    for (const MainWindow::MenuItem &item : MainWindow::MenuItems()) {
        if (item.english == QLatin1String("-"))
            continue;
        EXPECT_EQ(form->menu.value(item.name)->text(), item.recaption ? item.arabic : item.english)
            << qPrintable(item.name);
    }
    EXPECT_EQ(form->menu.value("mArabic")->text(), QStringLiteral("Fix Arabic"));
    Common::setInterface({false, true, false, false});
    form->setWindowState(Qt::WindowMinimized); // a minimised window still re-captions its menu
    form->Form_Paint();
    EXPECT_EQ(form->menu.value("mListen")->text(), QStringLiteral("Listen\\Watch"));
    EXPECT_EQ(form->sVolume->toolTip(), QStringLiteral("Volume Level During Athan/Quran"));
    // The menu and the tooltip follow the new language while the window's own tag stays on Arabic:
    // a minimised window is not switched as a whole.
    EXPECT_EQ(Common::FormTag(form), QStringLiteral("Arabic"));
}

namespace {
// In every row each button covers its left neighbour, and the lower row covers the upper one.
void expectGridStacking(frmMain *f)
{
    QList<QPushButton *> grid;
    for (QPushButton *b : f->buttons)
        grid << b;
    // Goes through all ordered pairs, so each overlapping pair turns up twice, once in each
    // direction. The right-or-below test keeps one of the two.
    for (QPushButton *a : grid)
        for (QPushButton *b : grid) {
            if (a == b || a->parentWidget() != b->parentWidget() || !a->geometry().intersects(b->geometry()))
                continue;
            // The row decides first and the column just breaks ties: a button at (40, 20) counts
            // as above one at (100, 0) in the stack, although it lies further left.
            const bool bRightOrBelow = b->y() > a->y() || (b->y() == a->y() && b->x() > a->x());
            if (!bRightOrBelow)
                continue;
            // Qt paints sibling widgets in the order of the parent's child list, later ones on
            // top. A higher index therefore means that the button covers its neighbour.
            const QObjectList kids = a->parentWidget()->children();
            EXPECT_GT(kids.indexOf(b), kids.indexOf(a))
                << qPrintable(b->objectName()) << " under " << qPrintable(a->objectName());
        }
}
} // namespace

TEST_F(MainWindowTest, LanguageButtonSwitchesWindowsAndRestacksTheGrid)
{
    Common::setInterface({true, false, false, false});
    form->OpenApp();
    QWidget child;
    child.show();
    form->AdjustButtons();
    ASSERT_EQ(Common::FormTag(form), QStringLiteral("Arabic"));
    expectGridStacking(form);

    // One click has to change several things together: the interface choice, the window's tag, the
    // captions and the Language value in Rovuzu.ini. The button itself then names the language it
    // would switch to next. The stacking is checked again because a switch must not lose it.
    form->cmdLang_Click();
    EXPECT_TRUE(Common::CurrentInterface().OpEnglish);
    EXPECT_EQ(Common::FormTag(form), QStringLiteral("English"));
    EXPECT_EQ(form->cmdLang->text(), QStringLiteral("Arabic - عربي"));
    EXPECT_EQ(form->buttons.value("cmdCal")->text(), QStringLiteral("Calendar"));
    EXPECT_EQ(Platform::ProfileFile(Platform::Paths::inProgram("Rovuzu.ini")).read("Setup", "Language"),
              QStringLiteral("English"));
    EXPECT_TRUE(child.isVisible());
    expectGridStacking(form);

    form->cmdLang_Click();
    EXPECT_EQ(Common::FormTag(form), QStringLiteral("Arabic"));
    EXPECT_EQ(form->cmdLang->text(), QStringLiteral("English"));
    EXPECT_EQ(Platform::ProfileFile(Platform::Paths::inProgram("Rovuzu.ini")).read("Setup", "Language"),
              QStringLiteral("Arabic"));
    expectGridStacking(form);

    // The interface is set to English, yet the paint must leave the tag on Arabic, because the
    // program is already on its way out.
    host.program.Closing = true; // paints change nothing while closing
    Common::setInterface({false, true, false, false});
    form->Form_Paint();
    EXPECT_EQ(Common::FormTag(form), QStringLiteral("Arabic"));
}

TEST(MainLoadSteps, EachNameFindsItsOwnStepAndOneStepHasOneOwner)
{
    Common::ProgramState program;
    MainLoad::Sequence seq(program);
    int last = 0;
    for (const MainLoad::Step &s : seq.steps()) {
        // Numbers may repeat but not go back: steps() lists them in the order of the run, from 2
        // to 59.
        EXPECT_GE(s.number, last);
        last = s.number;
        // Compares addresses, not contents. Both calls must refer to the same stored step, and an
        // id used twice would fail here, since the lookup can return just one of the two.
        EXPECT_EQ(&seq.step(s.id), &s);
    }
    EXPECT_EQ(seq.steps().first().number, 2);
    EXPECT_EQ(last, 59);
    EXPECT_EQ(seq.step(MainLoad::StepId::SetVolume).status, QStringLiteral("Set Volume"));
    EXPECT_EQ(seq.step(MainLoad::StepId::ReadIni).number, 15);

    // a second subsystem claiming a step, or claiming one the load does itself, is a wiring fault
    QStringList ran;
    seq.setAction(MainLoad::StepId::GetSoras, [&] {
        ran << "first";
        return true;
    });
    EXPECT_THROW(seq.setAction(MainLoad::StepId::GetSoras, [] { return true; }), std::logic_error);
    EXPECT_THROW(seq.setAction(MainLoad::StepId::ProgramReady, [] { return true; }), std::logic_error);
    // appendAction() is the way for a second part of the program to share a step: its work runs
    // after the first action, and just when that one returned true.
    seq.appendAction(MainLoad::StepId::GetSoras, [&] {
        ran << "second";
        return true;
    });
    EXPECT_TRUE(seq.step(MainLoad::StepId::GetSoras).run());
    EXPECT_EQ(ran, (QStringList{"first", "second"}));

    // work added after a failing part does not run
    ran.clear();
    seq.setAction(MainLoad::StepId::ConnectDB, [] { return false; });
    seq.appendAction(MainLoad::StepId::ConnectDB, [&] {
        ran << "after";
        return true;
    });
    EXPECT_FALSE(seq.step(MainLoad::StepId::ConnectDB).run());
    EXPECT_TRUE(ran.isEmpty());
}

// The services are checked one after another and the error names a missing one, here the times
// host, which comes first. Adding them one at a time shows that each is required. The last check
// passes without setTray(), so the tray is not among them.
TEST_F(MainWindowTest, AWindowWithoutItsSeamsNamesTheMissingOne)
{
    EXPECT_NO_THROW(form->requireServices());
    frmMain bare(hub, openers);
    try {
        bare.requireServices();
        ADD_FAILURE() << "a window without its seams passed as wired";
    } catch (const std::logic_error &e) {
        EXPECT_NE(std::string(e.what()).find("times host"), std::string::npos) << e.what();
    }
    FakeHost partial;
    bare.setTimesHost(&partial);
    bare.setSettingsHost(&partial);
    EXPECT_THROW(bare.requireServices(), std::logic_error);
    // The tick itself refuses to run without a ProgramEnd, even if nobody called requireServices()
    // before.
    EXPECT_THROW(bare.Timer2_Timer(), std::logic_error); // the tick asks whether to end
    bare.setProgramEnd(&partial);
    EXPECT_THROW(bare.requireServices(), std::logic_error); // nor its player state
    bare.setPlayerState(&partial.player);
    EXPECT_THROW(bare.requireServices(), std::logic_error); // nor the program's state
    bare.setProgramState(&partial.program);
    EXPECT_NO_THROW(bare.requireServices());
}

// ---- the extras of the window: progress bar, slideshow, tips, ticker, mute, on top, online ----

namespace {
// Makes a real PNG in memory, one plain colour of 40 by 30 pixels, so that the window has to
// decode a picture as it would one from its table.
QByteArray pngOf(const QColor &c)
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(c);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return bytes;
}

struct FakePictures final : MainWindow::PictureSource {
    struct Row {
        QByteArray img;
        QString arabic, english;
    };
    QList<Row> rows;
    int count() override { return int(rows.size()); }
    // Does not check the index, so the caller has to stay within 0 and count() - 1. The last
    // string is left as it came, and the answer is true for each row.
    bool row(int index, QByteArray &img, QString &ar, QString &en, QString &) override
    {
        img = rows[index].img;
        ar = rows[index].arabic;
        en = rows[index].english;
        return true;
    }
};
} // namespace

TEST_F(MainWindowTest, ProgressBarShowsThePlayersFractionAndResetsEmpty)
{
    const int full = form->BarFullWidth;
    ASSERT_GT(full, 0);
    form->ProgressBar(1, 3);
    EXPECT_EQ(form->pBarCap->text(), QStringLiteral("33%"));
    EXPECT_EQ(form->pBarCap->property("Tag").toString(), QStringLiteral("33%"));
    // The bar is a share of the full width: with a width of 300, position 1 of 3 gives 100. Its
    // left edge has to stay on that of the frame.
    EXPECT_EQ(form->Shape3->width(), qRound(full / 3.0));
    EXPECT_EQ(form->Shape3->x(), form->pBarF->x());
    // 1 of 8 is 12.5 percent and shows as 12, since halves round to the even number.
    form->ProgressBar(1, 8);
    EXPECT_EQ(form->pBarCap->text(), QStringLiteral("12%"));
    form->ProgressBar(1, 0); // no length: nothing changes
    EXPECT_EQ(form->pBarCap->text(), QStringLiteral("12%"));
    // The busy mark must be released even when a zero length leaves the bar unchanged; left set,
    // it would make the bar look occupied from then on.
    EXPECT_FALSE(form->ProgressBarBusy);
    form->ProgressBarReset();
    EXPECT_TRUE(form->pBarCap->text().isEmpty());
    EXPECT_EQ(form->Shape3->width(), 0);
    EXPECT_EQ(form->pBarF->width(), full);
}

TEST_F(MainWindowTest, SlideshowAdvancesAtTheSlidersPaceAndHoldsUnderTheMouse)
{
    FakePictures pictures;
    pictures.rows = {{pngOf(Qt::red), QStringLiteral("أ"), QStringLiteral("one")},
                     {pngOf(Qt::green), QStringLiteral("ب"), QStringLiteral("two")},
                     {pngOf(Qt::blue), QStringLiteral("ج"), QStringLiteral("three")}};
    form->setPictureSource(&pictures);
    // The slider counts seconds: 3 means one picture every 3000 ms, the step used by the advances
    // below. The value is also written to Rovuzu.ini at once.
    form->Slider1->setValue(3);
    EXPECT_EQ(Platform::ProfileFile(Platform::Paths::inProgram(QStringLiteral("Rovuzu.ini")))
                  .read(QStringLiteral("Setup"), QStringLiteral("Show Interval")),
              QStringLiteral("3"));
    form->Timer3.setEnabled(true);
    form->OpenApp();
    // The caption comes from the row in the window's language, so English is set before the
    // captions are compared with "one", "two" and "three".
    Common::SwitchLanguage(form, QStringLiteral("English"));
    QStringList shown;
    for (int i = 0; i < 4; ++i) {
        advance(3000);
        shown << form->lShow->text();
    }
    EXPECT_EQ(
        shown,
        QStringList({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"), QStringLiteral("one")}));
    // resting on the picture holds it
    QMouseEvent rest(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(form->Image1, &rest);
    EXPECT_FALSE(form->SlideshowRunning);
    EXPECT_EQ(form->Image1->toolTip(), QStringLiteral("Pictue Paused, move mouse away to release"));
    // Three intervals pass without a change while the mouse rests on the picture.
    advance(9000);
    EXPECT_EQ(form->lShow->text(), QStringLiteral("one"));
    // moving elsewhere lets it go on at the next tick
    QMouseEvent away(QEvent::MouseMove, QPointF(200, 200), QPointF(200, 200), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(form, &away);
    EXPECT_TRUE(form->SlideshowRunning);
    EXPECT_TRUE(form->Image1->toolTip().isEmpty());
    advance(3000);
    EXPECT_EQ(form->lShow->text(), QStringLiteral("two"));
    // in the tray nothing new is shown and the place is kept
    form->imgMinimize_Click();
    // Three more intervals in the tray. Had the show gone on unseen, the caption after reopening
    // would not be "three", the direct successor of "two".
    advance(9000);
    form->OpenApp();
    advance(3000);
    EXPECT_EQ(form->lShow->text(), QStringLiteral("three"));
}

TEST_F(MainWindowTest, TipsComeFromTipsTxtOneAfterAnotherAndNotWhenSwitchedOff)
{
    QFile file(Platform::Paths::inProgram(QStringLiteral("TIPS.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("first tip,second tip\r\n\"third, with a comma\"\r\n");
    file.close();
    form->LoadTips();
    ASSERT_EQ(form->Tips.tips().size(), 3);
    form->random01 = [] { return 0.5; }; // 1.5 rounds to 2
    host.showTips_ = false;
    // Switched off, the call must not use up a tip either. The next one still gets the random
    // first pick, index 2, "third, with a comma"; had this call taken it, the rotation would
    // already have wrapped to "first tip".
    form->checkTip();
    EXPECT_TRUE(form->TipBalloon.isNull());
    host.showTips_ = true;
    form->checkTip();
    ASSERT_FALSE(form->TipBalloon.isNull());
    EXPECT_EQ(form->TipBalloon->Caller, QStringLiteral("Tips"));
    EXPECT_EQ(form->TipBalloon->lblText->toPlainText(), QStringLiteral("third, with a comma"));
    EXPECT_EQ(form->TipBalloon->lblTitle->text(), QStringLiteral("Tips"));
    form->checkTip();
    EXPECT_EQ(form->TipBalloon->lblText->toPlainText(), QStringLiteral("first tip"));
    // loaded once per run: a changed file is not read again
    QFile::remove(file.fileName());
    form->LoadTips();
    EXPECT_EQ(form->Tips.tips().size(), 3);
    delete form->TipBalloon.data();
}

TEST_F(MainWindowTest, TickerMovesOnlyWhileTheWindowIsShown)
{
    form->SetTicker();
    ASSERT_GT(form->ticker.height, form->ticker.panelHeight);
    form->OpenApp();
    ASSERT_TRUE(form->Timer7.isEnabled());
    const int top = form->ticker.top;
    advance(1500); // ten ticks
    // Each tick moves the strip up 15 twips, so ten ticks make 150.
    EXPECT_EQ(form->ticker.top, top - 150);
    form->imgMinimize_Click();
    EXPECT_FALSE(form->Timer7.isEnabled());
    advance(1500);
    EXPECT_EQ(form->ticker.top, top - 150);
}

TEST_F(MainWindowTest, NothingMovesWhileTheWindowCannotBeSeen)
{
    FakePictures pictures;
    pictures.rows = {{pngOf(Qt::red), QStringLiteral("أ"), QStringLiteral("one")},
                     {pngOf(Qt::green), QStringLiteral("ب"), QStringLiteral("two")}};
    form->setPictureSource(&pictures);
    form->Slider1->setValue(2);
    form->Timer3.setEnabled(true);
    form->SetTicker();
    int clockTicks = 0, tickerTicks = 0, showTicks = 0;
    QObject::connect(&form->Timer7, &Platform::HubTimer::timeout, [&] { ++tickerTicks; });
    QObject::connect(&form->Timer3, &Platform::HubTimer::timeout, [&] { ++showTicks; });
    QPointer<frmClock> counted;
    // Going to the tray destroys the embedded clock and opening the window makes a new one, which
    // needs its own connection. In the "covered" round the clock stays the same, and the early
    // return keeps it from being connected twice and each tick from counting double.
    const auto countClock = [&] {
        if (form->EmbeddedClock == counted)
            return;
        counted = form->EmbeddedClock;
        QObject::connect(counted->tmrAutoUpdate, &Platform::HubTimer::timeout, [&] { ++clockTicks; });
    };
    // Drops the milliseconds, because the clock face shows whole seconds and would otherwise
    // differ from a time such as 10:00:04.500.
    const auto now = [&] {
        const QTime t = clock.now().time();
        return QTime(t.hour(), t.minute(), t.second());
    };
    struct Way {
        const char *name;
        std::function<void()> away, back;
    };
    const Way ways[] = {
        {"covered", [&] { form->onScreenWatch()->setCovered(true); },
         [&] { form->onScreenWatch()->setCovered(false); }},
        {"hidden", [&] { form->hide(); }, [&] { form->OpenApp(); }},
        {"minimised", [&] { form->imgMinimize_Click(); }, [&] { form->OpenApp(); }},
    };
    form->OpenApp();
    ASSERT_TRUE(form->EmbeddedClock);
    countClock();
    for (const Way &way : ways) {
        clockTicks = tickerTicks = showTicks = 0;
        // The expected counts follow from the intervals: in 4000 ms the clock ticks 4 times at one
        // second, the ticker 26 times at 150 ms (26 * 150 = 3900), and the show twice at two
        // seconds. The ticker check allows more, since its phase is not tied to the start of the
        // round.
        advance(4000);
        EXPECT_EQ(clockTicks, 4) << way.name;
        EXPECT_GE(tickerTicks, 26) << way.name;
        EXPECT_EQ(showTicks, 2) << way.name;
        const QString picture = form->lShow->text();
        const int top = form->ticker.top;
        way.away();
        EXPECT_FALSE(form->onScreen()) << way.name;
        // Cleared after going away, so that ticks counted while the window could still be seen do
        // not spoil the zeros expected below.
        clockTicks = tickerTicks = showTicks = 0;
        advance(10000);
        EXPECT_EQ(clockTicks, 0) << way.name;
        EXPECT_EQ(tickerTicks, 0) << way.name;
        EXPECT_EQ(showTicks, 0) << way.name;
        EXPECT_EQ(form->lShow->text(), picture) << way.name;
        EXPECT_EQ(form->ticker.top, top) << way.name; // the strip goes on from where it stood
        way.back();
        ASSERT_TRUE(form->EmbeddedClock) << way.name;
        countClock();
        EXPECT_TRUE(form->onScreen()) << way.name;
        // the hands stand at the time at once, not where they stopped
        EXPECT_EQ(form->EmbeddedClock->shownTime(), now()) << way.name;
    }
}

namespace {
// Kept at file level because a Qt message handler is a plain function pointer and cannot capture a
// test's local list. The test clears it before installing the handler.
QStringList paintWarnings;
void keepPaintWarnings(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg && (text.contains(QLatin1String("repaint")) || text.contains(QLatin1String("QPainter"))))
        paintWarnings << text;
}
} // namespace

TEST_F(MainWindowTest, TheTickerPanelDrawsTheStripsTextWhereTheStripStands)
{
    form->OpenApp();
    form->SetTicker();
    // Builds the comparison picture from the label's own rendering at the strip's present
    // position. It has to be called right after the matching grab, with no tick in between, or the
    // two would show different places. Both end up as RGB32, so a different pixel format cannot
    // make equal pictures unequal.
    const auto expected = [&] {
        // the label's own drawing on the panel's grey, at the strip's place
        QImage image(form->Picture2->size() * form->Picture2->devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(form->Picture2->devicePixelRatio());
        image.fill(form->Picture2->palette().color(QPalette::Window));
        QPainter p(&image);
        p.drawPixmap(form->Picture1->pos() + form->ScrollMsg->pos(), form->ScrollMsg->grab());
        p.end();
        return image.convertToFormat(QImage::Format_RGB32);
    };
    paintWarnings.clear();
    const QtMessageHandler before = qInstallMessageHandler(keepPaintWarnings);
    // a new text, then the strip moved up, and back in from the bottom after the language switch
    const QImage first = form->Picture2->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage atStart = expected();
    // Twenty ticks lift the strip by 300 twips, enough to make the picture differ from the first
    // one.
    for (int i = 0; i < 20; ++i)
        form->Timer7_Timer();
    const QImage moved = form->Picture2->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage movedExpected = expected();
    Common::SwitchLanguage(form, QStringLiteral("Arabic"));
    form->Timer7_Timer();
    const QImage arabic = form->Picture2->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage arabicExpected = expected();
    // The earlier handler goes back in before the checks, so that their own output does not run
    // through the filter.
    qInstallMessageHandler(before);
    EXPECT_TRUE(paintWarnings.isEmpty()) << paintWarnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(first, atStart);
    EXPECT_EQ(moved, movedExpected);
    // Without this, a panel that shows the same picture at each place could satisfy the
    // equalities.
    EXPECT_NE(moved, first);
    EXPECT_EQ(arabic, arabicExpected);
    EXPECT_NE(arabic, moved);
}

TEST_F(MainWindowTest, MuteSwitchesTheDeviceCaptionsAndCrossesAndBackAgain)
{
    form->OpenApp(); // shown in the interface's English
    QAction *mnMute = form->menu.value(QStringLiteral("mnMute"));
    form->mnMute_Click();
    EXPECT_TRUE(host.player.MuteSound);
    EXPECT_TRUE(mnMute->isChecked());
    EXPECT_EQ(form->cmdMute->text(), QStringLiteral("Speak"));
    for (QLabel *l : form->MuteLine)
        EXPECT_FALSE(l->isHidden());
    form->mnMute_Click();
    EXPECT_FALSE(host.player.MuteSound);
    EXPECT_FALSE(mnMute->isChecked());
    EXPECT_EQ(form->cmdMute->text(), QStringLiteral("Mute"));
    for (QLabel *l : form->MuteLine)
        EXPECT_TRUE(l->isHidden());
    EXPECT_EQ(host.deviceAudio, QList<bool>({false, true}));
}

TEST_F(MainWindowTest, OnTopShowsTheWindowAndFollowsTheCheckMark)
{
    // This switch is global to the process; an earlier test may have left it on, and the first
    // click would then turn it off.
    Common::AlwaysOnTop = false;
    form->mOnTop_Click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(Common::AlwaysOnTop);
    EXPECT_TRUE(form->menu.value(QStringLiteral("mOnTop"))->isChecked());
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    form->mOnTop_Click();
    EXPECT_FALSE(Common::AlwaysOnTop);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(MainWindowTest, OfflineTestsGoOnlineOnlyAfterSevenQuietDays)
{
    // Removes the stored stamp, so that the first call below really is a first test.
    Platform::DeleteSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("Internet"));
    host.online_ = false;
    EXPECT_TRUE(form->AccessInternet()); // never tested before
    EXPECT_EQ(form->iNet->toolTip(), QStringLiteral("Offline"));
    clock.advance(60 * 1000);
    EXPECT_FALSE(form->AccessInternet());
    // Each call also stores its own time, so the seven days run from the refused test a minute
    // after the first one. Exactly seven days are enough.
    clock.advance(7LL * 86400 * 1000);
    EXPECT_TRUE(form->AccessInternet());
    host.online_ = true;
    EXPECT_TRUE(form->AccessInternet());
    EXPECT_EQ(form->iNet->toolTip(), QStringLiteral("LAN"));
}

// ---- the about box and its link label ----------------------------------------------------------

TEST_F(MainWindowTest, AboutCreditsScrollTwoHundredTwipsASecondAndReenterFromTheBottom)
{
    auto *about = new frmAbout(hub, QStringLiteral("https://example.org"));
    const MainWindow::ScrollStrip start = about->credits;
    EXPECT_EQ(start.top, start.panelHeight); // just below the visible panel
    ASSERT_GT(start.height, start.panelHeight);
    advance(1000); // 13 ticks of 75 ms
    // 1000 / 75 gives 13 whole ticks, and 13 * 15 = 195 twips, close to the 200 a second in the
    // test's name.
    EXPECT_EQ(about->credits.top, start.top - 13 * 15);
    // The strip is kept in twips and the widget in pixels, 15 twips to a pixel.
    EXPECT_EQ(about->Picture1->y(), about->credits.top / 15);
    // all the way through: after (panel + strip) / 15 ticks the last line has just left the
    // top; the next tick brings the strip back to the bottom edge
    about->credits.top = start.top;
    // A whole number of ticks brings the last line exactly to the top just because panel and strip
    // together divide evenly by 15; with a remainder the sum checked below would not be 0.
    const int ticks = (start.panelHeight + start.height) / 15;
    for (int i = 0; i < ticks; ++i)
        about->Timer1_Timer();
    EXPECT_EQ(about->credits.top + about->credits.height, 0);
    about->Timer1_Timer();
    EXPECT_EQ(about->credits.top, start.panelHeight);
    // the English credits in English mode, the link the same in both
    Common::ShowForm(about);
    EXPECT_TRUE(about->ScrollMsg->text().startsWith(QStringLiteral("In The Name of God")));
    EXPECT_EQ(about->Label1->text(), QStringLiteral("https://example.org"));
    about->imgClose_Click();
}

TEST_F(MainWindowTest, LinkLabelOpensOnAReleaseOverItAndDragsTheAddressAsALink)
{
    auto *about = new frmAbout(hub, QStringLiteral("https://example.org"));
    LinkLabel *link = about->Label1;
    QStringList opened;
    // Replaces the opening of the address with a note in a list, so the test starts no browser.
    // The dragRunner below likewise stands in for a real drag, which would wait for the user to
    // drop.
    link->opener = [&](const QString &a) { opened << a; };
    QString dragged;
    Qt::DropActions offered;
    link->dragRunner = [&](QMimeData *d, Qt::DropActions a) {
        dragged = d->text();
        offered = a;
        return Qt::LinkAction;
    };
    // Follows Qt's own rule for mouse events: a move names no button as its cause, and the held
    // buttons are those still down after the event, so a release passes NoButton.
    const auto send = [link](QEvent::Type t, QPoint p, Qt::MouseButtons held) {
        QMouseEvent e(t, p, link->mapToGlobal(p), t == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
        QApplication::sendEvent(link, &e);
    };
    const QPoint in(2, 2);
    // press, a small move, release over the label: opened
    send(QEvent::MouseButtonPress, in, Qt::LeftButton);
    EXPECT_TRUE(link->Pressed && link->Hover);
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
    send(QEvent::MouseMove, in + QPoint(1, 0), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, in + QPoint(1, 0), Qt::NoButton);
    EXPECT_EQ(opened, QStringList({QStringLiteral("https://example.org")}));
    // released outside: nothing opens
    send(QEvent::MouseButtonPress, in, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPoint(-50, -50), Qt::NoButton);
    EXPECT_EQ(opened.size(), 1);
    // beyond the drag distance: a drag of the address, link only; afterwards blue, no underline
    send(QEvent::MouseButtonPress, in, Qt::LeftButton);
    // One pixel past the system's drag distance, where the press stops being a click and becomes a
    // drag.
    send(QEvent::MouseMove, in + QPoint(QApplication::startDragDistance() + 1, 0), Qt::LeftButton);
    EXPECT_EQ(dragged, QStringLiteral("https://example.org"));
    EXPECT_EQ(offered, Qt::DropActions(Qt::LinkAction));
    EXPECT_FALSE(link->Pressed || link->Dragging || link->Hover);
    EXPECT_FALSE(link->font().underline());
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 0xFF));
    // The release that ends a drag must not count as a click, although it lies over the label; the
    // list still holds the one address from the first click.
    send(QEvent::MouseButtonRelease, in, Qt::NoButton);
    EXPECT_EQ(opened.size(), 1);
    delete about;
}

TEST_F(MainWindowTest, VolumeSliderIsStoredAndReachesTheMixerAtOnceOnlyDuringAPlayback)
{
    MixerModule::setSystem(Platform::FakeMixerSystem::standard());
    ASSERT_TRUE(MixerModule::OpenMixer(0));
    // The two lines start at different levels, 30 and 70, so a later 80 on both can come just from
    // the slider.
    MixerModule::SetVolume(MixerModule::MasterVolume, 30);
    MixerModule::SetVolume(MixerModule::WaveVolume, 70);
    const auto stored = [] {
        return Platform::ProfileFile(Platform::Paths::inProgram(QStringLiteral("Rovuzu.ini")))
            .read(QStringLiteral("Setup"), QStringLiteral("Volume"));
    };
    host.player.PlayerBusy = false;
    form->sVolume->setValue(20);
    EXPECT_EQ(stored(), QStringLiteral("20"));
    EXPECT_EQ(MixerModule::GetVolume(MixerModule::MasterVolume), 30);
    host.player.PlayerBusy = true; // an athan plays
    // A slider signals a change of value, not each setValue(). It already stands at 20, so it is
    // moved to 21 first and the return to 20 is a real change.
    form->sVolume->setValue(21);
    form->sVolume->setValue(20);
    // The slider's 25 steps cover 0 to 100, four points each, so 20 gives 80 on both lines.
    EXPECT_EQ(MixerModule::GetVolume(MixerModule::MasterVolume), 80);
    EXPECT_EQ(MixerModule::GetVolume(MixerModule::WaveVolume), 80);
    host.player.PlayerBusy = false;
    // The mixer belongs to the module and not to the fixture, so the test closes what it opened.
    MixerModule::CloseMixer();
}
