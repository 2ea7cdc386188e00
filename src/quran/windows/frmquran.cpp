/*
 * Puts a window of controls in front of a SearchModel, which does the searching, navigation and
 * verse editing. A control's signal hands its value or action to the model, and showModel copies
 * the model's state back into the controls; showing_ marks that copying so that it is not taken
 * for user input. Construction runs build, buildPanel and Form_Load in that order, because the
 * last fills controls made by both builders. A scan started from the lower panel calls back into
 * review while its click handler is still running, so scanning_ and closeAfterScan_ put off a
 * close until the scan returns.
 */
#include "quran/windows/frmquran.h"

#include "core/busy.h"
#include "core/common.h"
#include "core/programstate.h"
#include "core/msgbox.h"
#include "core/runstep.h"
#include "core/uistate.h"
#include "core/windows/balloon.h"
#include "core/windows/controls.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "core/windows/moveform.h"
#include "core/windows/titlebuttons.h"
#include "core/windows/windowregistry.h"
#include "platform/system/fonts.h"
#include "platform/windows/twips.h"
#include "quran/windows/frmfix.h"
#include "quran/windows/printresults.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextEdit>

namespace {

QRect twips(double left, double top, double width, double height)
{
    return Platform::twipsRect(left, top, width, height);
}

// The diacritic buttons: caption and the character each types.
struct Shakl {
    // UTF-8 bytes, decoded in buildPanel, which passes them as both captions so that a button
    // reads the same in either language.
    const char *caption;
    char16_t mark;
};
// The position in this table is the button number: cmdShakl_Click(3) types 0x064E, the mark of the
// fourth entry. Its length must match the cmdShakl array and the loop in buildPanel.
const Shakl kShakl[9] = {{"تنوين كسر", 0x064D}, {"تنوين ضم", 0x064C}, {"تنوين فتح", 0x064B},
                         {"فتحة", 0x064E},      {"كسرة", 0x0650},     {"سكون", 0x0652},
                         {"ضمة", 0x064F},       {"شدة", 0x0651},      {"الف", 0x0670}}; // the last: the small alef

// Refills a combo box and selects an entry with the box's signals blocked. Without the blocker,
// clearing and refilling would emit currentIndexChanged for the intermediate selections. The
// blocker lifts itself when the function returns.
void showItems(QComboBox *box, const QStringList &items, int index)
{
    const QSignalBlocker quiet(box);
    Common::ShowItems(box, items);
    box->setCurrentIndex(index);
}

} // namespace

frmQuran *frmQuran::instance() { return Common::windows().find<frmQuran>(); }

// Returns null while the program is closing, so callers must test the result. The text and host
// given here are used only when a new window is built; a window already registered keeps the ones
// it was made with. Both are held by reference and have to outlive the window.
frmQuran *frmQuran::Open(Quran::QuranText &quran, Quran::SearchHost &host, const Common::ProgramState &state)
{
    if (state.Closing)
        return nullptr;
    frmQuran *w = Common::windows().find<frmQuran>();
    if (!w) {
        w = new frmQuran(quran, host);
        Common::windows().keep(w);
    }
    Common::ShowForm(w);
    return w;
}

