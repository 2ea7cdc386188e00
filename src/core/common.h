#pragma once
// Program-wide state of the core module: one copy per process, reset by the start-up.
#include <QDateTime>
#include <QString>

#include <array>

class MailslotClass;

namespace Common {

inline bool ProgramReady = false;   // start-up finished; automation answers placeholders before
inline bool Closing = false;        // the program is ending: no new windows, timers do nothing
inline bool TraceMode = false;      // the start-up window shows every step
inline bool LoggingOn = false;      // Debug.txt existed when the run began
inline bool AlwaysOnTop = false;    // the main window stays above the others
inline bool RTLSupported = false;   // the platform mirrors right-to-left controls by itself
inline bool QuranNeedsFix = false;  // the stored Quran text is of the unrevised edition
inline QDateTime LastMirrorCheck;   // time of the last mirror-site check
inline bool UpdatesWindowOpen = false;
inline bool Upgrading = false;
inline int IsSQLServer = 0;         // 1: the main database is the "SQL Server" file set
inline std::array<QString, 10> MirrorSites;
inline bool NoCityPrompts = false;  // city checks stay silent while the store windows load
inline QString SlotPrefix;          // "$" + machine name + "$"
inline MailslotClass *LanSlot = nullptr;
inline bool StartedByCOM = false;   // an automation client called during this run
inline bool PopUpRequested = false; // the main window was asked for before the program was ready
inline QString WordToTranslate;     // the last word asked for before the program was ready

// The program's version as the windows show it.
inline const QString AppVersion = QStringLiteral("4.63");
inline constexpr int AppRevision = 1828;

} // namespace Common
