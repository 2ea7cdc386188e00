// The started program on a real X server with the openbox window manager and the trayer tray
// host, as a user meets it:
// - its tray icon stays in the tray across a language switch there and back and the closing of a
//   window, and a double click on it (through the X server) shows the hidden main window; the
//   notice the icon shows stands by the icon;
// - a click on the main window's "Islamic Occasions" link opens the occasions list, and after the
//   click the main window does not follow the pointer;
// - the city window's "Apply settings?" box, opened on closing the window, answers Escape with No;
// - the settings window, closed and opened again in each language and open across a switch, is
//   shown each time, in the language of the moment.
// Whole-screen pictures are left in the build folder: desktop-main-<language>.png,
// desktop-menu-<language>.png, desktop-city-<language>.png, desktop-box-<language>.png and
// desktop-settings-<language>.png, and desktop-settings-again.png (English once more).
#include "startedprogram.h"

#include "calendar/windows/frmevents.h"
#include "core/windows/mbox.h"
#include "engine/windows/frmcitysetup.h"
#include "core/windows/formhelpers.h"
#include "mainwindow/openers.h"
#include "support/programfolder.h"
#include "support/realdisplay.h"
#include "support/testmain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TestSupport::RealDisplay *g_display = nullptr;
QString g_skip;

const TestSupport::BeforeTests seed([] { return TestSupport::seedProgramFolder(); });

const TestSupport::BeforeApplication onRealDisplay([] {
    const QStringList missing = TestSupport::RealDisplay::missingTools(true);
    if (!missing.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty()) {
        g_skip = QStringLiteral("missing ") + missing.join(u' ') + QStringLiteral(" (scripts/bootstrap installs them)");
        return;
    }
    g_display = new TestSupport::RealDisplay;
    if (!g_display->start(true)) {
        g_skip = g_display->why();
        return;
    }
    qputenv("DISPLAY", g_display->display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
});

QString xwininfo(const QStringList &args) { return g_display->run(QStringLiteral("xwininfo"), args); }

// The tray icon's own window (Qt's, not one of the program's).
QWidget *trayIconWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("QSystemTrayIconSys"))
            return w;
    return nullptr;
}

// True when the window is shown inside the tray host's window.
bool inTray(QWidget *icon)
{
    if (!icon)
        return false;
    const QStringList hosts = g_display->xdotool({"search", "--class", "trayer"}).split(u'\n', Qt::SkipEmptyParts);
    static const QRegularExpression parentLine(QStringLiteral("Parent window id: (0x[0-9a-f]+)"));
    QString id = QStringLiteral("0x") + QString::number(icon->winId(), 16);
    const QString info = xwininfo({"-id", id});
    if (!info.contains(QStringLiteral("IsViewable")))
        return false;
    for (int depth = 0; depth < 10; ++depth) {
        const QRegularExpressionMatch m = parentLine.match(xwininfo({"-id", id, "-tree"}));
        if (!m.hasMatch())
            return false;
        id = m.captured(1);
        for (const QString &h : hosts)
            if (h.toULongLong() == id.toULongLong(nullptr, 16))
                return true;
    }
    return false;
}

void settle(int ms = 800) { QTest::qWait(ms); }

QString language(frmMain *f) { return Common::FormTag(f); }

QWidget *settingsWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmSetup"))
            return w;
    return nullptr;
}

// True when the X server shows the window (mapped, and not inside an unmapped parent).
bool viewable(QWidget *w)
{
    return w && w->isVisible()
        && xwininfo({"-id", QStringLiteral("0x") + QString::number(w->winId(), 16)})
               .contains(QStringLiteral("IsViewable"));
}

// What Qt and the X server say of a window, for a failure's message.
std::string stateOf(QWidget *w)
{
    if (!w)
        return "no window";
    const QString info = xwininfo({"-id", QStringLiteral("0x") + QString::number(w->winId(), 16)});
    static const QRegularExpression mapState(QStringLiteral("Map State: (\\w+)"));
    return QStringLiteral("visible %1, minimised %2, at %3,%4, X map state %5")
        .arg(w->isVisible())
        .arg(w->isMinimized())
        .arg(w->x())
        .arg(w->y())
        .arg(mapState.match(info).captured(1))
        .toStdString();
}

// Opens the settings window as its menu item does and waits until the X server shows it.
QWidget *openSettings(const MainWindow::Openers &openers)
{
    openers.open(QStringLiteral("frmSetup"));
    QWidget *setup = settingsWindow();
    (void)QTest::qWaitFor([&] { return viewable(setup); }, 10000);
    settle(1000);
    return setup;
}

