#pragma once
// Entries that sit between the databases and the windows: the word look-up that outside
// requests send to the dictionary window, and one picture row of the slide show.
#include <QImage>
#include <QString>
#include <QPointer>
#include <QStringList>

#include <memory>

namespace Platform {
class Lane;
}

namespace DataBase {
class Recordset;

// What the dictionary window offers to the look-up; the program gives it to the look-ups
// (Lookups::setDictionary) when the dictionary's window class exists.
class Dictionary {
public:
    virtual ~Dictionary() = default;
    virtual void show() = 0;  // show (loading it if needed), normal window state
    virtual bool ready() = 0; // the window has finished loading
    // put the word into the search box, choose the direction (0 Arabic to English, 1 English
    // to Arabic) and run the search command
    virtual void search(const QString &word, int direction) = 0;
    virtual void bringToFront() = 0; // focus, front of the window order, topmost
};

inline constexpr int MaxQueuedLookups = 32;            // words
inline constexpr int MaxQueuedLookupChars = 64 * 1024; // characters of all queued words together

// The words outside requests send to the dictionary window, owned by the automation's wiring.
// Until a dictionary is given, looked-up words wait in a queue and are searched, in order, as
// soon as it is: a look-up is never lost for want of the window, only held. The queue is
// bounded (outside clients fill it): a word that would pass either bound is dropped, and the
// drop logged.
class Lookups {
public:
    Lookups();
    ~Lookups();
    Lookups(const Lookups &) = delete;
    Lookups &operator=(const Lookups &) = delete;

    // Gives the dictionary (not owned; nullptr takes it away) and searches the waiting words with it.
    void setDictionary(Dictionary *dictionary);
    // The dictionary given, or nullptr.
    Dictionary *dictionary() const { return window_; }
    // Takes the dictionary away and forgets the waiting words.
    void clearDictionary();
    QStringList queued() const { return queue_; }
    // How long a look-up waits for the window to be ready (milliseconds).
    void setWaitLimit(int ms) { waitLimit_ = ms; }

    // Searches the first word of the text in the dictionary window. Look-ups run one at a time in
    // the order asked, never one inside another: a look-up whose window is still loading goes on
    // from a timer once it is ready (or its wait is over), and the next one waits for it.
    void LookupWord(const QString &word);

private:
    void lookUp(const QString &word);

    Dictionary *window_ = nullptr;
    QStringList queue_;
    int waitLimit_ = 10000;
    // one look-up at a time, in the order asked: a word that comes while another look-up runs
    // or waits for its window waits for its turn instead of running inside it
    std::unique_ptr<Platform::Lane> lane_;
    QPointer<QObject> poll_; // the wait of the running look-up for its window, if any
};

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
