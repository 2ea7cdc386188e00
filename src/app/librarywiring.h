#pragma once
// The books and dictionary windows in the running program: the main window's Dictionary and
// Islamic Books commands, the word look-up of the automation and the "Translate:" request.
#include <QString>

#include <functional>

namespace DataBase {
class Databases;
class Lookups;
} // namespace DataBase

namespace App {

class ProgramHosts;

// The windows read the dictionary and books databases of the program's open databases.
// Returns the "Translate:" request: the dictionary window searches the whole text with Arabic as
// the online lookup's language; the chosen dictionary stays. The automation's look-ups (not
// owned, outliving the hosts) search in the dictionary window.
std::function<void(const QString &)> WireLibrary(DataBase::Databases &databases, ProgramHosts &hosts,
                                                 DataBase::Lookups &lookups);

} // namespace App
