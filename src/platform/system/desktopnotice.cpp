/*
 * Sends a notice to the notification service over the session bus and reports the outcome through
 * a callback. Availability is asked first, with blocking calls to the bus; the notice itself goes
 * out asynchronously, so its answer needs a running event loop. A watcher object carries the
 * callback until then and deletes itself. A picture travels as an ImageData structure among the
 * hints.
 */
#include "platform/system/desktopnotice.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

// The "image-data" hint: width, height, row stride, alpha, bits per sample, channels, bytes.
struct ImageData {
    int width = 0, height = 0, rowStride = 0;
    bool hasAlpha = true;
    int bitsPerSample = 8, channels = 4;
    QByteArray bytes;
};

// Qt derives the D-Bus signature (iiibiiay) from the fields streamed here, so their order is the
// wire format and must match the reading operator, which the type's registration needs as well.
QDBusArgument &operator<<(QDBusArgument &a, const ImageData &d)
{
    a.beginStructure();
    a << d.width << d.height << d.rowStride << d.hasAlpha << d.bitsPerSample << d.channels << d.bytes;
    a.endStructure();
    return a;
}

const QDBusArgument &operator>>(const QDBusArgument &a, ImageData &d)
{
    a.beginStructure();
    a >> d.width >> d.height >> d.rowStride >> d.hasAlpha >> d.bitsPerSample >> d.channels >> d.bytes;
    a.endStructure();
    return a;
}

} // namespace

Q_DECLARE_METATYPE(ImageData)

namespace Platform {

bool DesktopNoticesAvailable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    if (bus.interface()->isServiceRegistered(kService).value())
        return true;
    // A service that is not running but can be started by the bus counts too: the first call to it
    // starts it.
    return bus.interface()->activatableServiceNames().value().contains(kService);
}

void NotifyDesktop(const DesktopNotice &notice, std::function<void(bool)> done)
{
    if (!done)
        done = [](bool) {};
    if (!DesktopNoticesAvailable()) {
        done(false);
        return;
    }
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("rovuzu"));
    if (!notice.picture.isNull()) {
        // Registered once, before the first picture is sent; without it D-Bus cannot marshal the
        // structure.
        static const QMetaType registered = qDBusRegisterMetaType<ImageData>();
        (void)registered;
        // This format has the bytes in the order R, G, B, A on every machine, which fits
        // ImageData's defaults of 8 bits, 4 channels and alpha.
        const QImage rgba = notice.picture.convertToFormat(QImage::Format_RGBA8888);
        ImageData d;
        d.width = rgba.width();
        d.height = rgba.height();
        d.rowStride = int(rgba.bytesPerLine());
        d.bytes = QByteArray(reinterpret_cast<const char *>(rgba.constBits()), rgba.sizeInBytes());
        hints.insert(QStringLiteral("image-data"), QVariant::fromValue(d));
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    // The order is that of the Notify method; the 0 means that no earlier notice is replaced, and
    // the empty list that there are no action buttons.
    call << QStringLiteral("Rovuzu") << quint32(0) << notice.iconName << notice.title << notice.text << QStringList()
         << hints << qint32(notice.timeoutMs);
    // Without an answer in 10 seconds the reply becomes an error, and done(false) follows.
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, 10000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [done](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<quint32> reply = *w;
        w->deleteLater();
        done(!reply.isError());
    });
}

} // namespace Platform
