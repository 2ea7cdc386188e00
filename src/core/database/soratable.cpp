/*
 * Copies the sura table and the list of commentary books out of the open databases into db.soras.
 * LoadSoraTables runs the query and hands the recordset to readSuras, which stores each row under
 * its SoraNo and leaves the cursor where it stopped. The page pictures are asked only when the
 * whole Quran is not open, not when its table is empty. A bad sura number ends the load before the
 * books are read.
 */
#include "core/database/soratable.h"

#include "core/database/database.h"
#include "core/msgbox.h"

namespace Common {

namespace {
using NameShown = std::function<QString(const QString &)>;

// Fills the tables from rows of (number, count, name); false at a number outside 1..114.
bool readSuras(SoraTables &into, DataBase::Recordset &rs, const QString &countCol, const QString &nameCol,
               const NameShown &nameShown)
{
    int rows = 0;
    // The cap of 115 rows bounds the loop even if the recordset never reports its end.
    while (!rs.isEOF() && rows < 115) {
        const int no = rs.Fields(QStringLiteral("SoraNo")).toInt();
        if (no < 1 || no > 114)
            return false;
        // SoraNo counts from 1 and the arrays from 0, so sura 114 lands in slot 113; a duplicate
        // number overwrites the earlier row.
        into.SoraAyatCount[no - 1] = static_cast<int16_t>(rs.Fields(countCol).toInt());
        const QString name = rs.Fields(nameCol).toString();
        into.SoraNameList[no - 1] = nameShown ? nameShown(name) : name;
        rs.MoveNext();
        ++rows;
    }
    return true;
}
} // namespace

void LoadSoraTables(DataBase::Databases &db, const NameShown &nameShown)
{
    using namespace DataBase;
    Connection &cnHolyQuran = db.cnHolyQuran;
    Connection &cnQuranPIC = db.cnQuranPIC;
    Connection &cnHadeeth = db.cnHadeeth;
    Recordset rsHoly, rsPic, rsBooks;
    rsHoly.ActiveConnection = &cnHolyQuran;
    rsPic.ActiveConnection = &cnQuranPIC;
    rsBooks.ActiveConnection = &cnHadeeth;
    bool ok = true;
    if (cnHolyQuran.isOpen()) {
        SQLSelect(rsHoly, QStringLiteral("select * from soras order By SoraNo"), true);
        rsHoly.MoveFirst();
        if (GetRecordCount(rsHoly) > 0)
            ok = readSuras(db.soras, rsHoly, QStringLiteral("SoraCount"), QStringLiteral("SoraName"), nameShown);
    } else if (cnQuranPIC.isOpen()) {
        SQLSelect(rsPic, QStringLiteral("Select * from SoraNames"), true);
        rsPic.MoveFirst();
        if (GetRecordCount(rsPic) > 0)
            ok = readSuras(db.soras, rsPic, QStringLiteral("Ayat"), QStringLiteral("SoraText"), {});
    }
    if (!ok) {
        // a sura number outside the table: what was read stays; the row is named when it can be
        const DataBase::Recordset &at = rsPic.isOpen() ? rsPic : rsHoly;
        // readSuras returns before MoveNext on a bad number, so the cursor still stands on the row
        // to be named.
        if (!at.isEOF())
            Common::ShowMsgBox(at.Fields(QStringLiteral("SoraNo")).toString() + u','
                                   + (rsPic.isOpen() ? at.Fields(QStringLiteral("SoraText")).toString()
                                                     : at.Fields(QStringLiteral("SoraName")).toString()),
                               0, QString());
        return;
    }
    if (cnHadeeth.isOpen()) {
        QStringList &books = db.soras.HadithBooks;
        // Cleared first so that a second load does not append the same books again.
        books.clear();
        SQLSelect(rsBooks,
                  QStringLiteral("select * from Books Where (BookNo between %1 AND %2) or (BookNo=%3) order by BookNo")
                      .arg(200)
                      .arg(205)
                      .arg(215),
                  true);
        if (GetRecordCount(rsBooks) > 0) {
            while (!rsBooks.isEOF()) {
                QString name = rsBooks.Fields(QStringLiteral("name")).toString();
                name.remove(QStringLiteral("\r\n"));
                // Book 205 with the name N becomes the entry 205,N.
                books << rsBooks.Fields(QStringLiteral("BookNo")).toString() + u',' + name;
                rsBooks.MoveNext();
            }
        }
    }
}

} // namespace Common
