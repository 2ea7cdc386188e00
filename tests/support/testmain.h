#pragma once
// The shared main of the test programs that need a Qt application (main.cpp). It gives the
// program a fresh, empty program folder, makes the application, then runs the tests. A test
// program that needs more registers its steps at namespace scope:
//
//     const TestSupport::BeforeApplication isolate([] { ... });
//     const TestSupport::BeforeTests seed([] { return ...; });
#include <QString>

#include <functional>

namespace TestSupport {

// A step for the environment the application object reads when it is made (the session bus,
// the XDG folders); runs after the fresh program folder is set.
struct BeforeApplication {
    explicit BeforeApplication(std::function<void()> step);
};

// A step that needs the application and runs before the first test; false ends the program with
// status 1, as a failed set-up.
struct BeforeTests {
    explicit BeforeTests(std::function<bool()> step);
};

// The program folder the main made for this run.
QString runProgramFolder();

// The main's two halves, around the application object.
void prepareProcess();
int runTests(int &argc, char **argv);

} // namespace TestSupport
