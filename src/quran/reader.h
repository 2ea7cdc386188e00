#pragma once
// The Quran reader's state and handlers apart from its widgets: the start and end pickers, the
// hizb list, the three displays (rules, verse text, page picture), the one routine that moves the
// reader to a verse with its single-owner lock, the page keys and the page click, the marks of
// the current verse, and the verse-by-verse recitation with its repeats, opening and closing
// clips, pause, page follower and the completion prayer. The window shows this model and hands
// its events here; sound, settings, boxes and the program folder come through ReaderHost.
#include "quran/readerpage.h"
#include "quran/tafsir.h"

#include "platform/system/timerhub.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>

namespace DataBase {
class Connection;
}

namespace Quran {

class QuranText;

// The first verse (sura × 1000 + verse) of each of the 60 hizbs of the standard print.
extern const std::array<int, 60> HizbStarts;
// The hizb list's caption of hizb k (1 to 60): " الحزب k", and for odd k "  جزء  " with its juz.
QString HizbCaption(int k);
// The hizb starts as the page-picture database stores them (`QuranIndex`.`Hizb`); the built-in
// list when the database is closed or has no such column.
std::array<int, 60> ReadHizbStarts(DataBase::Connection *pictures);

// What the reader needs from the rest of the program; implemented where the program is wired.
class ReaderHost {
public:
    virtual ~ReaderHost() = default;
    virtual bool arabic() const = 0;
    virtual QString programFolder() const = 0;
    // The verse database (reading text, recordings) and the page-picture database; null or
    // closed when missing.
    virtual DataBase::Connection *holyQuran() const = 0;
    virtual DataBase::Connection *quranPic() const = 0;
    // Sura names as the interface shows them and the verse counts read at start-up.
    virtual QString suraName(int sura) const = 0;
    virtual int verseCount(int sura) const = 0;
    // The per-user settings store, section "Settings".
    virtual QString setting(const QString &key, const QString &fallback) const = 0;
    virtual void saveSetting(const QString &key, const QString &value) = 0;

    // The program's one player. Play returns when the file has played or was stopped.
    virtual void Play(const QString &file) = 0;
    virtual void StopMP3() = 0;
    virtual void PauseMP3() = 0;
    virtual void ResumeMP3() = 0;
    virtual bool PlayerBusy() const = 0;
    virtual bool PlayStopped() const = 0;
    virtual void setPlayStopped(bool on) = 0;
    virtual void setQuranPlaying(bool on) = 0;
    // How much of the sound playing has been heard, 0 to 100.
    virtual int playedPercent() const = 0;
    // Lets window events run; waits ms first when given.
    virtual void doEvents(int ms = 0) = 0;

    // The main window's status line.
    virtual void status(const QString &text) = 0;
    // The themed box (scheme, button set, icon); its answer (6 first button, 7 second).
    virtual int ask(const QString &prompt, int scheme, int buttons, int icon, const QString &title) = 0;
    virtual bool openUrl(const QString &url) = 0;
    virtual QString mirrorSite() const = 0;
    // Offers a missing content pack ("Doaa").
    virtual void offerPack(const QString &name) = 0;
    virtual void openSearch() = 0;
    // The stored text is the unrevised one: the search window offers its revision.
    virtual void offerTextRevision() = 0;
    // The books database with the tafsir books, and the list of those books read at start-up
    // ("number,name" each); none where the program has no books.
    virtual DataBase::Connection *books() const { return nullptr; }
    virtual QStringList tafsirBooks() const { return {}; }
    // The Quran-text database's whole-sura texts, which the text check compares with.
    virtual QuranText *quranText() const { return nullptr; }
};

// The window, told when the model changed while a long action runs.
class ReaderView {
public:
    virtual ~ReaderView() = default;
    virtual void showModel() = 0;
    // Closes the window (the deferred unload).
    virtual void unload() = 0;
};

enum class Display { None = -1, Rules = 0, Text = 1, Page = 2 };

class ReaderModel {
public:
    explicit ReaderModel(ReaderHost &host);
    ~ReaderModel();
    ReaderModel(const ReaderModel &) = delete;
    ReaderModel &operator=(const ReaderModel &) = delete;

    void setView(ReaderView *view) { view_ = view; }
    ReaderView *view() const { return view_; }

    struct Entry {
        QString text;
        int key = 0;
    };

    // ---- controls ------------------------------------------------------------------------------
    QList<Entry> QSoras1, QSoras2; // key: sura number
    int QSoras1Index = -1, QSoras2Index = -1;
    QStringList qAia1, qAia2; // verse numbers
    int qAia1Index = -1, qAia2Index = -1;
    QList<Entry> cmbParts; // key: the hizb's first verse
    int cmbPartsIndex = -1;
    int CmbTimesIndex = 0; // "1" .. "99"
    bool chkBismila = true, chkRepeat = false, chkGroupRepeat = false;
    bool chkBackground = false; // blue background: inverted marks
    Display opDisplay = Display::None;
    bool Web = false, qPicVisible = false, qTextVisible = false; // which display shows
    bool pageKeysEnabled = false;                                // page box and the page, position and sura bars
    bool cmbBookEnabled = true, cmbPartsEnabled = true;

