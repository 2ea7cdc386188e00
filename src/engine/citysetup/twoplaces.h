#pragma once
// The two-location window's logic: two places of the location database side by side, each held
// by a city store of its own (sources 2 and 3), the great-circle distance and the bearing from
// the first to the second with the compass needle's geometry, each country's dialling code and
// area codes, and each place's local clock and date. The window (engine/windows/frmgis) shows
// what this holds; nothing here needs a screen.
#include "engine/citysetup/citystore.h"
#include "engine/citysetup/controls.h"

#include <QDateTime>
#include <QObject>
#include <QPointF>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace CitySetup {

// A text in both languages; the window shows the one of its language.
struct Bilingual {
    QString arabic, english;
    QString in(bool arabicUi) const { return arabicUi ? arabic : english; }
    bool operator==(const Bilingual &) const = default;
};

// One place as read from its store: its coordinates and its offset from GMT. known is false
// when the place could not be read (a country or city not found, a location that cannot be
// read): nothing is computed from such a place.
struct Place {
    bool known = false;
    std::int16_t lonDeg = 0, lonMin = 0, lonSec = 0;
    bool west = false;
    std::int16_t latDeg = 0, latMin = 0, latSec = 0;
    bool south = false;
    double gmt = 0;
};
Place PlaceOf(CityStore &store);

// "#.000" / "#.00": no digit before the decimal separator when the whole part is 0, no thousands
// separator, the user's decimal separator.
QString FormatFixed(double value, int decimals);
Bilingual DistanceText(double km);
Bilingual AngleText(float angle, const QString &letters);
// The dialling code as the label shows it: 1 for codes above 999 (the North American numbers are
// stored with their area), else the code.
Bilingual CountryCodeText(int code);

// The compass drawing in twips of the 3135 x 2775 drawing box, y growing downward.
struct Compass {
    static constexpr double CentreX = 1560, CentreY = 1380, Length = 1000;
    double f = 0;                           // drawing angle, degrees counter-clockwise from east
    QPointF end{CentreX + Length, CentreY}; // the needle's end
    // The marker's top-left corner, moved only for the four quadrants.
    std::optional<QPointF> marker;
};
// The drawing angle of a bearing by its quadrant letters (0 for anything else).
double DrawingAngle(float angle, const QString &letters);
// The needle and the marker (markerW x markerH twips) for a bearing.
Compass CompassFor(float angle, const QString &letters, double markerW, double markerH);

// A place's local date and time at the moment `utc`: its GMT offset (a fraction in whole minutes)
// and the daylight-saving hour when its rule is in force.
QDateTime PlaceTime(const QDateTime &utc, double gmt, bool summer);
// The date label: "05 Mar 2024" (the user's month abbreviation) or the Hijri "15 Ramadan 1445"
// with the month's name in the interface language.
QString PlaceDateText(const QDateTime &local, bool gregorian, bool arabic);

class TwoPlaces : public QObject {
    Q_OBJECT
public:
    // The stores of the two places (sources 2 and 3); the window's city windows own them.
    TwoPlaces(CityStore &store1, CityStore &store2, QObject *parent = nullptr);
    ~TwoPlaces() override;

    // While set, choosing a city reads nothing.
    bool Loading = false;
    // Countries and cities of each place (the lists are sorted; the countries keep their IDs).
    std::array<ComboBox, 2> cmbCountry, cmbCity;
    // The option whose country's area codes are listed: 0 the first place, 1 the second.
    int areaCodesOf = 0;
    std::array<Bilingual, 2> cCode;
    QString LCities;
    Bilingual LDistance, LAngle;
    QString lCity;          // the first place's city over the compass
    bool showMekka = false; // the marker is the Kaaba (the second place is Makkah)
    bool needleShown = false;
    Compass compass;
    std::array<Place, 2> place;
    float angle = 0;
    QString letters;
    double km = 0;

    // Fills both country lists and selects the first country of each.
    void Form_Load();
    // The window became active: both stores read their places again.
    void Form_Activate();
    // A country, a city or an area-code option chosen (n: 0 or 1).
    void cmbCountry_Click(int n);
    void cmbCity_Click(int n);
    void OpC_Click(int n);
    // Selects an entry by its text (false when the list has none: nothing changes).
    bool setCountry(int n, const QString &name);
    bool setCity(int n, const QString &name);
    // The opening: the country and city of each place, the second country by the first of its
    // names that the list holds.
    void Open(const QString &country1, const QString &city1, const QStringList &country2, const QString &city2);

    // Reads place n from its store; false (the place unknown) when it could not be read.
    bool ReadDB(int n);
    void ShowDistanceAndAngle();

    // The clocks at `utc`: each known place's local time and date label.
    struct ClockFace {
        bool shown = false;
        QDateTime local;
        QString date;
        bool rightToLeft = false;
    };
    std::array<ClockFace, 2> Tick(const QDateTime &utc, bool gregorian, bool arabic);

    CityStore &store(int n) { return n == 0 ? store1_ : store2_; }

signals:
    void changed();

private:
    std::optional<qint32> countryId(int n);
    void fillAreaCodes(int n);
    CityStore &store1_, &store2_;
    // the places read at least once: an activation reads only those again
    std::array<bool, 2> read_{};
    std::array<QList<qint32>, 2> countryIds_;
};

} // namespace CitySetup
