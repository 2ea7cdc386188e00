#include "core/common.h"
#include "core/windows/balloon.h"
#include "core/windows/dialogs.h"
#include "core/windows/moveform.h"
#include "core/uistate.h"
#include "platform/windows/modal.h"
#include "support/mainwindowlink.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <optional>

TEST(Balloon, ShapeOfTheLoadedBalloon)
{
    frmBalloon b;
    EXPECT_EQ(b.pos(), QPoint(250, 350));
    // At 15 twips a pixel, 200 twips are 13.3 and 800 are 53.3, so the size is 450 + 13 = 463 by
    // 125 + 53 = 178.
    EXPECT_EQ(b.size(), QSize(463, 178)); // 450 x 125 pixels plus 200 x 800 twips
    const QRegion &r = b.balloonRegion();
    EXPECT_TRUE(r.contains(QPoint(20, 20)));  // body
    EXPECT_TRUE(r.contains(QPoint(459, 70))); // body's right edge
    // The body starts at x = 10 and is 450 wide, so 459 is its last column and 460 is already
    // outside.
    EXPECT_FALSE(r.contains(QPoint(460, 70)));
    EXPECT_FALSE(r.contains(QPoint(11, 11)));  // cut by the rounded corner
    EXPECT_TRUE(r.contains(QPoint(438, 155))); // tail near its tip (440, 159)
    EXPECT_FALSE(r.contains(QPoint(441, 150)));
    EXPECT_FALSE(r.contains(QPoint(300, 150))); // below the body, beside the tail
    EXPECT_FALSE(r.contains(QPoint(5, 5)));
    // outline in the fore colour on the body's edge
    EXPECT_EQ(QColor(b.surface().pixel(200, 10)), b.palette().color(QPalette::ToolTipText));
}

TEST(Balloon, NextButtonOnlyForTipsSetBeforehand)
{
    // Held in an optional so that the link can be destroyed halfway through with reset(), leaving
    // no main window.
    std::optional<TestSupport::MainWindowTestLink> main(std::in_place);
    frmBalloon tip;
    tip.Caller = QStringLiteral("Tips");
    tip.SetBalloon(QStringLiteral("Tip"), QStringLiteral("Pray on time"));
    // The balloon is never shown here, so isVisible() would be false regardless; isVisibleTo tells
    // whether the button would appear along with its balloon.
    EXPECT_TRUE(tip.cmdNext->isVisibleTo(&tip));
    tip.cmdNext->click();
    EXPECT_EQ(main->nextTips, 1);

    frmBalloon late;
    late.SetBalloon(QStringLiteral("Tip"), QStringLiteral("x"));
    // Too late: SetBalloon has already decided about the button from the Caller it found.
    late.Caller = QStringLiteral("Tips");
    EXPECT_FALSE(late.cmdNext->isVisibleTo(&late));

    frmBalloon memo;
    memo.Caller = QStringLiteral("Notes");
    memo.SetBalloon(QStringLiteral("Memo"), QStringLiteral("x"));
    EXPECT_FALSE(memo.cmdNext->isVisibleTo(&memo));
    // click() works on a hidden button too, so this checks that the count stays at the 1 left by
    // the first tip.
    memo.cmdNext->click();
    EXPECT_EQ(main->nextTips, 1);

    // a main window without tips, and no main window at all: a tips balloon has no Next to press
    main->tips = false;
    frmBalloon bare;
    bare.Caller = QStringLiteral("Tips");
    bare.SetBalloon(QStringLiteral("Tip"), QStringLiteral("x"));
    EXPECT_FALSE(bare.cmdNext->isVisibleTo(&bare));
    main.reset();
    frmBalloon alone;
    alone.Caller = QStringLiteral("Tips");
    alone.SetBalloon(QStringLiteral("Tip"), QStringLiteral("x"));
    EXPECT_FALSE(alone.cmdNext->isVisibleTo(&alone));
    // Nothing is left to count the click; the test only needs it to pass without a main window.
    alone.cmdNext->click();
}

