// The scheduler's windows run with an application object and a program folder of their own.
#include "platform/system/paths.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("ROVUZU_HOME", home.path().toUtf8());
    Platform::Paths::reset();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
