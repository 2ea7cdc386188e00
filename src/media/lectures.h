#pragma once
// The lecture browser's catalogue: lecturers, and lecture rows "NNN-LL-P title" (serial,
// lecturer, number of parts), read from a lecture CD's index files or from the catalogues that
// come with the program; the part files under the lecture location; the automatic advance from
// part to part.
#include <QList>
#include <QString>
#include <QStringList>

namespace Media {

struct Catalogue {
    QStringList Lecturers; // position = lecturer number; 0 the chants
    QStringList Files;     // catalogue rows
};

struct CatalogueRow {
    int serial = 0, lecturer = 0, parts = 0;
    QString title;
};
// Fixed positions: 1-3 serial, 5-6 lecturer, 8 parts, 10 on the title; numbers read as the
// digits they begin with (none: 0).
CatalogueRow ParseRow(const QString &row);

// Comma-separated records of the index files: a field ends at a comma or a line end, a field in
// double quotes may hold commas; blanks around a field go. Bytes in the Arabic code page.
QStringList SequentialFields(const QByteArray &bytes);

// "LC_Index.DAT" and "FL_Index.DAT" at the lecture location; false (out untouched) unless both
// are there.
bool ReadIndexFiles(const QString &location, Catalogue &out);
// The catalogues that come with the program: "CD2" the browser's own, "CD3" the chooser's; read
// from the installed data folder, where each is a pair of index files under Lectures-<name>.
Catalogue BuiltInCatalogue(const QString &name);

struct LectureItem {
    QString title;
    int value = 0; // serial x 10 + number of parts
};
QList<LectureItem> LecturesOf(const Catalogue &c, int lecturer);
// "NNN-LL-": the serial of value / 10 and the lecturer.
QString Stem(int value, int lecturer);
// The part's file under the lecture location: Lectures/Anasheed for the chants (lecturer "00"),
// else Lectures; the first of .rm, .mp3, .wma that exists, names matched case-blind; "" when none.
QString PartFile(const QString &location, const QString &stem, int part);
// The file whose presence says the lecture content is at the location.
QString LectureProbe(const QString &location);
// What the lecture windows say while no lecture is listed or recorded: what is missing and the
// folder it goes in (the lectures' location, or that none is chosen yet).
QString LecturesMissingText(const QString &location, bool arabic);

// What the end of a clip leads to.
struct Advance {
    enum Kind { Nothing, NextPart, AskPowerOff, Stop } kind = Nothing;
    int part = 0; // NextPart: the part (1-5) to load and play
};
// position and length of the clip; part: the chosen part (1-5); enabled: how many parts the
// lecture has; shutdown: power off after the last part.
Advance AfterClip(qint64 position, qint64 length, int part, int enabled, bool shutdown);
// The power-off question ("Leave Computer ON", OK / Cancel): only the user's own Cancel powers
// off; OK, closing the box and letting it time out leave the computer on.
bool PowerOffChosen(int answer);

} // namespace Media