TEST(Balloon, ClosingEndsSohourAndOnlyTheSupplicationClearsItsFlag)
{
    std::optional<TestSupport::MainWindowTestLink> main(std::in_place);
    for (const char *caller : {"Notes", "Tips", "Doaa"}) {
        // Raised again for every caller, since the Doaa round lowers it and each round must start
        // from true.
        Common::DoaaBalloonOpen = true;
        frmBalloon b;
        b.Caller = QString::fromLatin1(caller);
        b.SetBalloon(QStringLiteral("t"), QStringLiteral("b"));
        b.show();
        QTest::mousePress(b.lblX, Qt::LeftButton);
        // Checked between press and release, while the pressed picture is showing. QImage
        // comparison also looks at the pixel format, so the stored picture is converted to the
        // pixmap's format first.
        EXPECT_EQ(b.imgX->pixmap().toImage(), b.imgX_Dn.convertToFormat(b.imgX->pixmap().toImage().format()));
        QTest::mouseRelease(b.lblX, Qt::LeftButton);
        EXPECT_FALSE(b.isVisible()) << caller;
        // qstrcmp gives 0 only for "Doaa", so the flag is expected to be false there and still
        // true for the other two.
        EXPECT_EQ(Common::DoaaBalloonOpen, qstrcmp(caller, "Doaa") != 0) << caller;
    }
    // One entry for each of the three balloons closed above, each passing false.
    EXPECT_EQ(main->sohour, (QList<bool>{false, false, false}));
    // without a main window a balloon still closes, with no wake-up call to end
    main.reset();
    frmBalloon b;
    b.show();
    EXPECT_TRUE(b.close());
}

TEST(Balloon, BodyAlignmentFollowsTheLanguage)
{
    // AlignAbsolute is part of Qt's horizontal mask, so it is taken out separately to let the
    // result compare equal to plain AlignLeft or AlignRight.
    auto alignment = [](frmBalloon &b) {
        return b.lblText->document()->defaultTextOption().alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
    };
    Common::setInterface({false, true, false, false});
    frmBalloon en;
    en.SetBalloon(QStringLiteral("t"), QStringLiteral("Body"));
    EXPECT_EQ(alignment(en), Qt::AlignLeft);

    frmBalloon lost;
    // With this flag the body is right-aligned even under the interface that gave AlignLeft above,
    // and the balloon opens at the pointer instead of its usual place.
    lost.ExitLostFocus = true;
    QCursor::setPos(640, 400);
    lost.SetBalloon(QStringLiteral("t"), QStringLiteral("Body"));
    EXPECT_EQ(alignment(lost), Qt::AlignRight);
    EXPECT_EQ(lost.pos(), QCursor::pos());

    Common::setInterface({true, false, false, false});
    frmBalloon ar;
    ar.SetBalloon(QStringLiteral("t"), QString::fromUtf8("نص"));
    EXPECT_EQ(alignment(ar), Qt::AlignRight);
    // Puts default interface values back, because the setting outlives the test.
    Common::setInterface({});
}

