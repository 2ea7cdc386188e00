#include "core/database/database.h"

#include "core/common.h"
#include "core/database/schema.h"
#include "core/log.h"
#include "core/msgbox.h"
#include "platform/system/paths.h"
#include "platform/system/savefile.h"
#include "platform/system/userstore.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace DataBase {

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kDatabases = QStringLiteral("Databases");
const QString kExt = QStringLiteral(".db");

QString setting(const QString &section, const QString &key, const QString &def)
{
    return Platform::GetSetting(Platform::AppName, section, key, def);
}

void saveSetting(const QString &section, const QString &key, const QString &value)
{
    Platform::SaveSetting(Platform::AppName, section, key, value);
}

bool exists(const QString &relative) { return QFileInfo::exists(Platform::Paths::inProgram(relative)); }

QString quoteIdent(const QString &name)
{
    QString n = name;
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

void log(const QString &text) { Common::WriteLog(text); }

// An optional database that is damaged or not the program's own is told, not only logged: the
// start goes on without it, and the user knows which file to put right.
void tellDamaged(const DbError &e)
{
    if (e.number == DamagedNumber)
        Common::ShowMsgBox(e.description, 48, QStringLiteral("DB Error  ( 9 )"));
}

void bind(Recordset &rs, Connection &cn)
{
    rs.Close();
    rs.ActiveConnection = &cn;
}

} // namespace

// ---------------------------------------------------------------------------------------------

bool Command::Execute(const QVariantList &params)
{
    error_ = {};
    if (!ActiveConnection) {
        error_ = {0, QStringLiteral("The command has no connection.")};
        return false;
    }
    const bool ok = ActiveConnection->Execute(CommandText, params);
    if (!ok)
        error_ = ActiveConnection->LastError();
    return ok;
}

QString MainFile() { return QStringLiteral("Rovuzu") + kExt; }

QString ContentFile(const QString &base) { return base + kExt; }

QString CatalogFile(const QString &catalog) { return QStringLiteral("SQL/") + catalog + kExt; }

QString QuoteSQL(const QString &text)
{
    QString t = text;
    return t.replace(u'\'', QStringLiteral("''"));
}

QString QuoteSQL2(const QString &text) { return QuoteSQL(text); }

void SQLSelect(Recordset &rs, const QString &sql, bool showErrors, const QVariantList &params)
{
    rs.Close();
    if (rs.Open(sql, params))
        return;
    if (showErrors)
        Common::ShowMsgBox(rs.LastError().description + QStringLiteral("\r\n") + sql, 0, QStringLiteral("SQL Select"));
    Common::CancelRSUpdate(rs);
}

int32_t GetRecordCount(Recordset &rs)
{
    if (!rs.isOpen())
        return 0;
    rs.MoveLast();
    rs.MoveFirst();
    return rs.RecordCount() < 0 ? 0 : rs.RecordCount();
}

namespace {
void runCommand(Command &cmd, const QString &sql, bool showErrors, const QVariantList &params, const QString &title)
{
    cmd.CommandText = sql;
    if (!cmd.Execute(params) && showErrors)
        Common::ShowMsgBox(cmd.LastError().description, 0, title);
}
} // namespace

void Databases::dbCMD(const QString &sql, bool showErrors, const QVariantList &params)
{
    runCommand(cmdDozade, sql, showErrors, params, QStringLiteral("dbCMD"));
}

