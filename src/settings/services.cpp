#include "settings/services.h"

#include <stdexcept>

namespace Settings {

namespace {
struct Seams {
    CurrentCity *city = nullptr;
    MainDisplay *display = nullptr;
    Player *player = nullptr;
    SystemServices *system = nullptr;
    SetupView *view = nullptr;
};

Seams &seams()
{
    static Seams s;
    return s;
}

template <typename T>
T &required(T *seam, const char *name)
{
    if (!seam)
        throw std::logic_error(std::string("Settings: no ") + name + " installed");
    return *seam;
}
} // namespace

void install(CurrentCity *city) { seams().city = city; }
void install(MainDisplay *display) { seams().display = display; }
void install(Player *player) { seams().player = player; }
void install(SystemServices *system) { seams().system = system; }

CurrentCity &currentCity() { return required(seams().city, "current city"); }
MainDisplay &mainDisplay() { return required(seams().display, "main display"); }
Player &player() { return required(seams().player, "player"); }
SystemServices &systemServices() { return required(seams().system, "system services"); }

void RequireSeams()
{
    currentCity();
    mainDisplay();
    player();
    systemServices();
}

void setSetupView(SetupView *view) { seams().view = view; }
SetupView *setupView() { return seams().view; }

int MBox(const QString &prompt, int scheme, int buttons, int icon, const QString &title)
{
    return systemServices().mbox(prompt, scheme, buttons, icon, title);
}

} // namespace Settings
