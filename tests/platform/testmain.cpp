// Test main for the platform tests that need a Qt application: every run gets its own home,
// program folder and XDG folders, so nothing of the real user is touched.
#include "platform/system/paths.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toLocal8Bit());
    qputenv("ROVUZU_HOME", (home.path() + QStringLiteral("/program")).toLocal8Bit());
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    Platform::Paths::reset();
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
