/*
 * Reads sura rows from the database and cuts single verses out of the whole-sura text by looking
 * for the bracketed verse numbers. Sura and getAia both go through load, which queries a sura once
 * and keeps its row, its text without the sajda sign and the cuts made so far. AllSuras stands
 * apart: it queries each time and leaves the long text empty.
 */
#include "quran/qurantext.h"

#include "core/database/recordset.h"

#include <QSqlQuery>

namespace Quran {

QString TrimBlanks(const QString &text)
{
    qsizetype a = 0, b = text.size();
    while (a < b && text[a] == u' ')
        ++a;
    while (b > a && text[b - 1] == u' ')
        --b;
    return text.mid(a, b - a);
}

// In "aa (1) bb (2)", verse 2 finds the "1" at index 4 and the ")" at index 5, so first is 7. The
// next "(" is at index 10, so last is 10, and the four characters between trim to "bb".
VerseCut CutVerse(const QString &text, int verse)
{
    VerseCut c;
    if (verse < 2) {
        c.first = 1;
    } else {
        // The first match is enough while the numbers rise through the text: the "1" of (1) comes
        // before that of (10).
        const qsizetype digits = text.indexOf(QString::number(verse - 1));
        if (digits >= 0) {
            const qsizetype close = text.indexOf(u')', digits);
            if (close >= 0)
                c.first = static_cast<qint32>(close + 2); // the place after ")", counted from 1
        }
    }
    if (c.first > 0) {
        // After the last number nothing may follow. Verse 3 of the example gets first 14 in a text
        // of 13 characters, so last becomes -1 and the text stays empty.
        const qsizetype open = c.first - 1 < text.size() ? text.indexOf(u'(', c.first - 1) : -1;
        c.last = open >= 0 ? static_cast<qint32>(open) : -1; // the place before "(", counted from 1
    }
    if (c.first >= 1 && c.last >= 1)
        c.text = TrimBlanks(text.mid(c.first - 1, c.last - c.first + 1));
    return c;
}

bool QuranText::isOpen() const { return cn_ && cn_->isOpen(); }

// The pointer leads into the hash, so use it before another sura is loaded or Reload runs. A
// failed read is not kept, and the next call tries again.
QuranText::Cached *QuranText::load(int sura)
{
    auto it = suras_.find(sura);
    if (it != suras_.end())
        return &*it;
    if (!isOpen())
        return nullptr;
    QSqlQuery q(cn_->db());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT SoraNo, SoraName, SoraCount, Sora FROM Soras WHERE SoraNo = ?"));
    q.addBindValue(sura);
    if (!q.exec() || !q.next())
        return nullptr;
    Cached c;
    c.row.SoraNo = q.value(0).toInt();
    c.row.SoraName = q.value(1).toString();
    c.row.SoraCount = q.value(2).toInt();
    c.row.Sora = q.value(3).toString();
    c.plain = c.row.Sora;
    c.plain.remove(SajdaSign);
    return &*suras_.insert(sura, std::move(c));
}

bool QuranText::Sura(int sura, SuraRow &row)
{
    const Cached *c = load(sura);
    if (!c)
        return false;
    row = c->row;
    return true;
}

QList<SuraRow> QuranText::AllSuras()
{
    QList<SuraRow> out;
    if (!isOpen())
        return out;
    QSqlQuery q(cn_->db());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT SoraNo, SoraName, SoraCount FROM Soras ORDER BY SoraNo")))
        return out;
    while (q.next()) {
        SuraRow r;
        r.SoraNo = q.value(0).toInt();
        r.SoraName = q.value(1).toString();
        r.SoraCount = q.value(2).toInt();
        out << r;
    }
    return out;
}

VerseCut QuranText::getAia(int sura, int verse)
{
    Cached *c = load(sura);
    if (!c)
        return {};
    auto it = c->cuts.constFind(verse);
    if (it != c->cuts.constEnd())
        return *it;
    VerseCut cut = CutVerse(c->plain, verse);
    // The name is set even when the verse was not found, and that empty cut is kept too.
    cut.name = c->row.SoraName;
    c->cuts.insert(verse, cut);
    return cut;
}

void QuranText::Reload() { suras_.clear(); }

} // namespace Quran
