// Every window of the main window's buttons and of its menu (the tray's menu), opened on a real X
// server with openbox at the screen size of ROVUZU_TEST_SCREEN, with a tray host (and its panel)
// when ROVUZU_TEST_TRAY is 1, in both languages, as a user meets it:
// - each window lies wholly inside the usable area (the screen less the panel), also when opened
//   again after it was moved, and keeps its place across the main window's language button (the
//   main window and an open tips window alike);
// - a tip of the day or of the tips window sends the user to the tray's icon only where a tray
//   shows it;
// - Escape closes each dialog, the font dialog of the settings included (whole, not its inside);
// - in Arabic the main window's date line and the menu with its submenus read from the right (the
//   captions beside their check boxes), the
//   date line in the language of the moment right after the language button;
// - Enter on a focused button of the main window presses it; Tab goes through the button grid in
//   the reading order;
// - with On Top set, a window the main window opens stands above it.
// Whole-screen pictures are left in the build folder: windows-<screen>-<language>-<name>.png (the
// Database window past its question: frmDB-window).
#include "startedprogram.h"

#include "core/helpers/text.h"
#include "core/windows/balloon.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "core/windows/windowkit.h"
#include "mainwindow/menutables.h"
#include "mainwindow/windows/frmmainparts.h"
#include "media/windows/frmtips.h"
#include "support/programfolder.h"
#include "support/realdisplay.h"
#include "support/testmain.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

TestSupport::RealDisplay *g_display = nullptr;
QString g_skip;
const QString g_screen = qEnvironmentVariable("ROVUZU_TEST_SCREEN", QStringLiteral("1366x768"));
const bool g_tray = qEnvironmentVariable("ROVUZU_TEST_TRAY", QStringLiteral("1")) == QLatin1String("1");

const TestSupport::BeforeTests seed([] { return TestSupport::seedProgramFolder(); });

const TestSupport::BeforeApplication onRealDisplay([] {
    const QStringList missing = TestSupport::RealDisplay::missingTools(g_tray);
    if (!missing.isEmpty()) {
        g_skip = QStringLiteral("missing ") + missing.join(u' ') + QStringLiteral(" (scripts/bootstrap installs them)");
        return;
    }
    g_display = new TestSupport::RealDisplay;
    if (!g_display->start(g_tray, g_screen)) {
        g_skip = g_display->why();
        return;
    }
    qputenv("DISPLAY", g_display->display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
});

void settle(int ms = 600) { QTest::qWait(ms); }

bool arabic(const QWidget *w) { return Common::FormTag(w) == QLatin1String("Arabic"); }

// The windows a user places and looks at (not menus, tooltips or the tray's own windows).
bool userWindow(const QWidget *w)
{
    return w->isWindow() && w->isVisible() && !w->inherits("QMenu") && !w->inherits("QSystemTrayIconSys")
        && !w->inherits("QBalloonTip")
        && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog || w->windowType() == Qt::Tool);
}

QSet<QWidget *> shownWindows()
{
    QSet<QWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (userWindow(w))
            out.insert(w);
    return out;
}

QString describe(const QWidget *w)
{
    const QRect f = w->frameGeometry();
    return QStringLiteral("%1 (%2) at %3,%4 %5x%6")
        .arg(w->objectName(), w->windowTitle())
        .arg(f.x())
        .arg(f.y())
        .arg(f.width())
        .arg(f.height());
}

// Where the window falls outside the usable area; empty when it lies wholly inside.
QString outside(const QWidget *w)
{
    const QRect area = w->screen()->availableGeometry();
    if (area.contains(w->frameGeometry()))
        return QString();
    return describe(w)
        + QStringLiteral(", usable area %1,%2 %3x%4").arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
}

bool isDialog(const QWidget *w) { return qobject_cast<const QDialog *>(w) || w->isModal(); }

