// The athan pop-ups in virtual time: how long they stay, how they blink, where they stand and
// what their shape covers. Pictures of both land in the build folder.
#include "core/common.h"
#include "platform/system/clock.h"
#include "platform/system/timerhub.h"
#include "platform/windows/twips.h"
#include "scheduler/windows/athanpopups.h"
#include "fixture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

// Opens the athan pop-ups under a clock that moves only when a test advances it, so blink steps
// and closing can be checked to the millisecond without waiting. The fixture lends its clock to
// the shared timer hub before a test and takes it back after closing the windows. Most tests cast
// the widget from ShowAthanPopup to one of the two designs and read its parts; the last goes
// through a MainScheduler, whose timer asks a display for the pop-up.
class AthanPopup : public ::testing::Test {
protected:
    void SetUp() override { Platform::TimerHub::instance().useVirtualTime(&clock); }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        // No event loop runs between tests, so the deletions that closing has queued are delivered
        // by hand; a leftover window would turn up among the next test's top-level widgets.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The hub outlives the fixture but the clock is a member of it, so the hub must drop its
        // pointer before the clock is destroyed.
        Platform::TimerHub::instance().useVirtualTime(nullptr);
    }
    void advance(qint64 ms) { Platform::TimerHub::instance().advance(ms); }
    // Whether the window is still up (closed windows are deleted by the event loop).
    static bool up(const QPointer<QWidget> &w)
    {
        // Deliver queued deletions first: the QPointer turns null once the widget is destroyed, so
        // the next line copes with a deleted window as well as a hidden one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w && w->isVisible();
    }
    Platform::VirtualClock clock;
    Common::ProgramState program;
};

// What the user sees: the window's pixels where its shape lets them through, the desktop elsewhere.
QImage onDesktop(QWidget *w)
{
    const QImage window = w->grab().toImage();
    QImage out(window.size(), QImage::Format_RGB32);
    out.fill(QColor(0x40, 0x48, 0x58));
    QPainter p(&out);
    // The grab holds the full rectangle, so the window's mask has to be applied here as the clip;
    // pixels outside it keep the fill colour.
    p.setClipRegion(w->mask());
    p.drawImage(0, 0, window);
    return out;
}

QSize screen() { return QGuiApplication::primaryScreen()->geometry().size(); }

} // namespace

TEST_F(AthanPopup, PictureBlinksEveryHalfSecondAndClosesAfterFiveSeconds)
{
    QPointer<QWidget> w = ShowAthanPopup(true, program);
    auto *a = qobject_cast<frmAthan *>(w.data());
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(a->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(a->size(), QSize(345, 175));
    // the background now covers the words' place, so that hiding the words shows it
    EXPECT_EQ(a->Image2->geometry(), a->Image1->geometry());
    EXPECT_FALSE(a->Image1->isHidden());

    bool words = true;
    // The words change at 500, 1000 and so on up to 4500 ms, which makes nine changes; the tenth
    // half second closes the window instead. Each round looks 1 ms before the change and again at
    // it.
    for (int tick = 1; tick <= 9; ++tick) {
        advance(499);
        // An ASSERT, because a is a raw pointer and must not be read once the window is gone.
        ASSERT_TRUE(up(w));
        EXPECT_EQ(a->Image1->isHidden(), !words) << tick;
        advance(1);
        words = !words;
        EXPECT_EQ(a->Image1->isHidden(), !words) << tick;
        EXPECT_NE(a->Image1->isHidden(), a->Image2->isHidden()) << "exactly one picture shows, tick " << tick;
    }
    advance(499); // 4999 ms
    EXPECT_TRUE(up(w));
    advance(1);
    EXPECT_FALSE(up(w));
}

TEST_F(AthanPopup, DotsTurnDarkAtTheFirstStepThenAlternateAndCloseAfterTwoSeconds)
{
    QPointer<QWidget> w = ShowAthanPopup(false, program);
    auto *d = qobject_cast<frmAthanOld *>(w.data());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->size(), QSize(352, 137));
    EXPECT_EQ(d->BlinkCount, 1);
    // Cells 0 to 4 start dark and the rest yellow; from the first step on, all 41 share one
    // colour.
    for (int i = 0; i < 41; ++i)
        EXPECT_EQ(d->CellColor(i), i < 5 ? frmAthanOld::Dark : frmAthanOld::Yellow) << i;

    for (int stepNo = 1; stepNo <= 7; ++stepNo) {
        advance(250);
        // Red sits in the lowest byte: 0x19F0 is red F0, green 19, blue 00, and 0xFFFF is red and
        // green full, which is yellow. Odd steps are dark, even ones yellow.
        const quint32 expected = stepNo % 2 ? 0x19F0u : 0xFFFFu;
        for (int i = 0; i < 41; ++i)
            ASSERT_EQ(d->CellColor(i), expected) << "step " << stepNo << " cell " << i;
        // The count starts at 1 and rises by one a step, so it is 8 after step 7 at 1750 ms; the
        // eighth step, at 2000 ms, closes the window.
        EXPECT_EQ(d->BlinkCount, stepNo + 1);
        EXPECT_EQ(d->ld[0]->palette().color(QPalette::Window),
                  stepNo % 2 ? QColor(0xF0, 0x19, 0x00) : QColor(0xFF, 0xFF, 0x00));
    }
    advance(249); // 1999 ms
    EXPECT_TRUE(up(w));
    advance(1);
    EXPECT_FALSE(up(w));
}

