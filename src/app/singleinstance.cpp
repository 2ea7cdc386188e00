#include "app/singleinstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>

SingleInstance::SingleInstance(const QString &programFolder, const QString &busName)
    : busName_(busName),
      lock_(std::make_unique<QLockFile>(programFolder + QStringLiteral("/.rovuzu.lock")))
{
    lock_->setStaleLockTime(0); // a lock is stale only when its process is gone
}

bool SingleInstance::otherIsRunning()
{
    if (ownsName_ || lock_->isLocked())
        return false;
    if (!busName_.isEmpty()) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected() && bus.interface()) {
            const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
                bus.interface()->registerService(busName_, QDBusConnectionInterface::DontQueueService,
                                                 QDBusConnectionInterface::DontAllowReplacement);
            if (reply.isValid()) {
                ownsName_ = reply.value() == QDBusConnectionInterface::ServiceRegistered;
                return !ownsName_;
            }
        }
    }
    return !lock_->tryLock(0);
}
