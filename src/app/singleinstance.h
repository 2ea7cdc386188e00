#pragma once
// One running Rovuzu per program folder: the first start holds a lock file there.
#include <QLockFile>
#include <QString>

#include <memory>

class SingleInstance {
public:
    explicit SingleInstance(const QString &programFolder);
    // True when another running process holds the lock.
    bool otherIsRunning();

private:
    std::unique_ptr<QLockFile> lock_;
};
