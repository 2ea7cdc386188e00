#pragma once
// The in-process program of these tests runs in a fresh program folder of its own, seeded from the
// installed data, with the [Setup] keys given written to its Rovuzu.ini before the tests start.
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

inline int RunTestsInFreshProgramFolder(int argc, char **argv,
                                        const std::vector<std::pair<QString, QString>> &setup = {})
{
    QTemporaryDir home;
    qputenv("ROVUZU_HOME", home.path().toUtf8());
    Platform::Paths::reset();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (!Platform::Paths::prepareProgramFolder(home.path(), Platform::Paths::installedDataFolder()).ok)
        return 1;
    Platform::ProfileFile ini(Platform::Paths::inProgram(QStringLiteral("Rovuzu.ini")));
    for (const auto &[key, value] : setup)
        ini.write(QStringLiteral("Setup"), key, value);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
