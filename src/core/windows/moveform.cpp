#include "core/windows/moveform.h"

#include "platform/windows/twips.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace MoveForm {

QPoint KeepOnScreen(const QRect &win, const QSize &screen)
{
    int left = win.x(), top = win.y();
    if (win.height() + top <= 100)
        top = 0;
    if (top >= screen.height())
        top = 0;
    if (win.width() + left <= 100)
        left = 0;
    if (left >= screen.width())
        left = 0;
    return QPoint(left, top);
}

namespace {

// A drag begins only once the pointer has moved with the left button held: the window system's
// own move started on the press itself would, after a quick click, be started after the button
// was already up, and the window would follow the pointer until the next click.
class Dragger : public QObject {
public:
    QPointer<QWidget> w;
    QPoint pressedAt, grab;
    bool following = false;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (!w) {
            finish();
            return false;
        }
        if (e->type() == QEvent::MouseMove) {
            const QPoint at = QCursor::pos();
            // only the left button alone drags: a right button pressed as well (before or during
            // the drag) ends it where the window stands
            if (QGuiApplication::mouseButtons() != Qt::LeftButton) {
                finish(); // or the release went elsewhere
                return false;
            }
            if (!following) {
                if ((at - pressedAt).manhattanLength() < QApplication::startDragDistance())
                    return false;
                // On X the window follows the pointer here: a window manager's move started for
                // it may never see the release when Qt reads the pointer through XInput 2, and the
                // window would follow the pointer after the button is up. Elsewhere (Wayland) a
                // window cannot place itself, and the window system moves it to the release.
                if (QWindow *h = w->windowHandle();
                    QGuiApplication::platformName() != QLatin1String("xcb") && h && h->startSystemMove()) {
                    finish();
                    return false;
                }
                following = true;
            }
            w->move(at - grab);
        } else if (e->type() == QEvent::MouseButtonRelease) {
            finish();
        }
        return false;
    }
    void finish()
    {
        qApp->removeEventFilter(this);
        deleteLater();
        if (active == this)
            active = nullptr;
    }
    // the one drag under way: the pointer is grabbed by one window at a time
    static inline Dragger *active = nullptr;
};

} // namespace

bool Dragging() { return Dragger::active != nullptr; }

void DragForm(QWidget *w)
{
    if (!w || Dragger::active)
        return;
    QWidget *top = w->window();
    auto *d = new Dragger;
    d->w = top;
    d->pressedAt = QCursor::pos();
    d->grab = d->pressedAt - top->pos();
    Dragger::active = d;
    qApp->installEventFilter(d);
}

void FormMouseMove(QWidget *w, Qt::MouseButtons buttons)
{
    if (!w)
        return;
    QWidget *top = w->window();
    const int tpp = Platform::TwipsPerPixel;
    QScreen *screen = top->screen() ? top->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QSize s = screen->geometry().size() * tpp;
        const QRect r(top->x() * tpp, top->y() * tpp, top->width() * tpp, top->height() * tpp);
        const QPoint p = KeepOnScreen(r, s);
        if (p != r.topLeft())
            top->move(Platform::twipsToPixels(p.x()), Platform::twipsToPixels(p.y()));
    }
    if (buttons == Qt::LeftButton)
        DragForm(top);
}

} // namespace MoveForm
