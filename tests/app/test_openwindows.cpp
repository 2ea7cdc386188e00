// The registry of single-instance windows: two registries side by side keep their own windows,
// the openers reach the one installed, and a window's leaving clears only its own entry.
#include "app/openwindows.h"
#include "media/windows/frmvideo.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Installs a registry for one test and puts back the one installed before.
class Installed {
public:
    explicit Installed(Common::WindowRegistry &r) : before_(Common::InstallWindowRegistry(&r)) {}
    ~Installed() { Common::InstallWindowRegistry(before_); }

private:
    Common::WindowRegistry *before_;
};

struct Panel : QWidget {};
struct Board : QWidget {};

TEST(OpenWindows, TwoRegistriesDoNotShareTheirWindows)
{
    App::OpenWindows first, second;
    QPointer<frmWait> inFirst, inSecond;
    {
        Installed use(first);
        inFirst = frmWait::Open();
        ASSERT_TRUE(inFirst);
        EXPECT_EQ(frmWait::Open(), inFirst) << "opened again: the same window";
    }
    {
        Installed use(second);
        EXPECT_EQ(second.find<frmWait>(), nullptr) << "the first registry's window leaked";
        inSecond = frmWait::Open();
        ASSERT_TRUE(inSecond);
        EXPECT_NE(inSecond, inFirst);
    }
    EXPECT_EQ(first.find<frmWait>(), inFirst);
    EXPECT_EQ(second.find<frmWait>(), inSecond);
    {
        Installed use(first);
        EXPECT_EQ(frmWait::Open(), inFirst) << "back on the first registry: its own window again";
    }

    // a window that goes leaves its own registry only
    delete inFirst.data();
    EXPECT_EQ(first.find<frmWait>(), nullptr);
    EXPECT_EQ(second.find<frmWait>(), inSecond);
    delete inSecond.data();
}

TEST(OpenWindows, KeepsOneWindowPerTypeAndForgetsOnlyTheOneKept)
{
    App::OpenWindows windows;
    auto panel = std::make_unique<Panel>();
    auto board = std::make_unique<Board>();
    auto later = std::make_unique<Panel>();
    windows.keep(panel.get());
    windows.keep(board.get());
    EXPECT_EQ(windows.find<Panel>(), panel.get());
    EXPECT_EQ(windows.find<Board>(), board.get());

    // a newer window of a type takes the place; the older one leaving does not clear it
    windows.keep(later.get());
    windows.release(panel.get());
    EXPECT_EQ(windows.find<Panel>(), later.get());
    windows.release(later.get());
    EXPECT_EQ(windows.find<Panel>(), nullptr);
    EXPECT_EQ(windows.find<Board>(), board.get());

    // a window deleted without a word is gone from the registry
    board.reset();
    EXPECT_EQ(windows.find<Board>(), nullptr);
}

TEST(OpenWindows, ARegistryEndingUninstallsItself)
{
    Common::WindowRegistry *before = nullptr;
    auto late = std::make_unique<Panel>();
    {
        App::OpenWindows windows;
        before = Common::InstallWindowRegistry(&windows);
        windows.keep(late.get());
    }
    EXPECT_EQ(Common::InstallWindowRegistry(before), nullptr);
    Common::InstallWindowRegistry(nullptr);
    Common::ForgetWindow(late.get()); // a window outliving the registry leaves quietly
    Common::InstallWindowRegistry(before);
}

} // namespace
