#pragma once
// The one rule of every seam between subsystems: reaching one that the program
// did not install is a wiring fault, told by name, never a quiet default.
#include <stdexcept>
#include <string>

namespace Common {

// The installed seam; std::logic_error "<owner>: no <name> <verb>" when there
// is none.
template <typename T>
T &RequiredSeam(T *seam, const char *owner, const char *name, const char *verb = "installed")
{
    if (!seam)
        throw std::logic_error(std::string(owner) + ": no " + name + " " + verb);
    return *seam;
}

} // namespace Common
