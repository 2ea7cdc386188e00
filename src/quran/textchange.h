#pragma once
// One change of the stored Quran text over the databases it touches: every connection taken
// into it begins a transaction, and unless the change is committed, all of them roll back. A
// correction or an import that fails half-way thus leaves every database as it was.
#include <QList>
#include <QString>

namespace DataBase {
class Connection;
}

namespace Quran {

class TextChange {
public:
    TextChange() = default;
    ~TextChange();
    TextChange(const TextChange &) = delete;
    TextChange &operator=(const TextChange &) = delete;

    // Begins a transaction on the connection (once per connection); false with the reason.
    bool take(DataBase::Connection *cn, QString *why = nullptr);
    // Commits every taken connection; false (and everything rolled back that can be) otherwise.
    bool commit(QString *why = nullptr);
    void rollback();

private:
    QList<DataBase::Connection *> taken_;
};

} // namespace Quran
