#pragma once
// A small main database of countries and cities for the city store tests, in the shape the
// program keeps them (upgrade columns included, enciphered location texts).
#include "core/cipher.h"
#include "engine/citysetup/cityhost.h"
#include "platform/system/paths.h"
#include "support/cityhost.h"
#include "support/printers.h"
#include "support/programfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

namespace CityFixture {

inline void exec(QSqlDatabase &db, const QString &sql, const QVariantList &params = {})
{
    QSqlQuery q(db);
    ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString() << " " << sql.toStdString();
    for (const QVariant &p : params)
        q.addBindValue(p);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString() << " " << sql.toStdString();
}

inline QString loc(const QString &plain) { return Security::EncryptString(plain, Security::LocationKey()); }

inline void createSchema(QSqlDatabase &db)
{
    exec(db,
         "CREATE TABLE Countries (ID INTEGER PRIMARY KEY, Country TEXT NOT NULL, SummerEnabled INTEGER, "
         "summerstart TEXT, summerend TEXT, TwilightDeg1 INTEGER, TwilightMin1 INTEGER, TwilightDeg2 INTEGER, "
         "TwilightMin2 INTEGER, Shafi INTEGER, CalcMethod INTEGER, SumFromMethod INTEGER, SumToMethod INTEGER, "
         "GMT REAL, CountryCode INTEGER, AreaCodes TEXT)");
    exec(db,
         "CREATE TABLE Cities (ID INTEGER PRIMARY KEY, CountryID INTEGER, City TEXT, Location TEXT, "
         "Altitude REAL, AltitudeMeter INTEGER, GMT REAL, AutoGMT INTEGER, Shafi INTEGER, TwilightDeg1 INTEGER, "
         "TwilightMin1 INTEGER, TwilightDeg2 INTEGER, TwilightMin2 INTEGER, CalcMethod INTEGER, "
         "SummerEnabled INTEGER, ArabicCity TEXT, AutoRef INTEGER, ForceRef INTEGER, dbTimeDiff REAL, "
         "FFajer INTEGER, FIsha INTEGER)");
}

// Saudi Arabia (standard values given), Jordan (no standard values yet), Spain (summer time).
inline void fill(QSqlDatabase &db)
{
    exec(db,
         "INSERT INTO Countries (ID, Country, SummerEnabled, summerstart, summerend, TwilightDeg1, TwilightMin1, "
         "TwilightDeg2, TwilightMin2, Shafi, CalcMethod, SumFromMethod, SumToMethod, GMT) VALUES "
         "(1, 'Saudi Arabia', 0, NULL, NULL, 19, 0, 0, 90, -1, 7, 0, 0, 3)");
    exec(db, "INSERT INTO Countries (ID, Country) VALUES (2, 'Jordan')");
    exec(db,
         "INSERT INTO Countries (ID, Country, SummerEnabled, summerstart, summerend, TwilightDeg1, TwilightMin1, "
         "TwilightDeg2, TwilightMin2, Shafi, CalcMethod, SumFromMethod, SumToMethod, GMT) VALUES "
         "(3, 'Spain', -1, '2000-03-26', '2000-10-29', 18, 0, 17, 0, -1, 1, 8, 8, 1)");
    const QString cols = "INSERT INTO Cities (ID, CountryID, City, ArabicCity, Location, Altitude, AltitudeMeter, GMT, "
                         "AutoGMT, AutoRef, ForceRef, Shafi, TwilightDeg1, TwilightMin1, TwilightDeg2, TwilightMin2, "
                         "CalcMethod, FFajer, FIsha, dbTimeDiff) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
    exec(db, cols,
         {10,
          1,
          "Makkah",
          QString::fromUtf8("مكة المكرمة"),
          loc("39:49:0E,21:25:0N,45:0E"),
          277,
          -1,
          3,
          0,
          -1,
          0,
          -1,
          18,
          0,
          18,
          0,
          0,
          90,
          90,
          0});
    exec(db, cols,
         {11, 2,          "Amman",    QVariant(), loc("35:56:0E,31:57:0N,30:0E"), 0, -1, 2, 0, 0, 0, -1, 18, 0, 17, 0,
          1,  QVariant(), QVariant(), QVariant()});
    exec(db, cols,
         {12, 3, "Madrid", "", loc("3:42:0W,40:25:0N,15:0W"), 667, -1, 1, 0, 0, -1, -1, 18, 0, 17, 0, 1, 0, 0, 0});
    exec(db, cols, {13, 2, "Zarqa", "", QVariant(), 0, -1, 2, 0, 0, 0, -1, 18, 0, 17, 0, 1, 0, 0, 0});
}

// Every row of both tables as text: what a failed save must leave alone.
inline QString dump(QSqlDatabase &db)
{
    QString out;
    for (const char *table : {"Countries", "Cities"}) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(QLatin1String(table)));
        while (q.next()) {
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i)
                out += r.value(i).toString() + u'|';
            out += u'\n';
        }
    }
    return out;
}

// A fresh program folder, a fixture database opened as the main connection, and the store's
// hooks answering from the test (boxes are recorded and answered with `answer`).
class Env {
public:
    // The shipped main database as the content build leaves it (empty when it was not built).
    static QString shippedDatabase() { return TestSupport::shippedFile(QStringLiteral("Rovuzu.db")); }

    // useShipped: a copy of the shipped main database when there is one (shipped() tells),
    // otherwise the small fixture.
    explicit Env(bool useShipped = false)
    {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("citytest"));
        const QString file = home.filePath(QStringLiteral("Rovuzu.db"));
        if (useShipped && !shippedDatabase().isEmpty() && QFile::copy(shippedDatabase(), file)) {
            QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
            shipped_ = true;
        }
        db.setDatabaseName(file);
        db.open();
        if (!shipped_) {
            createSchema(db);
            fill(db);
        }
        CitySetup::clearSourceNames();
        host.database_ = [this] { return db; };
        host.isArabic_ = [this] { return arabic; };
        host.sourceCountry_ = [this](int) { return country; };
        host.sourceCity_ = [this](int) { return city; };
        host.mbox_ = [this](const QString &prompt, int, int, int, const QString &title) {
            boxes << title + QStringLiteral(": ") + prompt;
            return answer;
        };
        host.utcOffset_ = [this](QString &name) {
            name += zoneName;
            return utcSeconds;
        };
    }
    ~Env()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("citytest"));
    }
    bool shipped() const { return shipped_; }
    // The name under which the shipped cities hold Makkah.
    QString makkahName()
    {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT City FROM Cities c JOIN Countries n ON n.ID = c.CountryID WHERE "
                              "n.Country = 'Saudi Arabia' AND City IN ('Makkah', 'Mecca') ORDER BY City DESC"));
        return q.next() ? q.value(0).toString() : QStringLiteral("Makkah");
    }
    TestSupport::FreshProgramFolder home;
    // the store's seams, answering from the fields below
    TestSupport::CityTestHost host;
    QSqlDatabase db;
    bool shipped_ = false;
    bool arabic = false;
    QString country, city;
    QStringList boxes;
    int answer = 7;
    QString zoneName = QStringLiteral("Arab Standard Time");
    int utcSeconds = 3 * 3600;
};

} // namespace CityFixture
