/*
 * Runs the database layer against temporary program folders, from SQL translation up to start-up,
 * upgrades and the word look-up queue. A typical test builds database files with makeDb, opens
 * them through OpenDatabases, and then checks rows, columns, stored settings and the message boxes
 * that were shown. The upgrade tests build two folders, one holding installed content and one
 * holding an earlier state, and point an environment variable at the first while the second is
 * opened. That variable, the stored settings and the open connections outlive a single statement,
 * so the order of saving, changing, closing and restoring them matters. The shared fixture closes
 * the connections before and after each of its tests.
 */
#include "core/cipher.h"
#include "core/common.h"
#include "core/database/database.h"
#include "core/database/dialect.h"
#include "core/database/lookup.h"
#include "core/database/soratable.h"
#include "core/msgbox.h"
#include "core/uistate.h"
#include "support/logging.h"
#include "dbfixture.h"
#include "platform/system/registry.h"
#include "platform/system/userstore.h"
#include "platform/system/timerhub.h"

#include <QBuffer>
#include <algorithm>
#include <QImage>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>

#include <gtest/gtest.h>

using namespace DataBase;
using Kind = DataBase::Schema::Kind;

namespace {

// Passes a marker as the default value, so a key that was not written reads as "<absent>" and can
// be told apart from one stored as "0".
QString setting(const QString &section, const QString &key)
{
    return Platform::GetSetting(Platform::AppName, section, key, QStringLiteral("<absent>"));
}

// Called by the fixture at both ends of a test, and inside tests before a second OpenDatabases on
// the same object. The boxes are cleared last, so the next check of recent() sees just what the
// next start showed.
void closeEverything(Databases &db, Common::MsgBoxes &msgBoxes)
{
    db.CloseDatabases();
    db.cnQuranPIC.Close();
    db.cnStories.Close();
    db.DetachAll();
    msgBoxes.clearRecent();
}

// The main database as an older installation left it: the location tables without the
// columns the upgrade adds, and some rows.
QStringList olderRows()
{
    // Later expectations depend on these rows: two countries, two cities and one calendar day.
    // Both cities belong to country 1, which makes CountryID=2 a query without rows, and the
    // highest city ID is 2, which makes 3 the next key. The doubled apostrophe stores Cote
    // d'lvoire with a single one.
    return {
        QStringLiteral("INSERT INTO Countries (ID, Country, SummerEnabled) VALUES (1, 'Saudi Arabia', 0)"),
        QStringLiteral("INSERT INTO Countries (ID, Country, SummerEnabled) VALUES (2, 'Cote d''lvoire', 0)"),
        QStringLiteral("INSERT INTO Cities (ID, CountryID, City, Location, GMT) VALUES (1, 1, 'Makkah', 'AB12', 3)"),
        QStringLiteral("INSERT INTO Cities (ID, CountryID, City, Location, GMT) VALUES (2, 1, 'Jeddah', 'CD34', 3)"),
        QStringLiteral("INSERT INTO Calendar VALUES (1, 1, 1, '05:40', '12:20', '15:30', '17:50', '19:20', '07:00')"),
    };
}

// Returns -1 when the table is missing or the query fails, so a failure cannot pass for an empty
// table, which gives 0. The name is put in double quotes, which lets a name such as GPS-Final
// through, but it is not escaped.
int count(Connection &cn, const QString &table)
{
    // The query is tied to this connection's handle; a QSqlQuery built without one would use Qt's
    // default connection instead.
    QSqlQuery q(cn.db());
    if (!q.exec(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)) || !q.next())
        return -1;
    return q.value(0).toInt();
}

// Looks at the latest box alone and is false when none was shown. The title has to match in full,
// while the prompt may hold more than the given text.
bool lastBox(const Common::MsgBoxes &msgBoxes, const QString &title, const QString &contains)
{
    const auto &boxes = msgBoxes.recent();
    return !boxes.isEmpty() && boxes.last().title == title && boxes.last().prompt.contains(contains);
}

// Google Test builds a new fixture object for each test, so db and msgBoxes start fresh. A
// ProgramFolder local to a test body is destroyed before TearDown runs, so connections the test
// left open are closed after that folder object is gone.
class DataBaseTest : public ::testing::Test {
protected:
    void SetUp() override { closeEverything(db, msgBoxes); }
    void TearDown() override { closeEverything(db, msgBoxes); }
    Databases db;
    Common::MsgBoxes msgBoxes; // the test's own record of the boxes shown
};

} // namespace

// --- dialect and quoting --------------------------------------------------------------------------

