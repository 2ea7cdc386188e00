/*
 * Builds a frameless window with two labels, one of them shown at a time, and a timer whose tick
 * swaps them. Labels and timer are children of the window and end with it, so the tick's captured
 * pointer stays valid as long as the timer lives. The border is painted by hand over the filled
 * background.
 */
#include "platform/windows/frmwaiting.h"

#include "platform/system/timerhub.h"
#include "platform/windows/twips.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPalette>

using Platform::twipsRect;

frmWaiting::frmWaiting(Platform::TimerHub &hub, QWidget *parent) : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(QStringLiteral("frmWaiting"));
    resize(twipsRect(0, 0, 7095, 2430).size());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QApplication::palette().color(QPalette::Highlight));
    setPalette(pal);
    setAutoFillBackground(true);

    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(35);

    lblWaitA = new QLabel(QStringLiteral("انتظر، يتم تحميل الملفات ...!"), this);
    lblWaitA->setGeometry(twipsRect(360, 360, 6855, 855));
    lblWaitA->setLayoutDirection(Qt::RightToLeft);
    lblWaitA->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    lblWait = new QLabel(QStringLiteral("Wait, Extracting Files  ... !"), this);
    lblWait->setGeometry(twipsRect(480, 1200, 6255, 855));

    for (QLabel *l : {lblWait, lblWaitA}) {
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    }
    // The tick flips each label on its own, so they alternate only because they start in opposite
    // states.
    lblWaitA->setVisible(false);
    lblWait->setVisible(true);

    Timer1 = new Platform::HubTimer(hub, QStringLiteral("frmWaiting.Timer1"), this);
    Timer1->setInterval(1000);
    Timer1->onTick = [this] { Timer1_Timer(); };
    Timer1->setEnabled(true);
}

frmWaiting::~frmWaiting() = default;

void frmWaiting::Timer1_Timer()
{
    // Asks whether the label would show if this window did. Plain isVisible() is false for both
    // while the window is hidden, and a tick then would turn both on.
    lblWait->setVisible(!lblWait->isVisibleTo(this));
    lblWaitA->setVisible(!lblWaitA->isVisibleTo(this));
}

void frmWaiting::paintEvent(QPaintEvent *e)
{
    QWidget::paintEvent(e);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QApplication::palette().color(QPalette::HighlightedText));
    pen.setWidth(3);
    p.setPen(pen);
    p.drawRoundedRect(twipsRect(120, 120, 6855, 2175), 12, 12);
}
