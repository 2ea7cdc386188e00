/*
 * Three flags, Hover, Pressed and Dragging, are changed through SetLinkState, which restyles the
 * label at once. A press records its place, a move beyond the drag threshold turns it into a drag,
 * and a left release inside without a drag opens the address. Release and drag end both clear all
 * three flags.
 */
#include "mainwindow/windows/linklabel.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyleHints>
#include <QUrl>

LinkLabel::LinkLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    // Moves must arrive without a button too: a release clears Hover with the pointer still
    // inside, and the next move restores it.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    restyle();
}

void LinkLabel::restyle()
{
    QFont f = font();
    f.setUnderline(Hover);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Hover && Pressed ? QColor(0xFF, 0, 0) : QColor(0, 0, 0xFF));
    setPalette(p);
}

void LinkLabel::SetLinkState(bool hover, bool pressed, bool dragging)
{
    Hover = hover;
    Pressed = pressed;
    Dragging = dragging;
    restyle();
}

void LinkLabel::OpenLink()
{
    if (address.isEmpty())
        return;
    if (opener)
        opener(address);
    else
        QDesktopServices::openUrl(QUrl::fromUserInput(address)); // no message when it fails
}

void LinkLabel::enterEvent(QEnterEvent *e)
{
    QLabel::enterEvent(e);
    if (!Hover)
        SetLinkState(true, Pressed, Dragging);
}

void LinkLabel::leaveEvent(QEvent *e)
{
    QLabel::leaveEvent(e);
    // While pressed, Hover is left to mouseMoveEvent, which compares the pointer with the label's
    // rectangle.
    if (Hover && !Pressed)
        SetLinkState(false, Pressed, Dragging);
}

void LinkLabel::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    down_ = e->position().toPoint();
    SetLinkState(true, true, false);
}

void LinkLabel::mouseMoveEvent(QMouseEvent *e)
{
    const bool inside = rect().contains(e->position().toPoint());
    if (inside != Hover) {
        // the pointer crossed the label's edge while the button is held
        SetLinkState(inside, Pressed, Dragging);
        return;
    }
    if (!(e->buttons() & Qt::LeftButton) || !Pressed || Dragging)
        return;
    const int threshold = QApplication::styleHints()->startDragDistance();
    const QPoint d = e->position().toPoint() - down_;
    if (std::abs(d.x()) <= threshold && std::abs(d.y()) <= threshold)
        return;
    auto *data = new QMimeData;
    data->setText(address);
    SetLinkState(Hover, true, true);
    if (dragRunner) {
        dragRunner(data, Qt::LinkAction);
        // The runner only borrows the data; in the other branch the QDrag owns it.
        delete data;
    } else {
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        drag->exec(Qt::LinkAction, Qt::LinkAction);
    }
    SetLinkState(false, false, false);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *e)
{
    // Worked out before the flags it reads are cleared on the next line.
    const bool open = Pressed && !Dragging && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    SetLinkState(false, false, false);
    if (open)
        OpenLink();
}
