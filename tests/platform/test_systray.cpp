/*
 * Checks when a tray icon's balloon is shown, cleared and sent again, and how texts fit the
 * fixed-width fields of its record. Most tests use a fixture that puts a recording callback in
 * place of the desktop's tray and a virtual clock in place of real time. A call to SetTrayIcon
 * reaches the callback and lands in the list of calls; advancing the hub then fires what the tray
 * armed, so a test can name the exact millisecond of a clearing. The last tests do without the
 * fixture and cover a desktop with no tray, a rectangle check and window stacking.
 */
#include "platform/system/clock.h"
#include "platform/system/timerhub.h"
#include "platform/windows/systray.h"

#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

using namespace mSystray;

namespace {

// One request as the shell received it, copied out at that moment because the tray's record
// changes with later calls. The time is the virtual clock's, in milliseconds.
struct Call {
    int message;
    quint32 flags;
    QString title, text;
    qint64 at;
    QString tip;
};

// The tray takes the hub by reference, so the hub is declared first and outlives it. shellAnswers
// is the reply to every request and can be switched in the middle of a test.
struct TrayFixture : ::testing::Test {
    Platform::VirtualClock clock;
    Platform::TimerHub hub;
    QList<Call> calls;
    bool shellAnswers = true;
    QWidget window;
    Tray tray{hub};

    void SetUp() override
    {
        Platform::setClock(&clock);
        hub.useVirtualTime(&clock);
        tray.Reset();
        tray.setShell([this](int m, const TrayIconData &d) {
            calls.append(
                {m, d.uFlags, FieldText(d.szInfoTitle), FieldText(d.szInfo), clock.monotonicMs(), FieldText(d.szTip)});
            return shellAnswers;
        });
    }
    void TearDown() override
    {
        // Undone while the members still live: the shell callback holds this fixture, and the
        // global clock pointer would otherwise outlast the clock it points to.
        tray.Reset();
        tray.setShell(nullptr);
        hub.useVirtualTime(nullptr);
        Platform::setClock(nullptr);
    }
    void balloon(int message, int flags, const QString &text, int timeout = 5000)
    {
        tray.SetTrayIcon(message, &window, QIcon(), QStringLiteral("Rovuzu"), QStringLiteral("Athan"), text,
                         NIIF_WARNING, flags, timeout);
    }
};

} // namespace

// The first balloon, at 0 ms, sets the clearing for 5000 ms, and the second, at 3000 ms, does not
// move it: at 4999 ms nothing more has been sent.
TEST_F(TrayFixture, OneClearingForBalloonsShownWhileItRuns)
{
    balloon(NIM_ADD, 0x17, QStringLiteral("first"));
    EXPECT_TRUE(tray.BalloonTimerRunning());
    hub.advance(3000);
    balloon(NIM_MODIFY, 0x15, QStringLiteral("second"));
    hub.advance(1999);
    ASSERT_EQ(calls.size(), 2);
    hub.advance(1);
    ASSERT_EQ(calls.size(), 3); // cleared at 5 s, not 8 s
    EXPECT_EQ(calls[2].message, NIM_MODIFY);
    EXPECT_EQ(calls[2].at, 5000);
    EXPECT_TRUE(calls[2].text.isEmpty());
    EXPECT_TRUE(calls[2].title.isEmpty());
    EXPECT_EQ(calls[2].flags, 0x15u); // the flags of the last call
    EXPECT_FALSE(tray.BalloonTimerRunning());
    // A separate clearing for the second balloon would fall due at 8000 ms; running on to 25000 ms
    // shows there is none.
    hub.advance(20000);
    EXPECT_EQ(calls.size(), 3);
}

// A modify with no text and a timeout of -1 still arms a clearing, which arrives within 5000 ms.
TEST_F(TrayFixture, TipOnlyModifyIsClearedWithItsOwnFlags)
{
    balloon(NIM_MODIFY, NIF_TIP, QString(), -1);
    hub.advance(5000);
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[1].flags, quint32(NIF_TIP)); // no NIF_INFO: a showing balloon stays
}

// The clearing is armed when the shell accepts an add or a modify. A refused add and an accepted
// delete both leave the timer off.
TEST_F(TrayFixture, FailedShellAndDeleteArmNothing)
{
    shellAnswers = false;
    balloon(NIM_ADD, 0x17, QStringLiteral("x"));
    EXPECT_FALSE(tray.BalloonTimerRunning());
    shellAnswers = true;
    balloon(NIM_DELETE, 2, QString(), -1);
    EXPECT_FALSE(tray.BalloonTimerRunning());
    hub.advance(10000);
    // The two calls are the refused add and the delete. The add alone would be tried again after
    // 5000 ms, but the delete ended that wait.
    EXPECT_EQ(calls.size(), 2);

    // a clearing after the icon went away fails quietly and still ends the timer
    balloon(NIM_ADD, 0x17, QStringLiteral("x"));
    balloon(NIM_DELETE, 2, QString(), -1);
    shellAnswers = false;
    hub.advance(5000);
    EXPECT_FALSE(tray.BalloonTimerRunning());
}

