#pragma once
// The program's one notification-area icon with its tip and balloon, and keeping windows in or
// out of the topmost band.
//
// Every call rewrites the icon record; the record goes to the "shell", by default a
// QSystemTrayIcon (which answers false where no tray host runs, so the icon is optional).
// An add that no tray took is tried again every 5 seconds until a tray takes it (a desktop's
// tray often comes up after the program at login) or the icon is deleted; the re-add shows
// the icon with its latest tip, never the balloon again.
// Every balloon shown is cleared by a 5-second timer armed by the first successful add or
// modify and not restarted while it runs. Mouse events on the icon arrive as
// Tray::iconMessage(code) with the classic codes (0x202 left button up, 0x203
// double click, 0x205 right button up, 0x208 middle button up, 0x405 balloon clicked).
#include <QByteArray>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QSystemTrayIcon;
namespace Platform {
class HubTimer;
class TimerHub;
} // namespace Platform

namespace mSystray {

enum Message { NIM_ADD = 0, NIM_MODIFY = 1, NIM_DELETE = 2 };
enum Flags { NIF_MESSAGE = 1, NIF_ICON = 2, NIF_TIP = 4, NIF_INFO = 0x10 };
enum BalloonIcon { NIIF_NONE = 0, NIIF_INFO = 1, NIIF_WARNING = 2, NIIF_ERROR = 3 };

struct TrayIconData {
    quint32 cbSize = 0;
    QPointer<QWidget> hWnd;
    quint32 uID = 0;
    quint32 uFlags = 0;
    quint32 uCallbackMessage = 0;
    QIcon hIcon;
    // The desktop's tray takes Unicode, so the texts stay Unicode; each field keeps its width
    // in characters: the text and its NUL, cut to the field.
    QString szTip; // 128 characters
    quint32 dwState = 0;
    quint32 dwStateMask = 0;
    QString szInfo; // 256 characters
    quint32 uTimeout = 0;
    QString szInfoTitle; // 64 characters
    quint32 dwInfoFlags = 0;
};

bool StrictlyInside(const QRect &window, const QPoint &p);

// A field's text: up to its NUL.
QString FieldText(const QString &field);
// Text into a fixed field of width characters: the text and a NUL, cut to the width (never
// between the two halves of a character outside the basic plane).
QString FitField(const QString &text, int width);

using NoteWindow = std::function<void(const QString &title, const QString &text)>;
using Shell = std::function<bool(int message, const TrayIconData &record)>;

// The tray icon's state: the one icon record, its clearing and re-add timers, the desktop's icon
// and what it last showed. main() makes one and lends it to the main window and the wiring; it
// outlives the windows, so that windows shown again (a language switch) find the icon as it was.
// Its timers run on hub, which outlives the tray.
class Tray : public QObject {
    Q_OBJECT
public:
    explicit Tray(Platform::TimerHub &hub, QObject *parent = nullptr);
    ~Tray() override;
    Tray(const Tray &) = delete;
    Tray &operator=(const Tray &) = delete;

    const TrayIconData &Record() const { return record_; }
    bool BalloonTimerRunning() const { return timerRunning_; }

    void SetTrayIcon(int message, QWidget *window, const QIcon &icon, const QString &tip, const QString &balloonTitle,
                     const QString &balloonText, int balloonIcon, int flags, int timeout);
    void ClearBalloon();
    // True while an add waits for a tray to appear.
    bool WaitingForTray() const;

    // Where no tray host runs (GNOME's default desktop has none), a balloon goes to the desktop's
    // notification service, and where there is none either, to the program's own note window near
    // the corner of the screen (installed by main from the window kit).
    // True when a tray shows the icon: the desktop's, or a shell a test put in its place.
    bool TrayHostPresent() const;
    // A notice that no tray shows: to the desktop's notification service with the program's
    // icon; when the service is missing or refuses, fallback runs, or without one the note window
    // shows it. balloonIcon: NIIF_NONE, NIIF_INFO, NIIF_WARNING or NIIF_ERROR.
    void NoticeWithoutTray(const QString &title, const QString &text, int balloonIcon, const QIcon &icon,
                           std::function<void()> fallback = {});
    void setNoteWindow(NoteWindow window) { noteWindow_ = std::move(window); }

    // nullptr goes back to the QSystemTrayIcon shell.
    void setShell(Shell shell) { shell_ = std::move(shell); }
    // Forgets the record and stops the clearing timer (tests, shutdown).
    void Reset();

signals:
    void iconMessage(int code);

private:
    Platform::HubTimer &timer();
    Platform::HubTimer &retryTimer();
    void retryAdd();
    void showBalloonByIcon(const QString &title, const QString &text, int icon, int timeout, int triesLeft);
    bool qtShell(int message, const TrayIconData &d);
    bool callShell(int message, const TrayIconData &record);

    Platform::TimerHub &hub_;
    TrayIconData record_;
    bool timerRunning_ = false;
    Shell shell_;
    Platform::HubTimer *timer_ = nullptr; // children of this object
    Platform::HubTimer *retry_ = nullptr;
    QPointer<QSystemTrayIcon> icon_;
    // What the icon shows, kept across calls that change only part of it, for a re-add.
    QIcon lastIcon_;
    QString lastTip_;
    NoteWindow noteWindow_;
};

} // namespace mSystray

namespace mOnTop {
// flag -1: topmost; 0: out of topmost; any other: top of the ordinary band. The window keeps its
// place and size and is shown without being activated.
void SetOnTop(QWidget *w, int flag);
} // namespace mOnTop
