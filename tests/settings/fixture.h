/*
 * Stands up what a settings test needs: a temporary program folder, a small SQLite database and a
 * replacement for the program around the settings. FakeSeams implements the service interfaces and
 * passes calls on to hooks a test may fill in; its install() registers it globally, and
 * uninstall() must undo that before it is destroyed. SettingsTest does both around each test and
 * offers helpers that fill the database and write or read the ini file. The model under test
 * reaches the database through the mainDatabase_ hook, so places have to be added before it loads.
 */
#pragma once
// A program folder of its own, a small main database and quiet services for each test.
#include "core/msgbox.h"
#include "core/programstate.h"
#include "core/windows/mbox.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"
#include "settings/services.h"
#include "settings/setupmodel.h"
#include "support/programfolder.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The program around the settings as a test stands it up: each part does what the test gives it,
// and by default what the program does without the layers above (the plain report box, nothing
// playing, no current city to refresh).
struct FakeSeams final : Settings::CurrentCity,
                         Settings::MainDisplay,
                         Settings::Player,
                         Settings::SystemServices,
                         Settings::SetupView {
    // the program around the settings: neither starting up nor closing
    Common::ProgramState state;
    // The hooks start out empty. An empty one does nothing or answers false, except for the
    // services below that fall back to a real implementation.
    std::function<void()> refreshCity_, checkCityValidity_, editCity_;
    std::function<void(qint32, const QString &)> newCity_;
    std::function<void()> readDatabase_, mainFormPaint_, setupDate_, allahAkbarPreview_, showRuruz_;
    std::function<void(bool)> setReadQuranMenu_;
    // Filled on every call without a hook, so a test can read the values afterwards.
    QList<int> azkarMenu; // the minutes each Apply gave the Azkar mark
    std::function<void(const QString &, const QString &, const QString &, int)> play_;
    std::function<bool()> playerBusy_;
    std::function<void()> stopPlayer_, athan1_, athan2_;
    std::function<int(const QString &, int, int, int, const QString &)> mbox_;
    std::function<void()> applyFontsToAll_;
    std::function<bool()> holyQuranOpen_;
    std::function<bool(const QString &)> openFolder_;
    std::function<QSqlDatabase()> mainDatabase_;
    std::function<bool(const QString &)> startDetached_;
    std::function<bool()> closeBooksDatabase_;
    std::function<void()> hideWindow_;

    // Calling an empty std::function throws std::bad_function_call, so hooks without arguments go
    // through this check.
    static void call(const std::function<void()> &f)
    {
        if (f)
            f();
    }
    void refreshCity() override { call(refreshCity_); }
    void checkCityValidity() override { call(checkCityValidity_); }
    void newCity(qint32 id, const QString &country) override
    {
        if (newCity_)
            newCity_(id, country);
    }
    void editCity() override { call(editCity_); }
    void readDatabase() override { call(readDatabase_); }
    void mainFormPaint() override { call(mainFormPaint_); }
    void setupDate() override { call(setupDate_); }
    void setReadQuranMenu(bool on) override
    {
        if (setReadQuranMenu_)
            setReadQuranMenu_(on);
    }
    void setAzkarMenu(int minutes) override { azkarMenu.append(minutes); }
    void allahAkbarPreview() override { call(allahAkbarPreview_); }
    void showRuruz() override { call(showRuruz_); }
    void play(const QString &file, const QString &from, const QString &to, int volume) override
    {
        if (play_)
            play_(file, from, to, volume);
    }
    // An unset hook answers false, as the && stops before calling it.
    bool playerBusy() override { return playerBusy_ && playerBusy_(); }
    void stopPlayer() override { call(stopPlayer_); }
    void athan1() override { call(athan1_); }
    void athan2() override { call(athan2_); }
    int mbox(const QString &prompt, int scheme, int buttons, int icon, const QString &title) override
    {
        // Without a hook this shows the program's own message box. A test that expects a question
        // sets mbox_, to give the answer itself.
        return mbox_ ? mbox_(prompt, scheme, buttons, icon, title)
                     : MBoxMod::MBox(prompt, scheme, buttons, icon, title, -1);
    }
    void applyFontsToAll() override { call(applyFontsToAll_); }
    QStringList dialUpEntries() override { return {}; }
    bool holyQuranOpen() override { return holyQuranOpen_ && holyQuranOpen_(); }
    // The default is an invalid connection; SettingsTest::SetUp points the hook to its own
    // database.
    QSqlDatabase mainDatabase() override { return mainDatabase_ ? mainDatabase_() : QSqlDatabase(); }
    bool openFolder(const QString &folder) override
    {
        // Without a hook the folder really opens on the desktop, so a test that gets here should
        // set openFolder_.
        return openFolder_ ? openFolder_(folder) : QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    }
    bool openUrl(const QString &url) override { return QDesktopServices::openUrl(QUrl(url)); }
    bool copyFolder(const QString &src, const QString &dest) override
    {
        // Copies for real, using the model's own function; there is no hook for it.
        return Settings::SetupModel::CopyFolder(src, dest);
    }
    bool startDetached(const QString &program) override
    {
        // The fallback starts a real process, without arguments.
        return startDetached_ ? startDetached_(program) : QProcess::startDetached(program, {});
    }
    bool closeBooksDatabase() override { return closeBooksDatabase_ && closeBooksDatabase_(); }
    int checkSite(const QString &site, const QString &host, const QString &port) override
    {
        return Settings::SetupModel::CheckSite(site, host, port);
    }
    // Hands the chosen site back unchanged.
    QString mirrorSite(const QString &chosen) override { return chosen; }
    void hideWindow() override { call(hideWindow_); }

    void install()
    {
        // Settings::install is overloaded by interface, and this object is several of them at
        // once, so the cast says which one is registered. The setup view is left out: a test that
        // needs hideWindow() calls setSetupView itself.
        Settings::install(static_cast<Settings::CurrentCity *>(this));
        Settings::install(static_cast<Settings::MainDisplay *>(this));
        Settings::install(static_cast<Settings::Player *>(this));
        Settings::install(static_cast<Settings::SystemServices *>(this));
        Settings::install(&state);
    }
    static void uninstall()
    {
        // A bare nullptr would fit every overload, so each null carries its type. The setup view
        // is cleared too, in case a test set it.
        Settings::install(static_cast<Settings::CurrentCity *>(nullptr));
        Settings::install(static_cast<Settings::MainDisplay *>(nullptr));
        Settings::install(static_cast<Settings::Player *>(nullptr));
        Settings::install(static_cast<Settings::SystemServices *>(nullptr));
        Settings::install(static_cast<Common::ProgramState *>(nullptr));
        Settings::setSetupView(nullptr);
    }
};

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        seams.install();
        // No drives by default, so the result does not depend on the machine the tests run on. The
        // source is global; a test that replaces it is covered by the next SetUp.
        Settings::SetupModel::volumeSource() = [] { return QList<Settings::SetupModel::Volume>(); };
        // A named connection keeps this database apart from the default one and from those the
        // code under test opens.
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
        // Returns a copy of the handle; QSqlDatabase copies share one connection, so the model
        // sees the rows the test inserts.
        seams.mainDatabase_ = [this] { return db; };
    }
    void TearDown() override
    {
        // Goes first, so that nobody can ask the seams for the database while it is being closed.
        FakeSeams::uninstall();
        db.close();
        // The handle must be released before removeDatabase, or Qt warns that the connection is
        // still in use and its queries stop working.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("settings-test"));
    }
    void exec(const QString &sql, const QVariantList &params = {})
    {
        QSqlQuery q(db);
        // A failed ASSERT leaves only this function. The test is marked as failed but goes on with
        // its next statement.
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
        // -1 stands for a failed query as well as for no row. A NULL value gives 0, because
        // toInt() does.
        if (!q.exec() || !q.next())
            return -1;
        return q.value(0).toInt();
    }
    void addCountry(int id, const QString &name)
    {
        // The columns not named here stay NULL, so a test that needs one has to update it.
        exec("INSERT INTO Countries (ID, Country) VALUES (?, ?)", {id, name});
    }
    void addCity(int id, int country, const QString &name)
    {
        exec("INSERT INTO Cities (ID, CountryID, City) VALUES (?, ?, ?)", {id, country, name});
    }
    // Two countries with a few cities, enough for the location choice.
    void standardPlaces()
    {
        // Neither countries nor cities are added in alphabetical order, so a test can tell a
        // sorted list from the order of insertion. The apostrophe in the third name would break
        // SQL that puts names in without quoting.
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
        // WriteOnly empties the file first, so each call replaces the whole ini, including keys
        // written by an earlier Apply.
        QFile f(ini());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QString iniValue(const QString &key) { return Platform::ProfileFile(ini()).read("Setup", key, "<none>"); }

    // Declared first and so destroyed last: the folder is still there while the database and the
    // seams go.
    TestSupport::FreshProgramFolder home;
    Common::MsgBoxes msgBoxes; // the test's own record of the boxes shown
    QSqlDatabase db;
    FakeSeams seams;
};
