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
#include <memory>

class QFile;
class QSaveFile;

namespace Platform {

// The program folder and the per-user store hold personal data: owner only.
inline constexpr QFileDevice::Permissions PrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// A folder the program makes, with every missing folder above it: each one it makes is the
// owner's alone (0700) from the start, as the folders at start-up are; folders already there
// are left as they are. False, with the system's reason in *error, when the folder is not there
// afterwards. Every folder made in the program goes through here.
bool makeFolder(const QString &path, QString *error = nullptr);

// The folders the program keeps its files in (the program folder, the settings store). Below
// them nothing is written through a link, neither a file nor a folder on the way to it: the
// program makes no links there, so one found there was planted. The folders themselves may be
// links, where the user chose to keep them elsewhere.
void setKeptFolders(const QStringList &folders);
// The first link on the way to path: path itself when it is a link, else a folder between a kept
// folder and path. Empty when nothing on the way is a link.
QString linkOnTheWay(const QString &path);
// Why a write to path is refused for the link found on the way (English, as the system's
// reasons are).
QString linkRefusal(const QString &path, const QString &link);

// Replaces path with data. False, with the system's reason in *error, when anything failed; the
// old file is then untouched and no temporary file is left.
bool saveWhole(const QString &path, const QByteArray &data, QString *error = nullptr,
               QFileDevice::Permissions permissions = PrivateFile);

// saveWhole, and a failure reported to the user (once until the file saves again).
bool saveWholeReported(const QString &path, const QByteArray &data, QString *error = nullptr,
                       QFileDevice::Permissions permissions = PrivateFile);

// Copies from onto to the same way: to is replaced only by a whole copy.
bool copyWhole(const QString &from, const QString &to, QString *error = nullptr,
               QFileDevice::Permissions permissions = PrivateFile);

// A whole-file save written piece by piece (unpacked archives, long lists). Each write either
// puts all its bytes into the temporary file or fails the save: a short write (a nearly full
// disk) is retried once for the rest, and the second attempt tells the system's reason. After a
// failure further writes do nothing, and commit() fails, keeping the old file. A save neither
// committed nor cancelled is dropped with its owner.
class SaveStream {
public:
    explicit SaveStream(const QString &path, QFileDevice::Permissions permissions = PrivateFile);
    ~SaveStream();
    SaveStream(const SaveStream &) = delete;
    SaveStream &operator=(const SaveStream &) = delete;

    bool open();
    bool write(const char *data, qint64 size);
    bool write(const QByteArray &data) { return write(data.constData(), data.size()); }
    // Checks, flushes, syncs and renames onto the path. False keeps the old file.
    bool commit();
    void cancel();
    bool failed() const { return failed_; }
    const QString &error() const { return error_; }
    const QString &path() const { return path_; }

private:
    void fail(const QString &why);
    QString path_;
    QFileDevice::Permissions permissions_;
    std::unique_ptr<QSaveFile> file_;
    QString note_;
    QString error_;
    bool failed_ = false;
};

// A file filled in place by a stream of unknown end (a download's ".part" file, a log). Every
// write is whole or fails; nothing beyond limit bytes is written (limit < 0: no limit).
class GrowingFile {
public:
    explicit GrowingFile(const QString &path, QFileDevice::Permissions permissions = PrivateFile);
    ~GrowingFile();
    GrowingFile(const GrowingFile &) = delete;
    GrowingFile &operator=(const GrowingFile &) = delete;

    // Truncates unless append is set.
    bool open(bool append = false);
    bool write(const char *data, qint64 size);
    bool write(const QByteArray &data) { return write(data.constData(), data.size()); }
    // Flushes and syncs; false when anything written failed.
    bool finish();
    void close();
    // finish()es nothing: closes and deletes the file.
    void discard();
    qint64 size() const { return size_; }
    bool failed() const { return failed_; }
    const QString &error() const { return error_; }

private:
    QString path_;
    QFileDevice::Permissions permissions_;
    std::unique_ptr<QFile> file_;
    qint64 size_ = 0;
    QString error_;
    bool failed_ = false;
};

// A whole-file save for a writer that takes only a file name (the printer's PDF output): it
// writes to temporaryPath(), an owner-only file beside the path, and commit() checks what it
// left (not empty, and passing the form check when one is given), syncs it and renames it onto
// the path. Until then, and whenever commit() fails, the old file stays as it was; a temporary
// file that is not committed goes with its owner.
class WrittenBeside {
public:
    explicit WrittenBeside(const QString &path, QFileDevice::Permissions permissions = PrivateFile);
    ~WrittenBeside();
    WrittenBeside(const WrittenBeside &) = delete;
    WrittenBeside &operator=(const WrittenBeside &) = delete;

    // Makes the temporary file; false (with error()) when the folder takes no file.
    bool open();
    QString temporaryPath() const { return temp_; }
    // whole: a check of the written bytes (a PDF that ends in its end marker)
    bool commit(const std::function<bool(const QByteArray &)> &whole = {});
    void cancel();
    const QString &error() const { return error_; }

private:
    QString path_;
    QFileDevice::Permissions permissions_;
    QString temp_;
    QString note_;
    QString error_;
};

// A PDF as a printer writes it: its header first and its end marker last.
bool isWholePdf(const QByteArray &bytes);

// Appends data whole to path (a log line). False when not all of it was written; what a short
// write put there is cut off again, so a log never ends in half a line.
bool appendWhole(const QString &path, const QByteArray &data, QString *error = nullptr,
                 QFileDevice::Permissions permissions = PrivateFile);

// Temporary files that a save cut short by a crash left in folder ("Rovuzu.ini.Ab12Cd"): removed.
// names are the saved files' names, case-blind, wildcards allowed ("*.ini"); only a name followed
// by the six letters and digits of a temporary file goes. Call it only while no other instance
// can be saving.
int removeLeftoverTemporaries(const QString &folder, const QStringList &names);

// Unfinished saves. While a save's temporary file exists, a small note in the folder given here
// names the file being saved; the note goes when the save is committed or dropped. A crash
// leaves the note, and removeUnfinishedSaves at the next start removes the temporary files
// beside each noted file ("Times.xls.Ab12Cd"), wherever it was being written, and the notes.
// An empty folder (the default) keeps no notes. Call the removal only while no other instance
// can be saving, before any save of this run.
// setUnfinishedSavesFolder returns why no notes can be kept there (a link in its place), or empty.
QString setUnfinishedSavesFolder(const QString &folder);
int removeUnfinishedSaves(const QString &folder);

// The ".part" files that downloads cut short by a crash left in folder or its subfolders:
// removed (at start-up, before any download can run). Returns how many went.
int removeLeftoverParts(const QString &folder);

// The folder, its subfolders and every file in them made the owner's alone (0700 / 0600), as a
// folder left by an older version may still be open to others. Links are left as they are.
// Returns how many modes were changed. The folders in leave, and what they hold, are left as
// they are (a desktop's entries that the desktop reads as any user's program).
int makePrivate(const QString &folder, const QStringList &leave = {});

// The user is told of a failed save in the interface language. The core installs the sink at
// start-up; it shows the message. reportWriteFailure tells once for a file until a save of that
// file succeeds again, so that a full disk does not bring a box at every timer tick.
QString writeFailureText(const QString &path, const QString &reason, bool arabic);
void setWriteFailureSink(std::function<void(const QString &path, const QString &reason)> sink);
void reportWriteFailure(const QString &path, const QString &reason);
void noteWriteSucceeded(const QString &path);

} // namespace Platform