frmQuran::frmQuran(Quran::QuranText &quran, Quran::SearchHost &host, QWidget *parent)
    : SkinnedWindow({.name = QStringLiteral("frmQuran"),
                     .title = QStringLiteral("Quran Searching"),
                     .size = TwipsSize(WidthTwips, HeightTwips),
                     .followLanguage = false,
                     .deleteOnClose = true,
                     .rightToLeft = true},
                    parent),
      model_(quran, host),
      quran_(quran),
      host_(host)
{
    model_.setReviewer(this);
    // A window built directly, without Open, also becomes the one that instance() finds, unless
    // another is registered already.
    if (!Common::windows().find<frmQuran>())
        Common::windows().keep<frmQuran>(this);
    build();
    buildPanel();
    Form_Load();
    Common::InstallLanguageSwitch(this);
    // Centring has to follow Form_Load, which fixes the window's height. With an available area of
    // 1920 by 1040 at the origin and a window of 650 by 385, the centres are (959, 519) and (324,
    // 192), so the top left corner goes to (635, 327).
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

// Covers a window that is deleted without having been closed; after a normal close, closeEvent has
// already done the same. balloon_ is a QPointer, so it is null here if the balloon has deleted
// itself.
frmQuran::~frmQuran()
{
    Common::ForgetWindow(this);
    if (balloon_)
        balloon_->deleteLater();
}

void frmQuran::build()
{
    const Common::ControlLook fromRight = Common::RightToLeftLook();

    Platform::FontDesc captionFont;
    captionFont.name = QStringLiteral("Arial");
    captionFont.size = 12;
    captionFont.italic = true;
    addCaption(QStringLiteral("Quran Searching"), twips(480, 90, 3600, 360), Platform::toQFont(captionFont),
               Qt::AlignCenter);
    fCaption->setProperty("Tag", QStringLiteral("Quran ( Arabic-only )"));
    fCaption->setToolTip(QStringLiteral(" Quran")); // stays at the left, clear of the pictures
    const int top = Platform::twipsToPixels(120);
    addTitleButtons(QRect(Platform::twipsToPixels(9240), top, 18, 18),
                    QRect(Platform::twipsToPixels(8880), top, 18, 18), Common::QuranTitleColors());

    // the search line: text, button, mode
    QText = new QLineEdit(this);
    QText->setObjectName(QStringLiteral("QText"));
    QText->setGeometry(twips(3480, 600, 6150, 375));
    QText->setToolTip(QStringLiteral("يمكن استعمال + بدلا من الفراغ لتلازم مواقع الكلمات"));
    QText->setLayoutDirection(Qt::RightToLeft);
    cmdSearchQuran = Common::MakeButton(this, "cmdSearchQuran", twips(2280, 600, 1100, 375), QStringLiteral("ابحث"),
                                        QStringLiteral("Search"), fromRight);
    cmdSearchQuran->setDefault(true);
    cmbSearch = Common::MakeCombo(this, "cmbSearch", twips(120, 600, 2080, 375), 20);

    // the pickers
    chkRange = Common::MakeCheck(this, "chkRange", twips(7560, 1080, 2070, 345), QStringLiteral("بحث جميع القران"),
                                 QStringLiteral("Search ALL Quran"), fromRight);
    // Set before the toggled handler is connected, so it does not reach the model. The first
    // showModel replaces it with the model's own value.
    chkRange->setChecked(true);
    QSoras = Common::MakeCombo(this, "QSoras", twips(4920, 1080, 2580, 345), 20);
    qAia = Common::MakeCombo(this, "qAia", twips(4080, 1080, 780, 345), 20);
    VScroll = new QScrollBar(Qt::Vertical, this);
    VScroll->setObjectName(QStringLiteral("VScroll"));
    VScroll->setGeometry(twips(3780, 1050, 255, 405));
    cmdViewQuran = Common::MakeButton(this, "cmdViewQuran", twips(2280, 1080, 1380, 345),
                                      QStringLiteral(" السورة كاملة"), QStringLiteral("Sora"), fromRight);
    chkAlign = Common::MakeCheck(this, "chkAlign", twips(120, 1080, 2080, 345), QStringLiteral("تنسيق النصوص"),
                                 QStringLiteral("Justify Text"), fromRight);

    // the display modes
    const char *display[3][2] = {{"بالرسم العادي", "Windows Characters"},
                                 {"بالرسم العثماني", "Othmani Characters"},
                                 {"صورة المصحف", "Scanned Images"}};
    // The buttons run from right to left: their left edges are 7200, 4680 and 2160 twips for modes
    // 0, 1 and 2. They are made by hand rather than by a Common helper, so the English caption has
    // to be put in the Tag property here.
    for (int i = 0; i < 3; ++i) {
        auto *o = new QRadioButton(QString::fromUtf8(display[i][0]), this);
        o->setObjectName(QStringLiteral("opDisplay_%1").arg(i));
        o->setGeometry(twips(7200 - i * 2520, 1530, 2430, 345));
        o->setProperty("Tag", QString::fromUtf8(display[i][1]));
        Common::SetRightToLeft(o, true);
        opDisplay[i] = o;
        // Connected to clicked, which setChecked does not emit, so showModel can mark the current
        // mode without running the model's step again.
        connect(o, &QRadioButton::clicked, this, [this, i] {
            if (showing_)
                return;
            model_.opDisplay_Click(i);
        });
    }
    chkFile = Common::MakeCheck(this, "chkFile", twips(120, 1530, 2080, 345), QStringLiteral("النتائج في ملف "),
                                QStringLiteral("Results in File"), fromRight);

    QList = new QListWidget(this);
    QList->setObjectName(QStringLiteral("QList"));
    QList->setGeometry(twips(120, 1980, 9510, 2760));
    QList->setLayoutDirection(Qt::RightToLeft);
    QList->setToolTip(QStringLiteral(".انقر مرتين على النتائج لعرض السور  او مرة لعرض الاية"));
    QFont listFont(QStringLiteral("Amiri"));
    listFont.setPointSize(13);
    QList->setFont(listFont);
    QList->setWordWrap(false);
    // one line an entry: the list lays out 1,700 results at once instead of measuring each
    QList->setUniformItemSizes(true);

    lblVerses = label(this, "lblVerses", twips(7440, 4830, 2190, 345), QStringLiteral("نتيجة البحث ( عدد الآيات )"),
                      QStringLiteral("Search Results ( Verses )"));
    txtVerses = new QLineEdit(this);
    txtVerses->setObjectName(QStringLiteral("txtVerses"));
    txtVerses->setGeometry(twips(6600, 4830, 780, 345));
    txtVerses->setReadOnly(true);
    txtVerses->setAlignment(Qt::AlignCenter);
    lblTimes = label(this, "lblTimes", twips(4260, 4830, 2280, 345), QStringLiteral("نتيجة البحث (عدد المرات)"),
                     QStringLiteral("Search Results ( times )"));
    txtTimes = new QLineEdit(this);
    txtTimes->setObjectName(QStringLiteral("txtTimes"));
    txtTimes->setGeometry(twips(3420, 4830, 780, 345));
    txtTimes->setReadOnly(true);
    txtTimes->setAlignment(Qt::AlignCenter);
    cmdPlay = Common::MakeButton(this, "cmdPlay", twips(1860, 4830, 1500, 375), QStringLiteral(" صفحة التلاوة"),
                                 QStringLiteral("Recite"), fromRight);
    cmdPrint = Common::MakeButton(this, "cmdPrint", twips(120, 4830, 1680, 375), QStringLiteral("طباعة نتيجة البحث"),
                                  QStringLiteral("Print"), fromRight);
    lblSearch =
        label(this, "lblSearch", twips(3420, 5310, 1200, 300), QStringLiteral("النتيجة"), QStringLiteral("Result"));
    lblSearch->setStyleSheet(QStringLiteral("color:#1F4E79; text-decoration:underline"));
    lblSearch->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so presses on this label, and on Label1 below, are caught in
    // eventFilter.
    lblSearch->installEventFilter(this);
    lblSearch->setVisible(false);
    // the maintainer's key: a transparent spot at the left edge near the bottom
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twips(0, 5340, 255, 375));
    Label1->installEventFilter(this);

    connect(cmdSearchQuran, &QPushButton::clicked, this, [this] { cmdSearchQuran_Click(); });
    connect(QText, &QLineEdit::returnPressed, this, [this] { cmdSearchQuran_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    // The index is -1 when nothing is selected; it is stored as 0, so the model is not given a
    // negative mode.
    connect(cmbSearch, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!showing_)
            model_.searchMode = std::max(i, 0);
    });
    connect(QSoras, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (showing_)
            return;
        Common::RunStep("frmQuran", [this, i] { model_.QSoras_Click(i); });
        showModel();
    });
    connect(qAia, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (showing_)
            return;
        Common::RunStep("frmQuran", [this, i] { model_.qAia_Click(i); });
        showModel();
    });
    // The scroll bar and the qAia box are two views of the same verse index. Both call qAia_Click,
    // and showModel then moves the other one to match. setValue emits valueChanged, so without the
    // showing_ test that update would call the model again.
    connect(VScroll, &QScrollBar::valueChanged, this, [this](int v) {
        if (showing_)
            return;
        Common::RunStep("frmQuran", [this, v] { model_.qAia_Click(v); });
        showModel();
    });
    connect(chkRange, &QCheckBox::toggled, this, [this](bool on) { model_.chkRange = on; });
    connect(chkAlign, &QCheckBox::toggled, this, [this](bool on) { model_.chkAlign = on; });
    // The result label is shown only while this box is ticked; it starts hidden in build.
    // showModel does not write chkFile or chkAlign back, so a change made to them in the model
    // alone would not appear on the screen.
    connect(chkFile, &QCheckBox::toggled, this, [this](bool on) {
        model_.chkFile = on;
        lblSearch->setVisible(on);
    });
    connect(QList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!showing_)
            model_.selected = row;
    });
    connect(QList, &QListWidget::itemClicked, this, [this] { QList_Click(); });
    connect(QList, &QListWidget::itemDoubleClicked, this, [this] { QList_DblClick(); });
    connect(cmdPlay, &QPushButton::clicked, this,
            [this] { Common::RunStep("frmQuran", [this] { model_.cmdPlay_Click(); }); });
    connect(cmdViewQuran, &QPushButton::clicked, this,
            [this] { Common::RunStep("frmQuran", [this] { model_.cmdViewQuran_Click(); }); });
}

