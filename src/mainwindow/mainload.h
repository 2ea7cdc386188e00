#pragma once
// The main window's load: the real start-up of the services, one announced step at a time.
// The steps stand in their binding order; each subsystem puts its work into its own step, named
// by StepId, so that a step that does not exist is a compile error rather than work that never
// runs.
#include <QList>
#include <QString>

#include <functional>

namespace Common {
struct ProgramState;
}

namespace MainLoad {

// Up to this step a failure ends the program; from the next one on a failing step is logged
// and the start goes on.
inline constexpr int LastFatalStep = 31;

// Every step of the load, in its order. Where one numbered step announces two texts, each text
// has its own name.
enum class StepId {
    ProgramNotReady,         // 2
    OperatingSystem,         // 3
    MachineName,             // 4
    CopyFont,                // 5 "Copy Font"
    InitVars,                // 6 "Init Vars"
    VersionAndPath,          // 7
    IqamaDelays,             // 8
    IslamicEvents,           // 9 "Islamic Events"
    PictureFolder,           // 10
    OpenMixer,               // 10 "Open Mixer"
    ReadRegistry,            // 11 "Read Registry"
    ShowMainForm,            // 12 "Show Main Form"
    HideMainForm,            // 12 "Hide Main Form"
    ConnectDB,               // 13 "Connect DB"
    DatabaseCaption,         // 14
    ReadIni,                 // 15 "read INI"
    SetVolume,               // 15 "Set Volume"
    LoadSetupForm,           // 16 "Load Setup Form"
    HelpLink,                // 17
    VersionCaption,          // 18
    CheckLanguage,           // 19 "Check Language"
    LoadCitySetupForm,       // 19 "Load City Setup Form"
    ReadPictures,            // 20 "Read Pictures"
    ReadDatabase,            // 21 "read database"
    DirectSms,               // 22 "Direct SMS 1"
    MissingFiles,            // 23 "Missing Files"
    Player,                  // 24 "Player"
    SetupTicker,             // 25 "Setup Ticker"
    CheckGmt,                // 26 "Check GMT"
    LoadSmsEmail,            // 27 "Load SMS/Email"
    CheckSubscribeEmaillist, // 28 "Check Subscribe Emaillist"
    CheckSetup,              // 29 "Check Setup"
    CheckTips,               // 29 "check TIPs"
    CityPrompts,             // 30
    Randomize,               // 31 "Randomize"
    RunCounters,             // 32
    QuranDatabase,           // 33
    SummerTimeTip,           // 34
    SetLanguage,             // 35 "Set Language"
    GetMediaFiles,           // 36 "Get Media Files"
    SetupSpeechDriver,       // 37 "Setup Speech Driver"
    FixShortcuts,            // 38
    OSVersion,               // 39
    UserFonts,               // 40
    FirstTips,               // 41
    GetSoras,                // 42 "Get Soras"
    StartTimers,             // 43 "Start Timers"
    CheckAthanStartup,       // 44 "Check AthanStartup"
    ClockTimers,             // 45
    PlaceSystray,            // 46 "Place Systray"
    Azkar,                   // 47
    EnglishButtons,          // 48
    CallerId,                // 49
    Indicators,              // 50
    Certificate,             // 51
    Mailslot,                // 52
    BrowserMenu,             // 53
    CodePages,               // 54
    ProgramReady,            // 55
    Bismillah,               // 56 (the opening sound announces "Bismillah" itself)
    RestartHideTimer,        // 57
    PopUpRequest,            // 58
    WordRequest,             // 59
};

struct Step {
    StepId id;
    int number;     // position in the start-up order
    QString status; // announced text; empty for a step without its own line
    bool logOnly;   // written to the log only, never on the start-up window
    // false ends the program (the two fatal steps); absent: nothing to do yet
    std::function<bool()> run;
};

class Sequence {
public:
    // state: the program's state, which the steps reset, mark ready, or mark closing when a
    // fatal step fails; it outlives the sequence.
    explicit Sequence(Common::ProgramState &state);
    Common::ProgramState &state() const { return state_; }
    const QList<Step> &steps() const { return steps_; }
    const Step &step(StepId id) const;
    // Puts the work of a step that has none yet. A second subsystem claiming the same step is a
    // wiring fault: std::logic_error naming the step.
    void setAction(StepId id, std::function<bool()> fn);
    // Adds work after what the step already does (a failing earlier part skips it).
    void appendAction(StepId id, std::function<bool()> fn);
    // Runs every step in order. False when a step up to LastFatalStep ended the program;
    // Closing is then set.
    bool run();

private:
    Step &at(StepId id);
    Common::ProgramState &state_;
    QList<Step> steps_;
};

} // namespace MainLoad
