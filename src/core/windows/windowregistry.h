#pragma once
// The program's single-instance windows (the timetable, the calendar, the Quran reader, ...): at
// most one open window of each type, kept by an object the program owns and installs at start-up.
// The windows libraries find their window here; they cannot hold the owner itself, which stands
// above them.
#include <QWidget>

#include <typeinfo>

namespace Common {

class WindowRegistry {
public:
    virtual ~WindowRegistry() = default;

    // The open window of type W, or none.
    template <class W>
    W *find() const
    {
        return static_cast<W *>(window(typeid(W)));
    }
    // Keeps w as the window of type W (none forgets it).
    template <class W>
    void keep(W *w)
    {
        setWindow(typeid(W), w);
    }
    // Forgets the window of type W when it is w: a window that leaves after another took its
    // place leaves that one kept.
    template <class W>
    void release(const W *w)
    {
        if (window(typeid(W)) == static_cast<const QWidget *>(w))
            setWindow(typeid(W), nullptr);
    }

protected:
    virtual QWidget *window(const std::type_info &type) const = 0;
    virtual void setWindow(const std::type_info &type, QWidget *w) = 0;
};

// The registry in use. The static openers (Show..., instance()) are called from menus, the
// automation and other windows alike, with nothing of the program in hand: like qApp, one
// installed root pointer is how they reach it. Ends the program loudly when none is installed.
WindowRegistry &windows();
// Installs the registry (not owned; none uninstalls); returns the one installed before.
WindowRegistry *InstallWindowRegistry(WindowRegistry *registry);
// Forgets w as the window of type W in the installed registry, if one is still installed: windows
// deleted at the program's very end may outlive it.
template <class W>
void ForgetWindow(const W *w);

} // namespace Common

namespace Common::detail {
WindowRegistry *installedWindows();
}

template <class W>
void Common::ForgetWindow(const W *w)
{
    if (WindowRegistry *r = detail::installedWindows())
        r->release(w);
}
