/*
 * Keeps one set of pointers to the services that the program lends to the settings, and hands them
 * out as references. The install functions fill the set at start-up, and the accessors look the
 * pointer up at each call, so a later install takes effect at once. Nothing here owns or deletes
 * what a pointer refers to.
 */
#include "settings/services.h"

#include "core/programstate.h"
#include "core/seam.h"

namespace Settings {

namespace {
struct Seams {
    CurrentCity *city = nullptr;
    MainDisplay *display = nullptr;
    Player *player = nullptr;
    SystemServices *system = nullptr;
    Common::ProgramState *state = nullptr;
    SetupView *view = nullptr;
};

Seams &seams()
{
    // the settings' seams, made on first use: the settings' free functions read them
    static Seams s;
    return s;
}

} // namespace

void install(CurrentCity *city) { seams().city = city; }
void install(MainDisplay *display) { seams().display = display; }
void install(Player *player) { seams().player = player; }
void install(SystemServices *system) { seams().system = system; }
void install(Common::ProgramState *state) { seams().state = state; }

CurrentCity &currentCity() { return Common::RequiredSeam(seams().city, "Settings", "current city"); }
MainDisplay &mainDisplay() { return Common::RequiredSeam(seams().display, "Settings", "main display"); }
Player &player() { return Common::RequiredSeam(seams().player, "Settings", "player"); }
SystemServices &systemServices() { return Common::RequiredSeam(seams().system, "Settings", "system services"); }
Common::ProgramState &programState() { return Common::RequiredSeam(seams().state, "Settings", "program state"); }

// Each call is made just for its throw, so a forgotten installation shows at start-up and not at
// the first click that needs it. The view is left out because having none is a normal state.
void RequireSeams()
{
    currentCity();
    mainDisplay();
    player();
    systemServices();
    programState();
}

void setSetupView(SetupView *view) { seams().view = view; }
SetupView *setupView() { return seams().view; }

int MBox(const QString &prompt, int scheme, int buttons, int icon, const QString &title)
{
    return systemServices().mbox(prompt, scheme, buttons, icon, title);
}

} // namespace Settings
