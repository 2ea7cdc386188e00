#include "quran/textchange.h"

#include "core/database/recordset.h"

#include <QSqlDatabase>
#include <QSqlError>

namespace Quran {

TextChange::~TextChange() { rollback(); }

bool TextChange::take(DataBase::Connection *cn, QString *why)
{
    if (!cn || taken_.contains(cn))
        return true;
    QSqlDatabase db = cn->db();
    if (!db.transaction()) {
        if (why)
            *why = db.lastError().text();
        return false;
    }
    taken_ << cn;
    return true;
}

bool TextChange::commit(QString *why)
{
    // the first database's commit is the one most likely to fail (a locked file); nothing else
    // is committed before it succeeds
    while (!taken_.isEmpty()) {
        QSqlDatabase db = taken_.first()->db();
        if (!db.commit()) {
            if (why)
                *why = db.lastError().text();
            rollback();
            return false;
        }
        taken_.removeFirst();
    }
    return true;
}

void TextChange::rollback()
{
    for (DataBase::Connection *cn : taken_)
        cn->db().rollback();
    taken_.clear();
}

} // namespace Quran
