#pragma once
// The suras in Othmani characters: one WordprocessingML (Word 2003 XML) document per sura,
// QuranXML/001.xml to 114.xml in the program folder. A document that is not there is written from
// the Othmani text of the HolyQuran database the first time it is asked for. Marking a verse turns
// its black runs red and puts a tiny blue "@" after it; the document is handled as bytes, so
// everything else stays byte for byte.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace DataBase {
class Connection;
}

namespace Quran {

// The marker run placed after the marked verse.
inline const QByteArray OthmaniMarker = "<w:r><w:rPr><w:color w:val=\"0000FF\"/><w:sz w:val=\"8\"/><w:sz-cs "
                                        "w:val=\"8\"/><w:rtl/></w:rPr><w:t>@</w:t></w:r>";

// The sura document's path: folder/QuranXML/NNN.xml.
QString OthmaniFile(const QString &folder, int sura);

// A sura's document: the title, then every verse as a black run followed by its number; hidden
// symbols of the font "HQPB2" stand where the marking looks for a verse's marker place (F0C8) and
// its end (F0C7), and a black blank run follows each end sign, so that the marking, which colours
// up to the first run after the end sign, stops at the verse.
QByteArray OthmaniDocument(const QString &suraName, const QStringList &verses);

// A sura document that an earlier version of the program wrote without a run after each verse-end
// sign (its marking coloured the next verse too): it is written again.
bool IsUnseparatedOthmaniFile(const QString &file);

// Writes folder/QuranXML/NNN.xml from the HolyQuran database (Soras.SoraName, Quran.AiaOthmani in
// verse order) unless it is there already. False with the reason when the sura has no verses in
// the database or the file cannot be written.
bool EnsureOthmaniFile(DataBase::Connection *holyQuran, const QString &folder, int sura, QString *why = nullptr);

// The document with verse `verse` marked; false (and the document untouched) when the document
// has fewer verse-end signs than that.
bool MarkOthmaniText(QByteArray &doc, int verse);

// Marks the verse of the sura's document into folder/Quran.xml. False when the sura document
// cannot be read or holds no such verse (nothing is written then) or Quran.xml cannot be written.
bool MarkOthmaniAia(const QString &folder, int sura, int verse, QString *why = nullptr);

} // namespace Quran
