/*
 * Draws an analogue clock into a pixmap and lets the user set its time with the mouse.
 * ClockPicture copies the pixmap to the screen and passes mouse events to frmClock, which keeps
 * the wanted time in shown_ and the time last drawn in drawn_. PaintClock draws everything afresh,
 * while setTime and the timer go through moveHands, which redraws just the areas of hands that
 * moved. Nothing is painted until load() has run. While the timer is enabled the clock follows the
 * system time and the mouse changes nothing.
 */
#include "mainwindow/windows/frmclock.h"

#include "platform/numbers/numbers.h"
#include "platform/system/clock.h"
#include "platform/system/timerhub.h"
#include "platform/windows/twips.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include <cmath>

namespace {
const QColor kFace(255, 255, 255);
const QColor kMark(192, 64, 0);
const QColor kNumeral(0, 0, 255);
const QColor kHourHand(192, 0, 0);
const QColor kMinuteHand(0, 0, 255);
const QColor kSecondHand(0, 192, 0);
enum { Flat = 0, Sunken = 1, Raised = 2 };

QColor sys(QPalette::ColorRole role) { return QApplication::palette().color(role); }

// Left is 1, right 2 and middle 4, added together when several are held: left and right give 3, a
// value drag() ignores.
int buttonsOf(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}
} // namespace

ClockPicture::ClockPicture(frmClock *owner) : QWidget(owner), owner_(owner)
{
    setMouseTracking(true);
    // the picture covers the box: what lies beneath (a skinned host window) is not painted
    // again each second
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClockPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawPixmap(0, 0, image);
}

void ClockPicture::resizeEvent(QResizeEvent *)
{
    // The new pixmap is filled first because its pixels start undefined and the widget is declared
    // opaque. The old drawing is kept at the top left.
    QPixmap next(size());
    next.fill(kFace);
    QPainter p(&next);
    p.drawPixmap(0, 0, image);
    p.end();
    image = next;
}

void ClockPicture::mousePressEvent(QMouseEvent *e)
{
    owner_->mouseDown(buttonsOf(e->button()), e->position().x(), e->position().y());
}

void ClockPicture::mouseMoveEvent(QMouseEvent *e)
{
    // Set again on each move, as the pointer depends on both the position and whether the clock is
    // running by itself.
    setCursor(owner_->pointerAt(e->position().x(), e->position().y()));
    owner_->mouseMove(buttonsOf(e->buttons()), e->position().x(), e->position().y());
}

void ClockPicture::mouseReleaseEvent(QMouseEvent *e)
{
    // button() rather than buttons(): the released button is already missing from buttons(), and
    // mouseUp needs it to know which hand to finish.
    owner_->mouseUp(buttonsOf(e->button()), e->position().x(), e->position().y());
}

void ClockPicture::mouseDoubleClickEvent(QMouseEvent *) { owner_->doubleClick(); }

frmClock::frmClock(Platform::TimerHub &hub, QWidget *parent) : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(QStringLiteral("frmClock"));
    setWindowTitle(QStringLiteral("Clock"));
    resize(Platform::twipsRect(0, 0, 3135, 3210).size());
    picClock = new ClockPicture(this);
    picClock->setGeometry(Platform::twipsRect(0, 0, 3135, 3135));
    // Set up but not started; setAutoupdate does that.
    tmrAutoUpdate = new Platform::HubTimer(hub, QStringLiteral("frmClock.tmrAutoUpdate"), this);
    tmrAutoUpdate->setInterval(1000);
    tmrAutoUpdate->onTick = [this] { tmrAutoUpdate_Timer(); };
}

// The tick handler holds this, so it is switched off before the window's parts go.
frmClock::~frmClock() { tmrAutoUpdate->setEnabled(false); }

void frmClock::load()
{
    // Later calls return here, so a time already set is not put back to 0:00:00.
    if (loaded_)
        return;
    loaded_ = true;
    shown_ = QTime(0, 0, 0);
    dragging_ = false;
    dragHand_ = 0;
    picClock->setCursor(Qt::ArrowCursor);
    // Must precede PaintClock, which otherwise works out the geometry and returns without drawing.
    ready_ = true;
    PaintClock();
}

