// The system services tests run with their own home, program folder and XDG folders and without
// a session bus, so nothing of the real user is touched.
#include "platform/system/paths.h"
#include "support/testmain.h"

#include <QTemporaryDir>

namespace {

const TestSupport::BeforeApplication isolate([] {
    static QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toLocal8Bit());
    qputenv("ROVUZU_HOME", (home.path() + QStringLiteral("/program")).toLocal8Bit());
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    Platform::Paths::reset();
});

} // namespace
