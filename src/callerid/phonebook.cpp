/*
 * Turns phone book requests into SQL and result rows back into entries. The entry readers share
 * kColumns and EntryOf, which must agree on column order, and Search builds its condition and its
 * bound values side by side. A failing SELECT goes through fail() to the report callback, while
 * Save and Remove hand their error text back to the caller. Save first calls Find to choose
 * between changing a row and adding one.
 */
#include "callerid/phonebook.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace CallerId {

namespace {

// A LIKE pattern whose own text matches only itself: "\" escapes the wildcards.
QString Escaped(QString text)
{
    // The backslash has to be doubled first: done last, it would turn the "\%" made from "%" into
    // "\\%", a literal backslash followed by a live wildcard. "5%_" becomes "5\%\_".
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u'%', QStringLiteral("\\%"));
    text.replace(u'_', QStringLiteral("\\_"));
    return text;
}

PhoneEntry EntryOf(const QSqlQuery &q)
{
    PhoneEntry e;
    e.ID = q.value(0).toLongLong();
    e.PhoneNo = q.value(1).toString();
    e.Name = q.value(2).toString();
    e.PhoneInfo = q.value(3).toInt();
    return e;
}

const QString kColumns = QStringLiteral("SELECT ID, PhoneNo, Name, PhoneInfo FROM PhoneBook WHERE ");

} // namespace

void PhoneBook::fail(const QString &text) const
{
    // The callback defaults to empty, and calling an empty std::function throws.
    if (report_)
        report_(QStringLiteral("SQL Select"), text);
}

bool PhoneBook::Lookup(const QString &number, bool positiveOnly, PhoneEntry &out) const
{
    QSqlQuery q(db_());
    q.prepare(kColumns + QStringLiteral("PhoneNo = ?")
              + (positiveOnly ? QStringLiteral(" AND PhoneInfo > 0") : QString()) + QStringLiteral(" ORDER BY ID"));
    q.addBindValue(number);
    if (!q.exec()) {
        fail(q.lastError().text());
        return false;
    }
    if (!q.next())
        return false;
    out = EntryOf(q);
    // Only this method trims the name; Search and Find return it as stored.
    out.Name = out.Name.trimmed();
    return true;
}

QList<PhoneEntry> PhoneBook::Search(SearchMode mode, const QString &name, const QString &number) const
{
    QString where;
    // Values are bound by position, so each mode must add exactly as many, in the same order, as
    // its condition has "?".
    QVariantList params;
    const QString like = QStringLiteral("Name LIKE ? ESCAPE '\\'");
    const QString n = Escaped(name);
    switch (mode) {
    case SearchMode::PhoneNo:
        where = QStringLiteral("PhoneNo = ?");
        params << number;
        break;
    case SearchMode::Normal:
        where = like;
        params << u'%' + n + u'%';
        break;
    case SearchMode::Exact:
        where = QStringLiteral("(Name = ? OR %1 OR %1 OR %1)").arg(like);
        // The first value is compared with "=", which knows no wildcards, so it stays unescaped.
        // The three patterns find the name at the start, at the end or in the middle: "Ali" finds
        // "Ali Omar", "Omar Ali" and "Abu Ali Omar", but not "Alia".
        params << name << n + QStringLiteral(" %") << QStringLiteral("% ") + n
               << QStringLiteral("% ") + n + QStringLiteral(" %");
        break;
    case SearchMode::AllWords:
    case SearchMode::AnyWord: {
        const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
        QStringList parts;
        for (const QString &w : words) {
            parts << like;
            params << u'%' + Escaped(w) + u'%';
        }
        // A blank name leaves no words, and "()" would be invalid SQL, so one "%" pattern is used
        // instead.
        if (parts.isEmpty()) {
            parts << like;
            params << QStringLiteral("%");
        }
        where =
            u'(' + parts.join(mode == SearchMode::AllWords ? QStringLiteral(" AND ") : QStringLiteral(" OR ")) + u')';
        break;
    }
    case SearchMode::StartWord:
        where = QStringLiteral("(%1 OR %1)").arg(like);
        // "Al" finds "Ali" and "Omar Ali": the text begins the name or follows a blank.
        params << n + u'%' << QStringLiteral("% ") + n + u'%';
        break;
    case SearchMode::EndWord:
        where = QStringLiteral("(%1 OR %1)").arg(like);
        params << u'%' + n << u'%' + n + QStringLiteral(" %");
        break;
    }
    QSqlQuery q(db_());
    q.prepare(kColumns + where + QStringLiteral(" ORDER BY ID"));
    for (const QVariant &p : params)
        q.addBindValue(p);
    QList<PhoneEntry> out;
    if (!q.exec()) {
        fail(q.lastError().text());
        return out;
    }
    // The statement has no limit of its own; the size is tested before next(), and further matches
    // are dropped without notice.
    while (out.size() < MaxListed && q.next())
        out << EntryOf(q);
    return out;
}

