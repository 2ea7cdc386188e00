#pragma once
// One running Rovuzu: where a session bus exists, the one that owns the program's bus name;
// without a bus, the one that holds the lock file in the program folder.
#include <QLockFile>
#include <QString>

#include <memory>

class SingleInstance {
public:
    SingleInstance(const QString &programFolder, const QString &busName = QString());
    // True when another running process holds the bus name (or, without a bus, the lock).
    bool otherIsRunning();
    bool ownsBusName() const { return ownsName_; }

private:
    QString busName_;
    bool ownsName_ = false;
    std::unique_ptr<QLockFile> lock_;
};
