#include "core/database/outbox.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace Outbox {

namespace {
QString kindText(Kind kind) { return kind == Kind::SMS ? QStringLiteral("SMS") : QStringLiteral("Email"); }
} // namespace

bool Store::ensureTable()
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.isOpen()) {
        error_ = QStringLiteral("the main database is not open");
        return false;
    }
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS Outbox (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                               "Kind TEXT NOT NULL, Message TEXT NOT NULL, Queued TEXT NOT NULL)"))) {
        error_ = q.lastError().text();
        return false;
    }
    return true;
}

bool Store::add(Kind kind, const QString &message, const QDateTime &queued, qint64 *id)
{
    if (!ensureTable())
        return false;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("INSERT INTO Outbox (Kind, Message, Queued) VALUES (?, ?, ?)"));
    q.addBindValue(kindText(kind));
    q.addBindValue(message);
    q.addBindValue(queued.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    if (!q.exec()) {
        error_ = q.lastError().text();
        return false;
    }
    if (id)
        *id = q.lastInsertId().toLongLong();
    return true;
}

QList<Item> Store::pending(Kind kind) const
{
    QList<Item> out;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.isOpen() || !db.tables().contains(QStringLiteral("Outbox"), Qt::CaseInsensitive))
        return out;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT ID, Message, Queued FROM Outbox WHERE Kind = ? ORDER BY ID"));
    q.addBindValue(kindText(kind));
    if (!q.exec()) {
        error_ = q.lastError().text();
        return out;
    }
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString(),
                    QDateTime::fromString(q.value(2).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    return out;
}

bool Store::remove(qint64 id)
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.isOpen())
        return false;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM Outbox WHERE ID = ?"));
    q.addBindValue(id);
    if (!q.exec()) {
        error_ = q.lastError().text();
        return false;
    }
    return true;
}

} // namespace Outbox