TEST(Dialect, TranslatesTheClassicForms)
{
    // Pairs of statement and expected SQLite form. A date between # signs is read as
    // month/day/year when the year comes last, so #5/1/2024# is 1 May. TOP n leaves the front and
    // returns as LIMIT n at the end, dropping a closing semicolon. A quoted slash date is
    // rewritten when its month is possible: 1446/09/15 changes, 2024/13/01 stays.
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"SELECT * FROM Memos WHERE mDate=#2024/05/01 08:30:00#",
         "SELECT * FROM Memos WHERE mDate='2024-05-01 08:30:00'"},
        {"SELECT * FROM Memos WHERE mDate>=#5/1/2024#", "SELECT * FROM Memos WHERE mDate>='2024-05-01'"},
        {"SELECT * FROM Memos WHERE mDate='1446/09/15 08:30:00'",
         "SELECT * FROM Memos WHERE mDate='1446-09-15 08:30:00'"},
        {"SELECT TOP 5 * FROM Cities ORDER BY ID;", "SELECT * FROM Cities ORDER BY ID LIMIT 5"},
        {"select distinct top 1 City from Cities", "select distinct City from Cities LIMIT 1"},
        {"SELECT * From Countries WHERE [Country]='Oman'", "SELECT * From Countries WHERE \"Country\"='Oman'"},
        {"SELECT * FROM [GPS-Final]", "SELECT * FROM \"GPS-Final\""},
        {"SELECT IIf(Shafi<>0, 'S', IIf(x=1,'a','b')) FROM T",
         "SELECT (CASE WHEN Shafi<>0 THEN 'S' ELSE (CASE WHEN x=1 THEN 'a' ELSE 'b' END) END) FROM T"},
        // text inside literals stays as written
        {"SELECT * FROM T WHERE a='#1/2/2024# [x] top 3' AND b='it''s'",
         "SELECT * FROM T WHERE a='#1/2/2024# [x] top 3' AND b='it''s'"},
        {"SELECT * FROM T WHERE a='2024/13/01'", "SELECT * FROM T WHERE a='2024/13/01'"},
        {"SELECT * FROM T WHERE n=#notadate#", "SELECT * FROM T WHERE n=#notadate#"},
    };
    // The input is added to the failure message, since the loop would otherwise not tell which
    // pair failed.
    for (const Case &c : cases)
        EXPECT_EQ(Dialect::translate(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// A hostile statement nesting IIf thousands deep is refused with a reason, not a crash; the
// deepest nesting allowed still translates.
TEST(Dialect, NestingDeeperThanTheBoundIsRefused)
{
    // Puts each IIf into the third argument of the one before it. Depth 2 gives SELECT IIf(a=1, 1,
    // IIf(a=1, 1, 0)), so the parentheses balance at each depth.
    const auto nested = [](int depth) {
        return "SELECT " + QString("IIf(a=1, 1, ").repeated(depth) + "0" + QString(")").repeated(depth);
    };
    QString why;
    // Takes the bound itself as the depth, which has to succeed and leave the reason empty.
    const QString deepest = Dialect::translate(nested(Dialect::MaxIIfNesting), &why);
    EXPECT_TRUE(why.isEmpty());
    // Each IIf has to become its own CASE, so the number of CASE openings equals the depth. The
    // next check looks at the innermost one, whose ELSE holds the plain 0.
    EXPECT_EQ(deepest.count("CASE WHEN a=1 THEN 1 ELSE "), Dialect::MaxIIfNesting);
    EXPECT_TRUE(deepest.contains("ELSE 0 END)"));
    // One level above the bound catches an off-by-one error, and 5000 stands for extreme input. In
    // both cases the result is an empty string and the reason names IIf.
    for (int depth : {Dialect::MaxIIfNesting + 1, 5000}) {
        EXPECT_TRUE(Dialect::translate(nested(depth), &why).isEmpty()) << depth;
        EXPECT_TRUE(why.contains("IIf")) << why.toStdString();
    }
}

// The functions double apostrophes but add no quotes around the text, so the caller has to supply
// those. Two apostrophes become four, which shows that text already doubled is doubled again:
// quoting the same value twice changes it.
TEST(Dialect, QuoteSQLDoublesEveryApostrophe)
{
    struct Case {
        QString in, out;
    } cases[] = {
        {QStringLiteral("Cote d'lvoire"), QStringLiteral("Cote d''lvoire")},
        {QStringLiteral("''"), QStringLiteral("''''")},
        {QString(), QString()},
        {QStringLiteral("Makkah"), QStringLiteral("Makkah")},
    };
    // Both quoting functions are held to the same table, so a change to one has to be made to the
    // other.
    for (const Case &c : cases) {
        EXPECT_EQ(QuoteSQL(c.in), c.out);
        EXPECT_EQ(QuoteSQL2(c.in), c.out);
    }
}

// --- SQL helpers on a real file ---------------------------------------------------------------------

TEST_F(DataBaseTest, SelectCountAndCommands)
{
    // Walks one opened database through the helpers in sequence. The sets are shared members of
    // db, so each SQLSelect replaces what the previous one left in the same set.
    ProgramFolder pf;
    pf.makeDb(MainFile(), Kind::Main, olderRows());
    // Starts at a value that a start does not report in these tests: success is expected to give
    // 10, and failures give 0 or 9.
    int16_t step = -1;
    // If the start fails, the prompt of the first box explains why. value(0) gives a default box
    // when the list is empty, so building the message cannot read out of range.
    ASSERT_TRUE(db.OpenDatabases(step)) << msgBoxes.recent().value(0).prompt.toStdString();

    // a quoted name with an apostrophe finds its row; no rows leaves an open set at its end
    SQLSelect(db.rsCountries,
              QStringLiteral("SELECT * From Countries WHERE [Country]='") + QuoteSQL(QStringLiteral("Cote d'lvoire"))
                  + u'\'',
              true);
    ASSERT_TRUE(db.rsCountries.isOpen());
    EXPECT_EQ(GetRecordCount(db.rsCountries), 1);
    // The column is declared as ID and asked for as id, so field names are matched without regard
    // to case.
    EXPECT_EQ(db.rsCountries.Fields(QStringLiteral("id")).toInt(), 2);
    // Country 2 exists but has no city in the prepared rows, so the statement succeeds with an
    // empty result. That has to differ from a failed statement: the set stays open, with its end
    // flag set.
    SQLSelect(db.rsCities, QStringLiteral("SELECT * FROM Cities WHERE CountryID=2"), true);
    EXPECT_TRUE(db.rsCities.isOpen());
    EXPECT_TRUE(db.rsCities.isEOF());
    EXPECT_EQ(GetRecordCount(db.rsCities), 0);

    // a statement that fails closes the set; the box only when asked
    SQLSelect(db.rsCities, QStringLiteral("SELEC nonsense"), false);
    EXPECT_FALSE(db.rsCities.isOpen());
    EXPECT_TRUE(msgBoxes.recent().isEmpty());
    // Counting a closed set gives 0 instead of an error, so a zero count alone does not tell an
    // empty result from a failed statement; isOpen() does.
    EXPECT_EQ(GetRecordCount(db.rsCities), 0);
    SQLSelect(db.rsCities, QStringLiteral("SELECT * FROM NoSuchTable"), true);
    // The box carries the failing statement on a line of its own, after the reason, so the
    // expected text begins with the line break.
    EXPECT_TRUE(lastBox(msgBoxes, QStringLiteral("SQL Select"), QStringLiteral("\r\nSELECT * FROM NoSuchTable")));
    // a statement nested too deep to translate is refused like any failing one
    const QString deep =
        "SELECT " + QString("IIf(ID=1, 1, ").repeated(5000) + "0" + QString(")").repeated(5000) + " FROM Cities";
    // The translator refuses the text before SQLite could run it. Its reason has to travel into
    // the LastError of the set, which is how a caller that asked for no box can still find out
    // what happened.
    SQLSelect(db.rsCities, deep, false);
    EXPECT_FALSE(db.rsCities.isOpen());
    EXPECT_TRUE(db.rsCities.LastError().description.contains("IIf"))
        << db.rsCities.LastError().description.toStdString();

    // re-opening drops a filter that was set on the previous result
    SQLSelect(db.rsCities, QStringLiteral("SELECT * FROM Cities ORDER BY ID"), true);
    // The filter takes its value as a bound parameter. It narrows the two cities to Jeddah, and
    // the count follows the filter rather than the statement; after the next SQLSelect the count
    // is 2 again.
    ASSERT_TRUE(db.rsCities.setFilter(QStringLiteral("City = ?"), {QStringLiteral("Jeddah")}));
    EXPECT_EQ(GetRecordCount(db.rsCities), 1);
    SQLSelect(db.rsCities, QStringLiteral("SELECT * FROM Cities ORDER BY ID"), true);
    EXPECT_TRUE(db.rsCities.Filter().isEmpty());
    EXPECT_EQ(GetRecordCount(db.rsCities), 2);

    // commands: failures silent unless asked
    msgBoxes.clearRecent();
    // The record was cleared just above because the failed selects left a box in it, and the check
    // for silence would see that one.
    db.dbCMD(QStringLiteral("UPDATE NoSuchTable SET x=1"), false);
    EXPECT_TRUE(msgBoxes.recent().isEmpty());
    db.dbCMD(QStringLiteral("UPDATE NoSuchTable SET x=1"), true);
    EXPECT_TRUE(lastBox(msgBoxes, QStringLiteral("dbCMD"), QStringLiteral("NoSuchTable")));

    // dates in the program's form reach the ISO text the memos keep, in both spellings
    db.dbCMD(QStringLiteral("INSERT INTO Memos (mDate, Notify, Sound, Done, Note) VALUES (") + db.SQLDateDelim
                 + SQLDate(QDateTime(QDate(2024, 5, 1), QTime(8, 30))) + db.SQLDateDelim
                 + QStringLiteral(", 1, 0, 0, ?)"),
             true, {QStringLiteral("it's '06'")});
    // The insert above put the date between the delimiters of the current mode, # here, so it
    // passed through the same translation as this query. Both end as 2024-05-01 08:30:00, and
    // SQLite compares them as text, so any difference in spelling would find no row.
    SQLSelect(db.rsMemos, QStringLiteral("SELECT * FROM Memos WHERE mDate=#2024/05/01 08:30:00#"), true);
    ASSERT_EQ(GetRecordCount(db.rsMemos), 1);
    EXPECT_EQ(db.rsMemos.Fields(QStringLiteral("mDate")).toString(), QStringLiteral("2024-05-01 08:30:00"));
    // The note was bound as a value instead of being written into the statement, so its
    // apostrophes needed no doubling and the translation did not touch it.
    EXPECT_EQ(db.rsMemos.Fields(QStringLiteral("Note")).toString(), QStringLiteral("it's '06'"));
    SQLSelect(db.rsMemos, QStringLiteral("SELECT * FROM Memos WHERE mDate='2024/05/01 08:30:00'"), true);
    EXPECT_EQ(GetRecordCount(db.rsMemos), 1);
}

// Covers the edit cycle of a set: setField changes the pending values, Update writes them, and
// CancelRSUpdate drops them. AddNew starts a row that likewise reaches the table with Update. The
// closing selects read the rows again, so they check the file and not the values still held by a
// set.
TEST_F(DataBaseTest, EditingRowsThroughASharedSet)
{
    ProgramFolder pf;
    pf.makeDb(MainFile(), Kind::Main, olderRows());
    int16_t step = -1;
    ASSERT_TRUE(db.OpenDatabases(step));

    // edit in place; a memo column keeps its leading zero
    SQLSelect(db.rsCountries, QStringLiteral("SELECT * FROM Countries WHERE ID=1"), true);
    // The text has to be stored as text. A column with numeric affinity would turn '06' into 6 and
    // lose the zero.
    ASSERT_TRUE(db.rsCountries.setField(QStringLiteral("AreaCodes"), QStringLiteral("06")));
    // A fractional offset has to survive as well, so the column cannot hold whole hours alone.
    ASSERT_TRUE(db.rsCountries.setField(QStringLiteral("GMT"), 5.5));
    ASSERT_TRUE(db.rsCountries.Update());
    // a new row gets its key from the database and becomes current
    SQLSelect(db.rsCities, QStringLiteral("SELECT * FROM Cities WHERE CountryID=1 ORDER BY ID"), true);
    // No ID is set on the new row. The column is left to SQLite, which takes the next key after
    // the existing 1 and 2.
    ASSERT_TRUE(db.rsCities.AddNew());
    db.rsCities.setField(QStringLiteral("CountryID"), 1);
    db.rsCities.setField(QStringLiteral("City"), QStringLiteral("Ta'if"));
    db.rsCities.setField(QStringLiteral("AutoGMT"), true);
    ASSERT_TRUE(db.rsCities.Update()) << db.rsCities.LastError().description.toStdString();
    // After Update the set has to stand on the new row with its key filled in; a caller can then
    // use the ID without another query.
    EXPECT_EQ(db.rsCities.Fields(QStringLiteral("ID")).toInt(), 3);
    // a cancelled edit leaves the row as it was
    db.rsCities.MoveFirst();
    db.rsCities.setField(QStringLiteral("City"), QStringLiteral("Changed"));
    // Without this call the changed name would remain pending on the row. Afterwards the field
    // reads as stored again.
    Common::CancelRSUpdate(db.rsCities);
    EXPECT_EQ(db.rsCities.Fields(QStringLiteral("City")).toString(), QStringLiteral("Makkah"));

    SQLSelect(db.rsCountries, QStringLiteral("SELECT * FROM Countries WHERE ID=1"), true);
    EXPECT_EQ(db.rsCountries.Fields(QStringLiteral("AreaCodes")).toString(), QStringLiteral("06"));
    EXPECT_DOUBLE_EQ(db.rsCountries.Fields(QStringLiteral("GMT")).toDouble(), 5.5);
    SQLSelect(db.rsCities, QStringLiteral("SELECT * FROM Cities WHERE City='Ta''if'"), true);
    ASSERT_EQ(GetRecordCount(db.rsCities), 1);
    EXPECT_EQ(db.rsCities.Fields(QStringLiteral("AutoGMT")).toInt(), 1);
    // Removes the row added above, so the count returns to the two cities the test began with.
    ASSERT_TRUE(db.rsCities.Delete());
    SQLSelect(db.rsCities, QStringLiteral("SELECT * FROM Cities"), true);
    EXPECT_EQ(GetRecordCount(db.rsCities), 2);
}

// --- start-up -------------------------------------------------------------------------------------

TEST_F(DataBaseTest, UpgradeKeepsRowsAndRecordsItsLevel)
{
    // Follows one folder through three starts: the first upgrade, a start with nothing to do, and
    // a start that has to upgrade again because new content appeared. The same Databases object is
    // used throughout, which is why the test closes it in between.
    ProgramFolder pf;
    pf.makeDb(MainFile(), Kind::Main, olderRows());
    int16_t step = -1;
    ASSERT_TRUE(db.OpenDatabases(step));
    // A complete start reports 10. The failure tests see 0 for the main file and 9 for the content
    // files, so the value tells how far a start came.
    EXPECT_EQ(step, 10);
    EXPECT_EQ(Common::IsSQLServer, 0);
    // With the main file in the program folder dates are delimited by #; the catalogs of the SQL
    // folder use an apostrophe instead. Statements built from SQLDateDelim work in both modes.
    EXPECT_EQ(db.SQLDateDelim, QStringLiteral("#"));
    EXPECT_EQ(ModeCaption(), QStringLiteral(" ( MDB )"));
    // The level is kept in two places, a stored setting and the user_version inside the file, and
    // both have to agree after a good upgrade.
    EXPECT_EQ(setting(QStringLiteral("Settings"), QStringLiteral("FixDBTables")), QString::number(Schema::MainLevel));
    EXPECT_EQ(db.cnDozade.userVersion(), Schema::MainLevel);
    EXPECT_EQ(count(db.cnDozade, QStringLiteral("Cities")), 2);
    EXPECT_EQ(count(db.cnDozade, QStringLiteral("Countries")), 2);
    EXPECT_EQ(count(db.cnDozade, QStringLiteral("Calendar")), 1);
    // A sample of the columns expected after the upgrade, checked by name so that a failure says
    // which one is missing. The row counts above show that adding them did not cost any rows.
    for (const char *c : {"ArabicCity", "AutoRef", "ForceRef", "dbTimeDiff", "FFajer", "FIsha"})
        EXPECT_TRUE(db.cnDozade.hasColumn(QStringLiteral("Cities"), QString::fromLatin1(c))) << c;
    for (const char *c : {"TwilightDeg1", "Shafi", "CalcMethod", "SumToMethod", "GMT", "CountryCode", "AreaCodes"})
        EXPECT_TRUE(db.cnDozade.hasColumn(QStringLiteral("Countries"), QString::fromLatin1(c))) << c;
    for (const char *c : {"mDate", "Note", "Program", "Occurring", "StrictDate"})
        EXPECT_TRUE(db.cnDozade.hasColumn(QStringLiteral("Memos"), QString::fromLatin1(c))) << c;
    EXPECT_TRUE(db.cnDozade.hasTable(QStringLiteral("PhoneBook")));
    // no Quran-text file: its sets serve the main database; no content key written for it
    EXPECT_EQ(db.rsQuran1.ActiveConnection, &db.cnDozade);
    // Content databases that were not found are recorded as "0". A later start can compare against
    // that and notice a file that has turned up since.
    EXPECT_EQ(setting(QStringLiteral("Databases"), QStringLiteral("HolyQuran")), QStringLiteral("0"));
    EXPECT_EQ(setting(QStringLiteral("Databases"), QStringLiteral("Stories")), QStringLiteral("0"));
    EXPECT_TRUE(msgBoxes.recent().isEmpty());

    // the next start at the recorded level runs no upgrade step
    ASSERT_TRUE(db.cnDozade.Execute(QStringLiteral("ALTER TABLE Memos DROP COLUMN StrictDate")));
    // The column just dropped serves as a probe: an upgrade run would put it back. It is still
    // gone after the reopening, so the recorded level was enough to skip the work.
    closeEverything(db, msgBoxes);
    ASSERT_TRUE(db.OpenDatabases(step));
    EXPECT_FALSE(db.cnDozade.hasColumn(QStringLiteral("Memos"), QStringLiteral("StrictDate")));

    // a content database found for the first time makes the upgrade run again
    closeEverything(db, msgBoxes);
    // The file is added while everything is closed, and the stored setting for it is still "0"
    // from the earlier starts. That difference between record and folder is what the next start
    // has to react to.
    pf.makeDb(ContentFile(QStringLiteral("Stories")), Kind::Stories);
    ASSERT_TRUE(db.OpenDatabases(step));
    // The upgrade runs although the recorded level is already current. The return of the dropped
    // StrictDate column proves that the steps were carried out and not merely flagged.
    EXPECT_TRUE(db.FixTablesNeeded);
    EXPECT_TRUE(db.cnDozade.hasColumn(QStringLiteral("Memos"), QStringLiteral("StrictDate")));
    EXPECT_TRUE(db.cnStories.hasTable(QStringLiteral("UserDic")));
    EXPECT_EQ(setting(QStringLiteral("Databases"), QStringLiteral("Stories")), QStringLiteral("1"));
    // Running the upgrade a second time has to leave the rows alone; a step that inserted or
    // copied again would show up here as a higher count.
    EXPECT_EQ(count(db.cnDozade, QStringLiteral("Cities")), 2);
}

TEST_F(DataBaseTest, UpgradeMendsTheClocksOfEarlierContent)
{
    // Returns the encrypted location with its SQL quotes, ready to be placed in a statement by
    // arg(). The similar helpers in later tests return the bare text, because there it is bound as
    // a value.
    const auto loc = [](const char *plain) {
        return QStringLiteral("'%1'").arg(Security::EncryptString(QString::fromLatin1(plain), Security::LocationKey()));
    };
    // today's content, installed
    ProgramFolder installed;
    // The marker %6 occurs twice, so the last argument sets AutoRef and ForceRef together.
    const QString cities = QStringLiteral("INSERT INTO Cities (ID, CountryID, City, Location, GMT, AutoGMT, AutoRef, "
                                          "ForceRef) VALUES (%1, %2, '%3', %4, %5, 0, %6, %6)");
    // This folder plays the installed content. The upgrade of the other folder takes its corrected
    // values from here, so what is inserted below decides what the test expects at the end.
    installed.makeDb(MainFile(), Kind::Main, {});
    {
        // The block limits the life of this connection: it is closed and destroyed before the
        // start under test comes to read the file.
        Connection cn(QStringLiteral("installed"));
        ASSERT_TRUE(cn.Open(installed.path(MainFile())));
        // Called directly, without a whole start, because the inserts below name columns that
        // exist only after the upgrade.
        ASSERT_TRUE(Schema::upgradeMain(cn));
        // A location is longitude, latitude and reference meridian, separated by commas. In these
        // rows the meridian matches the offset at 15 degrees an hour: GMT 1 goes with 15:0E and
        // GMT 3 with 45:0E. The -1 at the end switches both reference flags on.
        for (const QString &sql : {
                 QStringLiteral("INSERT INTO Countries (ID, Country, GMT, SummerEnabled, summerstart, summerend, "
                                "SumFromMethod, SumToMethod, TwilightDeg1, TwilightMin1, TwilightDeg2, TwilightMin2, "
                                "Shafi, CalcMethod) VALUES (1, 'Morocco', 1, 0, '2000-04-02', '2000-11-01', 0, 0, "
                                "18, 0, 17, 0, -1, 1)"),
                 QStringLiteral("INSERT INTO Countries (ID, Country, GMT, SummerEnabled, summerstart, summerend, "
                                "SumFromMethod, SumToMethod, TwilightDeg1, TwilightMin1, TwilightDeg2, TwilightMin2, "
                                "Shafi, CalcMethod) VALUES (2, 'Russia', 3, 0, '2000-04-02', '2000-11-01', 0, 0, "
                                "18, 0, 17, 0, -1, 1)"),
                 QStringLiteral("INSERT INTO Countries (ID, Country, GMT, SummerEnabled, summerstart, summerend, "
                                "SumFromMethod, SumToMethod, TwilightDeg1, TwilightMin1, TwilightDeg2, TwilightMin2, "
                                "Shafi, CalcMethod) VALUES (3, 'Spain', 1, -1, '2000-03-30', '2000-10-26', 8, 8, "
                                "18, 0, 17, 0, -1, 1)"),
                 cities.arg(1).arg(1).arg("Casablanca").arg(loc("7:36:42W,33:35:17N,15:0E")).arg(1).arg(-1),
                 cities.arg(2).arg(3).arg("Madrid").arg(loc("3:42:13W,40:25:0N,15:0E")).arg(1).arg(-1),
                 cities.arg(3).arg(2).arg("Moscow").arg(loc("37:36:56E,55:45:7N,45:0E")).arg(3).arg(-1),
             })
            ASSERT_TRUE(cn.Execute(sql)) << sql.toStdString();
        cn.Close();
    }
    // Keeps the variable as it was, so that later tests in the same process find the usual content
    // again.
    const QByteArray before = qgetenv("ROVUZU_DATA");
    qputenv("ROVUZU_DATA", installed.home.toUtf8());

    // a folder seeded by the earlier content (level 6): standard offsets not given, the clock
    // flags off; Spain's summer rule and method set by the user, Madrid saved by the user (its
    // meridian derived from the longitude), a city of the user's own
    ProgramFolder pf;
    // Here AutoRef and ForceRef are fixed at 0, the state the upgrade has to correct for cities
    // still as shipped.
    const QString older = QStringLiteral("INSERT INTO Cities (ID, CountryID, City, Location, GMT, AutoGMT, AutoRef, "
                                         "ForceRef) VALUES (%1, %2, '%3', %4, %5, 0, 0, 0)");
    pf.makeDb(MainFile(), Kind::Main,
              {QStringLiteral("INSERT INTO Countries (ID, Country, SummerEnabled, summerstart, summerend) VALUES "
                              "(1, 'Morocco', 0, '2000-04-02', '2000-11-01')"),
               QStringLiteral("INSERT INTO Countries (ID, Country, SummerEnabled, summerstart, summerend) VALUES "
                              "(2, 'USSR', 0, '2000-04-02', '2000-11-01')"),
               QStringLiteral("INSERT INTO Countries (ID, Country, SummerEnabled, summerstart, summerend) VALUES "
                              "(3, 'Spain', 0, '2000-04-02', '2000-11-01')")});
    {
        Connection cn(QStringLiteral("older"));
        ASSERT_TRUE(cn.Open(pf.path(MainFile())));
        ASSERT_TRUE(Schema::upgradeMain(cn)); // the columns of the earlier levels
        // The version is lowered as the last statement, after the table has all its columns. The
        // file then claims level 6 when the start opens it, and the steps above that level are run
        // on these rows.
        for (const QString &sql : {
                 // Casablanca as the earlier content shipped it, on the offset tzdata gave for January
                 older.arg(1).arg(1).arg("Casablanca").arg(loc("7:36:42W,33:35:17N,0:0E")).arg(0),
                 older.arg(2).arg(3).arg("Madrid").arg(loc("3:42:13W,40:25:0N,0:0W")).arg(1),
                 older.arg(3).arg(2).arg("Moscow").arg(loc("37:36:56E,55:45:7N,45:0E")).arg(3),
                 older.arg(99).arg(3).arg("Toledo").arg(loc("4:1:0W,39:52:0N,15:0E")).arg(1),
                 QStringLiteral("UPDATE Countries SET CalcMethod = 2, SumFromMethod = 5, SumToMethod = 5 WHERE ID = 3"),
                 QStringLiteral("PRAGMA user_version = 6"),
             })
            ASSERT_TRUE(cn.Execute(sql)) << sql.toStdString();
        cn.Close();
    }
    // The setting has to say the same as the file, since the level is recorded in both.
    Platform::SaveSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("FixDBTables"),
                          QStringLiteral("6"));
    int16_t step = -1;
    // The result is stored first and asserted after the variable is restored. A failing ASSERT
    // leaves the test at once, and with the assert in front the variable would stay changed for
    // the tests that follow.
    const bool opened = db.OpenDatabases(step);
    qputenv("ROVUZU_DATA", before);
    ASSERT_TRUE(opened);
    EXPECT_EQ(db.cnDozade.userVersion(), Schema::MainLevel);

    // Joins the first row of a result with bars, so one comparison covers several columns. It uses
    // EXPECT because the ASSERT macros return without a value and cannot stand in a function that
    // returns one.
    const auto row = [this](const QString &sql) {
        QSqlQuery q(db.cnDozade.db());
        EXPECT_TRUE(q.exec(sql) && q.next()) << sql.toStdString();
        QStringList out;
        for (int i = 0; i < q.record().count(); ++i)
            out << q.value(i).toString();
        return out.join(u'|');
    };
    // The order of the columns is the order in the expected texts below: offset, method, summer
    // flag, summer start, start method and second twilight angle.
    const QString countries = QStringLiteral("SELECT GMT, CalcMethod, SummerEnabled, summerstart, SumFromMethod, "
                                             "TwilightDeg2 FROM Countries WHERE ID = %1");
    // Morocco was inserted without an offset, a method or angles, so GMT 1, method 1 and 17 come
    // from the installed row. The summer values are the same in both folders.
    EXPECT_EQ(row(countries.arg(1)), "1|1|0|2000-04-02|0|17");
    // The folder calls this row USSR and the content calls it Russia. The offset 3 still arrives,
    // so a renamed country does not lose its correction.
    EXPECT_EQ(row(countries.arg(2)), "3|1|0|2000-04-02|0|17"); // found under today's name
    // A mixed row: GMT 1 and the angle 17 are filled in, while method 2 and start method 5 stay,
    // together with the summer flag 0, although the content has 1, 8 and -1 there.
    EXPECT_EQ(row(countries.arg(3)), "1|2|0|2000-04-02|5|17"); // the user's method and rule stay
    const QString city = QStringLiteral("SELECT GMT, AutoRef, ForceRef, Location FROM Cities WHERE ID = %1");
    // Casablanca moves from offset 0 and meridian 0:0E to 1 and 15:0E, and both flags turn to -1.
    // Comparing encrypted texts works because the same plain text and key give the same result
    // here.
    EXPECT_EQ(row(city.arg(1)), QStringLiteral("1|-1|-1|") + loc("7:36:42W,33:35:17N,15:0E").remove(u'\''));
    // Moscow already had the right offset and meridian, so just the two flags change from 0 to -1.
    EXPECT_EQ(row(city.arg(3)), QStringLiteral("3|-1|-1|") + loc("37:36:56E,55:45:7N,45:0E").remove(u'\''));
    // Madrid's meridian 0:0W is neither the content's 15:0E nor a shipped value, so the row counts
    // as the user's. The flags have to stay at 0 as well: an upgrade that switched them on would
    // change the user's clock.
    EXPECT_EQ(row(city.arg(2)), QStringLiteral("1|0|0|") + loc("3:42:13W,40:25:0N,0:0W").remove(u'\''));
    // ID 99 has no counterpart in the content, so nothing may be altered, even though the row lies
    // in a country that was corrected.
    EXPECT_EQ(row(city.arg(99)), QStringLiteral("1|0|0|") + loc("4:1:0W,39:52:0N,15:0E").remove(u'\''));
}

// Separates three states of a city: still as shipped, saved by the user, and unknown to the
// content. Only the first may be corrected, and the correction brings the zone and, where the
// content has one, the city's own summer rule.
TEST_F(DataBaseTest, UpgradeGivesCitiesStillAsShippedTheirBoundaryZoneAndOwnSummerRule)
{
    const auto loc = [](const char *plain) {
        return Security::EncryptString(QString::fromLatin1(plain), Security::LocationKey());
    };
    const QString country = QStringLiteral(
        "INSERT INTO Countries (ID, Country, GMT, SummerEnabled, summerstart, summerend, SumFromMethod, SumToMethod, "
        "TwilightDeg1, TwilightMin1, TwilightDeg2, TwilightMin2, Shafi, CalcMethod) VALUES "
        "(1, 'United States', -5, -1, '2000-03-09', '2000-11-02', 6, 5, 18, 0, 18, 0, -1, 1)");
    // Binds ID, name, location and offset. Both reference flags are -1, and the four columns of
    // the summer rule are not named, so they stay null.
    const QString city = QStringLiteral(
        "INSERT INTO Cities (ID, CountryID, City, Location, Altitude, AltitudeMeter, GMT, AutoGMT, AutoRef, ForceRef, "
        "dbTimeDiff, SummerEnabled) VALUES (?, 1, ?, ?, 0, -1, ?, 0, -1, -1, 0, 0)");
    // today's content, installed: Seattle on Pacific time, Phoenix on Mountain time without summer
    ProgramFolder installed;
    installed.makeDb(MainFile(), Kind::Main, {});
    {
        Connection cn(QStringLiteral("installed"));
        ASSERT_TRUE(cn.Open(installed.path(MainFile())));
        ASSERT_TRUE(Schema::upgradeMain(cn));
        ASSERT_TRUE(cn.Execute(country));
        // West of Greenwich the same 15 degrees an hour apply: offset -8 goes with 120:0W and -7
        // with 105:0W.
        for (const QVariantList &row : QList<QVariantList>{{1, "Seattle", loc("122:19:57W,47:36:22N,120:0W"), -8},
                                                           {2, "Phoenix", loc("112:4:26W,33:26:54N,105:0W"), -7},
                                                           {3, "Yakima", loc("120:30:21W,46:36:8N,120:0W"), -8},
                                                           {4, "Boise", loc("116:12:9W,43:36:48N,105:0W"), -7}})
            ASSERT_TRUE(cn.Execute(city, row));
        // Gives Phoenix a rule of its own. The other cities keep null in these columns and so
        // follow their country, which has summer time switched on. A stored 0 and a null therefore
        // mean different things.
        ASSERT_TRUE(
            cn.Execute(QStringLiteral("UPDATE Cities SET SummerEnabled = 0, summerstart = '2000-04-02', "
                                      "summerend = '2000-11-01', SumFromMethod = 0, SumToMethod = 0 WHERE ID = 2")));
        cn.Close();
    }
    const QByteArray before = qgetenv("ROVUZU_DATA");
    qputenv("ROVUZU_DATA", installed.home.toUtf8());

    // a folder of level 7: Seattle and Phoenix as that content shipped them (Seattle on the
    // nearest zone's Mountain time), Yakima saved by the user (its Arabic name), a city of the
    // user's own on the wrong clock, Boise unchanged
    ProgramFolder pf;
    pf.makeDb(MainFile(), Kind::Main, {});
    {
        Connection cn(QStringLiteral("older"));
        ASSERT_TRUE(cn.Open(pf.path(MainFile())));
        ASSERT_TRUE(Schema::upgradeMain(cn));
        ASSERT_TRUE(cn.Execute(country));
        // Compared with the installed rows, Seattle, Yakima and Tacoma are an hour off at -7 and
        // 105:0W, and Phoenix lacks its own summer rule. Boise is the control row, equal in both
        // folders.
        for (const QVariantList &row : QList<QVariantList>{{1, "Seattle", loc("122:19:57W,47:36:22N,105:0W"), -7},
                                                           {2, "Phoenix", loc("112:4:26W,33:26:54N,105:0W"), -7},
                                                           {3, "Yakima", loc("120:30:21W,46:36:8N,105:0W"), -7},
                                                           {4, "Boise", loc("116:12:9W,43:36:48N,105:0W"), -7},
                                                           {99, "Tacoma", loc("122:26:40W,47:15:11N,105:0W"), -7}})
            ASSERT_TRUE(cn.Execute(city, row));
        // This one added name is what marks Yakima as changed by the user. Without it the row
        // would look as shipped and would be moved to offset -8.
        ASSERT_TRUE(cn.Execute(QStringLiteral("UPDATE Cities SET ArabicCity = 'ياكيما' WHERE ID = 3")));
        // the columns of level 8 are not there yet in a folder of level 7
        for (const char *column : {"summerstart", "summerend", "SumFromMethod", "SumToMethod"})
            ASSERT_TRUE(cn.Execute(QStringLiteral("ALTER TABLE Cities DROP COLUMN %1").arg(QLatin1String(column))));
        // Set after the columns are dropped, so table and version describe the same level and the
        // start has to add the columns again before it can fill them.
        ASSERT_TRUE(cn.Execute(QStringLiteral("PRAGMA user_version = 7")));
        cn.Close();
    }
    Platform::SaveSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("FixDBTables"),
                          QStringLiteral("7"));
    int16_t step = -1;
    const bool opened = db.OpenDatabases(step);
    qputenv("ROVUZU_DATA", before);
    ASSERT_TRUE(opened);
    EXPECT_EQ(db.cnDozade.userVersion(), Schema::MainLevel);

    QSqlQuery q(db.cnDozade.db());
    // Sorting by ID makes the order of the rows fixed, which the comparison of whole lists needs.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT ID, GMT, Location, SummerEnabled, SumFromMethod, summerstart FROM Cities "
                                      "ORDER BY ID")));
    QStringList rows;
    // Each line shows ID, offset, meridian, summer flag, start method and summer start. From the
    // decrypted location just the third part is kept, so 122:19:57W,47:36:22N,120:0W appears as
    // 120:0W. A null start method prints as a hyphen, and a null summer start as nothing, which
    // leaves a space at the end of such lines.
    while (q.next())
        rows << QStringLiteral("%1 %2 %3 %4 %5 %6")
                    .arg(q.value(0).toString(), q.value(1).toString(),
                         Security::DecryptString(q.value(2).toString(), Security::LocationKey()).section(u',', 2),
                         q.value(3).toString(), q.value(4).isNull() ? QStringLiteral("-") : q.value(4).toString(),
                         q.value(5).toString());
    EXPECT_EQ(rows,
              (QStringList{
                  "1 -8 120:0W 0 - ",           // today's zone
                  "2 -7 105:0W 0 0 2000-04-02", // its own rule: no summer time
                  "3 -7 105:0W 0 - ",           // saved by the user: kept
                  "4 -7 105:0W 0 - ",           // nothing to mend
                  "99 -7 105:0W 0 - ",          // the user's own
              }));
    // the countries stay as they were
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT GMT, SumFromMethod, summerstart FROM Countries")) && q.next());
    // The cities are corrected on their own; the country row keeps offset -5 and start method 6,
    // so cities that follow it are not affected.
    EXPECT_EQ(q.value(0).toDouble(), -5);
    EXPECT_EQ(q.value(1).toInt(), 6);
}

