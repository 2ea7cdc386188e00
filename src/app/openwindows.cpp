/*
 * Maps each window type to a weak pointer, so a lookup gives null both for a type never set and
 * for a window since deleted.
 */
#include "app/openwindows.h"

namespace App {

OpenWindows::~OpenWindows()
{
    // A registry installed after this one stays in place.
    if (Common::detail::installedWindows() == this)
        Common::InstallWindowRegistry(nullptr);
}

QWidget *OpenWindows::window(const std::type_info &type) const
{
    const auto it = windows_.find(std::type_index(type));
    return it == windows_.end() ? nullptr : it->second.data();
}

void OpenWindows::setWindow(const std::type_info &type, QWidget *w)
{
    if (w)
        windows_[std::type_index(type)] = w;
    else
        windows_.erase(std::type_index(type));
}

} // namespace App
