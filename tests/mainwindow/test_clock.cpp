#include "mainwindow/clockmath.h"
#include "mainwindow/windows/frmclock.h"
#include "platform/system/clock.h"
#include "platform/system/timerhub.h"

#include <QImage>
#include <QPaintEvent>
#include <QPoint>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace ClockMath;

TEST(ClockGeometry, CentreRadiusAndHandLengths)
{
    struct Case {
        float size;
        int c;
        int r;
    } cases[] = {{209, 104, 75}, {185, 92, 66}};
    for (const Case &k : cases) {
        const Geometry g = geometry(k.size, k.size);
        EXPECT_EQ(g.cx, k.c);
        EXPECT_EQ(g.cy, k.c);
        EXPECT_EQ(g.r, k.r);
    }
    const Geometry g = geometry(209, 209);
    const QPoint twelve = handEnd(g, 90, g.r + 12);
    EXPECT_EQ(g.cy - twelve.y(), 87); // numerals stand 87 pixels from the centre
    const QPoint hourHand = handEnd(g, 90, g.r - 21);
    EXPECT_EQ(g.cy - hourHand.y(), 54);
    EXPECT_EQ(g.cy - handEnd(g, 90, g.r - 8).y(), 67);
}

TEST(ClockGeometry, PointerAngles)
{
    const Geometry g{100, 100, 70};
    struct Case {
        float x, y;
        int theta;
    } cases[] = {
        {100, 100, 0}, // at the centre
        {150, 100, 0}, {100, 50, 90}, {50, 100, 180}, {100, 150, 270},
        {150, 50, 45}, {50, 50, 135}, {50, 150, 225}, {150, 150, 315},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pointerAngle(g, c.x, c.y), c.theta) << c.x << "," << c.y;
}

TEST(ClockDrag, MinuteHandKeepsTheHourAndHourHandKeepsTheHalf)
{
    // minute hand at 12 from 10:59 gives 10:00, not 11:00; seconds always 0
    EXPECT_EQ(dragMinute(QTime(10, 59, 30), 90), QTime(10, 0, 0));
    EXPECT_EQ(dragMinute(QTime(10, 59, 30), 0), QTime(10, 15, 0));
    EXPECT_EQ(dragMinute(QTime(10, 0, 0), 91), QTime(10, 0, 0)); // u = 359 -> 59.8 -> 60 -> 0
    // hour hand to the 8 o'clock mark (210 degrees)
    EXPECT_EQ(dragHour(QTime(15, 40, 12), 210), QTime(20, 40, 0));
    EXPECT_EQ(dragHour(QTime(3, 40, 12), 210), QTime(8, 40, 0));
    EXPECT_EQ(dragHour(QTime(3, 40, 0), 75), QTime(1, 40, 0)); // half-way to 1 takes 1
    EXPECT_EQ(dragHour(QTime(3, 40, 0), 0), QTime(3, 40, 0));  // the centre: 3 o'clock
    EXPECT_EQ(dragHour(QTime(15, 40, 0), 0), QTime(15, 40, 0));
    EXPECT_EQ(dragHour(QTime(15, 40, 0), 90), QTime(12, 40, 0)); // 12 of the afternoon half
    EXPECT_EQ(dragHour(QTime(3, 40, 0), 90), QTime(0, 40, 0));
}

class ClockWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock.picClock->resize(209, 209);
        clock.setAutoupdate(false); // loads the window: ready, 00:00:00
    }
    Platform::TimerHub hub;
    frmClock clock{hub};
};

TEST_F(ClockWidget, TimeSetBeforeTheLoadIsReplacedByMidnight)
{
    frmClock fresh(hub);
    fresh.setTime(QTime(9, 30, 15));
    EXPECT_FALSE(fresh.isReady());
    fresh.setAutoupdate(false);
    EXPECT_EQ(fresh.shownTime(), QTime(0, 0, 0));
}

