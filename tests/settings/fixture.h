#pragma once
// A program folder of its own, a small main database and quiet services for each test.
#include "core/msgbox.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"
#include "settings/services.h"
#include "settings/setupmodel.h"
#include "support/programfolder.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        Settings::services() = Settings::Services{};
        Settings::SetupModel::volumeSource() = [] { return QList<Settings::SetupModel::Volume>(); };
        Common::ClearRecentBoxes();
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("settings-test"));
        db.setDatabaseName(home.filePath("Rovuzu.db"));
        ASSERT_TRUE(db.open());
        exec("CREATE TABLE Countries (ID INTEGER PRIMARY KEY, Country TEXT NOT NULL, SummerEnabled INTEGER)");
        exec("CREATE TABLE Cities (ID INTEGER PRIMARY KEY, CountryID INTEGER, City TEXT, Location TEXT, "
             "Altitude REAL, AltitudeMeter INTEGER, GMT REAL, AutoGMT INTEGER, Shafi INTEGER, "
             "TwilightDeg1 INTEGER, TwilightMin1 INTEGER, TwilightDeg2 INTEGER, TwilightMin2 INTEGER, "
             "CalcMethod INTEGER, SummerEnabled INTEGER)");
        exec("CREATE TABLE \"GPS-Final\" (Country TEXT, City TEXT, Altitude REAL, Longitude TEXT, "
             "Latitude TEXT, ref TEXT)");
        Settings::services().mainDatabase = [this] { return db; };
    }
    void TearDown() override
    {
        Settings::services() = Settings::Services{};
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("settings-test"));
    }
    void exec(const QString &sql, const QVariantList &params = {})
    {
        QSqlQuery q(db);
        ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
        for (const QVariant &p : params)
            q.addBindValue(p);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString() << " " << sql.toStdString();
    }
    int scalar(const QString &sql, const QVariantList &params = {})
    {
        QSqlQuery q(db);
        q.prepare(sql);
        for (const QVariant &p : params)
            q.addBindValue(p);
        if (!q.exec() || !q.next())
            return -1;
        return q.value(0).toInt();
    }
    void addCountry(int id, const QString &name) { exec("INSERT INTO Countries (ID, Country) VALUES (?, ?)", {id, name}); }
    void addCity(int id, int country, const QString &name)
    {
        exec("INSERT INTO Cities (ID, CountryID, City) VALUES (?, ?, ?)", {id, country, name});
    }
    // Two countries with a few cities, enough for the location choice.
    void standardPlaces()
    {
        addCountry(1, "Syria");
        addCountry(2, "Egypt");
        addCountry(3, "Cote d'Ivoire");
        addCity(10, 1, "Hama");
        addCity(11, 1, "Aleppo");
        addCity(12, 1, "Damascus");
        addCity(20, 2, "Cairo");
        addCity(21, 2, "Alexandria");
        addCity(30, 3, "Abidjan");
    }
    QString ini() const { return home.filePath("Rovuzu.ini"); }
    void writeIni(const QByteArray &text)
    {
        QFile f(ini());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QString iniValue(const QString &key) { return Platform::ProfileFile(ini()).read("Setup", key, "<none>"); }

    TestSupport::FreshProgramFolder home;
    QSqlDatabase db;
};
