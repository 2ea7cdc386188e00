#include "mainwindow/windows/maindisplay.h"

#include "core/uistate.h"
#include "core/windows/balloon.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "core/windows/mbox.h"
#include "mainwindow/closing.h"
#include "mainwindow/menutables.h"
#include "mainwindow/openers.h"
#include "mainwindow/startupchecks.h"
#include "mainwindow/traymessages.h"
#include "mainwindow/windows/frmmain.h"
#include "platform/windows/systray.h"
#include "platform/windows/twips.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace MainWindow {

namespace {

// A colour of the classic 0x00BBGGRR form.
QColor bgr(quint32 c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The times' own colour on this window's dark skin: what the classic window drew in black.
constexpr quint32 kTimeColour = 0xB0E7F4;

} // namespace

MainDisplay::MainDisplay(frmMain *f) : f_(f)
{
    base_ = f->windowIcon();
    // the unpreferred periods: the program's icon with an amber mark
    QPixmap pm = base_.pixmap(32, 32);
    {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x40, 0x20, 0x00), 1));
        p.setBrush(QColor(0xF0, 0x9A, 0x20));
        p.drawEllipse(QRectF(19.5, 19.5, 11, 11));
    }
    unpreferred_ = QIcon(pm);
}

MainDisplay::~MainDisplay()
{
    for (const QPointer<frmBalloon> &b : std::as_const(balloons_))
        if (b)
            b->disconnect();
}

QIcon MainDisplay::icon(int number) const { return number == 1 ? unpreferred_ : base_; }

void MainDisplay::showTimeLabel(int index, const Label &label)
{
    if (!f_ || index < 0 || index > 5)
        return;
    const bool plain = label.ForeColor == 0 && label.BackColor == 0xFFFFFF;
    f_->showTimeLabel(index, label.Caption, label.Tag, plain ? kTimeColour : label.ForeColor,
                      plain ? std::nullopt : std::optional<quint32>(label.BackColor), label.ToolTipText);
}

void MainDisplay::moveHighlight(int topTwips)
{
    if (!f_)
        return;
    // the classic rows stand 480 twips apart from Zuhr on; this window lists Sunrise in its own
    // row after Fajer, 450 twips apart
    int row = -1;
    if (topTwips == 240)
        row = 0;
    else if (topTwips >= 1200 && (topTwips - 1200) % 480 == 0 && (topTwips - 1200) / 480 <= 3)
        row = (topTwips - 1200) / 480 + 2;
    f_->moveHighlight(row >= 0 ? 240 + row * 450 : topTwips);
}

void MainDisplay::showMessage(const Label &lMsg)
{
    if (!f_)
        return;
    f_->showMessageLine(lMsg.Caption, lMsg.Tag);
}

void MainDisplay::showDate(const Label &lDate)
{
    if (!f_)
        return;
    // the skin's white, or the colour of a failure reported on the line, made light enough to
    // read on the dark skin ("IsSummer Error!" comes in a dark red)
    QColor colour(Qt::white);
    if (lDate.ForeColor != 0) {
        colour = bgr(lDate.ForeColor);
        if (colour.lightnessF() < 0.7)
            colour = QColor::fromHslF(std::max(colour.hslHueF(), 0.0f), colour.hslSaturationF(), 0.75f);
    }
    f_->showDateLine(lDate.Caption, lDate.Tag, colour);
}

void MainDisplay::showStatus(const Label &CurSettings)
{
    if (!f_)
        return;
    // blue and red as they read on this window's dark skin
    const QString colour = CurSettings.ForeColor == 0x0000FF ? QStringLiteral("#FF7070")
        : CurSettings.ForeColor == 0xFF0000                  ? QStringLiteral("#BFE3FF")
                                                             : bgr(CurSettings.ForeColor).name();
    f_->showSettingsLine(CurSettings.Caption, colour);
}

void MainDisplay::showLamp(quint32 backColor)
{
    if (f_)
        f_->showPlayingLamp(backColor);
}

void MainDisplay::showOccasion(const Label &line)
{
    if (!f_)
        return;
    f_->showOccasionLine(line.Caption, line.Tag);
}

