/*
 * Compares two chosen cities: the distance between them, the direction from the first to the
 * second, and a clock for each. Choosing a country fills that side's city list, and choosing a
 * city loads its store, copies the coordinates into a Place and recomputes the labels and the
 * compass. The stores get their country and city names back from these same lists, so a list must
 * stand on the right entry before its store is refreshed. While Loading is set, a city choice
 * moves the list position without reading anything. Tick works from the places already read.
 */
#include "engine/citysetup/twoplaces.h"

#include "core/helpers/dates.h"
#include "core/msgbox.h"
#include "engine/astronomy/qibla.h"
#include "engine/astronomy/solar.h"
#include "engine/astronomy/summertime.h"
#include "engine/citysetup/cityhost.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace CitySetup {

namespace {

// Values are bound to the question marks in order. A failed prepare or exec gives an empty list,
// so callers can't tell a failure from a query without rows.
QList<QSqlRecord> rows(const QString &sql, const QVariantList &params)
{
    QList<QSqlRecord> out;
    QSqlQuery q(HostDatabase());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return out;
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec())
        return out;
    while (q.next())
        out << q.record();
    return out;
}

// A missing column gives a null QVariant, which callers then turn into an empty text or 0.
QVariant col(const QSqlRecord &r, const char *name)
{
    const int i = r.indexOf(QLatin1String(name));
    return i < 0 ? QVariant() : r.value(i);
}

// The rows of a country name (exactly one is a country).
QList<QSqlRecord> countryRows(const QString &name)
{
    return rows(QStringLiteral("SELECT * FROM Countries WHERE Country = ?"), {name});
}

// Names that differ only in case keep the order the database gave them.
void sortCaseBlind(QStringList &list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

} // namespace

// Reads the store's last load and starts none, so the store has to be refreshed first. After a
// failed load, or for a city without a place, known stays false and the coordinates mean nothing.
Place PlaceOf(CityStore &store)
{
    Place p;
    if (store.lastLoad() != LoadResult::Loaded)
        return p;
    const Common::CityParams c = store.params();
    if (c.placeless)
        return p;
    p.known = true;
    p.lonDeg = c.lonDeg;
    p.lonMin = c.lonMin;
    p.lonSec = c.lonSec;
    p.west = c.lonWest;
    p.latDeg = c.latDeg;
    p.latMin = c.latMin;
    p.latSec = c.latSec;
    p.south = c.latSouth;
    p.gmt = c.gmt;
    return p;
}

// The digits come from the absolute value and the sign is added last, only if a non-zero digit is
// left: with 2 decimals and a point as separator, -0.5 gives "-.50" and -0.004 gives ".00". The
// leading zero has to go before the system's decimal sign replaces the point, since the test looks
// for "0.".
QString FormatFixed(double value, int decimals)
{
    QString t = QString::number(std::fabs(value), 'f', decimals);
    if (t.startsWith(QLatin1String("0.")))
        t.remove(0, 1);
    t.replace(u'.', QLocale::system().decimalPoint());
    return value < 0 && t.contains(QRegularExpression(QStringLiteral("[1-9]"))) ? u'-' + t : t;
}

Bilingual DistanceText(double km)
{
    const QString d = FormatFixed(km, 3);
    return {QStringLiteral(" المسافة ") + d + QStringLiteral(" كم "),
            QStringLiteral("Distance is ") + d + QStringLiteral(" KM")};
}

// Without a known pair of letters no direction words are added; the number is still shown.
Bilingual AngleText(float angle, const QString &letters)
{
    const QString a = FormatFixed(angle, 2);
    QString words;
    if (letters == QLatin1String("SE"))
        words = QStringLiteral(" جنوب شرق");
    else if (letters == QLatin1String("SW"))
        words = QStringLiteral(" جنوب غرب");
    else if (letters == QLatin1String("NE"))
        words = QStringLiteral(" شمال شرق");
    else if (letters == QLatin1String("NW"))
        words = QStringLiteral(" شمال غرب");
    return {QStringLiteral(" الزاوية ") + a + words, QStringLiteral("Angle = ") + a + u' ' + letters};
}

Bilingual CountryCodeText(int code)
{
    // 999 is shown as it is, while 1242 becomes 1.
    const QString c = QString::number(code > 999 ? 1 : code);
    return {QStringLiteral("رمز الاتصال الدولي ( ") + c + QStringLiteral(" )"),
            QStringLiteral("Country Code ( ") + c + QStringLiteral(" )")};
}

