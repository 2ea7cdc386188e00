/*
 * Checks how ReSize scales a form's controls from the geometry it recorded first. ResizeControls
 * records a form it does not know and afterwards places the controls by the ratio of current to
 * recorded size. The records are global and looked up by form name, so tests that use them begin
 * with Clear.
 */
#include "platform/windows/resize.h"
#include "platform/windows/shapecontrols.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace {
// A form of 1000 by 600 pixels with a normal label, a label parked far to the left and a line. The
// round sizes keep the expected results whole.
struct Story : QWidget {
    QLabel *lbl, *parked;
    Platform::LineControl *Line1;
    explicit Story(const QString &name = QStringLiteral("frmStories"))
    {
        setObjectName(name);
        setGeometry(10, 10, 1000, 600);
        lbl = new QLabel(this);
        lbl->setObjectName(QStringLiteral("lbl"));
        lbl->setGeometry(200, 100, 1000 / 2, 50);
        parked = new QLabel(this);
        parked->setObjectName(QStringLiteral("parked"));
        parked->setGeometry(-10000, 20, 100, 30);
        Line1 = new Platform::LineControl(this);
        Line1->setObjectName(QStringLiteral("Line1"));
        Line1->setLine(100, 200, 300, 400);
    }
};
} // namespace

TEST(ReSize, ScalesAgainstTheFirstRecord)
{
    ReSize::Clear();
    Story f;
    ReSize::ResizeControls(&f); // records; everything at 100 %
    EXPECT_EQ(f.lbl->geometry(), QRect(200, 100, 500, 50));
    EXPECT_EQ(f.parked->x(), -10000);
    // The index must be checked before it is used on the record list.
    ASSERT_GE(ReSize::FindControl(f.parked, QStringLiteral("frmStories")), 0);
    EXPECT_EQ(ReSize::ControlRecords[ReSize::FindControl(f.parked, QStringLiteral("frmStories"))].Left, 65000);
    EXPECT_EQ(ReSize::FormRecords[0].Width, 15000); // twips

    f.resize(500, 300);
    ReSize::ResizeControls(&f);
    // A negative left is recorded with 75000 added, -10000 becoming 65000; half of that is 32500,
    // and taking off 75000 again gives -42500.
    EXPECT_EQ(f.parked->x(), -42500); // 65000 at 50 % less 75000
    EXPECT_EQ(f.lbl->geometry(), QRect(100, 50, 250, 25));
    EXPECT_DOUBLE_EQ(f.Line1->Y1, 100);

    f.resize(1500, 600);
    EXPECT_EQ(ReSize::WidthPercent(&f), 150);
    ReSize::ResizeControls(&f);
    // Scaled from the record, not from the halved state before: 200 and 500 at 150 % give 300 and
    // 750, and the height stays at 100 %.
    EXPECT_EQ(f.lbl->geometry(), QRect(300, 100, 750, 50));
    EXPECT_DOUBLE_EQ(f.Line1->X1, 150);
    EXPECT_DOUBLE_EQ(f.Line1->X2, 450);
    EXPECT_DOUBLE_EQ(f.Line1->Y2, 400);

    f.resize(1000, 600);
    f.lbl->move(-5, f.lbl->y()); // parked since: placed at its scaled left less 75000
    ReSize::ResizeControls(&f);
    EXPECT_EQ(f.lbl->x(), 200 - 75000);

    f.resize(9999, 600);
    ReSize::Clear();
    Story g;
    g.resize(10000, 600);
    ReSize::AddForm(&g);
    g.resize(9999, 600);
    // 9999 of 10000 is 99.99 %, cut to 99 and not rounded to 100.
    EXPECT_EQ(ReSize::WidthPercent(&g), 99);
}

TEST(ReSize, SameNameSharesOneRecordAndLowWindowsAreLeftAlone)
{
    ReSize::Clear();
    Story first;
    ReSize::ResizeControls(&first);
    Story second;
    // Twice the size recorded for the first form of this name, so its controls double although
    // this window was never recorded itself.
    second.resize(2000, 1200);
    ReSize::ResizeControls(&second);
    EXPECT_EQ(ReSize::FormRecords.size(), 1);
    EXPECT_EQ(second.lbl->geometry(), QRect(400, 200, 1000, 100));

    Story low(QStringLiteral("frmMiracle"));
    low.move(0, 2000); // 30000 twips
    low.resize(2000, 600);
    ReSize::ResizeControls(&low);
    EXPECT_EQ(low.lbl->geometry(), QRect(200, 100, 500, 50));
    // Skipping the window must neither leave Busy set nor add a record for it.
    EXPECT_FALSE(ReSize::Busy);
    EXPECT_EQ(ReSize::FindForm(&low), -1);
}

TEST(ReSize, StoredLeft)
{
    EXPECT_EQ(ReSize::StoredLeft(-10000), 65000);
    EXPECT_EQ(ReSize::StoredLeft(0), 0);
    EXPECT_EQ(ReSize::StoredLeft(120), 120);
}
