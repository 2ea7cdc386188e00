/*
 * Lets the user read and search a library of books held in an SQL database, then show or print
 * what was found. Hits reach the list by two routes: choosing a book and then one of its titles,
 * or searching the books ticked at the side. Either way a row carries a numeric key, and selecting
 * the row uses that key to load the text, book, author and headings. Two lists share one place,
 * one in the order given and one sorted, and visibleList says which is shown and filled. While
 * controls are loaded or refilled, loading_ and filling_ make some handlers ignore the signals
 * this causes.
 */
#include "library/windows/frmhadeeth.h"

#include "core/windows/windowregistry.h"
#include "library/windows/booksettings.h"
#include "library/libraryhost.h"
#include "platform/system/paths.h"
#include "platform/system/savefile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QUrl>
#include <QWindow>

namespace {

using Library::BookSetting;
using Library::SaveBookSetting;

// Captions the four heading labels carry until a hit supplies real headings; ClearDisplay puts
// them back. The loops over LTitle index this list with 0 to 3, so it must keep four entries.
const QStringList kTitleDefaults{QStringLiteral("الجزء"), QStringLiteral("الكتيب"), QStringLiteral("الباب"),
                                 QStringLiteral("الفصل")};

QString countText(int n) { return QStringLiteral(" نتيجة البحث ") + QString::number(n) + QStringLiteral(" حديث "); }

} // namespace

frmHadeeth *frmHadeeth::instance() { return Common::windows().find<frmHadeeth>(); }

// The host and database are used only when no window exists yet; with a window already open both
// arguments are ignored and that window is brought forward. A new window is registered before
// Form_Load runs.
frmHadeeth *frmHadeeth::Open(Library::LibraryHost &host, QSqlDatabase books)
{
    frmHadeeth *w = Common::windows().find<frmHadeeth>();
    if (!w) {
        w = new frmHadeeth(host, std::move(books));
        Common::windows().keep(w);
        w->Form_Load();
    }
    // Clears only the minimized bit, so other state flags, such as maximized, survive the restore.
    w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->show();
    w->raise();
    return w;
}

frmHadeeth::frmHadeeth(Library::LibraryHost &host, QSqlDatabase books, QWidget *parent)
    : SkinnedWindow(Frame{QStringLiteral("frmHadeeth"), QStringLiteral("Books And Hadeeth"), QSize(),
                          Qt::Tool | Qt::FramelessWindowHint, false, false}, // not in the task bar
                    parent),
      library(std::move(books)),
      host_(host)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setLayoutDirection(Qt::RightToLeft);
    build();
}

// Closing deletes the window (WA_DeleteOnClose), so its registration is dropped here; otherwise
// Open could find a pointer to a destroyed window.
frmHadeeth::~frmHadeeth() { Common::ForgetWindow(this); }

