#pragma once
// The media chooser's catalogue (flash presentations, miracle presentations, videos in the
// lecture catalogue's row layout) and the media path of a chosen item; the universe slideshow.
#include <QList>
#include <QString>
#include <QStringList>

namespace Media {

struct VideoCatalogue {
    QStringList lstTitles; // the categories; position p from 2 on lists video category p - 1
    QStringList lstFlashs; // "file,title"
    QStringList lstIjaz;   // "stem title"
    QStringList lstVideos; // "NNN-GG-P title"
};
// The categories and their rows: "Videos.txt" (sections [Flash], [Ijaz], [Videos], one row a
// line, UTF-8) of the program folder when the user put one there, else the one that comes with
// the program.
VideoCatalogue BuiltInVideos();
VideoCatalogue ParseVideoCatalogue(const QString &text);
QStringList VideoCategories();

struct MediaItem {
    QString title;
    int value = 0; // -1 flash, -2 miracle, else the row's position in lstVideos
};
QList<MediaItem> ItemsOf(const VideoCatalogue &c, int category);

struct MediaFolders {
    QString videos, flash, program;
};
// The files that are there but that no row names get a row of their own, titled by their file
// name: a video "Videos/NNN-GG-P.rm" under its category GG, a presentation "Flash/NAME.exe".
void AddFoundMedia(VideoCatalogue &c, const MediaFolders &folders);
// What the items list says when the category lists nothing: which content is missing and the
// folder it goes in.
QString NothingListedText(int category, const MediaFolders &folders, bool arabic);
// The path an item opens; position: the item's position in the chosen category.
QString MediaPath(const VideoCatalogue &c, const MediaItem &item, int position, const MediaFolders &folders);
// Flash presentations are Windows programs: they are never run here.
bool IsFlashProgram(const QString &path);

// The slideshow of ten pictures: position 0 before the first, then 1 to 10.
struct UniversePicture {
    QString english, arabic;
};
const QList<UniversePicture> &UniversePictures();
class UniverseShow {
public:
    int position = 0;
    bool timerOn = true; // the two-second step
    void step();         // the timer's step, and Next
    void next();         // a hand step: the timer stops
    void prev();
    void autoPlay() { timerOn = true; }
    QString caption(bool arabic) const;
};

} // namespace Media
