#include "app/singleinstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>

SingleInstance::SingleInstance(const QString &programFolder, const QString &busName)
    : busName_(busName), lock_(std::make_unique<QLockFile>(programFolder + QStringLiteral("/.rovuzu.lock")))
{
    lock_->setStaleLockTime(0); // a lock is stale only when its process is gone
}

bool SingleInstance::otherIsRunning()
{
    if (ownsName_ || lock_->isLocked())
        return false;
    // the folder first, however this copy was started: a copy without a bus holds only the lock,
    // and two copies on one folder would both send what waits in its outbox
    if (!lock_->tryLock(0)) {
        folderHeld_ = true;
        return true;
    }
    if (!busName_.isEmpty()) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected() && bus.interface()) {
            const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
                busName_, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
            if (reply.isValid()) {
                ownsName_ = reply.value() == QDBusConnectionInterface::ServiceRegistered;
                if (!ownsName_)
                    lock_->unlock(); // the session's copy runs on another folder: this one stays free
                return !ownsName_;
            }
        }
    }
    return false;
}

bool SingleInstance::askRunningToShow(const QString &objectPath, const QString &interfaceName, const QString &method)
{
    if (busName_.isEmpty() || ownsName_)
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // the running program answers before it opens the window, so the wait is short; it may be
    // inside a long start-up step, hence the limit
    QDBusMessage call = QDBusMessage::createMethodCall(busName_, objectPath, interfaceName, method);
    call.setAutoStartService(false); // an owner that has just ended is not started again by this
    const QDBusMessage reply = bus.call(call, QDBus::Block, 10000);
    return reply.type() == QDBusMessage::ReplyMessage;
}
