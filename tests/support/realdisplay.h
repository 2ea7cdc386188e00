#pragma once
// A real X server for the tests that must see what a user sees: Xvfb with the openbox window
// manager and, when asked, the trayer tray host. The user's clicks and keys go through xdotool
// (the XTEST extension, so they reach the window that has the focus), whole-screen pictures
// through ImageMagick's `import -window root`. scripts/bootstrap installs all of them.
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

namespace TestSupport {

class RealDisplay {
public:
    RealDisplay() = default;
    ~RealDisplay();
    RealDisplay(const RealDisplay &) = delete;
    RealDisplay &operator=(const RealDisplay &) = delete;

    // The tools missing for a real display (empty when all are there).
    static QStringList missingTools(bool withTray = false);

    // Starts the server (a screen of the given size), the window manager and, with withTray, a
    // tray host whose panel the desktop's usable area leaves out; false with why().
    bool start(bool withTray = false, const QString &screen = QStringLiteral("1024x768"));
    QString display() const { return display_; }
    QString why() const { return why_; }

    // xdotool with these arguments on this display; its standard output.
    QString xdotool(const QStringList &args, int timeoutMs = 10000) const;
    // Another X tool (xwininfo, xprop) on this display; its standard output.
    QString run(const QString &tool, const QStringList &args, int timeoutMs = 10000) const;
    // The title of the window that has the focus, as the window manager says.
    QString activeWindowName() const;
    // Whole-screen picture into a PNG file.
    bool screenshot(const QString &file) const;
    // True when a tray host holds the tray selection of screen 0.
    bool trayHostRunning() const;

    void stop();

private:
    QString display_, why_;
    std::unique_ptr<QProcess> xvfb_, wm_, tray_;
};

} // namespace TestSupport
