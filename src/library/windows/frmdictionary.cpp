/*
 * Builds the dictionary window and runs its lookups. A typed or copied word goes from txtSearch
 * either to the engine, whose words fill lstSearch, or to an online page; selecting a row fetches
 * its meanings by row number. The first two entries of cmbDictionary are the word dictionaries and
 * later ones are books, hence the many tests for an index below 2. Open keeps a single window and
 * runs Form_Load after the constructor has built the controls. Loading is set while saved options
 * are restored, and applyLanguage switches the captions between Arabic and English.
 */
#include "library/windows/frmdictionary.h"

#include "core/windows/windowregistry.h"
#include "library/windows/booksettings.h"
#include "library/libraryhost.h"
#include "library/windows/speakingcharacter.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/savefile.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QWindow>

namespace {

using Library::BookSetting;
using Library::SaveBookSetting;

// Arabic caption, English caption: each control keeps both and shows the interface's.
template <typename W>
W *bilingual(W *w, const QString &arabic, const QString &english)
{
    // Only stores the two captions; the text appears when applyLanguage reads these properties.
    // The widget is handed back so that the call can wrap its creation.
    w->setProperty("arabic", arabic);
    w->setProperty("english", english);
    return w;
}

QString upToComma(const QString &t)
{
    // "go, leave" gives "go", the part that is spoken on a click; without a comma the whole text
    // is kept.
    const qsizetype c = t.indexOf(u',');
    return c < 0 ? t : t.left(c);
}

// The position in the list is what counts: it is saved as "Speaker", and ApplySpeaker passes
// position minus one to the voice. Both lists must therefore keep the same 13 entries in the same
// order, with "no voice" at 0.
const QStringList &voiceCaptions(bool arabic)
{
    static const QStringList en{
        QStringLiteral("None"),           QStringLiteral("Adult Female #1"), QStringLiteral("Adult Female #2"),
        QStringLiteral("Adult Male #1"),  QStringLiteral("Adult Male #2"),   QStringLiteral("Adult Male #3"),
        QStringLiteral("Adult Male #4"),  QStringLiteral("Adult Male #5"),   QStringLiteral("Adult Male #6"),
        QStringLiteral("Adult Male #7"),  QStringLiteral("Adult Male #8"),   QStringLiteral("Carol , British"),
        QStringLiteral("Peter , British")};
    static const QStringList ar{
        QStringLiteral("بدون صوت"),   QStringLiteral("امرأة 1"), QStringLiteral("امرأة 2"),
        QStringLiteral("رجل 1"),      QStringLiteral("رجل 2"),   QStringLiteral("رجل 3"),
        QStringLiteral("رجل 4"),      QStringLiteral("رجل 5"),   QStringLiteral("رجل 6"),
        QStringLiteral("رجل 7"),      QStringLiteral("رجل 8"),   QStringLiteral("امرأة بريطانية"),
        QStringLiteral("رجل بريطاني")};
    return arabic ? ar : en;
}

} // namespace

frmDictionary *frmDictionary::instance() { return Common::windows().find<frmDictionary>(); }

// When a window is already registered it is brought back, and the host and databases passed in are
// ignored. A new one is centred after its constructor has given it a size, and only then loaded.
frmDictionary *frmDictionary::Open(Library::LibraryHost &host, QSqlDatabase stories, QSqlDatabase books)
{
    frmDictionary *w = Common::windows().find<frmDictionary>();
    if (!w) {
        w = new frmDictionary(host, std::move(stories), std::move(books));
        Common::windows().keep(w);
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            w->move(screen->availableGeometry().center() - w->rect().center());
        w->Form_Load();
    } else {
        // Clears just the minimised bit, so a maximised window keeps that state; show alone would
        // leave it minimised.
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        w->show();
    }
    return w;
}

frmDictionary::frmDictionary(Library::LibraryHost &host, QSqlDatabase stories, QSqlDatabase books, QWidget *parent)
    : SkinnedWindow(Frame{QStringLiteral("frmDictionary"), QStringLiteral("Dictionary"), QSize(),
                          Qt::Window | Qt::FramelessWindowHint, false, false},
                    parent),
      engine(std::move(stories), std::move(books)),
      host_(host)
{
    setAttribute(Qt::WA_DeleteOnClose);
    build();
}

// Closing deletes the window, so it is handed to ForgetWindow here; Open looks in the registry
// before it builds another.
frmDictionary::~frmDictionary() { Common::ForgetWindow(this); }

