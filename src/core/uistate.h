#pragma once
// State of the bilingual window kit, one copy per process, and the two small interfaces through
// which the kit reads what belongs to windows built later:
//
//  * InterfaceChoices: the settings window's interface options (language option buttons
//    OpArabic / OpEnglish, font options chkTexts / chkButtons). The settings window installs its
//    source with setInterfaceSource(); until then the interface is English without user fonts.
//  * MainWindowLink: what the kit calls on the main window (its "On Top" command, the Sohour
//    wake-up flag, the next tip). The program installs it once the main window is made; until
//    then (and in tests of the kit alone) there is no main window, which the kit handles itself.
#include "platform/system/fonts.h"

#include <array>
#include <functional>
#include <optional>

namespace Platform {
class HubTimer;
}

namespace Common {

struct ProgramState;

// Process-wide like the interface they describe: every window library reads them from free
// functions (the fonts alone at some 60 places).
inline bool SwitchingLanguage = false; // a language switch runs; nested requests do nothing
inline bool DoaaBalloonOpen = false;   // the supplication balloon is up

// Slots 1 and 2 (0 unused): slot 1 every control but multi-line text boxes, slot 2 those.
inline std::array<std::optional<Platform::FontDesc>, 3> UserFonts;
inline std::array<quint32, 3> UserFontColors{0, 0xFF0000, 0xFF0000};
inline std::optional<Platform::FontDesc> DefaultFont;
inline quint32 DefaultColor = 0xFF0000;
// Slot 1: a user font went to text boxes in this run; slot 2: to other controls.
inline std::array<bool, 3> UserFontsApplied{};

struct InterfaceChoices {
    bool OpArabic = false;
    bool OpEnglish = true;
    bool chkTexts = false;   // user font for text boxes
    bool chkButtons = false; // user font for every other control
};
InterfaceChoices CurrentInterface();
void setInterfaceSource(std::function<InterfaceChoices()> source);
// Convenience for a fixed choice (start-up before the settings window, tests).
void setInterface(const InterfaceChoices &choices);

class MainWindowLink {
public:
    virtual ~MainWindowLink() = default;
    // frmMain.mOnTop_Click: shows the main window, toggles "On Top", stores AlwaysOnTop.
    virtual void mOnTop_Click() = 0;
    // frmMain.SohourTime := value
    virtual void setSohourTime(bool on) = 0;
    // Whether the main window has tips to show: only then does a tips balloon offer Next.
    virtual bool hasTips() = 0;
    // frmMain.checkTip: the next tip in the main window's tip balloon.
    virtual void checkTip() = 0;
};
// Installs the link (nullptr: there is no main window any more).
void install(MainWindowLink *link);
// The main window's link, or nullptr while there is no main window.
MainWindowLink *mainWindowLink();
// The installed link; std::logic_error when the program installed none.
MainWindowLink &requireMainWindowLink();

// Restarts the main window's hide timer, once the program is ready.
void RestartHideTimer();
// The main window's hide timer and the program's state whose readiness it waits for (neither
// owned); nullptr for either: nothing to restart.
void setHideTimer(Platform::HubTimer *timer, const ProgramState *state);

// Before any box: a main window kept on top is taken out of topmost (its "On Top" command);
// without a main window the flag alone is cleared.
void DropAlwaysOnTop();

} // namespace Common
