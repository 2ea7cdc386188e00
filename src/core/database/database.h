#pragma once
// DataBase: every database object of the program, created once at start-up and shared by all
// windows for the whole run, and the SQL helpers through which they are used.
//
// The databases are SQLite files in the program folder: the main database "Rovuzu.db" and the
// content databases "Quran.db", "HolyQuran.db", "Hadeeth.db", "QuranPic.db" and "Stories.db".
// The second database mode keeps them in the folder "SQL" instead ("SQL/Rovuzu.db",
// "SQL/HolyQuran.db", ...), where they are attached to an in-process catalog list by name
// (ATTACH / DETACH, the path bound) before a connection to a catalog opens.
#include "core/database/recordset.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantList>

#include <cstdint>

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

// Connections.
inline Connection cnDozade{QStringLiteral("cnDozade")};
inline Connection cnQuran{QStringLiteral("cnQuran")};
inline Connection cnHadeeth{QStringLiteral("cnHadeeth")};
inline Connection cnHolyQuran{QStringLiteral("cnHolyQuran")};
inline Connection cnQuranPIC{QStringLiteral("cnQuranPIC")};
inline Connection cnStories{QStringLiteral("cnStories")};

// Shared result sets, bound to their connections by OpenDatabases.
inline Recordset rsCalendar, rsPictures, rsGPS, rsCountries, rsCities, rsMemos, rsPhoneBook;
inline Recordset rsQuran1, rsQuran2, rsQuran3, rsQuran4;
inline Recordset rsHolyQuran1, rsHolyQuran2;
inline Recordset rsHadeeth1, rsHadeeth2;
inline Recordset rsQuranPIC1, rsQuranPIC2, rsQuranPIC3, rsQuranPIC4;
inline Recordset rsStories1, rsStories2, rsStories3;

inline Command cmdDozade;
inline Command cmdHadeeth;

// "#" while the main database is the file beside the program, "'" in the "SQL" folder mode.
inline QString SQLDateDelim = QStringLiteral("#");
// A content database was found that the per-user store had not marked present.
inline bool FixTablesNeeded = false;

// File names, relative to the program folder.
QString MainFile();                        // "Rovuzu.db"
QString ContentFile(const QString &base);  // "HolyQuran" -> "HolyQuran.db"
QString CatalogFile(const QString &catalog); // "HolyQuran" -> "SQL/HolyQuran.db"

// Opens everything at start-up. step receives the last step reached (the number the error
// report shows). False: the program cannot go on (the report has been shown).
bool OpenDatabases(int16_t &step);

// SQL helpers.
QString QuoteSQL(const QString &text);
QString QuoteSQL2(const QString &text);
// Re-opens rs on the statement (outside values bound to "?"); on failure rs stays closed and,
// when showErrors, the error and the statement are shown under "SQL Select".
void SQLSelect(Recordset &rs, const QString &sql, bool showErrors, const QVariantList &params = {});
int32_t GetRecordCount(Recordset &rs);
void dbCMD(const QString &sql, bool showErrors, const QVariantList &params = {});
void dbhCMD(const QString &sql, bool showErrors, const QVariantList &params = {});
// A date (and time) as the statements of the current mode write it between SQLDateDelim.
QString SQLDate(const QDateTime &when);
QString SQLDate(const QDate &day);
// " (SQL)" or " ( MDB )": the main window's caption shows the mode.
QString ModeCaption();

// Content databases.
bool OpenQuran();
void BindQuranRecordsets(Connection &cn);
bool OpenHolyQuran();
void OpenHadeeth();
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
void CloseDatabases();

// The error of the last step that failed inside OpenDatabases and the openers.
const DbError &LastOpenError();

} // namespace DataBase

namespace Common {
// Cancels a pending edit or new row; errors ignored.
void CancelRSUpdate(DataBase::Recordset &rs);
} // namespace Common