// Two country rows whose shipped clock was mended after it shipped: a folder of level 7 or 8
// still holding the earlier values gets today's; a row the user changed and the other countries
// keep theirs.
TEST_F(DataBaseTest, UpgradeMendsCountryClocksStillAsEarlierContentShippedThem)
{
    // Binds ID, name, offset, summer flag, both summer dates, both methods and finally the
    // calculation method. The twilight values are fixed, since no case varies them.
    const QString country = QStringLiteral(
        "INSERT INTO Countries (ID, Country, GMT, SummerEnabled, summerstart, summerend, SumFromMethod, SumToMethod, "
        "TwilightDeg1, TwilightMin1, TwilightDeg2, TwilightMin2, Shafi, CalcMethod) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 18, 0, 17, 0, -1, ?)");
    using Row = QVariantList;
    // a city as the content of levels 7 and 8 shipped it: on its country's rule
    const QString jerusalem =
        QStringLiteral("INSERT INTO Cities (ID, CountryID, City, Location, Altitude, AltitudeMeter, GMT, AutoGMT, "
                       "AutoRef, ForceRef, dbTimeDiff, SummerEnabled) VALUES (1, 2, 'East Jerusalem', '%1', 0, -1, 2, "
                       "0, -1, -1, 0, 0)")
            .arg(Security::EncryptString(QStringLiteral("35:13:59E,31:46:59N,30:0E"), Security::LocationKey()));
    // today's content, installed: its values as tzdata has them (checked against tzdata by the
    // program's own clocks in the app tests)
    ProgramFolder installed;
    installed.makeDb(MainFile(), Kind::Main, {});
    {
        Connection cn(QStringLiteral("installed"));
        ASSERT_TRUE(cn.Open(installed.path(MainFile())));
        // Brings the empty table to the current level first, so the city's own summer columns
        // exist when the update below sets them.
        ASSERT_TRUE(Schema::upgradeMain(cn));
        // These rows are the target of the correction. The cases below differ from them in the
        // offset of Kosovo or in the summer rule of Palestine, and each case leaves some rows that
        // must not move.
        for (const Row &r : {Row{1, "Kosovo", 1, -1, "2000-03-30", "2000-10-26", 8, 8, 1},
                             Row{2, "Palestine", 2, -1, "2000-03-30", "2000-10-26", 8, 8, 1},
                             Row{3, "Serbia", 1, -1, "2000-03-30", "2000-10-26", 8, 8, 1},
                             Row{4, "Israel", 2, -1, "2000-03-26", "2000-10-26", 0, 8, 1}})
            ASSERT_TRUE(cn.Execute(country, r));
        // Inserted on its country's rule first. The update that follows needs no condition,
        // because this is the only city in the table.
        ASSERT_TRUE(cn.Execute(jerusalem));
        // East Jerusalem keeps Israel's rule as its own once its country's row is Gaza's
        ASSERT_TRUE(cn.Execute(QStringLiteral("UPDATE Cities SET SummerEnabled = -1, summerstart = '2000-03-26', "
                                              "summerend = '2000-10-26', SumFromMethod = 0, SumToMethod = 8")));
        cn.Close();
    }
    // Each case gives the starting level, the country rows of the folder and the rows expected
    // afterwards, as offset, summer flag, start, end, both methods and calculation method. At
    // level 7, Kosovo with offset 2 and flag -1 equals the earlier content and goes to 1. At level
    // 8 the same offset with flag 0 differs from it, so the 2 stays.
    struct Case {
        int level;
        QList<Row> rows; // the folder's countries
        QStringList after;
    } cases[] = {
        // level 7: Kosovo on the earlier UTC+2, Palestine already on today's rule
        {7,
         {Row{1, "Kosovo", 2, -1, "2000-03-30", "2000-10-26", 8, 8, 1},
          Row{2, "Palestine", 2, -1, "2000-03-30", "2000-10-26", 8, 8, 1},
          Row{3, "Serbia", 1, -1, "2000-03-30", "2000-10-26", 8, 8, 1},
          Row{4, "Israel", 2, -1, "2000-03-26", "2000-10-26", 0, 8, 1}},
         {"1|-1|2000-03-30|2000-10-26|8|8|1", "2|-1|2000-03-30|2000-10-26|8|8|1", "1|-1|2000-03-30|2000-10-26|8|8|1",
          "2|-1|2000-03-26|2000-10-26|0|8|1"}},
        // level 8: Palestine on Israel's rule; Kosovo's summer turned off by the user (its city
        // saved), Serbia on a rule of the user's
        {8,
         {Row{1, "Kosovo", 2, 0, "2000-03-30", "2000-10-26", 8, 8, 1},
          Row{2, "Palestine", 2, -1, "2000-03-26", "2000-10-26", 0, 8, 1},
          Row{3, "Serbia", 1, -1, "2000-03-26", "2000-10-26", 0, 8, 1},
          Row{4, "Israel", 2, -1, "2000-03-26", "2000-10-26", 0, 8, 1}},
         {"2|0|2000-03-30|2000-10-26|8|8|1", "2|-1|2000-03-30|2000-10-26|8|8|1", "1|-1|2000-03-26|2000-10-26|0|8|1",
          "2|-1|2000-03-26|2000-10-26|0|8|1"}},
        // level 8, the user's method on Palestine: the clock is mended, the method kept
        {8,
         {Row{1, "Kosovo", 1, -1, "2000-03-30", "2000-10-26", 8, 8, 1},
          Row{2, "Palestine", 2, -1, "2000-03-26", "2000-10-26", 0, 8, 4}},
         {"1|-1|2000-03-30|2000-10-26|8|8|1", "2|-1|2000-03-30|2000-10-26|8|8|4"}},
    };
    // Saved once before the loop and restored after it, since all cases read the same installed
    // folder.
    const QByteArray before = qgetenv("ROVUZU_DATA");
    qputenv("ROVUZU_DATA", installed.home.toUtf8());
    // The cases share one Databases object, so each round closes what the round before opened and
    // then starts from a folder of its own.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level);
        closeEverything(db, msgBoxes);
        ProgramFolder pf;
        pf.makeDb(MainFile(), Kind::Main, {});
        {
            Connection cn(QStringLiteral("older"));
            ASSERT_TRUE(cn.Open(pf.path(MainFile())));
            ASSERT_TRUE(Schema::upgradeMain(cn));
            for (const Row &r : c.rows)
                ASSERT_TRUE(cn.Execute(country, r));
            ASSERT_TRUE(cn.Execute(jerusalem));
            for (const char *column : {"summerstart", "summerend", "SumFromMethod", "SumToMethod"}) {
                // The summer columns of cities belong to level 8. A level 7 folder must not have
                // them, while a level 8 folder has them empty, and the upgrade has to manage both.
                if (c.level < 8) {
                    ASSERT_TRUE(
                        cn.Execute(QStringLiteral("ALTER TABLE Cities DROP COLUMN %1").arg(QLatin1String(column))));
                }
            }
            ASSERT_TRUE(cn.Execute(QStringLiteral("PRAGMA user_version = %1").arg(c.level)));
            cn.Close();
        }
        // Written for each case, because the start before it has recorded the current level in the
        // same setting.
        Platform::SaveSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("FixDBTables"),
                              QString::number(c.level));
        int16_t step = -1;
        ASSERT_TRUE(db.OpenDatabases(step));
        EXPECT_EQ(db.cnDozade.userVersion(), Schema::MainLevel);
        QSqlQuery q(db.cnDozade.db());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT GMT, SummerEnabled, summerstart, summerend, SumFromMethod, "
                                          "SumToMethod, CalcMethod FROM Countries ORDER BY ID")));
        QStringList rows;
        // The numbers are converted before they are printed, so an offset stored as 1.0 and one
        // stored as 1 both appear as 1 and the texts can be compared.
        while (q.next())
            rows << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                        .arg(q.value(0).toDouble())
                        .arg(q.value(1).toInt())
                        .arg(q.value(2).toString(), q.value(3).toString())
                        .arg(q.value(4).toInt())
                        .arg(q.value(5).toInt())
                        .arg(q.value(6).toInt());
        EXPECT_EQ(rows, c.after);
        // The city was inserted with flag 0 and an empty rule. Whatever level the folder had, it
        // has to end with the installed rule -1, 2000-03-26 and 0, because its country now follows
        // different dates.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT SummerEnabled, summerstart, SumFromMethod FROM Cities")) && q.next());
        EXPECT_EQ(
            QStringLiteral("%1|%2|%3").arg(q.value(0).toInt()).arg(q.value(1).toString()).arg(q.value(2).toString()),
            QStringLiteral("-1|2000-03-26|0"));
    }
    // Put back after the last case, so the tests that follow do not read this test's content.
    qputenv("ROVUZU_DATA", before);
}

