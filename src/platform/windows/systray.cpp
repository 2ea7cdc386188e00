#include "platform/windows/systray.h"

#include "platform/system/desktopnotice.h"
#include "platform/system/timerhub.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QTimer>

#include <memory>

namespace mSystray {

namespace {

TrayIconData g_record;
bool g_timerRunning = false;
Shell g_shell;
// owned by the application, so that it goes before the timer hub at the end of the run
QPointer<Platform::HubTimer> g_timer;
QPointer<Platform::HubTimer> g_retry;
QPointer<QSystemTrayIcon> g_icon;
// What the icon shows, kept across calls that change only part of it, for a re-add.
QIcon g_lastIcon;
QString g_lastTip;
NoteWindow g_noteWindow;

Platform::HubTimer &timer()
{
    if (!g_timer) {
        g_timer = new Platform::HubTimer(QStringLiteral("balloon clearing"), QCoreApplication::instance());
        g_timer->setInterval(5000);
        g_timer->onTick = [] { ClearBalloon(); };
    }
    return *g_timer;
}

void retryAdd();

Platform::HubTimer &retryTimer()
{
    if (!g_retry) {
        g_retry = new Platform::HubTimer(QStringLiteral("tray icon re-add"), QCoreApplication::instance());
        g_retry->setInterval(5000);
        g_retry->onTick = [] { retryAdd(); };
    }
    return *g_retry;
}

// A balloon waits for its icon to have a place on the screen (a fresh icon has none until the
// tray embedded it), so that it stands by the icon and not at the corner of the screen.
void showBalloonByIcon(const QString &title, const QString &text, QSystemTrayIcon::MessageIcon icon,
                       int timeout, int triesLeft)
{
    if (!g_icon)
        return;
    if (g_icon->geometry().topLeft().isNull() && triesLeft > 0) {
        QTimer::singleShot(100, g_icon, [=] { showBalloonByIcon(title, text, icon, timeout, triesLeft - 1); });
        return;
    }
    g_icon->showMessage(title, text, icon, timeout);
}

bool qtShell(int message, const TrayIconData &d)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        // an add is the scheduler's re-adding every few seconds (an icon there already takes no
        // balloon from it): without a tray it would raise the same notice again and again
        const QString text = FieldText(d.szInfo);
        if (message == NIM_MODIFY && (d.uFlags & NIF_INFO) && !text.isEmpty())
            NoticeWithoutTray(FieldText(d.szInfoTitle), text, int(d.dwInfoFlags), g_lastIcon);
        return false;
    }
    if (message == NIM_DELETE) {
        if (!g_icon)
            return false;
        g_icon->hide();
        delete g_icon.data();
        return true;
    }
    // Adding an icon that is already there changes nothing (the shell refuses it): the scheduler
    // adds its icon every few seconds so that it comes back after the desktop's tray restarted.
    if (message == NIM_ADD && g_icon) {
        if (!g_icon->isVisible())
            g_icon->show();
        return true;
    }
    if (message == NIM_ADD && !g_icon) {
        g_icon = new QSystemTrayIcon;
        // A click's own message waits out the double-click time: the first click of a double
        // click would otherwise open the menu, which takes the second click for itself.
        auto *pendingClick = new QTimer(g_icon);
        pendingClick->setSingleShot(true);
        QObject::connect(pendingClick, &QTimer::timeout, events(), [] { emit events()->iconMessage(0x202); });
        QObject::connect(g_icon, &QSystemTrayIcon::activated, events(), [pendingClick](QSystemTrayIcon::ActivationReason r) {
            switch (r) {
            case QSystemTrayIcon::Trigger:
                if (!pendingClick->isActive())
                    pendingClick->start(QApplication::doubleClickInterval());
                break;
            case QSystemTrayIcon::DoubleClick:
                pendingClick->stop();
                emit events()->iconMessage(0x203);
                break;
            case QSystemTrayIcon::Context: emit events()->iconMessage(0x205); break;
            case QSystemTrayIcon::MiddleClick: emit events()->iconMessage(0x208); break;
            default: break;
            }
        });
        QObject::connect(g_icon, &QSystemTrayIcon::messageClicked, events(),
                         [] { emit events()->iconMessage(0x405); });
    }
    if (!g_icon)
        return false;
    if (d.uFlags & NIF_ICON)
        g_icon->setIcon(d.hIcon);
    if (d.uFlags & NIF_TIP)
        g_icon->setToolTip(FieldText(d.szTip));
    g_icon->show();
    if (d.uFlags & NIF_INFO) {
        const QString text = FieldText(d.szInfo);
        if (!text.isEmpty()) {
            const QSystemTrayIcon::MessageIcon icon = d.dwInfoFlags == NIIF_INFO ? QSystemTrayIcon::Information
                : d.dwInfoFlags == NIIF_WARNING ? QSystemTrayIcon::Warning
                : d.dwInfoFlags == NIIF_ERROR   ? QSystemTrayIcon::Critical
                                                : QSystemTrayIcon::NoIcon;
            showBalloonByIcon(FieldText(d.szInfoTitle), text, icon, d.uTimeout > 0 ? int(d.uTimeout) : 5000, 30);
        }
    }
    return true;
}

bool callShell(int message, const TrayIconData &record)
{
    return g_shell ? g_shell(message, record) : qtShell(message, record);
}

