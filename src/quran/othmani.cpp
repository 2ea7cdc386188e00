/*
 * Keeps one Word XML document per sura on disk and produces from it a copy in which a single verse
 * stands out. EnsureOthmaniFile has to come first, since it builds a missing or unusable sura
 * document from the database; MarkOthmaniAia then reads that document and saves the marked copy
 * under another name. The builder and the marker never parse XML: they agree on exact byte
 * strings, namely the run tag, the black colour value and two hidden font signs. A change to any
 * of these in OthmaniDocument has to be matched in MarkOthmaniText.
 */
#include "quran/othmani.h"

#include "core/database/recordset.h"
#include "platform/system/savefile.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

namespace Quran {

namespace {
// The closing quote after the code is left off, so needle("w:", "F0C7") gives w:font="HQPB2"
// w:char="F0C7 and matches whatever follows the code. The attributes must stand in this order,
// font before char, with one blank between them.
QByteArray needle(const char *prefix, const char *code)
{
    return QByteArray(prefix) + "font=\"HQPB2\" " + prefix + "char=\"" + code;
}

// A cached sura is used again only when it is whole: a save cut short by a full disk in an older
// version left files that end in the middle of a tag.
bool wholeDocument(const QString &file)
{
    QFile f(file);
    // A file under 64 bytes cannot be whole, and the seek below would get a negative position.
    if (!f.open(QIODevice::ReadOnly) || f.size() < 64)
        return false;
    f.seek(f.size() - 64);
    // Trimming lets the line end after the closing tag pass.
    return f.read(64).trimmed().endsWith("</w:wordDocument>");
}
} // namespace

QString OthmaniFile(const QString &folder, int sura)
{
    // The number is padded to three digits, so sura 7 becomes QuranXML/007.xml.
    return QDir(folder).filePath(QStringLiteral("QuranXML/%1.xml").arg(sura, 3, 10, QLatin1Char('0')));
}

QByteArray OthmaniDocument(const QString &suraName, const QStringList &verses)
{
    // The colour 000000 is what the marking searches for and replaces; a verse run in another
    // colour would stay unmarked.
    const QString rpr =
        QStringLiteral("<w:rPr><w:rFonts w:ascii=\"Amiri Quran\" w:h-ansi=\"Amiri Quran\" w:cs=\"Amiri Quran\"/>"
                       "<w:color w:val=\"000000\"/><w:sz w:val=\"40\"/><w:sz-cs w:val=\"40\"/><w:rtl/></w:rPr>");
    // These sign runs are hidden and carry no colour, so the marking finds them but never
    // recolours them.
    const auto sym = [](const char *code) {
        return QStringLiteral("<w:r><w:rPr><w:vanish/></w:rPr><w:sym w:font=\"HQPB2\" w:char=\"%1\"/></w:r>")
            .arg(QLatin1String(code));
    };
    QString d =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<?mso-application progid=\"Word.Document\"?>\n"
                       "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\" "
                       "xmlns:wx=\"http://schemas.microsoft.com/office/word/2003/auxHint\" xml:space=\"preserve\">\n"
                       "<w:body>\n<w:p><w:pPr><w:bidi/><w:jc w:val=\"center\"/></w:pPr><w:r><w:t>")
        + (QStringLiteral("سورة ") + suraName).toHtmlEscaped()
        + QStringLiteral("</w:t></w:r></w:p>\n<w:p><w:pPr><w:bidi/><w:jc w:val=\"both\"/></w:pPr>\n");
    // the run after a verse-end sign, which the marking colours with its verse
    const QString separator = QStringLiteral("<w:r>") + rpr + QStringLiteral("<w:t> </w:t></w:r>");
    for (qsizetype i = 0; i < verses.size(); ++i) {
        QString number = QString::number(i + 1);
        // Each digit moves to the Arabic-Indic block by its value: verse 12 becomes U+0661 U+0662.
        for (QChar &c : number)
            c = QChar(0x0660 + (c.unicode() - u'0'));
        // The order is verse text, F0C8, the number in ornate brackets, F0C7, then the separator.
        // Verse text is escaped, so a "<" in it cannot be taken for a tag.
        d += QStringLiteral("<w:r>") + rpr + QStringLiteral("<w:t>") + verses[i].toHtmlEscaped()
            + QStringLiteral(" </w:t></w:r>") + sym("F0C8") + QStringLiteral("<w:r>") + rpr + QStringLiteral("<w:t>")
            + QChar(0xFD3F) + number + QChar(0xFD3E) + QStringLiteral(" </w:t></w:r>") + sym("F0C7") + separator
            + u'\n';
    }
    d += QStringLiteral("</w:p>\n<w:sectPr><w:bidi/></w:sectPr>\n</w:body>\n</w:wordDocument>\n");
    return d.toUtf8();
}