// Creates the controls first and connects most of the signals at the end, so filling the combo
// boxes here runs none of their handlers. Form_Load relies on this and starts the first fill
// itself.
void frmHadeeth::build()
{
    setStyleSheet(QStringLiteral("frmHadeeth{background:#F3EBDD;}"));
    resize(751, 449); // 11265 x 6735 twips
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 4, 6, 6);
    root->setSpacing(4);
    auto *bar = new QHBoxLayout;
    fCaption = new QLabel(QStringLiteral("Books And Hadeeth (Arabic Only - 800x600 pixel)"), this);
    fCaption->setObjectName(QStringLiteral("fCaption"));
    fCaption->setLayoutDirection(Qt::LeftToRight);
    fCaption->setStyleSheet(QStringLiteral("color:#5A3A10;font-style:italic;font-size:11pt"));
    imgMinimize = new QPushButton(QStringLiteral("_"), this);
    imgClose = new QPushButton(QStringLiteral("X"), this);
    for (QPushButton *b : {imgMinimize, imgClose}) {
        b->setFixedSize(22, 20);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(imgClose, &QPushButton::clicked, this, &QWidget::close);
    connect(imgMinimize, &QPushButton::clicked, this, &QWidget::showMinimized);
    bar->addWidget(fCaption, 1);
    bar->addWidget(imgMinimize);
    bar->addWidget(imgClose);
    root->addLayout(bar);

    auto *row1 = new QHBoxLayout;
    HText = new QLineEdit(this);
    HText->setObjectName(QStringLiteral("HText"));
    HText->setToolTip(QStringLiteral("يمكن استعمال + بدلا من الفراغ لتلازم مواقع الكلمات"));
    cmdSearch = new QPushButton(QStringLiteral("ابحث"), this);
    cmdSearch->setDefault(true);
    cmbSearch = new QComboBox(this);
    cmbSearch->addItems(Library::SearchModeCaptions());
    cmdPrint = new QPushButton(QStringLiteral("اطبع"), this);
    row1->addWidget(HText, 3);
    row1->addWidget(cmdSearch);
    row1->addWidget(cmbSearch, 1);
    row1->addWidget(cmdPrint);
    root->addLayout(row1);

    auto *row2 = new QHBoxLayout;
    cmbBook = new QComboBox(this);
    cmbTitle = new QComboBox(this);
    row2->addWidget(cmbBook, 1);
    row2->addWidget(cmbTitle, 2);
    root->addLayout(row2);

    auto *body = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    for (int i = 0; i < 2; ++i) {
        HList[i] = new QListWidget(this);
        HList[i]->setObjectName(QStringLiteral("HList%1").arg(i));
        // List 1 sorts rows by their text as they are inserted; list 0 keeps the order in which
        // the library returned them.
        HList[i]->setSortingEnabled(i == 1);
        left->addWidget(HList[i], 1);
        // The index is captured by value because both lists share one handler. The signal also
        // fires with row -1 when a list is cleared, which HList_Click ignores.
        connect(HList[i], &QListWidget::currentRowChanged, this, [this, i] { HList_Click(i); });
    }
    HList[1]->hide();
    HCount = new QLabel(this);
    HCount->setWordWrap(true);
    left->addWidget(HCount);
    auto *labels = new QGridLayout;
    LSahih = new QLabel(QStringLiteral("اسم الكتاب"), this);
    LAuthor = new QLabel(QStringLiteral("المؤلف"), this);
    labels->addWidget(LSahih, 0, 0);
    labels->addWidget(LAuthor, 0, 1);
    for (int i = 0; i < 4; ++i) {
        LTitle[i] = new QLabel(kTitleDefaults[i], this);
        LTitle[i]->setStyleSheet(QStringLiteral("color:#1F4E79"));
        // Places the four headings two by two under the book and author: i = 3 gives row 1 + 3 / 2
        // = 2 and column 3 % 2 = 1.
        labels->addWidget(LTitle[i], 1 + i / 2, i % 2);
    }
    for (QLabel *l : {LSahih, LAuthor})
        l->setStyleSheet(QStringLiteral("color:#7A1F1F;font-weight:bold"));
    left->addLayout(labels);
    txtHadeeth = new QPlainTextEdit(this);
    txtHadeeth->setObjectName(QStringLiteral("txtHadeeth"));
    txtHadeeth->setReadOnly(true);
    txtHadeeth->setFont(QFont(QStringLiteral("Amiri"), 12, QFont::Bold));
    txtHadeeth->setToolTip(QStringLiteral("Double Click to browse text انقر مرتين لتصفح النص"));
    // Mouse events of a text edit arrive at its viewport, so the filter must sit there and not on
    // the edit itself for eventFilter to see the double click.
    txtHadeeth->viewport()->installEventFilter(this);
    left->addWidget(txtHadeeth, 2);
    body->addLayout(left, 3);

    fBooks = new QGroupBox(QStringLiteral("اختر الكتب لغرض البحث"), this);
    auto *fb = new QVBoxLayout(fBooks);
    cmbTypes = new QComboBox(fBooks);
    // Rows are added in the order of Categories(), because FillBooks uses the row number as the
    // index into that same list.
    for (const Library::Category &c : Library::Categories())
        cmbTypes->addItem(c.caption, c.data);
    lstBooks = new QListWidget(fBooks);
    lstBooks->setObjectName(QStringLiteral("lstBooks"));
    cmdDel = new QPushButton(QStringLiteral("الغاء كتب"), fBooks);
    fb->addWidget(cmbTypes);
    fb->addWidget(lstBooks, 1);
    fb->addWidget(cmdDel);
    body->addWidget(fBooks, 1);
    root->addLayout(body, 1);

    auto *row3 = new QHBoxLayout;
    cmdPrintText = new QPushButton(QStringLiteral("اطبع النص"), this);
    chkSort = new QCheckBox(QStringLiteral("ترتيب تصاعدي"), this);
    chkLines = new QCheckBox(QStringLiteral("أسطر"), this);
    const QStringList opCaptions{QStringLiteral("بدون نافذة"), QStringLiteral("نافذة ويب"),
                                 QStringLiteral("نافذة مستكشف")};
    row3->addWidget(cmdPrintText);
    row3->addWidget(chkSort);
    row3->addWidget(chkLines);
    for (int i = 0; i < 3; ++i) {
        opWindow[i] = new QRadioButton(opCaptions[i], this);
        row3->addWidget(opWindow[i]);
        // Uses clicked rather than toggled, so setChecked in Form_Load does not write settings.
        // All three values are written on a click, which leaves exactly one of them "True".
        connect(opWindow[i], &QRadioButton::clicked, this, [this, i] {
            if (loading_)
                return;
            for (int k = 0; k < 3; ++k)
                SaveBookSetting(QStringLiteral("opWindow%1").arg(k),
                                k == i ? QStringLiteral("True") : QStringLiteral("False"));
        });
    }
    row3->addStretch(1);
    root->addLayout(row3);

    connect(cmdSearch, &QPushButton::clicked, this, &frmHadeeth::cmdSearch_Click);
    connect(HText, &QLineEdit::returnPressed, this, &frmHadeeth::cmdSearch_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmHadeeth::cmdPrint_Click);
    connect(cmdPrintText, &QPushButton::clicked, this, &frmHadeeth::cmdPrintText_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmHadeeth::cmdDel_Click);
    connect(cmbTypes, &QComboBox::currentIndexChanged, this, &frmHadeeth::cmbTypes_Click);
    connect(cmbBook, &QComboBox::currentIndexChanged, this, &frmHadeeth::cmbBook_Click);
    connect(cmbTitle, &QComboBox::currentIndexChanged, this, &frmHadeeth::cmbTitle_Click);
    // itemChanged fires for ticks made by code as well as by the user, hence the filling_ test.
    // Row 0 is the "select all" row, and it is made current first because SelectAllBooks does
    // nothing unless it is.
    connect(lstBooks, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (!filling_ && lstBooks->row(item) == 0) {
            lstBooks->setCurrentRow(0);
            SelectAllBooks();
        }
    });
    connect(chkSort, &QCheckBox::toggled, this, &frmHadeeth::chkSort_Click);
    connect(chkLines, &QCheckBox::toggled, this, [](bool on) {
        SaveBookSetting(QStringLiteral("chkLines"), on ? QStringLiteral("1") : QStringLiteral("0"));
    });
}

