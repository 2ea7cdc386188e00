#include "core/database/schema.h"

#include "core/database/memotable.h"
#include "core/database/recordset.h"

#include "core/cipher.h"

#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

#include <functional>
#include <iterator>
#include <optional>

namespace DataBase::Schema {

namespace {

struct Column {
    const char *table;
    const char *name;
    const char *type;
};

// Columns the upgrade adds, in the order the upgrade has always added them.
const Column kUpgradeColumns[] = {
    {"Cities", "ArabicCity", "TEXT"},
    {"Cities", "AutoRef", "INTEGER"},
    {"Cities", "ForceRef", "INTEGER"},
    {"Cities", "dbTimeDiff", "REAL"},
    {"Cities", "FFajer", "INTEGER"},
    {"Cities", "FIsha", "INTEGER"},
    {"Countries", "TwilightDeg1", "INTEGER"},
    {"Countries", "TwilightMin1", "INTEGER"},
    {"Countries", "TwilightDeg2", "INTEGER"},
    {"Countries", "TwilightMin2", "INTEGER"},
    {"Countries", "Shafi", "INTEGER"},
    {"Countries", "CalcMethod", "INTEGER"},
    {"Countries", "SumFromMethod", "INTEGER"},
    {"Countries", "SumToMethod", "INTEGER"},
    {"Countries", "GMT", "REAL"},
    {"Countries", "CountryCode", "INTEGER"},
    {"Countries", "AreaCodes", "TEXT"},
};

// Level 8: a city's own summer rule, for a city whose zone keeps another rule than its
// country's row. Empty (Null) on every city that follows its country; set, they win over the
// country's columns of the same names (the city's SummerEnabled is then read with them).
const Column kCityRuleColumns[] = {
    {"Cities", "summerstart", "TEXT"},
    {"Cities", "summerend", "TEXT"},
    {"Cities", "SumFromMethod", "INTEGER"},
    {"Cities", "SumToMethod", "INTEGER"},
};

const char *kPhoneBook = "CREATE TABLE PhoneBook (ID INTEGER CONSTRAINT PH_PK PRIMARY KEY AUTOINCREMENT, "
                         "PhoneNo TEXT NOT NULL, Name TEXT NOT NULL, PhoneInfo INTEGER NOT NULL)";

QStringList ddl(Kind kind)
{
    switch (kind) {
    case Kind::Main:
        return {
            QStringLiteral("CREATE TABLE Countries (ID INTEGER PRIMARY KEY, Country TEXT NOT NULL, "
                           "SummerEnabled INTEGER, summerstart TEXT, summerend TEXT)"),
            QStringLiteral("CREATE TABLE Cities (ID INTEGER PRIMARY KEY, CountryID INTEGER, City TEXT, "
                           "Location TEXT, Altitude REAL, AltitudeMeter INTEGER, GMT REAL, AutoGMT INTEGER, "
                           "Shafi INTEGER, TwilightDeg1 INTEGER, TwilightMin1 INTEGER, TwilightDeg2 INTEGER, "
                           "TwilightMin2 INTEGER, CalcMethod INTEGER, SummerEnabled INTEGER)"),
            QStringLiteral("CREATE TABLE Calendar (Country INTEGER, Month INTEGER, Day INTEGER, T1 TEXT, "
                           "t2 TEXT, t3 TEXT, T4 TEXT, T5 TEXT, Sunrise TEXT)"),
            QStringLiteral("CREATE TABLE Pictures (ID INTEGER PRIMARY KEY, img BLOB, ArabicName TEXT, "
                           "EnglishName TEXT)"),
            QStringLiteral("CREATE TABLE \"GPS-Final\" (Country TEXT, City TEXT, Altitude REAL, "
                           "Longitude TEXT, Latitude TEXT, ref TEXT)"),
        };
    case Kind::QuranText:
        return {
            QStringLiteral("CREATE TABLE Soras (SoraNo INTEGER PRIMARY KEY, SoraName TEXT, SoraCount INTEGER, "
                           "Sora TEXT)"),
            QStringLiteral("CREATE TABLE Quran (SoraNo INTEGER NOT NULL, AiaNo INTEGER NOT NULL, Aia TEXT, "
                           "PRIMARY KEY (SoraNo, AiaNo))"),
            QStringLiteral("CREATE TABLE Fixes (SoraNo INTEGER NOT NULL, AiaNo INTEGER NOT NULL, Aia TEXT, "
                           "FixedAia TEXT, PRIMARY KEY (SoraNo, AiaNo))"),
            QStringLiteral("CREATE TABLE htmlpages (html TEXT)"),
            QStringLiteral("CREATE TABLE htmlimages (picName TEXT, picbody BLOB)"),
        };
    case Kind::HolyQuran:
        return {
            QStringLiteral("CREATE TABLE Quran (SoraNo INTEGER NOT NULL, AiaNo INTEGER NOT NULL, AiaRead TEXT, "
                           "AiaOthmani TEXT, AiaMP3 BLOB, PRIMARY KEY (SoraNo, AiaNo))"),
            QStringLiteral("CREATE TABLE Soras (SoraNo INTEGER PRIMARY KEY, SoraName TEXT, SoraCount INTEGER, "
                           "Sora TEXT)"),
        };
    case Kind::QuranPIC:
        return {
            QStringLiteral("CREATE TABLE Quran (PageNo INTEGER PRIMARY KEY, PagePic BLOB)"),
            QStringLiteral("CREATE TABLE SoraNames (SoraNo INTEGER PRIMARY KEY, SoraName BLOB, Ayat INTEGER, "
                           "SoraText TEXT)"),
            // Juz and Hizb: the verse's juz (1-30) and hizb (1-60) of the standard print
            QStringLiteral("CREATE TABLE QuranIndex (ID INTEGER PRIMARY KEY, PageNo INTEGER, SoraNo INTEGER, "
                           "AyaNo INTEGER, FirstLine INTEGER, LastLine INTEGER, FirstX INTEGER, LastX INTEGER, "
                           "Juz INTEGER, Hizb INTEGER)"),
            QStringLiteral("CREATE TABLE Ahkam (ID INTEGER PRIMARY KEY, Page BLOB)"),
        };
    case Kind::Hadeeth:
        return {
            QStringLiteral("CREATE TABLE Books (BookNo INTEGER PRIMARY KEY, name TEXT, Author TEXT)"),
            QStringLiteral("CREATE TABLE Titles (TitleID INTEGER PRIMARY KEY, BookNo INTEGER, Title TEXT, "
                           "Description TEXT, Vol INTEGER, ktb INTEGER, bab INTEGER, subbab INTEGER)"),
            QStringLiteral("CREATE TABLE Hadeeths (HadeethID INTEGER NOT NULL, BookNo INTEGER NOT NULL, "
                           "TitleID INTEGER, Hadeeth TEXT, PRIMARY KEY (BookNo, HadeethID))"),
        };
    case Kind::Stories:
        return {
            QStringLiteral("CREATE TABLE ArabicWords (ID INTEGER PRIMARY KEY, txtAra TEXT, ptr REAL)"),
            QStringLiteral("CREATE TABLE EnglishWords (ID INTEGER PRIMARY KEY, txtEng TEXT, ptr REAL)"),
            QStringLiteral("CREATE TABLE Verbs (Present TEXT, Past TEXT, PastParticiple TEXT, Arabic TEXT)"),
            QStringLiteral("CREATE TABLE stories (StoryId INTEGER PRIMARY KEY, StoryName TEXT, AutherName TEXT, "
                           "Description TEXT, Picture BLOB, BGPicture BLOB)"),
            QStringLiteral("CREATE TABLE Parts (StoryID INTEGER NOT NULL, PartID INTEGER NOT NULL, Title TEXT, "
                           "Body TEXT, Picture BLOB, PRIMARY KEY (StoryID, PartID))"),
        };
    }
    return {};
}

bool inTransaction(Connection &cn, const std::function<bool()> &work)
{
    if (!cn.Execute(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    if (!work()) {
        const DbError e = cn.LastError();
        cn.Execute(QStringLiteral("ROLLBACK"));
        // keep the error of the step that failed
        cn.keepError(e);
        return false;
    }
    return cn.Execute(QStringLiteral("COMMIT"));
}

bool addColumns(Connection &cn, const Column *cols, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        const QString t = QString::fromLatin1(cols[i].table), c = QString::fromLatin1(cols[i].name);
        if (cn.hasColumn(t, c))
            continue;
        if (!cn.Execute(
                QStringLiteral("ALTER TABLE \"%1\" ADD COLUMN \"%2\" %3").arg(t, c, QString::fromLatin1(cols[i].type))))
            return false;
    }
    return true;
}

} // namespace

QStringList baseTables(Kind kind)
{
    QStringList names;
    for (const QString &s : ddl(kind)) {
        QString n = s.section(u' ', 2, 2);
        n.remove(u'"');
        names << n;
    }
    return names;
}

bool create(Connection &cn, Kind kind)
{
    return inTransaction(cn, [&] {
        for (const QString &s : ddl(kind))
            if (!cn.Execute(s))
                return false;
        return createIndexes(cn, kind) && cn.setUserVersion(kind == Kind::Main ? 0 : ContentLevel);
    });
}

bool createIndexes(Connection &cn, Kind kind)
{
    QStringList s;
    if (kind == Kind::Main) {
        s << QStringLiteral("CREATE INDEX IF NOT EXISTS CitiesByCountry ON Cities (CountryID, City)")
          << QStringLiteral("CREATE INDEX IF NOT EXISTS CountriesByName ON Countries (Country)")
          << QStringLiteral("CREATE INDEX IF NOT EXISTS CalendarByDay ON Calendar (Country, Month, Day)");
    } else if (kind == Kind::Stories) {
        s << QStringLiteral("CREATE INDEX IF NOT EXISTS EnglishByWord ON EnglishWords (txtEng)");
    }
    for (const QString &q : s)
        if (!cn.Execute(q))
            return false;
    return true;
}

namespace {

// Countries the earlier content named as the standard country table does.
const char *const kRenamed[][2] = {
    {"USSR", "Russia"},   {"Czechoslovakia", "Czechia"}, {"Yugoslavia", "Serbia"},
    {"Burma", "Myanmar"}, {"Kazakstan", "Kazakhstan"},
};

// The reference meridian the earlier content paired with a city's standard offset: 15 degrees
// an hour, on the offset's side.
QString shippedReference(double gmt)
{
    const long minutes = std::lround(std::fabs(gmt) * 15 * 60);
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60) + QLatin1Char(gmt < 0 ? 'W' : 'E');
}

// A city's stored place (the ciphered "longitude,latitude,meridian") is still the shipped one:
// the same longitude and latitude, and the meridian the content paired with the city's offset.
bool atShippedPlace(const QString &mine, const QString &shipped, const QString &reference, const QString &key)
{
    const QStringList m = Security::DecryptString(mine, key).split(QLatin1Char(','));
    const QStringList s = Security::DecryptString(shipped, key).split(QLatin1Char(','));
    return m.size() == 3 && s.size() == 3 && m[0] == s[0] && m[1] == s[1] && m[2] == reference;
}

// With the current content attached as "shipped": the cities `join` picks (a FROM clause over
// Cities c and shipped.Cities s, with its WHERE) whose stored place is still the shipped one,
// with the meridian `reference` pairs with their offset, take the shipped standard offset and
// place, and the shipped values of `columns`.
bool mendShippedCities(Connection &cn, const QString &join, QString (*reference)(double), const QStringList &columns)
{
    QStringList shipped{QStringLiteral("GMT"), QStringLiteral("Location")};
    shipped << columns;
    QSqlQuery q(cn.db());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT c.ID, c.GMT, c.Location, s.") + shipped.join(QStringLiteral(", s."))
                + QLatin1Char(' ') + join)) {
        cn.keepError(DbError{0, q.lastError().text()});
        return false;
    }
    const QString key = Security::LocationKey();
    QList<QVariantList> mend;
    while (q.next()) {
        if (q.value(1).isNull())
            continue;
        if (!atShippedPlace(q.value(2).toString(), q.value(4).toString(), reference(q.value(1).toDouble()), key))
            continue;
        QVariantList row;
        for (int i = 0; i < shipped.size(); ++i)
            row << q.value(3 + i);
        row << q.value(0);
        mend.append(row);
    }
    q.finish();
    const QString update = QStringLiteral("UPDATE Cities SET ") + shipped.join(QStringLiteral(" = ?, "))
        + QStringLiteral(" = ? WHERE ID = ?");
    for (const QVariantList &row : mend)
        if (!cn.Execute(update, row))
            return false;
    return true;
}

