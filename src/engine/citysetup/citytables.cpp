// Loading a city from its Cities and Countries rows into the store, and saving it back.
#include "engine/citysetup/citystore.h"

#include "core/cipher.h"
#include "core/msgbox.h"
#include "engine/citysetup/cityhost.h"
#include "engine/citysetup/countrydata.h"
#include "engine/citysetup/locationtext.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <optional>

namespace CitySetup {

namespace {

// ok with an empty list means that nothing matched; a failed query has ok false and its text in
// error. Callers must test ok first, or a failure would look like a missing row.
struct Rows {
    bool ok = true;
    QString error;
    QList<QSqlRecord> rows;
};

// Values are bound by position, so params must follow the order of the question marks. The records
// are copied out, which lets the query end before the caller starts to write.
Rows select(const QSqlDatabase &db, const QString &sql, const QVariantList &params)
{
    Rows r;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        r.ok = false;
        r.error = q.lastError().text();
        return r;
    }
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec()) {
        r.ok = false;
        r.error = q.lastError().text();
        return r;
    }
    while (q.next())
        r.rows << q.record();
    return r;
}

// error is written only on failure, so a caller may pass the same variable through several
// statements.
bool exec(const QSqlDatabase &db, const QString &sql, const QVariantList &params, QString &error)
{
    QSqlQuery q(db);
    if (!q.prepare(sql)) {
        error = q.lastError().text();
        return false;
    }
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec()) {
        error = q.lastError().text();
        return false;
    }
    return true;
}

