/*
 * Runs the program's start-up against a fake host in a fresh folder and checks what it leaves
 * behind: the crash flag, the log, file modes, leftover files and warnings. Common::Main calls
 * back into FakeStart, so a test can inspect settings or cause a failure in the middle of a start.
 * Each DebugLog is built over the same ProgramState that the host hands to Main, and before Main
 * runs. The later tests take single helpers and windows, using virtual time where timers matter.
 * Much of what they touch is global, so several tests reset pointers, languages or hooks before
 * their locals go away.
 */
#include "core/common.h"
#include "core/log.h"
#include "core/msgbox.h"
#include "core/programstate.h"
#include "core/startup.h"
#include "core/windows/formhelpers.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/system/savefile.h"
#include "platform/system/timerhub.h"
#include "platform/system/userstore.h"
#include "core/windows/frmstartup.h"
#include "core/uistate.h"
#include "platform/windows/frmwaiting.h"
#include "support/programfolder.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>

#include <functional>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <optional>

#include "../filesizelimit.h"

using Platform::AppName;

// The program around the start-up as a test stands it up: nothing else running, every load
// succeeding; a test then sets the calls it watches.
struct FakeStart final : Common::StartupHost {
    // Each call a test may watch is a replaceable function, so a test can swap one after
    // construction without deriving another host. The overrides look the function up when called,
    // so a replacement counts as long as it is set before Main runs.
    std::function<bool()> otherInstanceRunning_ = [] { return false; };
    std::function<bool()> loadMainWindow_ = [] { return true; };
    std::function<void()> unloadStartupWindow_ = [] {};
    std::function<void()> checkTip_ = [] {};

    bool otherInstanceRunning() override { return otherInstanceRunning_(); }
    void initGSMAlphabet() override {}
    Common::ProgramState &programState() override { return state; }
    void loadStartupWindow() override {}
    bool loadMainWindow() override { return loadMainWindow_(); }
    void unloadStartupWindow() override { unloadStartupWindow_(); }
    void checkTip() override { checkTip_(); }

    // Handed out by reference, so Main, the DebugLog and the test all see the same object. The
    // tests declare the log after the host, which means the log is destroyed first and does not
    // outlive this state.
    Common::ProgramState state;
};

// googletest builds a new fixture for each test, so settings and log lines do not carry over from
// one test to the next; two starts within one test do share the folder.
class Startup : public ::testing::Test {
protected:
    // The fallback "absent" tells a flag that was never written from one that holds "0" or "1".
    QString crashed() { return Platform::GetSetting(AppName, "Misc", "Crashed", "absent"); }
    // Splits at line feeds only, so a carriage return stays at the end of each line. A log file
    // that does not exist gives an empty list.
    QStringList logLines()
    {
        QFile f(home.filePath("Debug.txt"));
        f.open(QIODevice::ReadOnly);
        QStringList out;
        for (const QByteArray &l : f.readAll().split('\n'))
            if (!l.isEmpty())
                out << QString::fromUtf8(l);
        return out;
    }
    TestSupport::FreshProgramFolder home;
    Common::MsgBoxes msgBoxes; // the test's own record of the boxes shown
};

