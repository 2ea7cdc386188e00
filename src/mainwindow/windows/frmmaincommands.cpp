// What the main window's buttons and menu items run: opening the other windows, the help, exit,
// the times database, stop, volume, on top, mute, the online test, the desktop entries, about.
#include "mainwindow/windows/frmmain.h"
#include "mainwindow/windows/frmmainparts.h"

#include "core/common.h"
#include "core/helpers/notinstalled.h"
#include "core/runstep.h"
#include "core/uistate.h"
#include "core/windows/mbox.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "mainwindow/closing.h"
#include "mainwindow/menutables.h"
#include "mainwindow/openers.h"
#include "mainwindow/startupchecks.h"
#include "mainwindow/traymessages.h"
#include "mainwindow/windows/frmabout.h"
#include "platform/devices/mixer.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"
#include "platform/system/userstore.h"
#include "platform/windows/systray.h"

#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QUrl>

using namespace MainWindowParts;

// The times database button is kept out of the shared route because cmdDB_Click asks for
// confirmation first; every other button goes to runCommand under its control name.
void frmMain::onButton(const QString &name)
{
    if (name == QLatin1String("cmdDB"))
        cmdDB_Click();
    else
        runCommand(name);
}

// Runs a command by control name, taking button names and menu names alike (cmdHelp and mHelp
// share a branch). Help and cmdTimes are settled first and never reach the table; other names are
// turned by targetOf into an entry of the openers table, and a name without a target does nothing.
void frmMain::runCommand(const QString &name)
{
    if (name == QLatin1String("cmdHelp") || name == QLatin1String("mHelp")) {
        // the program's own help pages where they are wired; the older help file otherwise
        Common::RunStep("frmMain", [this] {
            if (!openers_.open(QStringLiteral("Help")))
                Help();
        });
        return;
    }
    if (name == QLatin1String("cmdTimes")) {
        timesHost().readDatabase();
        return;
    }
    const QString target = targetOf(name);
    if (target.isEmpty())
        return;
    // The follow-up work below depends on the entry having opened: when open returns false, the
    // skipped list is kept and no options check runs.
    Common::RunStep("frmMain", [&] {
        if (!openers_.open(target))
            return;
        if (name == QLatin1String("cmdUpgrade")) {
            // the button (not the menu's request) offers the skipped downloads again at the next
            // missing-component check
            QFile::remove(
                Platform::Paths::caseBlind(Platform::Paths::programFolder(), QStringLiteral("Updates/Skipped.lst")));
            return;
        }
        // The name has served its purpose by here; the options check hangs on the target, so
        // whichever control leads to frmSetup gets it.
        if (target != QLatin1String("frmSetup"))
            return;
        settingsHost().optionsCheck();
    });
}

void frmMain::Help()
{
    const bool arabic = !english();
    // only the Arabic file is looked for; the English one is opened on trust
    if (QFileInfo::exists(Platform::Paths::inProgram(QStringLiteral("Qorvi.chm")))) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(
            Platform::Paths::inProgram(arabic ? QStringLiteral("Qorvi.chm") : QStringLiteral("Qorvi_en.chm"))));
        return;
    }
    // no help here: say so, and where to read how to add it; nothing is fetched or run
    MBoxMod::MBox(Common::NotInstalledText(Common::Missing::Help, arabic), 7, 0, 9, QStringLiteral("Help"));
}

// Answer 7 leaves the program running and any other answer sets Closing. Nothing is closed here:
// the method returns with the window still in place, and the next tick does the unload.
void frmMain::mExit_Click()
{
    const bool arabic = !english();
    const int answer = MBoxMod::MBox(arabic ? QStringLiteral("هل انت متاكد تريد الخروج من البرنامج؟")
                                            : QStringLiteral("Are You Sure You Want To Exit?"),
                                     7, 3, 9, QStringLiteral("Exit Program"), 10000);
    if (answer != 7)
        programState().Closing = true;
}

// Answer 7 gives up; any other answer opens frmDB through the openers table.
void frmMain::cmdDB_Click()
{
    const bool arabic = !english();
    const int answer = MBoxMod::MBox(arabic ? QStringLiteral("هل تريد تعديل اوقات الصلاة يدويا؟")
                                            : QStringLiteral("Are You Sure You Want To Update Times Manually?"),
                                     7, 3, 9, QStringLiteral("Edit Times Database"), 10000);
    if (answer == 7)
        return;
    Common::RunStep("frmMain", [this] { openers_.open(QStringLiteral("frmDB")); });
}

