#pragma once
// The Quran search window's state and handlers apart from its widgets: the search modes, the sura
// and verse pickers (their positions kept in the settings store), the display mode, the result
// list with its counts, the double-click and whole-sura routing to the three views, the recite
// command and the maintainer panel. The window shows this model and forwards its events here;
// what leaves the Quran (the reader window, the desktop's viewer, boxes) goes through SearchHost.
#include "quran/fixes.h"
#include "quran/search.h"

#include <QUrl>

#include <array>

namespace Quran {

// The standard (Kufan) verse count of every sura, the window's hidden verse-count list.
extern const std::array<int, 114> StandardVerseCounts;

// What the window needs from the rest of the program; implemented where the program is wired.
class SearchHost {
public:
    virtual ~SearchHost() = default;
    virtual bool arabic() const = 0;
    virtual QString programFolder() const = 0;
    // The start-up's check of missing components has run: the sura list may load.
    virtual bool updatesChecked() const = 0;
    // The page-picture database is open.
    virtual bool pagePicturesOpen() const = 0;
    // The HolyQuran database (reading and Othmani texts); null or closed when it is missing.
    virtual DataBase::Connection *holyQuran() const = 0;
    // A stored sura name as the interface shows it (Latin letters with the English interface).
    virtual QString suraName(const QString &stored) const = 0;
    // The verse counts read at start-up (0 when no database gave them).
    virtual int verseCount(int sura) const = 0;
    virtual QString accessWord() const = 0;
    // Opens the reader window at the verse: on its page pictures when asked, else with its start
    // pickers on the verse.
    virtual void openReader(int sura, int verse, bool pagePictures) = 0;
    // Hands a file or page to the desktop (browser, document viewer, text editor).
    virtual bool openUrl(const QUrl &url) = 0;
    // Opens an Othmani sura document (Word 2003 XML) in a word processor that shows it; false when
    // the desktop has none (a text viewer would show its markup).
    virtual bool openWordDocument(const QString &file) { return openUrl(QUrl::fromLocalFile(file)); }
    // The program's themed box (scheme, button set, icon) and the plain report box.
    virtual void notice(const QString &prompt, int scheme, int buttons, int icon, const QString &title) = 0;
    virtual void report(const QString &prompt, const QString &title) = 0;
    // The stored-text revisions that each load runs before the sura list is read (once the
    // start-up's check has run); nothing where the program does not revise its text.
    virtual void reviseStoredText(QuranText &) {}
};

enum class DisplayMode { ScannedImages = 0, Othmani = 1, Html = 2 }; // the hidden cmbDisplay's index

// A verse a maintainer scan hands to the correction window.
struct ReviewRequest {
    int sura = 0;
    int verse = 0;
    QString search;        // the verse's search form (Quran.Aia)
    QString text;          // the vowelled verse, or its recorded correction
    bool recorded = false; // text is the correction recorded in Fixes
};
// The correction window's side of the scans: shows the verse and returns once the maintainer
// closed it; false when the scan must end (the search window or the program is closing).
class VerseReviewer {
public:
    virtual ~VerseReviewer() = default;
    virtual bool review(const ReviewRequest &request) = 0;
};

class SearchModel {
public:
    SearchModel(QuranText &quran, SearchHost &host);

    // ---- state the window shows ------------------------------------------------------------------
    struct Entry {
        QString text;
        qint32 key = 0;
    };
    QStringList cmbSearch; // the six modes
    int searchMode = 0;
    QList<Entry> QSoras; // sura picker; key = sura number
    int suraIndex = 0;
    QStringList qAia; // verse picker "1" .. count
    int verseIndex = 0;
    int opDisplay = 0; // 0 Windows characters, 1 Othmani, 2 scanned images
    DisplayMode cmbDisplay = DisplayMode::Html;
    bool chkRange = true;  // search the whole Quran
    bool chkFile = false;  // results also into Search.txt
    bool chkAlign = false; // justified sura page
    QList<Entry> QList_;   // results
    int selected = -1;
    QString txtVerses = QStringLiteral("0"), txtTimes = QStringLiteral("0"), QCount;
    bool enabled = true; // search, list, sura picker and whole-sura button
    bool panelOpen = false;
    bool loading = false;

    // maintainer panel
    int SelSoraNo = 0, SelAiaNo = 0;
    QString SelAiaText, txtAia;
    bool fixedRecorded = false; // LFixed red
    QString txtFromSora = QStringLiteral("1");

    // ---- handlers --------------------------------------------------------------------------------
    void Form_Load();
    void QSoras_Click(int index);
    void qAia_Click(int index);
    void opDisplay_Click(int index);
    // Runs the search; false when the text is blank (nothing happened).
    bool cmdSearchQuran_Click(const QString &text);
    void QList_DblClick();
    void cmdViewQuran_Click();
    void cmdPlay_Click();
    void lblSearch_Click();
    // The hidden key of the panel; true when it toggled.
    bool Label1_Click(const QByteArray &env, bool envSet);

    // maintainer tools
    void cmdAia_Click();
    void cmdCancel_Click() { txtAia = SelAiaText; }
    void cmdUpdate_Click();
    void cmdDel_Click();
    void cmdExtractFixes_Click();
    void cmdQuran_Click();
    // The comparison scan and the word scan from the sura in txtFromSora: every verse whose search
    // form does not match its vowelled text (and has no recorded correction), or whose text holds
    // the word, goes to the reviewer. The number of verses handed over; a start that is no sura
    // number, or an empty word, is said and nothing is scanned.
    int cmdCompare_Click();
    int cmdWord_Click(const QString &word);
    void setReviewer(VerseReviewer *reviewer) { reviewer_ = reviewer; }

    QString searchFile() const;

private:
    // Shows an Othmani document, or tells the user that nothing on the desktop can.
    void showOthmani(const QString &file);
    QuranText &quran_;
    SearchHost &host_;
    Fixes fixes_;
    SearchResult last_;
    VerseReviewer *reviewer_ = nullptr;
    // Walks the verses from txtFromSora; test says whether a verse goes to the reviewer.
    int scan(const std::function<std::optional<ReviewRequest>(int, int, const QString &, const QString &)> &test);
};

} // namespace Quran