// With the current content attached as "shipped", inside the upgrade's transaction.
bool mendClocks(Connection &cn)
{
    QString name = QStringLiteral("c.Country");
    for (const auto &r : kRenamed)
        name = QStringLiteral("CASE WHEN c.Country = '%1' THEN '%2' ELSE %3 END")
                   .arg(QLatin1String(r[0]), QLatin1String(r[1]), name);
    // A country the user has saved a city of keeps its method, twilight, school and summer rule
    // (saving writes them, never the standard offset); the rest is the current content's.
    const QString countries =
        QStringLiteral(
            "UPDATE Countries AS c SET GMT = s.GMT, CalcMethod = COALESCE(c.CalcMethod, s.CalcMethod), "
            "TwilightDeg1 = COALESCE(c.TwilightDeg1, s.TwilightDeg1), TwilightMin1 = COALESCE(c.TwilightMin1, "
            "s.TwilightMin1), "
            "TwilightDeg2 = COALESCE(c.TwilightDeg2, s.TwilightDeg2), TwilightMin2 = COALESCE(c.TwilightMin2, "
            "s.TwilightMin2), "
            "Shafi = COALESCE(c.Shafi, s.Shafi), "
            "SummerEnabled = CASE WHEN c.SumFromMethod IS NULL THEN s.SummerEnabled ELSE c.SummerEnabled END, "
            "summerstart = CASE WHEN c.SumFromMethod IS NULL THEN s.summerstart ELSE c.summerstart END, "
            "summerend = CASE WHEN c.SumFromMethod IS NULL THEN s.summerend ELSE c.summerend END, "
            "SumToMethod = CASE WHEN c.SumFromMethod IS NULL THEN s.SumToMethod ELSE c.SumToMethod END, "
            "SumFromMethod = COALESCE(c.SumFromMethod, s.SumFromMethod) "
            "FROM shipped.Countries AS s WHERE c.GMT IS NULL AND s.GMT IS NOT NULL AND s.Country = %1")
            .arg(name);
    if (!cn.Execute(countries))
        return false;

    // A city is still as shipped when its clock flags are the earlier content's (all off), its
    // place is the shipped one and its meridian is the one the content paired with its offset;
    // a city the user saved has the meridian the window derived, or other flags.
    return mendShippedCities(
        cn,
        QStringLiteral(
            "FROM Cities AS c JOIN shipped.Cities AS s ON s.ID = c.ID AND s.City = c.City "
            "WHERE COALESCE(c.AutoRef, 0) = 0 AND COALESCE(c.ForceRef, 0) = 0 AND COALESCE(c.AutoGMT, 0) = 0 "
            "AND (s.AutoRef <> 0 OR s.ForceRef <> 0 OR c.GMT IS NOT s.GMT OR c.Location IS NOT s.Location)"),
        shippedReference, {QStringLiteral("AutoRef"), QStringLiteral("ForceRef"), QStringLiteral("AutoGMT")});
}

