// The started rovuzu program on a real X server (Xvfb with openbox), dragged by the user through
// xdotool: a window pressed on its title area follows the pointer while the left button is held,
// stays where the button came up, and no longer follows the pointer afterwards; with the right
// button held as well it does not move. The program runs as
// a separate process with XInput 2 on, as on a user's desktop: an in-process test does not show a
// window manager's move that misses the release.
#include "support/realdisplay.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using TestSupport::RealDisplay;

const QString kProgram = QStringLiteral(ROVUZU_BUILD_DIR "/rovuzu");
const QString kCtl = QStringLiteral(ROVUZU_BUILD_DIR "/rovuzu-ctl");

bool waitFor(const std::function<bool()> &done, int timeoutMs, int stepMs = 25)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(stepMs);
    }
    return true;
}

// The visible top-level window of that exact title (an xdotool window id), if there is one.
QString windowNamed(const RealDisplay &d, const QString &title)
{
    const QString ids =
        d.xdotool({"search", "--onlyvisible", "--name", u'^' + QRegularExpression::escape(title) + u'$'});
    return ids.split(u'\n', Qt::SkipEmptyParts).value(0);
}

// Where the window's top-left corner is on the screen, as the X server has it.
std::optional<QPoint> windowPosition(const RealDisplay &d, const QString &id)
{
    const QString info = d.run(QStringLiteral("xwininfo"), {"-id", id});
    static const QRegularExpression x(QStringLiteral("Absolute upper-left X:\\s+(-?\\d+)"));
    static const QRegularExpression y(QStringLiteral("Absolute upper-left Y:\\s+(-?\\d+)"));
    const QRegularExpressionMatch mx = x.match(info), my = y.match(info);
    if (!mx.hasMatch() || !my.hasMatch())
        return std::nullopt;
    return QPoint(mx.captured(1).toInt(), my.captured(1).toInt());
}

// The window's position once it has stopped moving (the same in reads 200 ms apart).
std::optional<QPoint> settledPosition(const RealDisplay &d, const QString &id, int timeoutMs = 10000)
{
    std::optional<QPoint> last = windowPosition(d, id), settled;
    waitFor(
        [&] {
            const std::optional<QPoint> now = windowPosition(d, id);
            if (now && now == last) {
                settled = now;
                return true;
            }
            last = now;
            return false;
        },
        timeoutMs, 200);
    return settled;
}

void pointerTo(const RealDisplay &d, QPoint at)
{
    d.xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
}

QString text(QPoint p) { return QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y()); }

