#pragma once
// DataBase: the open databases of the program (one object, made in main and handed to every
// subsystem that reads or writes them), and the SQL helpers through which they are used.
//
// The databases are SQLite files in the program folder: the main database "Rovuzu.db" and the
// content databases "Quran.db", "HolyQuran.db", "Hadeeth.db", "QuranPic.db" and "Stories.db".
// The second database mode keeps them in the folder "SQL" instead ("SQL/Rovuzu.db",
// "SQL/HolyQuran.db", ...), where they are attached to an in-process catalog list by name
// (ATTACH / DETACH, the path bound) before a connection to a catalog opens.
#include "core/database/recordset.h"
#include "core/database/schema.h"
#include "core/database/soratable.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantList>

#include <cstdint>
#include <optional>

namespace DataBase {

// Executes one statement on its connection; the rows or counts it gives are dropped.
class Command {
public:
    Connection *ActiveConnection = nullptr;
    QString CommandText;
    bool Execute(const QVariantList &params = {});
    const DbError &LastError() const { return error_; }

private:
    DbError error_;
};

// File names, relative to the program folder.
QString MainFile();                          // "Rovuzu.db"
QString ContentFile(const QString &base);    // "HolyQuran" -> "HolyQuran.db"
QString CatalogFile(const QString &catalog); // "HolyQuran" -> "SQL/HolyQuran.db"

// SQL helpers.
QString QuoteSQL(const QString &text);
QString QuoteSQL2(const QString &text);
// Re-opens rs on the statement (outside values bound to "?"); on failure rs stays closed and,
// when showErrors, the error and the statement are shown under "SQL Select".
void SQLSelect(Recordset &rs, const QString &sql, bool showErrors, const QVariantList &params = {});
int32_t GetRecordCount(Recordset &rs);
// A date (and time) as the statements write it between the open databases' SQLDateDelim.
QString SQLDate(const QDateTime &when);
QString SQLDate(const QDate &day);
// " (SQL)" or " ( MDB )": the main window's caption shows the mode.
QString ModeCaption();

// The open databases: the six connections, the result sets shared by the windows for the whole
// run, and the commands of the main and the books' database. The program makes one in main and
// hands it to each subsystem at wiring time; a test makes its own. Every connection carries its
// name as its Qt connection name, so one object at a time opens them.
//
// Who uses which result set (each bound to its connection by OpenDatabases):
//   main database (cnDozade)
//     rsCalendar    the fixed times of the day (scheduler) and the monthly timetable (calendar)
//     rsPictures    the pictures of the main window and of the stories
//     rsGPS         the city store's import table "GPS-Final" (engine/citysetup)
//     rsCountries   the city store; read by the settings, the timetable and the caller ID
//     rsCities      the city store; read by the settings and the timetable
//     rsMemos       the memo scheduler and the memo editor (calendar)
//     rsPhoneBook   the caller ID and the messages
//     cmdDozade     statements without rows on the main database (dbCMD), any subsystem
//   Quran text (cnQuran, or cnDozade when "Quran.db" is missing)
//     rsQuran1..4   the Quran reader and its search (quran)
//   whole Quran (cnHolyQuran)
//     rsHolyQuran1..2  the Quran reader and the recitation (quran); the sura table at start-up
//   page pictures (cnQuranPIC)
//     rsQuranPIC1..4   the page view of the Quran reader (quran)
//   books (cnHadeeth)
//     rsHadeeth1..2 the hadith and commentary books (library); rsHadeeth2 also the dictionary books
//   dictionary (cnStories)
//     rsStories1..3 the dictionary: the user's words and verbs, look-ups, the open search (library)
class Databases {
public:
    Databases() = default;
    Databases(const Databases &) = delete;
    Databases &operator=(const Databases &) = delete;

    // Opens everything at start-up. step receives the last step reached (the number the error
    // report shows). False: the program cannot go on (the report has been shown).
    bool OpenDatabases(int16_t &step);
    void CloseDatabases();

    // Statements without rows on the main database; errors shown under "dbCMD" when showErrors.
    void dbCMD(const QString &sql, bool showErrors, const QVariantList &params = {});

    // Content databases.
    bool OpenQuran();
    void BindQuranRecordsets(Connection &cn);
    bool OpenHolyQuran();
    void OpenHadeeth();
    // A books database put in place while the program runs is opened (and brought to today's
    // tables) at the next opening of a window that reads it; true when the books are open.
    bool OpenHadeethIfAdded();
    bool OpenQuranPIC();
    void OpenStories();

    // The second mode's catalog list: a data file attached under its catalog name. The log file
    // has no meaning for SQLite files and is ignored.
    bool AttachDB(const QString &catalog, const QString &dataFile, const QString &logFile = QString());
    bool DetachDB(const QString &catalog);
    bool AttachAll();
    void DetachAll();
    // The file attached under a catalog name; empty when none.
    QString AttachedFile(const QString &catalog);

private:
    // The catalog list of the second mode: an in-memory database to which the files are
    // attached. Declared first, so that it closes after the connections opened on it.
    Connection catalogs_{QStringLiteral("rovuzuCatalogs")};
    DbError openError_;

public:
    Connection cnDozade{QStringLiteral("cnDozade")};
    Connection cnQuran{QStringLiteral("cnQuran")};
    Connection cnHadeeth{QStringLiteral("cnHadeeth")};
    Connection cnHolyQuran{QStringLiteral("cnHolyQuran")};
    Connection cnQuranPIC{QStringLiteral("cnQuranPIC")};
    Connection cnStories{QStringLiteral("cnStories")};

    Recordset rsCalendar, rsPictures, rsGPS, rsCountries, rsCities, rsMemos, rsPhoneBook;
    Recordset rsQuran1, rsQuran2, rsQuran3, rsQuran4;
    Recordset rsHolyQuran1, rsHolyQuran2;
    Recordset rsHadeeth1, rsHadeeth2;
    Recordset rsQuranPIC1, rsQuranPIC2, rsQuranPIC3, rsQuranPIC4;
    Recordset rsStories1, rsStories2, rsStories3;

    Command cmdDozade;

    // "#" while the main database is the file beside the program, "'" in the "SQL" folder mode.
    QString SQLDateDelim = QStringLiteral("#");
    // A content database was found that the per-user store had not marked present.
    bool FixTablesNeeded = false;
    // The sura table and the commentary books of the open content (Common::LoadSoraTables).
    Common::SoraTables soras;

private:
    bool openCatalog(Connection &cn, const QString &catalog, int maxLevel);
    bool openContent(Connection &cn, const QString &catalog, const QString &fileBase, bool &present);
    void markPresent(const QString &key);
    bool checkOpened(Connection &cn, std::optional<Schema::Kind> kind = std::nullopt);
    bool report(int16_t step, const DbError &e);
};

} // namespace DataBase

namespace Common {
// Cancels a pending edit or new row; errors ignored.
void CancelRSUpdate(DataBase::Recordset &rs);
} // namespace Common
