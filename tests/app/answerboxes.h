#pragma once
// A user who agrees to every box: while an action runs, each of the program's message boxes that
// comes up is answered with its first button by a mouse click, as a user does.
#include "core/windows/mbox.h"
#include "platform/windows/modal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

// Runs action, answering every box with its first button; then, while fewer than `boxes` were
// shown, goes on answering for up to ms. The boxes' title and text, in order.
inline QStringList answeringFirst(const std::function<void()> &action, int boxes = 0, int ms = 10000)
{
    QStringList shown;
    Platform::setShowModalsHeadless(true);
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<frmMBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        shown << box->Label3->text() + QStringLiteral(": ") + box->Label2->text();
        QTest::mousePress(box->Label1[0], Qt::LeftButton, {}, QPoint(10, 5));
        QTest::mouseRelease(box->Label1[0], Qt::LeftButton, {}, QPoint(10, 5));
    });
    answer.start(20);
    action();
    QElapsedTimer t;
    t.start();
    while (shown.size() < boxes && t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    answer.stop();
    Platform::setShowModalsHeadless(false);
    return shown;
}
