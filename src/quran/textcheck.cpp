/*
 * Walks a range of verses and stops at each one whose two stored texts differ, or are both empty,
 * once in search form. Run fetches the texts, moves the host to the verse and hands a Mismatch to
 * waitForMaintainer. During that call waiting_ holds the sura number, which tells StoreSura the
 * row to write; outside it StoreSura refuses. A pending close ends the walk early.
 */
#include "quran/textcheck.h"

#include "core/database/recordset.h"
#include "core/helpers/text.h"
#include "quran/qurantext.h"

#include <QSqlError>
#include <QSqlQuery>

namespace Quran {

namespace {
QString searchForm(const QString &text) { return Common::NormalizeArabic(text).trimmed(); }
} // namespace

// The length tests come before the indexing, so a shorter text differs just past its end: "ab" and
// "abc" give 3, as do "abc" and "abd". Two equal texts of length 3 give 4.
int FirstDifference(const QString &a, const QString &b)
{
    const qsizetype n = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (i >= a.size() || i >= b.size() || a[i] != b[i])
            return static_cast<int>(i + 1);
    return static_cast<int>(n + 1);
}

QString MarkDifference(const QString &text, int t) { return text.left(t) + QStringLiteral("$") + text.mid(t); }

QString DropLeadingMark(const QString &text)
{
    if (text.size() >= 2 && text[0] == QChar(0x200F) && (text[1] == u' ' || text[1] == u'.'))
        return text.mid(2);
    return text;
}

QString TextCheck::ReaderText(int sura, int verse)
{
    if (!holy_ || !holy_->isOpen())
        return {};
    QSqlQuery q(holy_->db());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT AiaRead FROM Quran WHERE SoraNo = ? AND AiaNo = ?"));
    q.addBindValue(sura);
    q.addBindValue(verse);
    if (!q.exec() || !q.next())
        return {};
    return q.value(0).toString();
}

int TextCheck::Run(const CheckRange &range, TextCheckHost &host)
{
    int shown = 0;
    quran_.Reload();
    for (int s = std::max(range.fromSura, 1); s <= std::min(range.toSura, 114); ++s) {
        // Only the end suras are cut short: a range from 2:5 to 4:10 takes sura 2 from verse 5,
        // all of sura 3 and verses 1 to 10 of sura 4.
        const int first = s == range.fromSura ? range.fromVerse : 1;
        const int last = s == range.toSura ? range.toVerse : host.verseCount(s);
        for (int v = first; v <= last; ++v) {
            if (host.closePending())
                return shown;
            Mismatch m;
            m.sura = s;
            m.verse = v;
            m.txtFixed = ReaderText(s, v);
            m.qText = searchForm(m.txtFixed);
            const QString other = DropLeadingMark(quran_.getAia(s, v).text);
            host.moveTo(s, v);
            // Asked again because moveTo lets pending events run, and the window may have begun
            // closing meanwhile.
            if (host.closePending())
                return shown;
            m.OText = searchForm(other);
            // a verse missing from either database counts as a difference, so the maintainer sees it
            if (m.qText == m.OText && !m.qText.isEmpty())
                continue;
            if (holy_ && holy_->isOpen()) {
                QSqlQuery q(holy_->db());
                q.setForwardOnly(true);
                q.prepare(QStringLiteral("SELECT Sora FROM Soras WHERE SoraNo = ?"));
                q.addBindValue(s);
                if (q.exec() && q.next())
                    m.SText = q.value(0).toString();
            }
            // For qText "abc" and OText "abd" the difference is at 3 and zText is "abd$", the mark
            // standing behind the differing character. An empty OText gives just "$".
            m.zText = MarkDifference(m.OText, FirstDifference(m.qText, m.OText));
            ++shown;
            waiting_ = s;
            host.waitForMaintainer(m);
            waiting_ = 0;
        }
    }
    return shown;
}

bool TextCheck::StoreSura(const QString &text, bool arabic, QString *why)
{
    const auto said = [arabic](const char *english, const char *arab) {
        return arabic ? QString::fromUtf8(arab) : QString::fromUtf8(english);
    };
    if (waiting_ == 0) {
        if (why)
            *why =
                said("No text check waits at a verse: nothing was stored.", "لا يوجد فحص متوقف عند آية: لم يتم الحفظ.");
        return false;
    }
    if (!holy_ || !holy_->isOpen()) {
        if (why)
            *why = said("The HolyQuran database is not open.", "قاعدة بيانات المصحف غير مفتوحة.");
        return false;
    }
    QSqlQuery q(holy_->db());
    q.prepare(QStringLiteral("UPDATE Soras SET Sora = ? WHERE SoraNo = ?"));
    q.addBindValue(text);
    q.addBindValue(waiting_);
    // An UPDATE that matches no row succeeds without an error, so the row count is tested too; the
    // message then names the sura instead of a database error.
    if (!q.exec() || q.numRowsAffected() != 1) {
        if (why)
            *why = said("The sura text could not be stored.", "تعذر حفظ نص السورة.") + QStringLiteral("\n")
                + (q.lastError().isValid() ? q.lastError().text() : QStringLiteral("sura %1").arg(waiting_));
        return false;
    }
    return true;
}

} // namespace Quran
