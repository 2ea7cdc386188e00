// The main window's tray icon and its messages, and the tip of the day.
#include "mainwindow/windows/frmmain.h"
#include "mainwindow/windows/frmmainparts.h"

#include "core/common.h"
#include "core/helpers/text.h"
#include "core/runstep.h"
#include "core/uistate.h"
#include "core/windows/balloon.h"
#include "core/windows/formhelpers.h"
#include "mainwindow/closing.h"
#include "mainwindow/menutables.h"
#include "mainwindow/openers.h"
#include "mainwindow/startupchecks.h"
#include "mainwindow/traymessages.h"
#include "platform/system/clock.h"
#include "platform/system/codepage.h"
#include "platform/system/paths.h"
#include "platform/windows/systray.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QStringDecoder>

using namespace MainWindowParts;

void frmMain::PlaceTrayIcon()
{
    timesHost().updateTimeLeft();
    TrayTipTime = Platform::clock().now();
    // the balloon tells of the icon's menu: without a tray there is no icon to tell of
    tray().SetTrayIcon(mSystray::NIM_ADD, chkMsg, windowIcon(), TrayTipText, fCaption->text(),
                       TrayTipText + QStringLiteral("\r\n") + QStringLiteral("اضغط زر الفأرة الايمن للقائمة")
                           + QStringLiteral("\r\nRight-Click for the MENU"),
                       mSystray::NIIF_INFO, tray().TrayHostPresent() ? 23 : 23 & ~mSystray::NIF_INFO, 5000);
}

void frmMain::RemoveTrayIcon()
{
    tray().SetTrayIcon(mSystray::NIM_DELETE, chkMsg, windowIcon(), QString(), QString(), QString(), 0, 2, 0);
}

void frmMain::chkMsg_MouseMove(int message)
{
    if (programState().Closing)
        return;
    Common::RunStep("frmMain", [&] {
        switch (MainWindow::ForTrayMessage(message)) {
        case MainWindow::TrayAction::RefreshTip: {
            const QDateTime now = Platform::clock().now();
            if (!TrayTipTime.isValid() || MainWindow::TipIsStale(TrayTipTime.msecsTo(now))) {
                timesHost().updateTimeLeft();
                TrayTipTime = now;
            }
            tray().SetTrayIcon(mSystray::NIM_MODIFY, chkMsg, windowIcon(), TrayTipText, QString(), QString(), 0, 4, 0);
            break;
        }
        case MainWindow::TrayAction::PopupMenu:
            activateWindow();
            PopupSysMenu();
            break;
        case MainWindow::TrayAction::Show:
            OpenApp();
            break;
        case MainWindow::TrayAction::CheckHijri:
            // the online Hijri check, forced, as its menu entry runs it
            openers_.open(QStringLiteral("AdjustHijri"));
            break;
        case MainWindow::TrayAction::None:
            break;
        }
    });
}

bool frmMain::hasTips() const { return settings_ && settings_->showTips() && !Tips.tips().isEmpty(); }

void frmMain::LoadTips()
{
    if (!Tips.tips().isEmpty())
        return;
    QFile file(Platform::Paths::inProgram(QStringLiteral("TIPS.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return; // no tips, no message
    // a file of the version check is UTF-8; an older one is in the Arabic code page
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = Platform::fromAnsi(bytes);
    Tips.setTips(MainWindow::ParseTips(text));
}

void frmMain::checkTipOnce()
{
    // start-up and the first showing of the window both ask within a second: one notice
    const QDateTime now = Platform::clock().now();
    if (LastTipTime.isValid() && LastTipTime.msecsTo(now) >= 0 && LastTipTime.msecsTo(now) < TipShownMs)
        return;
    // not over the tips window, which shows the tips itself
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmTips") && w->isVisible())
            return;
    checkTip();
}

void frmMain::checkTip()
{
    if (!hasTips())
        return;
    LastTipTime = Platform::clock().now();
    // without a tray, a tip about the tray's icon points at nothing: the next one in its place
    const bool trayShown = tray().TrayHostPresent();
    int index = Tips.next(random01 ? random01() : 0.0);
    for (qsizetype passed = 1; !trayShown && index >= 0 && Common::PointsAtTray(Tips.tips().at(index)); ++passed) {
        if (passed >= Tips.tips().size())
            return; // every tip is about the tray
        index = Tips.next(0.0);
    }
    if (index < 0)
        return;
    const QString title =
        Common::CurrentInterface().OpArabic ? QStringLiteral("فذكر إن نفعت الذكرى") : QStringLiteral("Tips");
    const QString tip = Tips.tips().at(index);
    if (!trayShown) {
        // no tray to stand by: the desktop's notices, else the tip's own balloon
        QPointer<frmMain> self = this;
        tray().NoticeWithoutTray(title, tip, mSystray::NIIF_INFO, windowIcon(), [self, title, tip] {
            if (self)
                self->showTipBalloon(title, tip);
        });
        return;
    }
    showTipBalloon(title, tip);
}

void frmMain::showTipBalloon(const QString &title, const QString &tip)
{
    Common::RunStep("frmMain", [&] {
        if (!TipBalloon) {
            TipBalloon = new frmBalloon;
            TipBalloon->setAttribute(Qt::WA_DeleteOnClose, false);
        }
        TipBalloon->Caller = QStringLiteral("Tips");
        TipBalloon->SetBalloon(title, tip);
        const QRect screen = TipBalloon->screen() ? TipBalloon->screen()->geometry() : QRect(0, 0, 1024, 768);
        TipBalloon->move(screen.width() - TipBalloon->width() - px(150),
                         screen.height() - static_cast<int>(1.25 * TipBalloon->height()));
        Common::ShowForm(TipBalloon);
        // a notice closes by itself after its time, as the desktop's own do
        TipBalloonClose.setEnabled(false);
        TipBalloonClose.setEnabled(true);
    });
}
