#pragma once
// frmDictionary: the Arabic / English dictionary window around the dictionary engine: the
// search box and its dictionary list, the found words and their meanings, the verbs, the
// online lookup, the user's own dictionary, the options and the speaking character.
#include "library/dictionaryengine.h"
#include "library/libraryhost.h"

#include <QPointer>
#include "core/windows/skinnedwindow.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QNetworkAccessManager;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTextBrowser;
class QTimer;
class QTreeWidget;
class SpeakingCharacter;

class frmDictionary : public Common::SkinnedWindow {
    Q_OBJECT
public:
    // The window, made and loaded on first use.
    static frmDictionary *Open(Library::LibraryHost &host, QSqlDatabase stories, QSqlDatabase books);
    static frmDictionary *instance();

    frmDictionary(Library::LibraryHost &host, QSqlDatabase stories, QSqlDatabase books, QWidget *parent = nullptr);
    ~frmDictionary() override;

    bool frmReady = false;
    bool Loading = false;
    Library::DictionaryEngine engine;

    // ---- controls --------------------------------------------------------------------------
    // A window laid out by itself: text buttons stand in the title bar for the pictures.
    QPushButton *imgClose = nullptr, *imgMinimize = nullptr;
    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr, *Frame4 = nullptr, *Frame5 = nullptr,
              *Frame6 = nullptr, *Frame7 = nullptr;
    QCheckBox *chkClipboard = nullptr, *chkFreeSearch = nullptr, *chkShowSpeaker = nullptr, *chkSearchMode = nullptr,
              *chkOnline = nullptr;
    QRadioButton *opMode[2] = {};
    QComboBox *cmbCharacter = nullptr, *cmbSpeaker = nullptr, *cmbLanguage = nullptr, *cmbDictionary = nullptr;
    QLabel *lCharacter = nullptr, *lSpeaker = nullptr, *lLanguage = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    QLineEdit *txtSearch = nullptr, *txtWord = nullptr;
    QPushButton *cmdSearch = nullptr, *chkMode = nullptr, *cmdUpdate = nullptr, *cmdDelete = nullptr,
                *cmdIndex = nullptr;
    QString cmdLanguage = QStringLiteral("E"); // the entry language: "E" Arabic entry, "ع" English
    QListWidget *lstSearch = nullptr, *lstResults = nullptr;
    QPlainTextEdit *txtResults = nullptr, *txtMeaning = nullptr;
    QTreeWidget *lvVerbs = nullptr;
    QLabel *lblNoVerbs = nullptr; // shown instead of an empty verbs list
    QTextBrowser *web = nullptr;
    QStackedWidget *middle = nullptr, *bottom = nullptr;
    QTimer *Timer3 = nullptr;
    SpeakingCharacter *character = nullptr;
    QString LastClipWord;
    QString onlineAddress; // the last address the online lookup asked for

    // ---- commands --------------------------------------------------------------------------
    void Form_Load();
    void cmdSearch_Click();
    void StartLocalSearch();
    void ClearResults();
    void CheckClipboard();
    void LookupOnline();
    void cmbDictionary_Click();
    void cmdLanguage_Click();
    void lstSearch_Click();
    void opMode_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdIndex_Click();
    void txtResults_DblClick();
    // The dictionary's Yes / No question (the host's box), in front of the window: 6 for Yes.
    // Another button set (0: "OK" alone) makes it a notice.
    int ask(const QString &prompt, const QString &title, int buttons = 4);
    // The built-in dictionaries' database is not installed: said once while the window is open.
    void tellNoDictionary();
    void applyLanguage();
    // The character speaks (and shows it when Show Speaker is ticked).
    void speak(const QString &text);
    void ApplySpeaker();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // The interface is Arabic.
    bool BooksInArabic() const { return host_.arabic(); }
    Library::LibraryHost &host_;
    void build();
    void showMeaningsCaption();
    void showWordsCaption();
    void showVerbsNotice();
    bool searching_ = false;
    bool toldNoDictionary_ = false;
    QNetworkAccessManager *net_ = nullptr;
};