TEST_F(ClockWidget, AmPmBoxesSwitchTheHalfOfTheDay)
{
    clock.setTime(QTime(9, 30, 15));
    clock.mouseDown(1, 10, 10); // "am" in the morning: nothing
    EXPECT_EQ(clock.shownTime(), QTime(9, 30, 15));
    clock.mouseDown(1, 209 - 20, 10); // "pm"
    EXPECT_EQ(clock.shownTime(), QTime(21, 30, 15));
    clock.mouseDown(1, 209 - 20, 10);
    EXPECT_EQ(clock.shownTime(), QTime(21, 30, 15));
    clock.mouseDown(1, 10, 10);
    EXPECT_EQ(clock.shownTime(), QTime(9, 30, 15));
}

TEST_F(ClockWidget, DoubleClickIsASecondPressWithTheLeftButton)
{
    clock.setTime(QTime(9, 0, 0));
    clock.mouseDown(1, 209 - 20, 10);
    clock.doubleClick(); // finds the afternoon: no second 12 hours
    EXPECT_EQ(clock.shownTime(), QTime(21, 0, 0));
}

TEST_F(ClockWidget, DraggingTheHandsSetsTheShownTime)
{
    clock.setTime(QTime(15, 40, 12));
    const Geometry g = clock.geometry();
    const QPoint eight = handEnd(g, 210, 50);
    clock.mouseDown(2, g.cx + 10, g.cy + 10);
    EXPECT_EQ(clock.draggedHand(), 2);
    clock.mouseMove(2, eight.x(), eight.y());
    EXPECT_EQ(clock.shownTime(), QTime(20, 40, 0));
    const QPoint quarter = handEnd(g, 0, 50);
    clock.mouseMove(3, quarter.x(), quarter.y()); // both buttons: nothing
    clock.mouseMove(4, quarter.x(), quarter.y()); // middle button: nothing
    EXPECT_EQ(clock.shownTime(), QTime(20, 40, 0));
    clock.mouseUp(2, eight.x(), eight.y());
    EXPECT_EQ(clock.draggedHand(), 0);

    clock.mouseDown(1, g.cx, 10); // the top band between the boxes starts a drag
    clock.mouseMove(1, quarter.x(), quarter.y());
    EXPECT_EQ(clock.shownTime(), QTime(20, 15, 0));
}

TEST_F(ClockWidget, FollowingTheClockIgnoresTheMouseAndTheBevel)
{
    clock.setTime(QTime(9, 30, 15));
    clock.mouseDown(1, 2, 100); // on the bevel
    clock.mouseMove(1, 150, 100);
    EXPECT_EQ(clock.shownTime(), QTime(9, 30, 15));

    Platform::VirtualClock vc(QDateTime(QDate(2025, 3, 1), QTime(13, 5, 7)));
    hub.useVirtualTime(&vc);
    clock.setAutoupdate(true);
    EXPECT_EQ(clock.shownTime(), QTime(13, 5, 7));
    clock.mouseDown(1, 209 - 20, 10);
    clock.mouseDown(1, 10, 10);
    EXPECT_EQ(clock.shownTime(), QTime(13, 5, 7));
    EXPECT_EQ(clock.pointerAt(100, 100), Qt::ArrowCursor);
    hub.advance(2000);
    EXPECT_EQ(clock.shownTime(), QTime(13, 5, 9));
    clock.setAutoupdate(false);
    EXPECT_EQ(clock.pointerAt(100, 100), Qt::PointingHandCursor);
    EXPECT_EQ(clock.pointerAt(1, 100), Qt::ArrowCursor);
    hub.useVirtualTime(nullptr);
    clock.picClock->image.save(QStringLiteral(ROVUZU_BUILD_DIR "/frmClock.png"));
}

namespace {
// The regions of the paint events a widget receives.
class PaintLog final : public QObject {
public:
    QList<QRegion> regions;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            regions << static_cast<QPaintEvent *>(e)->region();
        return false;
    }
};