// Creates the controls first and connects their signals last, so defaults set on the way, such as
// the ticked chkSearchMode, run no handler. Values that depend on settings or the engine are left
// to Form_Load.
void frmDictionary::build()
{
    setStyleSheet(QStringLiteral("frmDictionary{background:#E9F1F7;} QGroupBox{font-weight:bold;}"));
    resize(560, 500);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 4, 6, 6);
    root->setSpacing(4);

    auto *bar = new QHBoxLayout;
    fCaption = bilingual(new QLabel(this), QStringLiteral("Arabic / English / Arabic Dictionary "),
                         QStringLiteral("Arabic / English / Arabic Dictionary "));
    fCaption->setObjectName(QStringLiteral("fCaption"));
    fCaption->setStyleSheet(QStringLiteral("color:#1B3A5C;font-style:italic;font-size:11pt"));
    imgMinimize = new QPushButton(QStringLiteral("_"), this);
    imgClose = new QPushButton(QStringLiteral("X"), this);
    for (QPushButton *b : {imgMinimize, imgClose}) {
        b->setFixedSize(22, 20);
        b->setFocusPolicy(Qt::NoFocus);
    }
    imgClose->setObjectName(QStringLiteral("imgClose"));
    imgMinimize->setObjectName(QStringLiteral("imgMinimize"));
    connect(imgClose, &QPushButton::clicked, this, &QWidget::close);
    connect(imgMinimize, &QPushButton::clicked, this, &QWidget::showMinimized);
    bar->addWidget(fCaption, 1);
    bar->addWidget(imgMinimize);
    bar->addWidget(imgClose);
    root->addLayout(bar);

    // the search
    Frame5 = bilingual(new QGroupBox(this), QStringLiteral("البحث عن"), QStringLiteral("Search For"));
    auto *f5 = new QHBoxLayout(Frame5);
    txtSearch = new QLineEdit(Frame5);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setToolTip(QStringLiteral("انتبه لتحديد الالف  ا ، أ ، آ ، إ"));
    cmdSearch = bilingual(new QPushButton(Frame5), QStringLiteral("ابحث"), QStringLiteral("Search"));
    cmdSearch->setDefault(true);
    cmbDictionary = new QComboBox(Frame5);
    cmbDictionary->setObjectName(QStringLiteral("cmbDictionary"));
    chkMode = bilingual(new QPushButton(Frame5), QStringLiteral("قواميس"), QStringLiteral("Dictionaries"));
    chkMode->setCheckable(true);
    f5->addWidget(txtSearch, 3);
    f5->addWidget(cmdSearch);
    f5->addWidget(cmbDictionary, 2);
    f5->addWidget(chkMode);
    root->addWidget(Frame5);

    // words and meanings, the verbs, the online page
    middle = new QStackedWidget(this);
    auto *page = new QWidget(middle);
    auto *pl = new QHBoxLayout(page);
    pl->setContentsMargins(0, 0, 0, 0);
    Frame2 = bilingual(new QGroupBox(page), QStringLiteral("الكلمات"), QStringLiteral("Words"));
    lstSearch = new QListWidget(Frame2);
    lstSearch->setObjectName(QStringLiteral("lstSearch"));
    lstSearch->setToolTip(QStringLiteral("Double-Click to copy"));
    lstSearch->setUniformItemSizes(true); // thousands of words list at once
    (new QVBoxLayout(Frame2))->addWidget(lstSearch);
    Frame3 = bilingual(new QGroupBox(page), QStringLiteral("معاني الكلمات"), QStringLiteral("Meanings"));
    auto *f3 = new QVBoxLayout(Frame3);
    lstResults = new QListWidget(Frame3);
    lstResults->setObjectName(QStringLiteral("lstResults"));
    lstResults->setToolTip(QStringLiteral("Double-Click to copy"));
    txtResults = new QPlainTextEdit(Frame3);
    txtResults->setObjectName(QStringLiteral("txtResults"));
    txtResults->setReadOnly(true);
    txtResults->setLayoutDirection(Qt::RightToLeft);
    txtResults->setToolTip(QStringLiteral("Double Click to Explore انقر مرتين للتصفح "));
    // Mouse events of a text edit arrive at its viewport, so the filter has to sit there to see
    // the double click.
    txtResults->viewport()->installEventFilter(this);
    txtResults->hide();
    f3->addWidget(lstResults);
    f3->addWidget(txtResults);
    pl->addWidget(Frame2, 1);
    pl->addWidget(Frame3, 1);
    middle->addWidget(page);
    Frame4 = bilingual(new QGroupBox(middle), QStringLiteral("الافعال"), QStringLiteral("Verbs"));
    lvVerbs = new QTreeWidget(Frame4);
    lvVerbs->setObjectName(QStringLiteral("lvVerbs"));
    lvVerbs->setRootIsDecorated(false);
    lvVerbs->setHeaderLabels(
        {QStringLiteral("Present"), QStringLiteral("Past"), QStringLiteral("Past Part"), QStringLiteral("Arabic")});
    lblNoVerbs = bilingual(new QLabel(Frame4), QStringLiteral("لا توجد افعال في القاموس المثبت"),
                           QStringLiteral("The installed dictionary holds no verbs"));
    lblNoVerbs->setObjectName(QStringLiteral("lblNoVerbs"));
    lblNoVerbs->setAlignment(Qt::AlignCenter);
    lblNoVerbs->setWordWrap(true);
    lblNoVerbs->hide();
    auto *f4 = new QVBoxLayout(Frame4);
    f4->addWidget(lblNoVerbs);
    f4->addWidget(lvVerbs);
    // Page order matters: other methods select the word page as index 0 and this verb page as
    // index 1.
    middle->addWidget(Frame4);
    Frame7 = bilingual(new QGroupBox(middle), QStringLiteral("عبر الانترنت"), QStringLiteral("Online"));
    web = new QTextBrowser(Frame7);
    web->setObjectName(QStringLiteral("web"));
    web->setOpenLinks(false);
    (new QVBoxLayout(Frame7))->addWidget(web);
    middle->addWidget(Frame7);
    root->addWidget(middle, 1);

    // the options, or the user's dictionary in their place
    auto *lower = new QHBoxLayout;
    bottom = new QStackedWidget(this);
    Frame1 = bilingual(new QGroupBox(bottom), QStringLiteral("خيارات البحث"), QStringLiteral("Search Options"));
    auto *g1 = new QGridLayout(Frame1);
    chkClipboard =
        bilingual(new QCheckBox(Frame1), QStringLiteral("كليبورد / CTRL-C"), QStringLiteral("Clipboard/CTRL-C"));
    chkFreeSearch =
        bilingual(new QCheckBox(Frame1), QStringLiteral("بحث مع اللواصق"), QStringLiteral("Search Similar"));
    chkShowSpeaker = bilingual(new QCheckBox(Frame1), QStringLiteral("اظهار المتكلم"), QStringLiteral("Show Speaker"));
    chkSearchMode = bilingual(new QCheckBox(Frame1), QStringLiteral("بحث يدوي"), QStringLiteral("Manual Search"));
    chkSearchMode->setChecked(true);
    chkSearchMode->setToolTip(
        QStringLiteral("بحث بعد الانتهاء او خلالال ادخال الكلمة -  Search During or After entering word"));
    chkOnline = bilingual(new QCheckBox(Frame1), QStringLiteral("عبر الانترنت"), QStringLiteral("Online Search"));
    opMode[0] = bilingual(new QRadioButton(Frame1), QStringLiteral("القاموس"), QStringLiteral("Dictionary"));
    opMode[1] = bilingual(new QRadioButton(Frame1), QStringLiteral("الافعال"), QStringLiteral("Verbs"));
    opMode[0]->setChecked(true);
    lCharacter = bilingual(new QLabel(Frame1), QStringLiteral("شخصية المتكلم"), QStringLiteral("Character"));
    lSpeaker = bilingual(new QLabel(Frame1), QStringLiteral("صوت المتكلم"), QStringLiteral("Voice"));
    lLanguage = bilingual(new QLabel(Frame1), QStringLiteral("اللغة"), QStringLiteral("Language"));
    cmbCharacter = new QComboBox(Frame1);
    cmbCharacter->setEditable(true);
    cmbSpeaker = new QComboBox(Frame1);
    cmbLanguage = new QComboBox(Frame1);
    cmbLanguage->setMinimumContentsLength(14);
    cmbLanguage->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    g1->addWidget(chkClipboard, 0, 0);
    g1->addWidget(chkFreeSearch, 1, 0);
    g1->addWidget(chkShowSpeaker, 2, 0);
    g1->addWidget(chkSearchMode, 0, 1);
    g1->addWidget(chkOnline, 1, 1);
    auto *modes = new QHBoxLayout;
    modes->addWidget(opMode[0]);
    modes->addWidget(opMode[1]);
    g1->addLayout(modes, 2, 1);
    g1->addWidget(lCharacter, 0, 2);
    g1->addWidget(cmbCharacter, 0, 3);
    g1->addWidget(lSpeaker, 1, 2);
    g1->addWidget(cmbSpeaker, 1, 3);
    g1->addWidget(lLanguage, 2, 2);
    g1->addWidget(cmbLanguage, 2, 3);
    bottom->addWidget(Frame1);
    // The doubled ampersand shows as one; a single one would mark a shortcut letter.
    Frame6 =
        bilingual(new QGroupBox(bottom), QStringLiteral("اضافة كلمات للقاموس"), QStringLiteral("Add && Modify Words"));
    auto *g6 = new QGridLayout(Frame6);
    Label3 = bilingual(new QLabel(Frame6), QStringLiteral("الكلمة"), QStringLiteral("Word"));
    Label4 = bilingual(new QLabel(Frame6), QStringLiteral("المعنى"), QStringLiteral("Meaning"));
    txtWord = new QLineEdit(Frame6);
    txtWord->setObjectName(QStringLiteral("txtWord"));
    txtWord->setLayoutDirection(Qt::RightToLeft);
    txtWord->setAlignment(Qt::AlignRight);
    txtWord->installEventFilter(this);
    txtMeaning = new QPlainTextEdit(Frame6);
    txtMeaning->setObjectName(QStringLiteral("txtMeaning"));
    txtMeaning->setMaximumHeight(60);
    cmdUpdate = bilingual(new QPushButton(Frame6), QStringLiteral("تحديث"), QStringLiteral("Update"));
    cmdDelete = bilingual(new QPushButton(Frame6), QStringLiteral("الغاء"), QStringLiteral("Delete"));
    cmdIndex = bilingual(new QPushButton(Frame6), QStringLiteral("اعادة فهرسة"), QStringLiteral("Re Index"));
    g6->addWidget(Label3, 0, 0);
    g6->addWidget(txtWord, 0, 1);
    g6->addWidget(Label4, 1, 0);
    g6->addWidget(txtMeaning, 1, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdUpdate);
    buttons->addWidget(cmdDelete);
    buttons->addWidget(cmdIndex);
    g6->addLayout(buttons, 0, 2, 2, 1);
    bottom->addWidget(Frame6);
    lower->addWidget(bottom, 1);
    character = new SpeakingCharacter(this);
    character->setFixedWidth(170);
    lower->addWidget(character);
    root->addLayout(lower);

    Timer3 = new QTimer(this);
    Timer3->setInterval(500);
    net_ = new QNetworkAccessManager(this);

    connect(cmdSearch, &QPushButton::clicked, this, &frmDictionary::cmdSearch_Click);
    connect(txtSearch, &QLineEdit::returnPressed, this, &frmDictionary::cmdSearch_Click);
    // cmdSearch_Click rewrites the text while it runs, which would come back here and search a
    // second time; the two guards stop that. With manual search ticked, typing only clears the old
    // results; otherwise each change searches at once.
    connect(txtSearch, &QLineEdit::textChanged, this, [this] {
        if (searching_ || !cmdSearch->isEnabled())
            return;
        ClearResults();
        if (!chkSearchMode->isChecked())
            StartLocalSearch();
    });
    // The results on screen were found under the other setting, so they are dropped; a new search
    // follows by itself only when manual search is off.
    connect(chkFreeSearch, &QCheckBox::toggled, this, [this](bool on) {
        engine.setFreeSearch(on);
        ClearResults();
        if (!chkSearchMode->isChecked())
            StartLocalSearch();
    });
    connect(cmbDictionary, &QComboBox::currentIndexChanged, this, &frmDictionary::cmbDictionary_Click);
    connect(lstSearch, &QListWidget::currentRowChanged, this, &frmDictionary::lstSearch_Click);
    connect(lstSearch, &QListWidget::itemDoubleClicked, this,
            [](QListWidgetItem *i) { CommonMethods::CopyToClipboard(0, i->text()); });
    connect(lstSearch, &QListWidget::itemClicked, this, [this](QListWidgetItem *i) { speak(upToComma(i->text())); });
    connect(lstResults, &QListWidget::itemDoubleClicked, this,
            [](QListWidgetItem *i) { CommonMethods::CopyToClipboard(0, i->text()); });
    connect(lstResults, &QListWidget::itemClicked, this, [this](QListWidgetItem *i) {
        if (engine.dictionary() < 2)
            speak(upToComma(i->text()));
        lstResults->setToolTip(i->text());
    });
    // The two radio buttons exclude each other, so the signal of the first one reports a change in
    // either direction.
    connect(opMode[0], &QRadioButton::toggled, this, &frmDictionary::opMode_Click);
    connect(lvVerbs, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *i, int col) { speak(i->text(col)); });
    // Restoring the saved state in Form_Load skips the write but still starts the timer.
    connect(chkClipboard, &QCheckBox::toggled, this, [this](bool on) {
        if (!Loading)
            SaveBookSetting(QStringLiteral("chkClipBoard"), on ? QStringLiteral("1") : QStringLiteral("0"));
        Timer3->setInterval(500);
        on ? Timer3->start() : Timer3->stop();
    });
    connect(Timer3, &QTimer::timeout, this, &frmDictionary::CheckClipboard);
    connect(chkSearchMode, &QCheckBox::toggled, this, [this](bool on) {
        if (!Loading)
            SaveBookSetting(QStringLiteral("SearchMode"), on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    // Online lookup selects dictionary 1 and disables that list and the mode buttons until it is
    // unticked.
    connect(chkOnline, &QCheckBox::toggled, this, [this](bool on) {
        if (!Loading)
            SaveBookSetting(QStringLiteral("chkOnline"), on ? QStringLiteral("1") : QStringLiteral("0"));
        if (on) {
            cmbDictionary->setCurrentIndex(1);
            middle->setCurrentWidget(Frame7);
        } else {
            middle->setCurrentIndex(opMode[1]->isChecked() ? 1 : 0);
        }
        cmbDictionary->setEnabled(!on);
        opMode[0]->setChecked(true);
        opMode[0]->setEnabled(!on);
        opMode[1]->setEnabled(!on);
        // Checking opMode[0] above can call opMode_Click, which brings page 0 to the front, so the
        // online page is selected once more.
        if (on)
            middle->setCurrentWidget(Frame7);
    });
    connect(cmbLanguage, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!Loading)
            SaveBookSetting(QStringLiteral("cmbLanguage"), QString::number(i));
    });
    connect(chkShowSpeaker, &QCheckBox::toggled, this, [this](bool on) {
        if (Loading)
            return;
        SaveBookSetting(QStringLiteral("ShowSpeaker"), on ? QStringLiteral("1") : QStringLiteral("0"));
        ApplySpeaker();
    });
    connect(cmbSpeaker, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (Loading)
            return;
        SaveBookSetting(QStringLiteral("Speaker"), QString::number(i));
        ApplySpeaker();
    });
    connect(cmbCharacter, &QComboBox::currentTextChanged, this, [this](const QString &name) {
        if (!Loading)
            SaveBookSetting(QStringLiteral("Character"), name);
    });
    connect(chkMode, &QPushButton::toggled, this, [this](bool on) {
        bottom->setCurrentWidget(on ? Frame6 : Frame1);
        txtWord->clear();
    });
    // Each change of the word, typed or set by code, looks up the user's meaning for it;
    // lstSearch_Click relies on this when it fills txtWord.
    connect(txtWord, &QLineEdit::textChanged, this,
            [this](const QString &w) { txtMeaning->setPlainText(engine.userMeaning(w)); });
    connect(cmdUpdate, &QPushButton::clicked, this, &frmDictionary::cmdUpdate_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmDictionary::cmdDelete_Click);
    connect(cmdIndex, &QPushButton::clicked, this, &frmDictionary::cmdIndex_Click);
}