// The reference meridian today's content pairs with a city's standard offset: 15 degrees an hour,
// fractions kept, and beyond 180 degrees counted from the other side.
QString contentReference(double gmt)
{
    long minutes = std::lround(std::fabs(gmt) * 15 * 60);
    bool west = gmt < 0;
    if (minutes > 180 * 60) {
        minutes = 360 * 60 - minutes;
        west = !west;
    }
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60) + QLatin1Char(west ? 'W' : 'E');
}

// Level 8, with the current content attached as "shipped": every city still as the content of
// level 7 (or the mending above) left it takes the zone the time-zone boundaries give it (its
// offset and meridian) and its own summer rule. A city is still as shipped when its clock flags,
// altitude, place and fixed minutes are the content's, it has no Arabic name and no rule of its
// own, and its meridian is the one the content pairs with its offset; a city the user added or
// saved differs in one of them and keeps what it has.
bool mendZones(Connection &cn)
{
    return mendShippedCities(
        cn,
        QStringLiteral("FROM Cities AS c JOIN shipped.Cities AS s ON s.ID = c.ID AND s.City = c.City AND s.CountryID = "
                       "c.CountryID "
                       "WHERE c.AutoRef IS s.AutoRef AND c.ForceRef IS s.ForceRef AND c.AutoGMT IS s.AutoGMT "
                       "AND c.Altitude IS s.Altitude AND c.AltitudeMeter IS s.AltitudeMeter "
                       "AND COALESCE(c.dbTimeDiff, 0) = 0 AND COALESCE(c.FFajer, 0) = 0 AND COALESCE(c.FIsha, 0) = 0 "
                       "AND COALESCE(c.ArabicCity, '') = '' AND c.SumFromMethod IS NULL "
                       "AND (c.GMT IS NOT s.GMT OR c.Location IS NOT s.Location OR s.SumFromMethod IS NOT NULL)"),
        contentReference,
        {QStringLiteral("SummerEnabled"), QStringLiteral("summerstart"), QStringLiteral("summerend"),
         QStringLiteral("SumFromMethod"), QStringLiteral("SumToMethod")});
}

