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

// Follows the mouse where the window system has no move of its own (offscreen, some X11 setups).
class Dragger : public QObject {
public:
    QPointer<QWidget> w;
    QPoint grab;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (!w) {
            deleteLater();
            return false;
        }
        if (e->type() == QEvent::MouseMove) {
            w->move(QCursor::pos() - grab);
        } else if (e->type() == QEvent::MouseButtonRelease) {
            qApp->removeEventFilter(this);
            deleteLater();
            active = nullptr;
        }
        return false;
    }
    static inline Dragger *active = nullptr;
};

} // namespace

bool Dragging()
{
    return Dragger::active != nullptr;
}

void DragForm(QWidget *w)
{
    if (!w)
        return;
    QWidget *top = w->window();
    if (QWindow *h = top->windowHandle(); h && h->startSystemMove())
        return;
    if (Dragger::active)
        return;
    auto *d = new Dragger;
    d->w = top;
    d->grab = QCursor::pos() - top->pos();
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