// A folder of level 9: the country row whose summer rule ended a day early (Chile's, which the
// earlier content gave a fixed 4 April) and places west of Greenwich with Greenwich's meridian on
// the east side get today's values while they still hold every earlier one; rows the user changed
// keep theirs.
TEST_F(DataBaseTest, UpgradeMendsEarlierSummerEndsAndGreenwichSides)
{
    // Returns the bare encrypted text without quotes, as it is passed to placeholders here.
    const auto loc = [](const char *plain) {
        return Security::EncryptString(QString::fromLatin1(plain), Security::LocationKey());
    };
    // The summer flag is fixed at -1, so the placeholders are ID, name, offset, the two dates and
    // the two methods. A rule is the dates and methods taken together.
    const QString country = QStringLiteral(
        "INSERT INTO Countries (ID, Country, GMT, SummerEnabled, summerstart, summerend, SumFromMethod, SumToMethod, "
        "TwilightDeg1, TwilightMin1, TwilightDeg2, TwilightMin2, Shafi, CalcMethod) "
        "VALUES (?, ?, ?, -1, ?, ?, ?, ?, 18, 0, 17, 0, -1, 1)");
    const QString city = QStringLiteral(
        "INSERT INTO Cities (ID, CountryID, City, Location, Altitude, AltitudeMeter, GMT, AutoGMT, AutoRef, ForceRef, "
        "dbTimeDiff, SummerEnabled) VALUES (?, ?, ?, ?, 0, -1, 0, 0, -1, -1, 0, 0)");
    // The coordinates in this table are plain text in separate columns, with the meridian in ref,
    // unlike the encrypted single column of Cities. The name has a hyphen and so needs the quotes.
    const QString gps = QStringLiteral(
        "INSERT INTO \"GPS-Final\" (Country, City, Altitude, Longitude, Latitude, ref) VALUES (?, ?, 0, ?, ?, ?)");
    using Row = QVariantList;
    ProgramFolder installed;
    installed.makeDb(MainFile(), Kind::Main, {});
    {
        Connection cn(QStringLiteral("installed"));
        ASSERT_TRUE(cn.Open(installed.path(MainFile())));
        ASSERT_TRUE(Schema::upgradeMain(cn));
        // Today's rule for Chile ends on 2000-04-06 with method 5. The UK row is the same in both
        // folders and gives the cities their country.
        for (const Row &r :
             {Row{1, "Chile", -4, "2000-09-07", "2000-04-06", 5, 5}, Row{2, "UK", 0, "2000-03-30", "2000-10-26", 8, 8}})
            ASSERT_TRUE(cn.Execute(country, r));
        // London and Bristol lie west of Greenwich and carry 0:0W. Norwich lies east and carries
        // 0:0E, so a correction that changed the side of every city would be caught.
        for (const Row &r :
             {Row{1, 2, "London", loc("0:7:33W,51:30:30N,0:0W")}, Row{2, 2, "Norwich", loc("1:17:36E,52:37:41N,0:0E")},
              Row{3, 2, "Bristol", loc("2:35:47W,51:27:19N,0:0W")}})
            ASSERT_TRUE(cn.Execute(city, r));
        ASSERT_TRUE(cn.Execute(gps, {"UK", "London", "0:7:33W", "51:30:30N", "0:0W"}));
        cn.Close();
    }
    // Holds one country row and two locations before and after the upgrade. In the first case an
    // end of 2000-04-04 with method 0 matches the earlier content and becomes 2000-04-06 with
    // method 5. In the second case 2000-04-05 was typed by the user, and the whole rule stays,
    // including its method 0.
    struct Case {
        const char *what;
        Row chile;          // the folder's summer rule of Chile
        QStringList places; // the folder's London and Bristol
        QString chileAfter;
        QStringList placesAfter;
    } cases[] = {
        {"as the earlier content shipped them",
         Row{1, "Chile", -4, "2000-09-07", "2000-04-04", 5, 0},
         {"0:7:33W,51:30:30N,0:0E", "2:35:47W,51:27:19N,0:0E"},
         "2000-09-07|2000-04-06|5|5",
         {"0:7:33W,51:30:30N,0:0W", "2:35:47W,51:27:19N,0:0W"}},
        {"changed by the user: Chile's end typed, Bristol moved and saved with its meridian on 15 degrees west",
         Row{1, "Chile", -4, "2000-09-07", "2000-04-05", 5, 0},
         {"0:7:33W,51:30:30N,0:0E", "2:36:0W,51:27:0N,15:0W"},
         "2000-09-07|2000-04-05|5|0",
         {"0:7:33W,51:30:30N,0:0W", "2:36:0W,51:27:0N,15:0W"}},
    };
    const QByteArray before = qgetenv("ROVUZU_DATA");
    qputenv("ROVUZU_DATA", installed.home.toUtf8());
    // London is as shipped in both cases, so the second case also shows that a changed row does
    // not keep its neighbours from being corrected.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        closeEverything(db, msgBoxes);
        ProgramFolder pf;
        pf.makeDb(MainFile(), Kind::Main, {});
        {
            Connection cn(QStringLiteral("older"));
            ASSERT_TRUE(cn.Open(pf.path(MainFile())));
            ASSERT_TRUE(Schema::upgradeMain(cn));
            ASSERT_TRUE(cn.Execute(country, c.chile));
            ASSERT_TRUE(cn.Execute(country, {2, "UK", 0, "2000-03-30", "2000-10-26", 8, 8}));
            // qPrintable points into a temporary byte array that lives until the end of the full
            // expression. The helper converts the text at once, so the pointer is not used after
            // that.
            ASSERT_TRUE(cn.Execute(city, {1, 2, "London", loc(qPrintable(c.places[0]))}));
            ASSERT_TRUE(cn.Execute(city, {2, 2, "Norwich", loc("1:17:36E,52:37:41N,0:0E")}));
            ASSERT_TRUE(cn.Execute(city, {3, 2, "Bristol", loc(qPrintable(c.places[1]))}));
            // a place of the user's own, not in the content
            ASSERT_TRUE(cn.Execute(city, {99, 2, "Oxford", loc("1:15:0W,51:45:0N,0:0E")}));
            // The lookup table starts with the earlier side too, because the upgrade has to
            // correct it separately from Cities.
            ASSERT_TRUE(cn.Execute(gps, {"UK", "London", "0:7:33W", "51:30:30N", "0:0E"}));
            // Written last, so that the start sees level 9 and runs the steps after it.
            ASSERT_TRUE(cn.Execute(QStringLiteral("PRAGMA user_version = 9")));
            cn.Close();
        }
        Platform::SaveSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("FixDBTables"),
                              QStringLiteral("9"));
        int16_t step = -1;
        ASSERT_TRUE(db.OpenDatabases(step));
        EXPECT_EQ(db.cnDozade.userVersion(), Schema::MainLevel);
        QSqlQuery q(db.cnDozade.db());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT summerstart, summerend, SumFromMethod, SumToMethod FROM Countries "
                                          "WHERE ID = 1"))
                    && q.next());
        EXPECT_EQ(QStringLiteral("%1|%2|%3|%4")
                      .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()),
                  c.chileAfter);
        // The locations are decrypted before they are compared, which makes a failure readable.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT Location FROM Cities ORDER BY ID")));
        QStringList places;
        while (q.next())
            places << Security::DecryptString(q.value(0).toString(), Security::LocationKey());
        // Oxford lies west at 1:15:0W and still keeps 0:0E. It is not part of the content, so its
        // side is the user's choice even where a shipped city would be changed.
        EXPECT_EQ(
            places,
            (QStringList{c.placesAfter[0], "1:17:36E,52:37:41N,0:0E", c.placesAfter[1], "1:15:0W,51:45:0N,0:0E"}));
        // The meridian of London in the GPS table changes from 0:0E to 0:0W along with the one in
        // Cities.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT ref FROM \"GPS-Final\"")) && q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("0:0W"));
    }
    qputenv("ROVUZU_DATA", before);
}