// Column names are matched without regard to case.
QVariant col(const QSqlRecord &rec, const QString &name)
{
    // A column the table does not have gives an invalid value, which isNull treats the same as a
    // stored null.
    for (int i = 0; i < rec.count(); ++i)
        if (rec.fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return rec.value(i);
    return {};
}

void setCol(QSqlRecord &rec, const QString &name, const QVariant &v)
{
    // Changes only the record in memory; the database sees it when a later UPDATE binds the value.
    // A name that is not in the record is ignored.
    for (int i = 0; i < rec.count(); ++i)
        if (rec.fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            rec.setValue(i, v);
}

bool isNull(const QVariant &v) { return !v.isValid() || v.isNull(); }

bool isTrue(const QVariant &v)
{
    if (isNull(v))
        return false;
    // Text columns may hold "True" in any case, or a number such as "-1". Other text converts to 0
    // and counts as false.
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        return t.toDouble() != 0.0;
    }
    return v.toDouble() != 0.0;
}

// Yes/No columns hold -1 for true, as they always have.
QVariant yesNo(bool on) { return on ? -1 : 0; }

std::optional<QDate> dateOf(const QVariant &v)
{
    if (isNull(v))
        return std::nullopt;
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString t = v.toString().trimmed();
    // The first ten characters cut a time off, as in "2000-04-02 00:00:00". A text like "2000/4/2"
    // fails as an ISO date and is read by the second pattern. The loader uses only the day and
    // month of the result.
    QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(t.section(u' ', 0, 0), QStringLiteral("yyyy/M/d"));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// A failure of a load step: its text in the plain box with an empty title.
struct LoadFailure {
    QString text;
};

// Throws on a null, so it may be called only inside the try block of RefreshDB, which turns the
// failure into a message and a Failed result.
QVariant need(const QVariant &v)
{
    if (isNull(v))
        throw LoadFailure{QStringLiteral("Invalid use of Null")};
    return v;
}

QString textOf(const QVariant &v)
{
    // Floating-point values go through NumText, like the other numbers put into boxes; everything
    // else is shown as it is stored.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return NumText(v.toDouble());
    return v.toString();
}

} // namespace

void CityStore::clearPlace()
{
    for (TextBox *b : {&txtLODeg, &txtLOMin, &txtLOSec, &txtLADeg, &txtLAMin, &txtLASec, &txtRefDeg, &txtRefMin})
        b->setText(QString());
    // Sides of -1 also make cmdApply_Click report that the location is not set, so an emptied
    // place cannot be saved from the window's button.
    for (ComboBox *c : {&cmbLongitude, &cmbLatitude, &cmbRef})
        c->setListIndex(-1);
}

LoadResult CityStore::LoadCity(const QString &country, const QString &city)
{
    // The names stay in force for later RefreshDB calls too. frmSource must still be set to 1-5
    // beforehand, or the load is skipped.
    fixedNames_ = true;
    fixedCountry_ = country;
    fixedCity_ = city;
    return RefreshDB();
}

// Reads the country row, then the city row, fills the boxes from both, and only at the end
// computes what depends on the place. Each way out sets lastLoad_, and the exits after a failed
// read empty the place first, so the old coordinates never stand under the new name.
LoadResult CityStore::RefreshDB()
{
    if (Checking)
        return lastLoad_ = LoadResult::Skipped;
    // Filled before the source is tested, so a store without a source still gets its lists in the
    // current language.
    FillLists();
    if (frmSource < 1 || frmSource > 5)
        return lastLoad_ = LoadResult::Skipped;
    // Forgotten before anything can fail: Apply uses these IDs to rename the loaded city's row,
    // and after a failed load it would otherwise rename the row of the city before.
    loadedCityID_ = 0;
    loadedCountryID_ = 0;
    ownSummer_ = false;
    QString country, city;
    if (fixedNames_) {
        country = fixedCountry_;
        city = fixedCity_;
    } else {
        country = SourceCountry(frmSource);
        city = SourceCity(frmSource);
    }
    standIn_ = !fixedNames_ && SourceStandsIn(frmSource);
    // a request's store and a stand-in city read only: standard values serve this load unwritten
    const bool readOnly = answersRequests || standIn_;
    LCountry.Caption = country;
    txtCity.setText(city);

    // The order matters: an automatic offset is computed from the longitude first, because FixRef
    // reads that offset when the meridian is forced.
    auto finish = [this] {
        if (OpGMTAuto.Value)
            cmdCalcGMT_Click();
        if (chkRef.Value == 1)
            FixRef();
    };

    const QSqlDatabase db = HostDatabase();
    if (!db.isOpen()) {
        Common::ShowMsgBox(QStringLiteral("The main database is not open"), 0, QString());
        clearPlace();
        notify();
        return lastLoad_ = LoadResult::Failed;
    }
    Rows countries =
        select(db, QStringLiteral("SELECT * FROM Countries WHERE Country = ?"), {LCountry.Caption.trimmed()});
    if (!countries.ok) {
        Common::ShowMsgBox(countries.error, 0, QStringLiteral("SQL Select"));
        clearPlace();
        notify();
        return lastLoad_ = LoadResult::Failed;
    }
    txtCity.setText(txtCity.Text.trimmed());

    // A country without standard values takes them from the standard table. They are kept (the
    // country's row, then the city's) only once the city has been read whole: a city that
    // cannot be read writes nothing.
    bool standard = false;
    // A null GMT marks a country that has not been given its standard values yet.
    if (!countries.rows.isEmpty() && isNull(col(countries.rows[0], QStringLiteral("GMT")))) {
        if (const auto row = FindStandardCountry(LCountry.Caption)) {
            QSqlRecord &c = countries.rows[0];
            // These values go into the copy of the row, so the rest of the load reads them as if
            // they were stored, even when nothing may be written.
            setCol(c, QStringLiteral("GMT"), BoxNumber(row->gmtField));
            setCol(c, QStringLiteral("SummerEnabled"), yesNo(row->summerField == QLatin1String("1")));
            setCol(c, QStringLiteral("CalcMethod"), static_cast<int>(BoxNumber(row->methodField)));
            standard = true;
        }
    }
    const auto keepStandardCountry = [&](QString &error) {
        // Nothing to keep counts as success, so callers need to look at error only when false
        // comes back.
        if (!standard || readOnly)
            return true;
        const QSqlRecord &c = countries.rows[0];
        if (!exec(db, QStringLiteral("UPDATE Countries SET GMT = ?, SummerEnabled = ?, CalcMethod = ? WHERE ID = ?"),
                  {col(c, QStringLiteral("GMT")), col(c, QStringLiteral("SummerEnabled")),
                   col(c, QStringLiteral("CalcMethod")), col(c, QStringLiteral("ID"))},
                  error))
            return false;
        // only the user's own loading keeps the standard values, and is told so
        HostMBox(HostArabic() ? QStringLiteral("تم ضبط اعداد المدينة للوضع القياسي ، يرجى مراجعة اعدادت المدينة")
                              : QStringLiteral(
                                  "City Setup has been changed to STANDARD method, please review city setup settings"),
                 7, 1, 9, LCountry.Caption);
        return true;
    };
    const auto notFound = [&](LoadResult result) {
        // The country's standard values are kept on this path too, although no city was read.
        QString error;
        if (!keepStandardCountry(error))
            Common::ShowMsgBox(error, 0, QString());
        if (result == LoadResult::CountryNotFound && !answersRequests)
            Common::ShowMsgBox(LCountry.Caption + QStringLiteral(" Not Found"), 0, QString());
        // The place is emptied before finish() so that the offset and meridian are not computed
        // from the coordinates of the previous city.
        clearPlace();
        finish();
        notify();
        return lastLoad_ = result;
    };
    // Done before the row count is tested, so the standard offset is shown even when the name
    // matches several rows.
    if (!countries.rows.isEmpty()) {
        const QVariant g = col(countries.rows[0], QStringLiteral("GMT"));
        txtStandardGMT.setText(isNull(g) ? QStringLiteral("0") : NumText(g.toDouble()));
    }
    // Several countries of one name are refused like none at all, since nothing tells which row is
    // meant.
    if (countries.rows.size() != 1)
        return notFound(LoadResult::CountryNotFound);
    const QSqlRecord &c = countries.rows[0];
    const QVariant countryId = col(c, QStringLiteral("ID"));
    // With several cities of the same name the lowest ID is used. Apply looks the name up in the
    // same order, so it writes to the row that was read.
    Rows cities = select(db, QStringLiteral("SELECT * FROM Cities WHERE CountryID = ? AND City = ? ORDER BY ID"),
                         {countryId, txtCity.Text});
    if (!cities.ok) {
        Common::ShowMsgBox(cities.error, 0, QStringLiteral("SQL Select"));
        clearPlace();
        notify();
        return lastLoad_ = LoadResult::Failed;
    }
    if (cities.rows.isEmpty())
        return notFound(LoadResult::CityNotFound);
    QSqlRecord r = cities.rows[0];
    // the summer rule is the country's, unless the city keeps one of its own
    const bool ownSummer = !isNull(col(r, QStringLiteral("SumFromMethod")));
    const QSqlRecord &summer = ownSummer ? r : c;
    try {
        // The city takes the country's offset as a manual one with a forced meridian. With AutoGMT
        // left on, finish() would replace it with the zone of the longitude.
        if (standard) {
            setCol(r, QStringLiteral("ForceRef"), yesNo(true));
            setCol(r, QStringLiteral("GMT"), col(c, QStringLiteral("GMT")).toDouble());
            setCol(r, QStringLiteral("AutoGMT"), yesNo(false));
        }
        txtCity.setText(col(r, QStringLiteral("City")).toString());
        // a prompt stored as the name by an earlier apply counts as no name
        txtArabicCity.setText(col(r, QStringLiteral("ArabicCity")).toString().trimmed());
        if (IsArabicCityPlaceholder(txtArabicCity.Text))
            txtArabicCity.setText(kArabicCityPromptText());

        // The country's value wins and the city's own is only a fallback. Apply therefore writes
        // the twilight, the method and the Shafi choice to the country's row.
        auto either = [&](const QString &name) {
            const QVariant v = col(c, name);
            return isNull(v) ? col(r, name) : v;
        };
        const QString tw[4] = {QStringLiteral("TwilightDeg1"), QStringLiteral("TwilightMin1"),
                               QStringLiteral("TwilightDeg2"), QStringLiteral("TwilightMin2")};
        TextBox *twBox[4] = {&txtTwilightDeg1, &txtTwilightMin1, &txtTwilightDeg2, &txtTwilightMin2};
        for (int i = 0; i < 4; ++i)
            twBox[i]->setText(textOf(need(either(tw[i]))));
        // A null in both rows counts as false and selects Hanafi, while a null twilight value or
        // method ends the load.
        if (isTrue(either(QStringLiteral("Shafi"))))
            opShafi.setValue(true);
        else
            OpHanafi.setValue(true);
        const QVariant method = need(either(QStringLiteral("CalcMethod")));
        // A stored method outside the list is refused by setListIndex and fails the load rather
        // than leaving no method selected.
        if (!cmbMethod.setListIndex(method.toInt()))
            throw LoadFailure{QStringLiteral("Invalid property value")};
        const QVariant from = col(summer, QStringLiteral("SumFromMethod")),
                       to = col(summer, QStringLiteral("SumToMethod"));
        // A null rule becomes index 0, the plain day.
        if (!cmbSumFrom.setListIndex(isNull(from) ? 0 : from.toInt())
            || !cmbSumTo.setListIndex(isNull(to) ? 0 : to.toInt()))
            throw LoadFailure{QStringLiteral("Invalid property value")};
        auto numOrZero = [&](const QString &name) {
            const QVariant v = col(r, name);
            return isNull(v) ? QStringLiteral("0") : NumText(v.toDouble());
        };
        txtTimeDiff.setText(numOrZero(QStringLiteral("dbTimeDiff")));
        txtFajer.setText(numOrZero(QStringLiteral("FFajer")));
        txtIsha.setText(numOrZero(QStringLiteral("FIsha")));
        txtAltitude.setText(textOf(need(col(r, QStringLiteral("Altitude")))));
        // The column and the box have opposite senses: AutoRef true leaves chkRef unticked. Apply
        // writes chkRef.Value == 0, and the two lines have to stay in step.
        chkRef.setValue(isTrue(col(r, QStringLiteral("AutoRef"))) ? 0 : 1);
        if (isTrue(col(r, QStringLiteral("AltitudeMeter"))))
            opMeter.setValue(true);
        else
            OpFeet.setValue(true);
        // The coordinate boxes still hold the previous place at this point, so values derived from
        // them are not final until finish() runs at the end.
        if (isTrue(col(r, QStringLiteral("AutoGMT"))))
            OpGMTAuto.setValue(true);
        else
            OpGMTManual.setValue(true);
        txtGMT.setText(textOf(need(col(r, QStringLiteral("GMT")))));
        chkForceRef.setValue(isTrue(col(r, QStringLiteral("ForceRef"))) ? 1 : 0);

        // A text deciphered with another key, or damaged, gives no place: the city is reported
        // and holds no coordinates (never the city shown before, never latitude and longitude 0).
        const QString plain =
            Security::DecryptString(need(col(r, QStringLiteral("Location"))).toString(), Security::LocationKey());
        LocationBoxes b;
        if (!ReadLocationText(plain, b)) {
            clearPlace();
            if (!answersRequests)
                Common::ShowMsgBox(
                    HostArabic()
                        ? QStringLiteral(
                              "تعذرت قراءة موقع المدينة %1 (%2)، يرجى ادخال الموقع من جديد في اعدادات المدينة")
                              .arg(txtCity.Text, LCountry.Caption)
                        : QStringLiteral("The location of %1 (%2) cannot be read; please enter it again in City Setup")
                              .arg(txtCity.Text, LCountry.Caption),
                    0, QString());
            notify();
            return lastLoad_ = LoadResult::Unreadable;
        }
        // The boxes are filled only after the whole text has been read, so a place is never half
        // old and half new.
        txtLODeg.setText(b.loDeg);
        txtLOMin.setText(b.loMin);
        txtLOSec.setText(b.loSec);
        cmbLongitude.setListIndex(b.loSide);
        txtLADeg.setText(b.laDeg);
        txtLAMin.setText(b.laMin);
        txtLASec.setText(b.laSec);
        cmbLatitude.setListIndex(b.laSide);
        txtRefDeg.setText(b.refDeg);
        txtRefMin.setText(b.refMin);
        cmbRef.setListIndex(b.refSide);

        QString error;
        // Writing starts only here, after the values that can fail the load have been read. The
        // country's row goes first, then the city's.
        if (!keepStandardCountry(error))
            throw LoadFailure{error};
        // Stores the three values that were set in the city's record above, so the next load finds
        // them without the standard table.
        if (standard && !readOnly
            && !exec(
                db, QStringLiteral("UPDATE Cities SET ForceRef = ?, GMT = ?, AutoGMT = ? WHERE ID = ?"),
                {yesNo(true), col(c, QStringLiteral("GMT")).toDouble(), yesNo(false), col(r, QStringLiteral("ID"))},
                error))
            throw LoadFailure{error};
    } catch (const LoadFailure &f) {
        // Every failure thrown above ends here. The boxes read so far keep their values, but the
        // place is emptied and loadedCityID_ stays 0.
        Common::ShowMsgBox(f.text, 0, QString());
        clearPlace();
        notify();
        return lastLoad_ = LoadResult::Failed;
    }
    chkSumEna.setValue(isTrue(col(summer, QStringLiteral("SummerEnabled"))) ? 1 : 0);
    auto dayMonth = [&](const QString &name, TextBox &day, TextBox &month) {
        // Only the day and month count. A missing or unreadable date shows as 0, which
        // checkValidity reports as wrong and Apply saves as 1.
        const auto d = dateOf(col(summer, name));
        day.setText(d ? QString::number(d->day()) : QStringLiteral("0"));
        month.setText(d ? QString::number(d->month()) : QStringLiteral("0"));
    };
    dayMonth(QStringLiteral("summerstart"), txtSumDay1, txtSUMMon1);
    dayMonth(QStringLiteral("summerend"), txtSUMDay2, txtSUMMon2);
    // Set only once the load has succeeded, which is what allows Apply to treat a changed name as
    // a new name for this row.
    loadedCityID_ = col(r, QStringLiteral("ID")).toInt();
    loadedCountryID_ = countryId.toInt();
    ownSummer_ = ownSummer;
    // Runs last because the offset and the meridian need the coordinates, GMT and ForceRef of the
    // new city.
    finish();
    notify();
    return lastLoad_ = LoadResult::Loaded;
}

namespace {

// Everything a save writes, checked before anything is written.
QString validate(const CityStore &s)
{
    // The checks stop at the first problem and return its text; an empty result means that
    // everything can be saved.
    if (s.txtCity.Text.trimmed().isEmpty())
        return QStringLiteral("The city name is empty");
    struct Part {
        const TextBox *box;
        const char *name;
        int max;
    };
    const Part parts[] = {
        {&s.txtLODeg, "Longitude degrees", 180}, {&s.txtLOMin, "Longitude minutes", 59},
        {&s.txtLOSec, "Longitude seconds", 59},  {&s.txtLADeg, "Latitude degrees", 90},
        {&s.txtLAMin, "Latitude minutes", 59},   {&s.txtLASec, "Latitude seconds", 59},
        {&s.txtRefMin, "Reference minutes", 59},
    };
    for (const Part &p : parts) {
        std::int16_t v = 0;
        // A text with a decimal point is refused even if CInt accepts it, because Apply stores the
        // texts of these boxes as they are.
        if (!CInt(p.box->Text, v) || v < 0 || v > p.max || p.box->Text.trimmed().contains(u'.'))
            return QStringLiteral("%1 must be a whole number from 0 to %2").arg(QLatin1String(p.name)).arg(p.max);
    }
    // Each part can be in range while the sum is not: 180 degrees, 0 minutes and 1 second passes
    // the loop above but lies beyond 180.
    const double lon = s.txtLODeg.Text.toDouble() + s.txtLOMin.Text.toDouble() / 60 + s.txtLOSec.Text.toDouble() / 3600;
    const double lat = s.txtLADeg.Text.toDouble() + s.txtLAMin.Text.toDouble() / 60 + s.txtLASec.Text.toDouble() / 3600;
    if (lon > 180.0)
        return QStringLiteral("Longitude is beyond 180 degrees");
    if (lat > 90.0)
        return QStringLiteral("Latitude is beyond 90 degrees");
    // Degrees may have a fraction here, unlike the coordinates: FixRef writes 82.5 for an offset
    // of 5.5.
    if (!IsNumeric(s.txtRefDeg.Text) || s.txtRefDeg.Text.toDouble() < 0 || s.txtRefDeg.Text.toDouble() > 180)
        return QStringLiteral("Reference degrees must be a number from 0 to 180");
    if (!IsNumeric(s.txtGMT.Text) || std::abs(s.txtGMT.Text.toDouble()) > 14.0)
        return QStringLiteral("GMT must be a number from -14 to 14");
    if (!IsNumeric(s.txtAltitude.Text))
        return QStringLiteral("Altitude must be a number");
    const TextBox *whole[] = {&s.txtTwilightDeg1, &s.txtTwilightMin1, &s.txtTwilightDeg2, &s.txtTwilightMin2};
    for (const TextBox *b : whole) {
        std::int16_t v = 0;
        if (!CInt(b->Text, v))
            return QStringLiteral("Twilight values must be whole numbers");
    }
    for (const TextBox *b : {&s.txtFajer, &s.txtIsha}) {
        std::int16_t v = 0;
        // An empty box is allowed, and Apply turns it into 0 before saving.
        if (!b->Text.trimmed().isEmpty() && !CInt(b->Text, v))
            return QStringLiteral("Minutes before sunrise and after sunset must be whole numbers");
    }
    if (s.cmbMethod.ListIndex < 0 || s.cmbMethod.ListIndex >= MethodCount)
        return QStringLiteral("Calc Method is not selected");
    const TextBox *dm[4] = {&s.txtSumDay1, &s.txtSUMMon1, &s.txtSUMDay2, &s.txtSUMMon2};
    int v[4];
    for (int i = 0; i < 4; ++i) {
        const double x = BoxNumber(dm[i]->Text);
        std::int16_t n = 0;
        // Follows the same rule as Apply, so the date checked below is the one that will be saved.
        if (x == 0)
            n = 1; // an empty or zero box is saved as 1
        else if (!CInt(dm[i]->Text, n))
            return QStringLiteral("Summertime day and month must be numbers");
        v[i] = n;
    }
    for (int k = 0; k < 2; ++k)
        if (!QDate(2000, v[2 * k + 1], v[2 * k]).isValid())
            return QStringLiteral("Summertime %1 %2/%3 is not a date")
                .arg(k == 0 ? QStringLiteral("start") : QStringLiteral("end"))
                .arg(v[2 * k])
                .arg(v[2 * k + 1]);
    return {};
}

} // namespace

// Checks everything first, then writes the city and its country in one transaction, so a failure
// leaves both rows as they were. False means that nothing was saved and the boxes still hold the
// user's values.
bool CityStore::Apply()
{
    // The meridian is computed again before the checks, so the saved one matches the offset and
    // longitude now in the boxes.
    if (chkRef.Value == 1)
        FixRef();
    const QSqlDatabase db = HostDatabase();
    if (!db.isOpen()) {
        Common::ShowMsgBox(QStringLiteral("The main database is not open"), 16, QStringLiteral("City Apply"));
        return false;
    }
    Rows countries =
        select(db, QStringLiteral("SELECT * FROM Countries WHERE Country = ?"), {LCountry.Caption.trimmed()});
    if (!countries.ok) {
        Common::ShowMsgBox(countries.error, 0, QStringLiteral("SQL Select"));
        return false;
    }
    txtCity.setText(txtCity.Text.trimmed());
    if (countries.rows.size() != 1) {
        Common::ShowMsgBox(LCountry.Caption + QStringLiteral(" Not Found"), 0, QString());
        return false;
    }
    // Must come before the conversions below, which rely on each number and date having been
    // accepted here.
    if (const QString problem = validate(*this); !problem.isEmpty()) {
        Common::ShowMsgBox(problem, 16, QStringLiteral("City Apply"));
        return false;
    }
    // The boxes show what is saved.
    for (TextBox *b : {&txtFajer, &txtIsha})
        if (b->Text.trimmed().isEmpty())
            b->setText(QStringLiteral("0"));
    // The test is the one validate() used, so an empty box and "0" both become 1.
    for (TextBox *b : {&txtSumDay1, &txtSUMMon1, &txtSUMDay2, &txtSUMMon2})
        if (BoxNumber(b->Text) == 0)
            b->setText(QStringLiteral("1"));

    const QVariant countryId = col(countries.rows[0], QStringLiteral("ID"));
    const LocationBoxes loc{txtLODeg.Text,  txtLOMin.Text,  txtLOSec.Text,   cmbLongitude.ListIndex,
                            txtLADeg.Text,  txtLAMin.Text,  txtLASec.Text,   cmbLatitude.ListIndex,
                            txtRefDeg.Text, txtRefMin.Text, cmbRef.ListIndex};
    const QString location = Security::EncryptString(BuildLocationText(loc), Security::LocationKey());
    // A text that cannot be converted would silently become 0; validate() has already turned such
    // texts away.
    auto int16 = [](const TextBox &b) {
        std::int16_t v = 0;
        CInt(b.Text, v);
        return static_cast<int>(v);
    };
    const QDate start(2000, int16(txtSUMMon1), int16(txtSumDay1));
    const QDate end(2000, int16(txtSUMMon2), int16(txtSUMDay2));

    // A copy of the handle refers to the same connection, so select() and exec() on db run inside
    // this transaction. The copy is needed because transaction() cannot be called on a const
    // object.
    QSqlDatabase wdb = db;
    QString error;
    bool ok = wdb.transaction();
    if (!ok)
        error = wdb.lastError().text();
    // 0 means that no row has been found yet; the steps below try the name, then the loaded row,
    // and then insert a new one.
    qint64 rowId = 0;
    if (ok) {
        Rows found = select(db, QStringLiteral("SELECT ID FROM Cities WHERE CountryID = ? AND City = ? ORDER BY ID"),
                            {countryId, txtCity.Text});
        ok = found.ok;
        error = found.error;
        // A row with this name in this country is overwritten, even when a different city was
        // loaded before.
        if (ok && !found.rows.isEmpty()) {
            rowId = col(found.rows[0], QStringLiteral("ID")).toLongLong();
        } else if (ok && ID <= 0 && loadedCityID_ > 0 && loadedCountryID_ == countryId.toInt()) {
            // A new name for the city that was loaded: its own row takes the name.
            Rows same = select(db, QStringLiteral("SELECT ID FROM Cities WHERE ID = ?"), {loadedCityID_});
            ok = same.ok;
            error = same.error;
            // The row may have been deleted since the load; rowId then stays 0 and the city is
            // inserted as new.
            if (ok && !same.rows.isEmpty())
                rowId = loadedCityID_;
        }
        if (ok && rowId == 0) {
            if (ID > 0) {
                rowId = ID;
            } else {
                Rows max = select(db, QStringLiteral("SELECT MAX(ID) FROM Cities"), {});
                ok = max.ok;
                error = max.error;
                // If the highest ID is 40 the new row gets 41. On an empty table MAX gives a null,
                // which reads as 0 and leads to 1.
                rowId = ok && !max.rows.isEmpty() ? max.rows[0].value(0).toLongLong() + 1 : 1;
            }
            if (ok)
                ok = exec(db, QStringLiteral("INSERT INTO Cities (ID, CountryID, City) VALUES (?, ?, ?)"),
                          {rowId, countryId, txtCity.Text}, error);
        }
    }
    if (ok) {
        // A positive ID is imposed on the row even when it was found by name under another number.
        // The WHERE clause therefore has to use the old rowId.
        const qint64 newId = ID > 0 ? ID : rowId;
        ok = exec(db,
                  QStringLiteral("UPDATE Cities SET ID = ?, CountryID = ?, ArabicCity = ?, City = ?, AutoRef = ?, "
                                 "Altitude = ?, AltitudeMeter = ?, AutoGMT = ?, GMT = ?, ForceRef = ?, Location = ?, "
                                 "dbTimeDiff = ?, FFajer = ?, FIsha = ?, Shafi = ? WHERE ID = ?"),
                  {newId, countryId,
                   IsArabicCityPlaceholder(txtArabicCity.Text) ? QStringLiteral("") : txtArabicCity.Text.trimmed(),
                   txtCity.Text, yesNo(chkRef.Value == 0), txtAltitude.Text.trimmed().toDouble(), yesNo(opMeter.Value),
                   yesNo(OpGMTAuto.Value), BoxNumber(txtGMT.Text), yesNo(chkForceRef.Value == 1), location,
                   BoxNumber(txtTimeDiff.Text), int16(txtFajer), int16(txtIsha), yesNo(opShafi.Value), rowId},
                  error);
        // The later statements must address the row by its new number.
        rowId = newId;
    }
    // a city with a summer rule of its own keeps it on its row; the others share their country's
    const QVariantList summer{yesNo(chkSumEna.Value == 1), start.toString(Qt::ISODate), end.toString(Qt::ISODate),
                              std::max(0, cmbSumFrom.ListIndex), std::max(0, cmbSumTo.ListIndex)};
    if (ok && ownSummer_)
        ok = exec(db,
                  QStringLiteral("UPDATE Cities SET SummerEnabled = ?, summerstart = ?, summerend = ?, "
                                 "SumFromMethod = ?, SumToMethod = ? WHERE ID = ?"),
                  QVariantList(summer) << rowId, error);
    if (ok && ownSummer_)
        ok = exec(db,
                  QStringLiteral("UPDATE Countries SET TwilightDeg1 = ?, TwilightMin1 = ?, TwilightDeg2 = ?, "
                                 "TwilightMin2 = ?, Shafi = ?, CalcMethod = ? WHERE ID = ?"),
                  {int16(txtTwilightDeg1), int16(txtTwilightMin1), int16(txtTwilightDeg2), int16(txtTwilightMin2),
                   yesNo(opShafi.Value), cmbMethod.ListIndex, countryId},
                  error);
    else if (ok)
        ok = exec(db,
                  QStringLiteral("UPDATE Countries SET SummerEnabled = ?, summerstart = ?, summerend = ?, "
                                 "SumFromMethod = ?, SumToMethod = ?, TwilightDeg1 = ?, TwilightMin1 = ?, "
                                 "TwilightDeg2 = ?, TwilightMin2 = ?, Shafi = ?, CalcMethod = ? WHERE ID = ?"),
                  QVariantList(summer) << int16(txtTwilightDeg1) << int16(txtTwilightMin1) << int16(txtTwilightDeg2)
                                       << int16(txtTwilightMin2) << yesNo(opShafi.Value) << cmbMethod.ListIndex
                                       << countryId,
                  error);
    // A refused commit is handled like a failed statement, so the rollback and the message below
    // cover both.
    if (ok && !wdb.commit()) {
        ok = false;
        error = wdb.lastError().text();
    }
    if (!ok) {
        wdb.rollback();
        Common::ShowMsgBox(Common::DatabaseWriteFailure(error, HostArabic()), 16, QStringLiteral("City Apply"));
        notify();
        return false;
    }
    // The saved row now counts as the loaded one, so changing the name and applying again renames
    // it instead of adding a city.
    loadedCityID_ = static_cast<std::int32_t>(rowId);
    loadedCountryID_ = countryId.toInt();
    notify();
    return true;
}

bool CityStore::cmdApply_Click()
{
    // Has to be reset before checkValidity(), which sets it again when it puts in new summer
    // dates.
    KeepShown = false;
    const bool ar = HostArabic();
    if (cmbMethod.ListIndex < 0) {
        HostMBox(ar ? QStringLiteral("لم يتم تحديد طريقة الحساب") : QStringLiteral("Calc Method is not selected"), 7, 1,
                 8, QStringLiteral("City Setup"));
        return false;
    }
    // The sides are tested here because validate() looks only at the numbers and not at the
    // East/West and North/South choices.
    bool located = cmbLongitude.ListIndex >= 0 && cmbLatitude.ListIndex >= 0 && cmbRef.ListIndex >= 0;
    for (const TextBox *b : {&txtLODeg, &txtLOMin, &txtLOSec, &txtLADeg, &txtLAMin, &txtLASec})
        if (b->Text.isEmpty())
            located = false;
    if (!located) {
        HostMBox(ar ? QStringLiteral("لم يتم تحديد الموقع") : QStringLiteral("Location is not set"), 7, 1, 8,
                 QStringLiteral("City Setup"));
        return false;
    }
    // Runs before the save so that the corrections the user accepts are part of what Apply writes.
    checkValidity();
    const bool saved = Apply();
    // Only the program-wide city is passed on to the settings; the private stores save without
    // touching them.
    if (saved && frmSource == 1)
        cityHost().refreshSettingsCities(txtCity.Text);
    // A refused save keeps the window open with the user's values.
    if (saved && !KeepShown && hideWindow)
        hideWindow();
    return saved;
}

void CityStore::cmdActualGMT_Click()
{
    const QSqlDatabase db = HostDatabase();
    if (db.isOpen()) {
        const Rows countries =
            select(db, QStringLiteral("SELECT * FROM Countries WHERE Country = ?"), {LCountry.Caption.trimmed()});
        if (countries.ok && countries.rows.size() == 1) {
            const QVariant g = col(countries.rows[0], QStringLiteral("GMT"));
            // Takes the offset stored for the country, with a null shown as 0. If the database is
            // closed or the name does not match exactly one row, the typed offset stays.
            txtGMT.setText(isNull(g) ? QStringLiteral("0") : NumText(g.toDouble()));
        }
    }
    // Done in every case: under the automatic option the next load would replace the offset with
    // the zone of the longitude.
    OpGMTManual.setValue(true);
    notify();
}

} // namespace CitySetup
