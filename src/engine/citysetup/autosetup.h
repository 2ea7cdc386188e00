#pragma once
// The automatic setup: fits the current city's reference meridian and altitude, its calculation
// method and its Asr school to one day's times of a local mosque's timetable, by trying coarse
// candidates on the city store and letting the main window compute its day's times for each.
// The user then keeps the result (the city is saved) or declines it (everything the fit touched
// comes back exactly as it was).
#include "engine/citysetup/citystore.h"

#include <QString>

#include <array>
#include <optional>

namespace CitySetup {

// What the fit drives besides the city store: the settings window's data source and the main
// window's day's times, and the windows the guide buttons bring up. The program implements it
// and hands it to the automatic setup window.
class AutoSetupHost {
public:
    virtual ~AutoSetupHost() = default;
    // The data source options of the settings window: true the fixed-times table, false the
    // calculation.
    virtual bool dataSourceIsTable() = 0;
    virtual void setDataSourceTable(bool table) = 0;
    // The main window computes today's times of the current city again, and shows them; getT
    // gives one of them as "HH:mm" (0 Fajer, 1 Zuhr, 2 Asr, 3 Maghrib, 4 Isha, 5 Sunrise), empty
    // when it could not be computed.
    virtual void readDatabase() = 0;
    virtual QString getT(int index) = 0;
    // The city store was changed behind its window's back: the window shows it again.
    virtual void cityChanged() = 0;
    // The guide buttons: the settings window, and the current city's window.
    virtual void showSettingsWindow() = 0;
    virtual void showCityWindow() = 0;
};

// Shown-times index of the typed boxes: 0 Fajer, 1 Zuhr, 2 Asr, 3 Maghrib, 4 Isha, 5 Sunrise.
using TypedTimes = std::array<QString, 6>;

// A time box losing the focus: a text without ":" is padded with leading zeros to four
// characters and split as "hh:mm" ("930" is "09:30", "5" is "00:05"). `wrong` is set when the
// hours (the number the first two characters begin with) are above 23 or the minutes (the last
// two) above 59: "2460" becomes "24:60" and is wrong.
QString NormaliseTypedTime(const QString &text, bool &wrong);

// The fit's own check of the six boxes: each a real "hh:mm" time (two digits, ":", two digits,
// 00:00 to 23:59), and in the day's order Fajer, Sunrise, Zuhr, Asr, Maghrib, then Isha after
// Maghrib or past midnight (before Fajer). The first box that fails, or -1.
int FirstBadTypedTime(const TypedTimes &typed);

// Minutes between a typed and a computed time of the same day, with no wrap over midnight
// (00:10 against 23:55 is 1425); none when either is not a time of day.
std::optional<float> MinutesApart(const QString &typed, const QString &computed);

// The messages of the window, in the interface language.
QString FormatErrorText(bool arabic);
QString WrongTimeText(bool arabic);
QString FitDoneQuestion(bool arabic);
QString NoPlaceText(bool arabic);

struct AutoFitResult {
    enum Outcome {
        Refused,  // the typed times or the city did not allow a fit; nothing changed
        Kept,     // the user agreed and the city was saved
        Restored, // the user declined (or the save failed): the city is as it was
    } outcome = Refused;
    int ref = 0, refMinutes = 0, altitude = 0, method = -1;
    bool hanafi = false;
    int recomputations = 0;
};

// The fit on `city` (the current city) with `host`. Messages go through the city host's box.
AutoFitResult RunAutoFit(CityStore &city, AutoSetupHost &host, const TypedTimes &typed);

} // namespace CitySetup