void MainDisplay::showStopPlaying(bool checked)
{
    if (f_)
        f_->setMenuChecked(QStringLiteral("mStop"), checked);
}

void MainDisplay::setTrayIcon(const TrayCall &call)
{
    if (!f_)
        return;
    f_->setTrayIcon(call.message, icon(call.icon), call.tip, call.title, call.text, call.balloonIcon, call.flags,
                    call.timeoutMs);
    // The desktop tray tells nothing of a pointer resting on the icon, so the tip would keep the
    // time left of the last announcement for hours; the minute's icon change refreshes it as the
    // pointer's visit would.
    if (call.flags == mSystray::NIF_ICON)
        f_->chkMsg_MouseMove(512);
}

void MainDisplay::setWindowIcon(int number)
{
    if (f_)
        f_->setWindowIcon(icon(number));
}

QString MainDisplay::windowLanguage() const { return f_ ? Common::FormTag(f_) : QStringLiteral("English"); }

bool MainDisplay::isVisible() const { return f_ && f_->isVisible(); }

void MainDisplay::setVisible(bool on)
{
    if (f_)
        f_->setVisible(on);
}

QString MainDisplay::fCaption() const { return f_ ? f_->captionText() : QString(); }

int MainDisplay::openBalloon(const QString &caller, const QString &title, const QString &body)
{
    // A memo's or the day's occasion's note is a tray balloon: where no tray shows it, it goes to
    // the desktop's notices, and only where there are none to the balloon window of its own.
    if (caller == QLatin1String("Notes") && f_ && !f_->tray().TrayHostPresent()) {
        const int handle = nextBalloon_++;
        const std::weak_ptr<int> alive = alive_;
        f_->tray().NoticeWithoutTray(title, body, mSystray::NIIF_INFO, icon(2), [this, alive, caller, title, body] {
            if (!alive.expired() && f_)
                openBalloonWindow(caller, title, body);
        });
        return handle;
    }
    return openBalloonWindow(caller, title, body);
}

int MainDisplay::openBalloonWindow(const QString &caller, const QString &title, const QString &body)
{
    auto *b = new frmBalloon;
    b->setAttribute(Qt::WA_DeleteOnClose);
    b->Caller = caller;
    b->SetBalloon(title, body);
    // bottom right of the screen: 150 twips from the right edge, 1.25 heights from the bottom
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        b->move(s.width() - b->width() - Platform::twipsToPixels(150),
                s.height() - static_cast<int>(b->height() * 1.25));
    }
    const int handle = nextBalloon_++;
    balloons_.insert(handle, b);
    QObject::connect(b, &QObject::destroyed, [this, handle, caller] {
        balloons_.remove(handle);
        if (balloonClosed)
            balloonClosed(caller);
    });
    Common::ShowForm(b);
    return handle;
}

void MainDisplay::closeBalloon(int handle)
{
    const QPointer<frmBalloon> b = balloons_.take(handle);
    if (b) {
        b->disconnect(); // the scheduler closes it itself and knows
        b->close();
    }
}

QList<frmBalloon *> MainDisplay::balloons() const
{
    QList<frmBalloon *> out;
    for (const QPointer<frmBalloon> &b : balloons_)
        if (b)
            out << b.data();
    return out;
}

void MainDisplay::showAthanPopup(bool picture)
{
    if (athanPopup)
        athanPopup(picture);
}

int MainDisplay::askAthanDownload(bool arabic, const QString &missing)
{
    return MBoxMod::MBox(missing + QStringLiteral("\r\n")
                             + (arabic ? QStringLiteral("هل تريد تنزيل ملفات الاذان من الانترنت؟")
                                       : QStringLiteral("Do you want to download Athan Files?")),
                         7, 4, 9, QStringLiteral("Athan Files"), -1);
}

void MainDisplay::restartHideTimer() { Common::RestartHideTimer(); }

void MainDisplay::unloadMainWindow()
{
    if (f_)
        f_->Unload(FromCode);
}

} // namespace MainWindow