TEST_F(AthanPopup, StandsNearTheBottomRightCorner)
{
    struct Case {
        QSize screen;
        int w, h;
        QPoint at;
    };
    // At 15 twips a pixel, a height of 1080 gives 16200 - 4462.5 = 11737.5 twips, or 782.5 px,
    // which again goes to the even neighbour, 782.
    const Case cases[] = {
        // 12000 - 5175 - 150 = 6675 twips; 9000 - 1.7 * 2625 = 4537.5 twips = 302.5 px, to even
        {QSize(800, 600), frmAthan::WidthTwips, frmAthan::HeightTwips, QPoint(445, 302)},
        {QSize(800, 600), frmAthanOld::WidthTwips, frmAthanOld::HeightTwips, QPoint(438, 367)},
        {QSize(1920, 1080), frmAthan::WidthTwips, frmAthan::HeightTwips, QPoint(1565, 782)},
        {QSize(1366, 768), frmAthanOld::WidthTwips, frmAthanOld::HeightTwips, QPoint(1004, 535)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AthanPopups::Placement(c.screen, c.w, c.h), c.at) << c.screen.width() << "x" << c.screen.height();

    // The real windows must agree with the formula on whatever primary screen the test runs on, so
    // the expected place is computed, not written down.
    QWidget *a = ShowAthanPopup(true, program);
    EXPECT_EQ(a->pos(), AthanPopups::Placement(screen(), frmAthan::WidthTwips, frmAthan::HeightTwips));
    QWidget *d = ShowAthanPopup(false, program);
    EXPECT_EQ(d->pos(), AthanPopups::Placement(screen(), frmAthanOld::WidthTwips, frmAthanOld::HeightTwips));
}

TEST_F(AthanPopup, PictureShapeCoversTheWholeWindow)
{
    QWidget *a = ShowAthanPopup(true, program);
    const QRegion shape = a->mask();
    ASSERT_FALSE(shape.isEmpty());
    // Taking the shape away from the window's rectangle leaves nothing only if the shape covers
    // each pixel of it.
    EXPECT_TRUE(QRegion(a->rect()).subtracted(shape).isEmpty());
    const QImage seen = onDesktop(a);
    EXPECT_TRUE(seen.save(QStringLiteral(ROVUZU_BUILD_DIR "/athan-popup-picture.png")));
}

TEST_F(AthanPopup, DotShapeIsTheFrameOutlineAndTheCells)
{
    auto *d = qobject_cast<frmAthanOld *>(ShowAthanPopup(false, program));
    ASSERT_NE(d, nullptr);
    const QRegion shape = d->mask();
    ASSERT_FALSE(shape.isEmpty());
    for (int i = 0; i < 41; ++i) {
        const QRect cell = d->ld[i]->geometry();
        EXPECT_TRUE(QRegion(cell).subtracted(shape).isEmpty()) << "cell " << i;
    }
    // the frame: its outline at the left edge (x = 8), nothing just inside it nor outside
    const int middle = Platform::twipsToPixels(120 + 1815 / 2);
    EXPECT_TRUE(shape.contains(QPoint(8, middle)));
    EXPECT_FALSE(shape.contains(QPoint(9, middle)));
    EXPECT_FALSE(shape.contains(QPoint(3, middle)));
    // between the cells the desktop shows through
    EXPECT_FALSE(shape.contains(QPoint(30, 30)));
    EXPECT_FALSE(shape.contains(QPoint(200, 60)));

    advance(250); // the first step: every cell dark
    const QImage seen = onDesktop(d);
    EXPECT_TRUE(seen.save(QStringLiteral(ROVUZU_BUILD_DIR "/athan-popup-dots.png")));
    const QPoint inCell = d->ld[20]->geometry().center();
    // Seeing the dark colour here proves two things: the cell was painted, and the mask lets it
    // through. A masked pixel would show the desktop fill.
    EXPECT_EQ(seen.pixelColor(inCell), QColor(0xF0, 0x19, 0x00));
}

TEST_F(AthanPopup, NothingOpensWhileTheProgramIsClosing)
{
    program.Closing = true;
    EXPECT_EQ(ShowAthanPopup(true, program), nullptr);
    EXPECT_EQ(ShowAthanPopup(false, program), nullptr);
    // A null result alone would not rule out a window that was created and then abandoned, so the
    // open windows are searched too.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<frmAthan *>(w) || qobject_cast<frmAthanOld *>(w));
}

namespace {
// A main window that shows the scheduler's pop-up as the program does.
struct PopupDisplay : SchedulerDisplay {
    // The state is kept by reference, so it must outlive the display; the fixture's program does.
    explicit PopupDisplay(const Common::ProgramState &state) : state(state) {}
    void showAthanPopup(bool picture) override { ShowAthanPopup(picture, state); }
    const Common::ProgramState &state;
};

template <typename W>
W *shown()
{
    // A closed window can stay in this list until its deletion is delivered, so visibility
    // decides, not mere presence.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *x = qobject_cast<W *>(w); x && x->isVisible())
            return x;
    return nullptr;
}
} // namespace

TEST_F(AthanPopup, TheSchedulersOneShotTimerOpensTheDesignTheSettingChooses)
{
    FakeSetup setup;
    CityValues city = amman();
    FakeSound sound;
    PopupDisplay display(program);
    MainScheduler s(setup, city, sound, nullptr, &display);
    s.setProgramState(&program);

    setup.OldAthan = 1; // checked: the picture, for 5 s
    s.AllahAkbarTimer.setEnabled(true);
    advance(99);
    EXPECT_EQ(shown<frmAthan>(), nullptr);
    // The timer fires at 100 ms: nothing after 99, the pop-up with this one. The pop-up's own 5000
    // ms count from here.
    advance(1);
    ASSERT_NE(shown<frmAthan>(), nullptr);
    EXPECT_FALSE(s.AllahAkbarTimer.isEnabled()) << "one shot";
    advance(4999);
    EXPECT_NE(shown<frmAthan>(), nullptr);
    advance(1);
    EXPECT_EQ(shown<frmAthan>(), nullptr);

    setup.OldAthan = 0; // unchecked: the dots, for 2 s
    s.AllahAkbarTimer.setEnabled(true);
    advance(100);
    ASSERT_NE(shown<frmAthanOld>(), nullptr);
    EXPECT_EQ(shown<frmAthan>(), nullptr);
    advance(1999);
    EXPECT_NE(shown<frmAthanOld>(), nullptr);
    advance(1);
    EXPECT_EQ(shown<frmAthanOld>(), nullptr);
}