// Picks the wording by interface language. The title is passed on as given, so a caller that wants
// it translated must choose it beforehand.
void frmHadeeth::message(const QString &arabic, const QString &english, const QString &title)
{
    host_.box(BooksInArabic() ? arabic : english, 1, title);
}

// Sets the starting state: saved options, the first category's books, and a notice when no
// database is open. The order matters, because filling the category goes through ClearDisplay,
// which empties the text box.
void frmHadeeth::Form_Load()
{
    loading_ = true;
    visibleList = 0;
    // no disc serves the books: the count line names what is missing, or stays empty
    HCount->setText(library.isOpen() ? QString() : host_.booksNotInstalled(true));
    // The width is in Qt's logical pixels, so display scaling counts: 1280 physical pixels at 200%
    // are 640 here and bring up the message.
    if (const QScreen *screen = QGuiApplication::primaryScreen(); screen && screen->geometry().width() < 799)
        message(QStringLiteral("يجب تعديل حجم الشاشة ليصبح 800 . 600 على الاقل"),
                QStringLiteral("Screen resolution must be at least 800 x 600"),
                BooksInArabic() ? QStringLiteral("حجم الشاشة") : QStringLiteral("Screen Resolution"));
    // Signals are held so that restoring the saved value is not written straight back to the
    // settings by the toggled handler.
    chkLines->blockSignals(true);
    chkLines->setChecked(BookSetting(QStringLiteral("chkLines"), QStringLiteral("1")) == QLatin1String("1"));
    chkLines->blockSignals(false);
    // The buttons share a parent and so exclude one another: the last one that reads "True" wins.
    // With nothing stored, all three default to "True" and the choice ends on index 2.
    for (int i = 0; i < 3; ++i)
        if (BookSetting(QStringLiteral("opWindow%1").arg(i), QStringLiteral("True")) == QLatin1String("True"))
            opWindow[i]->setChecked(true);
    // Row 0 normally became current when build filled the box, and setting the same index again
    // emits no signal, so the handler is called directly in that case.
    if (cmbTypes->currentIndex() == 0)
        cmbTypes_Click();
    else
        cmbTypes->setCurrentIndex(0);
    // Must come after the category fill above, which would otherwise wipe this notice from the
    // text box.
    if (!library.isOpen()) {
        txtHadeeth->setPlainText(host_.booksNotInstalled(false));
        // nothing to search or print until a books database is installed
        for (QWidget *w : std::initializer_list<QWidget *>{HText, cmdSearch, cmdPrint, cmdPrintText})
            w->setEnabled(false);
    }
    loading_ = false;
}