// Turns an angle measured from the north or south line into one counted anticlockwise from east.
// For 30 degrees, NE gives 60, NW 120, SW 240 and SE 300; without a quadrant the result is 0.
double DrawingAngle(float angle, const QString &letters)
{
    const double a = angle;
    if (letters == QLatin1String("SE"))
        return a + 270;
    if (letters == QLatin1String("SW"))
        return 270 - a;
    if (letters == QLatin1String("NE"))
        return 90 - a;
    if (letters == QLatin1String("NW"))
        return a + 90;
    return 0;
}

Compass CompassFor(float angle, const QString &letters, double markerW, double markerH)
{
    Compass c;
    c.f = DrawingAngle(angle, letters);
    // Mirrors the angle because y grows downwards. NE 30 has f = 60, so g is 300 degrees with
    // cosine 0.5 and sine -0.87: the end lies right of the centre and above it.
    const double g = Common::DegToRad(360 - c.f);
    const double x = static_cast<float>(Compass::CentreX + Compass::Length * std::cos(g));
    const double y = static_cast<float>(Compass::CentreY + Compass::Length * std::sin(g));
    c.end = QPointF(x, y);
    // An end left of the centre is moved half a marker here and another half in the SW and NW
    // cases, a full width in all. On the east side a width of 495 puts the marker at x + 147.5.
    // Without a quadrant the marker stays unset, which ShowDistanceAndAngle relies on.
    const double mx = x < Compass::CentreX ? x - markerW / 2 : x;
    if (letters == QLatin1String("SE"))
        c.marker = QPointF(mx + markerW / 2 - 100, y);
    else if (letters == QLatin1String("SW"))
        c.marker = QPointF(mx - markerW / 2, y);
    else if (letters == QLatin1String("NE"))
        c.marker = QPointF(mx + markerW / 2 - 100, y - markerH);
    else if (letters == QLatin1String("NW"))
        c.marker = QPointF(mx - markerW / 2, y - markerH);
    return c;
}

// Applies the standard offset first and then the summer hour. Tick calls it twice for a place,
// first without summer to find the date on which the summer rule is asked.
QDateTime PlaceTime(const QDateTime &utc, double gmt, bool summer)
{
    const QDateTime u = utc.toUTC();
    // the wall-clock reading at that offset, as a plain date and time
    const QDateTime wall(u.date(), u.time());
    QDateTime t = Common::ConvertZoneTime(0.0f, static_cast<float>(gmt), wall);
    return summer ? t.addSecs(3600) : t;
}

QString PlaceDateText(const QDateTime &local, bool gregorian, bool arabic)
{
    if (gregorian)
        return QLocale::system().toString(local.date(), QStringLiteral("dd MMM yyyy"));
    qint16 d = 0, m = 0, y = 0;
    Common::GetHijriDate(local, d, m, y);
    // Guards the month name lookup. The fields start at 0, so a conversion that leaves them alone
    // also ends in an empty text.
    if (m < 1 || m > 12)
        return {};
    return QString::number(d) + u' ' + Common::HijriMonthName(m, arabic) + u' ' + QString::number(y);
}

// ---------------------------------------------------------------- the window's state

TwoPlaces::TwoPlaces(CityStore &store1, CityStore &store2, QObject *parent)
    : QObject(parent), store1_(store1), store2_(store2)
{
    // These numbers must match the 2 + n under which the lists are registered below and the two
    // that the destructor clears.
    store1_.frmSource = 2;
    store2_.frmSource = 3;
    for (int n = 0; n < 2; ++n) {
        cmbCountry[n].Click = [this, n] { cmbCountry_Click(n); };
        cmbCity[n].Click = [this, n] { cmbCity_Click(n); };
        cCode[n] = {QStringLiteral("رمز الاتصال الدولي"), QStringLiteral("Country Code")};
        // the stores read their country and city from these lists
        setSourceNames(
            2 + n, [this, n] { return cmbCountry[n].Text(); }, [this, n] { return cmbCity[n].Text(); });
    }
    LDistance = {QStringLiteral("0 كم"), QStringLiteral("0 KM")};
    LAngle = {QStringLiteral("الزاوية"), QStringLiteral("Angle")};
}

TwoPlaces::~TwoPlaces()
{
    // The registered functions capture this object, so they are withdrawn before its lists are
    // destroyed.
    setSourceNames(2, {}, {});
    setSourceNames(3, {}, {});
}