// Country rows whose shipped clock was mended after it shipped, with the values the earlier
// content gave them. They matter for the cities a user makes there, which follow their country.
struct EarlierCountryClock {
    const char *country;
    std::optional<double> gmt; // the standard offset, where it changed as well
    int summerEnabled;
    const char *start, *end;
    int from, to;
};
// Level 9: standard offsets and summer rules.
const EarlierCountryClock kEarlierCountryClocks[] = {
    // on Sofia's clock, the nearest zone's, until the boundaries put it on Belgrade's (level 7)
    {"Kosovo", 2, -1, "2000-03-30", "2000-10-26", 8, 8},
    // on the rule of East Jerusalem's zone, a neighbour's, instead of Gaza's and Hebron's (level 8)
    {"Palestine", 2, -1, "2000-03-26", "2000-10-26", 0, 8},
};
// Level 10: summer rules with the end day of a clock that goes back at the midnight that begins a
// day recorded as the last summer day (Chile's Saturday, taken as a fixed 4 April). The day clocks
// go back is stored now, and that day is on standard time. No city's own rule changed with it.
const EarlierCountryClock kEarlierCountryRules[] = {
    {"Chile", std::nullopt, -1, "2000-09-07", "2000-04-04", 5, 0},
};

// With the current content attached as "shipped": a country row still holding all the values the
// earlier content gave it takes today's summer rule, and its standard offset where that changed
// too; a row the user has changed keeps what it has.
template <size_t N>
bool mendCountryClocks(Connection &cn, const EarlierCountryClock (&rows)[N])
{
    for (const EarlierCountryClock &e : rows) {
        const bool gmt = e.gmt.has_value();
        QVariantList values{QString::fromLatin1(e.country)};
        if (gmt)
            values << *e.gmt;
        values << e.summerEnabled << QString::fromLatin1(e.start) << QString::fromLatin1(e.end) << e.from << e.to;
        if (!cn.Execute(
                QStringLiteral("UPDATE Countries AS c SET ") + (gmt ? QStringLiteral("GMT = s.GMT, ") : QString())
                    + QStringLiteral(
                        "SummerEnabled = s.SummerEnabled, summerstart = s.summerstart, summerend = s.summerend, "
                        "SumFromMethod = s.SumFromMethod, SumToMethod = s.SumToMethod "
                        "FROM shipped.Countries AS s WHERE s.Country = c.Country ")
                    + (gmt ? QStringLiteral("AND s.GMT IS NOT NULL AND c.Country = ? AND c.GMT = ? ")
                           : QStringLiteral("AND c.Country = ? "))
                    + QStringLiteral("AND c.SummerEnabled = ? AND c.summerstart = ? AND c.summerend = ? "
                                     "AND c.SumFromMethod = ? AND c.SumToMethod = ?"),
                values))
            return false;
    }
    return true;
}

