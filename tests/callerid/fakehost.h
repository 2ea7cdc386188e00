/*
 * Stands in for the program behind the caller ID: the model under test reads its country, language
 * and phone book from here, and what it shows, plays or asks ends up in lists that a test reads
 * afterwards. The answers are public members, so a test changes them between two calls. The
 * database connection is shared by name within the process and outlives the object, so a test has
 * to start with clear().
 */
#pragma once
// The caller ID's view of the program for its tests: an SQLite main database in the program
// folder with the PhoneBook and Countries tables, and everything the window would show or play
// recorded.
#include "callerid/cid.h"

#include "platform/system/userstore.h"
#include "support/testmain.h"

#include <QSqlQuery>
#include <QStringList>

struct Balloon {
    QString title, text;
};

class FakeHost : public CallerId::CallerIdHost {
public:
    explicit FakeHost(const QString &connection = QStringLiteral("cidtest")) : connection_(connection)
    {
        // Qt keeps connections by name for the whole process. A second host with the same name
        // finds the first one's connection and skips creating the tables.
        if (!QSqlDatabase::contains(connection_)) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
            db.setDatabaseName(TestSupport::runProgramFolder() + QStringLiteral("/") + connection_
                               + QStringLiteral(".db"));
            db.open();
            QSqlQuery q(db);
            // With AUTOINCREMENT SQLite does not give the ID of a deleted entry to a new one.
            q.exec(QStringLiteral("CREATE TABLE PhoneBook (ID INTEGER CONSTRAINT PH_PK PRIMARY KEY AUTOINCREMENT, "
                                  "PhoneNo TEXT NOT NULL, Name TEXT NOT NULL, PhoneInfo INTEGER NOT NULL)"));
            q.exec(QStringLiteral("CREATE TABLE Countries (ID INTEGER PRIMARY KEY, Country TEXT NOT NULL, "
                                  "CountryCode INTEGER, AreaCodes TEXT)"));
        }
    }
    // Empties the tables, the records and the saved options. The answers, such as country and
    // arabicUi, keep their values.
    void clear()
    {
        QSqlQuery q(database());
        q.exec(QStringLiteral("DELETE FROM PhoneBook"));
        q.exec(QStringLiteral("DELETE FROM Countries"));
        balloons.clear();
        reports.clear();
        played.clear();
        Platform::DeleteSetting(Platform::AppName, QStringLiteral("CIDOptions"));
    }
    void addCountry(const QString &name, qint64 code, const QString &areas)
    {
        QSqlQuery q(database());
        q.prepare(QStringLiteral("INSERT INTO Countries (Country, CountryCode, AreaCodes) VALUES (?, ?, ?)"));
        q.addBindValue(name);
        q.addBindValue(code);
        q.addBindValue(areas);
        q.exec();
    }
    // Writes the row as given, past the checks and trimming of the model's Update, so a test can
    // store a name with spaces around it.
    void addPhone(const QString &no, const QString &name, int info)
    {
        QSqlQuery q(database());
        q.prepare(QStringLiteral("INSERT INTO PhoneBook (PhoneNo, Name, PhoneInfo) VALUES (?, ?, ?)"));
        q.addBindValue(no);
        q.addBindValue(name);
        q.addBindValue(info);
        q.exec();
    }

    bool arabic() override { return arabicUi; }
    QString currentCountry() override { return country; }
    QSqlDatabase database() override { return QSqlDatabase::database(connection_); }
    void balloon(const QString &title, const QString &text) override { balloons.append({title, text}); }
    bool playerBusy() override { return busy; }
    void play(const QString &file, int volume) override { played << QStringLiteral("%1@%2").arg(file).arg(volume); }
    void report(const QString &title, const QString &text) override { reports << title + QStringLiteral("|") + text; }
    // Questions go into the same list as reports, marked by ?, so their order among each other can
    // be checked.
    bool askYesNo(const QString &prompt) override
    {
        reports << QStringLiteral("?|") + prompt;
        return yes;
    }
    QStringList serialDevices() override { return devices; }

    bool arabicUi = false;
    bool busy = false;
    bool yes = true;
    QString country = QStringLiteral("Saudi Arabia");
    QStringList devices;
    QList<Balloon> balloons;
    QStringList reports;
    QStringList played;

private:
    QString connection_;
};
