#include "support/testmain.h"

#include "platform/system/paths.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace TestSupport {
namespace {

// Registered from static initialisers of other files: made on first use.
std::vector<std::function<void()>> &beforeApplicationSteps()
{
    static std::vector<std::function<void()>> steps;
    return steps;
}

std::vector<std::function<bool()>> &beforeTestsSteps()
{
    static std::vector<std::function<bool()>> steps;
    return steps;
}

// Removed after main returns, once the application is gone.
QTemporaryDir &runFolder()
{
    static QTemporaryDir dir;
    return dir;
}

} // namespace

BeforeApplication::BeforeApplication(std::function<void()> step)
{
    beforeApplicationSteps().push_back(std::move(step));
}

BeforeTests::BeforeTests(std::function<bool()> step) { beforeTestsSteps().push_back(std::move(step)); }

QString runProgramFolder() { return runFolder().path(); }

void prepareProcess()
{
    // The offscreen platform unless the caller chose one: the tests draw and compare pictures.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ROVUZU_HOME", runFolder().path().toUtf8());
    Platform::Paths::reset();
    for (const auto &step : beforeApplicationSteps())
        step();
}

int runTests(int &argc, char **argv)
{
    for (const auto &step : beforeTestsSteps())
        if (!step())
            return 1;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace TestSupport
