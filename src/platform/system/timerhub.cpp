#include "platform/system/timerhub.h"

#include "platform/system/clock.h"
#include "platform/system/lane.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <limits>

namespace Platform {

HubTimer::HubTimer(TimerHub &hub, QString name, QObject *parent) : QObject(parent), hub_(&hub), name_(std::move(name))
{
    hub.add(this);
}

HubTimer::HubTimer(QString name, QObject *parent) : HubTimer(TimerHub::instance(), std::move(name), parent) {}

HubTimer::~HubTimer()
{
    if (hub_)
        hub_->remove(this);
}

void HubTimer::setInterval(int ms)
{
    interval_ = ms < 0 ? 0 : ms;
    if (enabled_)
        arm();
}

void HubTimer::setEnabled(bool on)
{
    enabled_ = on;
    arm();
}

void HubTimer::setHeld(bool held)
{
    if (held == held_)
        return;
    held_ = held;
    arm();
}

void HubTimer::arm()
{
    const bool run = enabled_ && !held_ && interval_ > 0;
    if (hub_ && hub_->isVirtual()) {
        if (real_)
            real_->stop();
        due_ = run ? hub_->virtualClock()->monotonicMs() + interval_ : 0;
        return;
    }
    if (!run) {
        if (real_)
            real_->stop();
        return;
    }
    if (!real_) {
        real_ = new QTimer(this);
        connect(real_, &QTimer::timeout, this, &HubTimer::fire);
    }
    // Timers of whole seconds tick on the whole second, all of them in one wake-up: an idle
    // program with a dozen such timers wakes once a second instead of once for each.
    real_->setTimerType(interval_ % 1000 == 0 ? Qt::VeryCoarseTimer : Qt::CoarseTimer);
    real_->start(interval_);
}

void HubTimer::fire()
{
    if (busy_ || !enabled_ || held_)
        return;
    busy_ = true;
    if (onTick)
        onTick();
    emit timeout();
    busy_ = false;
}

TimerHub &TimerHub::instance()
{
    // the program's hub for the timers and waits whose owners do not yet hand one down
    static TimerHub hub;
    return hub;
}

TimerHub::~TimerHub()
{
    if (virtual_)
        setClock(nullptr); // its virtual clock may end with it
    for (HubTimer *t : timers_)
        t->hub_ = nullptr;
}

void TimerHub::add(HubTimer *t)
{
    t->order_ = nextOrder_++;
    timers_.append(t);
}

void TimerHub::remove(HubTimer *t) { timers_.removeAll(t); }

void TimerHub::useVirtualTime(VirtualClock *clock)
{
    virtual_ = clock;
    setClock(clock);
    for (HubTimer *t : timers_)
        t->arm();
}

void TimerHub::doEvents()
{
    if (!QCoreApplication::instance())
        return;
    ++nesting_;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    --nesting_;
}

void TimerHub::advance(qint64 ms)
{
    if (waitsEnded_) {
        // no more sleeping, but a loop that waits for an event still sees it come
        doEvents();
        return;
    }
    ++nesting_;
    struct Leave {
        int &n;
        ~Leave() { --n; }
    } leave{nesting_};
    if (!virtual_) {
        if (!QCoreApplication::instance())
            return;
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(ms), &loop, &QEventLoop::quit);
        loop.exec();
        return;
    }
    const qint64 target = virtual_->monotonicMs() + ms;
    ++depth_;
    for (;;) {
        doEvents();
        // the earliest due timer that is not inside its own tick; ties in creation order
        HubTimer *next = nullptr;
        for (HubTimer *t : timers_) {
            if (!t->enabled_ || t->held_ || t->interval_ <= 0 || t->busy_ || t->due_ > target)
                continue;
            if (!next || t->due_ < next->due_ || (t->due_ == next->due_ && t->order_ < next->order_))
                next = t;
        }
        if (!next)
            break;
        if (next->due_ > virtual_->monotonicMs())
            virtual_->advance(next->due_ - virtual_->monotonicMs());
        next->due_ = virtual_->monotonicMs() + next->interval_;
        next->fire();
    }
    if (target > virtual_->monotonicMs())
        virtual_->advance(target - virtual_->monotonicMs());
    // a timer that was busy while it fell due ticks at its next interval, as a window timer does
    for (HubTimer *t : timers_)
        if (t->enabled_ && !t->held_ && t->interval_ > 0 && t->due_ <= virtual_->monotonicMs() && !t->busy_)
            t->due_ = virtual_->monotonicMs() + t->interval_;
    --depth_;
    doEvents();
}

void TimerHub::pause(int stepMs) { advance(stepMs); }

bool TimerHub::waitUntil(const std::function<bool()> &done, qint64 limitMs, int stepMs)
{
    if (done())
        return true;
    if (limitMs == 0 || waitsEnded_)
        return false;
    if (limitMs < 0)
        limitMs = longestWait_;
    const qint64 start = clock().monotonicMs();
    for (;;) {
        pause(stepMs);
        if (done())
            return true;
        if (waitsEnded_ || clock().monotonicMs() - start >= limitMs)
            return false;
    }
}

// ---- Lane ---------------------------------------------------------------------------------------

Lane::Lane(QString name, bool startAtOnce) : Lane(TimerHub::instance(), std::move(name), startAtOnce) {}

Lane::Lane(TimerHub &hub, QString name, bool startAtOnce)
    : hub_(hub),
      name_(std::move(name)),
      startAtOnce_(startAtOnce),
      kick_(std::make_unique<QTimer>()),
      self_(std::make_shared<Lane *>(this))
{
    kick_->setSingleShot(true);
    kick_->setInterval(0);
    QObject::connect(kick_.get(), &QTimer::timeout, [this] { startNext(); });
}

Lane::~Lane()
{
    // a Finish called after the lane is gone finds nothing to go on with
    *self_ = nullptr;
}

void Lane::run(std::function<void()> work)
{
    runAsync([work = std::move(work)](const Finish &finish) {
        work();
        finish();
    });
}

void Lane::runAsync(std::function<void(Finish)> work)
{
    if (hub_.waitsEnded())
        return;
    queue_.push_back(std::move(work));
    if (busy_)
        return; // its turn comes when the running piece has finished
    if (startAtOnce_ && queue_.size() == 1 && !kick_->isActive())
        startNext();
    else
        kick();
}

void Lane::kick()
{
    if (!queue_.empty() && !kick_->isActive() && QCoreApplication::instance())
        kick_->start();
}

void Lane::startNext()
{
    if (busy_)
        return;
    if (hub_.waitsEnded()) {
        queue_.clear();
        return;
    }
    if (queue_.empty())
        return;
    std::function<void(Finish)> work = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    const quint64 piece = ++piece_;
    std::weak_ptr<Lane *> self = self_;
    work([self, piece] {
        const std::shared_ptr<Lane *> lane = self.lock();
        if (!lane || !*lane)
            return;
        Lane &l = **lane;
        if (!l.busy_ || l.piece_ != piece)
            return; // finished already
        l.busy_ = false;
        l.kick(); // the next piece from an event round of its own, never inside this one
    });
}

} // namespace Platform