void frmDictionary::Form_Load()
{
    // While this is set the option handlers save nothing and ApplySpeaker returns at once, so
    // half-restored options neither overwrite the settings nor bring up the character.
    Loading = true;
    frmReady = false;
    show();
    const bool arabic = BooksInArabic();
    // the voice, character and dictionary lists
    cmbSpeaker->clear();
    cmbSpeaker->addItems(voiceCaptions(arabic));
    cmbCharacter->clear();
    cmbCharacter->addItem(QStringLiteral("Sam"));
    // Filling the list would otherwise select an entry and call cmbDictionary_Click before the
    // list is complete. The first two entries carry 0 as data, the books their own number.
    cmbDictionary->blockSignals(true);
    cmbDictionary->clear();
    cmbDictionary->addItem(arabic ? QStringLiteral("عربي / انجليزي") : QStringLiteral("Arabic / English"), 0);
    cmbDictionary->addItem(arabic ? QStringLiteral("انجليزي / عربي") : QStringLiteral("English / Arabic"), 0);
    for (const Library::DictionaryBook &b : engine.dictionaryBooks())
        cmbDictionary->addItem(b.name, b.bookNo);
    cmbDictionary->setCurrentIndex(0);
    cmbDictionary->blockSignals(false);
    txtSearch->clear();
    engine.clearQueryWord();
    txtSearch->setAlignment(Qt::AlignRight);
    txtSearch->setLayoutDirection(Qt::RightToLeft);
    cmbLanguage->clear();
    for (const auto &l : Library::OnlineLanguages())
        cmbLanguage->addItem(l.first, l.second);
    // the saved options; restoring them writes nothing back
    const int speaker = BookSetting(QStringLiteral("Speaker"), QStringLiteral("3")).toInt();
    if (speaker >= 0 && speaker < cmbSpeaker->count())
        cmbSpeaker->setCurrentIndex(speaker);
    cmbCharacter->setEditText(BookSetting(QStringLiteral("Character"), QStringLiteral("Sam")));
    chkSearchMode->setChecked(BookSetting(QStringLiteral("SearchMode"), QStringLiteral("1")) == QLatin1String("1"));
    chkShowSpeaker->setChecked(BookSetting(QStringLiteral("ShowSpeaker"), QStringLiteral("1")) == QLatin1String("1"));
    chkOnline->setChecked(BookSetting(QStringLiteral("chkOnline"), QStringLiteral("0")) == QLatin1String("1"));
    chkClipboard->setChecked(BookSetting(QStringLiteral("chkClipBoard"), QStringLiteral("0")) == QLatin1String("1"));
    cmbLanguage->setCurrentIndex(qBound(0, BookSetting(QStringLiteral("cmbLanguage"), QStringLiteral("0")).toInt(),
                                        int(cmbLanguage->count()) - 1));
    // A saved position that no longer exists falls back to 1, English to Arabic: with 5 entries, a
    // saved 7 gives 1.
    int dictionary = BookSetting(QStringLiteral("CurDictionary"), QStringLiteral("1")).toInt();
    if (dictionary < 0 || dictionary >= cmbDictionary->count())
        dictionary = 1;
    // setCurrentIndex signals only a change. When the wanted entry is already selected, as 0 is
    // after the filling above, the handler that prepares the engine and the views has to be called
    // directly.
    if (cmbDictionary->currentIndex() == dictionary)
        cmbDictionary_Click();
    else
        cmbDictionary->setCurrentIndex(dictionary);
    Loading = false;
    Library::Voice *voice = host_.voice();
    character->setVoice(voice);
    if (!voice || !voice->available()) {
        // no speech on this system: the options would promise what cannot be given
        cmbSpeaker->setCurrentIndex(0);
        chkShowSpeaker->setChecked(false);
        cmbSpeaker->setEnabled(false);
        chkShowSpeaker->setEnabled(false);
    }
    // Calls made while Loading was set returned without effect, so the restored voice and
    // visibility are applied now.
    ApplySpeaker();
    if (character->isVisible())
        character->Play(QStringLiteral("Wave"));
    speak(QStringLiteral("Asallaam Alaykoom"));
    if (chkClipboard->isChecked())
        cmdSearch_Click();
    // Comes after the lists are filled, because it replaces entries in them and writes their
    // counts into the frame titles.
    applyLanguage();
    frmReady = true;
}

