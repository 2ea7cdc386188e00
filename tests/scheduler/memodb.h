#pragma once
// A memo table in a real SQLite file of its own, shaped as the main database's, and actions that
// record what the memo scheduler asked for.
#include "core/database/memotable.h"
#include "core/database/outbox.h"
#include "platform/system/clock.h"
#include "scheduler/memos.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

struct MemoDb {
    explicit MemoDb(const QString &name) : name(name)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(dir.filePath(QStringLiteral("Rovuzu.db")));
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(MemoTable::CreateStatement()));
        for (const MemoTable::AddedColumn &c : MemoTable::AddedColumns)
            EXPECT_TRUE(q.exec(QStringLiteral("ALTER TABLE Memos ADD COLUMN %1 %2")
                                   .arg(QString::fromLatin1(c.name), QString::fromLatin1(c.type))));
    }
    ~MemoDb()
    {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }

    // A memo row as the editor writes it: every column given, Done 0, unless `columns` says more.
    void add(const QString &mDate, const QString &note, QVariantMap columns = {})
    {
        QVariantMap row{{"mDate", mDate}, {"Notify", 1},    {"Sound", 0},    {"Done", 0},
                        {"Note", note},   {"Program", ""},  {"Shutdown", 0}, {"SMS", 0},
                        {"Email", 0},     {"Occurring", 0}, {"Quran", 0},    {"StrictDate", 0}};
        for (auto it = columns.cbegin(); it != columns.cend(); ++it)
            row[it.key()] = it.value();
        QStringList names, marks;
        QVariantList values;
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
            values << it.value(); // a null value: a row older than that column
        }
        QSqlQuery q(QSqlDatabase::database(name));
        ASSERT_TRUE(
            q.prepare(QStringLiteral("INSERT INTO Memos (%1) VALUES (%2)").arg(names.join(','), marks.join(','))));
        for (const QVariant &v : values)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }

    // "mDate Done" of every row with that note, in date order.
    QStringList rows(const QString &note) const
    {
        QSqlQuery q(QSqlDatabase::database(name));
        q.prepare(QStringLiteral("SELECT mDate, Done FROM Memos WHERE Note = ? ORDER BY mDate"));
        q.addBindValue(note);
        q.exec();
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + QStringLiteral(" ") + q.value(1).toString();
        return out;
    }

    QTemporaryDir dir;
    QString name;
};

struct RecordingMemoActions : MemoActions {
    QStringList balloons;                       // "title|body"
    QList<std::pair<QDateTime, QString>> fired; // when each balloon came, and its body
    int beeps = 0;
    QList<QStringList> programs; // program first, then its arguments
    bool programStarts = true;
    int quranOn = 0;
    int powerOffs = 0;
    bool powerOffAccepted = true;
    int programEnds = 0;
    bool cityPrompts = false;
    QStringList logs;

    void showBalloon(const QString &title, const QString &body) override
    {
        balloons << title + u'|' + body;
        fired.append({Platform::clock().now(), body});
    }
    void beep() override { ++beeps; }
    bool startProgram(const QString &program, const QStringList &arguments) override
    {
        programs << (QStringList{program} + arguments);
        return programStarts;
    }
    void readQuran() override { ++quranOn; }
    // answered at once, or kept in `unanswered` as a login manager that has not answered yet
    bool answerAtOnce = true;
    std::function<void(bool, const QString &)> unanswered;
    void powerOff(std::function<void(bool, const QString &)> done) override
    {
        ++powerOffs;
        if (answerAtOnce)
            done(powerOffAccepted, QString());
        else
            unanswered = std::move(done);
    }
    void endProgram() override { ++programEnds; }
    bool cityPromptsRunning() const override { return cityPrompts; }
    void log(const QString &text) override { logs << text; }
    QStringList failures; // the notes shown for failed actions
    bool arabicNotes = false;
    void actionFailed(const QString &text) override { failures << text; }
    bool arabic() const override { return arabicNotes; }

    QStringList bodies() const
    {
        QStringList out;
        for (const QString &b : balloons)
            out << b.section(u'|', 1);
        return out;
    }
};