bool callShell(int message)
{
    return callShell(message, g_record);
}

// The icon with its latest picture and tip, without the balloon it was first added with.
void retryAdd()
{
    TrayIconData quiet = g_record;
    quiet.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    quiet.hIcon = g_lastIcon;
    quiet.szTip = g_lastTip;
    quiet.szInfo = quiet.szInfoTitle = QString(QChar(0));
    if (callShell(NIM_ADD, quiet))
        retryTimer().setEnabled(false);
}

} // namespace

bool TrayHostPresent()
{
    return g_shell ? true : QSystemTrayIcon::isSystemTrayAvailable();
}

void NoticeWithoutTray(const QString &title, const QString &text, int balloonIcon, const QIcon &icon,
                       std::function<void()> fallback)
{
    Platform::DesktopNotice n;
    n.title = title;
    n.text = text;
    n.iconName = balloonIcon == NIIF_INFO      ? QStringLiteral("dialog-information")
                 : balloonIcon == NIIF_WARNING ? QStringLiteral("dialog-warning")
                 : balloonIcon == NIIF_ERROR   ? QStringLiteral("dialog-error")
                                               : QString();
    const QIcon shown = icon.isNull() ? QGuiApplication::windowIcon() : icon;
    if (!shown.isNull())
        n.picture = shown.pixmap(48, 48).toImage();
    Platform::NotifyDesktop(n, [title, text, fallback = std::move(fallback)](bool taken) {
        if (taken)
            return;
        if (fallback)
            fallback();
        else if (g_noteWindow)
            g_noteWindow(title, text);
    });
}

void setNoteWindow(NoteWindow window)
{
    g_noteWindow = std::move(window);
}

TrayEvents *events()
{
    static TrayEvents *e = new TrayEvents; // lives to the end of the run
    return e;
}

const TrayIconData &Record() { return g_record; }
bool BalloonTimerRunning() { return g_timerRunning; }

bool WaitingForTray()
{
    return g_retry && g_retry->isEnabled();
}

QString FitField(const QString &text, int width)
{
    QString f = text + QChar(0);
    if (f.size() > width) {
        f.truncate(width);
        if (!f.isEmpty() && f.back().isHighSurrogate())
            f.chop(1);
    }
    return f;
}

QString FieldText(const QString &field)
{
    const qsizetype nul = field.indexOf(QChar(0));
    return nul < 0 ? field : field.left(nul);
}

void SetTrayIcon(int message, QWidget *window, const QIcon &icon, const QString &tip,
                 const QString &balloonTitle, const QString &balloonText, int balloonIcon,
                 int flags, int timeout)
{
    g_record.cbSize = 488;
    g_record.hWnd = window;
    g_record.uID = 1;
    g_record.uFlags = quint32(flags);
    g_record.uCallbackMessage = 512;
    g_record.hIcon = icon;
    g_record.szTip = FitField(tip, 128);
    g_record.dwState = 0;
    g_record.dwStateMask = 0;
    g_record.szInfo = FitField(balloonText, 256);
    g_record.szInfoTitle = FitField(balloonTitle, 64);
    g_record.dwInfoFlags = quint32(balloonIcon);
    if (timeout >= 0)
        g_record.uTimeout = quint32(timeout);
    if (message == NIM_ADD || (flags & NIF_ICON))
        g_lastIcon = icon;
    if (message == NIM_ADD || (flags & NIF_TIP))
        g_lastTip = g_record.szTip;
    const bool ok = callShell(message);
    if (message != NIM_DELETE && ok) {
        if (!g_timerRunning)
            timer().setEnabled(true);
        g_timerRunning = true;
    }
    if (message == NIM_DELETE || (message == NIM_ADD && ok))
        retryTimer().setEnabled(false);
    else if (message == NIM_ADD && !WaitingForTray())
        retryTimer().setEnabled(true);
}

void ClearBalloon()
{
    g_record.szInfo = QString(QChar(0));
    g_record.szInfoTitle = QString(QChar(0));
    timer().setEnabled(false);
    callShell(NIM_MODIFY);
    g_timerRunning = false;
}

bool StrictlyInside(const QRect &w, const QPoint &p)
{
    // the window rectangle's right and bottom lie just outside it
    return w.left() < p.x() && p.x() < w.left() + w.width() && w.top() < p.y() && p.y() < w.top() + w.height();
}

bool IsCursorOverForm(QPoint &pt, QWidget *w)
{
    pt = QCursor::pos();
    return w && StrictlyInside(w->frameGeometry(), pt);
}

void setShell(Shell shell)
{
    g_shell = std::move(shell);
}

void Reset()
{
    if (g_timer)
        g_timer->setEnabled(false);
    if (g_retry)
        g_retry->setEnabled(false);
    g_lastIcon = QIcon();
    g_lastTip.clear();
    g_timerRunning = false;
    g_record = TrayIconData{};
}

} // namespace mSystray

namespace mOnTop {

void SetOnTop(QWidget *w, int flag)
{
    if (!w)
        return;
    const QRect g = w->geometry();
    if (flag == -1)
        w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    else if (flag == 0)
        w->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    const bool quiet = w->testAttribute(Qt::WA_ShowWithoutActivating);
    w->setAttribute(Qt::WA_ShowWithoutActivating, true);
    w->setGeometry(g);
    w->show();
    w->raise();
    w->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
}

} // namespace mOnTop