void frmDictionary::applyLanguage()
{
    const bool arabic = BooksInArabic();
    setProperty("Tag", arabic ? QStringLiteral("Arabic") : QStringLiteral("English"));
    setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    const char *key = arabic ? "arabic" : "english";
    // Widgets made through bilingual carry both captions; the others have no such property and are
    // passed over. QAbstractButton covers push buttons, check boxes and radio buttons alike.
    for (QWidget *w : findChildren<QWidget *>()) {
        const QVariant v = w->property(key);
        if (!v.isValid())
            continue;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            b->setText(v.toString());
        else if (auto *l = qobject_cast<QLabel *>(w))
            l->setText(v.toString());
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            g->setTitle(v.toString());
    }
    // Refilling resets the selection, so the index is kept and put back: 4 stays 4 while the
    // captions change. Signals are blocked, as the steps would otherwise be saved as new "Speaker"
    // choices.
    const int speaker = cmbSpeaker->currentIndex();
    cmbSpeaker->blockSignals(true);
    cmbSpeaker->clear();
    cmbSpeaker->addItems(voiceCaptions(arabic));
    cmbSpeaker->setCurrentIndex(speaker);
    cmbSpeaker->blockSignals(false);
    cmbDictionary->setItemText(0, arabic ? QStringLiteral("عربي / انجليزي") : QStringLiteral("Arabic / English"));
    cmbDictionary->setItemText(1, arabic ? QStringLiteral("انجليزي / عربي") : QStringLiteral("English / Arabic"));
    // the lists keep the reading direction of their dictionary, whatever the interface
    const bool arabicEntry = cmdLanguage == QLatin1String("E");
    lstSearch->setLayoutDirection(arabicEntry ? Qt::RightToLeft : Qt::LeftToRight);
    lstResults->setLayoutDirection(engine.dictionary() == 0 ? Qt::LeftToRight : Qt::RightToLeft);
    // Must follow the loop above, which has just set both frame titles without their counts.
    showWordsCaption();
    showMeaningsCaption();
}