// A folder of level 10 takes the content's Arabic city names where a city of the content has
// none; a name the user typed, a city the user renamed and a city of the user's own keep theirs.
TEST_F(DataBaseTest, UpgradeGivesShippedArabicNamesOnlyWhereTheCityHasNone)
{
    const QString country = QStringLiteral("INSERT INTO Countries (ID, Country, SummerEnabled) VALUES (?, ?, 0)");
    const QString city = QStringLiteral(
        "INSERT INTO Cities (ID, CountryID, City, Location, GMT, ArabicCity) VALUES (?, ?, ?, 'AB12', 3, ?)");
    using Row = QVariantList;
    // A null variant of string type is bound as SQL NULL. An ordinary string literal here would
    // store text, and the cases of a missing name could not be told apart.
    const QVariant none(QMetaType(QMetaType::QString));
    ProgramFolder installed;
    installed.makeDb(MainFile(), Kind::Main, {});
    {
        Connection cn(QStringLiteral("installed"));
        ASSERT_TRUE(cn.Open(installed.path(MainFile())));
        ASSERT_TRUE(Schema::upgradeMain(cn));
        for (const Row &r : {Row{1, "Saudi Arabia"}, Row{2, "Egypt"}})
            ASSERT_TRUE(cn.Execute(country, r));
        // Tabuk has no Arabic name in the content either, which covers the case of a gap with
        // nothing to fill it.
        for (const Row &r : {Row{1, 1, "Makkah", "مكة"}, Row{2, 2, "Cairo", "القاهرة"}, Row{3, 1, "Jeddah", "جدة"},
                             Row{4, 2, "Giza", "الجيزة"}, Row{5, 1, "Tabuk", none}})
            ASSERT_TRUE(cn.Execute(city, r));
        cn.Close();
    }
    ProgramFolder pf;
    pf.makeDb(MainFile(), Kind::Main, {});
    {
        Connection cn(QStringLiteral("older"));
        ASSERT_TRUE(cn.Open(pf.path(MainFile())));
        ASSERT_TRUE(Schema::upgradeMain(cn));
        for (const Row &r : {Row{1, "Saudi Arabia"}, Row{2, "Egypt"}})
            ASSERT_TRUE(cn.Execute(country, r));
        // Each row stands for one reason to fill the name or to leave it. Rows 1 to 5 share their
        // IDs with the content, so an ID that matches is not enough: row 4 has the ID of Giza but
        // another name.
        for (const Row &r : {Row{1, 1, "Makkah", "مكة المكرمة"}, // typed by the user
                             Row{2, 2, "Cairo", none},           // empty
                             Row{3, 1, "Jeddah", "  "},          // blanks only
                             Row{4, 2, "Al Jizah", none},        // renamed by the user
                             Row{5, 1, "Tabuk", none},           // the content has none either
                             Row{99, 1, "Taif", none}})          // the user's own city
            ASSERT_TRUE(cn.Execute(city, r));
        ASSERT_TRUE(cn.Execute(QStringLiteral("PRAGMA user_version = 10")));
        cn.Close();
    }
    Platform::SaveSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("FixDBTables"),
                          QStringLiteral("10"));
    const QByteArray before = qgetenv("ROVUZU_DATA");
    // Both folders are complete by now, so the variable is changed just for the start itself.
    qputenv("ROVUZU_DATA", installed.home.toUtf8());
    int16_t step = -1;
    ASSERT_TRUE(db.OpenDatabases(step));
    qputenv("ROVUZU_DATA", before);
    EXPECT_EQ(db.cnDozade.userVersion(), Schema::MainLevel);
    EXPECT_EQ(setting(QStringLiteral("Settings"), QStringLiteral("FixDBTables")), QString::number(Schema::MainLevel));
    QSqlQuery q(db.cnDozade.db());
    // Replaces NULL by a visible marker, so an empty or blank text left in the column would look
    // different from a missing name.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT City, COALESCE(ArabicCity, '<null>') FROM Cities ORDER BY ID")));
    QStringList names;
    while (q.next())
        names << q.value(0).toString() + u'=' + q.value(1).toString();
    // Cairo and Jeddah are filled, the latter because two blanks count as no name. The typed name
    // of Makkah stays, Al Jizah stays empty because it was renamed, and Tabuk and Taif have
    // nothing to take.
    EXPECT_EQ(names.join(u'|').toStdString(),
              "Makkah=مكة المكرمة|Cairo=القاهرة|Jeddah=جدة|Al Jizah=<null>|Tabuk=<null>|Taif=<null>");
}

TEST_F(DataBaseTest, FailedUpgradeRecordsNoLevel)
{
    ProgramFolder pf;
    // a table of the same name that is no table stops the upgrade halfway
    pf.makeDb(MainFile(), Kind::Main, olderRows() << QStringLiteral("CREATE VIEW Memos AS SELECT 1 AS x"));
    int16_t step = -1;
    // A failed upgrade does not end the start. The program opens on the old tables, and the
    // missing record makes sure that the upgrade is still due.
    ASSERT_TRUE(db.OpenDatabases(step));
    // Neither place may hold a level. Had the setting been written, the next start would pass over
    // an upgrade that was never finished.
    EXPECT_EQ(setting(QStringLiteral("Settings"), QStringLiteral("FixDBTables")), QStringLiteral("<absent>"));
    EXPECT_EQ(db.cnDozade.userVersion(), 0);
    // the whole level was undone, and the rows are all there
    EXPECT_FALSE(db.cnDozade.hasColumn(QStringLiteral("Cities"), QStringLiteral("ArabicCity")));
    // A view in the way makes the upgrade fail after it has begun. With all its changes in one
    // transaction the cities table goes back to its old columns with both rows in place.
    EXPECT_EQ(count(db.cnDozade, QStringLiteral("Cities")), 2);
}

TEST_F(DataBaseTest, DictionaryNormalisedOnceAfterItWorked)
{
    ProgramFolder pf;
    pf.makeDb(MainFile(), Kind::Main);
    pf.makeDb(ContentFile(QStringLiteral("Stories")), Kind::Stories,
              {QStringLiteral("INSERT INTO ArabicWords VALUES (1, 'أحمد، إسلام', 0)")});
    int16_t step = -1;
    ASSERT_TRUE(db.OpenDatabases(step));
    // Written once the dictionary text has been normalised, so that the pass need not be repeated
    // on later starts.
    EXPECT_EQ(setting(QStringLiteral("Databases"), QStringLiteral("FixDIC")), QStringLiteral("3"));
    // The alef with a hamza above or below becomes a plain alef in both words. The Arabic comma
    // between them is left as it is.
    SQLSelect(db.rsStories1, QStringLiteral("SELECT txtAra FROM ArabicWords"), true);
    EXPECT_EQ(db.rsStories1.Fields(0).toString(), QStringLiteral("احمد، اسلام"));
}