// The program on its own display, in a fresh program folder, with the pointer read through
// XInput 2. Its main window shows by itself, as there is no tray host to hold its icon.
class DraggedProgram {
public:
    bool start()
    {
        if (!display.start()) {
            why = display.why();
            return false;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display.display());
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("ROVUZU_HOME", home.path());
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        // the clock of the first start's city (Makkah), so that no notice about the offset
        // comes up over the windows
        env.insert("TZ", "Asia/Riyadh");
        // Qt turns XInput 2 off when this is set at all; the fault lives where it is on
        env.remove("QT_XCB_NO_XI2");
        // Qt names the XInput version it uses, which shows that it is really on
        env.insert("QT_LOGGING_RULES", "qt.qpa.xcb.debug=true");
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.setStandardOutputFile(logs.filePath(QStringLiteral("rovuzu.log")));
        program.start(kProgram, {});
        if (!program.waitForStarted()) {
            why = QStringLiteral("rovuzu did not start: ") + program.errorString();
            return false;
        }
        return true;
    }
    ~DraggedProgram()
    {
        if (program.state() != QProcess::NotRunning) {
            program.terminate();
            if (!program.waitForFinished(10000)) {
                program.kill();
                program.waitForFinished(5000);
            }
        }
    }
    // True once the program says it has started. Its answer comes from its event loop, so it also
    // shows that the loop is free to take the user's press (a press handled late, after the moves,
    // would take the pointer's end as the place where the drag began).
    bool answers()
    {
        QProcess ctl;
        ctl.start(kCtl, {"is-started"});
        return ctl.waitForFinished(30000) && ctl.readAllStandardOutput().trimmed() == "true";
    }
    // what the program has written so far
    QString log() const
    {
        QFile f(logs.filePath(QStringLiteral("rovuzu.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }

    RealDisplay display;
    QTemporaryDir home, runtime, logs;
    QProcess program;
    QString why;
};

// Presses the left button on the title area, moves the pointer ten times by (10,8) with the button
// held, and lets go. The window's position before the drag and after it has settled.
struct Drag {
    QPoint before, after;
};
Drag dragByTitle(const RealDisplay &d, const QString &id)
{
    Drag drag;
    drag.before = settledPosition(d, id).value_or(QPoint(-10000, -10000));
    const QPoint grab = drag.before + QPoint(120, 14);
    pointerTo(d, grab);
    QThread::msleep(100);
    d.xdotool({"mousedown", "1"});
    QThread::msleep(100);
    for (int i = 0; i < 10; ++i) {
        d.xdotool({"mousemove_relative", "--", "10", "8"});
        QThread::msleep(30);
    }
    d.xdotool({"mouseup", "1"});
    // the program may still be catching up on the moves when the button comes up
    const QPoint target = drag.before + QPoint(100, 80);
    waitFor([&] { return windowPosition(d, id) == target; }, 5000);
    drag.after = settledPosition(d, id).value_or(QPoint(-10000, -10000));
    return drag;
}

// Presses the left button on the title area, then the right one as well, moves the pointer ten
// times by (10,8) with both held, and lets go of both. Where the window stood before and after.
Drag dragWithBothButtons(const RealDisplay &d, const QString &id)
{
    Drag drag;
    drag.before = settledPosition(d, id).value_or(QPoint(-10000, -10000));
    pointerTo(d, drag.before + QPoint(120, 14));
    QThread::msleep(100);
    d.xdotool({"mousedown", "1"});
    QThread::msleep(50);
    d.xdotool({"mousedown", "3"});
    QThread::msleep(100);
    for (int i = 0; i < 10; ++i) {
        d.xdotool({"mousemove_relative", "--", "10", "8"});
        QThread::msleep(30);
    }
    d.xdotool({"mouseup", "3"});
    d.xdotool({"mouseup", "1"});
    QThread::msleep(300);
    drag.after = settledPosition(d, id).value_or(QPoint(-10000, -10000));
    return drag;
}

// Moves the pointer to far places with no button held; the first place where the window was seen
// away from where it stood, if it moved.
std::optional<QPoint> followedPointer(const RealDisplay &d, const QString &id, QPoint stood)
{
    std::optional<QPoint> moved;
    for (const QPoint far : {QPoint(1000, 740), QPoint(20, 740), QPoint(1000, 20)}) {
        pointerTo(d, far);
        // a window that follows the pointer does so at once; 400 ms leaves room for a loaded machine
        waitFor(
            [&] {
                const std::optional<QPoint> now = windowPosition(d, id);
                if (now && *now != stood)
                    moved = now;
                return moved.has_value();
            },
            400);
        if (moved)
            break;
    }
    return moved;
}

} // namespace

TEST(DragOnX11, AWindowFollowsThePointerUntilTheReleaseAndStaysThere)
{
    const QStringList missing = RealDisplay::missingTools();
    if (!missing.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
        GTEST_SKIP() << "missing " << missing.join(u' ').toStdString() << " (scripts/bootstrap installs them)";

    DraggedProgram p;
    ASSERT_TRUE(p.start()) << p.why.toStdString();
    const RealDisplay &d = p.display;

    QString main;
    ASSERT_TRUE(waitFor([&] { return !(main = windowNamed(d, QStringLiteral("Rovuzu"))).isEmpty(); }, 60000))
        << "the main window never showed\n"
        << p.log().toStdString();
    ASSERT_TRUE(p.log().contains(QStringLiteral("Using XInput version 2")))
        << "the program does not read the pointer through XInput 2\n"
        << p.log().toStdString();
    ASSERT_TRUE(waitFor([&] { return p.answers(); }, 60000, 50)) << "the program never finished starting";

    // each window: how it is opened (nothing for the main window, which is already up), its title
    struct Case {
        const char *window;
        QPoint button; // the opener on the main window, from its top-left corner
        QString title;
    };
    const Case cases[] = {
        {"main window", {}, QStringLiteral("Rovuzu")},
        {"settings window", {625, 328}, QStringLiteral("Setup - ")}, // its "Options" button
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        if (!c.button.isNull()) {
            // above the tips window, which may cover the button
            d.xdotool({"windowactivate", "--sync", main});
            const std::optional<QPoint> mainAt = settledPosition(d, main);
            ASSERT_TRUE(mainAt.has_value());
            pointerTo(d, *mainAt + c.button);
            d.xdotool({"click", "1"});
        }
        QString id;
        ASSERT_TRUE(waitFor([&] { return !(id = windowNamed(d, c.title)).isEmpty(); }, 20000))
            << "no window titled \"" << c.title.toStdString() << "\"";

        ASSERT_TRUE(p.answers()) << "the program stopped answering";
        const Drag drag = dragByTitle(d, id);
        EXPECT_EQ(drag.after, drag.before + QPoint(100, 80))
            << "dragged from " << text(drag.before).toStdString() << ", left at " << text(drag.after).toStdString();
        const std::optional<QPoint> followed = followedPointer(d, id, drag.after);
        ASSERT_FALSE(followed.has_value())
            << "after the release the window followed the pointer from " << text(drag.after).toStdString() << " to "
            << text(followed.value_or(QPoint())).toStdString()
            << " (the windows after it cannot be reached while it does)";
        // the left and the right button held together move nothing (the main window's right
        // button opens its menu, so the settings window is tried)
        if (!c.button.isNull()) {
            const Drag both = dragWithBothButtons(d, id);
            EXPECT_EQ(both.after, both.before)
                << "with both buttons held the window moved from " << text(both.before).toStdString() << " to "
                << text(both.after).toStdString();
        }
    }
    d.screenshot(QStringLiteral(ROVUZU_BUILD_DIR "/drag-x11.png"));
}