// All values are twips, and each axis is judged alone. A bottom or right edge at 100 or less, or
// an origin at or past the screen's size, sends that coordinate to 0 and keeps the other: -1000 +
// 1100 = 100 snaps, -999 + 1100 = 101 does not.
TEST(MoveForm, KeepOnScreenRule)
{
    const QSize screen(19200, 14400);
    struct Case {
        QRect win;
        QPoint expected;
    } cases[] = {
        {{3000, -1000, 4000, 1100}, {3000, 0}},   // bottom edge exactly 100 twips down
        {{3000, -999, 4000, 1100}, {3000, -999}}, // 101 twips: stays
        {{3000, 14400, 4000, 1100}, {3000, 0}},   // top at the screen's height
        {{-3900, 500, 4000, 1100}, {0, 500}},     // right edge at 100
        {{19200, 500, 4000, 1100}, {0, 500}},     // left exactly at the screen's width
        {{19199, 500, 4000, 1100}, {19199, 500}}, {{-5000, -5000, 4000, 1100}, {0, 0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MoveForm::KeepOnScreen(c.win, screen), c.expected) << c.win.x() << "," << c.win.y();
}

TEST(Balloon, FocusBalloonClosesWhenItLosesTheFocus)
{
    frmBalloon b;
    b.ExitLostFocus = true;
    b.SetBalloon(QStringLiteral("Sura"), QStringLiteral("Al-Fatiha"));
    b.show();
    b.activateWindow();
    QApplication::setActiveWindow(&b);
    QCoreApplication::processEvents();
    // Losing the focus proves nothing unless the balloon had it, so the test stops here if
    // activation failed.
    ASSERT_TRUE(b.isActiveWindow());
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QCoreApplication::processEvents();
    EXPECT_FALSE(b.isVisible());

    frmBalloon stays; // without the flag it stays up
    stays.SetBalloon(QStringLiteral("t"), QStringLiteral("b"));
    stays.show();
    QApplication::setActiveWindow(&stays);
    QApplication::setActiveWindow(&other);
    QCoreApplication::processEvents();
    EXPECT_TRUE(stays.isVisible());
}

// With no button held, FormMouseMove applies the KeepOnScreen rule to a real window, converting
// pixels at 15 twips each: 6 pixels are within the limit of 100 twips, 7 are beyond it.
TEST(MoveForm, MouseMoveSnapsAWindowDraggedOffTheTop)
{
    QWidget w(nullptr, Qt::FramelessWindowHint);
    w.setGeometry(300, -100, 200, 106); // bottom edge 6 px = 90 twips below the top
    MoveForm::FormMouseMove(&w, Qt::NoButton);
    EXPECT_EQ(w.pos(), QPoint(300, 0));
    w.setGeometry(300, -100, 200, 107); // 105 twips: stays
    MoveForm::FormMouseMove(&w, Qt::NoButton);
    EXPECT_EQ(w.pos(), QPoint(300, -100));
    EXPECT_FALSE(MoveForm::Dragging());
}

TEST(MoveForm, OnlyTheLeftButtonAloneDrags)
{
    QWidget w(nullptr, Qt::FramelessWindowHint);
    w.setGeometry(100, 100, 200, 100);
    w.show();
    MoveForm::FormMouseMove(&w, Qt::LeftButton | Qt::RightButton);
    EXPECT_FALSE(MoveForm::Dragging());
    MoveForm::FormMouseMove(&w, Qt::LeftButton);
    EXPECT_TRUE(MoveForm::Dragging());
    QTest::mouseRelease(&w, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(MoveForm::Dragging());
}

TEST(MoveForm, ARightButtonPressedDuringTheLeftButtonsDragMovesNothing)
{
    // the left button held and the pointer moved: the window follows; the right button pressed
    // as well, before the pointer moved or on the way, ends the drag where the window stands
    for (const int rightAfter : {0, 1}) {
        SCOPED_TRACE(rightAfter ? "right pressed on the way" : "right pressed before the move");
        QWidget w(nullptr, Qt::FramelessWindowHint);
        w.setGeometry(100, 100, 200, 100);
        w.show();
        // The mouse events below go to the native window, which must exist and be on screen before
        // windowHandle() is of use.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        QWindow *h = w.windowHandle();
        const QPoint start = w.pos();
        // the pointer as the window system has it, on the screen
        QPoint pointer = start + QPoint(20, 20);
        QCursor::setPos(pointer);
        QTest::mousePress(h, Qt::LeftButton, {}, QPoint(20, 20));
        // Pressing on the QWindow rather than the widget sends the event through Qt's window
        // system path, so mouseButtons() reports the held button here.
        MoveForm::FormMouseMove(&w, QGuiApplication::mouseButtons());
        ASSERT_TRUE(MoveForm::Dragging());
        QPoint moved = start;
        // With rightAfter 0 the right button comes before any movement and moved stays at start.
        // With 1, step 0 drags the window and records its place, then steps 1 and 2 move the
        // pointer with both buttons down and must leave the window there.
        for (int step = 0; step < 3; ++step) {
            if (step == rightAfter)
                QTest::mousePress(h, Qt::RightButton, Qt::NoModifier, pointer - w.pos());
            pointer += QPoint(20, 15);
            QCursor::setPos(pointer);
            // Event positions are local to the window, so they are worked out afresh from w.pos(),
            // which a drag may have changed.
            QTest::mouseMove(h, pointer - w.pos());
            QCoreApplication::processEvents();
            if (step < rightAfter)
                moved = w.pos();
        }
        if (rightAfter) {
            EXPECT_NE(moved, start) << "the left button alone drags";
        }
        EXPECT_EQ(w.pos(), moved);
        EXPECT_FALSE(MoveForm::Dragging());
        // Both buttons are released so that the next round does not start with one still held.
        QTest::mouseRelease(h, Qt::RightButton, {}, pointer - w.pos());
        QTest::mouseRelease(h, Qt::LeftButton, {}, pointer - w.pos());
    }
}

// Name and pattern alternate between bars. Each letter of a pattern becomes a two-case class, so
// mp3 turns into [mM][pP]3; semicolons become blanks, entries are joined by two semicolons, and a
// closing bar makes no difference.
TEST(Dialogs, FilterTextBecomesCaseBlindQtFilter)
{
    EXPECT_EQ(clsDialog::QtFilter(QStringLiteral("MP3 Files (*.MP3) |*.mp3|")),
              QStringLiteral("MP3 Files (*.MP3) (*.[mM][pP]3)"));
    EXPECT_EQ(clsDialog::QtFilter(QStringLiteral("Programs (*.exe) |*.exe")),
              clsDialog::QtFilter(QStringLiteral("Programs (*.exe) |*.exe|")));
    EXPECT_EQ(clsDialog::QtFilter(QStringLiteral("Sounds|*.mp3;*.wav|All|*.*|")),
              QStringLiteral("Sounds (*.[mM][pP]3 *.[wW][aA][vV]);;All (*.*)"));
}

TEST(Dialogs, CancelGivesEmptyTextAndAChoiceItsPath)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Athan.MP3"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    // headless: nothing shown, no choice
    EXPECT_TRUE(
        clsDialog()
            .OpenDialog(nullptr, QStringLiteral("MP3 Files (*.MP3) |*.mp3|"), QStringLiteral("Add File"), dir.path())
            .isEmpty());

    Platform::setShowModalsHeadless(true);
    // Must be called before the dialog is opened, because that call blocks until the dialog ends.
    // The zero timer fires inside the dialog's own event loop, finds it as the active modal widget
    // and answers it.
    auto act = [](bool accept, const QString &choose) {
        QTimer::singleShot(0, [=] {
            auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            if (!accept) {
                d->reject();
                return;
            }
            d->selectFile(choose);
            // accept() is protected in QFileDialog, so it is invoked by name as a slot.
            QMetaObject::invokeMethod(d, "accept");
        });
    };
    clsDialog dlg;
    act(false, {});
    EXPECT_TRUE(
        dlg.OpenDialog(nullptr, QStringLiteral("MP3 Files (*.MP3) |*.mp3|"), QStringLiteral("Add File"), dir.path())
            .isEmpty());
    act(false, {});
    EXPECT_TRUE(dlg.SaveDialog(nullptr, QStringLiteral("Text|*.txt|"), QStringLiteral("Save"), dir.path()).isEmpty());
    act(false, {});
    EXPECT_TRUE(dlg.GetDirectory(nullptr, QStringLiteral("Select The Folder Containing The Data")).isEmpty());
    act(true, file);
    EXPECT_EQ(
        dlg.OpenDialog(nullptr, QStringLiteral("MP3 Files (*.MP3) |*.mp3|"), QStringLiteral("Add File"), dir.path()),
        file);
    // Back to headless, or a later test that opens a dialog would wait for an answer nobody gives.
    Platform::setShowModalsHeadless(false);
}
