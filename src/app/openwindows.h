#pragma once
// The program's single-instance windows, owned by main and installed for the windows libraries
// (Common::windows()). A window is held weakly: one that closes and deletes itself leaves no
// dangling entry behind.
#include "core/windows/windowregistry.h"

#include <QPointer>

#include <typeindex>
#include <unordered_map>

namespace App {

class OpenWindows final : public Common::WindowRegistry {
public:
    OpenWindows() = default;
    OpenWindows(const OpenWindows &) = delete;
    OpenWindows &operator=(const OpenWindows &) = delete;
    // Uninstalls itself when it is the installed one: windows deleted later find none.
    ~OpenWindows() override;

protected:
    QWidget *window(const std::type_info &type) const override;
    void setWindow(const std::type_info &type, QWidget *w) override;

private:
    std::unordered_map<std::type_index, QPointer<QWidget>> windows_;
};

} // namespace App
