#pragma once
// One running Rovuzu per session and per program folder: every copy holds the lock file of its
// program folder, and where a session bus exists the running one also owns the program's bus
// name. A second start finds either taken.
#include <QLockFile>
#include <QString>

#include <memory>

class SingleInstance {
public:
    SingleInstance(const QString &programFolder, const QString &busName = QString());
    // True when another running process holds the program folder's lock or the bus name.
    bool otherIsRunning();
    // The program folder's lock was held by another copy (found by otherIsRunning).
    bool folderHeldByOther() const { return folderHeld_; }
    // A second start asks the running program, over its bus name, to show its main window (the
    // way a desktop program answers being started twice). False when it cannot be reached (no
    // bus: the lock file alone cannot carry the request).
    bool askRunningToShow(const QString &objectPath, const QString &interfaceName, const QString &method);

private:
    QString busName_;
    bool ownsName_ = false;
    bool folderHeld_ = false;
    std::unique_ptr<QLockFile> lock_;
};