TEST_F(DataBaseTest, MissingOrBadMainFileEndsTheStartAndStaysUntouched)
{
    // Each case prepares one unusable main file and names a phrase the message has to contain. The
    // loop then asks the same of all of them: no start, one clear box and a file with the same
    // bytes as before.
    struct Case {
        const char *what;
        std::function<void(ProgramFolder &)> make;
        const char *says;
    } cases[] = {
        {"missing", [](ProgramFolder &) {}, "was not found"},
        {"empty", [](ProgramFolder &pf) { pf.writeFile(MainFile(), {}); }, "is empty"},
        {"corrupt", [](ProgramFolder &pf) { pf.writeFile(MainFile(), QByteArray(4096, 'x').prepend("garbage")); },
         "cannot be read"},
        {"read-only",
         [](ProgramFolder &pf) {
             // The file is a good database, so the missing write permission is the sole reason
             // left for refusing it.
             pf.makeDb(MainFile(), Kind::Main, olderRows());
             QFile::setPermissions(pf.path(MainFile()), QFileDevice::ReadOwner | QFileDevice::ReadUser);
         },
         "is read-only"},
        {"newer level",
         [](ProgramFolder &pf) {
             // One above the current level is the smallest value that counts as newer. Such a file
             // may have tables this program does not know, so it is refused rather than upgraded.
             pf.makeDb(MainFile(), Kind::Main,
                       olderRows() << QStringLiteral("PRAGMA user_version = %1").arg(Schema::MainLevel + 1));
         },
         "newer version"},
        {"damaged in its middle",
         [](ProgramFolder &pf) {
             // a whole header and schema, and noise over pages in the middle of the cities
             pf.makeDb(MainFile(), Kind::Main, olderRows());
             {
                 // The handle and the query live in a block of their own, because removeDatabase
                 // must be called when no copy of the connection is in use any more.
                 QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("grow"));
                 d.setDatabaseName(pf.path(MainFile()));
                 // An ASSERT inside this function leaves the function alone, not the test; the
                 // checks in the loop still run on whatever file is there.
                 ASSERT_TRUE(d.open());
                 QSqlQuery q(d);
                 // Adds 3000 rows with names of more than 200 characters each, roughly 600,000
                 // bytes. The file is then large enough for the noise to fall well inside it.
                 ASSERT_TRUE(q.exec(QStringLiteral(
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                     "INSERT INTO Cities (CountryID, City) SELECT 1, printf('%.200c', 'x') || i FROM n")));
             }
             QSqlDatabase::removeDatabase(QStringLiteral("grow"));
             QFile f(pf.path(MainFile()));
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // The noise covers the bytes from 131072 up to 147456, so a file above 262144 bytes
             // has intact pages on both sides of it. The front with the header and the schema
             // stays whole, and the damage is not visible from opening the file alone.
             ASSERT_GT(f.size(), 256 * 1024);
             f.seek(128 * 1024);
             QByteArray noise(16 * 1024, Qt::Uninitialized);
             // A formula instead of random numbers, so the damage is the same in each run. The
             // values stay between 0 and 250 and begin with 13 and 151.
             for (qsizetype i = 0; i < noise.size(); ++i)
                 noise[i] = char((i * 7919 + 13) % 251);
             f.write(noise);
         },
         "is damaged"},
        {"a link to another file",
         [](ProgramFolder &pf) {
             // The target of the link is a complete database that would open. The refusal
             // therefore has to come from the link itself.
             pf.makeDb(QStringLiteral("Moved.db"), Kind::Main, olderRows());
             ASSERT_TRUE(QFile::link(pf.path(QStringLiteral("Moved.db")), pf.path(MainFile())));
         },
         "is a link to another file"},
    };
    for (const Case &c : cases) {
        closeEverything(db, msgBoxes);
        ProgramFolder pf;
        c.make(pf);
        // Taken after the file is prepared and before the start, so that the later comparison
        // covers just what the start did.
        const QByteArray before = pf.hash(MainFile());
        int16_t step = -1;
        EXPECT_FALSE(db.OpenDatabases(step)) << c.what;
        EXPECT_EQ(step, 0) << c.what;
        ASSERT_FALSE(msgBoxes.recent().isEmpty()) << c.what;
        // A copy is kept, so the checks below do not depend on the list staying as it is. The
        // number in the title is the step, 0 for the main file, which matches the value returned
        // through the argument.
        const Common::ShownBox box = msgBoxes.recent().last();
        EXPECT_EQ(box.title, QStringLiteral("DB Error  ( 0 )")) << c.what;
        EXPECT_EQ(box.style, 16) << c.what;
        EXPECT_TRUE(box.prompt.contains(QStringLiteral("Rovuzu.db"))) << c.what << box.prompt.toStdString();
        EXPECT_TRUE(box.prompt.contains(QString::fromLatin1(c.says))) << c.what << box.prompt.toStdString();
        EXPECT_EQ(pf.hash(MainFile()), before) << c.what;
        EXPECT_FALSE(db.cnDozade.isOpen());
    }
    // the link's refusal in the interface language
    closeEverything(db, msgBoxes);
    ProgramFolder pf;
    pf.makeDb(QStringLiteral("Moved.db"), Kind::Main, olderRows());
    ASSERT_TRUE(QFile::link(pf.path(QStringLiteral("Moved.db")), pf.path(MainFile())));
    // The first flag switches the messages to Arabic. It is shared by the whole process, so it is
    // reset right after the start and before the first ASSERT that could leave the test.
    Common::setInterface({true, false, false, false});
    int16_t step = -1;
    EXPECT_FALSE(db.OpenDatabases(step));
    Common::setInterface({});
    ASSERT_FALSE(msgBoxes.recent().isEmpty());
    EXPECT_TRUE(msgBoxes.recent().last().prompt.contains(QStringLiteral("وصلة إلى ملف آخر")))
        << msgBoxes.recent().last().prompt.toStdString();
}