void frmQuran::buildPanel()
{
    const Common::ControlLook fromRight = Common::RightToLeftLook();
    // The panel starts 60 twips below the normal height. setPanel tells the panel's controls from
    // the others by their vertical position alone, so a control added to the panel must be placed
    // at or below HeightTwips, and one meant to stay visible above it.
    const int top = HeightTwips + 60;
    txtAia = new QTextEdit(this);
    txtAia->setObjectName(QStringLiteral("txtAia"));
    txtAia->setGeometry(twips(120, top, 6600, 2880));
    txtAia->setLayoutDirection(Qt::RightToLeft);
    txtAia->setToolTip(QStringLiteral("."));
    // Three buttons to a row: number 5 falls in column 2 of row 1, so its left edge is 6840 + 1920
    // = 8760 and its top is 420 below the first row. Three rows take 1260 twips, which is why row2
    // starts at 1320.
    for (int i = 0; i < 9; ++i) {
        cmdShakl[i] = Common::MakeButton(
            this, QStringLiteral("cmdShakl_%1").arg(i), twips(6840 + (i % 3) * 960, top + (i / 3) * 420, 900, 375),
            QString::fromUtf8(kShakl[i].caption), QString::fromUtf8(kShakl[i].caption), fromRight);
        connect(cmdShakl[i], &QPushButton::clicked, this, [this, i] { cmdShakl_Click(i); });
    }
    const int row2 = top + 1320;
    cmdAia = Common::MakeButton(this, "cmdAia", twips(8760, row2, 870, 375), QStringLiteral("اية"),
                                QStringLiteral("Verse"), fromRight);
    cmdRead = Common::MakeButton(this, "cmdRead", twips(7800, row2, 900, 375), QStringLiteral("احضار"),
                                 QStringLiteral("Fetch"), fromRight);
    cmdCancel = Common::MakeButton(this, "cmdCancel", twips(6840, row2, 900, 375), QStringLiteral("اصل"),
                                   QStringLiteral("Original"), fromRight);
    const int row3 = row2 + 420;
    cmdUpdate = Common::MakeButton(this, "cmdUpdate", twips(8760, row3, 870, 375), QStringLiteral("تعديل"),
                                   QStringLiteral("Record"), fromRight);
    cmdDel = Common::MakeButton(this, "cmdDel", twips(7800, row3, 900, 375), QStringLiteral("الغاء"),
                                QStringLiteral("Delete"), fromRight);
    LFixed = new QLabel(this);
    LFixed->setObjectName(QStringLiteral("LFixed"));
    LFixed->setGeometry(twips(7080, row3 + 60, 255, 255));
    LFixed->setAutoFillBackground(true);
    cmdFontM = Common::MakeButton(this, "cmdFontM", twips(6840, row3 + 420, 420, 375), QStringLiteral("-"),
                                  QStringLiteral("-"), fromRight);
    cmdFontP = Common::MakeButton(this, "cmdFontP", twips(7320, row3 + 420, 420, 375), QStringLiteral("+"),
                                  QStringLiteral("+"), fromRight);
    const int row5 = top + 3000;
    cmdExtractFixes = Common::MakeButton(this, "cmdExtractFixes", twips(8280, row5, 1350, 375),
                                         QStringLiteral("التصحيحات"), QStringLiteral("Fixes"), fromRight);
    cmdQuran = Common::MakeButton(this, "cmdQuran", twips(7200, row5, 1020, 375), QStringLiteral("قران"),
                                  QStringLiteral("Pages"), fromRight);
    txtFromSora = new QLineEdit(QStringLiteral("1"), this);
    txtFromSora->setObjectName(QStringLiteral("txtFromSora"));
    txtFromSora->setGeometry(twips(6480, row5, 660, 375));
    cmdCompare = Common::MakeButton(this, "cmdCompare", twips(5340, row5, 1080, 375), QStringLiteral("مقارنة"),
                                    QStringLiteral("Compare"), fromRight);
    txtWord = new QLineEdit(this);
    txtWord->setObjectName(QStringLiteral("txtWord"));
    txtWord->setGeometry(twips(3120, row5, 2160, 375));
    cmdWord = Common::MakeButton(this, "cmdWord", twips(2040, row5, 1020, 375), QStringLiteral("كلمة"),
                                 QStringLiteral("Word"), fromRight);
    QCount = new QLabel(this);
    QCount->setObjectName(QStringLiteral("QCount"));
    QCount->setGeometry(twips(120, row5, 1860, 375));
    QCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute);

    // Makes the click handler for a model step: the box's text goes into the model, the step runs,
    // and the window is refreshed. cmdAia_Click and cmdCancel_Click are left out of the copying,
    // so edits in the box do not reach the model before them, and showModel then replaces the
    // box's text wherever the model's differs. The member pointer is captured by value because the
    // handler outlives this function.
    const auto step = [this](void (Quran::SearchModel::*f)()) {
        return [this, f] {
            if (f != &Quran::SearchModel::cmdAia_Click && f != &Quran::SearchModel::cmdCancel_Click)
                model_.txtAia = txtAia->toPlainText();
            Common::RunStep("frmQuran", [this, f] { (model_.*f)(); });
            showModel();
        };
    };
    connect(cmdAia, &QPushButton::clicked, this, step(&Quran::SearchModel::cmdAia_Click));
    connect(cmdRead, &QPushButton::clicked, this, step(&Quran::SearchModel::cmdAia_Click));
    connect(cmdCancel, &QPushButton::clicked, this, step(&Quran::SearchModel::cmdCancel_Click));
    connect(cmdUpdate, &QPushButton::clicked, this, step(&Quran::SearchModel::cmdUpdate_Click));
    connect(cmdDel, &QPushButton::clicked, this, step(&Quran::SearchModel::cmdDel_Click));
    connect(cmdExtractFixes, &QPushButton::clicked, this, step(&Quran::SearchModel::cmdExtractFixes_Click));
    connect(cmdQuran, &QPushButton::clicked, this, step(&Quran::SearchModel::cmdQuran_Click));
    // Changes the verse box's font by one point within 8 to 200: at 8 the minus button does
    // nothing, and at 200 the plus button does nothing. The connections copy this lambda, since
    // the local one is gone by the time of a click.
    const auto fontBy = [this](int delta) {
        QFont f = txtAia->font();
        const int size = f.pointSize();
        if ((delta < 0 && size > 8) || (delta > 0 && size < 200)) {
            f.setPointSize(size + delta);
            txtAia->setFont(f);
        }
    };
    connect(cmdFontM, &QPushButton::clicked, this, [fontBy] { fontBy(-1); });
    connect(cmdFontP, &QPushButton::clicked, this, [fontBy] { fontBy(1); });
    connect(cmdCompare, &QPushButton::clicked, this, [this] { cmdCompare_Click(); });
    connect(cmdWord, &QPushButton::clicked, this, [this] { cmdWord_Click(); });
    connect(txtFromSora, &QLineEdit::textChanged, this, [this](const QString &t) { model_.txtFromSora = t; });
}

