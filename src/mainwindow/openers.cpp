/*
 * Keeps named callbacks in a small list searched from the front. Because set replaces an existing
 * entry in place, a name occurs once and remove can stop at its first match. An entry holding an
 * empty function still appears in names, but has and open treat it as missing.
 */
#include "mainwindow/openers.h"

namespace MainWindow {

void Openers::set(const QString &name, std::function<void()> open)
{
    for (auto &e : entries_)
        if (e.first == name) {
            e.second = std::move(open);
            return;
        }
    entries_.append({name, std::move(open)});
}

void Openers::remove(const QString &name)
{
    for (int i = 0; i < entries_.size(); ++i)
        if (entries_[i].first == name) {
            entries_.removeAt(i);
            return;
        }
}

bool Openers::has(const QString &name) const
{
    for (const auto &e : entries_)
        if (e.first == name && e.second)
            return true;
    return false;
}

bool Openers::open(const QString &name) const
{
    for (const auto &e : entries_)
        if (e.first == name && e.second) {
            // Running the entry itself would leave it dangling if the callback removed or replaced
            // its own name.
            const auto fn = e.second; // the opener may change the table
            fn();
            return true;
        }
    return false;
}

QStringList Openers::names() const
{
    QStringList l;
    for (const auto &e : entries_)
        l << e.first;
    return l;
}

} // namespace MainWindow
