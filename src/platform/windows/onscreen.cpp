#include "platform/windows/onscreen.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QWindow>

#include <cstdlib>

#if __has_include(<xcb/xcb.h>) && QT_CONFIG(xcb)
#define ROVUZU_X11_VISIBILITY 1
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace Platform {

namespace {

#ifdef ROVUZU_X11_VISIBILITY
xcb_connection_t *x11Connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The X server's visibility notices, handed to the watch of the window they concern. One filter
// for the program; Qt passes it every event before handling it itself (and ignores these).
class VisibilityNotices final : public QAbstractNativeEventFilter {
public:
    static VisibilityNotices &instance()
    {
        // lives as long as the application: a native event filter cannot be an owned member
        // of anything shorter, Qt holds on to it until it is removed
        static VisibilityNotices *filter = [] {
            auto *f = new VisibilityNotices;
            QCoreApplication::instance()->installNativeEventFilter(f);
            QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [f] { delete f; });
            return f;
        }();
        return *filter;
    }
    void watch(quint32 window, OnScreenWatch *w) { watches_.insert(window, w); }
    void forget(quint32 window, OnScreenWatch *w)
    {
        if (watches_.value(window) == w)
            watches_.remove(window);
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7F) != XCB_VISIBILITY_NOTIFY)
            return false;
        const auto *notice = reinterpret_cast<const xcb_visibility_notify_event_t *>(event);
        if (OnScreenWatch *w = watches_.value(notice->window))
            w->setCovered(notice->state == XCB_VISIBILITY_FULLY_OBSCURED);
        return false;
    }

private:
    QHash<quint32, OnScreenWatch *> watches_;
};
#endif

} // namespace

OnScreenWatch::OnScreenWatch(QWidget *window) : QObject(window), window_(window)
{
    window->installEventFilter(this);
    seen_ = window->isVisible() && !(window->windowState() & Qt::WindowMinimized);
    if (window->testAttribute(Qt::WA_WState_Created))
        askForVisibilityNotices();
}

OnScreenWatch::~OnScreenWatch()
{
#ifdef ROVUZU_X11_VISIBILITY
    if (nativeId_)
        VisibilityNotices::instance().forget(nativeId_, this);
#endif
}

void OnScreenWatch::askForVisibilityNotices()
{
#ifdef ROVUZU_X11_VISIBILITY
    xcb_connection_t *c = x11Connection();
    if (!c || !window_)
        return;
    const auto id = quint32(window_->winId());
    if (id == nativeId_)
        return;
    if (nativeId_)
        VisibilityNotices::instance().forget(nativeId_, this);
    nativeId_ = id;
    covered_ = false;
    // added to the events Qt asks for, which the reply holds
    xcb_get_window_attributes_reply_t *attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr);
    if (!attributes)
        return;
    const quint32 mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    std::free(attributes);
    xcb_change_window_attributes(c, id, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    VisibilityNotices::instance().watch(id, this);
#endif
}

void OnScreenWatch::setCovered(bool covered)
{
    covered_ = covered;
    update();
}

bool OnScreenWatch::eventFilter(QObject *o, QEvent *e)
{
    if (o == window_) {
        switch (e->type()) {
        case QEvent::Show:
        case QEvent::WinIdChange:
            askForVisibilityNotices();
            update();
            break;
        case QEvent::Hide:
            // an unmapped window is told nothing; mapped again, the server says where it stands
            covered_ = false;
            update();
            break;
        case QEvent::WindowStateChange:
            update();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(o, e);
}

void OnScreenWatch::update()
{
    const bool seen = window_ && window_->isVisible() && !(window_->windowState() & Qt::WindowMinimized) && !covered_;
    if (seen == seen_)
        return;
    seen_ = seen;
    if (onChange)
        onChange(seen);
}

} // namespace Platform
