#pragma once
// The desktop's notification service (org.freedesktop.Notifications on the session bus): where
// no tray host shows the program's balloons, their title, text and picture go there.
#include <QImage>
#include <QString>

#include <functional>

namespace Platform {

struct DesktopNotice {
    QString title;
    QString text;
    QImage picture;     // the program's icon; none when null
    QString iconName;   // a themed icon of the kind: "dialog-information", "dialog-warning", ...
    int timeoutMs = -1; // -1: the service's own time
};

// True when the session bus has a notification service running or one it can start.
bool DesktopNoticesAvailable();

// Sends the notice. done(true) once the service took it; done(false) when there is no service
// or it refused (at once when none is available, else when its answer comes).
void NotifyDesktop(const DesktopNotice &notice, std::function<void(bool)> done = {});

} // namespace Platform
