// The main window in Arabic or English: the switch of every open window, the captions and tips
// that follow the language, the order of the buttons.
#include "mainwindow/windows/frmmain.h"
#include "mainwindow/windows/frmmainparts.h"

#include "core/common.h"
#include "core/runstep.h"
#include "core/uistate.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "mainwindow/closing.h"
#include "mainwindow/menutables.h"
#include "mainwindow/openers.h"
#include "mainwindow/startupchecks.h"
#include "mainwindow/traymessages.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"
#include "platform/system/timerhub.h"

#include <QApplication>
#include <QHash>

#include <algorithm>
#include <cstdlib>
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
    SetTabOrder();
}

void frmMain::SetTabOrder()
{
    // block by block as the eye meets them (from the right in Arabic), each block row by row,
    // each row in the reading direction
    const bool fromRight = Common::FormTag(this) == QLatin1String("Arabic");
    QHash<QWidget *, QList<QPushButton *>> blocks;
    for (QPushButton *b : std::as_const(buttons))
        blocks[b->parentWidget()].append(b);
    auto centreOf = [this](QWidget *block, const QList<QPushButton *> &members) {
        if (block != this)
            return block->geometry().center().x();
        int sum = 0;
        for (QPushButton *b : members)
            sum += b->geometry().center().x();
        return members.isEmpty() ? 0 : sum / int(members.size());
    };
    QList<QWidget *> order = blocks.keys();
    std::sort(order.begin(), order.end(), [&](QWidget *a, QWidget *b) {
        const int ca = centreOf(a, blocks[a]), cb = centreOf(b, blocks[b]);
        return fromRight ? ca > cb : ca < cb;
    });
    QList<QWidget *> chain;
    for (QWidget *block : order) {
        QList<QPushButton *> members = blocks[block];
        std::sort(members.begin(), members.end(), [fromRight](QPushButton *a, QPushButton *b) {
            // the rows overlap by a few pixels: a row is the buttons whose tops lie within half a button
            if (std::abs(a->y() - b->y()) > a->height() / 2)
                return a->y() < b->y();
            return fromRight ? a->x() > b->x() : a->x() < b->x();
        });
        for (QPushButton *b : members)
            chain.append(b);
    }
    chain << cmdLang << cmdMute;
    for (int i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void frmMain::AdjustButtons()
{
    for (const QString &name : MainWindow::StackOrder(english()))
        if (QPushButton *b = buttons.value(name))
            b->raise();
}

void frmMain::cmdLang_Click()
{
    hub_.doEvents();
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
            if (w->isVisible() && !qobject_cast<QMenu *>(w) && !w->inherits("QSystemTrayIconSys")
                && w->windowType() != Qt::ToolTip) {
                w->hide();
                w->show();
            }
        });
    }
    Common::RunStep("frmMain", [&] { AdjustButtons(); });
    // the date line is written once a day; a new language must not wait for midnight
    Common::RunStep("frmMain", [&] { timesHost().setupDate(); });
}
