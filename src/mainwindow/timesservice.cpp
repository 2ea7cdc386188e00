#include "mainwindow/timesservice.h"

#include <QMetaObject>

TimesService::TimesService(Times &times, QObject *parent) : QObject(parent), times_(times) {}

bool TimesService::registerObject(QDBusConnection bus)
{
    return bus.isConnected() && bus.registerObject(ObjectPath, this, QDBusConnection::ExportAllSlots);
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

void TimesService::TranslateWord(const QString &w)
{
    times_.Class_Initialize();
    if (!times_.isStarted()) {
        times_.TranslateWord(w); // only kept for the end of start-up
        return;
    }
    QMetaObject::invokeMethod(this, [this, w] { times_.TranslateWord(w); }, Qt::QueuedConnection);
}

void TimesService::PopUp()
{
    times_.Class_Initialize();
    if (!times_.isStarted()) {
        times_.PopUp();
        return;
    }
    QMetaObject::invokeMethod(this, [this] { times_.PopUp(); }, Qt::QueuedConnection);
}