// A negative timeout keeps the value already in the record, whereas zero is stored: 5000 stays
// 5000 after -1 and becomes 0 after 0.
TEST_F(TrayFixture, TimeoutAndFieldWidths)
{
    balloon(NIM_ADD, 0x17, QStringLiteral("x"), 5000);
    EXPECT_EQ(tray.Record().uTimeout, 5000u);
    balloon(NIM_MODIFY, 4, QString(), -1);
    EXPECT_EQ(tray.Record().uTimeout, 5000u);
    balloon(NIM_MODIFY, 4, QString(), 0);
    EXPECT_EQ(tray.Record().uTimeout, 0u);
    EXPECT_EQ(tray.Record().cbSize, 488u);
    EXPECT_EQ(tray.Record().uID, 1u);
    EXPECT_EQ(tray.Record().uCallbackMessage, 512u);

    EXPECT_EQ(FitField(QString(127, u'a'), 128), QString(127, u'a') + QChar(0));
    EXPECT_EQ(FitField(QString(128, u'a'), 128), QString(128, u'a')); // no terminator
    EXPECT_EQ(FitField(QString(300, u'b'), 256).size(), 256);
    // Five letters and the terminator, without padding up to 64. In the case below, 63 letters and
    // a surrogate pair make 65 units; a cut at 64 would keep half the pair, so both halves go and
    // 63 remain.
    EXPECT_EQ(FitField(QString::fromUtf8("الفجر"), 64).size(), 6);
    // a cut never leaves half of a character outside the basic plane
    EXPECT_EQ(FitField(QString(63, u'a') + QString::fromUtf8("\U0001F54C"), 64), QString(63, u'a'));
}

TEST_F(TrayFixture, TextsReachTheTrayAsTheyAre)
{
    // city names outside the Arabic code page
    const QString tip = QString::fromUtf8("İstanbul — Fajer 05:12");
    const QString title = QString::fromUtf8("São Paulo");
    const QString text = QString::fromUtf8("Ẓuhr in Đakovo, 12:31 ✓");
    tray.SetTrayIcon(NIM_ADD, &window, QIcon(), tip, title, text, NIIF_INFO, 0x17, 5000);
    EXPECT_EQ(calls.last().tip, tip);
    EXPECT_EQ(calls.last().title, title);
    EXPECT_EQ(calls.last().text, text);
}

// The add and the tip change are refused at 0 ms, the add is repeated and refused at 5000 ms, and
// accepted at 10000 ms. The repeats are adds although the last request was a modify.
TEST_F(TrayFixture, AnAddNoTrayTookIsMadeAgainOnceATrayAppears)
{
    shellAnswers = false; // the desktop's tray is not up yet
    balloon(NIM_ADD, 0x17, QStringLiteral("welcome"));
    EXPECT_TRUE(tray.WaitingForTray());
    // the tip changes meanwhile; the modify finds no icon
    tray.SetTrayIcon(NIM_MODIFY, &window, QIcon(), QStringLiteral("Zuhr 12:31"), QString(), QString(), NIIF_NONE,
                     NIF_TIP, -1);
    hub.advance(5000);
    ASSERT_EQ(calls.size(), 3); // tried again, still no tray
    EXPECT_EQ(calls[2].message, NIM_ADD);
    shellAnswers = true;
    hub.advance(5000);
    ASSERT_EQ(calls.size(), 4);
    EXPECT_EQ(calls[3].message, NIM_ADD);
    EXPECT_EQ(calls[3].flags, quint32(NIF_MESSAGE | NIF_ICON | NIF_TIP)); // no balloon again
    EXPECT_TRUE(calls[3].text.isEmpty());
    EXPECT_EQ(calls[3].tip, QStringLiteral("Zuhr 12:31")); // the latest tip
    EXPECT_FALSE(tray.WaitingForTray());
    // Another minute brings no call: the accepted add ends the retries and, carrying no balloon,
    // leaves no clearing behind.
    hub.advance(60000);
    EXPECT_EQ(calls.size(), 4);

    // an icon deleted while it waits is not brought back
    tray.Reset();
    // Emptied so that the count below covers this part alone: the refused add and the delete, with
    // no retry after them.
    calls.clear();
    shellAnswers = false;
    balloon(NIM_ADD, 0x17, QStringLiteral("welcome"));
    balloon(NIM_DELETE, 2, QString(), -1);
    EXPECT_FALSE(tray.WaitingForTray());
    shellAnswers = true;
    hub.advance(60000);
    EXPECT_EQ(calls.size(), 2);
}