// The panel is closed before the model is shown, which also fixes the normal height that the
// constructor needs for centring.
void frmQuran::Form_Load()
{
    Common::RunStep("frmQuran", [this] { model_.Form_Load(); });
    setPanel(false);
    showModel();
    Common::RunStep("frmQuran", [this] { Common::ApplyUserFonts(this, true); });
}

// Switches between the two fixed heights and shows or hides the controls that lie in the lower
// part. Only direct children are looked at, because their y is relative to this window; the inner
// parts of a text box have coordinates of their own.
void frmQuran::setPanel(bool open)
{
    setFixedHeight(Platform::twipsToPixels(open ? PanelHeightTwips : HeightTwips));
    // the panel's controls show only while the window is tall enough for them
    const int normal = Platform::twipsToPixels(HeightTwips);
    for (QWidget *c : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (c->y() >= normal)
            c->setVisible(open);
    // Each opening sets the verse box to 28 points bold again, so a size chosen with the plus and
    // minus buttons does not survive a later opening.
    if (open) {
        QFont f(QStringLiteral("Amiri"));
        f.setPointSize(28);
        f.setBold(true);
        txtAia->setFont(f);
    }
}

// Copies the model into the controls; the handlers that would run a model step or change its
// selection check showing_ and do nothing meanwhile. It is called after model steps that may
// change what is displayed, and the flag must be cleared at the end or those handlers would stay
// deaf.
void frmQuran::showModel()
{
    showing_ = true;
    const bool arabic = Common::CurrentInterface().OpArabic;
    showItems(cmbSearch, Quran::SearchModeCaptions(arabic), model_.searchMode);
    QStringList suras;
    for (const auto &e : model_.QSoras)
        suras << e.text;
    showItems(QSoras, suras, model_.suraIndex);
    showItems(qAia, model_.qAia, model_.verseIndex);
    // Seven verses give the range 0 to 6. An empty list would give a maximum of -1, so the lower
    // bound keeps it at 0.
    VScroll->setRange(0, std::max<int>(0, static_cast<int>(model_.qAia.size()) - 1));
    VScroll->setValue(model_.verseIndex);
    for (int i = 0; i < 3; ++i)
        opDisplay[i]->setChecked(model_.opDisplay == i);
    chkRange->setChecked(model_.chkRange);

    // Painting is held back while the list is rebuilt, so that it is redrawn once rather than for
    // the added rows.
    QList->setUpdatesEnabled(false);
    QList->clear();
    for (const auto &e : model_.QList_) {
        auto *item = new QListWidgetItem(e.text, QList);
        item->setData(Qt::UserRole, e.key);
        // In a right-to-left widget Qt mirrors AlignRight to the left edge; AlignAbsolute keeps it
        // at the right.
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute);
    }
    QList->setUpdatesEnabled(true);
    if (model_.selected >= 0)
        QList->setCurrentRow(model_.selected);
    txtVerses->setText(model_.txtVerses);
    txtTimes->setText(model_.txtTimes);
    QCount->setText(model_.QCount);
    for (QWidget *w :
         {static_cast<QWidget *>(QList), static_cast<QWidget *>(QText), static_cast<QWidget *>(cmdSearchQuran),
          static_cast<QWidget *>(cmdViewQuran), static_cast<QWidget *>(QSoras)})
        w->setEnabled(model_.enabled);
    // Written only when it differs, since setPlainText puts the cursor back at the start and drops
    // the undo history.
    if (txtAia->toPlainText() != model_.txtAia)
        txtAia->setPlainText(model_.txtAia);
    QPalette pal = LFixed->palette();
    // Red when the model has a recorded fix for the verse, green otherwise. The colour shows
    // because buildPanel turned on autoFillBackground for this label.
    pal.setColor(QPalette::Window, model_.fixedRecorded ? QColor(0xFF, 0, 0) : QColor(0, 0xC0, 0));
    LFixed->setPalette(pal);
    showing_ = false;
}

