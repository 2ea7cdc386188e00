/*
 * Runs a private X display out of external programs and lets tests drive and inspect it. start()
 * launches Xvfb, then openbox, then trayer if asked, and waits for each to show it is up before
 * going on. The display name read from Xvfb goes to the other child processes through their
 * environment, so the test process keeps its own DISPLAY. When start() returns false, whatever it
 * had launched keeps running until stop() or the destructor ends it.
 */
#include "support/realdisplay.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

namespace TestSupport {

namespace {
QProcessEnvironment envFor(const QString &display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    return env;
}

// Asks politely first and kills after 5 seconds, so one process can hold this up for about 10. The
// reset leaves a null pointer, which makes a repeated stop() harmless.
void end(std::unique_ptr<QProcess> &p)
{
    if (!p)
        return;
    p->terminate();
    if (!p->waitForFinished(5000)) {
        p->kill();
        p->waitForFinished(5000);
    }
    p.reset();
}
} // namespace

RealDisplay::~RealDisplay() { stop(); }

QStringList RealDisplay::missingTools(bool withTray)
{
    QStringList tools{QStringLiteral("Xvfb"), QStringLiteral("openbox"), QStringLiteral("xdotool"),
                      QStringLiteral("import"), QStringLiteral("xprop")};
    if (withTray)
        tools << QStringLiteral("trayer");
    QStringList missing;
    for (const QString &t : tools)
        if (QStandardPaths::findExecutable(t).isEmpty())
            missing << t;
    return missing;
}

bool RealDisplay::start(bool withTray, const QString &screen)
{
    xvfb_ = std::make_unique<QProcess>();
    // With -displayfd 1 the server picks a free display number and prints it once it is ready, so
    // waiting for output also waits for readiness. The screen "1024x768" becomes "1024x768x24",
    // the last part being the colour depth.
    xvfb_->start(QStringLiteral("Xvfb"),
                 {"-displayfd", "1", "-screen", "0", screen + QStringLiteral("x24"), "-nolisten", "tcp"});
    if (!xvfb_->waitForReadyRead(20000)) {
        why_ = QStringLiteral("Xvfb did not start");
        return false;
    }
    // The line "99\n" becomes ":99".
    display_ = u':' + QString::fromLatin1(xvfb_->readLine()).trimmed();

    wm_ = std::make_unique<QProcess>();
    wm_->setProcessEnvironment(envFor(display_));
    wm_->start(QStringLiteral("openbox"), {"--sm-disable"});
    // the window manager is up once it names itself on the root window
    QElapsedTimer clock;
    clock.start();
    bool managed = false;
    // The limit is checked between rounds only, so a slow xprop can stretch it by up to 5 seconds.
    while (!managed && clock.elapsed() < 15000) {
        QProcess p;
        p.setProcessEnvironment(envFor(display_));
        p.start(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"});
        p.waitForFinished(5000);
        managed = p.readAllStandardOutput().contains("window id");
        if (!managed)
            QThread::msleep(50);
    }
    if (!managed) {
        why_ = QStringLiteral("openbox did not take the display");
        return false;
    }
    if (withTray) {
        tray_ = std::make_unique<QProcess>();
        tray_->setProcessEnvironment(envFor(display_));
        tray_->start(QStringLiteral("trayer"),
                     {"--edge", "bottom", "--align", "right", "--widthtype", "request", "--height", "24",
                      "--SetDockType", "true", "--SetPartialStrut", "true"});
        // The tray host gets its own 15 seconds, whatever openbox used.
        clock.restart();
        while (!trayHostRunning() && clock.elapsed() < 15000)
            QThread::msleep(50);
        if (!trayHostRunning()) {
            why_ = QStringLiteral("trayer did not take the tray");
            return false;
        }
    }
    return true;
}

QString RealDisplay::xdotool(const QStringList &args, int timeoutMs) const
{
    return run(QStringLiteral("xdotool"), args, timeoutMs).trimmed();
}

QString RealDisplay::run(const QString &tool, const QStringList &args, int timeoutMs) const
{
    QProcess p;
    p.setProcessEnvironment(envFor(display_));
    p.start(tool, args);
    // After a timeout or a failed start the caller gets whatever was printed so far, perhaps
    // nothing, and no error.
    p.waitForFinished(timeoutMs);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

QString RealDisplay::activeWindowName() const
{
    return xdotool({QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")});
}

bool RealDisplay::screenshot(const QString &file) const
{
    QProcess p;
    p.setProcessEnvironment(envFor(display_));
    p.start(QStringLiteral("import"), {"-window", "root", file});
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool RealDisplay::trayHostRunning() const
{
    // the tray host is up once its panel window exists
    QProcess p;
    p.setProcessEnvironment(envFor(display_));
    p.start(QStringLiteral("xdotool"), {"search", "--classname", "trayer"});
    p.waitForFinished(5000);
    return !p.readAllStandardOutput().trimmed().isEmpty();
}

void RealDisplay::stop()
{
    // Clients go before the server, as they would lose their connection if it ended first.
    end(tray_);
    end(wm_);
    end(xvfb_);
}

} // namespace TestSupport
