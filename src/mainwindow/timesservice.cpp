#include "mainwindow/timesservice.h"

#include <QDBusConnectionInterface>
#include <QMetaObject>
#include <QMutexLocker>
#include <QThread>

// ---- the front desk: on the bus connection's thread ---------------------------------------------

bool TimesDesk::isStarted()
{
    take(
        0, [s = &service_] { return QVariant(s->isStarted()); }, false);
    return false;
}

QString TimesDesk::getTimes(const QString &Country, const QString &City, const QString &dt)
{
    take(
        Country.size() + City.size() + dt.size(),
        [s = &service_, Country, City, dt] { return QVariant(s->getTimes(Country, City, dt)); }, false);
    return {};
}

QString TimesDesk::getLocalTimes()
{
    take(
        0, [s = &service_] { return QVariant(s->getLocalTimes()); }, false);
    return {};
}

void TimesDesk::TranslateWord(const QString &w)
{
    take(
        w.size(),
        [s = &service_, w] {
            s->TranslateWord(w);
            return QVariant();
        },
        true);
}

void TimesDesk::PopUp()
{
    take(
        0,
        [s = &service_] {
            s->PopUp();
            return QVariant();
        },
        true);
}

void TimesDesk::take(qsizetype argumentChars, std::function<QVariant()> serve, bool answersNothing)
{
    if (!calledFromDBus())
        return;
    setDelayedReply(true);
    const QDBusMessage &call = message();
    const QDBusConnection bus = connection();
    if (argumentChars > TimesService::MaxArgumentChars) {
        ++service_.refused_;
        bus.send(
            call.createErrorReply(TimesService::TooLongError,
                                  QStringLiteral("The request's text is too long for Rovuzu (at most %1 characters).")
                                      .arg(TimesService::MaxArgumentChars)));
        return;
    }
    if (service_.waiting_.load() >= service_.limit_) {
        ++service_.refused_;
        bus.send(call.createErrorReply(TimesService::BusyError,
                                       QStringLiteral("Rovuzu has too many requests waiting; ask again in a moment.")));
        return;
    }
    ++service_.waiting_;
    {
        QMutexLocker lock(&service_.clientsLock_);
        ++service_.clientCalls_[call.service()];
    }
    auto pending = std::make_shared<TimesService::Pending>();
    pending->bus = bus;
    pending->call = call;
    pending->serve = std::move(serve);
    pending->answersNothing = answersNothing;
    TimesService *s = &service_;
    QMetaObject::invokeMethod(
        s, [s, pending] { s->serve(pending); }, Qt::QueuedConnection);
}

void TimesDesk::nameOwnerChanged(const QString &name, const QString &, const QString &newOwner)
{
    // a client's own (unique) name goes when its connection to the bus closes
    if (newOwner.isEmpty() && name.startsWith(u':'))
        service_.clientLeft(name);
}

// ---- the service: on the program's thread ------------------------------------------------------

TimesService::TimesService(Times &times, QObject *parent, int limit) : QObject(parent), times_(times), limit_(limit)
{
    desk_ = new TimesDesk(*this);
}

TimesService::~TimesService()
{
    if (registered_) {
        bus_.unregisterObject(ObjectPath);
        bus_.disconnect(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"), desk_,
                        SLOT(nameOwnerChanged(QString, QString, QString)));
    }
    // back from the bus thread, after the calls and releases already handed to it; it is ended
    // here, since the bus library waits on its own thread for the news of its end
    if (QThread *here = QThread::currentThread(); desk_->thread() != here && desk_->thread()->isRunning())
        QMetaObject::invokeMethod(
            desk_, [d = desk_, here] { d->moveToThread(here); }, Qt::BlockingQueuedConnection);
    delete desk_;
}

bool TimesService::registerObject(QDBusConnection bus)
{
    if (!bus.isConnected() || registered_)
        return false;
    // the bus library's own thread: the connection's interface object lives there
    if (QDBusConnectionInterface *daemon = bus.interface(); daemon && desk_->thread() != daemon->thread())
        desk_->moveToThread(daemon->thread());
    if (!bus.registerObject(ObjectPath, desk_, QDBusConnection::ExportAllSlots))
        return false;
    bus_ = bus;
    registered_ = true;
    bus.connect(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"), desk_,
                SLOT(nameOwnerChanged(QString, QString, QString)));
    return true;
}

int TimesService::clientsGone()
{
    QMutexLocker lock(&clientsLock_);
    return int(gone_.size());
}

void TimesService::clientLeft(const QString &name)
{
    QMutexLocker lock(&clientsLock_);
    if (clientCalls_.contains(name))
        gone_.insert(name);
}

void TimesService::serve(const std::shared_ptr<Pending> &pending)
{
    // one request at a time, in arrival order, each after the one before has finished: a
    // request that waits (a window that loads) never has the next served inside it
    requests_.run([this, pending] { serveNow(pending); });
}

void TimesService::serveNow(const std::shared_ptr<Pending> &pending)
{
    // this thread's copies go with the hand-back below
    QDBusMessage call;
    call.swap(pending->call);
    const QDBusConnection bus = pending->bus;
    bool gone = false;
    {
        QMutexLocker lock(&clientsLock_);
        gone = gone_.contains(call.service());
        const auto calls = clientCalls_.find(call.service());
        if (calls != clientCalls_.end() && --*calls <= 0) {
            clientCalls_.erase(calls);
            gone_.remove(call.service());
        }
    }
    if (gone) {
        ++dropped_;
        --waiting_;
        releaseOnDeskThread(std::move(call), QDBusMessage());
        return;
    }
    // a request that opens a window is answered before it is served, so its client never
    // waits for the window, and served before the next request is taken
    QDBusMessage reply;
    if (pending->answersNothing) {
        if (call.isReplyRequired()) {
            reply = call.createReply();
            bus.send(reply);
        }
        pending->serve();
    } else {
        const QVariant answer = pending->serve();
        if (call.isReplyRequired()) {
            reply = call.createReply(answer);
            bus.send(reply);
        }
    }
    --waiting_;
    releaseOnDeskThread(std::move(call), std::move(reply));
}

void TimesService::releaseOnDeskThread(QDBusMessage call, QDBusMessage reply)
{
    if (desk_->thread() == QThread::currentThread())
        return;
    // the lambda, and with it the last hold on the call, ends on the desk's thread
    auto held = std::make_shared<std::pair<QDBusMessage, QDBusMessage>>();
    held->first.swap(call);
    held->second.swap(reply);
    QMetaObject::invokeMethod(
        desk_, [held = std::move(held)]() mutable { held.reset(); }, Qt::QueuedConnection);
}

bool TimesService::isStarted()
{
    times_.Class_Initialize();
    return times_.isStarted();
}

QString TimesService::getTimes(const QString &Country, const QString &City, const QString &dt)
{
    times_.Class_Initialize();
    return times_.getTimes(Country, City, QDate::fromString(dt.trimmed(), QStringLiteral("yyyy-MM-dd")));
}

QString TimesService::getLocalTimes()
{
    times_.Class_Initialize();
    return times_.getLocalTimes();
}

// Before the program is ready these only keep the request for the end of start-up.
void TimesService::TranslateWord(const QString &w)
{
    times_.Class_Initialize();
    times_.TranslateWord(w);
}

void TimesService::PopUp()
{
    times_.Class_Initialize();
    times_.PopUp();
}
