#pragma once
// frmHadeeth: the books library window. Pick a category, browse a book heading by heading,
// search the texts, read one text with its book, author and heading path, open it as a page
// with the search words marked, print, and delete books. Its captions are Arabic only; its
// messages follow the interface language.
#include "library/hadith.h"
#include "library/libraryhost.h"

#include <QPointer>
#include "core/windows/skinnedwindow.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class frmHadeeth : public Common::SkinnedWindow {
    Q_OBJECT
public:
    static frmHadeeth *Open(Library::LibraryHost &host, QSqlDatabase books);
    static frmHadeeth *instance();

    frmHadeeth(Library::LibraryHost &host, QSqlDatabase books, QWidget *parent = nullptr);
    ~frmHadeeth() override;

    Library::BooksLibrary library;

    // A window laid out by itself: text buttons stand in the title bar for the pictures.
    QPushButton *imgClose = nullptr, *imgMinimize = nullptr;
    QLineEdit *HText = nullptr;
    QPushButton *cmdSearch = nullptr, *cmdPrint = nullptr, *cmdDel = nullptr, *cmdPrintText = nullptr;
    QComboBox *cmbSearch = nullptr, *cmbBook = nullptr, *cmbTitle = nullptr, *cmbTypes = nullptr;
    std::array<QListWidget *, 2> HList{};
    QLabel *LSahih = nullptr, *LAuthor = nullptr, *HCount = nullptr;
    std::array<QLabel *, 4> LTitle{};
    QPlainTextEdit *txtHadeeth = nullptr;
    QGroupBox *fBooks = nullptr;
    QListWidget *lstBooks = nullptr;
    QCheckBox *chkSort = nullptr, *chkLines = nullptr;
    std::array<QRadioButton *, 3> opWindow{};

    // Where printing goes: empty for the system's default printer, else a PDF file.
    QString printFile;
    int visibleList = 0;

    void Form_Load();
    void cmbTypes_Click();
    void FillBooks();
    void SelectAllBooks();
    void cmbBook_Click();
    void cmbTitle_Click();
    void cmdSearch_Click();
    void SearchHadeeth(const QString &text);
    void HList_Click(int list);
    void ClearDisplay();
    // Writes Hadeeth.html (with or without the heading lines); its path.
    QString WriteHadeethHtml(bool withHeadings);
    void ShowInBrowser();
    void ShowInWebView();
    void cmdPrint_Click();
    void cmdPrintText_Click();
    void cmdDel_Click();
    void chkSort_Click();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // The interface is Arabic.
    bool BooksInArabic() const { return host_.arabic(); }
    Library::LibraryHost &host_;
    void build();
    void addHits(const QList<Library::Hit> &hits);
    bool printLines(const QList<QPair<int, QString>> &lines); // font size, text
    void message(const QString &arabic, const QString &english, const QString &title);
    bool loading_ = false, filling_ = false;
    int first_ = 0, last_ = 9999;
};
