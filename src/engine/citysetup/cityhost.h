#pragma once
// What the city store needs from the windows and services around it. The program wires these at
// start-up (src/app): the settings window's language options and city lists, the main database,
// the themed message box, the time zone, the internet state and the city-search server. Until a
// hook is wired it has a plain default (the window kit's interface language, no source names, the
// connection "cnDozade", the plain report box, the computer's time zone, the network's state,
// the mirror's city-search server).
#include <QSqlDatabase>
#include <QString>

#include <cstdint>
#include <functional>

namespace CitySetup {

struct Host {
    // The interface language options of the settings window (exactly one is set).
    std::function<bool()> isArabic;
    // The country and city texts of the source window's two lists, by source number 1-5.
    std::function<QString(int source)> sourceCountry;
    std::function<QString(int source)> sourceCity;
    // After the current city (source 1) is saved: the settings window refills its city list for
    // its country and selects the entry equal to `city` (the last one when none is).
    std::function<void(const QString &city)> refreshSettingsCities;
    // The main database connection.
    std::function<QSqlDatabase()> database;
    // Themed box: prompt, colour scheme, button set, icon, title -> 6 first button, 7 second.
    std::function<int(const QString &prompt, int scheme, int buttons, int icon, const QString &title)> mbox;
    // This computer's offset from UTC in seconds (daylight time included when it applies) and
    // the zone's name.
    std::function<std::int32_t(QString &zoneName)> utcOffset;
    std::function<bool()> isOnline;
    // Base address of the city-search service ("http://host[:port]").
    std::function<QString()> citySearchServer;
    // Activates a keyboard layout by its identifier ("00000401" Arabic, "00000409" English US).
    // The desktop owns the layouts here, so nothing is done unless a layout switcher is wired.
    std::function<void(const QString &layout)> activateKeyboardLayout;
    // Shows the automatic setup window ("HelpMe").
    std::function<void()> showAutoSetup;
};

Host &host();

// The lists a source window offers its store (1 the settings window, 2 and 3 the two-location
// window, 4 the monthly timetable, 5 the notifier): each window registers its two lists once.
// A registered source wins over the host's sourceCountry / sourceCity.
void setSourceNames(int source, std::function<QString()> country, std::function<QString()> city);
QString SourceCountry(int source);
QString SourceCity(int source);
// Puts every hook back to its default (tests).
void resetHost();

// The hooks, with their defaults applied.
bool HostArabic();
QSqlDatabase HostDatabase();
int HostMBox(const QString &prompt, int scheme, int buttons, int icon, const QString &title);

} // namespace CitySetup
