// The main window in Arabic or English: the switch of every open window, the captions and tips
// that follow the language, the order of the buttons.
#include "mainwindow/windows/frmmain.h"
#include "mainwindow/windows/frmmainparts.h"

#include "core/common.h"
#include "core/runstep.h"
#include "core/uistate.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "mainwindow/mainrules.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"
#include "platform/system/timerhub.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QSlider>

using namespace MainWindowParts;

void frmMain::showEvent(QShowEvent *e)
{
    SkinnedWindow::showEvent(e);
    Form_Paint();
}

void frmMain::Form_Paint()
{
    if (programState().Closing)
        return;
    const Common::InterfaceChoices lang = Common::CurrentInterface();
    if (!MinimisedState() && !ProgressBarBusy) {
        const QString tag = Common::FormTag(this);
        if (tag != QLatin1String("Arabic") && lang.OpArabic)
            Common::SwitchLanguage(this, QStringLiteral("Arabic"));
        if (Common::FormTag(this) != QLatin1String("English") && lang.OpEnglish)
            Common::SwitchLanguage(this, QStringLiteral("English"));
    }
    sVolume->setToolTip(lang.OpArabic ? QStringLiteral("مستوى الصوت خلال الاذان والقرآن")
                                      : QStringLiteral("Volume Level During Athan/Quran"));
    Slider1->setToolTip(lang.OpArabic ? QStringLiteral("مدة عرض الصورة") : QStringLiteral("Seconds Per Picture"));
    SetMenuCaptions();
}

void frmMain::AdjustButtons()
{
    for (const QString &name : MainWindow::StackOrder(english()))
        if (QPushButton *b = buttons.value(name))
            b->raise();
}

void frmMain::cmdLang_Click()
{
    Platform::TimerHub::instance().doEvents();
    const bool toArabic = Common::FormTag(this) != QLatin1String("Arabic");
    const QString language = toArabic ? QStringLiteral("Arabic") : QStringLiteral("English");
    settingsHost().setLanguageOption(toArabic);
    Common::RunStep("frmMain", [&] {
        Platform::ProfileFile(Platform::Paths::inProgram(QStringLiteral("Rovuzu.ini")))
            .write(QStringLiteral("Setup"), QStringLiteral("Language"), language);
    });
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        Common::RunStep("frmMain", [w] {
            // the tray icon's window lives in the desktop's tray: hidden once, it leaves the
            // tray for good
            if (w->isVisible() && !qobject_cast<QMenu *>(w) && !w->inherits("QSystemTrayIconSys") &&
                w->windowType() != Qt::ToolTip) {
                w->hide();
                w->show();
            }
        });
    }
    Common::RunStep("frmMain", [&] { AdjustButtons(); });
}
