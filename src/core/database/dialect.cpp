/*
 * Rewrites one SQL statement into SQLite's syntax by scanning its text, without parsing the SQL.
 * The translation runs three passes in a fixed order: a character scan turns dates and bracketed
 * names into quoted text, a leading TOP then becomes a closing LIMIT, and IIf calls last become
 * CASE expressions. Both character scans step over string literals as a unit, so text between
 * apostrophes is not mistaken for syntax. Nothing is kept between calls except the compiled
 * patterns.
 */
#include "core/database/dialect.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace DataBase::Dialect {

namespace {

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Index just past the string literal that starts at i (an apostrophe), '' counting as one.
qsizetype skipLiteral(const QString &s, qsizetype i)
{
    ++i;
    while (i < s.size()) {
        if (s.at(i) == u'\'') {
            // A doubled apostrophe is an escaped one, not the end. In 'it''s', started at index 0,
            // the pair at 3 and 4 is skipped and the closing mark at 6 gives 7.
            if (i + 1 < s.size() && s.at(i + 1) == u'\'') {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    // An unclosed literal runs to the end of the text, so the callers take the whole remainder as
    // literal and their loops still end.
    return i;
}

QString quoteLiteral(const QString &text)
{
    QString t = text;
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

// IIf(a, b, c) -> (CASE WHEN a THEN b ELSE c END), arguments split at their top-level commas.
// Each nested IIf is one level of recursion: deeper than MaxIIfNesting sets *tooDeep instead of
// running the stack out on a hostile statement.
QString rewriteIIf(const QString &s, int level, bool *tooDeep)
{
    // The whole statement is level 0 and the arguments of each IIf are one level further down. 64
    // nested IIfs put the innermost arguments at level 64, which passes; a 65th puts them at 65
    // and the statement is refused.
    if (level > MaxIIfNesting) {
        *tooDeep = true;
        return {};
    }
    static const QRegularExpression iif(QStringLiteral("\\biif\\s*\\("), QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s.at(i);
        if (c == u'\'') {
            const qsizetype e = skipLiteral(s, i);
            out += s.mid(i, e - i);
            i = e;
            continue;
        }
        // The match is anchored, so it tests only the position i instead of searching ahead, which
        // could find an "iif(" inside a later literal.
        const QRegularExpressionMatch m =
            iif.match(s, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        // The pattern's \b knows only ASCII word characters. The extra test also rejects a name
        // whose preceding character is, for example, an Arabic letter.
        if (m.hasMatch() && (i == 0 || !isWordChar(s.at(i - 1)))) {
            qsizetype j = m.capturedEnd();
            int depth = 0;
            QStringList args;
            QString cur;
            bool closed = false;
            // Collects the arguments up to the parenthesis that closes this call. Commas inside
            // literals or inner parentheses do not split: IIf(x=',', f(1,2), 0) gives the three
            // arguments x=',' and f(1,2) and 0.
            while (j < s.size()) {
                const QChar d = s.at(j);
                if (d == u'\'') {
                    const qsizetype e = skipLiteral(s, j);
                    cur += s.mid(j, e - j);
                    j = e;
                    continue;
                }
                if (d == u'(')
                    ++depth;
                if (d == u')') {
                    if (depth == 0) {
                        closed = true;
                        ++j;
                        break;
                    }
                    --depth;
                }
                if (d == u',' && depth == 0) {
                    args << cur;
                    cur.clear();
                } else {
                    cur += d;
                }
                ++j;
            }
            args << cur;
            // A call that is unclosed or has another number of arguments is not rewritten. Its
            // first letter is copied below and the scan goes on inside it, so a well-formed IIf
            // among its arguments is still translated.
            if (closed && args.size() == 3) {
                const QString a = rewriteIIf(args[0].trimmed(), level + 1, tooDeep);
                const QString b = *tooDeep ? QString() : rewriteIIf(args[1].trimmed(), level + 1, tooDeep);
                const QString e = *tooDeep ? QString() : rewriteIIf(args[2].trimmed(), level + 1, tooDeep);
                if (*tooDeep)
                    return {};
                // The three texts go into one arg() call because chained calls would also replace
                // a "%1" that stands in an argument, such as a LIKE pattern.
                out += QStringLiteral("(CASE WHEN %1 THEN %2 ELSE %3 END)").arg(a, b, e);
                i = j;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace

// Tries the year-first order, then month/day/year, so "5/1/2024" is the first of May. The zero
// padding matters because the dates are text: unpadded, "2024-5-1" would sort after "2024-10-01".
QString isoDate(const QString &text)
{
    static const QRegularExpression ymd(
        QStringLiteral("^\\s*(\\d{4})[/-](\\d{1,2})[/-](\\d{1,2})(?:[ T]+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    static const QRegularExpression mdy(
        QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    int y, mo, d;
    QRegularExpressionMatch m = ymd.match(text);
    if (m.hasMatch()) {
        y = m.captured(1).toInt();
        mo = m.captured(2).toInt();
        d = m.captured(3).toInt();
    } else {
        m = mdy.match(text);
        if (!m.hasMatch())
            return {};
        mo = m.captured(1).toInt();
        d = m.captured(2).toInt();
        y = m.captured(3).toInt();
    }
    // Dates are kept as written (Hijri numbers stored as if Gregorian included), so only the
    // ranges are checked, not the calendar.
    if (mo < 1 || mo > 12 || d < 1 || d > 31)
        return {};
    QString out = QStringLiteral("%1-%2-%3")
                      .arg(y, 4, 10, QLatin1Char('0'))
                      .arg(mo, 2, 10, QLatin1Char('0'))
                      .arg(d, 2, 10, QLatin1Char('0'));
    // Both patterns keep the time in groups 4 to 6, so this serves either order. Missing seconds
    // become 00: "2024/5/1 8:30" gives "2024-05-01 08:30:00".
    if (!m.captured(4).isEmpty()) {
        const int h = m.captured(4).toInt(), mi = m.captured(5).toInt(),
                  se = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
        if (h > 23 || mi > 59 || se > 59)
            return {};
        out += QStringLiteral(" %1:%2:%3")
                   .arg(h, 2, 10, QLatin1Char('0'))
                   .arg(mi, 2, 10, QLatin1Char('0'))
                   .arg(se, 2, 10, QLatin1Char('0'));
    }
    return out;
}

QString translate(const QString &sql) { return translate(sql, nullptr); }

QString translate(const QString &sql, QString *error)
{
    // Clearing first keeps the reason of an earlier statement from being taken for this one's.
    if (error)
        error->clear();
    static const QRegularExpression slashDate(
        QStringLiteral("^\\d{4}/\\d{1,2}/\\d{1,2}( \\d{1,2}:\\d{2}(:\\d{2})?)?$"));
    QString out;
    out.reserve(sql.size() + 16);
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        if (c == u'\'') {
            const qsizetype e = skipLiteral(sql, i);
            const QString lit = sql.mid(i, e - i);
            const QString inner = lit.mid(1, lit.size() - 2);
            // The shape alone is not enough: '2024/13/01' fits the pattern, but isoDate refuses
            // month 13, so the literal stays as written.
            if (slashDate.match(inner).hasMatch() && !isoDate(inner).isEmpty())
                out += quoteLiteral(isoDate(inner));
            else
                out += lit;
            i = e;
        } else if (c == u'#') {
            const qsizetype e = sql.indexOf(u'#', i + 1);
            // Without a closing mark, or with no date between the two, only this one "#" is copied
            // and the scan resumes right after it.
            const QString iso = e > 0 ? isoDate(sql.mid(i + 1, e - i - 1)) : QString();
            if (iso.isEmpty()) {
                out += c;
                ++i;
            } else {
                out += quoteLiteral(iso);
                i = e + 1;
            }
        } else if (c == u'[') {
            // A bracketed name becomes a double-quoted identifier, with any quote mark inside it
            // doubled. Taking the name whole also keeps a "#" or an apostrophe in it from starting
            // a date or a literal.
            const qsizetype e = sql.indexOf(u']', i + 1);
            if (e < 0) {
                out += c;
                ++i;
            } else {
                QString name = sql.mid(i + 1, e - i - 1);
                name.replace(u'"', QStringLiteral("\"\""));
                out += u'"' + name + u'"';
                i = e + 1;
            }
        } else {
            out += c;
            ++i;
        }
    }

    // SELECT [DISTINCT] TOP n ...  ->  SELECT [DISTINCT] ... LIMIT n
    static const QRegularExpression top(QStringLiteral("^(\\s*SELECT\\s+(?:DISTINCT\\s+)?)TOP\\s+(\\d+)\\s+"),
                                        QRegularExpression::CaseInsensitiveOption);
    // Only a TOP at the very start is moved; one in a subquery stays. Trailing blanks and
    // semicolons go first, since LIMIT must stand inside the statement: "SELECT TOP 5 a FROM t;"
    // becomes "SELECT a FROM t LIMIT 5".
    const QRegularExpressionMatch m = top.match(out);
    if (m.hasMatch()) {
        QString rest = out.mid(m.capturedEnd());
        while (!rest.isEmpty() && (rest.back().isSpace() || rest.back() == u';'))
            rest.chop(1);
        out = m.captured(1) + rest + QStringLiteral(" LIMIT ") + m.captured(2);
    }
    bool tooDeep = false;
    out = rewriteIIf(out, 0, &tooDeep);
    if (tooDeep) {
        if (error)
            *error = QStringLiteral("The statement nests IIf more than %1 levels deep.").arg(MaxIIfNesting);
        return {};
    }
    return out;
}

} // namespace DataBase::Dialect