// Level 10 as well: the earlier content put Greenwich's meridian on the east side for every place
// on UTC, so a place just west of Greenwich (London, Lisbon, Dakar) had its longitude and its
// meridian on different sides, and picking it asked to fix them. The same meridian on the place's
// side, as the content has it now, where the place is still the shipped one.
bool mendGreenwichSide(Connection &cn)
{
    QSqlQuery q(cn.db());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT c.ID, c.Location, s.Location FROM Cities AS c JOIN shipped.Cities AS s "
                               "ON s.ID = c.ID AND s.City = c.City AND s.CountryID = c.CountryID "
                               "WHERE c.Location IS NOT s.Location"))) {
        cn.keepError(DbError{0, q.lastError().text()});
        return false;
    }
    const QString key = Security::LocationKey();
    QList<QVariantList> mend;
    while (q.next()) {
        const QStringList m = Security::DecryptString(q.value(1).toString(), key).split(QLatin1Char(','));
        const QStringList s = Security::DecryptString(q.value(2).toString(), key).split(QLatin1Char(','));
        if (m.size() == 3 && s.size() == 3 && m[0] == s[0] && m[1] == s[1] && m[0].endsWith(QLatin1Char('W'))
            && m[2] == QLatin1String("0:0E") && s[2] == QLatin1String("0:0W"))
            mend.append({q.value(2), q.value(0)});
    }
    q.finish();
    for (const QVariantList &row : mend)
        if (!cn.Execute(QStringLiteral("UPDATE Cities SET Location = ? WHERE ID = ?"), row))
            return false;
    // the import table the city lists can be rebuilt from
    return cn.Execute(QStringLiteral(
        "UPDATE \"GPS-Final\" AS g SET ref = s.ref FROM shipped.\"GPS-Final\" AS s WHERE s.Country = g.Country "
        "AND s.City = g.City AND s.Longitude = g.Longitude AND s.Latitude = g.Latitude AND g.ref = '0:0E' "
        "AND s.ref = '0:0W' AND g.Longitude LIKE '%W'"));
}

