#pragma once
// The one table through which the main window opens the windows and runs the commands of the
// rest of the program. main owns the program's table; the wiring fills it and the main window
// runs it.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace MainWindow {

// One table: each entry that opens another subsystem's window, or runs another subsystem's
// command, is looked up here by that window's or command's name. An entry without an opener
// stays disabled with its caption; it becomes usable when its owner registers it.
class Openers {
public:
    void set(const QString &name, std::function<void()> open);
    void remove(const QString &name);
    bool has(const QString &name) const;
    // Runs the opener; false when there is none.
    bool open(const QString &name) const;
    QStringList names() const;

private:
    QList<QPair<QString, std::function<void()>>> entries_;
};

} // namespace MainWindow