// Reached from the button and from Return in the text line. It does nothing while the model is
// disabled, and it reads the matching mode from the box itself, with no selection counted as 0.
// The hourglass is pushed and popped around the step, and showModel then brings back whatever list
// and counts the model holds, even when a blank text left the old ones on display.
void frmQuran::cmdSearchQuran_Click()
{
    if (!model_.enabled)
        return;
    model_.searchMode = std::max(cmbSearch->currentIndex(), 0);
    // the last search's results go before this one's box can say it found nothing
    if (!Quran::TrimBlanks(QText->text()).isEmpty()) {
        QList->clear();
        txtVerses->setText(QStringLiteral("0"));
        txtTimes->setText(QStringLiteral("0"));
        QCount->clear();
    }
    Common::PushHourglass();
    Common::RunStep("frmQuran", [this] { model_.cmdSearchQuran_Click(QText->text()); });
    Common::PopHourglass();
    showModel();
}

// Prints the entries held by the model under the text now in the search line. The container is
// written ::QList because inside this class the plain name means the list widget. With no printer
// given, a default-constructed QPrinter stands for the system's default one.
void frmQuran::cmdPrint_Click(QPrinter *printer)
{
    ::QList<Quran::SearchEntry> entries;
    for (const auto &e : model_.QList_)
        entries << Quran::SearchEntry{e.text, e.key};
    const ::QList<Quran::PrintLine> lines = Quran::PrintLines(QText->text(), entries);
    QPrinter fallback;
    QString why;
    if (Quran::PrintResults(printer ? *printer : fallback, lines, &why))
        Common::ShowMsgBox(QStringLiteral("Printer Successfuly"), 0, QString());
    else
        Common::ShowMsgBox(why, 0, QString());
}

