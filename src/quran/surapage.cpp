/*
 * Builds the HTML page of one sura from a template kept in the Quran database and writes it, with
 * the template's pictures, into a folder. ViewSora reads the templates and the sura, has
 * BuildSuraPage fill in the placeholders and colour the wanted verse, then saves the page and
 * after it the pictures. Verse positions count from 1 and leave out the sajda signs, so they are
 * converted to indexes of the stored text before it is cut.
 */
#include "quran/surapage.h"

#include "core/database/recordset.h"
#include "platform/system/savefile.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

namespace Quran {

// Refuses names that could lead out of the picture folder or that hold control characters:
// "../a.gif" fails on its slash, ".." by itself. The limit of 255 counts UTF-16 units, not bytes.
bool PlainFileName(const QString &name)
{
    if (name.isEmpty() || name == u'.' || name == QLatin1String("..") || name.size() > 255)
        return false;
    for (QChar c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

namespace {

QString escaped(const QString &s) { return s.toHtmlEscaped(); }

// The stored text's position of a character counted in the text without its signs.
qsizetype storedIndex(const QString &stored, qint32 plainPos)
{
    // Signs are stepped over whole without being counted. In a text without signs, position 3
    // gives index 2; a sign before that character adds its own length to the result. A position
    // below 1 or past the end gives -1.
    qsizetype plain = 0;
    for (qsizetype i = 0; i < stored.size();) {
        if (stored.mid(i, SajdaSign.size()) == SajdaSign) {
            i += SajdaSign.size();
            continue;
        }
        ++plain;
        if (plain == plainPos)
            return i;
        ++i;
    }
    return -1;
}

} // namespace

QString BuildSuraPage(const QString &templ, const SuraRow &row, qint32 first, qint32 last, bool justify)
{
    QString page = templ;
    if (justify)
        page.replace(QStringLiteral("dir=\"rtl\""), JustifiedDir);
    QString text;
    // A range is marked only if it starts at 1 or later and ends after its start; otherwise, or
    // when a position is not found, the whole text goes in unmarked.
    const qsizetype a = first >= 1 && first < last ? storedIndex(row.Sora, first) : -1;
    const qsizetype b = a >= 0 ? storedIndex(row.Sora, last) : -1;
    if (a >= 0 && b >= a) {
        // The text is cut first and each piece escaped by itself, because escaping lengthens it
        // and would shift the indexes. The end is inclusive: positions 5 to 9 without signs give a
        // = 4 and b = 8, so five characters are coloured.
        text = escaped(row.Sora.left(a)) + QStringLiteral("<a name=\"FoundAia\"> </a><Font color=red>")
            + escaped(row.Sora.mid(a, b - a + 1)) + QStringLiteral("</FONT>") + escaped(row.Sora.mid(b + 1));
    } else {
        text = escaped(row.Sora);
    }
    page.replace(QStringLiteral("Quran-Text"), text);
    page.replace(QStringLiteral("Sura-Name"), escaped(row.SoraName));
    page.replace(QStringLiteral("Sura-No"), QString::number(row.SoraNo) + QStringLiteral(" سورة رقم "));
    page.replace(QStringLiteral("Sura-Count"), QString::number(row.SoraCount) + QStringLiteral(" واياتها "));
    return page;
}

SuraPageResult ViewSora(QuranText &quran, int sura, qint32 first, qint32 last, bool justify, const QString &folder)
{
    SuraPageResult r;
    if (!quran.isOpen()) {
        r.error = QStringLiteral("The Quran database is not open");
        return r;
    }
    const QSqlDatabase db = quran.connection()->db();
    QStringList templates;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // the templates in their stored order: the first for most suras, the second for 1 and 9
        if (q.exec(QStringLiteral("SELECT html FROM htmlpages ORDER BY rowid")))
            while (q.next())
                templates << q.value(0).toString();
    }
    SuraRow row;
    if (!quran.Sura(sura, row)) {
        r.error = QStringLiteral("Sura %1 is not in the Quran database").arg(sura);
        return r;
    }
    const int which = row.SoraNo == 1 || row.SoraNo == 9 ? 1 : 0;
    // Covers both an empty list, which a failed query also leaves, and a single template when sura
    // 1 or 9 needs the second.
    if (templates.size() <= which) {
        r.error = QStringLiteral("The Quran database holds no page template");
        return r;
    }
    const QString page = BuildSuraPage(templates.at(which), row, first, last, justify);
    if (first >= 1 && first < last)
        r.anchor = QStringLiteral("#FoundAia");

    r.file = QDir(folder).filePath(QStringLiteral("Quran.html"));
    QString crlf = page;
    // Existing CRLF pairs are reduced to LF first; otherwise their LF would be expanded again and
    // leave a doubled CR.
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    QString err;
    if (!Platform::saveWhole(r.file, crlf.toUtf8(), &err)) {
        r.error = QStringLiteral("%1: %2").arg(r.file, err);
        return r;
    }
    // Success depends on the page alone. Pictures that are refused or cannot be saved are listed
    // in skippedPictures, and the page still counts as written.
    r.ok = true;

    // the pictures the templates refer to; a name that is not a plain file name is never used
    QDir dir(folder);
    Platform::makeFolder(dir.filePath(QStringLiteral("index_files")));
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (q.exec(QStringLiteral("SELECT picName, picbody FROM htmlimages ORDER BY rowid"))) {
        while (q.next()) {
            const QString name = q.value(0).toString();
            if (!PlainFileName(name)) {
                r.skippedPictures << name;
                continue;
            }
            if (!Platform::saveWhole(dir.filePath(QStringLiteral("index_files/") + name), q.value(1).toByteArray()))
                r.skippedPictures << name;
        }
    }
    return r;
}

} // namespace Quran
