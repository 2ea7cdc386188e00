#include "mainwindow/clockmath.h"
#include "mainwindow/windows/frmclock.h"
#include "platform/system/clock.h"
#include "platform/system/timerhub.h"

#include <QPoint>
#include <gtest/gtest.h>

#include <cmath>

using namespace ClockMath;

TEST(ClockGeometry, CentreRadiusAndHandLengths)
{
    struct Case { float size; int c; int r; } cases[] = {{209, 104, 75}, {185, 92, 66}};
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
    struct Case { float x, y; int theta; } cases[] = {
        {100, 100, 0},  // at the centre
        {150, 100, 0},  {100, 50, 90}, {50, 100, 180}, {100, 150, 270},
        {150, 50, 45},  {50, 50, 135}, {50, 150, 225}, {150, 150, 315},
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
    EXPECT_EQ(dragHour(QTime(3, 40, 0), 75), QTime(1, 40, 0));   // half-way to 1 takes 1
    EXPECT_EQ(dragHour(QTime(3, 40, 0), 0), QTime(3, 40, 0));    // the centre: 3 o'clock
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
    frmClock clock;
};

TEST_F(ClockWidget, TimeSetBeforeTheLoadIsReplacedByMidnight)
{
    frmClock fresh;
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
    Platform::TimerHub::instance().useVirtualTime(&vc);
    clock.setAutoupdate(true);
    EXPECT_EQ(clock.shownTime(), QTime(13, 5, 7));
    clock.mouseDown(1, 209 - 20, 10);
    clock.mouseDown(1, 10, 10);
    EXPECT_EQ(clock.shownTime(), QTime(13, 5, 7));
    EXPECT_EQ(clock.pointerAt(100, 100), Qt::ArrowCursor);
    Platform::TimerHub::instance().advance(2000);
    EXPECT_EQ(clock.shownTime(), QTime(13, 5, 9));
    clock.setAutoupdate(false);
    EXPECT_EQ(clock.pointerAt(100, 100), Qt::PointingHandCursor);
    EXPECT_EQ(clock.pointerAt(1, 100), Qt::ArrowCursor);
    Platform::TimerHub::instance().useVirtualTime(nullptr);
    clock.picClock->image.save(QStringLiteral(ROVUZU_BUILD_DIR "/frmClock.png"));
}