TEST_F(DataBaseTest, LockedMainFileIsReportedAndKept)
{
    ProgramFolder pf;
    pf.makeDb(MainFile(), Kind::Main, olderRows());
    // A second connection to the same file acts as the other program. It has to stay open during
    // the start.
    Connection other(QStringLiteral("other-program"));
    ASSERT_TRUE(other.Open(pf.path(MainFile())));
    // In this locking mode SQLite keeps its file locks after a transaction has ended. BEGIN
    // EXCLUSIVE then takes the lock at once, without waiting for a first write.
    ASSERT_TRUE(other.Execute(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")));
    ASSERT_TRUE(other.Execute(QStringLiteral("BEGIN EXCLUSIVE")));
    int16_t step = -1;
    EXPECT_FALSE(db.OpenDatabases(step));
    EXPECT_TRUE(lastBox(msgBoxes, QStringLiteral("DB Error  ( 0 )"), QStringLiteral("is locked")));
    // The rollback ends the transaction, but in exclusive mode the lock goes with the connection,
    // so Close is needed too. After that the file has to open normally, which shows that the
    // refused start left no lock of its own.
    other.Execute(QStringLiteral("ROLLBACK"));
    other.Close();
    EXPECT_EQ(Connection(QStringLiteral("check")).Open(pf.path(MainFile())), true);
}

TEST_F(DataBaseTest, ContentFailuresFollowTheirRule)
{
    // the Quran databases end the start; books and stories are optional
    struct Case {
        // For each file, starts says whether the program comes up in spite of it, and key names
        // its setting. The null key means that no setting is checked for that file.
        const char *file;
        bool starts;
        const char *key;
    } cases[] = {
        {"Quran.db", false, nullptr},    {"HolyQuran.db", false, "HolyQuran"}, {"QuranPic.db", false, "QuranPic"},
        {"Hadeeth.db", true, "Hadeeth"}, {"Stories.db", true, "Stories"},
    };
    for (const Case &c : cases) {
        closeEverything(db, msgBoxes);
        ProgramFolder pf;
        pf.makeDb(MainFile(), Kind::Main);
        // The text has no SQLite header at all, so the failure comes on reading and does not
        // depend on any table.
        pf.writeFile(QString::fromLatin1(c.file), QByteArray("not a database at all").repeated(100));
        const QByteArray before = pf.hash(QString::fromLatin1(c.file));
        int16_t step = -1;
        EXPECT_EQ(db.OpenDatabases(step), c.starts) << c.file;
        if (!c.starts) {
            // The failure is reported with step 9, the step of the content files, and the box
            // names the file at fault.
            EXPECT_EQ(step, 9) << c.file;
            EXPECT_TRUE(lastBox(msgBoxes, QStringLiteral("DB Error  ( 9 )"), QString::fromLatin1(c.file))) << c.file;
        } else {
            // A damaged optional file passes without a box. This differs from a readable database
            // made by another program, which is reported although the start goes on.
            EXPECT_TRUE(msgBoxes.recent().isEmpty()) << c.file;
        }
        // a database that did not open is not marked present
        if (c.key) {
            // The key may be missing or "0" here; what matters is that a file that could not be
            // opened is not taken for present at the next start.
            EXPECT_NE(setting(QStringLiteral("Databases"), QString::fromLatin1(c.key)), QStringLiteral("1")) << c.file;
        }
        EXPECT_EQ(pf.hash(QString::fromLatin1(c.file)), before) << c.file;
    }
}

TEST_F(DataBaseTest, AContentDatabaseOfAnotherProgramIsToldAndNeverWritten)
{
    // the start writes into the dictionary (its user table) and the books (their new columns):
    // a file of that name made by something else is left exactly as it is
    for (const char *file : {"Stories.db", "Hadeeth.db"}) {
        // Starts afresh for each file, so the box found below belongs to this file and is not left
        // from the one before.
        closeEverything(db, msgBoxes);
        ProgramFolder pf;
        pf.makeDb(MainFile(), Kind::Main);
        {
            // The connection ends with this block, before the hash is taken, so the bytes compared
            // are those of the finished file.
            Connection other(QStringLiteral("other-program"));
            ASSERT_TRUE(other.Create(pf.path(QString::fromLatin1(file))));
            ASSERT_TRUE(other.Execute(QStringLiteral("CREATE TABLE Notes (ID INTEGER PRIMARY KEY, Body TEXT)")));
        }
        const QByteArray before = pf.hash(QString::fromLatin1(file));
        int16_t step = -1;
        // The file opens as a database but lacks the expected tables. The start still succeeds,
        // and the box shows step 9, so here it is a notice and not the end of the start.
        EXPECT_TRUE(db.OpenDatabases(step)) << file;
        EXPECT_TRUE(lastBox(msgBoxes, QStringLiteral("DB Error  ( 9 )"),
                            QStringLiteral("is not one of this program's databases")))
            << file;
        EXPECT_EQ(pf.hash(QString::fromLatin1(file)), before) << file;
    }
}

TEST_F(DataBaseTest, SecondModeAttachesTheFilesOfTheSqlFolder)
{
    // an apostrophe in the path reaches ATTACH as a bound value
    ProgramFolder pf(QStringLiteral("it's here"));
    // There is no main file in the program folder itself. With the main catalog in the SQL folder
    // instead, the start goes over to the second mode.
    pf.makeDb(CatalogFile(QStringLiteral("Rovuzu")), Kind::Main, olderRows());
    pf.makeDb(CatalogFile(QStringLiteral("Stories")), Kind::Stories);
    // with the catalogs in use only the SQL folder counts: this file is not the Quran database
    pf.makeDb(ContentFile(QStringLiteral("HolyQuran")), Kind::HolyQuran);
    int16_t step = -1;
    ASSERT_TRUE(db.OpenDatabases(step)) << msgBoxes.recent().value(0).prompt.toStdString();
    // The mode is shared state: the date delimiter and the caption change with it, and queries
    // written for the first mode keep working through the same sets.
    EXPECT_EQ(Common::IsSQLServer, 1);
    EXPECT_EQ(db.SQLDateDelim, QStringLiteral("'"));
    EXPECT_EQ(ModeCaption(), QStringLiteral(" (SQL)"));
    // Canonical paths resolve links and relative parts, so two spellings of the same temporary
    // folder compare as equal.
    EXPECT_EQ(QFileInfo(db.AttachedFile(QStringLiteral("Rovuzu"))).canonicalFilePath(),
              QFileInfo(pf.path(CatalogFile(QStringLiteral("Rovuzu")))).canonicalFilePath());
    EXPECT_EQ(setting(QStringLiteral("Databases"), QStringLiteral("HolyQuran")), QStringLiteral("0"));
    EXPECT_EQ(setting(QStringLiteral("Databases"), QStringLiteral("Stories")), QStringLiteral("1"));
    EXPECT_FALSE(db.cnHolyQuran.isOpen());
    SQLSelect(db.rsCities, QStringLiteral("SELECT * FROM Cities"), true);
    // The set reads the attached catalog without naming it in the statement, so code that queries
    // Cities does not need to know the mode.
    EXPECT_EQ(GetRecordCount(db.rsCities), 2);

    // one catalog file missing: the others attach, the result is false
    EXPECT_FALSE(db.AttachAll());
    // A missing catalog does not stop the others from being attached. The caller learns of the gap
    // from the false result, and from the empty path which one it is.
    EXPECT_FALSE(db.AttachedFile(QStringLiteral("Stories")).isEmpty());
    EXPECT_TRUE(db.AttachedFile(QStringLiteral("Hadeeth")).isEmpty());
    db.DetachAll();
    EXPECT_TRUE(db.AttachedFile(QStringLiteral("Rovuzu")).isEmpty());
    // Detaching ends the connection to the file and nothing more; the file itself has to remain on
    // the disk.
    EXPECT_TRUE(QFileInfo::exists(pf.path(CatalogFile(QStringLiteral("Stories")))));
}

TEST_F(DataBaseTest, PackageProgramsAreNeverRun)
{
    ProgramFolder pf;
    pf.makeDb(MainFile(), Kind::Main);
    // a program that would leave a mark if it ran
    const QByteArray script = "#!/bin/sh\ntouch \"$(dirname \"$0\")/ran\"\n";
    // When run, the script creates a file named ran beside itself. That mark is the evidence the
    // test looks for at the end.
    for (const char *name : {"MSmdbDB.EXE", "MSSQLDB.EXE"}) {
        pf.writeFile(QString::fromLatin1(name), script);
        // The permission to execute is set on purpose; without it the script could not run anyway,
        // and the test would prove nothing.
        QFile::setPermissions(pf.path(QString::fromLatin1(name)),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    int16_t step = -1;
    ASSERT_TRUE(db.OpenDatabases(step));
    // The start has to leave the programs alone in both ways: no mark from running them, and the
    // file still in its place.
    EXPECT_FALSE(QFileInfo::exists(pf.path(QStringLiteral("ran"))));
    EXPECT_TRUE(QFileInfo::exists(pf.path(QStringLiteral("MSSQLDB.EXE"))));
}

// --- look-up entry, pictures, sura table ---------------------------------------------------------------

TEST(LookupWord, QueuesUntilTheDictionaryExistsThenSearches)
{
    // Without a dictionary set, look-ups wait in a queue. A text of blanks is dropped, and from a
    // phrase the first word is taken after leading blanks, so "  hello world" is queued as hello.
    Lookups lookups;
    lookups.LookupWord(QStringLiteral("   "));
    lookups.LookupWord(QStringLiteral("  hello world"));
    lookups.LookupWord(QStringLiteral("كتاب"));
    EXPECT_EQ(lookups.queued(), (QStringList{QStringLiteral("hello"), QStringLiteral("كتاب")}));

    struct Window final : Dictionary {
        QStringList searched;
        int shown = 0, fronted = 0, readyAsked = 0;
        bool isReady = true;
        void show() override { ++shown; }
        bool ready() override
        {
            ++readyAsked;
            return isReady;
        }
        void search(const QString &word, int dir) override { searched << word + u'/' + QString::number(dir); }
        void bringToFront() override { ++fronted; }
    } w;
    // Setting the dictionary runs the waiting look-ups at once, in the order they were asked for,
    // and empties the queue. Each of the two shows the window and brings it to the front once.
    lookups.setDictionary(&w);
    EXPECT_EQ(w.searched, (QStringList{QStringLiteral("hello/1"), QStringLiteral("كتاب/0")}));
    EXPECT_TRUE(lookups.queued().isEmpty());
    EXPECT_EQ(w.shown, 2);
    EXPECT_EQ(w.fronted, 2);

    // a window that never gets ready: the search runs anyway after the wait
    w.isReady = false;
    // A short limit keeps the test quick. The window reports that it is not ready from here on, so
    // the search can come only after the limit has passed.
    lookups.setWaitLimit(350);
    lookups.LookupWord(QStringLiteral("book"));
    // Runs the event loop until the third search arrives or 5000 has passed, because the wait for
    // the window is driven by timers.
    Platform::TimerHub::instance().waitUntil([&] { return w.searched.size() == 3; }, 5000);
    EXPECT_EQ(w.searched.last(), QStringLiteral("book/1"));
    // The count includes the two look-ups from before. A value above 3 shows that the window was
    // asked repeatedly during the wait and not just once.
    EXPECT_GT(w.readyAsked, 3);
    // The window is declared after lookups and is therefore destroyed first. Clearing it here
    // keeps lookups from holding a pointer to a window that is gone.
    lookups.clearDictionary();
}

// Look-ups asked for in a burst (queued automation calls) while the window lets events run as
// it loads: each runs whole, in the order asked, none inside another.
TEST(LookupWord, ABurstOfLookUpsRunsOneAtATimeInOrder)
{
    // Provokes look-ups that arrive while another is still at work, and checks that they are
    // queued rather than nested.
    Lookups lookups;
    struct Window final : Dictionary {
        QStringList searched;
        int active = 0, deepest = 0, loadingFor = 0;
        void show() override
        {
            // active counts look-ups that have begun with show and not yet ended with
            // bringToFront. deepest keeps the highest count, so it would reach 2 if one look-up
            // started inside another.
            deepest = std::max(deepest, ++active);
            // Lets the waiting single-shot timers fire in the middle of a look-up, which is the
            // situation under test.
            Platform::TimerHub::instance().doEvents(); // a window that loads paints and plays
        }
        // Counts down on each call: starting from 3 it answers no three times, then yes on the
        // fourth call and from then on.
        bool ready() override { return loadingFor-- <= 0; }
        void search(const QString &word, int) override { searched << word; }
        void bringToFront() override { --active; }
    } w;
    lookups.setDictionary(&w);
    // Generous enough that the search follows from the window being ready, not from the wait
    // running out.
    lookups.setWaitLimit(10000);
    w.loadingFor = 3; // the first look-up finds the window still loading
    QStringList asked;
    // A timer of 0 does not fire here but when events are next handled. All 50 are therefore
    // pending when the wait below begins, and i is copied into each so that it keeps its own
    // number.
    for (int i = 0; i < 50; ++i) {
        asked << QStringLiteral("w%1").arg(i);
        QTimer::singleShot(0, [i, &lookups] { lookups.LookupWord(QStringLiteral("w%1").arg(i)); });
    }
    Platform::TimerHub::instance().waitUntil([&] { return w.searched.size() >= 50; }, 10000);
    // The order has to be the order asked. Together with a depth of 1 and nothing left active it
    // shows that each look-up ran from start to end before the next began.
    EXPECT_EQ(w.searched, asked);
    EXPECT_EQ(w.deepest, 1);
    EXPECT_EQ(w.active, 0);
    lookups.clearDictionary();
}

TEST(LookupWord, TheQueueIsBoundedAndADroppedWordIsLogged)
{
    // Two limits apply to the queue, one on the number of words and one on their total characters.
    // Both drop the word that arrives and keep those already waiting.
    ProgramFolder pf;
    TestSupport::LogWritten logging;
    Lookups lookups;
    // Asks for five more than fit. The last one kept has the number of the limit minus one, so the
    // five latest are the ones dropped.
    for (int i = 0; i < MaxQueuedLookups + 5; ++i)
        lookups.LookupWord(QStringLiteral("w%1").arg(i));
    ASSERT_EQ(lookups.queued().size(), MaxQueuedLookups);
    EXPECT_EQ(lookups.queued().last(), QStringLiteral("w%1").arg(MaxQueuedLookups - 1));

    // long words fill the characters' bound before the count's
    lookups.clearDictionary();
    // The queue was cleared just above, so the character count starts from nothing. Each word has
    // 20480 characters.
    const QString big(20 * 1024, u'x');
    for (int i = 0; i < 10; ++i)
        lookups.LookupWord(big);
    // Whole words are kept or dropped, so the number that fits is the limit divided by 20480,
    // rounded down.
    EXPECT_EQ(lookups.queued().size(), MaxQueuedLookupChars / big.size());
    QFile log(pf.path(QStringLiteral("Debug.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    // Each dropped word leaves one line: five from the first round, and in the second the ten
    // asked for less those that fitted.
    EXPECT_EQ(text.count("LookupWord: queue full"), 5 + 10 - MaxQueuedLookupChars / big.size());
    EXPECT_FALSE(text.contains(big.left(100).toLatin1())); // the word itself is not written out
    lookups.clearDictionary();
}

TEST_F(DataBaseTest, PictureRowsAndTheSuraTable)
{
    ProgramFolder pf;
    // Small, with sides of different length, so that swapped width and height would be noticed.
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray png;
    // Writes the PNG into memory. The bytes then go into the insert as a hexadecimal blob literal,
    // which avoids any trouble with quoting.
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    pf.makeDb(
        MainFile(), Kind::Main,
        {QStringLiteral("INSERT INTO Pictures (ID, img, ArabicName, EnglishName) VALUES (1, x'%1', 'مكة', 'Makkah')")
             .arg(QString::fromLatin1(png.toHex())),
         QStringLiteral("INSERT INTO Pictures (ID, img, ArabicName, EnglishName) VALUES (2, NULL, 'a', 'b')")});
    QStringList holy;
    // The verse count is the sura number plus 2, an invented rule. Sura 1 gives 3 and sura 114
    // gives 116, so the values must come from this file and not from a built-in table.
    for (int s = 1; s <= 114; ++s)
        holy << QStringLiteral("INSERT INTO Soras (SoraNo, SoraName, SoraCount) VALUES (%1, 'سورة %1', %2)")
                    .arg(s)
                    .arg(s + 2);
    pf.makeDb(ContentFile(QStringLiteral("HolyQuran")), Kind::HolyQuran, holy);
    QStringList books;
    // The names contain a line break, and the numbers run past the range that is expected to be
    // listed.
    for (int b = 200; b <= 210; ++b)
        books << QStringLiteral("INSERT INTO Books (BookNo, name) VALUES (%1, 'Book\r\n%1')").arg(b);
    books << QStringLiteral("INSERT INTO Books (BookNo, name) VALUES (215, 'Last')");
    pf.makeDb(ContentFile(QStringLiteral("Hadeeth")), Kind::Hadeeth, books);
    int16_t step = -1;
    ASSERT_TRUE(db.OpenDatabases(step));

    SQLSelect(db.rsPictures, QStringLiteral("SELECT * FROM [Pictures]"), true);
    Common::PictureRow row;
    // The first row has a picture and fills the whole structure, including the names.
    ASSERT_TRUE(Common::ReadImage(db.rsPictures, row));
    EXPECT_EQ(row.image.size(), QSize(4, 3));
    EXPECT_EQ(row.englishName, QStringLiteral("Makkah"));
    db.rsPictures.MoveNext();
    // The second row has no picture. Reading it has to fail with a box and leave the structure as
    // it was, so the copy made here is compared afterwards.
    Common::PictureRow kept = row;
    EXPECT_FALSE(Common::ReadImage(db.rsPictures, row));
    EXPECT_EQ(msgBoxes.recent().last().title, QStringLiteral("read Image"));
    EXPECT_EQ(row.englishName, kept.englishName);

    // The function passed in stands for the transliteration. Its prefix shows which names went
    // through it.
    Common::LoadSoraTables(db, [](const QString &s) { return QStringLiteral("T:") + s; });
    // The arrays count from 0 while suras count from 1, so index 0 holds sura 1 and index 113
    // holds sura 114.
    EXPECT_EQ(db.soras.SoraAyatCount[0], 3);
    EXPECT_EQ(db.soras.SoraAyatCount[113], 116);
    EXPECT_EQ(db.soras.SoraNameList[1], QStringLiteral("T:سورة 2"));
    // Entries are number and name joined by a comma, with the line break taken out of the name. Of
    // the books inserted, 200 to 205 and 215 are listed, and 206 to 210 are left out.
    EXPECT_EQ(db.soras.HadithBooks,
              (QStringList{QStringLiteral("200,Book200"), QStringLiteral("201,Book201"), QStringLiteral("202,Book202"),
                           QStringLiteral("203,Book203"), QStringLiteral("204,Book204"), QStringLiteral("205,Book205"),
                           QStringLiteral("215,Last")}));
}

TEST_F(DataBaseTest, SuraTableFromThePagePicturesWhenTheQuranIsMissing)
{
    ProgramFolder pf;
    pf.makeDb(MainFile(), Kind::Main);
    QStringList names;
    // The verse count equals the sura number here, which differs from the plus 2 of the other test
    // and shows that this table was read.
    for (int s = 1; s <= 114; ++s)
        names << QStringLiteral("INSERT INTO SoraNames (SoraNo, Ayat, SoraText) VALUES (%1, %2, 'اسم')").arg(s).arg(s);
    pf.makeDb(ContentFile(QStringLiteral("QuranPic")), Kind::QuranPIC, names);
    int16_t step = -1;
    ASSERT_TRUE(db.OpenDatabases(step));
    // Without the Quran database the sura table is filled from the picture database, so callers
    // get their counts either way.
    Common::LoadSoraTables(db, [](const QString &s) { return QStringLiteral("T:") + s; });
    // Index 9 is sura 10. The prefix is missing from its name, so names from this source are taken
    // as they are stored.
    EXPECT_EQ(db.soras.SoraAyatCount[9], 10);
    EXPECT_EQ(db.soras.SoraNameList[9], QStringLiteral("اسم")); // not transliterated
    EXPECT_TRUE(db.soras.HadithBooks.isEmpty());
}

// The databases the build ships, when it has made them.
TEST_F(DataBaseTest, ShippedContentOpensWithMakkahAndTheQuran)
{
    // Building the content is optional, so its absence skips the test instead of failing it.
    if (TestSupport::shippedFile(QStringLiteral("Rovuzu.db")).isEmpty())
        GTEST_SKIP() << "content not built";
    ProgramFolder pf;
    // Works on copies, because a start may upgrade and write to the files it opens.
    for (const char *f : {"Rovuzu.db", "Quran.db", "HolyQuran.db", "Stories.db"})
        ASSERT_TRUE(QFile::copy(TestSupport::shippedFile(QLatin1String(f)), pf.path(QLatin1String(f))));
    int16_t step = -1;
    ASSERT_TRUE(db.OpenDatabases(step)) << msgBoxes.recent().value(0).prompt.toStdString();
    // Lower bounds rather than exact numbers, so that content may grow without breaking the test.
    EXPECT_GE(count(db.cnDozade, QStringLiteral("Cities")), 20000);
    EXPECT_GE(count(db.cnDozade, QStringLiteral("Countries")), 250);
    SQLSelect(db.rsCountries, QStringLiteral("SELECT * From Countries WHERE [Country]='Saudi Arabia'"), true);
    ASSERT_EQ(GetRecordCount(db.rsCountries), 1);
    // The country's ID is taken from the row just read and bound as a value, so the test does not
    // rely on a particular number.
    SQLSelect(db.rsCities, QStringLiteral("SELECT * FROM Cities WHERE CountryID=? AND City='Makkah'"), true,
              {db.rsCountries.Fields(QStringLiteral("ID"))});
    ASSERT_EQ(GetRecordCount(db.rsCities), 1);
    // Longitude, latitude and meridian in one text. The meridian 45:0E fits the offset 3 checked
    // next, at 15 degrees an hour.
    EXPECT_EQ(
        Security::DecryptString(db.rsCities.Fields(QStringLiteral("Location")).toString(), Security::LocationKey()),
        QStringLiteral("39:49:32E,21:25:36N,45:0E"));
    EXPECT_DOUBLE_EQ(db.rsCities.Fields(QStringLiteral("GMT")).toDouble(), 3.0);
    // Arabic names as Arabic speakers write them, where the content has one; the rest stay empty
    struct Named {
        const char *country, *city, *arabic;
    };
    for (const Named &n : {Named{"Saudi Arabia", "Makkah", "مكة"}, Named{"Saudi Arabia", "Jeddah", "جدة"},
                           Named{"Saudi Arabia", "Riyadh", "الرياض"}, Named{"Egypt", "Cairo", "القاهرة"},
                           Named{"Iraq", "Baghdad", "بغداد"}, Named{"Syria", "Damascus", "دمشق"},
                           Named{"United Arab Emirates", "Dubai", "دبي"}, Named{"Turkey", "Istanbul", "إسطنبول"},
                           Named{"France", "Paris", "باريس"}}) {
        // The city is looked up together with its country, since a city name alone may occur in
        // more than one. Exactly one row has to be found.
        SQLSelect(db.rsCities,
                  QStringLiteral("SELECT c.ArabicCity FROM Cities c JOIN Countries n ON n.ID = c.CountryID "
                                 "WHERE n.Country = ? AND c.City = ?"),
                  true, {QString::fromUtf8(n.country), QString::fromUtf8(n.city)});
        ASSERT_EQ(GetRecordCount(db.rsCities), 1) << n.city;
        EXPECT_EQ(db.rsCities.Fields(QStringLiteral("ArabicCity")).toString(), QString::fromUtf8(n.arabic)) << n.city;
    }
    QSqlQuery names(db.cnDozade.db());
    ASSERT_TRUE(names.exec(QStringLiteral("SELECT ArabicCity FROM Cities WHERE ArabicCity IS NOT NULL")));
    int named = 0;
    // Goes through all names that are present. The pattern is tied to both ends of the text, so a
    // single foreign character anywhere fails the name, and a name cannot begin with a blank or a
    // bracket.
    while (names.next()) {
        ++named;
        const QString a = names.value(0).toString();
        // Arabic letters and marks (ڤ for a v), blanks, hyphens and brackets: no Persian letter, no
        // direction mark
        EXPECT_TRUE(a.contains(
            QRegularExpression(QStringLiteral("^[\\x{0621}-\\x{064A}][\\x{0621}-\\x{0652}\\x{0670}\\x{06A4} ()-]*$"))))
            << a.toStdString();
    }
    EXPECT_GE(named, 1500);
    SQLSelect(db.rsGPS, QStringLiteral("SELECT * FROM [GPS-Final] WHERE City='Makkah'"), true);
    EXPECT_EQ(db.rsGPS.Fields(QStringLiteral("Country")).toString(), QStringLiteral("Saudi Arabia"));
    // These counts are exact, unlike those of the places: the text has a fixed number of verses
    // and suras.
    EXPECT_EQ(count(db.cnQuran, QStringLiteral("Quran")), 6236);
    EXPECT_EQ(count(db.cnHolyQuran, QStringLiteral("Soras")), 114);
    SQLSelect(db.rsQuran1, QStringLiteral("SELECT * FROM Quran WHERE SoraNo=1 AND AiaNo=2"), true);
    EXPECT_EQ(db.rsQuran1.Fields(QStringLiteral("Aia")).toString(), QStringLiteral("الحمد لله رب العالمين"));
    Common::LoadSoraTables(db);
    // Index 1 is the second sura and index 113 the last, so both ends of the table are checked
    // against the real text.
    EXPECT_EQ(db.soras.SoraAyatCount[1], 286);
    EXPECT_EQ(db.soras.SoraAyatCount[113], 6);
    // an English word finds its Arabic row through the stored link
    SQLSelect(db.rsStories3, QStringLiteral("SELECT * FROM EnglishWords WHERE txtEng LIKE 'book'"), true);
    ASSERT_GT(GetRecordCount(db.rsStories3), 0);
    // The stored ptr is the row's own ID combined by exclusive or with the ID of its partner, so
    // applying the ID again gives the partner. With ID 2 and ptr 3 the result is 1. The column is
    // a REAL, so it is turned into an integer before the bits are combined.
    const qint64 link = static_cast<qint64>(db.rsStories3.Fields(QStringLiteral("ptr")).toDouble())
        ^ db.rsStories3.Fields(QStringLiteral("ID")).toLongLong();
    SQLSelect(db.rsStories2, QStringLiteral("SELECT * FROM ArabicWords WHERE ID=?"), true, {link});
    EXPECT_TRUE(db.rsStories2.Fields(QStringLiteral("txtAra")).toString().contains(QStringLiteral("كتاب")));
}

// --- the database buffer setting as SQLite's page cache ---------------------------------------------

namespace {
// SQLite reports a cache size in KB as a negative number and one in pages as a positive number, so
// -4096 means 4096 KB. A failed query gives 0.
int cachePages(Connection &cn)
{
    QSqlQuery q(cn.db());
    return q.exec(QStringLiteral("PRAGMA cache_size")) && q.next() ? q.value(0).toInt() : 0;
}
} // namespace

TEST_F(DataBaseTest, BufferSettingIsThePageCacheOfEveryFile)
{
    ProgramFolder pf;
    pf.makeDb(MainFile(), Kind::Main, olderRows());
    pf.makeDb(ContentFile(QStringLiteral("Hadeeth")), Kind::Hadeeth);

    // without the setting SQLite keeps its own size
    Connection plain(QStringLiteral("cache-plain"));
    ASSERT_TRUE(plain.Open(pf.path(MainFile())));
    // Read from a plain connection instead of being written down here, because the default depends
    // on how SQLite was built.
    const int sqliteDefault = cachePages(plain);
    // Makes sure the default differs from the value set later; otherwise the check after the
    // setting would pass without any effect.
    EXPECT_NE(sqliteDefault, -4096);
    EXPECT_EQ(BufferSizeKB(), 0);
    plain.Close();

    // a stored size is taken by every file opened afterwards, in KB
    mRegistry::CreateKey(mRegistry::HKEY_LOCAL_MACHINE, BufferSizeKey);
    // Stored as a number after the key has been created. It affects connections opened from now
    // on, which is why the plain one was closed first.
    mRegistry::WriteValue(mRegistry::HKEY_LOCAL_MACHINE, BufferSizeKey, BufferSizeValue, 4096, mRegistry::REG_DWORD);
    EXPECT_EQ(BufferSizeKB(), 4096);
    int16_t step = -1;
    ASSERT_TRUE(db.OpenDatabases(step));
    EXPECT_EQ(cachePages(db.cnDozade), -4096);
    Connection books(QStringLiteral("cache-books"));
    // Opened on its own and not through db, so the setting has to be applied by each connection
    // and not by the start.
    ASSERT_TRUE(books.Open(pf.path(ContentFile(QStringLiteral("Hadeeth")))));
    EXPECT_EQ(cachePages(books), -4096);

    // a change reaches the open files at once; 0 gives back SQLite's own size
    ApplyBufferSize(128);
    // The new size reaches both open connections, including the one that does not belong to db.
    EXPECT_EQ(cachePages(db.cnDozade), -128);
    EXPECT_EQ(cachePages(books), -128);
    // Zero means no size of one's own. The connections go back to the default measured above, not
    // to a cache of zero pages.
    ApplyBufferSize(0);
    EXPECT_EQ(cachePages(db.cnDozade), sqliteDefault);
    EXPECT_EQ(cachePages(books), sqliteDefault);

    // a value that is no size counts as the engine's default
    mRegistry::WriteValue(mRegistry::HKEY_LOCAL_MACHINE, BufferSizeKey, BufferSizeValue, QStringLiteral("lots"),
                          mRegistry::REG_SZ);
    // The value is now text and cannot be read as a number. It is treated like a missing setting
    // and gives 0.
    EXPECT_EQ(BufferSizeKB(), 0);
}

// A stories database seeded by an earlier content (its look-up table without the words as
// written, the words without their hamzas) takes the installed dictionary's word tables at the
// next start; the user's own words stay, and a dictionary of another make is left alone.
TEST_F(DataBaseTest, AnEarlierDictionaryTakesTheInstalledWordTables)
{
    ProgramFolder installed(QStringLiteral("installed"));
    // The installed dictionary has the Word column in ArabicParts, the two pair tables and the
    // words with their hamzas. The folder below differs in each of these points, so each can be
    // checked on its own.
    installed.makeDb(
        QStringLiteral("Stories.db"), Kind::Stories,
        {QStringLiteral("CREATE TABLE ArabicParts (Part TEXT NOT NULL, ID INTEGER NOT NULL, ptr REAL NOT NULL, "
                        "Word TEXT, PRIMARY KEY (Part, ID)) WITHOUT ROWID"),
         QStringLiteral("CREATE TABLE EnglishPairs (Pair TEXT NOT NULL, Ord INTEGER NOT NULL, txtEng TEXT, "
                        "ptr REAL, ID INTEGER NOT NULL, PRIMARY KEY (Pair, Ord)) WITHOUT ROWID"),
         QStringLiteral(
             "CREATE TABLE EnglishPairSizes (Pair TEXT NOT NULL PRIMARY KEY, Words INTEGER NOT NULL) WITHOUT ROWID"),
         QStringLiteral("INSERT INTO ArabicWords VALUES (1, 'أب', 3)"),
         QStringLiteral("INSERT INTO EnglishWords VALUES (2, 'Father', 3)"),
         QStringLiteral("INSERT INTO ArabicParts VALUES ('اب', 1, 3, 'أب')")});
    const QByteArray shipped = qgetenv("ROVUZU_DATA");
    // The path is encoded as file names are on this system, which matters when it holds characters
    // beyond ASCII.
    qputenv("ROVUZU_DATA", QFile::encodeName(installed.home));
    // The earlier state: ArabicParts without Word, the Arabic word without its hamza, no pair
    // tables, and one entry in the user's own table.
    const QStringList earlier = {
        QStringLiteral("CREATE TABLE ArabicParts (Part TEXT NOT NULL, ID INTEGER NOT NULL, ptr REAL NOT NULL, "
                       "PRIMARY KEY (Part, ID)) WITHOUT ROWID"),
        QStringLiteral("INSERT INTO ArabicWords VALUES (1, 'اب', 3)"),
        QStringLiteral("INSERT INTO ArabicParts VALUES ('اب', 1, 3)"),
        QStringLiteral("CREATE TABLE UserDic (ID INTEGER PRIMARY KEY AUTOINCREMENT, ArabicWord TEXT NOT NULL, "
                       "EnglishWord TEXT NOT NULL)"),
        QStringLiteral("INSERT INTO UserDic (ArabicWord, EnglishWord) VALUES ('بيتي', 'my home')")};
    ProgramFolder pf;
    pf.makeDb(MainFile(), Kind::Main);
    pf.makeDb(ContentFile(QStringLiteral("Stories")), Kind::Stories, earlier);
    int16_t step = -1;
    // The start is kept apart from its check, so that the variable is restored before an ASSERT
    // can leave the test.
    const bool opened = db.OpenDatabases(step);
    qputenv("ROVUZU_DATA", shipped);
    ASSERT_TRUE(opened);
    // The word has its hamza now, so the row was replaced by the installed one and was not reduced
    // to a plain alef by the normalising pass.
    SQLSelect(db.rsStories1, QStringLiteral("SELECT txtAra FROM ArabicWords"), true);
    EXPECT_EQ(db.rsStories1.Fields(0).toString(), QStringLiteral("أب"));
    // The part stays without the hamza, as the form that is searched, while Word gives the
    // spelling to show. The query would fail outright if the old table were still there.
    SQLSelect(db.rsStories1, QStringLiteral("SELECT Part || '|' || Word FROM ArabicParts"), true);
    EXPECT_EQ(db.rsStories1.Fields(0).toString(), QStringLiteral("اب|أب"));
    // The user's table exists in the folder alone, so replacing the file as a whole would have
    // lost this entry.
    SQLSelect(db.rsStories1, QStringLiteral("SELECT EnglishWord FROM UserDic"), true);
    EXPECT_EQ(db.rsStories1.Fields(0).toString(), QStringLiteral("my home"));
    EXPECT_TRUE(db.cnStories.hasTable(QStringLiteral("EnglishPairs")));
}