QString picture(const QString &lang, const QString &name)
{
    return QStringLiteral(ROVUZU_BUILD_DIR "/windows-%1-%2-%3.png").arg(g_screen, lang, name);
}

// What one opening found.
struct Opening {
    QList<QPointer<QWidget>> windows; // shown by it
    QStringList faults;
};

// Runs open(), which may put up a modal window and wait for it. Once the windows it shows have
// been framed, each is checked against the usable area (and pictured when asked); a dialog is
// then answered with Escape through the X server, and must close.
Opening openAndLook(const QString &what, const std::function<void()> &open, const QString &pictureFile = QString())
{
    Opening o;
    const QSet<QWidget *> before = shownWindows();
    bool looked = false;
    auto look = [&] {
        for (QWidget *w : shownWindows())
            if (!before.contains(w))
                o.windows.append(w);
        for (const QPointer<QWidget> &w : o.windows)
            if (const QString out = outside(w); !out.isEmpty())
                o.faults << what + QStringLiteral(": outside the usable area: ") + out;
        if (!pictureFile.isEmpty())
            g_display->screenshot(pictureFile);
        looked = true;
    };
    QTimer::singleShot(1200, [&] {
        look();
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // the modal window waits for the user: Escape, as the user presses it
        modal->activateWindow();
        settle(300);
        g_display->xdotool({"key", "Escape"});
        QTimer::singleShot(1500, [&, box = QPointer<QWidget>(modal)] {
            if (box && box->isVisible()) {
                o.faults << what + QStringLiteral(": Escape did not close ") + describe(box);
                if (auto *d = qobject_cast<QDialog *>(box.data()))
                    d->reject();
                else
                    box->close();
            }
        });
    });
    open();
    (void)QTest::qWaitFor([&] { return looked; }, 10000);
    settle(300);
    for (const QPointer<QWidget> &w : o.windows) {
        if (!w || !w->isVisible() || !isDialog(w))
            continue;
        w->activateWindow();
        settle(300);
        g_display->xdotool({"key", "Escape"});
        if (!QTest::qWaitFor([&] { return !w || !w->isVisible(); }, 3000))
            o.faults << what + QStringLiteral(": Escape did not close ") + describe(w);
    }
    return o;
}

void closeAll(const Opening &o)
{
    for (const QPointer<QWidget> &w : o.windows)
        if (w && w->isVisible())
            w->close();
    settle(300);
}

// The menu items and buttons that open a window. Left out: the commands that act at once (exit,
// playback, on top, the desktop fixes, the online checks).
QStringList windowItems()
{
    static const QSet<QString> commands = {
        QStringLiteral("mShow"),          QStringLiteral("mExit"),         QStringLiteral("mStop"),
        QStringLiteral("mnMute"),         QStringLiteral("mOnTop"),        QStringLiteral("mnReadQuran"),
        QStringLiteral("mAzkar"),         QStringLiteral("mDoaa"),         QStringLiteral("mnAdjustTime"),
        QStringLiteral("mnCheckUpgrade"), QStringLiteral("mMissingFiles"), QStringLiteral("mInstallCert"),
        QStringLiteral("mFixStart"),      QStringLiteral("mFixIE"),        QStringLiteral("mArabic"),
        QStringLiteral("mShowOTM"),       QStringLiteral("mHijriCheck"),   QStringLiteral("mHelp")};
    QStringList out;
    for (const MainWindow::MenuItem &item : MainWindow::MenuItems()) {
        const bool parent = std::any_of(MainWindow::MenuItems().begin(), MainWindow::MenuItems().end(),
                                        [&](const MainWindow::MenuItem &m) { return m.parent == item.name; });
        if (!parent && item.english != QLatin1String("-") && !commands.contains(item.name))
            out << item.name;
    }
    return out;
}

