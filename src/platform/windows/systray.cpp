#include "platform/windows/systray.h"

#include "platform/system/desktopnotice.h"
#include "platform/system/timerhub.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QTimer>

#include <memory>

namespace mSystray {

Tray::Tray(Platform::TimerHub &hub, QObject *parent) : QObject(parent), hub_(hub) {}

Tray::~Tray() { delete icon_.data(); }

Platform::HubTimer &Tray::timer()
{
    if (!timer_) {
        timer_ = new Platform::HubTimer(hub_, QStringLiteral("balloon clearing"), this);
        timer_->setInterval(5000);
        timer_->onTick = [this] { ClearBalloon(); };
    }
    return *timer_;
}

Platform::HubTimer &Tray::retryTimer()
{
    if (!retry_) {
        retry_ = new Platform::HubTimer(hub_, QStringLiteral("tray icon re-add"), this);
        retry_->setInterval(5000);
        retry_->onTick = [this] { retryAdd(); };
    }
    return *retry_;
}

// A balloon waits for its icon to have a place on the screen (a fresh icon has none until the
// tray embedded it), so that it stands by the icon and not at the corner of the screen.
void Tray::showBalloonByIcon(const QString &title, const QString &text, int icon, int timeout, int triesLeft)
{
    if (!icon_)
        return;
    if (icon_->geometry().topLeft().isNull() && triesLeft > 0) {
        QTimer::singleShot(100, icon_, [=, this] { showBalloonByIcon(title, text, icon, timeout, triesLeft - 1); });
        return;
    }
    icon_->showMessage(title, text, QSystemTrayIcon::MessageIcon(icon), timeout);
}

bool Tray::qtShell(int message, const TrayIconData &d)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        // an add is the scheduler's re-adding every few seconds (an icon there already takes no
        // balloon from it): without a tray it would raise the same notice again and again
        const QString text = FieldText(d.szInfo);
        if (message == NIM_MODIFY && (d.uFlags & NIF_INFO) && !text.isEmpty())
            NoticeWithoutTray(FieldText(d.szInfoTitle), text, int(d.dwInfoFlags), lastIcon_);
        return false;
    }
    if (message == NIM_DELETE) {
        if (!icon_)
            return false;
        icon_->hide();
        delete icon_.data();
        return true;
    }
    // Adding an icon that is already there changes nothing (the shell refuses it): the scheduler
    // adds its icon every few seconds so that it comes back after the desktop's tray restarted.
    if (message == NIM_ADD && icon_) {
        if (!icon_->isVisible())
            icon_->show();
        return true;
    }
    if (message == NIM_ADD && !icon_) {
        icon_ = new QSystemTrayIcon;
        // A click's own message waits out the double-click time: the first click of a double
        // click would otherwise open the menu, which takes the second click for itself.
        auto *pendingClick = new QTimer(icon_);
        pendingClick->setSingleShot(true);
        QObject::connect(pendingClick, &QTimer::timeout, this, [this] { emit iconMessage(0x202); });
        QObject::connect(icon_, &QSystemTrayIcon::activated, this,
                         [this, pendingClick](QSystemTrayIcon::ActivationReason r) {
                             switch (r) {
                             case QSystemTrayIcon::Trigger:
                                 if (!pendingClick->isActive())
                                     pendingClick->start(QApplication::doubleClickInterval());
                                 break;
                             case QSystemTrayIcon::DoubleClick:
                                 pendingClick->stop();
                                 emit iconMessage(0x203);
                                 break;
                             case QSystemTrayIcon::Context:
                                 emit iconMessage(0x205);
                                 break;
                             case QSystemTrayIcon::MiddleClick:
                                 emit iconMessage(0x208);
                                 break;
                             default:
                                 break;
                             }
                         });
        QObject::connect(icon_, &QSystemTrayIcon::messageClicked, this, [this] { emit iconMessage(0x405); });
    }
    if (!icon_)
        return false;
    // The scheduler repeats the same picture and tip every few seconds; each change sent to the
    // tray host costs a new picture over the bus (and the host's work), so only changes go.
    if ((d.uFlags & NIF_ICON) && d.hIcon.cacheKey() != icon_->icon().cacheKey())
        icon_->setIcon(d.hIcon);
    if (d.uFlags & NIF_TIP) {
        const QString tip = FieldText(d.szTip);
        if (tip != icon_->toolTip())
            icon_->setToolTip(tip);
    }
    icon_->show();
    if (d.uFlags & NIF_INFO) {
        const QString text = FieldText(d.szInfo);
        if (!text.isEmpty()) {
            const QSystemTrayIcon::MessageIcon icon = d.dwInfoFlags == NIIF_INFO ? QSystemTrayIcon::Information
                : d.dwInfoFlags == NIIF_WARNING                                  ? QSystemTrayIcon::Warning
                : d.dwInfoFlags == NIIF_ERROR                                    ? QSystemTrayIcon::Critical
                                                                                 : QSystemTrayIcon::NoIcon;
            showBalloonByIcon(FieldText(d.szInfoTitle), text, int(icon), d.uTimeout > 0 ? int(d.uTimeout) : 5000, 30);
        }
    }
    return true;
}

