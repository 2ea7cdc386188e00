/*
 * Fills the start-up sequence with the main window's own actions, one per step; nothing here runs
 * until the sequence calls it. The actions hold the form's address and a reference to the
 * sequence's state, so the form must outlive them. Some steps feed others: OperatingSystem sets
 * the OSName that CodePages compares. Counters and once-only markers are kept as text under the
 * "Settings" section. Each action returns true whatever its work came to, so a failed write does
 * not show in the result.
 */
#include "mainwindow/windows/mainstartup.h"
#include "platform/system/savefile.h"

#include "core/common.h"
#include "core/log.h"
#include "core/msgbox.h"
#include "core/programstate.h"
#include "core/uistate.h"
#include "core/windows/language.h"
#include "mainwindow/mainload.h"
#include "mainwindow/desktopentries.h"
#include "mainwindow/menutables.h"
#include "mainwindow/openers.h"
#include "mainwindow/slideshow.h"
#include "mainwindow/startupchecks.h"
#include "mainwindow/windows/frmmain.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/registry.h"
#include "platform/system/userstore.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>

#include <cstdlib>

namespace MainWindow {

namespace {
// The default "0" makes a setting that was never saved count as 0 in settingNumber, which the run
// counters and markers below rely on.
QString setting(const QString &key, const QString &def = QStringLiteral("0"))
{
    return Platform::GetSetting(Platform::AppName, QStringLiteral("Settings"), key, def);
}
void saveSetting(const QString &key, const QString &value)
{
    Platform::SaveSetting(Platform::AppName, QStringLiteral("Settings"), key, value);
}
// Goes through a double, so "3.7" gives 3 and text that is no number gives 0.
int settingNumber(const QString &key) { return static_cast<int>(setting(key).trimmed().toDouble()); }
// The system's code pages as the machine-wide store gives them; empty when unreadable.
QString codePage(const QString &name)
{
    return mRegistry::ReadValue(mRegistry::HKEY_LOCAL_MACHINE,
                                QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage"), name, QString())
        .toString();
}
} // namespace

// The quotient is written as it is, not multiplied by 100: the text begins 0.35233, has up to 15
// significant digits and ends in a percent sign. The literals must stay floating-point, as
// whole-number division would give 0.
QString BismillahStart() { return QString::number(4500.0 / 12772.0, 'g', 15) + QLatin1Char('%'); }

void PutWindowSteps(MainLoad::Sequence &seq, frmMain &form, const QStringList &args)
{
    frmMain *f = &form;
    seq.setAction(MainLoad::StepId::OperatingSystem, [f] {
        OSName = QSysInfo::prettyProductName();
        OSPlatform = 2;
        f->showSystem(QStringLiteral(" ( ") + QSysInfo::productType() + QLatin1Char(' ') + QSysInfo::productVersion()
                      + QLatin1Char(' ') + QSysInfo::kernelType() + QStringLiteral(" ")
                      + QString::number(QSysInfo::WordSize) + QStringLiteral("bit ") + QStringLiteral("Ver ")
                      + QSysInfo::kernelVersion() + QStringLiteral(" Arch ") + QSysInfo::currentCpuArchitecture()
                      + QStringLiteral(" )"));
        return true;
    });
    seq.setAction(MainLoad::StepId::MachineName, [&state = seq.state()] {
        MachineName = QSysInfo::machineHostName();
        // A machine called "desk" gives the prefix "$desk$".
        state.SlotPrefix = QLatin1Char('$') + MachineName + QLatin1Char('$');
        return true;
    });
    seq.setAction(MainLoad::StepId::CopyFont, [f] {
        Common::DefaultColor = 0xFF0000;
        // The font the buttons have when this step runs becomes the default, so a font set on them
        // earlier would be taken as the default too.
        const QFont font = f->buttonFont();
        Platform::FontDesc d;
        d.name = font.family();
        d.size = font.pointSizeF();
        d.bold = font.bold();
        d.italic = font.italic();
        Common::DefaultFont = d;
        return true;
    });
    // the generic resets of this step stay; the window's own follow
    seq.appendAction(MainLoad::StepId::InitVars, [f] {
        // A reference, so that the resets reach the form's own player state and not a copy.
        Common::PlayerState &player = f->playerState();
        player.QuranPlaying = false;
        player.QuranOptionChanged = false;
        Common::SwitchingLanguage = false;
        Common::DoaaBalloonOpen = false;
        player.PlayingFlags = {false, false};
        player.MuteSound = false;
        f->SohourTime = false;
        f->ProgressBarBusy = false;
        f->UpgradeRequested = false;
        f->SlideshowRunning = true;
        f->ClockParent = -1;
        f->Tips.randomPending = true;
        return true;
    });
    // The arguments are captured by value because the step may run after the caller's list is
    // gone.
    seq.setAction(MainLoad::StepId::VersionAndPath, [args] {
        saveSetting(QStringLiteral("Ver"), Common::AppVersion);
        // The arguments are joined before the comparison, so only "DEV" on its own, in capitals,
        // keeps the stored path; "DEV x" or no argument at all writes the program folder.
        if (args.join(QLatin1Char(' ')) != QLatin1String("DEV"))
            saveSetting(QStringLiteral("Path"), Platform::Paths::programFolder());
        return true;
    });
    seq.setAction(MainLoad::StepId::PictureFolder, [] {
        // the page pictures of the Quran reader are written here; an existing folder is fine
        Platform::makeFolder(Platform::Paths::inProgram(QStringLiteral("QPic")));
        return true;
    });
    seq.setAction(MainLoad::StepId::DatabaseCaption, [f] {
        f->SetCaptionSuffix(Common::IsSQLServer != 0);
        return true;
    });
    seq.setAction(MainLoad::StepId::HelpLink, [f] {
        // The address is put together once, when the step runs; a mirror site changed later does
        // not alter HelpLinkURL here.
        f->HelpLinkURL = f->settingsHost().mirrorSite() + QStringLiteral("/Qorvi.htm");
        return true;
    });
    seq.setAction(MainLoad::StepId::VersionCaption, [f] {
        // Version "6.1" with revision 4 would show as "6.1.4".
        f->showVersionInCaption(Common::AppVersion + QLatin1Char('.') + QString::number(Common::AppRevision));
        return true;
    });
    seq.setAction(MainLoad::StepId::Randomize, [] {
        // Without a seed std::rand gives the same sequence in every run. The time comes from the
        // platform clock, so a clock set to a fixed time gives a repeatable sequence.
        std::srand(static_cast<unsigned>(Platform::clock().now().toMSecsSinceEpoch()));
        return true;
    });
    seq.setAction(MainLoad::StepId::RunCounters, [f] {
        saveSetting(QStringLiteral("RunTimes"), QString::number(settingNumber(QStringLiteral("RunTimes")) + 1));
        // Both counters start from 0 when missing, so the first run stores 1. The new count is
        // saved before it is tested.
        const int newRuns = settingNumber(QStringLiteral("NewRunTimes")) + 1;
        saveSetting(QStringLiteral("NewRunTimes"), QString::number(newRuns));
        // A stored 15 becomes 16 and opens the form on this run, and again on each later run until
        // "Openion" holds 4.
        if (newRuns >= 16 && settingNumber(QStringLiteral("Openion")) != 4)
            f->openers().open(QStringLiteral("frmOpenion"));
        return true;
    });
    seq.setAction(MainLoad::StepId::SummerTimeTip, [f] {
        // The language is read when the step runs; the tip is not rewritten from here if the
        // language changes later.
        f->setSettingsLineTip(
            Common::CurrentInterface().OpArabic
                ? QStringLiteral("استخدم التوقيت الصيفي في صفحة اعدادات المدينة لاضافة/طرح ساعة من اوقات الصلاة")
                : QStringLiteral("Use Summer-Time settings (CitySetup Screen) to Add/Sub 1 Hour from Ruruz times"));
        return true;
    });
    seq.setAction(MainLoad::StepId::SetLanguage, [f] {
        f->SetMenuCaptions();
        return true;
    });
    seq.setAction(MainLoad::StepId::UserFonts, [f] {
        Common::ApplyUserFonts(f, true);
        return true;
    });
    seq.setAction(MainLoad::StepId::ClockTimers, [f] {
        f->Timer2.setEnabled(true);
        // Called once by hand so that the first tick's work is done at once instead of after a
        // whole timer interval.
        f->Timer2_Timer();
        return true;
    });
    seq.setAction(MainLoad::StepId::PlaceSystray, [f] {
        f->PlaceTrayIcon();
        return true;
    });
    seq.setAction(MainLoad::StepId::EnglishButtons, [f] {
        if (Common::CurrentInterface().OpEnglish)
            f->AdjustButtons();
        return true;
    });
    seq.setAction(MainLoad::StepId::Indicators, [f] {
        f->showIndicators(CommonMethods::IsUACEnabled(), CommonMethods::CanWriteCommonStartup());
        return true;
    });
    seq.setAction(MainLoad::StepId::SetupTicker, [f] {
        f->SetTicker();
        return true;
    });
    seq.setAction(MainLoad::StepId::CheckTips, [f] {
        f->LoadTips();
        return true;
    });
    // the applications menu and the session's autostart, once per user; a failed write leaves
    // the marker so that the next start tries again
    seq.setAction(MainLoad::StepId::FixShortcuts, [f] {
        // The marker is tested first, so once it is 2 FixShortcuts is not called at all.
        if (settingNumber(QStringLiteral("VISTAStarter")) != 2 && f->FixShortcuts())
            saveSetting(QStringLiteral("VISTAStarter"), QStringLiteral("2"));
        return true;
    });
    seq.setAction(MainLoad::StepId::CodePages, [f] {
        // A marker of 2 ends the step before the code pages are read.
        if (settingNumber(QStringLiteral("arLang")) == 2)
            return true;
        if (!ArabicCodePages(codePage(QStringLiteral("ACP")), codePage(QStringLiteral("OEMCP")))) {
            Common::ShowMsgBox(CodePageNotice(), 0, QStringLiteral("Rovuzu"));
            f->openers().open(OSName == QLatin1String("Windows 2000") ? QStringLiteral("frmArabicWin2K")
                                                                      : QStringLiteral("frmArabicWinXP"));
        }
        // Saved whether or not the notice was shown, so the notice and its form come up once and
        // not at every start.
        saveSetting(QStringLiteral("arLang"), QStringLiteral("2"));
        return true;
    });
}

} // namespace MainWindow