// Shows the clicked verse in a balloon, after closing the one before it. The balloon deletes
// itself on closing, and the QPointer then turns null, so balloon_ can be tested at any time. A
// double click passes through here too, as Qt reports its first click separately.
void frmQuran::QList_Click()
{
    QListWidgetItem *item = QList->currentItem();
    if (!item)
        return;
    if (balloon_)
        balloon_->close();
    auto *b = new frmBalloon;
    b->setAttribute(Qt::WA_DeleteOnClose);
    balloon_ = b;
    b->ExitLostFocus = true;
    b->lblText->setLayoutDirection(Qt::RightToLeft);
    b->SetBalloon(QStringLiteral("بِسْمِ اللهِ الرَّحْمنِ الرَّحِيمِِ"), item->text());
    // below the window in the upper half of the screen, above it in the lower half
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect();
    // On a screen 1080 high, a window at y 200 and 385 high gets its balloon at 585, just below
    // it. At y 700 with a balloon 150 high, the balloon goes to 550, ending where the window
    // begins.
    const int top = screen.height() / 2 >= y() ? y() + height() : y() - b->height();
    b->move(x(), top);
    // the balloon closes itself once the user turns elsewhere, so it keeps the focus it is shown with
    Common::ShowForm(b);
}

void frmQuran::QList_DblClick()
{
    Common::RunStep("frmQuran", [this] { model_.QList_DblClick(); });
}

