// The started program on a Wayland desktop: weston with its headless back end, the program on Qt's
// wayland platform, no tray host. The main window maps; the program's message box maps, takes the
// keyboard and answers Enter with its first button and Escape with its last; the notice that the
// tray would show goes to the desktop's notification service (a stand-in on the session bus).
// Skipped when weston or Qt's wayland platform is missing, or when the compositor does not start.
#include "startedprogram.h"

#include "core/windows/mbox.h"
#include "platform/windows/systray.h"
#include "support/programfolder.h"
#include "support/testmain.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

QString g_skip;
std::unique_ptr<QTemporaryDir> g_runtime;
// Ends the compositor after the application is gone (a client whose compositor dies ends at once),
// asked first, so that it ends its own helpers too.
struct Compositor {
    std::unique_ptr<QProcess> process;
    ~Compositor()
    {
        if (!process || process->state() == QProcess::NotRunning)
            return;
        process->terminate();
        if (!process->waitForFinished(3000))
            process->kill();
        process->waitForFinished(1000);
    }
} g_compositor;

const TestSupport::BeforeTests seed([] { return TestSupport::seedProgramFolder(); });

// weston on a socket of its own in a private runtime folder; the program's platform set to it.
const TestSupport::BeforeApplication onWayland([] {
    const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
    const QString plugin =
        QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqwayland-generic.so");
    if (weston.isEmpty() || !QFileInfo::exists(plugin)) {
        g_skip = QStringLiteral("weston or Qt's wayland platform missing (scripts/bootstrap installs them)");
        return;
    }
    g_runtime = std::make_unique<QTemporaryDir>();
    QFile::setPermissions(g_runtime->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString socket = QStringLiteral("rovuzu-test-%1").arg(QCoreApplication::applicationPid());
    g_compositor.process = std::make_unique<QProcess>();
    QProcess *compositor = g_compositor.process.get();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), g_runtime->path());
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("DISPLAY"));
    compositor->setProcessEnvironment(env);
    compositor->setProcessChannelMode(QProcess::MergedChannels);
    compositor->start(weston,
                      {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--no-config"),
                       QStringLiteral("--socket=") + socket, QStringLiteral("--idle-time=0"),
                       QStringLiteral("--width=1024"), QStringLiteral("--height=768")});
    const QString path = g_runtime->path() + u'/' + socket;
    for (int i = 0; i < 100 && !QFileInfo::exists(path) && compositor->state() != QProcess::NotRunning; ++i)
        QThread::msleep(50);
    if (!QFileInfo::exists(path)) {
        compositor->kill();
        compositor->waitForFinished(2000);
        g_skip = QStringLiteral("weston did not start: ") + QString::fromLocal8Bit(compositor->readAll()).right(300);
        return;
    }
    qputenv("XDG_RUNTIME_DIR", g_runtime->path().toLocal8Bit());
    qputenv("WAYLAND_DISPLAY", socket.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "wayland");
    qunsetenv("DISPLAY");
});

class StandInNotices : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QStringList received;
public slots:
    uint Notify(const QString &, uint, const QString &, const QString &summary, const QString &body,
                const QStringList &, const QVariantMap &, int)
    {
        received << summary + QStringLiteral(": ") + body;
        return uint(received.size());
    }
    QStringList GetCapabilities() { return {QStringLiteral("body")}; }
};

bool exposed(QWidget *w) { return w && w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed(); }

// Opens the program's box with two buttons and, once it is mapped, presses key on it; the index
// of the button it answered with.
int answerBox(Qt::Key key)
{
    QTimer::singleShot(0, [key] {
        auto *box = qobject_cast<frmMBox *>(QApplication::activeModalWidget());
        if (!box || !QTest::qWaitFor([&] { return exposed(box); }, 5000))
            return;
        QTest::keyClick(box->windowHandle(), key);
        // a box that did not answer the key is closed here, so that the test goes on
        QTimer::singleShot(2000, [box = QPointer<frmMBox>(box)] {
            if (box)
                box->Choose(2);
        });
    });
    MBoxMod::MBoxButtonIndex = -1;
    MBoxMod::MBox(QStringLiteral("Apply settings?"), 7, 4, 4, QStringLiteral("Settings"), -1);
    return MBoxMod::MBoxButtonIndex;
}

} // namespace

TEST(DesktopOnWayland, MainWindowBoxKeysAndNoticeWithoutTray)
{
    if (!g_skip.isEmpty())
        GTEST_SKIP() << g_skip.toStdString();
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
    StandInNotices service;
    QDBusConnection own = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("stand-in"));
    ASSERT_TRUE(own.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                                   QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(own.registerService(QStringLiteral("org.freedesktop.Notifications")));

    StartedProgram p;
    ASSERT_TRUE(p.start());
    ASSERT_NE(p.form, nullptr);
    Platform::TimerHub::instance().advance(3000);
    // a first start opens the tips window, which shows the tips itself; once it is closed,
    // opening the main window brings the tip's notice
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmTips"))
            w->close();
    p.form->OpenApp();
    EXPECT_TRUE(QTest::qWaitFor([&] { return exposed(p.form); }, 10000)) << "the main window did not map";
    EXPECT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    EXPECT_FALSE(p.tray.TrayHostPresent());

    // the notice the tray would show comes through the notification service
    EXPECT_TRUE(QTest::qWaitFor([&] { return !service.received.isEmpty(); }, 5000)) << "no notice reached the service";

    EXPECT_EQ(answerBox(Qt::Key_Return), 0) << "Enter answers the first button (Yes)";
    EXPECT_EQ(answerBox(Qt::Key_Escape), 1) << "Escape answers the last button (No)";

    QDBusConnection::disconnectFromBus(QStringLiteral("stand-in"));
}

#include "test_desktop_wayland.moc"
