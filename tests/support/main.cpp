// The main of the test programs that need a Qt application; ROVUZU_TEST_APPLICATION picks the
// application: 1 QCoreApplication, 2 QGuiApplication, 3 QApplication.
#include "support/testmain.h"

#if ROVUZU_TEST_APPLICATION == 3
#include "app/openwindows.h"

#include <QApplication>
using Application = QApplication;
#elif ROVUZU_TEST_APPLICATION == 2
#include <QGuiApplication>
using Application = QGuiApplication;
#else
#include <QCoreApplication>
using Application = QCoreApplication;
#endif

int main(int argc, char **argv)
{
    TestSupport::prepareProcess();
    Application app(argc, argv);
#if ROVUZU_TEST_APPLICATION == 3
    // Tests open and close windows one after another; none of them is the program's last.
    QApplication::setQuitOnLastWindowClosed(false);
    // the single-instance windows are kept as the program keeps them
    App::OpenWindows windows;
    Common::InstallWindowRegistry(&windows);
#endif
    return TestSupport::runTests(argc, argv);
}