void frmDictionary::showEvent(QShowEvent *e)
{
    // Tag holds the language last applied, so a window shown again after the interface language
    // changed gets new captions, and an unchanged one skips the work.
    if (property("Tag").toString() != (BooksInArabic() ? QLatin1String("Arabic") : QLatin1String("English")))
        applyLanguage();
    QWidget::showEvent(e);
}

bool frmDictionary::eventFilter(QObject *o, QEvent *e)
{
    // Returning true ends the event here, so the text edit does not also select the word under the
    // pointer. A double click on txtWord is passed on after the copy, and its normal selection
    // still happens.
    if (o == txtResults->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        txtResults_DblClick();
        return true;
    }
    if (o == txtWord && e->type() == QEvent::MouseButtonDblClick)
        CommonMethods::CopyToClipboard(0, txtWord->text());
    return QWidget::eventFilter(o, e);
}

void frmDictionary::showWordsCaption()
{
    const QString n = QString::number(lstSearch->count());
    Frame2->setTitle(BooksInArabic() ? QStringLiteral("الكلمات [ %1 ] ").arg(n)
                                     : QStringLiteral("Words [ %1 ] ").arg(n));
}

void frmDictionary::showMeaningsCaption()
{
    const QString n = QString::number(lstResults->count());
    Frame3->setTitle(BooksInArabic() ? QStringLiteral("معاني الكلمات [ %1 ] ").arg(n)
                                     : QStringLiteral("Meanings [ %1 ] ").arg(n));
}

