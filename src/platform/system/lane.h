#pragma once
// The program's guard against being re-entered from its own waits, beside the timer hub whose
// waits let events through: lanes for work that must never run inside itself, the end of every
// wait when the program ends, and the bound of a wait that names none.
#include <QString>

#include <deque>
#include <functional>
#include <memory>

class QTimer;

namespace Platform {

class TimerHub;

// Work of one kind that must never run inside itself. The program's waits let events through,
// and an event may ask for the same kind of work again (a request behind a request, a second
// look-up while the first waits for its window, a click while its handler waits for a device).
// Given to a busy lane, work is kept and run after the running piece has finished, in the order
// given, each piece from an event round of its own: never nested in the one before it.
class Lane {
public:
    // Called once when a piece of work has finished; later calls do nothing.
    using Finish = std::function<void()>;
    // startAtOnce: work given to an idle lane with nothing waiting runs at once, inside the
    // call; otherwise every piece starts from the event loop, one per round, so that timers
    // and the program's end get their turn between pieces however many wait.
    // The lane drops its waiting work once hub's waits have ended; hub outlives the lane.
    Lane(TimerHub &hub, QString name, bool startAtOnce = true);
    // A lane of the program's hub (TimerHub::instance()), for code not yet handed a hub.
    explicit Lane(QString name, bool startAtOnce = true);
    ~Lane();
    Lane(const Lane &) = delete;
    Lane &operator=(const Lane &) = delete;

    // Work that has finished when it returns.
    void run(std::function<void()> work);
    // Work that has finished when it calls its Finish, perhaps later from the event loop (an
    // asynchronous continuation instead of a nested wait).
    void runAsync(std::function<void(Finish)> work);

    const QString &name() const { return name_; }
    bool isBusy() const { return busy_; }
    int waiting() const { return int(queue_.size()); }
    // Forgets the work waiting for its turn.
    void drop() { queue_.clear(); }

private:
    void kick();
    void startNext();

    TimerHub &hub_;
    QString name_;
    bool startAtOnce_;
    std::deque<std::function<void(Finish)>> queue_;
    bool busy_ = false;
    quint64 piece_ = 0;
    std::unique_ptr<QTimer> kick_;
    std::shared_ptr<Lane *> self_;
};

} // namespace Platform
