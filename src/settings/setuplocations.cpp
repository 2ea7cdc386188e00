// Country and city choice of the settings window, the one-time country upgrade and the import
// of locations from the GPS-Final table.
#include "settings/setupmodel.h"

#include "core/busy.h"
#include "core/cipher.h"
#include "core/msgbox.h"
#include "settings/services.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace Settings {

namespace {

// The handle is asked for on each use instead of being kept, so a helper called later works with
// whatever connection the services return at that moment.
QSqlDatabase mainDb() { return systemServices().mainDatabase(); }

// Runs a statement with its values bound; a failure is reported as the shared select reports
// it (description, line break, statement, under "SQL Select").
bool select(QSqlQuery &q, const QString &sql, const QVariantList &params, bool showErrors = true)
{
    // A connection that is not valid gives false without a message, even with showErrors set,
    // while a valid but closed one is reported. Callers therefore treat false as "no rows to read"
    // and need not show an error again.
    QSqlDatabase db = mainDb();
    if (!db.isValid())
        return false; // the database layer has not opened its connection
    if (!db.isOpen()) {
        if (showErrors)
            Common::ShowMsgBox(QStringLiteral("The database is not open\r\n") + sql, 0, QStringLiteral("SQL Select"));
        return false;
    }
    // The caller's query is replaced by one bound to the main database, so callers pass an empty
    // QSqlQuery and read their rows from it afterwards. Forward-only has to be set before exec(),
    // and it means the rows can be walked once, with next(), and not revisited.
    q = QSqlQuery(db);
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    // Values are bound by position, so params must follow the order of the ? marks. When prepare()
    // fails, exec() is skipped and lastError() below still describes the prepare failure.
    if (ok) {
        for (const QVariant &p : params)
            q.addBindValue(p);
        ok = q.exec();
    }
    if (!ok && showErrors)
        Common::ShowMsgBox(q.lastError().text() + QStringLiteral("\r\n") + sql, 0, QStringLiteral("SQL Select"));
    return ok;
}

// IDs of the Countries rows of exactly this name.
QList<qint32> countryIds(const QString &name, bool *ok = nullptr)
{
    // An empty list can mean that the name is unknown or that the query failed, and only ok tells
    // the two apart. Two or more IDs mean the name is stored more than once, which the callers
    // treat as no usable match.
    QList<qint32> ids;
    QSqlQuery q;
    const bool good = select(q, QStringLiteral("SELECT ID From Countries WHERE [Country]=?"), {name});
    if (good)
        while (q.next())
            ids.append(q.value(0).toInt());
    if (ok)
        *ok = good;
    return ids;
}

} // namespace

// The list is built on the first call and the same object is returned afterwards. Its spellings
// are data: UpgradeCountries() inserts them letter for letter and countryIds() looks rows up by
// name, so an edit here does not change rows already inserted under the old spelling.
const QStringList &SetupModel::NewCountries()
{
    using namespace Qt::StringLiterals;
    static const QStringList names = {u"Anguilla"_s,
                                      u"Antarctica"_s,
                                      u"Armenia"_s,
                                      u"Aruba"_s,
                                      u"Ashmore Cartier Islands"_s,
                                      u"Azerbaijan"_s,
                                      u"Bassas De India"_s,
                                      u"Belarus"_s,
                                      u"Bosnia Herzegovina"_s,
                                      u"Bouvet Island"_s,
                                      u"British Indian Ocean Ter.."_s,
                                      u"British Virgin Islands"_s,
                                      u"Cambodia"_s,
                                      u"Christmas Island"_s,
                                      u"Clipperton Island"_s,
                                      u"Cocos Islands"_s,
                                      u"Congo Democratic Republic"_s,
                                      u"Coral Sea Islands"_s,
                                      u"Croatia"_s,
                                      u"Equatorial Guinea"_s,
                                      u"Eritrea"_s,
                                      u"Estonia"_s,
                                      u"Europa Island"_s,
                                      u"French S. Antarctic Lands"_s,
                                      u"Georgia"_s,
                                      u"Glorioso Islands"_s,
                                      u"guernsey"_s,
                                      u"Heard Is. Mcdonald Is."_s,
                                      u"Jan Mayen"_s,
                                      u"jersey"_s,
                                      u"Juan De Nova Island"_s,
                                      u"Kazakstan"_s,
                                      u"Kyrgyzstan"_s,
                                      u"Latvia"_s,
                                      u"Lithuania"_s,
                                      u"Macedonia"_s,
                                      u"Marshall Islands"_s,
                                      u"Mayotte"_s,
                                      u"Micronesia"_s,
                                      u"Moldova"_s,
                                      u"Nauru"_s,
                                      u"Niue"_s,
                                      u"No Mans Land"_s,
                                      u"Norfolk Island"_s,
                                      u"North Korea"_s,
                                      u"Oceans"_s,
                                      u"Palau"_s,
                                      u"Paracel Islands"_s,
                                      u"Slovakia"_s,
                                      u"Slovenia"_s,
                                      u"S. Georgia S. Sandwitch Is."_s,
                                      u"South Korea"_s,
                                      u"Spratly Islands"_s,
                                      u"Svalbard & Jan Mayen"_s,
                                      u"Taiwan"_s,
                                      u"Tajikistan"_s,
                                      u"Tokelau"_s,
                                      u"Tromelin Island"_s,
                                      u"Turkmenistan"_s,
                                      u"Tuvalu"_s,
                                      u"Ukraine"_s,
                                      u"Under Sea Features"_s,
                                      u"Uzbekistan"_s,
                                      u"Vatican City"_s};
    return names;
}

