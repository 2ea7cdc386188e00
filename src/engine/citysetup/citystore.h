#pragma once
// CityStore: one city held in the controls of the city window (frmCitySetup), without the
// window. The program-wide store (source 1) is the current city; the two-location window (2, 3),
// the monthly timetable and the automation lookup (4) and the notifier (5) keep their own.
//
// Reading a city: set frmSource once, put the names into the source lists (or call LoadCity),
// then RefreshDB. Saving: Apply (or cmdApply_Click, the window's button). The members carry the
// controls' names; readers take a box by its number (Val), a side list's index 1 as West/South.
#include "engine/astronomy/cityparams.h"
#include "engine/astronomy/cityrules.h"
#include "engine/astronomy/prayertimes.h"
#include "engine/citysetup/controls.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace CitySetup {

// Indexes of the method list.
inline constexpr int MethodCount = 9;

// A method's text in the chosen language (empty outside 0-8).
QString MethodText(int index, bool english);

// The prompt an empty Arabic name box shows.
QString kArabicCityPromptText();
// True for a text the Arabic name box shows in place of a name (its prompt, the cleared box's
// "اسم المدينة"), blanks around it ignored: such a text is never a city's name.
bool IsArabicCityPlaceholder(const QString &text);

// What the last load did.
enum class LoadResult {
    Loaded,          // the city was found and read
    Skipped,         // a check was running, or the store serves no source
    CountryNotFound, // no row (or several rows) of that country name; reported with a box
    CityNotFound,    // the country has no city of that name; the caller reports it
    Failed,          // the rows could not be read; reported with a box
    Unreadable,      // the city's location text gives no whole place; reported with a box
};

class CityStore : public QObject {
    Q_OBJECT
public:
    explicit CityStore(QObject *parent = nullptr);
    ~CityStore() override;

    // Which window the store serves (0 none, 1 the current city, 2-5 the private stores).
    std::int16_t frmSource = 0;
    // -1 edits the selected city; above 0 the Cities.ID that saving gives the city.
    std::int32_t ID = -1;

    // The store.
    Label LCountry;
    TextBox txtCity, txtArabicCity;
    // The city's name in the Arabic interface: its Arabic name, or its own name where it has none.
    QString ArabicCityName() const;
    TextBox txtLODeg, txtLOMin, txtLOSec;
    ComboBox cmbLongitude;
    TextBox txtLADeg, txtLAMin, txtLASec;
    ComboBox cmbLatitude;
    TextBox txtRefDeg, txtRefMin;
    ComboBox cmbRef;
    CheckBox chkRef, chkForceRef;
    TextBox txtAltitude;
    OptionButton opMeter, OpFeet;
    TextBox txtGMT;
    OptionButton OpGMTAuto, OpGMTManual;
    TextBox txtStandardGMT, txtWinGMT, txtAutoGMT;
    Label LZone;
    ComboBox cmbMethod;
    Label lblCalcRegion;
    CheckBox chkOverride;
    TextBox txtTwilightDeg1, txtTwilightMin1, txtTwilightDeg2, txtTwilightMin2;
    OptionButton OpHanafi, opShafi;
    TextBox txtFajer, txtIsha, txtTimeDiff;
    CheckBox chkSumEna;
    TextBox txtSumDay1, txtSUMMon1, txtSUMDay2, txtSUMMon2;
    ComboBox cmbSumFrom, cmbSumTo;
    // The online search: places found and the number of leading letters sent.
    ComboBox cmbLoc;
    TextBox txtChars;

    // Lists and method handling.
    void FillLists();
    void cmbMethod_Click();
    void cmbLoc_Click();
    // Zone and reference meridian.
    void FixRef();
    void cmdCalcGMT_Click();
    void cmdGetGMT_Click();
    // Standard country values, clearing, checks.
    void cmdFix_Click();
    void cmdClear_Click();
    void checkValidity();
    // Loading and saving.
    LoadResult RefreshDB();
    bool Apply();
    bool cmdApply_Click();
    void cmbSumFrom_Click();
    void cmbSumTo_Click();
    void cmdActualGMT_Click();
    // The online city search.
    void cmdFind_Click();

    // For private stores: loads the named city (the names stand in for the source window's
    // lists from now on). Loaded when the city was found.
    LoadResult LoadCity(const QString &country, const QString &city);
    LoadResult lastLoad() const { return lastLoad_; }
    bool isSearching() const { return Searching; }
    bool isKeepShown() const { return KeepShown; }
    // Clears the per-load state of the window (its load handler does this).
    void resetWindowState();

    // The reference meridian's side that the zone settings call for: the sign of the GMT offset
    // when the meridian is forced from it, the longitude's side otherwise.
    int expectedRefSide() const;

    // Show / hide of the window that edits this store (set by the window).
    std::function<void()> showWindow;
    std::function<void()> hideWindow;

    // The daylight-saving rule of this city, as the engine's summer test reads it.
    Common::CityRules &rules();
    // The boxes' texts, and the city's parameters read from them by the engine's one reader:
    // what every road to the day's times takes.
    Common::CityTexts texts() const;
    Common::CityParams params() const { return Common::ReadCity(texts()); }
    // The day's times of this city for `date`, computed as every reader does: coordinates,
    // reference meridian (a fractional degree value counts with its fraction), altitude in
    // metres, twilight, and the daylight-saving hour when the date lies in the city's summer.
    // ishaDelay is the settings' Isha delay text. False (and nothing computed) when a box does
    // not hold a number.
    bool CalcDayTimes(const QDate &date, const QString &ishaDelay, Common::DayTimes &times, std::int16_t &status);

    // A store that answers requests (the timetable, the automation service) only reads: a
    // country not yet given its standard values takes them for this load without writing them
    // and without asking anything.
    bool answersRequests = false;
    // True when the city's summer time applies on `date`.
    bool IsSummerOn(const QDate &date);

    // The city stands in for one the settings named but the database does not hold: it is shown,
    // and nothing is written for it (no standard values kept, no fix offered) until the user
    // chooses a city.
    bool isStandIn() const { return standIn_; }

    // The Cities.ID of the row loaded last (0: none).
    std::int32_t loadedCityID() const { return loadedCityID_; }
    // The city loaded last keeps a summer rule of its own (its zone's, not its country's): the
    // window shows it and saving writes it to the city's row, never to the country's.
    bool hasOwnSummerRule() const { return ownSummer_; }

signals:
    // Values changed by an operation of the store (the window shows them again).
    void changed();

private:
    void wire();
    void notify() { emit changed(); }
    // Empties the coordinate and meridian boxes and their sides: a load that does not end with a
    // place must not leave the one shown before under the new name.
    void clearPlace();
    int askYesNo(const QString &en1, const QString &en2, const QString &ar1, const QString &ar2);

    bool Checking = false;
    bool KeepShown = false;
    bool Searching = false;
    bool SearchPrimed = false;
    LoadResult lastLoad_ = LoadResult::Skipped;
    std::int32_t loadedCityID_ = 0;
    std::int32_t loadedCountryID_ = 0;
    bool fixedNames_ = false;
    bool standIn_ = false;
    bool ownSummer_ = false;
    class Rules;
    Rules *rules_ = nullptr;
    QString fixedCountry_, fixedCity_;
};

// The program-wide store (source 1), the current city; null until the start-up has loaded it.
CityStore *CurrentCity();
void setCurrentCity(CityStore *store);

} // namespace CitySetup