// Client windows from the bottom of the window manager's stack to the top.
QList<quint64> stacking()
{
    const QString line = g_display->run(QStringLiteral("xprop"), {"-root", "_NET_CLIENT_LIST_STACKING"});
    QList<quint64> out;
    const int hash = line.indexOf(u'#');
    for (const QString &id : line.mid(hash + 1).split(u',', Qt::SkipEmptyParts))
        out << id.trimmed().toULongLong(nullptr, 16);
    return out;
}

} // namespace

TEST(WindowsOnX11, EveryWindowOnTheScreenWithItsKeysInBothLanguages)
{
    if (!g_skip.isEmpty())
        GTEST_SKIP() << g_skip.toStdString();
    // the window kit as main() installs it; the started program then answers every box itself
    StartedProgram p;
    Common::InstallWindowKit(p.program, p.msgBoxes, &p.tray);
    ASSERT_TRUE(p.start());
    ASSERT_NE(p.form, nullptr);
    Platform::TimerHub::instance().advance(3000);
    p.form->OpenApp();
    settle(1500);
    QStringList faults;

    // the tips of the day and the tips window: a tip about the tray's icon only where a tray
    // shows it (a whole round of each meets it with a tray, never without)
    {
        ASSERT_FALSE(p.form->Tips.tips().isEmpty()) << "no tips loaded";
        bool metTrayTip = false;
        for (qsizetype i = 0; i <= p.form->Tips.tips().size(); ++i) {
            p.form->checkTip();
            if (p.form->Tips.selected >= 0)
                metTrayTip = metTrayTip || Common::PointsAtTray(p.form->Tips.tips().at(p.form->Tips.selected));
        }
        EXPECT_EQ(metTrayTip, g_tray) << "tips of the day";
        settle(300);
        if (p.form->TipBalloon)
            p.form->TipBalloon->close();
        p.form->menu.value(QStringLiteral("mTips"))->trigger();
        settle(800);
        frmTips *tips = frmTips::instance();
        ASSERT_NE(tips, nullptr);
        metTrayTip = false;
        for (int i = 0; i < 14; ++i) {
            metTrayTip = metTrayTip || Common::PointsAtTray(tips->txtTIP->toPlainText());
            tips->cmdNext_Click();
        }
        EXPECT_EQ(metTrayTip, g_tray) << "tips window";
        tips->close();
        settle(300);
    }

    for (int round = 0; round < 2; ++round) {
        const QString lang = arabic(p.form) ? QStringLiteral("arabic") : QStringLiteral("english");
        SCOPED_TRACE(lang.toStdString());
        const bool rtl = lang == QLatin1String("arabic");
        p.form->raise();
        p.form->activateWindow();
        settle();
        if (const QString out = outside(p.form); !out.isEmpty())
            faults << QStringLiteral("main window outside: ") + out;
        g_display->screenshot(picture(lang, QStringLiteral("main")));

        // the date line: its reading direction is the language's, its month names too
        EXPECT_EQ(p.form->lDate->layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
        const QString dateLine = p.form->lDate->text();
        const bool arabicLetters =
            std::any_of(dateLine.begin(), dateLine.end(), [](QChar c) { return c.script() == QChar::Script_Arabic; });
        EXPECT_EQ(arabicLetters, rtl) << dateLine.toStdString();

        // the menu and each submenu read from the right in Arabic; pictured with a submenu open
        p.form->PopupSysMenu();
        settle(800);
        QMenu *menu = p.form->SysMenu;
        EXPECT_EQ(menu->layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
        for (QMenu *sub : menu->findChildren<QMenu *>())
            EXPECT_EQ(sub->layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight) << sub->title().toStdString();
        // a caption stands at the reading side of its row (beside the check boxes), as drawn
        if (QAction *exit = p.form->menu.value(QStringLiteral("mExit")); exit && menu->isVisible()) {
            const QRect row = menu->actionGeometry(exit);
            const QImage drawn = menu->grab(row).toImage();
            const QRgb ground = drawn.pixel(drawn.width() / 2, 1);
            qint64 inkX = 0, ink = 0;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    if (qGray(drawn.pixel(x, y)) + 60 < qGray(ground)) {
                        inkX += x;
                        ++ink;
                    }
            ASSERT_GT(ink, 0) << "no caption drawn";
            EXPECT_EQ(inkX / ink > drawn.width() / 2, rtl)
                << "the caption of " << exit->text().toStdString() << " stands at the other side of its row";
        }
        if (QAction *setup = p.form->menu.value(QStringLiteral("mSetup")); setup && menu->isVisible()) {
            const QPoint at = menu->mapToGlobal(menu->actionGeometry(setup).center());
            g_display->xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
            settle(1200);
            if (QMenu *sub = setup->menu()) {
                EXPECT_TRUE(sub->isVisible()) << "the submenu did not open";
                // the submenu opens on the reading side of its menu
                if (sub->isVisible()) {
                    EXPECT_EQ(sub->geometry().center().x() < menu->geometry().center().x(), rtl);
                }
            }
            g_display->screenshot(picture(lang, QStringLiteral("menu")));
        }
        for (QWidget *popup = QApplication::activePopupWidget(); popup; popup = QApplication::activePopupWidget())
            popup->close();
        settle();

        // every window of the menu and of the buttons, each once
        QSet<QString> opened;
        for (const QString &item : windowItems()) {
            QAction *a = p.form->menu.value(item);
            if (!a || !a->isEnabled())
                continue;
            const QString name = MainWindowParts::targetOf(item).isEmpty() ? item : MainWindowParts::targetOf(item);
            if (opened.contains(name))
                continue;
            opened.insert(name);
            const bool pictured = name == QLatin1String("frmStories") || name == QLatin1String("frmMiracle")
                || name == QLatin1String("frmDB");
            const Opening o = openAndLook(
                item, [a] { a->trigger(); }, pictured && item.startsWith(u'm') ? picture(lang, name) : QString());
            faults << o.faults;
            closeAll(o);
        }
        for (const MainWindow::GridButton &g : MainWindow::GridButtons()) {
            QPushButton *b = p.form->buttons.value(g.name);
            if (!b || !b->isEnabled() || g.name == QLatin1String("cmdUpgrade")
                || opened.contains(MainWindowParts::targetOf(g.name)))
                continue;
            opened.insert(MainWindowParts::targetOf(g.name));
            const Opening o = openAndLook(g.name, [b] { b->click(); });
            faults << o.faults;
            closeAll(o);
        }

        // the Database window itself, past its question (Enter answers it as OK): inside the
        // usable area, and pictured
        {
            QPointer<QWidget> db;
            QTimer::singleShot(1500, [&] {
                if (QWidget *box = QApplication::activeModalWidget()) {
                    box->activateWindow();
                    settle(300);
                    g_display->xdotool({"key", "Return"});
                }
            });
            QTimer::singleShot(4500, [&] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (w->objectName() == QLatin1String("frmDB") && w->isVisible())
                        db = w;
                if (db) {
                    if (const QString out = outside(db); !out.isEmpty())
                        faults << QStringLiteral("Database window outside: ") + out;
                    g_display->screenshot(picture(lang, QStringLiteral("frmDB-window")));
                }
                if (QWidget *m = QApplication::activeModalWidget(); m && m != db)
                    m->close();
            });
            p.form->buttons.value(QStringLiteral("cmdDB"))->click();
            (void)QTest::qWaitFor([&] { return !db.isNull(); }, 6000);
            EXPECT_FALSE(db.isNull()) << "the Database window did not open";
            if (db)
                db->close();
            settle(300);
        }

        // opened, moved into a corner and opened again: it keeps its place, inside the screen
        {
            Opening o = openAndLook(QStringLiteral("Stories"), [&] { p.form->buttons.value("cmdStories")->click(); });
            faults << o.faults;
            if (!o.windows.isEmpty() && o.windows.first()) {
                QWidget *w = o.windows.first();
                const QRect area = w->screen()->availableGeometry();
                w->move(area.topLeft() + QPoint(5, 5));
                settle(800);
                const QPoint moved = w->pos();
                closeAll(o);
                o = openAndLook(QStringLiteral("Stories again"), [&] { p.form->buttons.value("cmdStories")->click(); });
                faults << o.faults;
                if (!o.windows.isEmpty() && o.windows.first()) {
                    EXPECT_LT((o.windows.first()->pos() - moved).manhattanLength(), 3)
                        << "opened again elsewhere: " << describe(o.windows.first()).toStdString();
                }
                closeAll(o);
            }
        }

        // the settings window, closed and opened again: the same size and place each time
        {
            QRect first;
            for (int again = 0; again < 3; ++again) {
                const Opening o =
                    openAndLook(QStringLiteral("Options"), [&] { p.form->buttons.value("cmdOptions")->click(); });
                faults << o.faults;
                for (const QPointer<QWidget> &w : o.windows)
                    if (w && w->objectName() == QLatin1String("frmSetup")) {
                        if (again == 0)
                            first = w->frameGeometry();
                        else
                            EXPECT_EQ(w->frameGeometry(), first) << "opening " << again + 1;
                    }
                closeAll(o);
            }
        }

        // Options > Font > Escape: the whole font dialog goes
        {
            const Opening setup =
                openAndLook(QStringLiteral("Options"), [&] { p.form->buttons.value("cmdOptions")->click(); });
            QPushButton *font = nullptr;
            for (const QPointer<QWidget> &w : setup.windows)
                if (w)
                    if (auto *b = w->findChild<QPushButton *>(QStringLiteral("cmdFont_0")))
                        font = b;
            ASSERT_NE(font, nullptr) << "no Font button in the settings window";
            bool stillOpen = true;
            QTimer::singleShot(2000, [&] {
                QWidget *dialog = QApplication::activeModalWidget();
                if (!dialog)
                    return;
                dialog->activateWindow();
                settle(300);
                g_display->xdotool({"key", "Escape"});
                settle(1000);
                g_display->screenshot(picture(lang, QStringLiteral("font-after-escape")));
                stillOpen = QApplication::activeModalWidget() != nullptr;
                if (QWidget *left = QApplication::activeModalWidget())
                    left->close();
            });
            font->click();
            EXPECT_FALSE(stillOpen) << "Escape left the font dialog open";
            closeAll(setup);
        }

        // Enter on the focused Stories button opens the stories, as Space does
        {
            p.form->raise();
            p.form->activateWindow();
            settle();
            QPushButton *stories = p.form->buttons.value(QStringLiteral("cmdStories"));
            stories->setFocus(Qt::TabFocusReason);
            settle(300);
            const Opening o = openAndLook(QStringLiteral("Enter on Stories"), [&] {
                g_display->xdotool({"key", "Return"});
                settle(500);
            });
            EXPECT_FALSE(o.windows.isEmpty()) << "Enter on a focused button did nothing";
            closeAll(o);
        }

        // Tab through the grid: block by block as the eye meets them, row by row, each row in
        // the reading direction (the mirrored layout gives the same names in both languages)
        {
            const QStringList expected{"cmdQibleh",  "cmdDozadeTimes", "cmdCal",   "cmdSMSEmail", "cmdDictionary",
                                       "cmdStories", "cmdRuruz",       "cmdQuran", "cmdRead",     "cmdVideo",
                                       "Command1",   "cmdHadeeth",     "cmdIjaz",  "cmdOptions",  "cmdDB",
                                       "cmdUpgrade", "cmdRadio",       "cmdCID",   "cmdHelp"};
            QStringList names;
            QWidget *at = p.form->buttons.value(expected.first());
            for (int step = 0; at && names.size() < expected.size() && step < 400; ++step) {
                if (auto *b = qobject_cast<QPushButton *>(at); b && p.form->buttons.value(b->objectName()) == b)
                    names << b->objectName();
                at = at->nextInFocusChain();
            }
            EXPECT_EQ(names, expected);
        }

        // the language button: the main window keeps its place, the date line takes the new
        // language, and an open tips window stays as it was
        {
            p.form->menu.value(QStringLiteral("mTips"))->trigger();
            settle(1200);
            QPointer<frmTips> tips = frmTips::instance();
            ASSERT_TRUE(tips && tips->isVisible());
            const QRect tipsBefore = tips->frameGeometry();
            const QPoint before = p.form->frameGeometry().topLeft();
            p.form->cmdLang_Click();
            settle(1500);
            EXPECT_EQ(p.form->frameGeometry().topLeft(), before) << "the language button moved the main window";
            ASSERT_TRUE(tips && tips->isVisible()) << "the language button closed the tips window";
            EXPECT_EQ(tips->frameGeometry(), tipsBefore) << "the language button moved the tips window";
            tips->close();
            settle(300);
            const bool nowArabic = arabic(p.form);
            EXPECT_NE(nowArabic, rtl);
            const QString date = p.form->lDate->text();
            EXPECT_EQ(std::any_of(date.begin(), date.end(), [](QChar c) { return c.script() == QChar::Script_Arabic; }),
                      nowArabic)
                << "the date line stayed in the other language: " << date.toStdString();
        }
    }

    // the other language chosen on the settings window with the pointer: Apply stays where it
    // was, and the press aimed at it applies the language
    {
        const bool wasArabic = arabic(p.form);
        const Opening o = openAndLook(QStringLiteral("Options"), [&] { p.form->buttons.value("cmdOptions")->click(); });
        QWidget *setup = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmSetup") && w->isVisible())
                setup = w;
        ASSERT_NE(setup, nullptr);
        auto *option =
            setup->findChild<QWidget *>(wasArabic ? QStringLiteral("OpEnglish") : QStringLiteral("OpArabic"));
        auto *apply = setup->findChild<QWidget *>(QStringLiteral("cmdApply"));
        ASSERT_TRUE(option && apply);
        const QPoint applyAt = apply->mapToGlobal(apply->rect().center());
        const QPoint optionAt = option->mapToGlobal(QPoint(8, option->height() / 2));
        g_display->xdotool({"mousemove", QString::number(optionAt.x()), QString::number(optionAt.y()), "click", "1"});
        settle(1000);
        EXPECT_EQ(apply->mapToGlobal(apply->rect().center()), applyAt) << "Apply moved away from the pointer's aim";
        g_display->xdotool({"mousemove", QString::number(applyAt.x()), QString::number(applyAt.y()), "click", "1"});
        EXPECT_TRUE(QTest::qWaitFor([&] { return arabic(p.form) != wasArabic; }, 5000))
            << "the press aimed at Apply did not apply the language";
        EXPECT_TRUE(QTest::qWaitFor([&] { return arabic(setup) != wasArabic; }, 5000))
            << "the settings window did not take the language on Apply";
        closeAll(o);
    }

    // On Top, then Qibla: the window opened stands above the main window
    {
        p.form->mOnTop_Click();
        settle(800);
        const Opening o =
            openAndLook(QStringLiteral("Qibla on top"), [&] { p.form->buttons.value("cmdQibleh")->click(); });
        ASSERT_FALSE(o.windows.isEmpty());
        const QList<quint64> stack = stacking();
        const qsizetype main = stack.indexOf(p.form->winId()), qibla = stack.indexOf(o.windows.first()->winId());
        EXPECT_GT(qibla, main) << "the main window on top covers the window it opened";
        closeAll(o);
        p.form->mOnTop_Click();
    }

    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    delete g_display;
    g_display = nullptr;
}
