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
    // A second start asks the running program, over its bus name, to show its main window (the
    // way a desktop program answers being started twice). False when it cannot be reached (no
    // bus: the lock file alone cannot carry the request).
    bool askRunningToShow(const QString &objectPath, const QString &interfaceName, const QString &method);

private:
    QString busName_;
    bool ownsName_ = false;
    std::unique_ptr<QLockFile> lock_;
};
