/*
 * Builds small in-memory SQLite databases for the library tests. Stories holds the dictionary
 * tables and Books the book tables; each opens its own database through memoryDb, creates its
 * schema in the constructor and then takes rows through short insert methods. Statements with
 * values go through exec, which binds them by position, so texts with quotes or Arabic letters
 * need no escaping. Tests pass the public db member on to the code they examine.
 */
#pragma once
// Small dictionary and books databases, made fresh for each test from the rows below.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QUuid>
#include <QVariantList>

#include <gtest/gtest.h>

namespace Fixture {

// An in-memory SQLite database belongs to its connection. The random connection name keeps
// fixtures apart, since adding a connection under a name already in use would replace the earlier
// one.
inline QSqlDatabase memoryDb()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QUuid::createUuid().toString());
    db.setDatabaseName(QStringLiteral(":memory:"));
    db.open();
    return db;
}

// The ASSERT macros need a function returning void. A failure here is recorded and leaves this
// helper, but the calling test carries on with its next statement.
inline void exec(QSqlDatabase &db, const QString &sql, const QVariantList &params = {})
{
    QSqlQuery q(db);
    ASSERT_TRUE(q.prepare(sql)) << qPrintable(sql) << qPrintable(q.lastError().text());
    for (const QVariant &p : params)
        q.addBindValue(p);
    ASSERT_TRUE(q.exec()) << qPrintable(sql) << qPrintable(q.lastError().text());
}

// The stories database's dictionary tables. An Arabic row links to an English row as the
// shipped content does: ptr is the row's own ID combined (XOR) with the other row's ID.
struct Stories {
    QSqlDatabase db = memoryDb();
    Stories()
    {
        exec(db, QStringLiteral("CREATE TABLE ArabicWords (ID INTEGER PRIMARY KEY, txtAra TEXT, ptr REAL)"));
        exec(db, QStringLiteral("CREATE TABLE EnglishWords (ID INTEGER PRIMARY KEY, txtEng TEXT, ptr REAL)"));
        exec(db, QStringLiteral("CREATE TABLE Verbs (Present TEXT, Past TEXT, PastParticiple TEXT, Arabic TEXT)"));
        exec(db,
             QStringLiteral("CREATE TABLE UserDic (ID INTEGER PRIMARY KEY AUTOINCREMENT, ArabicWord TEXT NOT NULL, "
                            "EnglishWord TEXT NOT NULL)"));
    }
    void arabic(int id, const QString &text, int englishId)
    {
        // With id 1 and englishId 12 the stored ptr is 1 ^ 12 = 13. A reader recovers the partner
        // as 13 ^ 1 = 12, so ptr is of use only together with the row's own ID.
        exec(db, QStringLiteral("INSERT INTO ArabicWords VALUES (?, ?, ?)"), {id, text, double(id ^ englishId)});
    }
    void english(int id, const QString &text, int arabicId)
    {
        exec(db, QStringLiteral("INSERT INTO EnglishWords VALUES (?, ?, ?)"), {id, text, double(id ^ arabicId)});
    }
    void user(int id, const QString &arabicWord, const QString &englishWord)
    {
        // The ID is given explicitly in spite of AUTOINCREMENT, because tests compare search keys
        // that are made from it.
        exec(db, QStringLiteral("INSERT INTO UserDic VALUES (?, ?, ?)"), {id, arabicWord, englishWord});
    }
};

// The books database: Books, Titles, Hadeeths.
struct Books {
    QSqlDatabase db = memoryDb();
    Books()
    {
        exec(db, QStringLiteral("CREATE TABLE Books (BookNo INTEGER PRIMARY KEY, name TEXT, Author TEXT)"));
        exec(db,
             QStringLiteral("CREATE TABLE Titles (TitleID INTEGER PRIMARY KEY, BookNo INTEGER, Title TEXT, "
                            "Description TEXT, Vol INTEGER, ktb INTEGER, bab INTEGER, subbab INTEGER)"));
        // The key is the pair of book and unit number, so two books may use the same HadeethID.
        exec(db,
             QStringLiteral("CREATE TABLE Hadeeths (HadeethID INTEGER NOT NULL, BookNo INTEGER NOT NULL, "
                            "TitleID INTEGER, Hadeeth TEXT, Tashkeel TEXT, wIndex TEXT, HadeethNo INTEGER, "
                            "PRIMARY KEY (BookNo, HadeethID))"));
    }
    void book(int no, const QString &name, const QString &author = QString())
    {
        exec(db, QStringLiteral("INSERT INTO Books VALUES (?, ?, ?)"), {no, name, author});
    }
    void title(int id, int book, const QString &title, int vol, int ktb, int bab, int subbab,
               const QVariant &description = QVariant())
    {
        exec(db, QStringLiteral("INSERT INTO Titles VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             {id, book, title, description, vol, ktb, bab, subbab});
    }
    // The optional values default to null variants and are stored as NULL, which differs from an
    // empty text. HadeethNo is not in the insert, so it is NULL too.
    void unit(int id, int book, int title, const QString &text, const QVariant &tashkeel = QVariant(),
              const QVariant &wIndex = QVariant())
    {
        exec(db,
             QStringLiteral("INSERT INTO Hadeeths (HadeethID, BookNo, TitleID, Hadeeth, Tashkeel, wIndex) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             {id, book, title, text, tashkeel, wIndex});
    }
    int count(const QString &sql)
    {
        QSqlQuery q(db);
        q.exec(sql);
        // A failed query or one without rows gives -1, so it cannot be mistaken for a true count
        // of 0.
        return q.next() ? q.value(0).toInt() : -1;
    }
};

} // namespace Fixture
