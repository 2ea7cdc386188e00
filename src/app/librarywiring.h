#pragma once
// The books and dictionary windows in the running program: the main window's Dictionary and
// Islamic Books commands, the word look-up of the automation and the "Translate:" request.
#include <QString>

#include <functional>

namespace DataBase {
class Databases;
}

namespace App {

class ProgramHosts;

// The windows read the dictionary and books databases of the program's open databases.
// Returns the "Translate:" request: the dictionary window searches the whole text with Arabic as
// the online lookup's language; the chosen dictionary stays.
std::function<void(const QString &)> WireLibrary(DataBase::Databases &databases, ProgramHosts &hosts);

} // namespace App
