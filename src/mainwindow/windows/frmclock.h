#pragma once
// The analogue clock that the main window and the two-location window embed: a dial with
// minute dots, hour marks and numerals, three hands and an am / pm indicator. It follows the
// program's clock once a second, or shows a time its host sets; then the mouse sets the shown
// time (left button the minute hand, right button the hour hand). It never touches the
// system clock. Each second it repaints only where a hand was or now is; a host whose window
// cannot be seen holds the clock (setHeld) and it costs nothing until it is seen again.
#include "mainwindow/clockmath.h"

#include <QPixmap>
#include <QRegion>
#include <QTime>
#include <QWidget>

namespace Platform {
class HubTimer;
class TimerHub;
} // namespace Platform

class frmClock;

// The picture box: shows the clock's persistent image and passes the mouse to the clock.
class ClockPicture : public QWidget {
    Q_OBJECT
public:
    explicit ClockPicture(frmClock *owner);
    QPixmap image;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    frmClock *owner_;
};

class frmClock : public QWidget {
    Q_OBJECT
public:
    // Following the clock ticks on hub's timer.
    explicit frmClock(Platform::TimerHub &hub, QWidget *parent = nullptr);
    ~frmClock() override;

    ClockPicture *picClock = nullptr;
    Platform::HubTimer *tmrAutoUpdate = nullptr;

    void PaintClock();
    void setTime(const QTime &t);
    void setAutoupdate(bool on);
    // Held: following the program's clock pauses (the window is hidden, minimised or covered);
    // let go, the hands move to the time at once and follow it again.
    void setHeld(bool held);

    QTime shownTime() const { return shown_; }
    bool isReady() const { return ready_; }
    const ClockMath::Geometry &geometry() const { return geo_; }
    int draggedHand() const { return dragHand_; }

    // Mouse, in picture-box pixels; buttons 1 left, 2 right (several bits: several buttons).
    void mouseDown(int button, float x, float y);
    void mouseMove(int buttons, float x, float y);
    void mouseUp(int button, float x, float y);
    void doubleClick();
    Qt::CursorShape pointerAt(float x, float y) const;

private:
    void load();
    void tmrAutoUpdate_Timer();
    void drawIndicator();
    void drawHands(const QRegion &clip = QRegion());
    // The hands of the shown time moved from where they were drawn last: the dial redrawn and
    // repainted where they were and where they are (the am / pm boxes when the half changed).
    void moveHands();
    void refresh();
    void drag(int buttons, float x, float y);
    void bevel(QPainter &p, const QRect &r, const QColor &fill, int style, int width);

    bool loaded_ = false;
    bool ready_ = false;
    QTime shown_{0, 0, 0};
    QTime drawn_{0, 0, 0}; // the time whose hands the picture shows
    // The dial's empty disc as the last whole drawing left it, and where: a second's move puts
    // it back under the old hands by a copy instead of drawing the disc again
    QPixmap disc_;
    QRect discRect_;
    ClockMath::Geometry geo_;
    bool dragging_ = false;
    int dragHand_ = 0;
    float lastX_ = 0, lastY_ = 0;
};
