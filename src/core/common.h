#pragma once
// Program-wide state of the core module not yet owned by an object: one copy per process,
// reset by the start-up. The program's own flags are its ProgramState (core/programstate.h).
// Each is read by free functions of several libraries (the message boxes, the mirror checks,
// the windows' mirroring, the database's file set) that are handed nothing of the program.
#include <QDateTime>
#include <QString>

#include <array>

namespace Common {

inline bool AlwaysOnTop = false;  // the main window stays above the others
inline bool RTLSupported = false; // the platform mirrors right-to-left controls by itself
inline QDateTime LastMirrorCheck; // time of the last mirror-site check
inline int IsSQLServer = 0;       // 1: the main database is the "SQL Server" file set
inline std::array<QString, 10> MirrorSites;

// The program's version as the windows show it.
inline const QString AppVersion = QStringLiteral("4.63");
inline constexpr int AppRevision = 1828;

} // namespace Common