void TwoPlaces::Form_Load()
{
    // Selecting the first country still runs cmbCountry_Click and fills the cities and codes, but
    // the flag keeps cmbCity_Click from loading a city.
    Loading = true;
    QStringList names;
    QList<QPair<QString, qint32>> countries;
    for (const QSqlRecord &r : rows(QStringLiteral("SELECT ID, Country FROM Countries ORDER BY ID"), {}))
        countries << qMakePair(col(r, "Country").toString(), col(r, "ID").toInt());
    std::stable_sort(countries.begin(), countries.end(),
                     [](const auto &a, const auto &b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
    for (int n = 0; n < 2; ++n) {
        cmbCountry[n].Clear();
        countryIds_[n].clear();
        // Entry i of the list and entry i of countryIds_ belong together, so both are filled in
        // one pass over the sorted countries.
        for (const auto &c : countries) {
            cmbCountry[n].AddItem(c.first);
            countryIds_[n] << c.second;
        }
    }
    for (int n = 0; n < 2; ++n)
        if (cmbCountry[n].ListCount() > 0)
            cmbCountry[n].setListIndex(0);
    Loading = false;
    emit changed();
}

void TwoPlaces::Form_Activate()
{
    Loading = true;
    // Only sides that were read before are refreshed. A load that now fails puts an empty Place
    // there, so Tick stops showing a clock for it.
    for (int n = 0; n < 2; ++n)
        if (read_[n])
            place[n] = store(n).RefreshDB() == LoadResult::Loaded ? PlaceOf(store(n)) : Place{};
    Loading = false;
    emit changed();
}

// A name found twice counts as unknown, just like one not found, so no city list is built from an
// ambiguous country.
std::optional<qint32> TwoPlaces::countryId(int n)
{
    const QList<QSqlRecord> c = countryRows(cmbCountry[n].Text());
    if (c.size() != 1)
        return std::nullopt;
    return col(c.front(), "ID").toInt();
}

void TwoPlaces::fillAreaCodes(int n)
{
    const QList<QSqlRecord> c = countryRows(cmbCountry[n].Text());
    if (c.size() != 1)
        return;
    // a country without a dialling code shows the label's own caption, never another country's code
    const QVariant code = col(c.front(), "CountryCode");
    cCode[n] = code.isNull() ? Bilingual{QStringLiteral("رمز الاتصال الدولي"), QStringLiteral("Country Code")}
                             : CountryCodeText(code.toInt());
    // Both sides share the one area code text, so only the side picked in OpC_Click may write it.
    if (areaCodesOf == n)
        LCities = col(c.front(), "AreaCodes").toString();
}

void TwoPlaces::cmbCountry_Click(int n)
{
    cmbCity[n].Clear();
    if (const std::optional<qint32> id = countryId(n)) {
        QStringList cities;
        for (const QSqlRecord &r : rows(QStringLiteral("SELECT City FROM Cities WHERE CountryID = ?"), {*id}))
            cities << col(r, "City").toString();
        sortCaseBlind(cities);
        for (const QString &c : cities)
            cmbCity[n].AddItem(c);
    }
    // This selection runs cmbCity_Click, which reads the store and recomputes the distance unless
    // Loading is set. It has to follow the filling loop, as an index outside the list is refused.
    if (cmbCity[n].ListCount() > 0)
        cmbCity[n].setListIndex(0);
    fillAreaCodes(n);
    emit changed();
}

void TwoPlaces::OpC_Click(int n)
{
    areaCodesOf = n;
    fillAreaCodes(n);
    emit changed();
}

void TwoPlaces::cmbCity_Click(int n)
{
    if (Loading)
        return;
    ReadDB(n);
    ShowDistanceAndAngle();
}

bool TwoPlaces::setCountry(int n, const QString &name)
{
    const int i = cmbCountry[n].List.indexOf(name);
    // The test for -1 is needed because setListIndex accepts -1 and would clear the selection. The
    // name must match exactly, case included; otherwise the old choice stays and the result is
    // false.
    return i >= 0 && cmbCountry[n].setListIndex(i);
}

bool TwoPlaces::setCity(int n, const QString &name)
{
    const int i = cmbCity[n].List.indexOf(name);
    return i >= 0 && cmbCity[n].setListIndex(i);
}

void TwoPlaces::Open(const QString &country1, const QString &city1, const QStringList &country2, const QString &city2)
{
    // Choosing a country also selects its first city; the flag keeps that city from being loaded.
    // The cities are set after the flag is cleared, so each one found is read and the distance is
    // recomputed.
    Loading = true;
    setCountry(0, country1);
    // The names are alternatives for one country: the first one in the list wins.
    for (const QString &c : country2)
        if (setCountry(1, c))
            break;
    Loading = false;
    setCity(0, city1);
    setCity(1, city2);
    emit changed();
}

bool TwoPlaces::ReadDB(int n)
{
    // Set before the outcome is known, so Form_Activate tries a failed city again.
    read_[n] = true;
    const LoadResult r = store(n).RefreshDB();
    // Only a city that was not found brings up a message; other failed loads show just as a place
    // that is not known.
    if (r == LoadResult::CityNotFound)
        Common::ShowMsgBox(QStringLiteral("City Not Found"), 0, QString());
    place[n] = PlaceOf(store(n));
    return place[n].known;
}

void TwoPlaces::ShowDistanceAndAngle()
{
    // Both are set before the early return, so they follow the lists even when a place is unknown.
    lCity = cmbCity[0].Text();
    showMekka = cmbCity[1].Text() == QLatin1String("Makkah");
    if (!place[0].known || !place[1].known) {
        // a place that could not be read gives no distance and no direction
        needleShown = false;
        LDistance = {QStringLiteral(" المسافة غير معروفة"), QStringLiteral("Distance unknown")};
        LAngle = {QStringLiteral(" الزاوية غير معروفة"), QStringLiteral("Angle unknown")};
        emit changed();
        return;
    }
    const Place &a = place[0], &b = place[1];
    const double lat1 = Common::DMSToDegrees(a.latDeg, a.latMin, a.latSec, a.south);
    const double lon1 = Common::DMSToDegrees(a.lonDeg, a.lonMin, a.lonSec, a.west);
    const double lat2 = Common::DMSToDegrees(b.latDeg, b.latMin, b.latSec, b.south);
    const double lon2 = Common::DMSToDegrees(b.lonDeg, b.lonMin, b.lonSec, b.west);
    km = Common::CalcDistance(lat1, lon1, lat2, lon2);
    LDistance = DistanceText(km);
    // Cleared because CalcAngle is skipped for equal coordinates and the letters of the last pair
    // would remain. Then the angle is 0 without a quadrant, the needle is drawn at 0 and the
    // marker keeps its position.
    letters.clear();
    angle = 0;
    // one place twice has no direction: nothing to compute, and no failure to report
    if (lat1 != lat2 || lon1 != lon2)
        angle = Common::CalcAngle(a.lonDeg, a.lonMin, a.lonSec, a.west, a.latDeg, a.latMin, a.latSec, a.south, b.lonDeg,
                                  b.lonMin, b.lonSec, b.west, b.latDeg, b.latMin, b.latSec, b.south, letters);
    LAngle = AngleText(angle, letters);
    // Saved first, since the assignment below replaces the whole compass, marker included.
    const std::optional<QPointF> before = compass.marker;
    compass = CompassFor(angle, letters, 495, 495);
    if (!compass.marker)
        compass.marker = before; // no quadrant: the marker stays where it was
    needleShown = true;
    emit changed();
}

// Each side is worked out by itself, so an unknown place or a failure on one leaves the other's
// clock running.
std::array<TwoPlaces::ClockFace, 2> TwoPlaces::Tick(const QDateTime &utc, bool gregorian, bool arabic)
{
    std::array<ClockFace, 2> out;
    for (int n = 0; n < 2; ++n) {
        if (!place[n].known)
            continue;
        try {
            // the summer rule is asked on the place's own standard date
            const QDate standardDate = PlaceTime(utc, place[n].gmt, false).date();
            const bool summer = store(n).IsSummerOn(standardDate);
            out[n].local = PlaceTime(utc, place[n].gmt, summer);
            out[n].date = PlaceDateText(out[n].local, gregorian, arabic);
            // Depends on the calendar alone: a Hijri date is marked right to left even when its
            // month name is not asked for in Arabic.
            out[n].rightToLeft = !gregorian;
            out[n].shown = true;
        } catch (...) {
            out[n] = ClockFace{}; // a place whose clock cannot be read shows no clock
        }
    }
    return out;
}

} // namespace CitySetup