// Level 11, with the current content attached as "shipped": a city of the content that has no
// Arabic name yet takes the content's. A name the user typed is never replaced; a city the user
// renamed or added is not the content's and keeps what it has.
bool fillArabicNames(Connection &cn)
{
    return cn.Execute(
        QStringLiteral("UPDATE Cities AS c SET ArabicCity = s.ArabicCity FROM shipped.Cities AS s "
                       "WHERE s.ID = c.ID AND s.City = c.City AND s.CountryID = c.CountryID "
                       "AND TRIM(COALESCE(c.ArabicCity, '')) = '' AND TRIM(COALESCE(s.ArabicCity, '')) <> ''"));
}

} // namespace

bool upgradeMain(Connection &cn, const QString &shippedContent)
{
    if (cn.userVersion() > MainLevel)
        return false;
    // the earlier content is mended once, on the way to each level that brought new clocks
    const int from = cn.userVersion();
    const bool mend = from < MainLevel && !shippedContent.isEmpty() && cn.hasTable(QStringLiteral("Countries"))
        && cn.hasTable(QStringLiteral("Cities"))
        && cn.Execute(QStringLiteral("ATTACH DATABASE ? AS shipped"), {shippedContent});
    // the shipped file is read only when it holds the content of that level
    int shippedLevel = 0;
    if (mend) {
        QSqlQuery v(cn.db());
        if (v.exec(QStringLiteral("PRAGMA shipped.user_version")) && v.next())
            shippedLevel = v.value(0).toInt();
    }
    const bool ok = inTransaction(cn, [&] {
        if (!addColumns(cn, kUpgradeColumns, std::size(kUpgradeColumns))
            || !addColumns(cn, kCityRuleColumns, std::size(kCityRuleColumns)))
            return false;
        // GMT of the cities was once a whole number; a REAL-declared column is not needed in
        // SQLite, whose INTEGER columns keep 5.5 as 5.5.
        if (!cn.hasTable(MemoTable::Table) && !cn.Execute(MemoTable::CreateStatement()))
            return false;
        if (!cn.hasTable(QStringLiteral("PhoneBook")) && !cn.Execute(QString::fromLatin1(kPhoneBook)))
            return false;
        for (const MemoTable::AddedColumn &c : MemoTable::AddedColumns) {
            const Column column{"Memos", c.name, c.type};
            if (!addColumns(cn, &column, 1))
                return false;
        }
        if (!createIndexes(cn, Kind::Main))
            return false;
        if (from < 7 && shippedLevel >= 7 && !mendClocks(cn))
            return false;
        if (shippedLevel >= 8 && !mendZones(cn))
            return false;
        if (shippedLevel >= 9 && !mendCountryClocks(cn, kEarlierCountryClocks))
            return false;
        if (shippedLevel >= 10 && (!mendCountryClocks(cn, kEarlierCountryRules) || !mendGreenwichSide(cn)))
            return false;
        if (shippedLevel >= 11 && !fillArabicNames(cn))
            return false;
        return cn.setUserVersion(MainLevel);
    });
    if (mend) {
        const DbError e = cn.LastError();
        cn.Execute(QStringLiteral("DETACH DATABASE shipped"));
        if (!ok)
            cn.keepError(e);
    }
    return ok;
}

