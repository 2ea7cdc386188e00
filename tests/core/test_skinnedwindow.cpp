// The skinned-window base the tool windows are made on: the switch to the host's language that
// a repaint in the other language brings (once, however many paints), and the title pictures'
// press-and-release click.
#include "core/windows/formhelpers.h"
#include "core/windows/skinnedwindow.h"

#include <QApplication>
#include <QLabel>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

class Probe : public Common::SkinnedWindow {
public:
    Probe(bool follow, bool paintOnShow)
        : SkinnedWindow({.name = QStringLiteral("probe"),
                         .title = QStringLiteral("Probe"),
                         .size = QSize(300, 200),
                         .followLanguage = follow,
                         .paintOnShow = paintOnShow,
                         .deleteOnClose = false,
                         .rightToLeft = true})
    {
        followHost([this] { return arabic; });
        addCaption(QStringLiteral("Probe"), QRect(10, 3, 100, 20));
        addTitleButtons(QRect(275, 4, 18, 18), QRect(253, 4, 18, 18));
        setSkin(Common::GreenSkin());
    }
    void Form_Paint() override
    {
        ++paints;
        switchLanguage();
    }
    void imgClose_Click() override { ++closes; }
    void imgMinimize_Click() override { ++minimises; }
    bool arabic = true;
    int paints = 0, closes = 0, minimises = 0;
};

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

} // namespace

TEST(SkinnedWindow, ARepaintInTheOtherLanguageSwitchesOnce)
{
    struct Case {
        bool follow, paintOnShow, arabic;
        int paintsAfterShow, paintsAfterRepaints;
        const char *tagAfter;
    };
    const Case cases[] = {
        {true, false, true, 0, 0, "Arabic"},   // already in the host's language
        {true, false, false, 1, 1, "English"}, // several paints, one switch
        {false, false, false, 0, 0, "Arabic"}, // a window that switches by itself
        {false, true, false, 1, 1, "English"}, // ... when shown
        {true, true, false, 1, 1, "English"},  // shown and painted: still one run
    };
    for (const Case &c : cases) {
        Probe w(c.follow, c.paintOnShow);
        w.arabic = c.arabic;
        w.show();
        settle();
        EXPECT_EQ(w.paints, c.paintsAfterShow) << c.follow << c.paintOnShow << c.arabic;
        for (int i = 0; i < 3; ++i)
            w.repaint();
        settle();
        EXPECT_EQ(w.paints, c.paintsAfterRepaints) << c.follow << c.paintOnShow << c.arabic;
        EXPECT_EQ(Common::FormTag(&w), QLatin1String(c.tagAfter));
    }
}

TEST(SkinnedWindow, ATitlePictureAnswersAPressAndReleaseOverIt)
{
    struct Case {
        bool close;
        Qt::MouseButton button;
        QPoint releaseAt; // in the picture
        int closes, minimises;
    };
    const Case cases[] = {
        {true, Qt::LeftButton, QPoint(9, 9), 1, 0},
        {false, Qt::LeftButton, QPoint(9, 9), 0, 1},
        {true, Qt::LeftButton, QPoint(40, 9), 0, 0}, // let go beside it: nothing
        {true, Qt::RightButton, QPoint(9, 9), 0, 0},
    };
    for (const Case &c : cases) {
        Probe w(false, false);
        w.show();
        QLabel *picture = c.close ? w.imgClose : w.imgMinimize;
        ASSERT_NE(picture, nullptr);
        const QImage up = picture->pixmap().toImage();
        QTest::mousePress(picture, c.button, {}, QPoint(9, 9));
        if (c.button == Qt::LeftButton) {
            EXPECT_NE(picture->pixmap().toImage(), up); // pressed picture while held
        }
        QTest::mouseRelease(picture, c.button, {}, c.releaseAt);
        EXPECT_EQ(picture->pixmap().toImage(), up);
        EXPECT_EQ(w.closes, c.closes);
        EXPECT_EQ(w.minimises, c.minimises);
    }
}
