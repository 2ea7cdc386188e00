#pragma once
// The online test's seven-day rule and the stamp of the previous test.
#include <QDateTime>
#include <QString>

namespace MainWindow {

// Whether to go online: online, or offline with at least seven whole days since the stored
// time of the previous test (a value that cannot be read counts as that old).
bool GoOnline(bool online, const QString &storedLast, const QDateTime &now);
// The stored form of a test's time.
QString InternetStamp(const QDateTime &now);

// The time of the previous online test, which every test replaces ("Settings", "Internet" in the
// per-user store). A test a minute while offline would save the store each minute; the stamp is
// kept here for the next test of this run, and goes to the store at the first test, then when
// the stored one is an hour old or more, and at the end of the run.
class InternetStampKeeper {
public:
    InternetStampKeeper() = default;
    ~InternetStampKeeper();
    InternetStampKeeper(const InternetStampKeeper &) = delete;
    InternetStampKeeper &operator=(const InternetStampKeeper &) = delete;

    // The stored form of the previous test's time (the store's before this run's first test),
    // now replaced by now.
    QString exchange(const QDateTime &now);

    static constexpr qint64 SaveAfterSecs = 3600;

private:
    void save();
    QDateTime kept_;
    QDateTime saved_;
};

} // namespace MainWindow