void frmMain::mStop_Click() { timesHost().stopPlaying(); }

// Stores the level on every change, but touches the mixer only while the player is busy. player_
// is tested directly because playerState() throws when no state was given, and the slider may move
// without one.
void frmMain::sVolume_Change()
{
    Common::RunStep("frmMain", [&] {
        Platform::ProfileFile(Platform::Paths::inProgram(QStringLiteral("Rovuzu.ini")))
            .write(QStringLiteral("Setup"), QStringLiteral("Volume"), QString::number(sVolume->value()));
    });
    if (player_ && player_->PlayerBusy) {
        Common::RunStep("frmMain", [&] {
            // The slider's 0-25 becomes 0-100 for the mixer, so 13 gives 52. The settings file
            // keeps the unscaled slider value.
            MixerModule::SetVolume(MixerModule::MasterVolume, sVolume->value() * 4);
            MixerModule::SetVolume(MixerModule::WaveVolume, sVolume->value() * 4);
        });
    }
}

void frmMain::mOnTop_Click()
{
    OpenApp();
    // the flag mirrors the check mark, which a chosen menu item has already turned over itself
    const bool on = !Common::AlwaysOnTop;
    // The menu must already hold mOnTop, since value() returns null for a name it lacks.
    menu.value(QStringLiteral("mOnTop"))->setChecked(on);
    Common::RunStep("frmMain", [&] { mOnTop::SetOnTop(this, on ? -1 : 0); });
    Common::AlwaysOnTop = on;
}

// Flips the flag first and derives everything else from it: the device audio gets its inverse,
// while the check mark and the crosses follow it directly.
void frmMain::mnMute_Click()
{
    Common::PlayerState &player = playerState();
    player.MuteSound = !player.MuteSound;
    Common::RunStep("frmMain", [&] { timesHost().setDeviceAudio(!player.MuteSound); });
    menu.value(QStringLiteral("mnMute"))->setChecked(player.MuteSound);
    // The button names what the next press will do, so it reads Speak while muted and Mute
    // otherwise.
    if (player.MuteSound)
        Common::SetCaptionByLanguage(cmdMute, QStringLiteral("نطق"), QStringLiteral("Speak"));
    else
        Common::SetCaptionByLanguage(cmdMute, QStringLiteral("سكوت"), QStringLiteral("Mute"));
    for (QLabel *l : MuteLine)
        l->setVisible(player.MuteSound);
}

// The result stays false unless the step reaches GoOnline, so a step that stops early means not
// going online.
bool frmMain::AccessInternet()
{
    bool go = false;
    Common::RunStep("frmMain", [&] {
        QString description;
        const bool online = settingsHost().isOnline(description);
        const QDateTime now = Platform::clock().now();
        // The exchange is an argument, so it runs on every call, even when offline; the stamp it
        // returns is judged against the same now that was passed in.
        go = MainWindow::GoOnline(online, internetStamp_.exchange(now), now);
        iNet->setStyleSheet(online ? QStringLiteral("background:#00C000;border-radius:8px")
                                   : QStringLiteral("background:#C00000;border-radius:8px"));
        iNet->setToolTip(description);
    });
    return go;
}

bool frmMain::FixShortcuts()
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // An icon may deliver a pixmap of another size than asked for, so the image is scaled again to
    // exactly 48 by 48 before it is written into png.
    windowIcon().pixmap(48, 48).toImage().scaled(48, 48).save(&buffer, "PNG");
    return MainWindow::FixShortcuts(MainWindow::DesktopFolders::forThisUser(), QCoreApplication::applicationFilePath(),
                                    png);
}

void frmMain::ShowAbout()
{
    // about_ turns null by itself when the box is deleted, so the next call builds a new one. The
    // site is read only at that point and stays empty if the step fails to get it.
    if (!about_) {
        QString site;
        Common::RunStep("frmMain", [&] { site = settingsHost().mirrorSite(); });
        about_ = new frmAbout(hub_, site);
    }
    Common::ShowForm(about_);
}