// Clearing the list moves its current row to -1, but HList_Click returns when there is no current
// item, so the display stays blank. The hidden list is not touched.
void frmHadeeth::cmbTypes_Click()
{
    HList[visibleList]->clear();
    ClearDisplay();
    FillBooks();
}

// Rebuilds the book box and the tick list for the chosen category. Earlier ticks are lost and the
// search mode returns to its first entry. With no open database only the "select all" row is left.
void frmHadeeth::FillBooks()
{
    // Adding the first book entry makes it current and setting check states emits itemChanged; the
    // flag keeps cmbBook_Click and the tick handler from acting on half-filled lists.
    filling_ = true;
    cmbBook->clear();
    cmbTitle->clear();
    lstBooks->clear();
    auto *all = new QListWidgetItem(QStringLiteral("اختر الكل"), lstBooks);
    all->setFlags(all->flags() | Qt::ItemIsUserCheckable);
    all->setCheckState(Qt::Unchecked);
    cmbSearch->setCurrentIndex(0);
    // An index of -1 is raised to 0, and an index past the end yields a default Category instead
    // of failing. The range is kept in first_ and last_ because SearchHadeeth needs it again.
    const Library::Category c = Library::Categories().value(qMax(0, cmbTypes->currentIndex()));
    first_ = c.first;
    last_ = c.last;
    if (library.isOpen()) {
        // This prompt row carries 0 where the others carry a book number. It puts books one row
        // lower, matching lstBooks, where row 0 is also not a book.
        cmbBook->addItem(QStringLiteral("اختر الكتاب للتصفح"), 0);
        for (const Library::Book &b : library.books(first_, last_)) {
            cmbBook->addItem(b.name, b.bookNo);
            auto *item = new QListWidgetItem(b.name, lstBooks);
            item->setData(Qt::UserRole, b.bookNo);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    if (cmbBook->count() > 0)
        cmbBook->setCurrentIndex(0);
    filling_ = false;
}

// Copies the tick of row 0 to the book rows. filling_ is set meanwhile so that these changes do
// not come back through the itemChanged handler.
void frmHadeeth::SelectAllBooks()
{
    if (lstBooks->currentRow() != 0)
        return;
    const Qt::CheckState s = lstBooks->item(0)->checkState();
    filling_ = true;
    for (int i = 1; i < lstBooks->count(); ++i)
        lstBooks->item(i)->setCheckState(s);
    filling_ = false;
}

// Loads the titles of the chosen book and opens the first one. The index is -1 after the box is
// cleared, and there is no book to look up then.
void frmHadeeth::cmbBook_Click()
{
    if (filling_ || cmbBook->currentIndex() < 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Without this block, adding the first title would make it current and run cmbTitle_Click
    // before the rest are loaded.
    cmbTitle->blockSignals(true);
    cmbTitle->clear();
    for (const Library::BooksLibrary::Title &t : library.titles(cmbBook->currentData().toInt()))
        cmbTitle->addItem(t.title, t.titleId);
    cmbTitle->blockSignals(false);
    if (cmbTitle->count() > 0) {
        cmbTitle->setCurrentIndex(0);
        // The first title is already current from the filling above, so setCurrentIndex(0) emits
        // nothing and the title has to be shown by a direct call.
        cmbTitle_Click();
    }
    QApplication::restoreOverrideCursor();
}

// Shows the title's own description, if it has one, and lists its units. The count test covers the
// signal sent when the box is emptied.
void frmHadeeth::cmbTitle_Click()
{
    if (cmbTitle->count() == 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ClearDisplay();
    HList[visibleList]->clear();
    const int titleId = cmbTitle->currentData().toInt();
    bool found = false;
    const QString d = library.titleDescription(titleId, &found);
    if (found)
        txtHadeeth->setPlainText(Library::FormatParagraphs(d, chkLines->isChecked()));
    const QList<Library::Hit> hits = library.unitsOfTitle(titleId);
    HCount->setText(countText(int(hits.size())));
    addHits(hits);
    QApplication::restoreOverrideCursor();
}

// Appends to the visible list without clearing it; callers clear it first.
void frmHadeeth::addHits(const QList<Library::Hit> &hits)
{
    QListWidget *list = HList[visibleList];
    list->blockSignals(true);
    for (const Library::Hit &h : hits) {
        // The item is built without a parent and given its key before it is added, so it enters
        // the list complete. The list then owns and deletes it.
        auto *item = new QListWidgetItem(h.entry);
        item->setData(Qt::UserRole, h.key);
        list->addItem(item);
    }
    list->blockSignals(false);
}

// An empty search still clears the displayed text and headings, but leaves the hit list as it was.
void frmHadeeth::cmdSearch_Click()
{
    if (!library.isOpen()) {
        host_.box(host_.booksNotInstalled(false), 1, QStringLiteral("Hadeeth"));
        return;
    }
    ClearDisplay();
    if (HText->text().trimmed().isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SearchHadeeth(HText->text());
    QApplication::restoreOverrideCursor();
}

// Searches only the ticked books. The old hits stay in the list when nothing is ticked, because
// the list is cleared after the search has run.
void frmHadeeth::SearchHadeeth(const QString &text)
{
    QList<int> ticked;
    for (int i = 1; i < lstBooks->count(); ++i)
        if (lstBooks->item(i)->checkState() == Qt::Checked)
            ticked << lstBooks->item(i)->data(Qt::UserRole).toInt();
    if (ticked.isEmpty()) {
        message(QStringLiteral("لم يتم اختيار كتب"), QStringLiteral("No books chosen"),
                QStringLiteral("Search Hadeeth"));
        return;
    }
    // Row 0 is not a book, so it is taken off the count: with 12 books the list has 13 rows, and
    // 12 ticks mean all. The category range goes along with this flag.
    const bool all = ticked.size() == lstBooks->count() - 1;
    bool ok = false;
    const QList<Library::Hit> hits =
        library.search(cmbSearch->currentIndex(), text.trimmed(), ticked, all, first_, last_, &ok);
    HList[visibleList]->clear();
    HCount->setText(countText(int(hits.size())));
    addHits(hits);
    // A failed search is told apart from one that found nothing; in both cases the list is already
    // empty and the count reads 0.
    if (!ok)
        message(QStringLiteral("تعذر البحث في الكتب"), QStringLiteral("The books could not be searched"),
                QStringLiteral("Search Hadeeth"));
    else if (hits.isEmpty())
        message(QStringLiteral("لم يتم ايجاد نص مطابق"), QStringLiteral("No matching text found"),
                QStringLiteral("بحث في الحديث"));
}

// Resets the text and the labels but neither the hit list nor the count line, which callers handle
// themselves.
void frmHadeeth::ClearDisplay()
{
    txtHadeeth->clear();
    LSahih->setText(QStringLiteral("اسم الكتاب"));
    LAuthor->setText(QStringLiteral("المؤلف"));
    for (int i = 0; i < 4; ++i) {
        LTitle[i]->setText(kTitleDefaults[i]);
        LTitle[i]->setToolTip(QString());
    }
}

// Runs when the current row of either list changes, by mouse, keyboard or clearing. The opened
// window follows the option buttons, so stepping through rows opens the web view or browser for
// each row when one of those is chosen.
void frmHadeeth::HList_Click(int list)
{
    QListWidget *l = HList[list];
    QListWidgetItem *item = l->currentItem();
    if (!item)
        return;
    // The key is the row's only link to the library. Row numbers cannot serve, since the sorted
    // list orders rows differently.
    const qint32 key = item->data(Qt::UserRole).toInt();
    bool found = false;
    const Library::Book b = library.book(Library::KeyBook(key), &found);
    if (found) {
        LSahih->setText(b.name);
        LAuthor->setText(b.author);
    }
    const QString text = library.unitText(key, &found);
    if (found) {
        txtHadeeth->setPlainText(Library::FormatParagraphs(text, chkLines->isChecked()));
        const QStringList path = library.headingPath(key);
        // value(i) returns an empty string past the end of the path, so a path with fewer than
        // four headings is accepted.
        for (int i = 0; i < 4; ++i)
            if (!path.value(i).isEmpty()) {
                LTitle[i]->setText(path[i]);
                LTitle[i]->setToolTip(path[i]);
            }
    }
    // Replaces the result count with the position: the third of 40 rows shows as 3/40.
    HCount->setText(QStringLiteral("%1/%2").arg(l->currentRow() + 1).arg(l->count()));
    if (opWindow[1]->isChecked())
        ShowInWebView();
    else if (opWindow[2]->isChecked())
        ShowInBrowser();
}

// Builds the page from what the window shows now, not from the library. The words to mark come
// from the current search box and mode. The file name is fixed, so each call replaces the previous
// page.
QString frmHadeeth::WriteHadeethHtml(bool withHeadings)
{
    Library::PageHeadings h;
    h.book = LSahih->text();
    h.author = LAuthor->text();
    // Headings go into the path in label order, 0 to 3.
    for (QLabel *l : LTitle)
        h.path << l->text();
    QString shown = txtHadeeth->toPlainText();
    shown.replace(u'\n', QStringLiteral("\r\n"));
    const QString file = Platform::Paths::inProgram(QStringLiteral("Hadeeth.html"));
    Platform::saveWholeReported(file,
                                Library::HadeethPage(shown, withHeadings ? &h : nullptr,
                                                     Library::MarkedWords(cmbSearch->currentIndex(), HText->text())));
    return file;
}

void frmHadeeth::ShowInBrowser()
{
    const QString file = WriteHadeethHtml(true);
    host_.openUrl(QUrl::fromLocalFile(file).toString());
}

// Leaves the headings out of the page and hands over a plain file path, while ShowInBrowser
// includes them and passes a file URL.
void frmHadeeth::ShowInWebView()
{
    const QString file = WriteHadeethHtml(false);
    host_.showInWebView(file);
}

// Prints pairs of font size in points and text, one line each, to the PDF named by printFile or,
// if that is empty, to the default printer. Lines are not wrapped here, so long text must be split
// beforehand, as the callers do with PrintLines. It returns true only when the whole job
// succeeded, and reports failures itself.
bool frmHadeeth::printLines(const QList<QPair<int, QString>> &lines)
{
    // a PDF is printed beside its file and takes its place only when whole
    Platform::WrittenBeside pdf(printFile);
    QPrinter printer(QPrinter::HighResolution);
    if (!printFile.isEmpty()) {
        if (!pdf.open()) {
            message(Platform::writeFailureText(printFile, pdf.error(), true),
                    Platform::writeFailureText(printFile, pdf.error(), false), QString());
            return false;
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf.temporaryPath());
    } else if (QPrinterInfo::defaultPrinter().isNull()) {
        message(QStringLiteral("لا توجد طابعة"), QStringLiteral("There is no printer"), QString());
        return false;
    }
    QPainter p;
    if (!p.begin(&printer)) {
        message(QStringLiteral("تعذرت الطباعة"), QStringLiteral("Printing failed"), QString());
        return false;
    }
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    int y = 0;
    for (const auto &[size, text] : lines) {
        QFont f(QStringLiteral("Amiri"));
        f.setPointSize(size);
        p.setFont(f);
        // The painter's own metrics are in printer pixels, the same unit as the page rectangle;
        // metrics made from the font alone would follow the screen.
        const int h = p.fontMetrics().lineSpacing();
        // A line moves to a new page when it would not fit whole. With a page height of 100 and
        // lines of 30, three lines end at 90 and the fourth, needing 120, starts the next page at
        // 0.
        if (y + h > page.height()) {
            printer.newPage();
            y = 0;
        }
        p.drawText(QRect(0, y, page.width(), h), Qt::AlignRight | Qt::AlignVCenter, text);
        y += h;
    }
    // Ending the painter finishes the document, so it must come before the commit below checks the
    // PDF and puts it in place.
    if (!p.end()) {
        message(QStringLiteral("تعذرت الطباعة"), QStringLiteral("Printing failed"), QString());
        return false;
    }
    if (!printFile.isEmpty() && !pdf.commit(Platform::isWholePdf)) {
        message(Platform::writeFailureText(printFile, pdf.error(), true),
                Platform::writeFailureText(printFile, pdf.error(), false), QString());
        return false;
    }
    message(QStringLiteral("Printer Successfuly"), QStringLiteral("Printer Successfuly"), QString());
    return true;
}

// Prints the displayed text at 12 points, with two blank lines on top and one after each
// paragraph. An empty string in the list still takes up a line's height in printLines.
void frmHadeeth::cmdPrintText_Click()
{
    QList<QPair<int, QString>> lines{{12, QString()}, {12, QString()}};
    for (const QString &para : txtHadeeth->toPlainText().split(u'\n')) {
        for (const QString &l : Library::PrintLines(para))
            lines.append({12, l});
        lines.append({12, QString()});
    }
    printLines(lines);
}

// Prints the entries of the visible list under a heading with the search text, in the order shown,
// so the sort option affects the paper too.
void frmHadeeth::cmdPrint_Click()
{
    QString header = QStringLiteral(" البحث عن ( ") + HText->text() + QStringLiteral(" ) ");
    // Pads the heading towards the middle of a 100-character line. The fixed words take 15
    // characters, so a 25-character search gives 40 and (100 - 40) / 2 = 30 spaces. Halves round
    // to the even number by default: 28.5 becomes 28 and 29.5 becomes 30. Headings of 100 or more
    // get no padding.
    if (header.size() < 100)
        header.prepend(QString(int(std::nearbyint((100 - header.size()) / 2.0)), u' '));
    QList<QPair<int, QString>> lines{{18, header}, {12, QString()}};
    QListWidget *l = HList[visibleList];
    for (int i = 0; i < l->count(); ++i) {
        QString t = l->item(i)->text();
        // Line breaks inside an entry are removed so that PrintLines alone decides where it is
        // split.
        t.remove(u'\r');
        t.remove(u'\n');
        for (const QString &line : Library::PrintLines(t))
            lines.append({12, line});
        lines.append({12, QString()});
    }
    printLines(lines);
}

// Asks about each ticked book separately; an answer other than 6 (Yes) skips that book and goes on
// to the next, and so does a failed deletion after its message.
void frmHadeeth::cmdDel_Click()
{
    Library::LibraryHost &host = host_;
    for (int i = 1; i < lstBooks->count(); ++i) {
        QListWidgetItem *item = lstBooks->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        if (host.box(QStringLiteral("هل انت متأكد لالغاء ") + item->text(), 4, QStringLiteral("Delete Book")) != 6)
            continue;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool ok = library.deleteBook(item->data(Qt::UserRole).toInt());
        QApplication::restoreOverrideCursor();
        if (!ok)
            message(QStringLiteral("تعذر الغاء الكتاب ") + item->text(),
                    QStringLiteral("The book could not be deleted: ") + item->text(), QStringLiteral("Delete Book"));
    }
    // The lists are refilled only after the loop, so row numbers stay valid while books are
    // deleted. This also clears the ticks when every question was declined.
    FillBooks();
}

// Only switches which list is seen and filled from now on. Hits are not copied across, so the list
// that appears holds whatever it was last filled with.
void frmHadeeth::chkSort_Click()
{
    visibleList = chkSort->isChecked() ? 1 : 0;
    HList[visibleList]->show();
    HList[1 - visibleList]->hide();
}

// Returning true consumes the double click, so the text edit does not also select the word under
// the pointer. Other events go on to the base class.
bool frmHadeeth::eventFilter(QObject *o, QEvent *e)
{
    if (o == txtHadeeth->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        ShowInBrowser();
        return true;
    }
    return QWidget::eventFilter(o, e);
}