// The comparison ignores case but does not trim, and it wants exactly one argument: a leading
// blank, a slash or a second argument each turn it off.
TEST(StartupSwitches, TraceOnlyForTheWholeCommandLine)
{
    struct Case {
        QStringList args;
        bool trace;
    } cases[] = {
        {{"TRACE"}, true},   {{"trace"}, true},       {{"TrAcE"}, true}, {{"/TRACE"}, false},
        {{" TRACE"}, false}, {{"TRACE", "x"}, false}, {{}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Common::IsTraceCommandLine(c.args), c.trace) << c.args.join('|').toStdString();
}

// Of these values only "0" and "2" mean no trace. Empty or non-numeric text asks for it, so a
// damaged setting leads to more logging and not less.
TEST(StartupSwitches, CrashFlagValues)
{
    struct Case {
        const char *value;
        bool trace;
    } cases[] = {
        {"0", false}, {"1", true}, {"2", false}, {"", true}, {"yes", true}, {" 1 ", true}, {"1.0", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Common::CrashFlagAsksTrace(c.value), c.trace) << c.value;
}

TEST_F(Startup, ACompleteStartSetsThenClearsTheCrashFlagAndLogsInOrder)
{
    // The temporary QFile opens and closes within this statement, leaving an empty log file in
    // place before the start.
    QFile(home.filePath("Debug.txt")).open(QIODevice::WriteOnly);
    // If the start had to tighten modes it would log a line about that, and the exact list of
    // texts at the end of this test would no longer match.
    Platform::makePrivate(home.path()); // a folder this version made: no modes to change
    Platform::makePrivate(home.filePath(".config"));
    QString flagDuringLoad;
    FakeStart hooks;
    Common::DebugLog hooksLog(hooks.state); // as main makes it over the program's state
    // The flag has to be read inside the load: it is "1" only between the beginning of the start
    // and its successful end, and Main has already set it to "0" on return.
    hooks.loadMainWindow_ = [&] {
        flagDuringLoad = crashed();
        Common::ShowStatus("Connect DB");
        return true;
    };
    ASSERT_EQ(Common::Main({}, hooks), Common::StartResult::Started);
    EXPECT_EQ(flagDuringLoad, "1");
    EXPECT_EQ(crashed(), "0");
    EXPECT_EQ(Platform::GetSetting(AppName, "Settings", "FirstTime", ""), "1");
    EXPECT_FALSE(hooks.state.TraceMode);
    EXPECT_TRUE(hooks.state.LoggingOn);
    // With nothing configured in the fresh folder, the first site is the built-in one and the
    // fourth stays empty.
    EXPECT_EQ(Common::MirrorSites[0], Common::BuiltInMirrorSites()[0]);
    EXPECT_TRUE(Common::MirrorSites[3].isEmpty());

    const QStringList lines = logLines();
    QStringList texts;
    // A line such as "2001/02/03 04:05:06 Starting" followed by a carriage return yields
    // "Starting". The return is matched outside the group so that it does not end up in the
    // captured text.
    const QRegularExpression stamp("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d (.*)\r$");
    for (const QString &l : lines) {
        const auto m = stamp.match(l);
        ASSERT_TRUE(m.hasMatch()) << l.toStdString();
        texts << m.captured(1);
    }
    // "Connect DB" comes from the callback above, so its place between the load and the tip check
    // shows that status lines and Main's own steps go to one log in order.
    EXPECT_EQ(texts, (QStringList{"Starting", "Load frmMain", "Connect DB", "Check TIP", "Started"}));
}

TEST_F(Startup, ALoadThatEndsTheStartLeavesTheFlagAndTheNextIsTraced)
{
    QFile(home.filePath("Debug.txt")).open(QIODevice::WriteOnly);
    FakeStart hooks;
    Common::DebugLog hooksLog(hooks.state); // as main makes it over the program's state
    bool tipAsked = false, startupUnloaded = false;
    hooks.loadMainWindow_ = [] { return false; };
    hooks.unloadStartupWindow_ = [&] { startupUnloaded = true; };
    hooks.checkTip_ = [&] { tipAsked = true; };
    EXPECT_EQ(Common::Main({}, hooks), Common::StartResult::Failed);
    // The flag is cleared only by a start that reaches its end, so a failed load leaves "1" for
    // the next start to find.
    EXPECT_EQ(crashed(), "1");
    EXPECT_TRUE(startupUnloaded);
    EXPECT_FALSE(tipAsked);
    EXPECT_FALSE(logLines().join('\n').contains("Started"));
    EXPECT_FALSE(logLines().join('\n').contains("Check TIP"));

    bool tracedDuringLoad = false;
    // A new host brings a new state and the command line is empty again, so trace mode can come
    // only from the saved flag. The flag is read before the main window loads, and this successful
    // start then sets it back to "0".
    FakeStart again;
    Common::DebugLog againLog(again.state); // as main makes it over the program's state
    again.loadMainWindow_ = [&] {
        tracedDuringLoad = again.state.TraceMode;
        return true;
    };
    EXPECT_EQ(Common::Main({}, again), Common::StartResult::Started);
    EXPECT_TRUE(tracedDuringLoad);
    EXPECT_EQ(crashed(), "0");
}

// What a save cut short by a crash left goes at the next start, and a store that cannot be
// saved is told in the interface language (once).
TEST_F(Startup, LeftoversOfCutSavesGoAndFailedSavesAreTold)
{
    // Three names are a real file name plus a dot and six random-looking characters, the shape of
    // an unfinished save. keep.txt is the control: the clean-up must not touch other files.
    for (const QString &f : {home.filePath("Rovuzu.ini.x1Y2z3"), home.filePath("qlist.m3l.AbCdEf"),
                             home.filePath(".config/Vadoro- Dedid Urade.ini.Q9w8E7"), home.filePath("keep.txt")}) {
        QDir().mkpath(QFileInfo(f).absolutePath());
        QFile(f).open(QIODevice::WriteOnly);
    }
    // An optional lets the limit begin in the middle of the start and end before the test does.
    std::optional<FileSizeLimit> fullDisk;
    FakeStart hooks;
    Common::DebugLog hooksLog(hooks.state); // as main makes it over the program's state
    // The limit starts here and not earlier because the flag "1" must first be saved normally.
    // Clearing the recorded boxes makes the later count cover only failures after this point, and
    // the Arabic choice decides the language of the expected warning.
    hooks.loadMainWindow_ = [&] {
        Common::setInterface({true, false, false, false});
        msgBoxes.clearRecent();
        fullDisk.emplace(1); // the end of the start cannot save the crash flag
        return true;
    };
    ASSERT_EQ(Common::Main({}, hooks), Common::StartResult::Started);
    // QDir leaves out dot files unless Hidden is given, and a leftover could be one of those.
    QStringList left = QDir(home.path()).entryList(QDir::Files | QDir::Hidden);
    left += QDir(home.filePath(".config")).entryList(QDir::Files | QDir::Hidden);
    EXPECT_FALSE(left.join(' ').contains("Rovuzu.ini.")) << left.join(' ').toStdString();
    EXPECT_FALSE(left.join(' ').contains("qlist.m3l.")) << left.join(' ').toStdString();
    EXPECT_FALSE(left.join(' ').contains(".ini.Q9w8E7")) << left.join(' ').toStdString();
    EXPECT_TRUE(left.contains("keep.txt"));
    // Lifted before the remaining checks so that the limit does not affect anything they or the
    // test's end may write.
    fullDisk.reset();
    ASSERT_EQ(msgBoxes.recent().size(), 1);
    EXPECT_TRUE(msgBoxes.recent()[0].prompt.startsWith(QString::fromUtf8("تعذّرت كتابة الملف")));
    EXPECT_TRUE(msgBoxes.recent()[0].prompt.contains("Vadoro- Dedid Urade.ini"));
    // The failed write of "0" must not damage the settings file: the old content, with "1", can
    // still be read.
    EXPECT_EQ(crashed(), "1"); // the flag of the start stays whole
    Common::setInterface({false, true, false, false});
}

TEST_F(Startup, AnOlderFolderOpenToOthersIsMadePrivateAndADownloadCutShortGoes)
{
    // lstat looks at the entry itself and does not follow a link. The mask drops the file type and
    // keeps the permission bits; a missing file gives 0, which matches neither expected mode and
    // so fails the check.
    const auto mode = [](const QString &p) {
        struct stat st;
        return ::lstat(QFile::encodeName(p).constData(), &st) == 0 ? st.st_mode & 07777 : 0u;
    };
    const QStringList files = {"Rovuzu.db", "Rovuzu.ini", "Debug.txt", "SQL/HolyQuran.db", ".config/secrets"};
    // Append creates a missing file without emptying an existing one. The modes are then set
    // explicitly, so the result does not depend on the umask of the test run.
    for (const QString &f : files) {
        QDir().mkpath(QFileInfo(home.filePath(f)).absolutePath());
        QFile(home.filePath(f)).open(QIODevice::Append);
        ::chmod(QFile::encodeName(home.filePath(f)).constData(), 0644);
    }
    QDir().mkpath(home.filePath("Updates"));
    QFile(home.filePath("Updates/Athan.zip.part")).open(QIODevice::WriteOnly);
    // The empty string stands for the program folder itself. The folders get their modes last,
    // once everything inside them exists.
    for (const char *d : {"", "/SQL", "/.config", "/Updates"})
        ::chmod(QFile::encodeName(home.path() + d).constData(), 0755);

    FakeStart hooks;
    Common::DebugLog hooksLog(hooks.state); // as main makes it over the program's state
    ASSERT_EQ(Common::Main({}, hooks), Common::StartResult::Started);
    // Folders keep the owner's execute bit, without which they could not be entered; files need
    // only read and write.
    for (const char *d : {"", "/SQL", "/.config", "/Updates"})
        EXPECT_EQ(mode(home.path() + d), 0700u) << d;
    for (const QString &f : files)
        EXPECT_EQ(mode(home.filePath(f)), 0600u) << f.toStdString();
    EXPECT_FALSE(QFile::exists(home.filePath("Updates/Athan.zip.part")));
    // Nine entries change mode here, yet the log must hold a single summary line for all of them.
    const QStringList once = logLines().filter("private");
    ASSERT_EQ(once.size(), 1) << logLines().join('\n').toStdString();
    EXPECT_TRUE(once[0].contains("modes changed"));

    // the next start finds nothing to change and says nothing
    FakeStart again;
    Common::DebugLog againLog(again.state); // as main makes it over the program's state
    ASSERT_EQ(Common::Main({}, again), Common::StartResult::Started);
    EXPECT_EQ(logLines().filter("private").size(), 1);
}

TEST_F(Startup, ASecondInstanceWritesNothing)
{
    QFile(home.filePath("Debug.txt")).open(QIODevice::WriteOnly);
    FakeStart hooks;
    Common::DebugLog hooksLog(hooks.state); // as main makes it over the program's state
    bool loaded = false;
    hooks.otherInstanceRunning_ = [] { return true; };
    hooks.loadMainWindow_ = [&] {
        loaded = true;
        return true;
    };
    // The instance check has to come before anything is written. Even with TRACE given, neither
    // the crash flag nor the first-time setting may appear, and the main window is not loaded.
    EXPECT_EQ(Common::Main({"TRACE"}, hooks), Common::StartResult::AlreadyRunning);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(crashed(), "absent");
    EXPECT_EQ(Platform::GetSetting(AppName, "Settings", "FirstTime", "absent"), "absent");
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(Startup, StatusLinesReachTheWindowOnlyInTraceMode)
{
    QStringList shown;
    Common::ProgramState state;
    Common::ShowStatus("Before"); // no log over a state: neither shown nor logged
    Common::DebugLog log(state);
    log.setStatusSink([&](const QString &t) { shown << t; });
    Common::ShowStatus("Init Vars");
    // The log looks at the state on each call and keeps no copy of the mode, so a change made
    // after its construction takes effect at once.
    state.TraceMode = true;
    Common::ShowStatus("Connect DB");
    log.setStatusSink({});
    EXPECT_EQ(shown, QStringList{"Connect DB"});
    EXPECT_TRUE(logLines().isEmpty()); // logging is off
}

// The nesting depth and the pointer are globals, so both are set to a known value first and the
// pointer is set back to 0 at the end.
TEST(Hourglass, NestsAndRestoresThePointerFromBeforeTheFirstPush)
{
    Common::HourglassTop = 0;
    Common::SetMousePointer(0);
    Common::PushHourglass();
    Common::PushHourglass();
    EXPECT_EQ(Common::MousePointer(), 13);
    Common::PopHourglass();
    EXPECT_EQ(Common::MousePointer(), 13); // inner pop leaves the hourglass
    Common::PopHourglass();
    EXPECT_EQ(Common::MousePointer(), 0);
    Common::PopHourglass(); // unmatched: nothing
    EXPECT_EQ(Common::HourglassTop, 0);

    // A starting pointer other than 0 shows that the last pop restores the saved value and not a
    // fixed default.
    Common::SetMousePointer(11);
    // The depth goes to 101, one more than the levels that are stored. One pop brings it to 100
    // with the hourglass still up, and the next hundred pops reach 0 and bring back pointer 11.
    // Were the extra push not counted, the pointer would return one pop too early.
    for (int i = 0; i < 101; ++i)
        Common::PushHourglass();
    Common::PopHourglass(); // the 101st level was only counted
    EXPECT_EQ(Common::HourglassTop, 100);
    EXPECT_EQ(Common::MousePointer(), 13);
    for (int i = 0; i < 100; ++i)
        Common::PopHourglass();
    EXPECT_EQ(Common::HourglassTop, 0);
    EXPECT_EQ(Common::MousePointer(), 11);
    Common::SetMousePointer(0);
}

// ShowForm consults a state set through a global pointer: while Closing is true it shows nothing.
// Otherwise it restores a minimised window and takes the layout direction from the window's Tag
// property, even with RTLSupported false.
TEST(FormHelpers, ShowFormRespectsClosingAndTheLanguageTag)
{
    QWidget english, arabic, late;
    english.setProperty("Tag", "English");
    arabic.setProperty("Tag", "Arabic");
    Common::ProgramState state;
    Common::setShowState(&state);
    state.Closing = true;
    Common::ShowForm(&late);
    EXPECT_FALSE(late.isVisible());
    state.Closing = false;
    english.showMinimized();
    Common::ShowForm(&english);
    EXPECT_TRUE(english.isVisible());
    EXPECT_FALSE(english.isMinimized());
    EXPECT_EQ(english.layoutDirection(), Qt::LeftToRight);
    Common::RTLSupported = false;
    Common::ShowForm(&arabic);
    EXPECT_EQ(arabic.layoutDirection(), Qt::RightToLeft);
    Common::HideForm(&arabic);
    EXPECT_FALSE(arabic.isVisible());
    // The state is a local of this test, so the global pointer to it must be cleared before the
    // test returns.
    Common::setShowState(nullptr);
}

TEST(FormHelpers, HideTimerRestartsOnlyOnceTheProgramIsReady)
{
    Platform::VirtualClock clock;
    Platform::TimerHub hub;
    hub.useVirtualTime(&clock);
    Platform::HubTimer timer9(hub, "Timer9");
    timer9.setInterval(1500);
    int ticks = 0;
    // The handler switches its own timer off, so each enabling gives one tick and the count tells
    // how many periods ran out.
    timer9.onTick = [&] {
        ++ticks;
        timer9.setEnabled(false);
    };
    timer9.setEnabled(true);
    Common::ProgramState state;
    Common::setHideTimer(&timer9, &state);
    hub.advance(1000);
    // Ignored, so the period that began at 0 still ends at 1000 + 500 = 1500 ms. Had it restarted
    // the timer, the first tick would come only at 2500 ms.
    Common::RestartHideTimer(); // before ready: left as it is
    hub.advance(500);
    EXPECT_EQ(ticks, 1);
    timer9.setEnabled(true);
    hub.advance(1000);
    state.ProgramReady = true;
    // Now it counts: 1000 ms later only two thirds of the new period have passed and there is no
    // tick; the next 500 ms complete it.
    Common::RestartHideTimer(); // the 1.5 s start anew
    hub.advance(1000);
    EXPECT_EQ(ticks, 1);
    hub.advance(500);
    EXPECT_EQ(ticks, 2);
    // The helper keeps pointers to the local timer and state, so they are dropped before both are
    // destroyed.
    Common::setHideTimer(nullptr, nullptr);
    hub.useVirtualTime(nullptr);
}

// The low part of the style picks the buttons, and 256 or 512 moves the default to the second or
// third. So 4 + 256 answers 7 (No), while 4 + 32 answers 6 (Yes), because an icon value does not
// change the answer.
TEST(MsgBox, WithoutAWindowLayerTheDefaultButtonAnswers)
{
    struct Case {
        int style;
        int answer;
    } cases[] = {
        {0, 1}, {16, 1}, {1, 1}, {4 + 256, 7}, {3 + 512, 2}, {2, 3}, {5, 4}, {4 + 32, 6},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Common::ShowMsgBox("p", c.style, "t"), c.answer) << c.style;
    // The handler answers 7 where the default for style 4 is 6, so the result shows which of the
    // two replied. QuietBoxes bypasses the handler only for the length of its block.
    Common::MsgBoxes msgBoxes([](const QString &, int, const QString &) { return 7; });
    EXPECT_EQ(Common::ShowMsgBox("q", 4, "Calc Times"), 7);
    {
        Common::QuietBoxes quiet; // automation requests: never the window
        EXPECT_EQ(Common::ShowMsgBox("q", 4, "Calc Times"), 6);
    }
    msgBoxes.setHandler({});
    EXPECT_EQ(msgBoxes.recent().last().title, "Calc Times");
}

TEST(WaitingWindow, AlternatesEnglishAndArabicEverySecond)
{
    Platform::VirtualClock clock;
    Platform::TimerHub hub;
    hub.useVirtualTime(&clock);
    {
        frmWaiting w(hub);
        // isVisible() is false for a child of a hidden window, so the window must be shown before
        // either line can be observed.
        w.show();
        QStringList seen;
        auto showing = [&] { return w.lblWait->isVisible() ? QString("en") : QString("ar"); };
        seen << showing();
        for (int i = 0; i < 3; ++i) {
            hub.advance(1000);
            seen << showing();
        }
        EXPECT_EQ(seen, (QStringList{"en", "ar", "en", "ar"}));
        // The two lines must take turns: with both visible or both hidden this would fail.
        EXPECT_NE(w.lblWait->isVisible(), w.lblWaitA->isVisible());
    }
    frmWaiting again(hub); // each showing starts with the English line
    again.show();
    EXPECT_TRUE(again.lblWait->isVisible());
    EXPECT_FALSE(again.lblWaitA->isVisible());
    hub.useVirtualTime(nullptr);
}

TEST(StartupWindow, ShowsTheVersionAndTheStepInTraceMode)
{
    frmStartup w;
    // The argument decides whether the window appears: true shows it, while the second window
    // below, loaded with false, stays hidden.
    w.Form_Load(true);
    w.SetStatus("Connect DB");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Label1->text().toStdString(), "Qorvi Bin Tuvek Version  4.63 Rev 1828");
    EXPECT_EQ(w.size(), QSize(501, 300));
    // absolute places are not mirrored by the toolkit: the program mirrors windows itself
    EXPECT_FALSE(Common::RTLSupported);
    w.grab().save(QStringLiteral(ROVUZU_BUILD_DIR "/frmStartup.png"));
    frmStartup quiet;
    quiet.Form_Load(false);
    EXPECT_FALSE(quiet.isVisible());
}
