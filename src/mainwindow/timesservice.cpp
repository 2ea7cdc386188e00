#include "mainwindow/timesservice.h"

#include <QMetaObject>
#include <QMutexLocker>

// ---- the front desk: on its own thread ---------------------------------------------------------

bool TimesDesk::isStarted()
{
    take([s = &service_] { return QVariant(s->isStarted()); }, false);
    return false;
}

QString TimesDesk::getTimes(const QString &Country, const QString &City, const QString &dt)
{
    take([s = &service_, Country, City, dt] { return QVariant(s->getTimes(Country, City, dt)); }, false);
    return {};
}

QString TimesDesk::getLocalTimes()
{
    take([s = &service_] { return QVariant(s->getLocalTimes()); }, false);
    return {};
}

void TimesDesk::TranslateWord(const QString &w)
{
    take([s = &service_, w] {
        s->TranslateWord(w);
        return QVariant();
    }, true);
}

void TimesDesk::PopUp()
{
    take([s = &service_] {
        s->PopUp();
        return QVariant();
    }, true);
}

void TimesDesk::take(std::function<QVariant()> serve, bool answersNothing)
{
    if (!calledFromDBus())
        return;
    setDelayedReply(true);
    const QDBusMessage call = message();
    const QDBusConnection bus = connection();
    if (service_.waiting_.load() >= service_.limit_) {
        ++service_.refused_;
        bus.send(call.createErrorReply(
            TimesService::BusyError,
            QStringLiteral("Rovuzu has too many requests waiting; ask again in a moment.")));
        return;
    }
    ++service_.waiting_;
    {
        QMutexLocker lock(&service_.clientsLock_);
        ++service_.clientCalls_[call.service()];
    }
    TimesService *s = &service_;
    QMetaObject::invokeMethod(
        s, [s, bus, call, serve = std::move(serve), answersNothing] { s->serve(bus, call, serve, answersNothing); },
        Qt::QueuedConnection);
}

void TimesDesk::nameOwnerChanged(const QString &name, const QString &, const QString &newOwner)
{
    // a client's own (unique) name goes when its connection to the bus closes
    if (newOwner.isEmpty() && name.startsWith(u':'))
        service_.clientLeft(name);
}

// ---- the service: on the program's thread ------------------------------------------------------

TimesService::TimesService(Times &times, QObject *parent, int limit)
    : QObject(parent), times_(times), limit_(limit)
{
    desk_ = new TimesDesk(*this);
    desk_->moveToThread(&deskThread_);
    deskThread_.setObjectName(QStringLiteral("automation desk"));
    deskThread_.start();
}

TimesService::~TimesService()
{
    if (registered_) {
        bus_.unregisterObject(ObjectPath);
        bus_.disconnect(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"), desk_,
                        SLOT(nameOwnerChanged(QString, QString, QString)));
    }
    deskThread_.quit();
    deskThread_.wait();
    delete desk_;
}

bool TimesService::registerObject(QDBusConnection bus)
{
    if (!bus.isConnected() || !bus.registerObject(ObjectPath, desk_, QDBusConnection::ExportAllSlots))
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

void TimesService::serve(const QDBusConnection &bus, const QDBusMessage &call,
                         const std::function<QVariant()> &serve, bool answersNothing)
{
    // one request at a time, in arrival order, each after the one before has finished: a
    // request that waits (a window that loads) never has the next served inside it
    requests_.run([this, bus, call, serve, answersNothing] { serveNow(bus, call, serve, answersNothing); });
}

void TimesService::serveNow(const QDBusConnection &bus, const QDBusMessage &call,
                            const std::function<QVariant()> &serve, bool answersNothing)
{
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
        return;
    }
    // a request that opens a window is answered before it is served, so its client never
    // waits for the window, and served before the next request is taken
    if (answersNothing) {
        if (call.isReplyRequired())
            bus.send(call.createReply());
        serve();
    } else {
        const QVariant answer = serve();
        if (call.isReplyRequired())
            bus.send(call.createReply(answer));
    }
    --waiting_;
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
