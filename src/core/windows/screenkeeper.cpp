#include "core/windows/screenkeeper.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace Common {

namespace {

// The windows the user places and looks at; menus, tooltips, the tray's own windows and Qt's
// balloon stay with Qt.
bool keptWindow(const QWidget *w)
{
    if (!w->isWindow() || w->inherits("QSystemTrayIconSys") || w->inherits("QBalloonTip") || w->inherits("QMenu")
        || w->inherits("QComboBoxPrivateContainer"))
        return false;
    switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

// The frame the window manager gives a window: its own once it has been framed, else that of
// another framed window of the program, else a title bar's worth.
QMargins frameOf(const QWidget *w)
{
    if (w->windowFlags() & Qt::FramelessWindowHint)
        return {};
    if (const QWindow *h = w->windowHandle(); h && w->isVisible() && !h->frameMargins().isNull())
        return h->frameMargins();
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        if (other == w || !other->isVisible() || (other->windowFlags() & Qt::FramelessWindowHint))
            continue;
        if (const QWindow *h = other->windowHandle(); h && !h->frameMargins().isNull())
            return h->frameMargins();
    }
    return {4, 28, 4, 4};
}

// Puts the window's frame at p, also when p is where Qt already has it: a window the window
// manager placed is otherwise placed anew each time it is mapped.
void placeAt(QWidget *w, const QPoint &p)
{
    w->move(p);
    if (QWindow *h = w->windowHandle())
        h->setFramePosition(p);
}

// Where windows of each name last stood, for the next window of that name (many are made anew
// at each opening): kept by the one event filter of the application, so one per process.
QHash<QString, QPoint> &lastPlaces()
{
    static QHash<QString, QPoint> places;
    return places;
}

class Keeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if ((e->type() != QEvent::Show && e->type() != QEvent::Hide) || e->spontaneous() || !o->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(o);
        if (!keptWindow(w))
            return false;
        if (e->type() == QEvent::Hide) {
            remember(w);
            return false;
        }
        restore(w);
        KeepOnScreen(w);
        aboveKeptOnTop(w);
        // the window manager frames (and may place) the window once mapped: checked again with
        // its real frame
        QPointer<QWidget> shown(w);
        for (int ms : {150, 600})
            QTimer::singleShot(ms, this, [shown] {
                if (shown && shown->isVisible())
                    KeepOnScreen(shown);
            });
        return false;
    }

private:
    // A window opened while another of the program's windows is kept on top (the main window's
    // On Top) would open beneath it, its title buttons covered: it stands on that window instead,
    // which the window manager keeps below it.
    static void aboveKeptOnTop(QWidget *w)
    {
        QWindow *own = w->windowHandle();
        if (!own || own->transientParent() || (w->windowFlags() & Qt::WindowStaysOnTopHint))
            return;
        for (QWidget *other : QApplication::topLevelWidgets())
            if (other != w && other->isVisible() && keptWindow(other)
                && (other->windowFlags() & Qt::WindowStaysOnTopHint) && other->windowHandle()) {
                own->setTransientParent(other->windowHandle());
                return;
            }
    }

    static void remember(QWidget *w)
    {
        const QPoint at = w->pos();
        w->setProperty("KeptPlace", at);
        if (!w->objectName().isEmpty())
            lastPlaces().insert(w->objectName(), at);
    }

    static void restore(QWidget *w)
    {
        const QVariant kept = w->property("KeptPlace");
        if (kept.isValid()) {
            // moved by the program while hidden: its own place holds
            if (w->pos() == kept.toPoint())
                placeAt(w, kept.toPoint());
            return;
        }
        if (!w->testAttribute(Qt::WA_Moved) && lastPlaces().contains(w->objectName()))
            placeAt(w, lastPlaces().value(w->objectName()));
    }
};

} // namespace

QRect UsableArea(const QWidget *w)
{
    const QScreen *s = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect();
}

QRect KeptInside(const QRect &frame, const QRect &area)
{
    QRect r = frame;
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    return r;
}

bool KeepOnScreen(QWidget *w)
{
    if (!w || !w->isWindow())
        return false;
    const QRect area = UsableArea(w);
    if (area.isEmpty())
        return false;
    const QMargins m = frameOf(w);
    // before the window is framed, Qt's frame position is the window's own
    const bool framed = w->isVisible() && w->windowHandle() && !w->windowHandle()->frameMargins().isNull();
    const QPoint frameAt = framed ? w->frameGeometry().topLeft() : w->pos();
    const QRect frame(frameAt, w->size().grownBy(m));
    const QRect kept = KeptInside(frame, area);
    if (kept == frame)
        return false;
    placeAt(w, kept.topLeft());
    return true;
}

void InstallScreenKeeper()
{
    // the application's one filter: installed once however often the kit is
    static QPointer<Keeper> keeper;
    if (keeper || !QCoreApplication::instance())
        return;
    keeper = new Keeper(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(keeper);
}

} // namespace Common
