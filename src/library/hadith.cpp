/*
 * Turns a search mode and a typed text into SQL over the Hadeeths table, reads books, headings and
 * text units through Qt SQL, and builds the HTML page and printed lines that show them. A search
 * yields hits whose key packs book and unit number into one integer; unitText and headingPath
 * split that key again to fetch the full text and its headings. HadeethPageText then marks the
 * words that MarkedWords picks for a mode. With a closed database or a failed query the reading
 * methods return empty or default values; only deleteBook writes.
 */
#include "library/hadith.h"

#include "platform/system/codepage.h"

#include <QSqlQuery>

namespace Library {

const QList<Category> &Categories()
{
    // Built on first use and kept for the life of the program, so the returned reference stays
    // valid. The first entry spans 0 to 9999 with data -1; each later one takes the hundred of its
    // position, so d = 3 gives data 3 and books 300 to 399.
    static const QList<Category> c = [] {
        QList<Category> l{{QStringLiteral("جميع الكتب"), -1, 0, 9999}};
        const QStringList names{QStringLiteral("كتب الحديث"),
                                QStringLiteral("كتب تفسير الحديث"),
                                QStringLiteral("كتب تفسير القرآن"),
                                QStringLiteral("كتب الفقه"),
                                QStringLiteral("كتب العقيدة"),
                                QStringLiteral("تفسير الاحلام"),
                                QStringLiteral("اذكار وامثال"),
                                QStringLiteral("سيرة"),
                                QStringLiteral("لغة"),
                                QStringLiteral("متفرقات")};
        for (int d = 0; d < names.size(); ++d)
            l.append({names[d], d, d * 100, d * 100 + 99});
        return l;
    }();
    return c;
}

QStringList SearchModeCaptions()
{
    return {QStringLiteral("بحث عادي"),          QStringLiteral("بحث مطابق"),  QStringLiteral("بحث جميع الكلمات"),
            QStringLiteral("بحث اي من الكلمات"), QStringLiteral("بداية كلمة"), QStringLiteral("نهاية كلمة")};
}

// The question marks in the SQL and the entries of params must match in number and order, so the
// helper below adds a pattern and returns its test in one step. Conditions made of several tests
// are wrapped in parentheses, because search joins them with AND, which binds tighter than OR.
Condition TextCondition(int mode, const QString &text)
{
    const QString t = text.trimmed();
    Condition c;
    auto like = [&c](const QString &pattern) {
        c.params << pattern;
        return QStringLiteral("Hadeeth LIKE ?");
    };
    switch (mode) {
    case 1:
        // Finds the text as whole words: it is the entire unit, its start, its end, or stands
        // between blanks. The equality value must be bound first; the three patterns after it may
        // change places, since OR gives the same answer in any order.
        c.params << t;
        c.sql = QStringLiteral("(Hadeeth = ? OR ") + like(t + QStringLiteral(" %")) + QStringLiteral(" OR ")
            + like(QStringLiteral("% ") + t) + QStringLiteral(" OR ")
            + like(QStringLiteral("% ") + t + QStringLiteral(" %")) + u')';
        break;
    case 2:
    case 3: {
        // A "+" is no blank at this point and survives the split: in mode 2 "a+b c" gives "%a+b%"
        // and "%c%", and the loop after the switch turns the first into "%a b%".
        const QStringList words = t.simplified().split(u' ', Qt::SkipEmptyParts);
        QStringList parts;
        for (const QString &w : words)
            parts << like(u'%' + w + u'%');
        c.sql = u'(' + parts.join(mode == 2 ? QStringLiteral(" AND ") : QStringLiteral(" OR ")) + u')';
        break;
    }
    case 4:
        c.sql = u'(' + like(t + u'%') + QStringLiteral(" OR ") + like(QStringLiteral("% ") + t + u'%') + u')';
        break;
    case 5:
        c.sql = u'(' + like(u'%' + t) + QStringLiteral(" OR ") + like(u'%' + t + QStringLiteral(" %")) + u')';
        break;
    default:
        c.sql = like(u'%' + t + u'%');
        break;
    }
    // Runs after the switch, because an earlier replacement would let the split above break up a
    // phrase joined by "+".
    for (QVariant &p : c.params)
        p = p.toString().replace(u'+', u' ');
    return c;
}

QString ResultEntry(int bookNo, const QString &hadeeth)
{
    QString t = hadeeth;
    t.remove(u'\'');
    t.remove(u'$');
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return QStringLiteral(" ( %1 ) - ").arg(bookNo) + t.trimmed();
}

QString FormatParagraphs(const QString &text, bool lines)
{
    if (!lines)
        return text;
    QString t = text;
    // Double breaks shrink first, so that a blank line between two paragraphs gives one separator
    // and not two.
    t.replace(QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n"));
    const QString sep = u' ' + QString(71, u'_') + u' ';
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\r\n") + sep + QStringLiteral("\r\n"));
    return t;
}

void MarkString(QString &page, const QString &word)
{
    QString w = word;
    w.replace(u'+', u' ');
    // The page text is already escaped, so the word must be escaped too or an ampersand in it
    // would never match. An empty word would match everywhere while each insertion lengthens the
    // page, and the loop would not end.
    w = w.toHtmlEscaped();
    if (w.isEmpty())
        return;
    static const QString open = QStringLiteral("<font color=red>"), close = QStringLiteral("</font>");
    qsizetype from = 0;
    while (true) {
        const qsizetype i = page.indexOf(w, from);
        if (i < 0)
            return;
        // the page's own tags hold the only "<" of the page (its text is escaped): never mark
        // inside one
        const qsizetype lt = page.lastIndexOf(u'<', i), gt = page.lastIndexOf(u'>', i);
        // Looking back from the match, a "<" nearer than the last ">" means the match lies inside
        // a tag, such as one added for an earlier word; the search goes on from that tag's end.
        // With no tag before it both are -1 and the match is marked.
        if (lt > gt) {
            from = page.indexOf(u'>', i);
            if (from < 0)
                return;
            continue;
        }
        // The closing tag goes in first, because inserting the opening one would move the end of
        // the word. The search resumes behind both: a match of 4 characters at 10 gives 10 + 16 +
        // 4 + 7 = 37.
        page.insert(i + w.size(), close);
        page.insert(i, open);
        from = i + open.size() + w.size() + close.size();
    }
}

QStringList MarkedWords(int mode, const QString &searchText)
{
    const QString t = searchText.trimmed();
    if (mode <= 1)
        return t.isEmpty() ? QStringList{} : QStringList{t};
    return t.simplified().split(u' ', Qt::SkipEmptyParts);
}

QString HadeethPageText(const QString &shownText, const PageHeadings *headings, const QStringList &marked)
{
    QString text = shownText.toHtmlEscaped();
    for (const QString &w : marked)
        MarkString(text, w);
    // Pairs go before single line feeds; the other way round each pair would leave a stray
    // carriage return.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    text.replace(u'\n', QStringLiteral("<br>"));
    QStringList lines{
        QStringLiteral("<html>"), QStringLiteral("<Head>"),
        QStringLiteral("        <meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1256\">"),
        QStringLiteral("</Head>"), QStringLiteral("<body bgcolor=#FEF4EB>")};
    if (headings) {
        lines << QStringLiteral("<center><font color=green size=6>");
        QStringList caps{headings->book, headings->author};
        caps += headings->path;
        while (caps.size() < 6)
            caps << QString();
        for (int i = 0; i < 5; ++i)
            lines << caps[i].toHtmlEscaped() + QStringLiteral("<br>");
        lines << caps[5].toHtmlEscaped() + QStringLiteral("</font><br><br><br>");
    }
    lines << QStringLiteral("<p class=MsoNormal dir=RTL style='text-align:right;direction:rtl;unicode-bidi:embed '>")
          << QStringLiteral("<font color=blue size=4>") + text + QStringLiteral("</font></p>")
          << QStringLiteral("</center>") << QStringLiteral("</body>");
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QByteArray HadeethPage(const QString &shownText, const PageHeadings *headings, const QStringList &marked)
{
    return Platform::toAnsi(HadeethPageText(shownText, headings, marked));
}

QStringList PrintLines(const QString &paragraph)
{
    QStringList out;
    QString p = paragraph;
    const QString pad(10, u' ');
    while (!p.isEmpty()) {
        // Index 109 is the 110th character. A blank found there or later stays at the end of its
        // line, so one at 115 gives 116 characters; with none left the cut falls at 110, and 300
        // characters without blanks give 110, 110 and 80. A shorter rest is taken whole and ends
        // the loop.
        qsizetype n = p.indexOf(u' ', 109);
        if (n < 0)
            n = 110;
        else
            n += 1;
        out << pad + p.left(n) + pad;
        p = p.mid(n);
    }
    return out;
}

// --- the database ---------------------------------------------------------------------------------

BooksLibrary::BooksLibrary(QSqlDatabase books) : db_(std::move(books)) {}

bool BooksLibrary::isOpen() const { return db_.isValid() && db_.isOpen(); }

namespace {
QString oneLine(QString s)
{
    s.remove(u'\r');
    s.remove(u'\n');
    return s;
}
} // namespace

QList<Book> BooksLibrary::books(int first, int last) const
{
    QList<Book> out;
    if (!isOpen())
        return out;
    QSqlQuery q(db_);
    q.prepare(QStringLiteral("SELECT BookNo, name, Author FROM Books WHERE BookNo BETWEEN ? AND ? ORDER BY BookNo"));
    q.addBindValue(first);
    q.addBindValue(last);
    if (!q.exec())
        return out;
    while (q.next()) {
        // Dictionary numbers are skipped even when asked for, so books(800, 899) returns an empty
        // list.
        const int no = q.value(0).toInt();
        if (!IsDictionaryBook(no))
            out.append({no, oneLine(q.value(1).toString()), q.value(2).toString()});
    }
    return out;
}

Book BooksLibrary::book(int bookNo, bool *found) const
{
    Book b;
    b.bookNo = bookNo;
    QSqlQuery q(db_);
    q.prepare(QStringLiteral("SELECT name, Author FROM Books WHERE BookNo = ?"));
    q.addBindValue(bookNo);
    // Rows are counted to the end because found is true for exactly one row; with duplicates the
    // first row's values are still returned.
    int rows = 0;
    if (isOpen() && q.exec())
        while (q.next())
            if (++rows == 1) {
                b.name = oneLine(q.value(0).toString());
                b.author = q.value(1).toString();
            }
    if (found)
        *found = rows == 1;
    return b;
}

QList<BooksLibrary::Title> BooksLibrary::titles(int bookNo) const
{
    QList<Title> out;
    if (!isOpen())
        return out;
    QSqlQuery q(db_);
    q.prepare(QStringLiteral("SELECT TitleID, Title FROM Titles WHERE BookNo = ?"));
    q.addBindValue(bookNo);
    if (q.exec())
        while (q.next())
            out.append({q.value(0).toInt(), oneLine(q.value(1).toString())});
    return out;
}

QString BooksLibrary::titleDescription(int titleId, bool *found) const
{
    QSqlQuery q(db_);
    q.prepare(QStringLiteral("SELECT Description FROM Titles WHERE TitleID = ?"));
    q.addBindValue(titleId);
    int rows = 0;
    QString d;
    if (isOpen() && q.exec())
        while (q.next())
            if (++rows == 1)
                d = q.value(0).toString();
    if (found)
        *found = rows == 1;
    return d;
}

QList<Hit> BooksLibrary::unitsOfTitle(int titleId) const
{
    QList<Hit> out;
    if (!isOpen())
        return out;
    QSqlQuery q(db_);
    q.prepare(QStringLiteral("SELECT BookNo, HadeethID, Hadeeth FROM Hadeeths WHERE TitleID = ?"));
    q.addBindValue(titleId);
    if (q.exec())
        while (q.next())
            out.append({ResultKey(q.value(0).toInt(), q.value(1).toInt()),
                        ResultEntry(q.value(0).toInt(), q.value(2).toString())});
    return out;
}

QList<Hit> BooksLibrary::search(int mode, const QString &text, const QList<int> &tickedBooks, bool allTicked, int first,
                                int last, bool *ok) const
{
    QList<Hit> out;
    // Set to false up front so that each early return below reports failure.
    if (ok)
        *ok = false;
    if (!isOpen())
        return out;
    const Condition c = TextCondition(mode, text);
    QString books;
    // Text values come first and book values after them, as in the statement: mode 0 with "x" and
    // ticked books 3 and 12 binds "%x%", 3, 12.
    QVariantList params = c.params;
    if (allTicked) {
        books = QStringLiteral("BookNo BETWEEN ? AND ?");
        params << first << last;
    } else {
        QStringList tests;
        for (int b : tickedBooks) {
            tests << QStringLiteral("BookNo = ?");
            params << b;
        }
        books = u'(' + tests.join(QStringLiteral(" OR ")) + u')';
    }
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT BookNo, HadeethID, Hadeeth FROM Hadeeths WHERE ") + c.sql
                   + QStringLiteral(" AND ") + books + QStringLiteral(" ORDER BY BookNo, HadeethID")))
        return out;
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec())
        return out;
    while (q.next())
        out.append({ResultKey(q.value(0).toInt(), q.value(1).toInt()),
                    ResultEntry(q.value(0).toInt(), q.value(2).toString())});
    if (ok)
        *ok = true;
    return out;
}