QString SQLDate(const QDateTime &when) { return when.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")); }

QString SQLDate(const QDate &day) { return day.toString(QStringLiteral("yyyy/MM/dd")); }

QString ModeCaption() { return Common::IsSQLServer == 1 ? QStringLiteral(" (SQL)") : QStringLiteral(" ( MDB )"); }

// --- the open databases ---------------------------------------------------------------------

bool Databases::openCatalog(Connection &cn, const QString &catalog, int maxLevel)
{
    const QString file = AttachedFile(catalog);
    if (file.isEmpty()) {
        cn.keepError({0, QStringLiteral("The catalog %1 is not attached.").arg(catalog)});
        return false;
    }
    return cn.Open(file, maxLevel);
}

// Opens a content database of either mode. Absent: false with present = false.
bool Databases::openContent(Connection &cn, const QString &catalog, const QString &fileBase, bool &present)
{
    present = Common::IsSQLServer == 1 ? exists(CatalogFile(catalog)) : exists(ContentFile(fileBase));
    if (!present)
        return false;
    const bool opened = Common::IsSQLServer == 1
        ? openCatalog(cn, catalog, Schema::ContentLevel)
        : cn.Open(Platform::Paths::inProgram(ContentFile(fileBase)), Schema::ContentLevel);
    if (!opened)
        return false;
    // the two openers that write into their database at start know its tables
    std::optional<Schema::Kind> kind;
    if (&cn == &cnStories)
        kind = Schema::Kind::Stories;
    else if (&cn == &cnHadeeth)
        kind = Schema::Kind::Hadeeth;
    return checkOpened(cn, kind);
}

// A file damaged in its middle opens, and reads well until the damaged page is reached; a write
// there can spread the damage. So every database is checked whole (SQLite's quick_check) before
// anything uses it, whenever the file changed since its last passing check (its size and time
// kept in the store): the main database (a few milliseconds) at most starts, the large
// dictionary once after it changed. The two content databases the start writes into must hold
// the program's tables of their kind. A file refused here is closed and left exactly as it is.
bool Databases::checkOpened(Connection &cn, std::optional<Schema::Kind> kind)
{
    const QFileInfo fi(cn.file());
    const QString shown = QDir::toNativeSeparators(fi.absoluteFilePath());
    const auto refuse = [&cn](const DbError &e) {
        cn.Close();
        cn.keepError(e);
        return false;
    };
    if (kind) {
        for (const QString &table : Schema::baseTables(*kind))
            if (!cn.hasTable(table))
                return refuse({DamagedNumber,
                               QStringLiteral("The database file \"%1\" is not one of this program's databases of its "
                                              "name (it has no table %2); it is left as it is.")
                                   .arg(shown, table)});
    }
    const QString key =
        QStringLiteral("Checked ") + QDir(Platform::Paths::programFolder()).relativeFilePath(fi.absoluteFilePath());
    const QString stamp = QStringLiteral("%1 %2").arg(fi.size()).arg(fi.lastModified().toMSecsSinceEpoch());
    if (setting(kDatabases, key, QString()) == stamp)
        return true;
    QString finding;
    if (!cn.quickCheck(&finding))
        return refuse({DamagedNumber,
                       QStringLiteral("The database file \"%1\" is damaged (%2); it is left as it is. Put back a "
                                      "copy of it, or remove it to have a shipped one copied again.")
                           .arg(shown, finding)});
    saveSetting(kDatabases, key, stamp);
    return true;
}

// Presence key of a content database; a newly found database makes the upgrade run again.
void Databases::markPresent(const QString &key)
{
    if (setting(kDatabases, key, QStringLiteral("0")) != QStringLiteral("1"))
        FixTablesNeeded = true;
    saveSetting(kDatabases, key, QStringLiteral("1"));
}

bool Databases::report(int16_t step, const DbError &e)
{
    Common::ShowMsgBox(QString::number(e.number) + u' ' + e.description, 16,
                       QStringLiteral("DB Error  ( %1 )").arg(step));
    CloseDatabases();
    DetachAll();
    return false;
}

// --- catalogs of the second mode ---------------------------------------------------------------

bool Databases::AttachDB(const QString &catalog, const QString &dataFile, const QString &logFile)
{
    Q_UNUSED(logFile);
    // ATTACH would create a missing file; a catalog is only ever made of an existing one.
    const QFileInfo fi(dataFile);
    if (const QString link = Platform::linkOnTheWay(dataFile); !link.isEmpty()) {
        catalogs_.keepError({0, Platform::linkRefusal(dataFile, link)});
        return false;
    }
    if (!fi.isFile() || fi.size() == 0)
        return false;
    if (!catalogs_.isOpen() && !catalogs_.OpenMemory())
        return false;
    if (!catalogs_.Execute(QStringLiteral("ATTACH DATABASE ? AS %1").arg(quoteIdent(catalog)), {fi.absoluteFilePath()}))
        return false;
    if (!catalogs_.Execute(QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(quoteIdent(catalog)))) {
        const DbError e = catalogs_.LastError();
        DetachDB(catalog);
        catalogs_.keepError(e);
        return false;
    }
    return true;
}

bool Databases::DetachDB(const QString &catalog)
{
    if (!catalogs_.isOpen())
        return false;
    return catalogs_.Execute(QStringLiteral("DETACH DATABASE %1").arg(quoteIdent(catalog)));
}

QString Databases::AttachedFile(const QString &catalog)
{
    if (!catalogs_.isOpen())
        return {};
    QSqlQuery q(catalogs_.db());
    if (!q.exec(QStringLiteral("PRAGMA database_list")))
        return {};
    while (q.next())
        if (q.value(1).toString().compare(catalog, Qt::CaseInsensitive) == 0)
            return q.value(2).toString();
    return {};
}

bool Databases::AttachAll()
{
    DetachAll();
    bool all = true;
    for (const QString &c : {QStringLiteral("Rovuzu"), QStringLiteral("HolyQuran"), QStringLiteral("Hadeeth"),
                             QStringLiteral("QuranPIC"), QStringLiteral("Stories")})
        all = AttachDB(c, Platform::Paths::inProgram(CatalogFile(c))) && all;
    return all;
}

void Databases::DetachAll()
{
    for (const QString &c : {QStringLiteral("Rovuzu"), QStringLiteral("HolyQuran"), QStringLiteral("Hadeeth"),
                             QStringLiteral("QuranPIC"), QStringLiteral("Stories")})
        DetachDB(c);
}

void Databases::CloseDatabases()
{
    cnDozade.Close();
    cnQuran.Close();
    cnHadeeth.Close();
    cnHolyQuran.Close();
}

// --- content databases --------------------------------------------------------------------------

void Databases::BindQuranRecordsets(Connection &cn)
{
    for (Recordset *rs : {&rsQuran1, &rsQuran2, &rsQuran3, &rsQuran4})
        bind(*rs, cn);
}

bool Databases::OpenQuran()
{
    // the Quran-text database is always a file of its own; without it the main database
    // serves its tables
    if (!exists(ContentFile(QStringLiteral("Quran")))) {
        BindQuranRecordsets(cnDozade);
        return true;
    }
    if (!cnQuran.Open(Platform::Paths::inProgram(ContentFile(QStringLiteral("Quran"))), Schema::ContentLevel)
        || !checkOpened(cnQuran)) {
        openError_ = cnQuran.LastError();
        return false;
    }
    BindQuranRecordsets(cnQuran);
    return true;
}

bool Databases::OpenHolyQuran()
{
    bool present = false;
    const bool ok = openContent(cnHolyQuran, QStringLiteral("HolyQuran"), QStringLiteral("HolyQuran"), present);
    if (!present) {
        saveSetting(kDatabases, QStringLiteral("HolyQuran"), QStringLiteral("0"));
        return true;
    }
    if (!ok) {
        openError_ = cnHolyQuran.LastError();
        return false;
    }
    bind(rsHolyQuran1, cnHolyQuran);
    bind(rsHolyQuran2, cnHolyQuran);
    markPresent(QStringLiteral("HolyQuran"));
    return true;
}

void Databases::OpenHadeeth()
{
    bool present = false;
    const bool ok = openContent(cnHadeeth, QStringLiteral("Hadeeth"), QStringLiteral("Hadeeth"), present);
    if (!present) {
        saveSetting(kDatabases, QStringLiteral("Hadeeth"), QStringLiteral("0"));
        return;
    }
    bind(rsHadeeth1, cnHadeeth);
    bind(rsHadeeth2, cnHadeeth);
    if (!ok) {
        // the books are optional: the start goes on without them
        log(QStringLiteral("Books database not opened: ") + cnHadeeth.LastError().description);
        tellDamaged(cnHadeeth.LastError());
        return;
    }
    markPresent(QStringLiteral("Hadeeth"));
}

bool Databases::OpenHadeethIfAdded()
{
    if (cnHadeeth.isOpen())
        return true;
    OpenHadeeth();
    if (!cnHadeeth.isOpen())
        return false;
    // the start's upgrade did not see this file: its tables are brought to today's level here
    if (!Schema::upgradeHadeeth(cnHadeeth)) {
        log(QStringLiteral("Books database upgrade failed: ") + cnHadeeth.LastError().description);
        cnHadeeth.Close();
        return false;
    }
    return true;
}

bool Databases::OpenQuranPIC()
{
    bool present = false;
    const bool ok = openContent(cnQuranPIC, QStringLiteral("QuranPIC"), QStringLiteral("QuranPic"), present);
    if (!present) {
        saveSetting(kDatabases, QStringLiteral("QuranPic"), QStringLiteral("0"));
        return true;
    }
    if (!ok) {
        openError_ = cnQuranPIC.LastError();
        return false;
    }
    for (Recordset *rs : {&rsQuranPIC1, &rsQuranPIC2, &rsQuranPIC3, &rsQuranPIC4})
        bind(*rs, cnQuranPIC);
    markPresent(QStringLiteral("QuranPic"));
    return true;
}

void Databases::OpenStories()
{
    bool present = false;
    const bool ok = openContent(cnStories, QStringLiteral("Stories"), QStringLiteral("Stories"), present);
    if (!present) {
        saveSetting(kDatabases, QStringLiteral("Stories"), QStringLiteral("0"));
        return;
    }
    for (Recordset *rs : {&rsStories1, &rsStories2, &rsStories3})
        bind(*rs, cnStories);
    if (!ok) {
        log(QStringLiteral("Stories database not opened: ") + cnStories.LastError().description);
        tellDamaged(cnStories.LastError());
        return;
    }
    markPresent(QStringLiteral("Stories"));
    // the dictionary of an earlier content is brought up to the installed one's
    const QString shipped = Platform::Paths::installedDataFolder() + QStringLiteral("/Stories.db");
    if (QFileInfo::exists(shipped) && !QFileInfo(shipped).canonicalFilePath().isEmpty()
        && QFileInfo(shipped).canonicalFilePath() != QFileInfo(cnStories.db().databaseName()).canonicalFilePath()
        && !Schema::refreshDictionaryWords(cnStories, shipped))
        log(QStringLiteral("Dictionary words not refreshed: ") + cnStories.LastError().description);
    // The Arabic words of an older dictionary are searched without the hamza forms of alef; done
    // once. Only the rows that hold the letter are rewritten: the same words, a shorter first
    // start. A dictionary that keeps its words as written and finds them by their folded form
    // keeps its hamzas.
    if (!cnStories.hasColumn(QStringLiteral("ArabicParts"), QStringLiteral("Word"))
        && setting(kDatabases, QStringLiteral("FixDIC"), QStringLiteral("2")) != QStringLiteral("3")) {
        const bool a = cnStories.Execute(
            QStringLiteral("Update ArabicWords set txtAra = REPLACE(txtAra,'أ','ا') WHERE instr(txtAra,'أ') > 0"));
        const bool b = cnStories.Execute(
            QStringLiteral("Update ArabicWords set txtAra = REPLACE(txtAra,'إ','ا') WHERE instr(txtAra,'إ') > 0"));
        if (a && b)
            saveSetting(kDatabases, QStringLiteral("FixDIC"), QStringLiteral("3"));
        else
            log(QStringLiteral("Dictionary normalisation failed: ") + cnStories.LastError().description);
    }
}

// --- start-up -----------------------------------------------------------------------------------

bool Databases::OpenDatabases(int16_t &step)
{
    openError_ = {};
    FixTablesNeeded = false;
    for (Recordset *rs : {&rsHadeeth1, &rsHadeeth2, &rsCalendar, &rsPictures, &rsGPS, &rsCountries, &rsCities, &rsMemos,
                          &rsPhoneBook, &rsQuran1, &rsQuran2, &rsQuran3, &rsQuran4, &rsHolyQuran1, &rsHolyQuran2})
        rs->Close();

    step = 0;
    Common::IsSQLServer = 1;
    SQLDateDelim = QStringLiteral("'");

    // Package programs that an old installation left in the program folder are never run:
    // databases come as data only.
    for (const QString &pkg : {QStringLiteral("MSmdbDB.EXE"), QStringLiteral("MSSQLDB.EXE")})
        if (exists(pkg))
            log(QStringLiteral("Package program left alone (programs are never run): ") + pkg);

    if (!exists(CatalogFile(QStringLiteral("Rovuzu")))) {
        Common::IsSQLServer = 0;
        SQLDateDelim = QStringLiteral("#");
        if (!cnDozade.Open(Platform::Paths::inProgram(MainFile()), Schema::MainLevel) || !checkOpened(cnDozade))
            return report(step, cnDozade.LastError());
    } else if (!openCatalog(cnDozade, QStringLiteral("Rovuzu"), Schema::MainLevel)) {
        // not attached yet (or no longer): attach the files again and retry once
        DetachAll();
        AttachAll();
        if (!openCatalog(cnDozade, QStringLiteral("Rovuzu"), Schema::MainLevel)) {
            DbError e = cnDozade.LastError();
            if (AttachedFile(QStringLiteral("Rovuzu")).isEmpty())
                e = catalogs_.LastError().description.isEmpty()
                    ? DbError{0,
                              QStringLiteral("The database file \"%1\" cannot be attached.")
                                  .arg(Platform::Paths::inProgram(CatalogFile(QStringLiteral("Rovuzu"))))}
                    : DbError{catalogs_.LastError().number,
                              QStringLiteral("The database file \"%1\" cannot be attached: %2")
                                  .arg(Platform::Paths::inProgram(CatalogFile(QStringLiteral("Rovuzu"))),
                                       catalogs_.LastError().description)};
            return report(step, e);
        }
    }
    if (Common::IsSQLServer == 1 && !checkOpened(cnDozade))
        return report(step, cnDozade.LastError());

    step = 2;
    bind(rsCalendar, cnDozade);
    step = 3;
    bind(rsPictures, cnDozade);
    step = 4;
    bind(rsGPS, cnDozade);
    step = 5;
    bind(rsCountries, cnDozade);
    step = 6;
    bind(rsCities, cnDozade);
    step = 7;
    bind(rsMemos, cnDozade);
    bind(rsPhoneBook, cnDozade);
    step = 8;
    cmdDozade.ActiveConnection = &cnDozade;

    step = 9;
    if (!OpenQuran())
        return report(step, openError_);
    OpenHadeeth();
    if (!OpenHolyQuran())
        return report(step, openError_);
    if (!OpenQuranPIC())
        return report(step, openError_);
    OpenStories();

    // From here on nothing stops the start.
    step = 10;
    const bool levelKnown =
        setting(kSettings, QStringLiteral("FixDBTables"), QStringLiteral("0")) == QString::number(Schema::MainLevel);
    if (!levelKnown || FixTablesNeeded || cnDozade.userVersion() < Schema::MainLevel) {
        // a folder seeded by earlier content takes today's clocks from the installed content
        const QString shipped = Platform::Paths::installedDataFolder() + QStringLiteral("/Rovuzu.db");
        bool ok = Schema::upgradeMain(cnDozade, QFileInfo::exists(shipped) ? shipped : QString());
        if (!ok)
            log(QStringLiteral("Main database upgrade failed: ") + cnDozade.LastError().description);
        if (cnStories.isOpen() && !Schema::upgradeStories(cnStories)) {
            ok = false;
            log(QStringLiteral("Stories database upgrade failed: ") + cnStories.LastError().description);
        }
        if (cnHadeeth.isOpen() && !Schema::upgradeHadeeth(cnHadeeth)) {
            ok = false;
            log(QStringLiteral("Books database upgrade failed: ") + cnHadeeth.LastError().description);
        }
        // the level is recorded only when every step of it is in place
        if (ok)
            saveSetting(kSettings, QStringLiteral("FixDBTables"), QString::number(Schema::MainLevel));
    }
    return true;
}

} // namespace DataBase

void Common::CancelRSUpdate(DataBase::Recordset &rs) { rs.CancelUpdate(); }