bool Tray::callShell(int message, const TrayIconData &record)
{
    return shell_ ? shell_(message, record) : qtShell(message, record);
}

// The icon with its latest picture and tip, without the balloon it was first added with.
void Tray::retryAdd()
{
    TrayIconData quiet = record_;
    quiet.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    quiet.hIcon = lastIcon_;
    quiet.szTip = lastTip_;
    quiet.szInfo = quiet.szInfoTitle = QString(QChar(0));
    if (callShell(NIM_ADD, quiet))
        retryTimer().setEnabled(false);
}

bool Tray::TrayHostPresent() const { return shell_ ? true : QSystemTrayIcon::isSystemTrayAvailable(); }

void Tray::NoticeWithoutTray(const QString &title, const QString &text, int balloonIcon, const QIcon &icon,
                             std::function<void()> fallback)
{
    Platform::DesktopNotice n;
    n.title = title;
    n.text = text;
    n.iconName = balloonIcon == NIIF_INFO ? QStringLiteral("dialog-information")
        : balloonIcon == NIIF_WARNING     ? QStringLiteral("dialog-warning")
        : balloonIcon == NIIF_ERROR       ? QStringLiteral("dialog-error")
                                          : QString();
    const QIcon shown = icon.isNull() ? QGuiApplication::windowIcon() : icon;
    if (!shown.isNull())
        n.picture = shown.pixmap(48, 48).toImage();
    // the answer may come after this tray is gone (the end of a test, the end of the run)
    Platform::NotifyDesktop(n, [self = QPointer<Tray>(this), title, text, fallback = std::move(fallback)](bool taken) {
        if (taken)
            return;
        if (fallback)
            fallback();
        else if (self && self->noteWindow_)
            self->noteWindow_(title, text);
    });
}

bool Tray::WaitingForTray() const { return retry_ && retry_->isEnabled(); }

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

void Tray::SetTrayIcon(int message, QWidget *window, const QIcon &icon, const QString &tip, const QString &balloonTitle,
                       const QString &balloonText, int balloonIcon, int flags, int timeout)
{
    record_.cbSize = 488;
    record_.hWnd = window;
    record_.uID = 1;
    record_.uFlags = quint32(flags);
    record_.uCallbackMessage = 512;
    record_.hIcon = icon;
    record_.szTip = FitField(tip, 128);
    record_.dwState = 0;
    record_.dwStateMask = 0;
    record_.szInfo = FitField(balloonText, 256);
    record_.szInfoTitle = FitField(balloonTitle, 64);
    record_.dwInfoFlags = quint32(balloonIcon);
    if (timeout >= 0)
        record_.uTimeout = quint32(timeout);
    if (message == NIM_ADD || (flags & NIF_ICON))
        lastIcon_ = icon;
    if (message == NIM_ADD || (flags & NIF_TIP))
        lastTip_ = record_.szTip;
    const bool ok = callShell(message, record_);
    if (message != NIM_DELETE && ok) {
        if (!timerRunning_)
            timer().setEnabled(true);
        timerRunning_ = true;
    }
    if (message == NIM_DELETE || (message == NIM_ADD && ok))
        retryTimer().setEnabled(false);
    else if (message == NIM_ADD && !WaitingForTray())
        retryTimer().setEnabled(true);
}

void Tray::ClearBalloon()
{
    record_.szInfo = QString(QChar(0));
    record_.szInfoTitle = QString(QChar(0));
    timer().setEnabled(false);
    callShell(NIM_MODIFY, record_);
    timerRunning_ = false;
}

bool StrictlyInside(const QRect &w, const QPoint &p)
{
    // the window rectangle's right and bottom lie just outside it
    return w.left() < p.x() && p.x() < w.left() + w.width() && w.top() < p.y() && p.y() < w.top() + w.height();
}

void Tray::Reset()
{
    if (timer_)
        timer_->setEnabled(false);
    if (retry_)
        retry_->setEnabled(false);
    lastIcon_ = QIcon();
    lastTip_.clear();
    timerRunning_ = false;
    record_ = TrayIconData{};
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