void frmClock::bevel(QPainter &p, const QRect &r, const QColor &fill, int style, int width)
{
    p.fillRect(r, fill);
    if (style == Flat)
        return;
    // Draws one-pixel frames, each one pixel further in. A sunken box has its darkest line on the
    // inner frame's top left, a raised one on the outer frame's bottom right.
    for (int k = 0; k < width; ++k) {
        QColor tl, br;
        if (style == Sunken) {
            const bool inner = k == width - 1;
            tl = inner ? sys(QPalette::Shadow) : sys(QPalette::Dark);
            br = inner ? sys(QPalette::Midlight) : sys(QPalette::Light);
        } else {
            const bool outer = k == 0;
            tl = outer ? sys(QPalette::Midlight) : sys(QPalette::Light);
            br = outer ? sys(QPalette::Shadow) : sys(QPalette::Dark);
        }
        const QRect q = r.adjusted(k, k, -k, -k);
        p.setPen(tl);
        p.drawLine(q.topLeft(), q.topRight());
        p.drawLine(q.topLeft(), q.bottomLeft());
        // Drawn second, so the bottom-left and top-right corners take this colour.
        p.setPen(br);
        p.drawLine(q.bottomLeft(), q.bottomRight());
        p.drawLine(q.topRight(), q.bottomRight());
    }
}

void frmClock::PaintClock()
{
    const float wi = picClock->width();
    const float hi = picClock->height();
    geo_ = ClockMath::geometry(wi, hi);
    if (!ready_)
        return;
    if (picClock->image.size() != picClock->size())
        picClock->image = QPixmap(picClock->size());
    QPainter p(&picClock->image);
    const int w = static_cast<int>(wi);
    const int h = static_cast<int>(hi);
    bevel(p, QRect(0, 0, w, h), kFace, Sunken, 2);
    p.setPen(sys(QPalette::Dark));
    // Sixty dots, one every 6 degrees.
    for (int a = 0; a < 360; a += 6)
        p.drawPoint(ClockMath::handEnd(geo_, a, geo_.r));
    p.setFont(font());
    const QFontMetrics fm(font());
    for (int n = 1; n <= 12; ++n) {
        // Angles run against the clock from three o'clock: 3 gives 0, and 12 gives -270, the same
        // direction as 90.
        const double theta = 90.0 - 30.0 * n;
        const QPoint m = ClockMath::handEnd(geo_, theta, geo_.r);
        bevel(p, QRect(m.x() - 3, m.y() - 3, 7, 7), kMark, Raised, 2);
        const QPoint t = ClockMath::handEnd(geo_, theta, geo_.r + 12);
        const QString s = QString::number(n);
        // centred in the box (X - 3, Y)-(X, Y): the numeral sits on its point
        const double x = (t.x() - 3) + 1.5 - fm.horizontalAdvance(s) / 2.0;
        const double y = t.y() - 0.5 * fm.height();
        p.setPen(kNumeral);
        // drawText places the baseline, so the ascent is added to the top edge.
        p.drawText(QPointF(x, y + fm.ascent()), s);
    }
    // A pixmap takes one painter at a time, and the next two calls open their own.
    p.end();
    drawIndicator();
    drawHands();
    refresh();
}

void frmClock::drawIndicator()
{
    if (picClock->image.isNull())
        return;
    QPainter p(&picClock->image);
    const int w = picClock->width();
    const QRect left(3, 3, 31, 24);
    const QRect right(w - 34, 3, 31, 24);
    const bool morning = shown_.hour() < 12;
    const QFontMetrics fm(font());
    // Fills the current half's box with the highlight colour and the other with the face colour,
    // so one call for each box also clears the former state.
    const auto box = [&](const QRect &r, const QString &text, bool current) {
        bevel(p, r, current ? sys(QPalette::Highlight) : kFace, Flat, 0);
        p.setPen(current ? sys(QPalette::HighlightedText) : kNumeral);
        const double x = r.left() + 15 - fm.horizontalAdvance(text) / 2.0;
        const double y = 2 + 0.5 * (24 - fm.height());
        p.drawText(QPointF(x, y + fm.ascent()), text);
    };
    box(left, QStringLiteral("am"), morning);
    box(right, QStringLiteral("pm"), !morning);
}