bool PhoneBook::Find(qint64 id, PhoneEntry &out) const
{
    QSqlQuery q(db_());
    q.prepare(kColumns + QStringLiteral("ID = ?"));
    q.addBindValue(id);
    if (!q.exec()) {
        fail(q.lastError().text());
        return false;
    }
    if (!q.next())
        return false;
    out = EntryOf(q);
    return true;
}

bool PhoneBook::Save(PhoneEntry &entry, QString &error) const
{
    QSqlQuery q(db_());
    PhoneEntry existing;
    // An entry whose row no longer exists is added again and gets a new ID.
    const bool update = entry.ID >= 0 && Find(entry.ID, existing);
    if (update) {
        q.prepare(QStringLiteral("UPDATE PhoneBook SET PhoneNo = ?, PhoneInfo = ?, Name = ? WHERE ID = ?"));
    } else {
        q.prepare(QStringLiteral("INSERT INTO PhoneBook (PhoneNo, PhoneInfo, Name) VALUES (?, ?, ?)"));
    }
    // Both statements take these three values in the same order; only the UPDATE needs the ID as a
    // fourth.
    q.addBindValue(entry.PhoneNo);
    q.addBindValue(entry.PhoneInfo);
    q.addBindValue(entry.Name);
    if (update)
        q.addBindValue(entry.ID);
    if (!q.exec()) {
        error = q.lastError().text();
        return false;
    }
    if (!update)
        entry.ID = q.lastInsertId().toLongLong();
    return true;
}

bool PhoneBook::Remove(qint64 id, QString &error) const
{
    QSqlQuery q(db_());
    q.prepare(QStringLiteral("DELETE FROM PhoneBook WHERE ID = ?"));
    q.addBindValue(id);
    // Deleting an ID that has no row still counts as success.
    if (!q.exec()) {
        error = q.lastError().text();
        return false;
    }
    return true;
}

QList<CountryRow> PhoneBook::CountriesByCode(qint64 code) const
{
    QList<CountryRow> out;
    QSqlQuery q(db_());
    q.prepare(QStringLiteral("SELECT Country, CountryCode, AreaCodes FROM Countries WHERE CountryCode = ?"));
    q.addBindValue(code);
    if (!q.exec()) {
        fail(q.lastError().text());
        return out;
    }
    while (q.next())
        out << CountryRow{q.value(0).toString(), q.value(1).toLongLong(), q.value(2).toString()};
    return out;
}

QList<CountryRow> PhoneBook::CountriesByName(const QString &name, bool &failed) const
{
    // Both an error and an unknown name give an empty list; this flag tells them apart.
    failed = false;
    QList<CountryRow> out;
    QSqlQuery q(db_());
    q.prepare(QStringLiteral("SELECT Country, CountryCode, AreaCodes FROM Countries WHERE Country = ?"));
    q.addBindValue(name);
    if (!q.exec()) {
        failed = true;
        fail(q.lastError().text());
        return out;
    }
    while (q.next())
        out << CountryRow{q.value(0).toString(), q.value(1).toLongLong(), q.value(2).toString()};
    return out;
}

} // namespace CallerId