void frmDictionary::ClearResults()
{
    // Engine and lists are emptied together, because a row number in lstSearch is also the index
    // the engine is asked with. Signals are blocked so that clearing the list does not call
    // lstSearch_Click.
    engine.clearResults();
    lstSearch->blockSignals(true);
    lstSearch->clear();
    lstSearch->blockSignals(false);
    lstResults->clear();
    txtResults->clear();
    showWordsCaption();
    showMeaningsCaption();
}

void frmDictionary::cmdSearch_Click()
{
    searching_ = true;
    cmdSearch->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ClearResults();
    txtSearch->setText(Library::NormaliseTerm(txtSearch->text()));
    // Put in before the search as the text for no match: with a book selected, a hit makes
    // lstSearch_Click overwrite it with the meaning; otherwise it stays.
    txtResults->setPlainText(
        BooksInArabic() ? QStringLiteral("ربما بحاجة الى اعادة فهرسة القاموس ، اضغط مفتاح قواميس")
                        : QStringLiteral("You may need to reindex the dictionary, press Dictionaries button above"));
    if (chkOnline->isChecked())
        LookupOnline();
    else
        StartLocalSearch();
    // The notice concerns the two word dictionaries and the stories database, so a selected book
    // does not bring it up.
    if (!engine.storiesOpen() && engine.dictionary() < 2 && !Loading)
        tellNoDictionary();
    QApplication::restoreOverrideCursor();
    cmdSearch->setEnabled(true);
    searching_ = false;
    raise();
    activateWindow();
}

