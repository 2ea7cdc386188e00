// The floor under build/bench/idle's shown cases: a window of the main window's size and a timer
// of the ticker's 150 ms that does nothing else. What this costs is what the machine and the
// toolkit's event loop charge for the wake-ups alone, whatever the program does in them.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(800, 420);
    window.show();
    QTimer tick;
    tick.setTimerType(Qt::CoarseTimer);
    tick.setInterval(150);
    QObject::connect(&tick, &QTimer::timeout, [] {});
    tick.start();
    return app.exec();
}
