/*
 * Tests done() at once, then every 5 ms from a nested event loop until it holds or the time runs
 * out; one last test gives the result.
 */
#include "messaging/netwait.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace Messaging {

bool WaitNetwork(const std::function<bool()> &done, int timeoutMs)
{
    if (done())
        return true;
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || elapsed.elapsed() >= timeoutMs)
            loop.quit();
    });
    poll.start();
    loop.exec();
    return done();
}

} // namespace Messaging
