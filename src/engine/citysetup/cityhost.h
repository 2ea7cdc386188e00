#pragma once
// What the city store needs from the windows and services around it. The store stands below the
// settings window, the network and the desktop, so each of those seams is a small interface that
// the program implements and installs at start-up (src/app). Reaching a seam nobody installed is
// a wiring fault: std::logic_error naming it, never a hook that quietly answers a default.
#include <QSqlDatabase>
#include <QString>

#include <cstdint>
#include <functional>

namespace Common {
struct ProgramState;
}

namespace CitySetup {

// The settings window, the main database and the themed box.
class CityHost {
public:
    virtual ~CityHost() = default;
    // The interface language options of the settings window (exactly one is set).
    virtual bool isArabic() = 0;
    // The country and city texts of the source window's two lists, by source number 1-5, for a
    // source that registered none of its own (setSourceNames).
    virtual QString sourceCountry(int source) = 0;
    virtual QString sourceCity(int source) = 0;
    // Whether those texts stand in for a city the source could not find (nothing is written for
    // such a city).
    virtual bool sourceStandsIn(int) { return false; }
    // After the current city (source 1) is saved: the settings window refills its city list for
    // its country and selects the entry equal to `city` (the last one when none is).
    virtual void refreshSettingsCities(const QString &city) = 0;
    // The main database connection.
    virtual QSqlDatabase database() = 0;
    // Themed box: prompt, colour scheme, button set, icon, title -> 6 first button, 7 second.
    virtual int mbox(const QString &prompt, int scheme, int buttons, int icon, const QString &title) = 0;
};

// The computer's clock and the network.
class CityNetwork {
public:
    virtual ~CityNetwork() = default;
    // This computer's offset from UTC in seconds (daylight time included when it applies) and
    // the zone's name.
    virtual std::int32_t utcOffset(QString &zoneName) = 0;
    virtual bool isOnline() = 0;
    // Base address of the city-search service ("http://host[:port]").
    virtual QString citySearchServer() = 0;
};

// The desktop around the city window.
class CityDesktop {
public:
    virtual ~CityDesktop() = default;
    // Activates a keyboard layout by its identifier ("00000401" Arabic, "00000409" English US).
    virtual void activateKeyboardLayout(const QString &layout) = 0;
    // Shows the automatic setup window ("HelpMe").
    virtual void showAutoSetup() = 0;
};

// Installs one seam (nullptr takes it away). The program installs every one at start-up.
void install(CityHost *host);
void install(CityNetwork *network);
void install(CityDesktop *desktop);
// The program's state (not owned): the city checks stay silent while it says NoCityPrompts, and
// the city window closes for good once it is Closing.
void install(const Common::ProgramState *state);
// The installed seam; std::logic_error when there is none.
CityHost &cityHost();
CityNetwork &cityNetwork();
CityDesktop &cityDesktop();
const Common::ProgramState &programState();
// std::logic_error naming the first seam not installed.
void RequireSeams();

// The lists a source window offers its store (1 the settings window, 2 and 3 the two-location
// window, 4 the monthly timetable, 5 the notifier): each window registers its two lists once.
// A registered source wins over the host's sourceCountry / sourceCity.
// standIn, when given, tells whether the names stand in for a city the source could not find
// (nothing is written for such a city).
void setSourceNames(int source, std::function<QString()> country, std::function<QString()> city,
                    std::function<bool()> standIn = {});
QString SourceCountry(int source);
QString SourceCity(int source);
bool SourceStandsIn(int source);
// Forgets every registered source (tests).
void clearSourceNames();

// The installed host's answers, as the store asks them.
bool HostArabic();
QSqlDatabase HostDatabase();
int HostMBox(const QString &prompt, int scheme, int buttons, int icon, const QString &title);

} // namespace CitySetup
