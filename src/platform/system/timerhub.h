#pragma once
// Window-style timers and the program's waits, on one hub. A timer has an interval and an
// enabled flag like a window timer; its tick is never re-entered while it runs, even when the
// handler waits and lets other timers run. In virtual time (tests) the hub moves a VirtualClock
// and fires every timer that falls due, in order, so a day passes in milliseconds.
#include <QObject>
#include <QString>

#include <functional>

class QTimer;

namespace Platform {

class VirtualClock;

class TimerHub;

class HubTimer : public QObject {
    Q_OBJECT
public:
    // A timer of hub, which must outlive it or let it go first (a hub that ends leaves its
    // timers on real time).
    explicit HubTimer(TimerHub &hub, QString name = QString(), QObject *parent = nullptr);
    // A timer of the program's hub (TimerHub::instance()), for code not yet handed a hub.
    explicit HubTimer(QString name = QString(), QObject *parent = nullptr);
    ~HubTimer() override;

    const QString &name() const { return name_; }
    int interval() const { return interval_; }
    // Setting the interval of a running timer starts the interval anew.
    void setInterval(int ms);
    bool isEnabled() const { return enabled_; }
    // Enabling (also re-enabling) starts the interval anew; interval 0 never ticks.
    void setEnabled(bool on);
    // Held: an enabled timer that does not tick for now (what it drives cannot be seen); let
    // go, its interval starts anew. Enabling and disabling go on as usual meanwhile.
    void setHeld(bool held);
    bool isHeld() const { return held_; }

    std::function<void()> onTick;

signals:
    void timeout();

private:
    friend class TimerHub;
    void arm();
    void fire();

    TimerHub *hub_;
    QString name_;
    int interval_ = 0;
    bool enabled_ = false;
    bool busy_ = false;
    bool held_ = false;
    qint64 due_ = 0; // virtual time only
    quint64 order_ = 0;
    QTimer *real_ = nullptr;
};

class TimerHub {
public:
    TimerHub() = default;
    ~TimerHub();
    TimerHub(const TimerHub &) = delete;
    TimerHub &operator=(const TimerHub &) = delete;

    // The hub of the code that is not yet handed one by its owner; main hands this same hub to
    // what it makes, so that the program has one hub and one virtual time.
    static TimerHub &instance();

    // Switches to virtual time on clock (not owned); nullptr goes back to real time. Timers
    // already enabled are re-armed in the new time.
    void useVirtualTime(VirtualClock *clock);
    bool isVirtual() const { return virtual_ != nullptr; }
    VirtualClock *virtualClock() const { return virtual_; }

    // Virtual time: moves the clock ms forward, firing every timer that falls due on the way.
    // Real time: runs the event loop for ms.
    void advance(qint64 ms);

    // The program is ending: every wait of this hub running or started from now on returns at
    // once (a loop that waits for an event still sees events, without sleeping), and its lanes
    // drop the work that waits for its turn, so nothing still queued keeps the end waiting or
    // runs against what the end has closed. A new run of the program (its main window) resumes
    // them.
    void endWaits() { waitsEnded_ = true; }
    void resumeWaits() { waitsEnded_ = false; }
    bool waitsEnded() const { return waitsEnded_; }
    // The bound of a wait that names none (ten minutes); tests make it short.
    void setLongestWait(qint64 ms) { longestWait_ = ms; }
    qint64 longestWait() const { return longestWait_; }

    // Lets queued events run once.
    void doEvents();
    // How many of the hub's event rounds (doEvents, advance, pause) are running inside one
    // another: code that runs while a wait lets events through sees a higher number than the
    // code that waits.
    int eventNesting() const { return nesting_; }
    // One round of the program's waits: sleep stepMs while events and timers run.
    void pause(int stepMs = 10);
    // Waits until done() or until limitMs has passed (negative: the longest wait,
    // 0: one check), in rounds of stepMs that let timers and events run. Returns done() at the
    // end; once the waits have ended it returns at once.
    bool waitUntil(const std::function<bool()> &done, qint64 limitMs, int stepMs = 10);

private:
    friend class HubTimer;
    void add(HubTimer *t);
    void remove(HubTimer *t);

    QList<HubTimer *> timers_;
    VirtualClock *virtual_ = nullptr;
    quint64 nextOrder_ = 0;
    int depth_ = 0;
    int nesting_ = 0;
    bool waitsEnded_ = false;
    qint64 longestWait_ = 10 * 60 * 1000;
};

} // namespace Platform