// With an empty clip the plain disc is drawn anew and a copy of it kept; with a clip the copy is
// pasted back to erase the old hands. Either way the result is only in the pixmap, and the caller
// must ask for the repaint.
void frmClock::drawHands(const QRegion &clip)
{
    if (picClock->image.isNull())
        return;
    QPainter p(&picClock->image);
    if (!clip.isEmpty())
        p.setClipRegion(clip);
    p.setRenderHint(QPainter::Antialiasing);
    // The disc stops 5 pixels inside the ring. The hour marks reach 3 pixels inward, so wiping the
    // hands leaves them whole.
    const QRectF disc(geo_.cx - (geo_.r - 5), geo_.cy - (geo_.r - 5), 2 * (geo_.r - 5), 2 * (geo_.r - 5));
    const QRect discBox = disc.toAlignedRect().adjusted(-1, -1, 1, 1) & picClock->image.rect();
    // The copy is used only while the disc's box is unchanged, as after a resize it would no
    // longer fit.
    if (!clip.isEmpty() && !disc_.isNull() && discRect_ == discBox) {
        // a smoothed disc costs far more than the copy of the few boxes the hands cover
        p.drawPixmap(discRect_.topLeft(), disc_);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(kFace);
        p.drawEllipse(disc);
        if (clip.isEmpty()) {
            // The copy has to be taken before any hand is drawn, or that hand would return with
            // each paste. The painter is closed meanwhile, and begin() resets its settings, so
            // smoothing is switched on again.
            p.end();
            disc_ = picClock->image.copy(discBox);
            discRect_ = discBox;
            p.begin(&picClock->image);
            p.setRenderHint(QPainter::Antialiasing);
        }
    }
    const QPoint c(geo_.cx, geo_.cy);
    const auto hand = [&](double angle, double length, QColor colour, int width, int button) {
        // The hand being dragged changes colour. Its number is the mouse button that drags it: 1
        // for minutes, 2 for hours. The second hand's -1 matches no button.
        if (dragHand_ == button && button != 0)
            colour = sys(QPalette::HighlightedText);
        QPen pen(colour);
        pen.setWidth(width);
        p.setPen(pen);
        p.drawLine(c, ClockMath::handEnd(geo_, angle, length));
    };
    // All three are drawn even if one moved, because the pasted disc wiped the others inside the
    // clip too.
    hand(ClockMath::secondAngle(shown_), geo_.r - 8, kSecondHand, 1, -1);
    hand(ClockMath::minuteAngle(shown_), geo_.r - 8, kMinuteHand, 2, 1);
    hand(ClockMath::hourAngle(shown_), geo_.r - 21, kHourHand, 3, 2);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.end();
    // The cap goes on last to cover the joint, with an unsmoothed painter that keeps its edges
    // sharp.
    QPainter cap(&picClock->image);
    if (!clip.isEmpty())
        cap.setClipRegion(clip);
    bevel(cap, QRect(geo_.cx - 3, geo_.cy - 3, 7, 7), kMark, Raised, 2);
    // Records what the pixmap now shows, so that moveHands knows which places to erase.
    drawn_ = shown_;
}

namespace {
// What moveHands needs to find a hand's pixels. Lengths and widths must match those in drawHands;
// a shorter or thinner entry would leave traces of the old hand.
struct HandShape {
    double (*angle)(const QTime &);
    int shorter; // than the radius, pixels
    int width;
};
const HandShape kHands[] = {
    {ClockMath::secondAngle, 8, 1}, {ClockMath::minuteAngle, 8, 2}, {ClockMath::hourAngle, 21, 3}};

// The pixels a hand from the centre covers, as a few boxes along it: far less than the box of
// the whole line when the hand lies aslant. Its pen and the smoothing of its edges included.
QRegion handRegion(const ClockMath::Geometry &g, double angle, double length, int width)
{
    constexpr int pieces = 4;
    const QPointF c(g.cx, g.cy);
    const QPointF e = ClockMath::handEnd(g, angle, length);
    // Half the pen plus 2 pixels for smoothing: 3 for the hour hand, 2 for the second hand.
    const int pad = width / 2 + 2;
    QRegion r;
    // A slanted hand spanning 80 by 80 pixels would need a box of 6400; four boxes of 20 by 20
    // make 1600 before padding.
    for (int k = 0; k < pieces; ++k) {
        const QPointF a = c + (e - c) * (double(k) / pieces);
        const QPointF b = c + (e - c) * (double(k + 1) / pieces);
        r += QRectF(a, b).normalized().toAlignedRect().adjusted(-pad, -pad, pad, pad);
    }
    return r;
}
} // namespace

void frmClock::moveHands()
{
    if (!ready_ || picClock->image.isNull())
        return;
    // Collects the old and new place of each hand whose angle changed: the old to be erased, the
    // new to be drawn.
    QRegion dirty;
    for (const HandShape &h : kHands) {
        const double was = h.angle(drawn_);
        const double now = h.angle(shown_);
        if (was != now)
            dirty +=
                handRegion(geo_, was, geo_.r - h.shorter, h.width) + handRegion(geo_, now, geo_.r - h.shorter, h.width);
    }
    // Worked out before drawHands, which sets drawn_ to shown_ and would hide the change.
    const bool halfChanged = (drawn_.hour() < 12) != (shown_.hour() < 12);
    if (!dirty.isEmpty())
        drawHands(dirty);
    // Needed here as well, since drawHands does not run when no hand moved.
    drawn_ = shown_;
    if (halfChanged) {
        drawIndicator();
        const int w = picClock->width();
        // The same two boxes that drawIndicator fills; they must be changed together.
        dirty += QRect(3, 3, 31, 24);
        dirty += QRect(w - 34, 3, 31, 24);
    }
    if (!dirty.isEmpty())
        picClock->update(dirty);
}