void frmQuran::Label1_Click()
{
    // qgetenv gives an empty array both for a variable that is unset and for one that is set but
    // empty, so the second argument tells the model which it is. The panel is touched only when
    // the model answers true.
    const QByteArray env = qgetenv("Qorvi");
    if (model_.Label1_Click(env, qEnvironmentVariableIsSet("Qorvi")))
        setPanel(model_.panelOpen);
}

void frmQuran::cmdShakl_Click(int index)
{
    // The click took the focus from the verse box; giving it back lets the maintainer go on typing
    // after the mark. The mark goes in at the cursor and replaces any selected text.
    txtAia->setFocus();
    txtAia->textCursor().insertText(QString(QChar(kShakl[index].mark)));
}

// The scan runs inside this call and serves events while a correction is open, so scanning_ turns
// away a second scan of either kind. It must be false again before close(), or closeEvent would
// put the close off once more.
void frmQuran::cmdCompare_Click()
{
    if (scanning_)
        return;
    scanning_ = true;
    // The box was filled with "1" before its textChanged handler was connected, so an unedited
    // value reaches the model only through this line.
    model_.txtFromSora = txtFromSora->text();
    Common::RunStep("frmQuran", [this] { model_.cmdCompare_Click(); });
    scanning_ = false;
    showModel();
    if (closeAfterScan_)
        close();
}