// Adds the NewCountries() names to a Countries table that holds exactly 206 rows. The row count is
// the only marker that the upgrade is due: 205 or 207 rows leave the table alone, and once at
// least one name has gone in, the count has moved past 206 and later calls return false.
bool SetupModel::UpgradeCountries()
{
    QSqlQuery q;
    if (!select(q, QStringLiteral("SELECT COUNT(*) FROM Countries"), {}) || !q.next())
        return false;
    if (q.value(0).toInt() != 206)
        return false;
    // The finished SELECT is released before the transaction starts, so an open read on Countries
    // does not get in the way of the inserts and the commit.
    q.finish();
    QSqlDatabase db = mainDb();
    db.transaction();
    for (const QString &name : NewCountries()) {
        QSqlQuery add(mainDb());
        add.prepare(QStringLiteral("INSERT INTO Countries (Country) VALUES (?)"));
        add.addBindValue(name);
        add.exec(); // a refused row is passed over
    }
    db.commit();
    return true;
}

// The upgrade runs before the SELECT, so names it adds appear in the list at once. Nothing is
// cleared here: rows are added to whatever cmbCountry already holds.
void SetupModel::loadCountries()
{
    if (UpgradeCountries()) {
        // the list is read again below, now with the new names
    }
    QSqlQuery q;
    if (!select(q, QStringLiteral("SELECT * From Countries"), {}))
        return;
    // SELECT * leaves the column order to the table, so the positions are looked up by name. A
    // missing Country column gives -1, whose value reads as null, and the loop then stops at the
    // first row.
    const int idCol = q.record().indexOf(QStringLiteral("ID"));
    const int nameCol = q.record().indexOf(QStringLiteral("Country"));
    while (q.next()) {
        if (q.value(nameCol).isNull())
            break; // rows are read until the first one that fails
        cmbCountry.AddItem(q.value(nameCol).toString(), q.value(idCol).toInt());
    }
    if (cmbCountry.ListCount() > 0)
        cmbCountry.setListIndex(0);
}

// Refills the city list for the country now shown. The old cities are cleared first, so a name
// that is unknown, stored twice or not readable leaves an empty list instead of the cities of the
// previous country.
void SetupModel::cmbCountry_Click()
{
    cmbCity.Clear();
    const QList<qint32> ids = countryIds(cmbCountry.Text());
    if (ids.size() == 1) {
        QSqlQuery q;
        if (select(q, QStringLiteral("SELECT City from Cities WHERE CountryID=?"), {ids.first()})) {
            while (q.next())
                cmbCity.AddItem(q.value(0).toString());
        }
    }
    if (cmbCity.ListCount() > 0)
        cmbCity.setListIndex(0);
}