// Runs open() (which puts up a modal box); from outside, takes a picture of the screen and presses
// the key once the box has the focus. The title the window manager lists for the focused window.
QString pressOnBox(const std::function<void()> &open, const char *key, const QString &picture)
{
    std::atomic<bool> done{false};
    QString focusedTitle;
    std::thread user([&] {
        for (int i = 0; i < 200 && !done; ++i) {
            if (g_display->activeWindowName() == QLatin1String("Message"))
                break;
            QThread::msleep(50);
        }
        focusedTitle = g_display->activeWindowName();
        g_display->screenshot(picture);
        g_display->xdotool({"key", QString::fromLatin1(key)});
    });
    open();
    done = true;
    user.join();
    return focusedTitle;
}

} // namespace

TEST(DesktopOnX11, TrayOccasionsLinkAndBoxesAsAUserMeetsThem)
{
    if (!g_skip.isEmpty())
        GTEST_SKIP() << g_skip.toStdString();
    StartedProgram p;
    p.clock.setNow(QDateTime(QDate(2024, 6, 3), QTime(9, 0)));
    ASSERT_TRUE(p.start());
    ASSERT_NE(p.form, nullptr);
    auto &hub = Platform::TimerHub::instance();
    hub.advance(3000);
    p.form->OpenApp();
    settle(1500);
    QWidget *icon = trayIconWindow();
    ASSERT_NE(icon, nullptr) << "no tray icon was made";
    EXPECT_TRUE(QTest::qWaitFor([&] { return inTray(icon); }, 10000)) << "the icon never entered the tray";

    // the notice of the shown window stands by the icon, not at the top-left corner
    (void)QTest::qWaitFor(
        [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->inherits("QBalloonTip") && w->isVisible())
                    return true;
            return false;
        },
        5000);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("QBalloonTip") && w->isVisible()) {
            const QRect iconAt(icon->mapToGlobal(QPoint(0, 0)), icon->size());
            const QRect tip = w->frameGeometry();
            const int dx = std::max({0, iconAt.left() - tip.right(), tip.left() - iconAt.right()});
            const int dy = std::max({0, iconAt.top() - tip.bottom(), tip.top() - iconAt.bottom()});
            EXPECT_LT(dx + dy, 40) << "notice at " << tip.x() << "," << tip.y() << ", icon at " << iconAt.x() << ","
                                   << iconAt.y();
        }

    // both languages: the window, its menu, and the city window's question answered by Escape
    for (int round = 0; round < 2; ++round) {
        const QString lang = language(p.form).toLower();
        settle();
        EXPECT_TRUE(g_display->screenshot(QStringLiteral(ROVUZU_BUILD_DIR "/desktop-main-%1.png").arg(lang)));
        QTimer::singleShot(1500, [&] {
            g_display->screenshot(QStringLiteral(ROVUZU_BUILD_DIR "/desktop-menu-%1.png").arg(lang));
            if (QWidget *menu = QApplication::activePopupWidget())
                menu->close();
        });
        p.form->PopupSysMenu();
        settle(2500);

        p.openers.open(QStringLiteral("frmCitySetup"));
        frmCitySetup *city = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *c = qobject_cast<frmCitySetup *>(w); c && c->isVisible())
                city = c;
        ASSERT_NE(city, nullptr);
        // the longest method name, picked as the user would once the window has settled (its
        // first resize reloads the city), pictured whole on the real display
        settle(1500);
        city->cmbMethod->setCurrentIndex(2);
        emit city->cmbMethod->activated(2);
        settle();
        g_display->screenshot(QStringLiteral(ROVUZU_BUILD_DIR "/desktop-city-%1.png").arg(lang));
        // a city only looked at is asked nothing: the question comes after the user's own edit
        // (the same altitude typed again), and Escape leaves the city as it was
        emit city->txtAltitude->textEdited(city->txtAltitude->text());
        settle();
        const QString focused = pressOnBox([&] { city->imgClose_Click(); }, "Escape",
                                           QStringLiteral(ROVUZU_BUILD_DIR "/desktop-box-%1.png").arg(lang));
        EXPECT_EQ(focused, QStringLiteral("Message")) << "the box did not have the focus";
        EXPECT_EQ(MBoxMod::MBoxButtonIndex, 1) << "Escape answers No";
        EXPECT_FALSE(city->isVisible()) << "the box closed, and the window with it";
        settle();
        EXPECT_TRUE(inTray(icon)) << "the icon left the tray when a window closed (" << lang.toStdString() << ")";

        // the settings window with its file paths, shown again in each language, put away without
        // its question
        QWidget *setup = openSettings(p.openers);
        g_display->screenshot(QStringLiteral(ROVUZU_BUILD_DIR "/desktop-settings-%1.png").arg(lang));
        ASSERT_NE(setup, nullptr);
        EXPECT_TRUE(viewable(setup)) << "the settings window was not shown (" << lang.toStdString()
                                     << "): " << stateOf(setup);
        EXPECT_EQ(Common::FormTag(setup).toLower(), lang);
        EXPECT_EQ(setup->layoutDirection(), lang == QLatin1String("arabic") ? Qt::RightToLeft : Qt::LeftToRight);
        setup->hide();
        settle();
        // closed and opened again at once, as a user does who looks again
        for (int again = 0; again < 4; ++again) {
            setup = openSettings(p.openers);
            EXPECT_TRUE(viewable(setup)) << "the settings window was not shown again (" << lang.toStdString()
                                         << "): " << stateOf(setup);
            setup->hide();
            settle(300);
        }

        // the language switch there (and, on the second round, back)
        p.form->cmdLang_Click();
        settle(1500);
        EXPECT_NE(language(p.form).toLower(), lang);
        EXPECT_TRUE(QTest::qWaitFor([&] { return trayIconWindow() == icon && inTray(icon); }, 15000))
            << "the icon left the tray on the language switch";
    }

    // the settings window open across the switch: put away and shown again by it, in the other
    // language, and still there after closing and opening it once more
    {
        const QString lang = language(p.form).toLower();
        QWidget *setup = openSettings(p.openers);
        ASSERT_TRUE(viewable(setup)) << "the settings window was not shown on the third opening";
        p.form->cmdLang_Click();
        settle(1500);
        EXPECT_TRUE(viewable(setup)) << "the settings window was not shown again after the switch";
        EXPECT_NE(Common::FormTag(setup).toLower(), lang);
        setup->hide();
        settle();
        setup = openSettings(p.openers);
        EXPECT_TRUE(viewable(setup)) << "the settings window was not shown after the switch";
        setup->hide();
        p.form->cmdLang_Click();
        settle(1500);
        // back in English after the Arabic showings: the boxes and fields read left to right again
        setup = openSettings(p.openers);
        g_display->screenshot(QStringLiteral(ROVUZU_BUILD_DIR "/desktop-settings-again.png"));
        EXPECT_EQ(Common::FormTag(setup).toLower(), lang);
        if (lang == QLatin1String("english")) {
            for (QWidget *c : setup->findChildren<QWidget *>()) {
                if ((qobject_cast<QCheckBox *>(c) || qobject_cast<QLineEdit *>(c)) && c->isVisibleTo(setup)) {
                    EXPECT_EQ(c->layoutDirection(), Qt::LeftToRight) << c->objectName().toStdString();
                }
            }
        }
        setup->hide();
        settle();
    }

    // the occasions link, clicked through the X server: the list opens, the window stays put
    p.form->raise();
    p.form->activateWindow();
    settle();
    const QPoint link = p.form->Occasions->mapToGlobal(p.form->Occasions->rect().center());
    const QPoint before = p.form->pos();
    g_display->xdotool({"mousemove", QString::number(link.x()), QString::number(link.y()), "click", "1"});
    EXPECT_TRUE(QTest::qWaitFor([] { return frmEvents::instance() && frmEvents::instance()->isVisible(); }, 15000))
        << "the occasions list did not open";
    g_display->xdotool({"mousemove", QString::number(link.x() + 150), QString::number(link.y() + 120)});
    settle(1000);
    EXPECT_EQ(p.form->pos(), before) << "the main window followed the pointer";
    if (frmEvents::instance())
        frmEvents::instance()->close();
    settle();
    EXPECT_TRUE(inTray(icon)) << "the icon left the tray when the list closed";

    // a drag by the caption moves the window with the pointer, and the release ends it there
    {
        p.form->raise();
        p.form->activateWindow();
        settle();
        const QPoint start = p.form->pos();
        const QPoint grab = p.form->mapToGlobal(QPoint(120, 14));
        g_display->xdotool({"mousemove", QString::number(grab.x()), QString::number(grab.y())});
        settle(300);
        g_display->xdotool({"mousedown", "1"});
        settle(300);
        for (int i = 0; i < 10; ++i) {
            g_display->xdotool({"mousemove_relative", "--", "10", "8"});
            settle(50);
        }
        settle(300);
        g_display->xdotool({"mouseup", "1"});
        // on a loaded machine the last moves may still be on their way
        EXPECT_TRUE(QTest::qWaitFor([&] { return (p.form->pos() - start).manhattanLength() > 100; }, 10000))
            << "the drag did not move the window";
        settle(500);
        const QPoint dropped = p.form->pos();
        g_display->xdotool({"mousemove", QString::number(grab.x() + 400), QString::number(grab.y() + 300)});
        settle(1000);
        EXPECT_EQ(p.form->pos(), dropped) << "the window followed the pointer after the release";
    }

    // a double click on the icon shows the hidden main window
    p.form->hide();
    settle();
    ASSERT_FALSE(p.form->isVisible());
    const QPoint at = icon->mapToGlobal(icon->rect().center());
    g_display->xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "--repeat", "2",
                        "--delay", "80", "1"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.form->isVisible(); }, 15000))
        << "the double click did not show the window";
    settle(1000);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the first click of the double click opened the menu";
    if (QWidget *menu = QApplication::activePopupWidget())
        menu->close();

    delete g_display;
    g_display = nullptr;
}
