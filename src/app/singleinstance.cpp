#include "app/singleinstance.h"

#include <QDir>

SingleInstance::SingleInstance(const QString &programFolder)
    : lock_(std::make_unique<QLockFile>(programFolder + QStringLiteral("/.rovuzu.lock")))
{
    lock_->setStaleLockTime(0); // a lock is stale only when its process is gone
}

bool SingleInstance::otherIsRunning()
{
    if (lock_->isLocked())
        return false;
    return !lock_->tryLock(0);
}
