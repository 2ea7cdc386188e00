#pragma once
// What the wiring installs into the running program (the hosts, links and services that the
// logic libraries and the windows keep pointers to) lives in one owner that main makes before
// the wiring and ends after the event loop, once no window calls them any more. Each wiring
// keeps its own part here, private to its file; the part takes back what it installed when it
// goes, so that no library is left pointing at it.
//
// What main makes once for the whole run and lends to every wiring (the live settings, the main
// window's table of openers) is made before the hosts and outlives them; the hosts only lend it on.
#include "core/windows/windowregistry.h"

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace MainWindow {
class Openers;
}
namespace Settings {
class SetupModel;
}

namespace App {

// One wiring's part of the program's hosts.
class Wired {
public:
    virtual ~Wired() = default;
};

class ProgramHosts {
public:
    // settings: the live settings of the run; openers: the table of the other subsystems'
    // windows and commands that the main window runs by name (neither owned).
    ProgramHosts(Settings::SetupModel &settings, MainWindow::Openers &openers) : settings_(settings), openers_(openers)
    {}
    // The parts end in the reverse order of their making: a later part may use an earlier one.
    ~ProgramHosts();
    ProgramHosts(const ProgramHosts &) = delete;
    ProgramHosts &operator=(const ProgramHosts &) = delete;

    // Makes a part and keeps it for the program's run.
    template <typename T, typename... Args>
    T &make(Args &&...args)
    {
        auto part = std::make_unique<T>(std::forward<Args>(args)...);
        T &made = *part;
        parts_.push_back(std::move(part));
        return made;
    }

    // The part of type T made here, or nullptr: how a wiring's accessors reach its own part in
    // the owner they are handed.
    template <typename T>
    T *find() const
    {
        for (const auto &part : parts_)
            if (auto *p = dynamic_cast<T *>(part.get()))
                return p;
        return nullptr;
    }
    // The live settings, which every wiring reads and the settings window edits.
    Settings::SetupModel &settings() const { return settings_; }
    // The main window's openers, which each wiring fills with its windows and commands.
    MainWindow::Openers &openers() const { return openers_; }

private:
    Settings::SetupModel &settings_;
    MainWindow::Openers &openers_;
    std::vector<std::unique_ptr<Wired>> parts_;
};

// Takes a seam back from its library (installs nullptr) while the library still holds `mine`;
// a later wiring's seam stays where it is. `installed` is the library's getter, which throws
// std::logic_error while none is installed.
template <typename T>
void TakeBack(T *mine, T &(*installed)(), void (*install)(T *))
{
    try {
        if (&installed() != mine)
            return;
    } catch (const std::logic_error &) {
        return;
    }
    install(nullptr);
}

// The same for a library whose getter answers nullptr while none is installed.
template <typename T>
void TakeBack(T *mine, T *(*installed)(), void (*install)(T *))
{
    if (installed() == mine)
        install(nullptr);
}

// The program's single-instance window of type W, or nullptr (also once the registry is gone).
template <typename W>
W *StandingWindow()
{
    return Common::detail::installedWindows() ? Common::windows().find<W>() : nullptr;
}

} // namespace App
