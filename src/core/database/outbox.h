#pragma once
// The outgoing SMS and e-mail messages that wait for the notifier: the table `Outbox` of the main
// database, one row per message. Whoever has a message to send (the memo scheduler) adds it; the
// notifier reads the waiting ones of its kind, oldest first, sends each and removes it only once
// it was sent, so a message survives a failed send and the end of the program.
//
//   Outbox (ID INTEGER PRIMARY KEY AUTOINCREMENT, Kind TEXT NOT NULL  -- "SMS" or "Email"
//           , Message TEXT NOT NULL, Queued TEXT NOT NULL)             -- "yyyy-MM-dd HH:mm:ss"
//
// The table is made by the first add when it is missing.
#include <QDateTime>
#include <QList>
#include <QString>

namespace Outbox {

enum class Kind { SMS, Email };

struct Item {
    qint64 id = 0;
    QString message;
    QDateTime queued;
};

class Store {
public:
    // connectionName: the open QSqlDatabase connection of the main database.
    explicit Store(QString connectionName) : connection_(std::move(connectionName)) {}

    // Adds one message, unchanged, after those waiting; *id gets its row's ID. False (with
    // error()) when it could not be kept.
    bool add(Kind kind, const QString &message, const QDateTime &queued, qint64 *id = nullptr);
    // The waiting messages of a kind, oldest first.
    QList<Item> pending(Kind kind) const;
    // A message sent: it leaves the store.
    bool remove(qint64 id);

    QString error() const { return error_; }

private:
    bool ensureTable();
    QString connection_;
    mutable QString error_;
};

} // namespace Outbox