    int VScroll = 0;    // 0 .. 600
    int pictureTop = 0; // the page picture's top inside its frame
    int HScrollSora = 1, HScrollAya = 1, qPages = 1;
    QString txtPageNo = QStringLiteral("1");
    QString LSoraNo, LSoraCount, curSora;
    QString qText, OText;
    bool OTextRightToLeft = true;
    QImage page;  // the page picture with the current verse marked
    QImage title; // the sura's title picture

    bool Reciting = false;    // cmdRead shows "Stop"
    bool DoaaPlaying = false; // cmdDoaa shows "Stop"

    // ---- state ---------------------------------------------------------------------------------
    bool Loading = false, Positioning = false;
    bool PictureMode = false, HighlightOn = true, Paused = false;
    bool ClosePending = false, ContinueCheck = false;
    bool Minimised = false; // the window is minimised: positioning leaves the pictures alone
    int CurAya = 0, AyaFirstLine = 0, AyaLines = 0;
    int positionings = 0; // moves to a verse since the load
    QString LoadStatus;
    Platform::HubTimer chkLines{QStringLiteral("frmHolyQuran.chkLines")}; // page follower, 1 s
    Platform::HubTimer Timer1{QStringLiteral("frmHolyQuran.Timer1")};     // deferred unload, 500 ms

    // ---- the navigation lock ---------------------------------------------------------------------
    bool MasterLock(int owner);
    void MasterRelease(int owner);
    bool MasterCheck(int owner) const { return masterOwner_ == owner; }
    int masterOwner() const { return masterOwner_; }

    // ---- load and displays -----------------------------------------------------------------------
    void Form_Load();
    void PicKeys(bool mode);
    void SetDisplayMode(int mode);
    void opDisplay_Click(int index);
    void cmdOthmani_Click();
    void cmdSearch_Click();
    void chkBackground_Click(bool checked);

    // ---- navigation ------------------------------------------------------------------------------
    void SetCurSora(int sura, int verse);
    void selectQSoras1(int index); // as a user's choice: runs its handler when it changes
    void selectqAia1(int index);
    void selectQSoras2(int index);
    void selectqAia2(int index) { qAia2Index = index; }
    void selectCmbParts(int index);
    void QSoras1_Click();
    void QSoras2_Click();
    void qAia1_Click();
    void SelectAya(int sura, int verse);
    void GoToPage(int page);
    void qPages_Change(int value);
    void txtPageNo_Change(const QString &text);
    void HScrollSora_Change(int value);
    void HScrollAya_Change(int value);
    void VScroll_Change(int value);
    void img_MouseDown(int x, int y);
    void img_DblClick();
    // The feedback labels of the three bars, for their value (also while dragged).
    QString Label4(int value) const;
    QString Label5(int value) const;
    QString Label6(int value) const;

    // ---- recitation ------------------------------------------------------------------------------
    void cmdRead_Click();
    void cmdPause_Click();
    void cmdDoaa_Click();
    void chkRepeat_Click(bool checked);
    void chkGroupRepeat_Click(bool checked);
    void chkLines_Timer();
    int times() const { return CmbTimesIndex + 1; }

    // ---- closing ---------------------------------------------------------------------------------
    void imgClose_Click();
    void Timer1_Timer();
    // False while a sound plays: the window stays.
    bool QueryUnload() const;

    // ---- the tafsir box and the rules pages ------------------------------------------------------
    Tafsir tafsir{nullptr}; // cmbBook, cmbTitle, HList
    int AhkamIndex = -1;    // the rules page chosen (0 to 8), -1 none yet
    QString rulesPage;      // the file the rules view shows ($x$.html); empty: none
    QString rulesMissing;   // what the rules view says when the page is not installed
    // The tafsir of a verse from the chosen book; empty while no book is chosen.
    QString getText(int sura, int verse);
    void cmbBook_Click(int index);
    void AhkamOP_Click(int index);
    void cmdRules_Click();
    // Writes ot.html in the program folder and hands it to the browser.
    void OText_DblClick();

    QString picFolder() const;

private:
    void fillSuras();
    void show();
    void status(const QString &arabic, const QString &english);
    bool placeOf(int sura, int verse, VersePlace &place);
    void ShowPage(int page);
    void ShowSoraTitle(int sura);
    void HighlightAya(const VersePlace &place);
    void fillVerseText(int sura, int verse);
    void recite();
    void playVerse(int sura, int verse);
    bool pictures() const;
    bool holy() const;
    // Some verse of the verse database has its recording.
    bool anyRecording() const;

    ReaderHost &host_;
    ReaderView *view_ = nullptr;
    int masterOwner_ = 0;
    QImage plainPage_; // the page as stored, before the mark
    int shownPage_ = 0;
};

} // namespace Quran
