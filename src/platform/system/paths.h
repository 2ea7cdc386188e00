#pragma once
// Where the program keeps its files. "The program folder" is one writable folder: $ROVUZU_HOME
// when set, else the per-user data folder. It is seeded from the installed read-only data.
#include <QString>

namespace Platform::Paths {

// The program folder (absolute, no trailing slash). Decided once per process; tests may
// change ROVUZU_HOME and call reset().
QString programFolder();
// Folder of the per-user settings store and the registry stand-in.
QString userStoreFolder();
// Installed read-only data: $ROVUZU_DATA, else ../share/rovuzu beside the executable, else the
// build tree's data folder.
QString installedDataFolder();
void reset();

// Path of name inside folder, matching an existing file or folder case-blind at every level
// ("Ring.Wav" finds "ring.wav"). When nothing matches, the path as given.
QString caseBlind(const QString &folder, const QString &relativeName);
// caseBlind(programFolder(), name).
QString inProgram(const QString &relativeName);
// The folder of the notes of saves not yet finished (".unfinished" in the program folder).
QString unfinishedSavesFolder();
// A program of the package: it lives beside the running executable, never in the writable
// program folder, where nothing found is ever run.
QString besideExecutable(const QString &name);

struct SeedResult {
    bool ok = true;
    QString error;       // names the folder that could not be written
    QString errorArabic; // the same in Arabic
    int copied = 0;
};
// Creates the program folder when missing, checks that it can be written and copies every
// installed file that the folder does not have yet. Existing files are never overwritten.
SeedResult prepareProgramFolder(const QString &programFolder, const QString &dataFolder);

} // namespace Platform::Paths