bool upgradeStories(Connection &cn)
{
    if (cn.hasTable(QStringLiteral("UserDic")))
        return true;
    return cn.Execute(QStringLiteral("CREATE TABLE UserDic (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                                     "ArabicWord TEXT NOT NULL, EnglishWord TEXT NOT NULL)"));
}

bool refreshDictionaryWords(Connection &cn, const QString &shippedStories)
{
    // only the shipped word tables of an earlier content (its look-up table without the words as
    // written); a dictionary of another make is left as it is
    if (!cn.hasTable(QStringLiteral("ArabicParts"))
        || cn.hasColumn(QStringLiteral("ArabicParts"), QStringLiteral("Word")) || shippedStories.isEmpty()
        || !cn.Execute(QStringLiteral("ATTACH DATABASE ? AS shipped"), {shippedStories}))
        return true;
    static const QStringList tables = {QStringLiteral("ArabicWords"), QStringLiteral("EnglishWords"),
                                       QStringLiteral("ArabicParts"), QStringLiteral("EnglishPairs"),
                                       QStringLiteral("EnglishPairSizes")};
    bool ok = true;
    QSqlQuery probe(cn.db());
    if (probe.exec(QStringLiteral("SELECT 1 FROM pragma_table_info('ArabicParts', 'shipped') WHERE name = 'Word'"))
        && probe.next()) {
        probe.finish();
        // the tables as the shipped file makes them, then their rows, then their indexes
        QStringList make, index;
        QSqlQuery ddl(cn.db());
        ok = ddl.exec(
            QStringLiteral("SELECT type, sql FROM shipped.sqlite_master WHERE tbl_name IN "
                           "('ArabicWords', 'EnglishWords', 'ArabicParts', 'EnglishPairs', 'EnglishPairSizes') "
                           "AND sql IS NOT NULL"));
        while (ok && ddl.next())
            (ddl.value(0).toString() == QLatin1String("table") ? make : index) << ddl.value(1).toString();
        ddl.finish();
        ok = ok && make.size() == tables.size() && inTransaction(cn, [&] {
                 for (const QString &t : tables)
                     if (!cn.Execute(QStringLiteral("DROP TABLE IF EXISTS main.\"%1\"").arg(t)))
                         return false;
                 for (const QString &sql : std::as_const(make))
                     if (!cn.Execute(sql))
                         return false;
                 for (const QString &t : tables)
                     if (!cn.Execute(QStringLiteral("INSERT INTO main.\"%1\" SELECT * FROM shipped.\"%1\"").arg(t)))
                         return false;
                 for (const QString &sql : std::as_const(index))
                     if (!cn.Execute(sql))
                         return false;
                 return true;
             });
    }
    probe.finish();
    const DbError e = cn.LastError();
    cn.Execute(QStringLiteral("DETACH DATABASE shipped"));
    if (!ok)
        cn.keepError(e);
    return ok;
}

bool upgradeHadeeth(Connection &cn)
{
    static const Column cols[] = {
        {"Hadeeths", "Tashkeel", "TEXT"},
        {"Hadeeths", "wIndex", "TEXT"},
        {"Hadeeths", "HadeethNo", "INTEGER"},
    };
    return inTransaction(cn, [&] { return addColumns(cn, cols, std::size(cols)); });
}

} // namespace DataBase::Schema