bool IsUnseparatedOthmaniFile(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray doc = f.readAll();
    // The first test limits this to documents in the font written above. The second finds an end
    // sign's run followed directly by a line feed; OthmaniDocument puts the separator run between
    // the two, so its own output does not match.
    return doc.contains("w:cs=\"Amiri Quran\"") && doc.contains("w:char=\"F0C7\"/></w:r>\n");
}

bool EnsureOthmaniFile(DataBase::Connection *holyQuran, const QString &folder, int sura, QString *why)
{
    const QString file = OthmaniFile(folder, sura);
    // The database is read only when this test fails, so changed verse text does not reach a sura
    // document that is already whole.
    if (wholeDocument(file) && !IsUnseparatedOthmaniFile(file))
        return true;
    QStringList verses;
    QString name;
    if (holyQuran && holyQuran->isOpen()) {
        QSqlQuery q(holyQuran->db());
        q.prepare(QStringLiteral("SELECT AiaOthmani FROM Quran WHERE SoraNo = ? ORDER BY AiaNo"));
        q.addBindValue(sura);
        // A failed query leaves the list empty and ends in the same refusal as a sura without
        // verses, with the file path as the reason.
        if (q.exec())
            while (q.next())
                verses << q.value(0).toString();
        q.prepare(QStringLiteral("SELECT SoraName FROM Soras WHERE SoraNo = ?"));
        q.addBindValue(sura);
        // A missing name does not stop the writing; the title then holds only the word for sura.
        if (q.exec() && q.next())
            name = q.value(0).toString();
    }
    if (verses.isEmpty()) {
        if (why)
            *why = file;
        return false;
    }
    Platform::makeFolder(QDir(folder).filePath(QStringLiteral("QuranXML")));
    QString err;
    if (!Platform::saveWhole(file, OthmaniDocument(name, verses), &err)) {
        if (why)
            *why = QStringLiteral("%1: %2").arg(file, err);
        return false;
    }
    return true;
}

bool MarkOthmaniText(QByteArray &doc, int verse)
{
    // The signs may carry the prefix w: or wx:, and the document's own end signs decide which one
    // is counted.
    const QByteArray endW = needle("w:", "F0C7"), endWx = needle("wx:", "F0C7");
    const QByteArray &end = doc.contains(endW) ? endW : endWx;
    qsizetype s = -1, e = 0;
    // Each pass takes the first run after the previous end sign and then the next end sign, so s
    // and e enclose the verse when the loop ends. A verse below 1 counts as 1. Both failure exits
    // lie before the first change to the document.
    for (int i = 0; i < std::max(verse, 1); ++i) {
        s = doc.indexOf("<w:r>", e);
        if (s < 0)
            return false;
        e = doc.indexOf(end, s);
        if (e < 0)
            return false;
    }
    // the verse's runs turn red, up to and including the first colour after its end sign
    for (qsizetype c = doc.indexOf("000000", s); c >= 0; c = doc.indexOf("000000", c + 6)) {
        // Old and new colour are both six bytes long, so e stays valid while the text is changed.
        // For verse 2 of a document built here, four values change: the blank run after verse 1,
        // the text, the number and the blank run after verse 2.
        doc.replace(c, 6, "FF0000");
        if (c > e)
            break;
    }
    qsizetype f = doc.indexOf(needle("w:", "F0C8"), s);
    if (f < 0)
        f = doc.indexOf(needle("wx:", "F0C8"), s);
    const qsizetype r = doc.indexOf("</w:r>", std::max<qsizetype>(f, 0));
    // The marker goes in after the colouring because it lengthens the document and would shift the
    // end position that the loop compares with.
    if (r >= 0)
        doc.insert(r, OthmaniMarker);
    return true;
}

bool MarkOthmaniAia(const QString &folder, int sura, int verse, QString *why)
{
    QFile in(OthmaniFile(folder, sura));
    if (!in.open(QIODevice::ReadOnly)) {
        if (why)
            *why = QStringLiteral("%1: %2").arg(in.fileName(), in.errorString());
        return false;
    }
    QByteArray doc = in.readAll();
    in.close();
    if (!MarkOthmaniText(doc, verse)) {
        if (why)
            *why = QStringLiteral("%1: no verse %2").arg(in.fileName()).arg(verse);
        return false;
    }
    // The marked text gets its own file, so the sura document keeps its black runs and marks do
    // not pile up from one call to the next.
    const QString marked = QDir(folder).filePath(QStringLiteral("Quran.xml"));
    QString err;
    if (!Platform::saveWhole(marked, doc, &err)) {
        if (why)
            *why = QStringLiteral("%1: %2").arg(marked, err);
        return false;
    }
    return true;
}

} // namespace Quran