// The largest difference of one colour channel between two pictures of the same size.
int largestDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 256;
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max(
                {most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return most;
}

qint64 area(const QRegion &r)
{
    qint64 a = 0;
    for (const QRect &box : r)
        a += qint64(box.width()) * box.height();
    return a;
}
} // namespace

TEST(ClockRepaint, EachSecondRepaintsOnlyWhereTheHandsWereAndAre)
{
    // over noon: every hand and the am / pm boxes move at least once
    Platform::VirtualClock vc(QDateTime(QDate(2025, 3, 1), QTime(11, 58, 50)));
    Platform::TimerHub hub;
    hub.useVirtualTime(&vc);
    frmClock clock(hub);
    clock.picClock->resize(209, 209);
    clock.show();
    clock.setAutoupdate(true);
    for (int i = 0; i < 50 && !(clock.windowHandle() && clock.windowHandle()->isExposed()); ++i)
        hub.doEvents();
    hub.doEvents();
    PaintLog log;
    clock.picClock->installEventFilter(&log);
    frmClock whole(hub); // the same times, each drawn whole
    whole.picClock->resize(209, 209);
    whole.setAutoupdate(false);
    const qint64 face = 209 * 209;
    qint64 painted = 0;
    const int seconds = 80;
    for (int s = 1; s <= seconds; ++s) {
        log.regions.clear();
        hub.advance(1000);
        ASSERT_FALSE(log.regions.isEmpty()) << "second " << s;
        for (const QRegion &r : log.regions)
            painted += area(r);
        whole.setTime(clock.shownTime());
        whole.PaintClock();
        // the same picture; the smoothing of a clipped line may round a channel the other way
        ASSERT_LE(largestDifference(clock.picClock->image.toImage(), whole.picClock->image.toImage()), 2)
            << "second " << s << " " << clock.shownTime().toString().toStdString();
    }
    EXPECT_EQ(clock.shownTime(), QTime(12, 0, 10));
    // the second hand's old and new place in most seconds: a small part of the face
    EXPECT_LT(painted, seconds * face / 8) << painted / seconds << " pixels a second";

    // held, the clock neither ticks nor paints; let go, it shows the time at once
    clock.setHeld(true);
    log.regions.clear();
    hub.advance(5000);
    EXPECT_TRUE(log.regions.isEmpty());
    EXPECT_EQ(clock.shownTime(), QTime(12, 0, 10));
    clock.setHeld(false);
    EXPECT_EQ(clock.shownTime(), QTime(12, 0, 15));
    hub.advance(1000);
    EXPECT_EQ(clock.shownTime(), QTime(12, 0, 16));
    hub.useVirtualTime(nullptr);
}

TEST(ClockRepaint, AHostWindowBeneathTheClockIsNotPaintedEachSecond)
{
    Platform::VirtualClock vc(QDateTime(QDate(2025, 3, 1), QTime(9, 0, 0)));
    Platform::TimerHub hub;
    hub.useVirtualTime(&vc);
    // embedded as the main window embeds it: the picture in a box of the host
    QWidget host;
    host.resize(300, 300);
    frmClock clock(hub);
    clock.setAutoupdate(true);
    clock.picClock->setParent(&host);
    clock.picClock->setGeometry(20, 20, 209, 209);
    clock.picClock->show();
    host.show();
    for (int i = 0; i < 50 && !(host.windowHandle() && host.windowHandle()->isExposed()); ++i)
        hub.doEvents();
    hub.advance(1000);
    PaintLog hostPaints, clockPaints;
    host.installEventFilter(&hostPaints);
    clock.picClock->installEventFilter(&clockPaints);
    hub.advance(5000);
    EXPECT_FALSE(clockPaints.regions.isEmpty());
    EXPECT_TRUE(hostPaints.regions.isEmpty()) << hostPaints.regions.size() << " paints of the host";
    clock.picClock->setParent(&clock); // back home before the host goes
    hub.useVirtualTime(nullptr);
}
