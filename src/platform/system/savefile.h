#pragma once
// Whole-file saves that never lose the old content. The new bytes go into a temporary file
// beside the target; every write, the flush and the sync to disk are checked, and only then is
// the temporary file renamed over the old one. QSaveFile alone is not enough: a write error
// that shows up only when its buffer is flushed in commit() is not seen by it, and a full disk
// then turns the old file into an empty one.
#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>

#include <functional>

class QSaveFile;

namespace Platform {

// The program folder and the per-user store hold personal data: owner only.
inline constexpr QFileDevice::Permissions PrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Replaces path with data. False, with the system's reason in *error, when anything failed; the
// old file is then untouched and no temporary file is left.
bool saveWhole(const QString &path, const QByteArray &data, QString *error = nullptr,
               QFileDevice::Permissions permissions = PrivateFile);

// For writers that stream into a QSaveFile of their own: checks the writer's state, flushes and
// syncs, then commits; on any failure cancels so that the old file stays. The caller must have
// checked the size returned by each write() (or left the error to f.error()).
bool finishSave(QSaveFile &f, QString *error = nullptr);

// Temporary files that a save cut short by a crash left in folder ("Rovuzu.ini.Ab12Cd"): removed.
// names are the saved files' names, case-blind, wildcards allowed ("*.ini"); only a name followed
// by the six letters and digits of a temporary file goes. Call it only while no other instance
// can be saving.
int removeLeftoverTemporaries(const QString &folder, const QStringList &names);

// The user is told of a failed save in the interface language. The core installs the sink at
// start-up; it shows the message. reportWriteFailure tells once for a file until a save of that
// file succeeds again, so that a full disk does not bring a box at every timer tick.
QString writeFailureText(const QString &path, const QString &reason, bool arabic);
void setWriteFailureSink(std::function<void(const QString &path, const QString &reason)> sink);
void reportWriteFailure(const QString &path, const QString &reason);
void noteWriteSucceeded(const QString &path);

} // namespace Platform