QString BooksLibrary::unitText(qint32 key, bool *found) const
{
    QSqlQuery q(db_);
    q.prepare(QStringLiteral("SELECT Tashkeel, Hadeeth FROM Hadeeths WHERE BookNo = ? AND HadeethID = ?"));
    // Key 12000345 splits into book 12 and unit 345; unit numbers must stay below 1000000 for this
    // to hold.
    q.addBindValue(KeyBook(key));
    q.addBindValue(KeyUnit(key));
    int rows = 0;
    QString t;
    if (isOpen() && q.exec())
        while (q.next())
            if (++rows == 1)
                t = q.value(0).isNull() ? q.value(1).toString() : q.value(0).toString();
    if (found)
        *found = rows == 1;
    t.remove(u'$');
    t = t.trimmed();
    t.remove(u'\'');
    return t;
}

QStringList BooksLibrary::headingPath(qint32 key) const
{
    QStringList labels(4);
    if (!isOpen())
        return labels;
    QSqlQuery q(db_);
    q.prepare(QStringLiteral("SELECT t.BookNo, t.Vol, t.ktb, t.bab, t.subbab, t.Title FROM Titles t "
                             "JOIN Hadeeths h ON h.TitleID = t.TitleID WHERE h.BookNo = ? AND h.HadeethID = ?"));
    q.addBindValue(KeyBook(key));
    q.addBindValue(KeyUnit(key));
    if (!q.exec() || !q.next())
        return labels;
    // The values are copied out before q.next() is called again below, since that moves off this
    // row.
    const int book = q.value(0).toInt(), vol = q.value(1).toInt(), ktb = q.value(2).toInt(), bab = q.value(3).toInt(),
              subbab = q.value(4).toInt();
    const QString own = oneLine(q.value(5).toString());
    if (q.next())
        return labels; // not one heading
    // The deepest number that is not 0 sets the level: ktb 2, bab 5, subbab 0 gives depth 3, so
    // the unit's own title goes to labels[2]. Level 2 is then looked up with ktb = 2 and bab = 0,
    // level 1 with both 0. A level whose lookup finds no row or several stays empty.
    const int depth = subbab ? 4 : bab ? 3 : ktb ? 2 : 1;
    labels[depth - 1] = own;
    // the parents: the one row of the same book and volume whose lower numbers are 0
    auto parent = [&](int level) -> QString {
        QSqlQuery p(db_);
        QString sql = QStringLiteral("SELECT Title FROM Titles WHERE BookNo = ? AND Vol = ? AND ");
        QVariantList v{book, vol};
        if (level == 3) {
            sql += QStringLiteral("ktb = ? AND bab = ? AND subbab = 0");
            v << ktb << bab;
        } else if (level == 2) {
            sql += QStringLiteral("ktb = ? AND bab = 0");
            v << ktb;
        } else {
            sql += QStringLiteral("ktb = 0 AND bab = 0");
        }
        p.prepare(sql);
        for (const QVariant &x : v)
            p.addBindValue(x);
        if (!p.exec() || !p.next())
            return {};
        const QString t = oneLine(p.value(0).toString());
        return p.next() ? QString() : t;
    };
    for (int level = depth - 1; level >= 1; --level)
        labels[level - 1] = parent(level);
    return labels;
}

bool BooksLibrary::deleteBook(int bookNo)
{
    if (!isOpen() || !db_.transaction())
        return false;
    QSqlQuery q(db_);
    // The three deletions take effect together or are rolled back. Table names cannot be bound as
    // values, so they are put into the SQL from this fixed list. A book number without rows still
    // counts as success.
    for (const char *table : {"Titles", "Hadeeths", "Books"}) {
        if (!q.prepare(QStringLiteral("DELETE FROM %1 WHERE BookNo = ?").arg(QLatin1String(table)))) {
            db_.rollback();
            return false;
        }
        q.addBindValue(bookNo);
        if (!q.exec()) {
            db_.rollback();
            return false;
        }
    }
    return db_.commit();
}

} // namespace Library
