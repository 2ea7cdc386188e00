// The message boxes on a real X server with a plain window manager, as a keyboard user meets
// them: a box opened by a click on a button takes the focus, Enter answers with its default
// button and Escape with its cancelling one. Both kinds are tried: the program's own skinned box
// and the plain report box of the window kit. A whole-screen picture of a box is left in the
// build folder (mbox-x11.png).
#include "core/msgbox.h"
#include "core/programstate.h"
#include "core/windows/mbox.h"
#include "core/windows/windowkit.h"
#include "support/realdisplay.h"
#include "support/testmain.h"

#include <QApplication>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

TestSupport::RealDisplay *g_display = nullptr;
QString g_skip;

// The real display must be there before the application connects to one.
const TestSupport::BeforeApplication onRealDisplay([] {
    const QStringList missing = TestSupport::RealDisplay::missingTools();
    if (!missing.isEmpty()) {
        g_skip = QStringLiteral("missing ") + missing.join(u' ') + QStringLiteral(" (scripts/bootstrap installs them)");
        return;
    }
    g_display = new TestSupport::RealDisplay;
    if (!g_display->start()) {
        g_skip = g_display->why();
        return;
    }
    qputenv("DISPLAY", g_display->display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
});

Common::ProgramState program;
// the boxes' owner of this test program, as main() makes one for the program's run
Common::MsgBoxes msgBoxes;

const TestSupport::BeforeTests kit([] {
    Common::InstallWindowKit(program, msgBoxes);
    return true;
});

struct Case {
    const char *what;
    std::function<int()> open; // the box the button opens; its answer
    QString title;             // the box's window title, as the window manager lists it
    const char *key;
    int answer;
};

// Clicks the button, waits for the box to have the focus, presses the key, and gives the box's
// answer (-1 when it stayed open).
int clickAndPress(QPushButton &button, const Case &c, bool &focused, const QString &picture = {})
{
    QTest::qWait(300); // the previous box is gone from the screen before the next click
    std::atomic<int> answer{-1};
    QObject::disconnect(&button, nullptr, nullptr, nullptr);
    QObject::connect(&button, &QPushButton::clicked, [&] { answer = c.open(); });
    const QPoint at = button.mapToGlobal(button.rect().center());
    std::atomic<bool> sawFocus{false};
    // the user's hand: outside the program, through the X server
    std::thread user([&, at] {
        g_display->xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
        for (int i = 0; i < 200 && !sawFocus; ++i) {
            if (g_display->activeWindowName() == c.title)
                sawFocus = true;
            else
                QThread::msleep(50);
        }
        QThread::msleep(300); // a user's reading time, no more
        if (!picture.isEmpty())
            g_display->screenshot(picture);
        g_display->xdotool({"key", QString::fromLatin1(c.key)});
    });
    (void)QTest::qWaitFor([&] { return answer != -1; }, 20000);
    user.join();
    focused = sawFocus;
    return answer;
}

} // namespace

TEST(MBoxOnX11, ABoxOpenedByAClickAnswersEnterAndEscape)
{
    if (!g_skip.isEmpty())
        GTEST_SKIP() << g_skip.toStdString();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Boxes"));
    window.resize(300, 120);
    QPushButton button(QStringLiteral("Ask"), &window);
    button.setGeometry(100, 40, 100, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));

    const auto skinned = [](int buttons) {
        return [buttons] {
            return MBoxMod::MBox(QStringLiteral("Apply settings?"), 7, buttons, 9, QStringLiteral("Settings"));
        };
    };
    const auto report = [](int style) {
        return [style] {
            return Common::ShowMsgBox(QStringLiteral("Apply settings?"), style, QStringLiteral("Settings"));
        };
    };
    const Case cases[] = {
        {"skinned Yes/No, Enter", skinned(4), QStringLiteral("Message"), "Return", 6},
        {"skinned Yes/No, Escape", skinned(4), QStringLiteral("Message"), "Escape", 7},
        {"skinned Yes/No/Cancel, Escape", skinned(5), QStringLiteral("Message"), "Escape", 2},
        {"skinned OK, keypad Enter", skinned(0), QStringLiteral("Message"), "KP_Enter", 6},
        {"report Yes/No, Enter", report(4), QStringLiteral("Settings"), "Return", 6},
        {"report Yes/No/Cancel with No the default, Enter", report(3 | 256), QStringLiteral("Settings"), "Return", 7},
        {"report Yes/No/Cancel, Escape", report(3), QStringLiteral("Settings"), "Escape", 2},
    };
    bool first = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        bool focused = false;
        const int answer =
            clickAndPress(button, c, focused, first ? QStringLiteral(ROVUZU_BUILD_DIR "/mbox-x11.png") : QString());
        first = false;
        EXPECT_TRUE(focused) << "the box never had the focus";
        EXPECT_EQ(answer, c.answer);
    }
    delete g_display;
    g_display = nullptr;
}