// Each tray keeps its own icon: one waiting for its desktop's tray neither shows nor clears the
// other's balloon.
TEST_F(TrayFixture, TwoTraysKeepTheirOwnIcons)
{
    // Shares the hub, and so the virtual time, but has its own shell, which refuses every request.
    Tray other(hub);
    QStringList otherShown;
    other.setShell([&](int, const TrayIconData &d) {
        otherShown << FieldText(d.szTip) + QLatin1Char('|') + FieldText(d.szInfo);
        return false;
    });
    other.SetTrayIcon(NIM_ADD, &window, QIcon(), QStringLiteral("Other"), QStringLiteral("t"),
                      QStringLiteral("waiting"), NIIF_NONE, 0x17, 5000);
    balloon(NIM_ADD, 0x17, QStringLiteral("first"));
    EXPECT_TRUE(tray.BalloonTimerRunning());
    EXPECT_FALSE(other.BalloonTimerRunning());
    EXPECT_TRUE(other.WaitingForTray());
    EXPECT_FALSE(tray.WaitingForTray());
    EXPECT_EQ(FieldText(tray.Record().szTip), QStringLiteral("Rovuzu"));
    EXPECT_EQ(FieldText(other.Record().szInfo), QStringLiteral("waiting"));

    // Two separate things fall due at 5000 ms: one tray clears its balloon while the other repeats
    // its add. The repeat carries an empty balloon text, though that tray's Record() still holds
    // the waiting one.
    hub.advance(5000);
    EXPECT_FALSE(tray.BalloonTimerRunning());
    EXPECT_EQ(FieldText(tray.Record().szInfo), QString());
    EXPECT_EQ(FieldText(other.Record().szInfo), QStringLiteral("waiting"));
    EXPECT_EQ(otherShown, QStringList({QStringLiteral("Other|waiting"), QStringLiteral("Other|")}));
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[1].text, QString());
}

TEST(Tray, WithoutATrayHostTheIconIsOptional)
{
    Platform::TimerHub hub;
    Tray tray(hub);
    QWidget w;
    tray.SetTrayIcon(NIM_ADD, &w, QIcon(), QStringLiteral("Rovuzu"), QStringLiteral("t"), QStringLiteral("b"),
                     NIIF_INFO, 0x17, 5000);
    EXPECT_FALSE(tray.BalloonTimerRunning()); // the offscreen platform has no tray
}

// A balloon sent with an add is dropped here, while one sent with a modify goes to the note
// window, so three adds and one modify leave a single notice.
TEST(Tray, WithoutATrayHostOnlyABalloonOfItsOwnBecomesANotice)
{
    Platform::TimerHub hub;
    Tray tray(hub);
    tray.Reset();
    tray.setShell(nullptr);
    QStringList notes;
    tray.setNoteWindow([&](const QString &, const QString &text) { notes << text; });
    QWidget w;
    // the icon added again and again, each time with the countdown as its balloon
    for (int i = 0; i < 3; ++i)
        tray.SetTrayIcon(NIM_ADD, &w, QIcon(), QStringLiteral("Rovuzu"), QStringLiteral("t"),
                         QStringLiteral("re-added"), NIIF_INFO, 0x17, 5000);
    tray.SetTrayIcon(NIM_MODIFY, &w, QIcon(), QStringLiteral("Rovuzu"), QStringLiteral("t"),
                     QStringLiteral("ten minutes left"), NIIF_INFO, 0x15, 5000);
    // This hub runs on real time, so the notice gets up to 200 turns of 10 ms, about two seconds.
    // The 50 ms after the loop would let a stray notice from the adds arrive before the lists are
    // compared.
    for (int i = 0; i < 200 && notes.isEmpty(); ++i)
        hub.advance(10);
    hub.advance(50);
    EXPECT_EQ(notes, QStringList{QStringLiteral("ten minutes left")});
    // The list is declared after the tray and destroyed before it, so the callback that refers to
    // the list is taken away first.
    tray.setNoteWindow(nullptr);
}

// All four edges count as outside: x must lie from 101 to 299 and y from 51 to 149.
TEST(Tray, CursorMustBeStrictlyInside)
{
    const QRect w(100, 50, 200, 100); // right edge 300, bottom 150 lie outside
    EXPECT_FALSE(StrictlyInside(w, {100, 80}));
    EXPECT_FALSE(StrictlyInside(w, {150, 50}));
    EXPECT_TRUE(StrictlyInside(w, {101, 51}));
    EXPECT_TRUE(StrictlyInside(w, {299, 149}));
    EXPECT_FALSE(StrictlyInside(w, {300, 100}));
    EXPECT_FALSE(StrictlyInside(w, {200, 150}));
}

// Passing -1 makes the window topmost, 0 takes that away and 1 shows it without the hint. Qt hides
// a widget when setWindowFlags changes its flags, so visibility is checked after each call.
TEST(OnTop, ShowsWithoutActivatingAndKeepsPlace)
{
    QWidget w;
    w.setGeometry(40, 60, 300, 200);
    mOnTop::SetOnTop(&w, -1);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w.geometry(), QRect(40, 60, 300, 200));
    EXPECT_FALSE(w.isActiveWindow());
    mOnTop::SetOnTop(&w, 0);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    QWidget v;
    mOnTop::SetOnTop(&v, 1); // top of the ordinary band, not topmost
    EXPECT_TRUE(v.isVisible());
    EXPECT_FALSE(v.windowFlags() & Qt::WindowStaysOnTopHint);
}
