#pragma once
// Entries that sit between the databases and the windows: the word look-up that outside
// requests send to the dictionary window, and one picture row of the slide show.
#include <QImage>
#include <QString>
#include <QStringList>

namespace DataBase {
class Recordset;

// What the dictionary window offers to the look-up; the program installs it (setDictionary) when
// the dictionary's window class exists. Until then looked-up words wait in a queue and are
// searched, in order, as soon as it is installed: a look-up is never lost for want of the
// window, only held. The queue is bounded (outside clients fill it): a word that would pass
// either bound is dropped, and the drop logged.
class Dictionary {
public:
    virtual ~Dictionary() = default;
    virtual void show() = 0;   // show (loading it if needed), normal window state
    virtual bool ready() = 0;  // the window has finished loading
    // put the word into the search box, choose the direction (0 Arabic to English, 1 English
    // to Arabic) and run the search command
    virtual void search(const QString &word, int direction) = 0;
    virtual void bringToFront() = 0; // focus, front of the window order, topmost
};
// Installs the dictionary (not owned) and searches the waiting words with it.
void setDictionary(Dictionary *dictionary);
// The installed dictionary, or nullptr.
Dictionary *dictionary();
// Takes the dictionary away and forgets the waiting words.
void clearDictionary();
QStringList QueuedLookups();
inline constexpr int MaxQueuedLookups = 32;           // words
inline constexpr int MaxQueuedLookupChars = 64 * 1024; // characters of all queued words together
// How long the look-up waits for the window to be ready (milliseconds).
void setLookupWaitLimit(int ms);

// Searches the first word of the text in the dictionary window. Look-ups run one at a time in
// the order asked, never one inside another: a look-up whose window is still loading goes on
// from a timer once it is ready (or its wait is over), and the next one waits for it.
void LookupWord(const QString &word);

} // namespace DataBase

namespace Common {

// One picture row: its image and both names. False (and the report "read Image") when the row
// has no picture, or its bytes are no picture; nothing is changed then.
struct PictureRow {
    QImage image;
    QString arabicName;
    QString englishName;
};
bool ReadImage(DataBase::Recordset &rs, PictureRow &out);

} // namespace Common
