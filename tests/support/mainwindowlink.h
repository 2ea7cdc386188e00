#pragma once
// A main window as the window kit sees it, for tests of the kit without the program: it counts
// what the kit asks of it and is installed while it lives. Header only.
#include "core/common.h"
#include "core/uistate.h"

#include <QList>

namespace TestSupport {

struct MainWindowTestLink final : Common::MainWindowLink {
    int onTopClicks = 0;
    QList<bool> sohour; // every value the kit gave SohourTime
    bool tips = true;   // whether the window has tips to show
    int nextTips = 0;

    MainWindowTestLink() { Common::install(this); }
    ~MainWindowTestLink() override { Common::install(static_cast<Common::MainWindowLink *>(nullptr)); }
    MainWindowTestLink(const MainWindowTestLink &) = delete;
    MainWindowTestLink &operator=(const MainWindowTestLink &) = delete;

    // the window's own command takes it out of topmost
    void mOnTop_Click() override
    {
        ++onTopClicks;
        Common::AlwaysOnTop = !Common::AlwaysOnTop;
    }
    void setSohourTime(bool on) override { sohour.append(on); }
    bool hasTips() override { return tips; }
    void checkTip() override { ++nextTips; }
};

} // namespace TestSupport