void frmDictionary::StartLocalSearch()
{
    const bool firstTerm = engine.words().isEmpty() && lstSearch->count() == 0;
    if (character->isVisible() && firstTerm && txtSearch->text().trimmed().size() >= 2)
        character->Play(QStringLiteral("read"));
    const int i = engine.dictionary();
    // Signals stay blocked while filling, so no meaning is looked up for a half-filled list. Rows
    // are added in the order of engine.words(), and lstSearch_Click depends on row i being word i.
    lstSearch->blockSignals(true);
    lstSearch->clear();
    if (engine.search(txtSearch->text())) {
        if (i < 2)
            lstSearch->setLayoutDirection(i == 0 ? Qt::RightToLeft : Qt::LeftToRight);
        lstSearch->addItems(engine.words());
    }
    lstSearch->blockSignals(false);
    if (lstSearch->count() > 0) {
        // The direct call after this fills the meanings whether or not selecting the row signalled
        // a change; running twice gives the same result, since lstSearch_Click clears the list
        // first.
        lstSearch->setCurrentRow(0);
        lstSearch_Click();
    }
    showWordsCaption();
}

void frmDictionary::lstSearch_Click()
{
    lstResults->clear();
    const int i = lstSearch->currentRow();
    // After clearing, no row is selected and currentRow is -1; the meanings then stay empty and
    // the caption shows 0.
    if (lstSearch->count() == 0 || i < 0) {
        showMeaningsCaption();
        return;
    }
    // A book gives one text for txtResults, while a word dictionary gives a list of meanings. The
    // caption counts that list, so it reads 0 for books.
    if (engine.dictionary() >= 2) {
        txtResults->setPlainText(engine.bookMeaning(i));
    } else {
        lstResults->addItems(engine.meanings(i));
        // Only words of the Arabic to English dictionary go to the user's word box, where
        // textChanged then brings up the user's own meaning.
        if (engine.dictionary() == 0)
            txtWord->setText(lstSearch->item(i)->text());
    }
    showMeaningsCaption();
}

void frmDictionary::CheckClipboard()
{
    const QClipboard *c = QGuiApplication::clipboard();
    if (!c)
        return;
    // Runs on each tick of Timer3. A word equal to the last one is not searched again until a tick
    // has seen a different one in between.
    const QString word = CommonMethods::FirstWord(c->text());
    if (word == LastClipWord)
        return;
    // Noted before the search, since that may open a message box: a tick arriving while it is open
    // then finds the same word and returns.
    LastClipWord = word;
    txtSearch->setText(word);
    cmdSearch_Click();
}

void frmDictionary::LookupOnline()
{
    const QString host = BookSetting(QStringLiteral("OnlineDictionary"), QString());
    if (host.trimmed().isEmpty()) {
        web->setPlainText(BooksInArabic()
                              ? QStringLiteral("لم يحدد عنوان القاموس عبر الانترنت (الاعداد OnlineDictionary)")
                              : QStringLiteral("No online dictionary address is set (setting OnlineDictionary)"));
        return;
    }
    onlineAddress = Library::OnlineLookupUrl(host, txtSearch->text(), cmbLanguage->currentData().toInt());
    const QUrl url(onlineAddress);
    // Only http and https are fetched. An address without a scheme stops here as well, because
    // scheme() is then empty.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        web->setPlainText(BooksInArabic() ? QStringLiteral("عنوان القاموس عبر الانترنت غير صالح: ") + host
                                          : QStringLiteral("The online dictionary address is not valid: ") + host);
        return;
    }
    web->setPlainText(onlineAddress);
    QNetworkReply *reply = net_->get(QNetworkRequest(url));
    // With this as context the connection ends when the window is destroyed, so a late reply
    // cannot reach deleted controls.
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        // The reply is still sending its signal, so its deletion is left to the event loop.
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            web->setPlainText(reply->errorString());
            return;
        }
        // the page as it comes; a text browser runs no script and fetches nothing more
        web->setHtml(QString::fromUtf8(reply->readAll()));
    });
}

void frmDictionary::cmbDictionary_Click()
{
    const int i = cmbDictionary->currentIndex();
    // The engine still has the previous dictionary at this point; with manual search off, an
    // unblocked clear would run a search in it.
    txtSearch->blockSignals(true);
    txtSearch->clear();
    txtSearch->blockSignals(false);
    engine.setDictionary(i, cmbDictionary->currentData().toInt());
    ClearResults();
    // cmdLanguage is a text that records the current layout: "ع" for index 1 and "E" for the
    // others. Going from 0 to a book keeps "E", so the layout is not set again.
    const QString want = i == 1 ? QStringLiteral("ع") : QStringLiteral("E");
    if (cmdLanguage != want)
        cmdLanguage_Click();
    // Both views share Frame3, and these two tests leave one of them visible: the text for books,
    // the list for the word dictionaries.
    txtResults->setVisible(i >= 2);
    lstResults->setVisible(i < 2);
    if (i < 2)
        ApplySpeaker();
    else
        character->hide();
    if (!Loading)
        SaveBookSetting(QStringLiteral("CurDictionary"), QString::number(i));
    if (i < 2 && !engine.storiesOpen() && !Loading)
        tellNoDictionary();
}