void frmClock::refresh()
{
    if (ready_)
        picClock->update();
}

void frmClock::setTime(const QTime &t)
{
    // An invalid time becomes midnight, and milliseconds are dropped: 10:15:30.900 is kept as
    // 10:15:30. Call load() first, because it resets shown_.
    shown_ = t.isValid() ? QTime(t.hour(), t.minute(), t.second()) : QTime(0, 0, 0);
    moveHands();
}

void frmClock::setAutoupdate(bool on)
{
    load();
    tmrAutoUpdate->setEnabled(on);
    // Shows the current time at once instead of after the first second.
    if (on)
        tmrAutoUpdate_Timer();
}

void frmClock::setHeld(bool held)
{
    // Without a change there is nothing to catch up on, so repeated calls cause no extra tick.
    if (held == tmrAutoUpdate->isHeld())
        return;
    tmrAutoUpdate->setHeld(held);
    if (!held && tmrAutoUpdate->isEnabled())
        tmrAutoUpdate_Timer();
}

void frmClock::tmrAutoUpdate_Timer()
{
    // Reads the clock afresh rather than adding a second, so late or skipped ticks leave no error
    // behind.
    const QTime now = Platform::clock().now().time();
    shown_ = QTime(now.hour(), now.minute(), now.second());
    moveHands();
}

Qt::CursorShape frmClock::pointerAt(float x, float y) const
{
    if (tmrAutoUpdate->isEnabled())
        return Qt::ArrowCursor;
    const int w = picClock->width();
    const int h = picClock->height();
    return (x >= 2 && x <= w - 3 && y >= 2 && y <= h - 3) ? Qt::PointingHandCursor : Qt::ArrowCursor;
}

void frmClock::mouseDown(int button, float x, float y)
{
    load();
    // Kept for doubleClick, which repeats the press at this place.
    lastX_ = x;
    lastY_ = y;
    if (tmrAutoUpdate->isEnabled()) {
        dragging_ = false;
        dragHand_ = 0;
        return;
    }
    dragHand_ = 0;
    const float wi = picClock->width();
    const float hi = picClock->height();
    if (!(x > 3 && x < wi - 3 && y > 3 && y < hi - 3))
        return;
    if (y < 23 && x > 4 && x < 32) {
        dragging_ = false;
        // Acts only on an afternoon time: 15:20 becomes 3:20, and a second click on "am" changes
        // nothing. The "pm" box below does the reverse.
        if (shown_.hour() > 11) {
            shown_ = shown_.addSecs(-12 * 3600);
            drawIndicator();
            drawHands();
            refresh();
        }
        return;
    }
    if (y < 23 && x > wi - 34 && x < wi - 6) {
        dragging_ = false;
        if (shown_.hour() < 12) {
            shown_ = shown_.addSecs(12 * 3600);
            drawIndicator();
            drawHands();
            refresh();
        }
        return;
    }
    // The press moves no hand yet; the first move or the release does.
    dragging_ = true;
    dragHand_ = button;
}

void frmClock::drag(int buttons, float x, float y)
{
    // Exactly one button, left or right, may be down; with both held the time stays as it is.
    if (tmrAutoUpdate->isEnabled() || (buttons != 1 && buttons != 2))
        return;
    const int theta = ClockMath::pointerAngle(geo_, x, y);
    shown_ = buttons == 1 ? ClockMath::dragMinute(shown_, theta) : ClockMath::dragHour(shown_, theta);
    drawHands();
}

void frmClock::mouseMove(int buttons, float x, float y)
{
    if (!dragging_)
        return;
    drag(buttons, x, y);
    refresh();
}

void frmClock::mouseUp(int button, float x, float y)
{
    if (!dragging_)
        return;
    // Cleared before drag(), whose redraw then gives the hand its normal colour back.
    dragHand_ = 0;
    drag(button, x, y);
    refresh();
    dragging_ = false;
}

void frmClock::doubleClick()
{
    if (tmrAutoUpdate->isEnabled())
        return;
    // Qt delivers the second press of a double-click as this event, so it is replayed as a left
    // press; otherwise a quick second click on "am" or "pm" would be lost.
    mouseDown(1, lastX_, lastY_);
}