// Works out the ID for a new city and hands it on with the country's name; no row is inserted or
// reserved here. MAX over an empty table still returns one row, holding NULL, hence the isNull()
// test. With a highest ID of 41 the new city gets 42, and gaps lower down are not filled.
void SetupModel::cmdNew_Click()
{
    QSqlQuery q;
    qint32 id = 1; // an empty table starts at 1
    if (select(q, QStringLiteral("SELECT MAX([ID]) FROM Cities"), {}) && q.next() && !q.value(0).isNull())
        id = q.value(0).toInt() + 1;
    currentCity().newCity(id, cmbCountry.Text());
}

void SetupModel::cmdUpdate_Click()
{
    if (cmbCity.ListIndex() < 0)
        return;
    currentCity().editCity();
}

// Goes through GPS-Final once, finding or adding the country of each row and then inserting one
// city under it. Rows stand alone: a country that cannot be settled or a refused city is reported
// and the import moves on, keeping the cities already added. No existing city is looked for first,
// so whether a repeated import stores cities twice depends on the table's own constraints.
void SetupModel::ImportLocations()
{
    QSqlQuery gps;
    if (!select(gps, QStringLiteral("SELECT Country, City, Altitude, Longitude, Latitude, ref FROM [GPS-Final]"), {})) {
        Common::SetMousePointer(0);
        return;
    }
    Common::SetMousePointer(2); // cross-hair while the import runs
    QSqlDatabase db = mainDb();
    int rows = 0;
    while (gps.next()) {
        ++rows;
        const QString rawCountry = gps.value(0).toString();
        const QString country = rawCountry.trimmed();
        // Looked up first: the Countries table does not refuse a second row of the same name.
        bool ok = false;
        QList<qint32> ids = countryIds(country, &ok);
        // The ok test keeps a failed lookup, which also returns an empty list, from being taken
        // for a missing country and adding a duplicate. After the insert the lookup is repeated to
        // learn the new ID, so a refused insert shows up below as a list that is still empty.
        if (ok && ids.isEmpty()) {
            QSqlQuery add(db);
            add.prepare(QStringLiteral("INSERT INTO Countries (Country) VALUES (?)"));
            add.addBindValue(country);
            add.exec();
            ids = countryIds(country);
        }
        // Exactly one ID is required. With none there is no parent for the city, and with two, say
        // 4 and 210, nothing tells which is meant, so the row is skipped.
        if (ids.size() != 1) {
            Common::ShowMsgBox(rawCountry + QStringLiteral(" Not Found"), 0, QString());
            continue;
        }
        // The order is longitude, latitude, ref: 31.2, 30.1 and 5 become "31.2,30.1,5". A null
        // column leaves its place empty but keeps the comma, so the other parts do not shift.
        const QString location =
            gps.value(3).toString() + u',' + gps.value(4).toString() + u',' + gps.value(5).toString();
        QSqlQuery city(db);
        // Four values come from the row: country ID, city, altitude and encrypted location. The
        // rest are the same for each imported city, such as 18 degrees 0 minutes for both twilight
        // angles and 1 for AutoGMT. The addBindValue() calls below must keep the order of the ?
        // marks.
        city.prepare(
            QStringLiteral("INSERT INTO Cities (CountryID, City, TwilightDeg1, TwilightMin1, TwilightDeg2, "
                           "TwilightMin2, Altitude, AltitudeMeter, Shafi, SummerEnabled, CalcMethod, AutoGMT, GMT, "
                           "Location) VALUES (?, ?, 18, 0, 18, 0, ?, 1, 1, 0, 0, 1, 0, ?)"));
        city.addBindValue(ids.first());
        city.addBindValue(gps.value(1).toString().trimmed());
        // Bound as the variant it is, so a null altitude stays NULL in Cities, unlike the city
        // name, which is turned into text.
        city.addBindValue(gps.value(2));
        city.addBindValue(Security::EncryptString(location, Security::LocationKey()));
        if (!city.exec())
            Common::ShowMsgBox(city.lastError().text(), 16, QStringLiteral("Adding City"));
    }
    Q_UNUSED(rows);
    Common::SetMousePointer(0);
}

} // namespace Settings