void frmDictionary::cmdLanguage_Click()
{
    ClearResults();
    // The state is derived from the selected index and not flipped, so a second call changes
    // nothing more. The search box and word list run left to right only for index 1, the meanings
    // only for index 0.
    const bool english = cmbDictionary->currentIndex() == 1;
    cmdLanguage = english ? QStringLiteral("ع") : QStringLiteral("E");
    txtSearch->setLayoutDirection(english ? Qt::LeftToRight : Qt::RightToLeft);
    txtSearch->setAlignment(english ? Qt::AlignLeft : Qt::AlignRight);
    lstResults->setLayoutDirection(cmbDictionary->currentIndex() == 0 ? Qt::LeftToRight : Qt::RightToLeft);
    lstSearch->setLayoutDirection(english ? Qt::LeftToRight : Qt::RightToLeft);
}

void frmDictionary::opMode_Click()
{
    if (opMode[0]->isChecked()) {
        middle->setCurrentIndex(0);
        Frame5->show();
        return;
    }
    // The verb page lists what engine.verbs() returns without a search term, so the search box is
    // hidden until the other button is chosen.
    middle->setCurrentWidget(Frame4);
    Frame5->hide();
    // Filled on the first visit and kept for later ones; while it is still empty, each visit asks
    // the engine again. The tree owns the items added to it.
    if (lvVerbs->topLevelItemCount() == 0)
        for (const Library::Verb &v : engine.verbs())
            lvVerbs->addTopLevelItem(new QTreeWidgetItem({v.present, v.past, v.pastParticiple, v.arabic}));
    showVerbsNotice();
}

void frmDictionary::showVerbsNotice()
{
    // an empty grid would look broken: the view says that no verbs are installed
    lblNoVerbs->setVisible(lvVerbs->topLevelItemCount() == 0);
}

void frmDictionary::cmdUpdate_Click()
{
    // Both fields are read before the clear, which changes txtMeaning through textChanged.
    engine.userUpdate(txtWord->text(), txtMeaning->toPlainText());
    txtWord->clear();
}

void frmDictionary::cmdDelete_Click()
{
    // Only the answer 6, the first button, deletes; any other keeps the entry. The word box is
    // cleared either way.
    if (ask(host_.arabic() ? QStringLiteral("هل انت متاكد؟") : QStringLiteral("Are You Sure?"),
            QStringLiteral("Delete Entry"))
        == 6)
        engine.userDelete(txtWord->text());
    txtWord->clear();
}

void frmDictionary::cmdIndex_Click()
{
    if (ask(QStringLiteral("هل تريد اعادة فهرسة القواميس, ربما لا ضرورة لذلك خصوصا ان كانت نسخة قورفي حديثة؟"),
            QStringLiteral("Indexing"))
        != 6)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    engine.reindexBooks();
    engine.clearQueryWord();
    QApplication::restoreOverrideCursor();
}

void frmDictionary::tellNoDictionary()
{
    // once for each opening of the window: what is missing and where to read how to add it
    if (toldNoDictionary_)
        return;
    // Set before the box opens, so that a search started while it is still on screen does not
    // bring up a second one.
    toldNoDictionary_ = true;
    ask(host_.dictionaryNotInstalled(), QString(), 0);
}

int frmDictionary::ask(const QString &prompt, const QString &title, int buttons)
{
    // Kept on top after a translation request, the window would cover its own question and
    // leave it deaf: it leaves the top band while the question is open and comes back to it
    // after, with the keyboard.
    const bool onTop = windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    // Changing a window flag hides the window, so show has to follow each change. The answer is
    // held until the window is back on top.
    if (onTop) {
        setWindowFlag(Qt::WindowStaysOnTopHint, false);
        show();
    }
    const int answer = host_.box(prompt, buttons, title);
    if (onTop) {
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        show();
        raise();
        activateWindow();
    }
    return answer;
}

void frmDictionary::txtResults_DblClick()
{
    // Each double click overwrites the same page file, which is opened only when the save returned
    // true. The text edit gives bare line feeds, so they become CR LF before the page is made.
    const QString file = Platform::Paths::inProgram(QStringLiteral("ot.html"));
    if (Platform::saveWholeReported(
            file, Library::MeaningPage(txtResults->toPlainText().replace(u'\n', QStringLiteral("\r\n")))))
        host_.openUrl(QUrl::fromLocalFile(file).toString());
}

// Position 0 means no voice, and -1, when nothing is selected, is silent as well.
void frmDictionary::speak(const QString &text)
{
    // off screen (Show Speaker unticked) it still speaks; without a voice it is silent
    if (cmbSpeaker->currentIndex() > 0)
        character->Speak(text);
}

// Decides whether the character is seen and which voice it uses, so it has to run after a change
// of voice, of dictionary or of Show Speaker.
void frmDictionary::ApplySpeaker()
{
    if (Loading)
        return;
    const int voice = cmbSpeaker->currentIndex();
    if (voice <= 0) {
        character->hide();
        return;
    }
    // Choosing a book keeps the character hidden even when Show Speaker is ticked.
    character->setVisible(chkShowSpeaker->isChecked() && engine.dictionary() < 2);
    // The caption list starts with the silent entry, so the voice's own index is one less:
    // position 3 becomes 2.
    if (Library::Voice *v = host_.voice())
        v->setVoice(voice - 1);
}