void frmQuran::cmdWord_Click()
{
    if (scanning_)
        return;
    scanning_ = true;
    model_.txtFromSora = txtFromSora->text();
    // Taken once before the scan, so that typing in the box while a verse is under review does not
    // change the word being scanned for.
    const QString word = txtWord->text();
    Common::RunStep("frmQuran", [this, word] { model_.cmdWord_Click(word); });
    scanning_ = false;
    showModel();
    if (closeAfterScan_)
        close();
}

// Called by the model for a verse that needs a decision. The window is refreshed first so that it
// shows the state the scan has reached. closeAfterScan_ is tested again after the review because
// the user may close this window while the correction window is open.
bool frmQuran::review(const Quran::ReviewRequest &request)
{
    if (closeAfterScan_)
        return false;
    showModel();
    return frmFix::Review(quran_, host_.holyQuran(), request) && !closeAfterScan_;
}

// A close during a scan is refused and remembered: the correction window is stopped, this one is
// hidden, and cmdCompare_Click or cmdWord_Click calls close() again when the scan returns.
// Destroying the window at once would pull it from under the handler still running. Otherwise the
// window leaves the registry here, ahead of its deletion, and takes its balloon with it.
void frmQuran::closeEvent(QCloseEvent *e)
{
    if (scanning_) {
        // the scan runs inside this window's handler: the window goes once the scan has ended
        closeAfterScan_ = true;
        frmFix::stop();
        hide();
        e->ignore();
        return;
    }
    Common::ForgetWindow(this);
    if (balloon_)
        balloon_->close();
    Common::RestartHideTimer();
    e->accept();
}

bool frmQuran::eventFilter(QObject *o, QEvent *e)
{
    if (SkinnedWindow::eventFilter(o, e))
        return true;
    // Qt sends the second press of a quick pair as a double click, not as another press; accepting
    // both makes each press on the label count.
    if (o == Label1 && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)) {
        Label1_Click();
        return true;
    }
    if (o == lblSearch && e->type() == QEvent::MouseButtonPress) {
        Common::RunStep("frmQuran", [this] { model_.lblSearch_Click(); });
        return true;
    }
    // SkinnedWindow has already had its turn at the top, so what is left goes straight to QWidget
    // and the skin does not see the event twice.
    return QWidget::eventFilter(o, e);
}

void frmQuran::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Common::PaintSkin(this, p, Common::QuranSkin());
    // The dividing line marks where the panel begins; at the normal height there is nothing below
    // it to divide.
    if (height() > Platform::twipsToPixels(HeightTwips))
        p.drawLine(0, Platform::twipsToPixels(HeightTwips), width(), Platform::twipsToPixels(HeightTwips));
}
