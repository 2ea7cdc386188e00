/*
 * Builds the Quran reader window and keeps its controls in step with a ReaderModel that holds the
 * state. A control's signal goes through run(), which hands the event to the model inside
 * Common::RunStep and then calls showModel() to copy the model back into the controls. The
 * constructor depends on its order: the view is attached, build() creates and connects the
 * controls, the model loads, and then the result is shown. The flag showing_ is shared by run()
 * and showModel(), so that a refresh does not come back as a reader's action. Mouse work on the
 * page picture, the tafsir box and the picture buttons arrives through eventFilter(), since labels
 * have no click signal. Closing can be refused while something still runs inside one of the
 * window's own handlers.
 */
#include "quran/windows/frmholyquran.h"

#include "core/msgbox.h"
#include "core/programstate.h"
#include "core/runstep.h"
#include "core/uistate.h"
#include "core/windows/controls.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "core/windows/moveform.h"
#include "core/windows/titlebuttons.h"
#include "core/windows/windowregistry.h"
#include "platform/system/fonts.h"
#include "platform/windows/twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBrowser>
#include <QTextEdit>

namespace {

// Fills the list before choosing from it, because the index refers to the new items. An index of
// -1 leaves the box with nothing chosen.
void showItems(QComboBox *box, const QStringList &items, int index)
{
    Common::ShowItems(box, items);
    box->setCurrentIndex(index);
}

// Keeps the order of the entries, so a row number in the combo box is also the entry's index in
// the model's list.
QStringList texts(const QList<Quran::ReaderModel::Entry> &entries)
{
    QStringList out;
    for (const auto &e : entries)
        out << e.text;
    return out;
}

// The round media buttons: play, pause, stop; lit when the pointer is over them.
QPixmap mediaPicture(int kind, bool lit)
{
    QPixmap pm(40, 40);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1F, 0x5E, 0x3F), 2));
    p.setBrush(lit ? QColor(0xF4, 0xD0, 0x60) : QColor(0xE6, 0xF2, 0xEA));
    // The circle leaves a margin for its outline: a 2 pixel pen on an edge at 2 and 38 covers 1 to
    // 39, inside the 40 pixel picture.
    p.drawEllipse(QRectF(2, 2, 36, 36));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1F, 0x5E, 0x3F));
    // Kind 0 is the play triangle and 1 the two pause bars; any other value gives the stop square.
    if (kind == 0) {
        QPainterPath tri;
        tri.moveTo(15, 11);
        tri.lineTo(29, 20);
        tri.lineTo(15, 29);
        tri.closeSubpath();
        p.drawPath(tri);
    } else if (kind == 1) {
        p.drawRect(QRectF(13, 12, 5, 16));
        p.drawRect(QRectF(22, 12, 5, 16));
    } else {
        p.drawRect(QRectF(13, 13, 14, 14));
    }
    return pm;
}

// A captioned picture button in one language.
QPixmap captionPicture(const QString &text, bool arabic, int width)
{
    QPixmap pm(width, 34);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QPen(QColor(0x1F, 0x5E, 0x3F), 2));
    p.setBrush(QColor(0xF4, 0xEC, 0xD2));
    // Inset by half the pen width so the border is not cut off. For a width of 96 the outline runs
    // from 1 to 95 and its stroke reaches 0 and 96.
    p.drawRoundedRect(QRectF(1, 1, width - 2, 32), 8, 8);
    QFont f(arabic ? QStringLiteral("Amiri") : QStringLiteral("DejaVu Sans"));
    f.setPixelSize(arabic ? 17 : 13);
    f.setBold(!arabic);
    p.setFont(f);
    p.setPen(QColor(0x1F, 0x3A, 0x2A));
    p.drawText(QRect(0, 0, width, 34), Qt::AlignCenter, text);
    return pm;
}

} // namespace

// Gives null when no reader window is registered, so callers must test the result.
frmHolyQuran *frmHolyQuran::instance() { return Common::windows().find<frmHolyQuran>(); }

// Keeps one reader window: a registered one is shown again with the host it was built with, and
// the host passed here is then not used. Returns null while the program is closing, so callers
// must be ready for that.
frmHolyQuran *frmHolyQuran::Open(Quran::ReaderHost &host, const Common::ProgramState &state)
{
    if (state.Closing)
        return nullptr;
    frmHolyQuran *w = Common::windows().find<frmHolyQuran>();
    if (!w) {
        w = new frmHolyQuran(host);
        Common::windows().keep(w);
    }
    Common::ShowForm(w);
    return w;
}

frmHolyQuran::frmHolyQuran(Quran::ReaderHost &host, QWidget *parent)
    : SkinnedWindow({.name = QStringLiteral("frmHolyQuran"),
                     .title = QStringLiteral("Holy Quran"),
                     .size = TwipsSize(WidthTwips, HeightTwips),
                     .followLanguage = false,
                     .deleteOnClose = true,
                     .rightToLeft = true},
                    parent),
      model_(host),
      host_(host)
{
    // Registers the window before the load starts, so that instance() already finds it from code
    // that runs during Form_Load().
    if (!Common::windows().find<frmHolyQuran>())
        Common::windows().keep<frmHolyQuran>(this);
    // The model gets its view before loading, and build() must also come before the load: a
    // showModel() call from the model uses the control pointers, which are null until build() has
    // set them.
    model_.setView(this);
    build();
    // a load that fails part-way says so and leaves the window as far as it was filled, with
    // navigation off (Loading stays set) until it is opened again
    try {
        model_.Form_Load();
    } catch (const std::exception &e) {
        Common::ShowMsgBox(QStringLiteral("0:") + QString::fromUtf8(e.what()), 0, QStringLiteral("Load Holy Quran"));
    } catch (...) {
        Common::ShowMsgBox(QStringLiteral("0:Unexpected error"), 0, QStringLiteral("Load Holy Quran"));
    }
    // Runs after a failed load too, so the window shows whatever the model had filled by then.
    showModel();
    Common::RunStep("frmHolyQuran", [this] { Common::ApplyUserFonts(this, false); });
    Common::InstallLanguageSwitch(this);
    // Centres within the available area, which leaves out task bars and the like. With no primary
    // screen the window stays where the system puts it.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

frmHolyQuran::~frmHolyQuran()
{
    // The model is a member and outlives this destructor body, so it is detached first and cannot
    // call back into a window that is being taken apart.
    model_.setView(nullptr);
    Common::ForgetWindow(this);
}

// The common path from a control to the model. The step runs under Common::RunStep and a full
// refresh follows, so a handler need not know which controls its change touches. Handlers
// connected in build() should go through here unless they change no model state, as the slider
// previews do.
template <typename F>
void frmHolyQuran::run(F &&step)
{
    if (showing_)
        return; // the window's own refresh raised the event
    // A step can last as long as a recitation, and the window may be gone when it returns. The
    // QPointer turns null in that case and the refresh is skipped; touching a member without this
    // test would use freed memory.
    QPointer<frmHolyQuran> alive(this);
    Common::RunStep("frmHolyQuran", step);
    if (alive)
        showModel();
}

// Creates the controls first and connects them last. The page picture, the verse text and the
// rules browser are laid over the same area, and showModel() decides which of them is visible.
void frmHolyQuran::build()
{
    const Common::ControlLook fromRight = Common::RightToLeftLook();
    const auto bar = [this](const char *name, const QRect &r, int min, int max, int large) {
        auto *s = new QScrollBar(Qt::Horizontal, this);
        s->setObjectName(QString::fromLatin1(name));
        s->setGeometry(r);
        s->setRange(min, max);
        s->setPageStep(large);
        s->setTracking(false); // the change comes when the thumb is let go
        return s;
    };

    addCaption(QStringLiteral("القرآن الكريم"), QRect(200, 4, 400, 22), std::nullopt, Qt::AlignCenter);
    fCaption->setProperty("Tag", QStringLiteral("Holy Quran"));
    fCaption->setStyleSheet(QStringLiteral("color:#F4E7B0; font-weight:bold"));
    fCaption->setToolTip(QStringLiteral(" Holy Quran"));
    addTitleButtons(QRect(776, 6, 18, 18), QRect(754, 6, 18, 18), Common::QuranTitleColors());

    // the range: start sura and verse, end sura and verse, and the hizb list
    QSoras1 = Common::MakeCombo(this, "QSoras1", QRect(620, 38, 170, 24), 20);
    qAia1 = Common::MakeCombo(this, "qAia1", QRect(552, 38, 64, 24), 20);
    QSoras2 = Common::MakeCombo(this, "QSoras2", QRect(374, 38, 170, 24), 20);
    qAia2 = Common::MakeCombo(this, "qAia2", QRect(306, 38, 64, 24), 20);
    lblParts = label(this, "lblParts", QRect(232, 38, 66, 24), QStringLiteral("الجزء"), QStringLiteral("Part"));
    cmbParts = Common::MakeCombo(this, "cmbParts", QRect(10, 38, 218, 24), 20);

    // the display: title, page picture in its frame, verse text, rules pages
    imgTitle = new QLabel(this);
    imgTitle->setObjectName(QStringLiteral("imgTitle"));
    imgTitle->setGeometry(QRect(376, 68, 300, 50));
    imgTitle->setScaledContents(true);
    curSora = label(this, "curSora", QRect(300, 68, 452, 50), QStringLiteral("السورة"), QStringLiteral("Sura"));
    curSora->setAlignment(Qt::AlignCenter);
    curSora->setStyleSheet(QStringLiteral("color:#1F3A2A"));
    // showModel() writes this text itself in the interface language, so the tag holds no second
    // caption.
    curSora->setProperty("Tag", QString());
    {
        QFont f(QStringLiteral("Amiri"));
        f.setPointSize(16);
        curSora->setFont(f);
    }
    qPic = new QFrame(this);
    qPic->setObjectName(QStringLiteral("qPic"));
    qPic->setGeometry(QRect(260, 122, 512, Quran::PageVisibleHeight));
    qPic->setStyleSheet(QStringLiteral("QFrame#qPic{background:#FDFBF3}"));
    img = new QLabel(qPic);
    img->setObjectName(QStringLiteral("img"));
    // The label is as tall as the whole page, while the frame around it has the visible height.
    // Scrolling moves the label up and down inside the frame, which cuts off the rest.
    img->setGeometry(QRect(0, 0, 512, Quran::PageLines * Quran::PageLineHeight));
    img->setMouseTracking(true);
    // The filter turns presses and double clicks on the picture into model events.
    img->installEventFilter(this);
    VScroll = new QScrollBar(Qt::Vertical, this);
    VScroll->setObjectName(QStringLiteral("VScroll"));
    VScroll->setGeometry(QRect(774, 122, 16, Quran::PageVisibleHeight));
    VScroll->setRange(0, Quran::PageScrollMax);
    // One arrow step scrolls by one line of the page.
    VScroll->setSingleStep(Quran::PageLineHeight);
    VScroll->setPageStep(250);
    qText = new QTextEdit(this);
    qText->setObjectName(QStringLiteral("qText"));
    qText->setGeometry(QRect(260, 122, 530, Quran::PageVisibleHeight));
    qText->setReadOnly(true);
    qText->setLayoutDirection(Qt::RightToLeft);
    qText->setToolTip(QStringLiteral("."));
    {
        QFont f(QStringLiteral("Amiri"));
        f.setPointSize(19);
        qText->setFont(f);
    }
    Web = new QTextBrowser(this);
    Web->setObjectName(QStringLiteral("Web"));
    Web->setGeometry(QRect(260, 68, 396, 354));
    Web->setVisible(false);
    // the nine rules pages beside the browser
    for (int i = 0; i < Quran::RuleCount; ++i) {
        auto *o = new QRadioButton(Quran::RuleCaption(i, true), this);
        o->setObjectName(QStringLiteral("AhkamOP_%1").arg(i));
        o->setGeometry(QRect(660, 68 + i * 39, 130, 36));
        o->setProperty("Tag", Quran::RuleCaption(i, false));
        Common::SetRightToLeft(o, true);
        o->setVisible(false);
        AhkamOP[i] = o;
        connect(o, &QRadioButton::clicked, this, [this, i] { run([this, i] { model_.AhkamOP_Click(i); }); });
    }

    // the page keys and their labels
    HScrollSora = bar("HScrollSora", QRect(612, 428, 178, 16), 1, 114, 10);
    HScrollAya = bar("HScrollAya", QRect(426, 428, 178, 16), 1, 6236, 10);
    qPages = bar("qPages", QRect(316, 428, 102, 16), 1, 604, 10);
    txtPageNo = new QLineEdit(this);
    txtPageNo->setObjectName(QStringLiteral("txtPageNo"));
    txtPageNo->setGeometry(QRect(260, 424, 50, 24));
    txtPageNo->setAlignment(Qt::AlignCenter);
    Label4 = label(this, "Label4", QRect(612, 446, 178, 18), QStringLiteral("سورة 1"), QStringLiteral("Sora 1"));
    Label6 =
        label(this, "Label6", QRect(426, 446, 178, 18), QStringLiteral("موقع الآية 1"), QStringLiteral("Verse Pos 1"));
    Label5 = label(this, "Label5", QRect(316, 446, 102, 18), QStringLiteral("صفحة 1"), QStringLiteral("PageNo 1"));
    for (QLabel *l : {Label4, Label5, Label6}) {
        l->setAlignment(Qt::AlignCenter);
        l->setProperty("Tag", QString());
    }

    // the displays
    const char *display[3][2] = {
        {"احكام", "Recite Rules"}, {"نص المصحف", "Quran Text"}, {"صورة المصحف", "Quran Image"}};
    // The index must match the numeric value of the model's opDisplay, because showModel()
    // compares the two. The left edges come out as 406, 536 and 666, which puts the last one, the
    // page image, at the right.
    for (int i = 0; i < 3; ++i) {
        auto *o = new QRadioButton(QString::fromUtf8(display[i][0]), this);
        o->setObjectName(QStringLiteral("opDisplay_%1").arg(i));
        o->setGeometry(QRect(666 - (2 - i) * 130, 472, 124, 24));
        o->setProperty("Tag", QString::fromUtf8(display[i][1]));
        Common::SetRightToLeft(o, true);
        opDisplay[i] = o;
        connect(o, &QRadioButton::clicked, this, [this, i] { run([this, i] { model_.opDisplay_Click(i); }); });
    }
    LSoraNo = label(this, "LSoraNo", QRect(332, 472, 36, 24), QString(), QString());
    LSoraCount = label(this, "LSoraCount", QRect(260, 472, 70, 24), QString(), QString());
    for (QLabel *l : {LSoraNo, LSoraCount}) {
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("color:#1F5E3F; font-weight:bold"));
        l->setProperty("Tag", QString());
    }

    // the recitation options
    chkBismila = Common::MakeCheck(this, "chkBismila", QRect(690, 502, 100, 24), QStringLiteral("بسملة"),
                                   QStringLiteral("Bismilla"), fromRight);
    chkBismila->setChecked(true);
    chkRepeat = Common::MakeCheck(this, "chkRepeat", QRect(570, 502, 116, 24), QStringLiteral("تكرار الآية"),
                                  QStringLiteral("Repeat One"), fromRight);
    chkGroupRepeat = Common::MakeCheck(this, "chkGroupRepeat", QRect(440, 502, 126, 24),
                                       QStringLiteral("تكرار المجموعة"), QStringLiteral("Repeat All"), fromRight);
    CmbTimes = Common::MakeCombo(this, "CmbTimes", QRect(378, 502, 56, 24), 20);
    // Row i holds the number i + 1, so rows 0 to 98 stand for 1 to 99 times.
    for (int i = 1; i <= 99; ++i)
        CmbTimes->addItem(QString::number(i));
    vTimes = new QScrollBar(Qt::Vertical, this);
    vTimes->setObjectName(QStringLiteral("vTimes"));
    vTimes->setGeometry(QRect(360, 502, 16, 24));
    vTimes->setRange(1, 99);
    // Puts the largest count at the top, so moving up means more repeats; the wheel and keys are
    // inverted to agree with that.
    vTimes->setInvertedAppearance(true);
    vTimes->setInvertedControls(true);
    lblTimes = label(this, "lblTimes", QRect(306, 502, 50, 24), QStringLiteral("مرة"), QStringLiteral("Times"));

    // the image buttons
    for (int lit = 0; lit < 2; ++lit) {
        play_[lit] = mediaPicture(0, lit);
        pause_[lit] = mediaPicture(1, lit);
        stop_[lit] = mediaPicture(2, lit);
    }
    const auto media = [this](const char *name, int left, const QPixmap &pm, const QString &tip) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(QRect(left, 540, 40, 40));
        l->setPixmap(pm);
        l->setToolTip(tip);
        // Without tracking, moves arrive only while a mouse button is held, and the picture would
        // not react to a pointer passing over it.
        l->setMouseTracking(true);
        l->installEventFilter(this);
        return l;
    };
    imgPlay = media("imgPlay", 750, play_[0], QStringLiteral("Recite"));
    imgPause = media("imgPause", 704, pause_[0], QStringLiteral("Wait"));
    imgStop = media("imgStop", 658, stop_[0], QStringLiteral("Stop"));
    const auto picture = [this](const char *name, const QRect &r, const QPixmap &pm) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(r);
        l->setPixmap(pm);
        l->installEventFilter(this);
        return l;
    };
    // The Arabic and English pictures lie on the same spot, Arabic at index 0 and English at 1;
    // showModel() makes one of the two visible.
    imgSearch[0] = picture("imgSearch_0", QRect(546, 543, 96, 34), captionPicture(QStringLiteral("بحث"), true, 96));
    imgSearch[1] = picture("imgSearch_1", QRect(546, 543, 96, 34), captionPicture(QStringLiteral("Search"), false, 96));
    imgDoaa[0] =
        picture("imgDoaa_0", QRect(386, 543, 150, 34), captionPicture(QStringLiteral("دعاء ختم القران"), true, 150));
    imgDoaa[1] =
        picture("imgDoaa_1", QRect(386, 543, 150, 34), captionPicture(QStringLiteral("Doaa Finish Quran"), false, 150));

    // the tafsir
    lblBook = label(this, "lblBook", QRect(170, 70, 82, 24), QStringLiteral("التفسير"), QStringLiteral("Desc"));
    cmbBook = Common::MakeCombo(this, "cmbBook", QRect(10, 70, 156, 24), 20);
    cmbBook->addItem(QStringLiteral("بدون"));
    OText = new QTextEdit(this);
    OText->setObjectName(QStringLiteral("OText"));
    OText->setGeometry(QRect(10, 100, 242, 480));
    OText->setReadOnly(true);
    OText->setToolTip(QStringLiteral(". Double Click to open in Internet Explorer انقر مرتين لتصفح النص"));
    // A text edit receives its mouse events on the viewport, so a filter on OText itself would
    // miss the double click.
    OText->viewport()->installEventFilter(this);
    {
        QFont f(QStringLiteral("Amiri"));
        f.setPointSize(14);
        OText->setFont(f);
    }

    // the hidden buttons below the visible height, which the image buttons run
    const int hidden = height() + 10;
    cmdRead = button(this, "cmdRead", QRect(10, hidden, 90, 26), QStringLiteral("اقرأ"), QStringLiteral("Recite"));
    cmdPause = button(this, "cmdPause", QRect(110, hidden, 90, 26), QStringLiteral("انتظر"), QStringLiteral("Wait"));
    cmdDoaa = button(this, "cmdDoaa", QRect(210, hidden, 140, 26), QStringLiteral("دعاء ختم القران"),
                     QStringLiteral("Doaa Finish Quran"));
    cmdSearch = button(this, "cmdSearch", QRect(360, hidden, 90, 26), QStringLiteral("بحث"), QStringLiteral("Search"));
    cmdOthmani = button(this, "cmdOthmani", QRect(460, hidden, 110, 26), QStringLiteral("صورة / نصوص"),
                        QStringLiteral("Othmani"));
    cmdRules =
        button(this, "cmdRules", QRect(580, hidden, 110, 26), QStringLiteral("احكام / تلاوة"), QStringLiteral("Rules"));
    chkBackground = Common::MakeCheck(this, "chkBackground", QRect(700, hidden, 110, 26), QStringLiteral("خلفية زرقاء"),
                                      QStringLiteral("Blue Background"), fromRight);
    // Without the text database checkPanel stays null, so code that uses it has to test it first,
    // as closeEvent() does.
    if (Quran::QuranText *text = host_.quranText()) {
        checkPanel = new TextCheckPanel(*text, host_.holyQuran(), checkSide_, this);
        checkPanel->move(10, hidden + 36);
    }

    // ---- events --------------------------------------------------------------------------------
    connect(QSoras1, &QComboBox::activated, this, [this](int i) { run([this, i] { model_.selectQSoras1(i); }); });
    connect(qAia1, &QComboBox::activated, this, [this](int i) { run([this, i] { model_.selectqAia1(i); }); });
    connect(QSoras2, &QComboBox::activated, this, [this](int i) { run([this, i] { model_.selectQSoras2(i); }); });
    connect(qAia2, &QComboBox::activated, this, [this](int i) { run([this, i] { model_.selectqAia2(i); }); });
    connect(cmbParts, &QComboBox::activated, this, [this](int i) { run([this, i] { model_.selectCmbParts(i); }); });
    connect(CmbTimes, &QComboBox::activated, this,
            [this](int i) { run([this, i] { model_.CmbTimesIndex = std::clamp(i, 0, 98); }); });
    // The bar counts from 1 and the model from 0: a value of 5 stores index 4, and showModel()
    // sets the bar back to 4 + 1 = 5. The clamp keeps the index within the 99 rows.
    connect(vTimes, &QScrollBar::valueChanged, this,
            [this](int v) { run([this, v] { model_.CmbTimesIndex = std::clamp(v - 1, 0, 98); }); });
    connect(chkBismila, &QCheckBox::clicked, this, [this](bool on) { run([this, on] { model_.chkBismila = on; }); });
    connect(chkRepeat, &QCheckBox::clicked, this, [this](bool on) { run([this, on] { model_.chkRepeat_Click(on); }); });
    connect(chkGroupRepeat, &QCheckBox::clicked, this,
            [this](bool on) { run([this, on] { model_.chkGroupRepeat_Click(on); }); });
    connect(chkBackground, &QCheckBox::clicked, this,
            [this](bool on) { run([this, on] { model_.chkBackground_Click(on); }); });
    connect(HScrollSora, &QScrollBar::valueChanged, this,
            [this](int v) { run([this, v] { model_.HScrollSora_Change(v); }); });
    connect(HScrollAya, &QScrollBar::valueChanged, this,
            [this](int v) { run([this, v] { model_.HScrollAya_Change(v); }); });
    connect(qPages, &QScrollBar::valueChanged, this, [this](int v) { run([this, v] { model_.qPages_Change(v); }); });
    // This bar keeps Qt's default tracking, so the page follows the thumb while it is dragged,
    // unlike the three bars below the page.
    connect(VScroll, &QScrollBar::valueChanged, this, [this](int v) { run([this, v] { model_.VScroll_Change(v); }); });
    // While a thumb is dragged only its label changes, previewing the place it would land on.
    // These three skip run() because nothing in the model changes until the thumb is released and
    // valueChanged comes.
    connect(HScrollSora, &QScrollBar::sliderMoved, this, [this](int v) { Label4->setText(model_.Label4(v)); });
    connect(HScrollAya, &QScrollBar::sliderMoved, this, [this](int v) { Label6->setText(model_.Label6(v)); });
    connect(qPages, &QScrollBar::sliderMoved, this, [this](int v) { Label5->setText(model_.Label5(v)); });
    // textEdited is emitted for typing and not for setText(), so the model sees each edit by the
    // reader but not the number written by showModel().
    connect(txtPageNo, &QLineEdit::textEdited, this,
            [this](const QString &t) { run([this, t] { model_.txtPageNo_Change(t); }); });
    connect(cmdRead, &QPushButton::clicked, this, [this] { run([this] { model_.cmdRead_Click(); }); });
    connect(cmdPause, &QPushButton::clicked, this, [this] { run([this] { model_.cmdPause_Click(); }); });
    connect(cmdDoaa, &QPushButton::clicked, this, [this] { run([this] { model_.cmdDoaa_Click(); }); });
    connect(cmdSearch, &QPushButton::clicked, this, [this] { run([this] { model_.cmdSearch_Click(); }); });
    connect(cmdOthmani, &QPushButton::clicked, this, [this] { run([this] { model_.cmdOthmani_Click(); }); });
    connect(cmdRules, &QPushButton::clicked, this, [this] { run([this] { model_.cmdRules_Click(); }); });
    connect(cmbBook, &QComboBox::activated, this, [this](int i) { run([this, i] { model_.cmbBook_Click(i); }); });
}

// Copies the whole model into the controls. It can be called by the model through ReaderView as
// well as by run(). A call made while a refresh is under way returns at once.
void frmHolyQuran::showModel()
{
    if (showing_)
        return;
    showing_ = true;
    // These blockers last until the function returns, after showing_ is cleared, so the values set
    // below reach no connected handler. The check boxes and radio buttons need none, because they
    // are connected to clicked, which setChecked() does not emit.
    const QSignalBlocker b1(QSoras1), b2(qAia1), b3(QSoras2), b4(qAia2), b5(cmbParts), b6(CmbTimes), b7(vTimes),
        b8(HScrollSora), b9(HScrollAya), b10(qPages), b11(VScroll), b12(txtPageNo);
    const bool arabic = Common::CurrentInterface().OpArabic;
    const Quran::ReaderModel &m = model_;
    showItems(QSoras1, texts(m.QSoras1), m.QSoras1Index);
    showItems(qAia1, m.qAia1, m.qAia1Index);
    showItems(QSoras2, texts(m.QSoras2), m.QSoras2Index);
    showItems(qAia2, m.qAia2, m.qAia2Index);
    showItems(cmbParts, texts(m.cmbParts), m.cmbPartsIndex);
    cmbParts->setEnabled(m.cmbPartsEnabled);
    cmbBook->setEnabled(m.cmbBookEnabled);
    {
        const QSignalBlocker quiet(cmbBook);
        QStringList books;
        for (const Quran::TafsirEntry &e : m.tafsir.cmbBook)
            books << e.text;
        showItems(cmbBook, books, m.tafsir.book);
    }
    CmbTimes->setCurrentIndex(m.CmbTimesIndex);
    vTimes->setValue(m.CmbTimesIndex + 1);
    chkBismila->setChecked(m.chkBismila);
    chkRepeat->setChecked(m.chkRepeat);
    chkGroupRepeat->setChecked(m.chkGroupRepeat);
    chkBackground->setChecked(m.chkBackground);
    for (int i = 0; i < 3; ++i) {
        // Qt refuses to uncheck the checked button of an exclusive group, and it treats all
        // auto-exclusive radio buttons with the same parent as one group. The displays and the
        // rules pages share this window as parent, so exclusivity is lifted while the state is
        // set; otherwise checking a rules page would clear the chosen display.
        opDisplay[i]->setAutoExclusive(false);
        opDisplay[i]->setChecked(static_cast<int>(m.opDisplay) == i);
        opDisplay[i]->setAutoExclusive(true);
    }

    qPic->setVisible(m.qPicVisible);
    VScroll->setVisible(m.qPicVisible);
    imgTitle->setVisible(m.qPicVisible);
    // The sura's name in text takes the place of the title picture, and neither is needed beside
    // the rules browser.
    curSora->setVisible(!m.qPicVisible && !m.Web);
    qText->setVisible(m.qTextVisible);
    Web->setVisible(m.Web);
    for (int i = 0; i < Quran::RuleCount; ++i) {
        AhkamOP[i]->setVisible(m.Web);
        AhkamOP[i]->setAutoExclusive(false);
        // When AhkamIndex matches no button, all of them end up unchecked.
        AhkamOP[i]->setChecked(m.AhkamIndex == i);
        AhkamOP[i]->setAutoExclusive(true);
    }
    // The browser is loaded again only when the page, the chosen rule or the missing-page text
    // differs from what was last shown. Other refreshes leave it alone, so the reader keeps the
    // scroll position.
    if (m.Web && (m.rulesPage != shownRules_ || m.AhkamIndex != shownRule_ || m.rulesMissing != shownMissing_)) {
        // every page is written to the one file: the same name may hold another page
        shownRules_ = m.rulesPage;
        shownRule_ = m.AhkamIndex;
        shownMissing_ = m.rulesMissing;
        const QUrl url = QUrl::fromLocalFile(shownRules_);
        // No file means the model has either a message to show or nothing at all. The message is
        // escaped, so characters such as < appear as text and are not read as markup.
        if (shownRules_.isEmpty())
            Web->setHtml(
                m.rulesMissing.isEmpty()
                    ? QString()
                    : QStringLiteral("<p dir=\"%1\" style=\"font-size:14pt; margin:24px\">%2</p>")
                          .arg(arabic ? QStringLiteral("rtl") : QStringLiteral("ltr"), m.rulesMissing.toHtmlEscaped()));
        else if (Web->source() == url)
            Web->reload();
        else
            Web->setSource(url);
    }
    // A null image leaves the previous picture in place; the title below is treated the same way.
    if (!m.page.isNull())
        img->setPixmap(QPixmap::fromImage(m.page));
    img->move(0, m.pictureTop);
    if (!m.title.isNull())
        imgTitle->setPixmap(QPixmap::fromImage(m.title));
    curSora->setText(m.curSora.isEmpty() ? (arabic ? QStringLiteral("السورة") : QStringLiteral("Sura")) : m.curSora);
    VScroll->setValue(m.VScroll);
    // Replacing the text would reset the cursor, selection and scroll position, so it is done only
    // when the text has changed. The tafsir box below follows the same rule.
    if (qText->toPlainText() != m.qText) {
        qText->setPlainText(m.qText);
        // In a right-to-left widget Qt mirrors AlignRight to the left edge; AlignAbsolute prevents
        // that.
        qText->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    }
    if (OText->toPlainText() != m.OText)
        OText->setPlainText(m.OText);
    // The direction follows the tafsir text and not the interface language, so it is set on each
    // refresh.
    OText->setLayoutDirection(m.OTextRightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    OText->setAlignment((m.OTextRightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);

    for (QWidget *w : {static_cast<QWidget *>(txtPageNo), static_cast<QWidget *>(qPages),
                       static_cast<QWidget *>(HScrollAya), static_cast<QWidget *>(HScrollSora)})
        w->setEnabled(m.pageKeysEnabled);
    HScrollSora->setValue(m.HScrollSora);
    HScrollAya->setValue(m.HScrollAya);
    qPages->setValue(m.qPages);
    // Writing the same text again would move the cursor to the end while the reader is typing a
    // page number.
    if (txtPageNo->text() != m.txtPageNo)
        txtPageNo->setText(m.txtPageNo);
    Label4->setText(model_.Label4(m.HScrollSora));
    Label5->setText(model_.Label5(m.qPages));
    Label6->setText(model_.Label6(m.HScrollAya));
    LSoraNo->setText(m.LSoraNo);
    LSoraCount->setText(m.LSoraCount);

    // the state words: the interface language's in the caption, the other's in the tag
    const auto state = [arabic](QPushButton *b, const QString &a, const QString &e) {
        b->setText(arabic ? a : e);
        b->setProperty("Tag", arabic ? e : a);
    };
    if (m.Reciting)
        state(cmdRead, QStringLiteral("توقف"), QStringLiteral("Stop"));
    else
        state(cmdRead, QStringLiteral("اقرأ"), QStringLiteral("Recite"));
    if (m.Paused)
        state(cmdPause, QStringLiteral("انتظر"), QStringLiteral("Continue"));
    else
        state(cmdPause, QStringLiteral("انتظر"), QStringLiteral("Wait"));
    if (m.DoaaPlaying)
        state(cmdDoaa, QStringLiteral("توقف"), QStringLiteral("Stop"));
    else
        state(cmdDoaa, QStringLiteral("دعاء ختم القران"), QStringLiteral("Doaa Finish Quran"));
    imgSearch[0]->setVisible(arabic);
    imgSearch[1]->setVisible(!arabic);
    imgDoaa[0]->setVisible(arabic);
    imgDoaa[1]->setVisible(!arabic);
    // Play stays lit for as long as a recitation runs and pause for as long as it is paused,
    // wherever the pointer is.
    imgPlay->setPixmap(play_[m.Reciting ? 1 : 0]);
    imgPause->setPixmap(pause_[m.Paused ? 1 : 0]);
    showing_ = false;
}

void frmHolyQuran::changeEvent(QEvent *e)
{
    // Keeps the model's Minimised flag current. No refresh is made, since no control shows it.
    if (e->type() == QEvent::WindowStateChange)
        model_.Minimised = isMinimized();
    Common::SkinnedWindow::changeEvent(e);
}

// Goes through closeEvent(), so the window can still refuse and stay open.
void frmHolyQuran::unload() { close(); }

// Takes the pointer's highlight off. Play and pause fall back to the picture for their state,
// while stop has no lasting lit state and goes back to normal.
void frmHolyQuran::DimMediaButtons()
{
    imgPlay->setPixmap(play_[model_.Reciting ? 1 : 0]);
    imgPause->setPixmap(pause_[model_.Paused ? 1 : 0]);
    imgStop->setPixmap(stop_[0]);
}

// cmdRead_Click() both starts and stops, as the changing caption of cmdRead shows. The test on
// Reciting keeps play from stopping a running recitation, and imgStop_Click() uses the opposite
// test so that stop cannot start one.
void frmHolyQuran::imgPlay_Click()
{
    if (!model_.Reciting)
        run([this] { model_.cmdRead_Click(); });
}

void frmHolyQuran::imgStop_Click()
{
    if (model_.Reciting)
        run([this] { model_.cmdRead_Click(); });
}

// The title bar's close button asks the model first and does not close the window directly.
void frmHolyQuran::imgClose_Click()
{
    run([this] { model_.imgClose_Click(); });
}

void frmHolyQuran::closeEvent(QCloseEvent *e)
{
    // a recitation, prayer or text check runs inside a handler of this window: it goes once that ends
    if (model_.Reciting || model_.DoaaPlaying || !model_.QueryUnload() || (checkPanel && checkPanel->checking())) {
        if (checkPanel)
            checkPanel->release();
        model_.imgClose_Click();
        e->ignore();
        return;
    }
    // Both timers are turned off so that no tick reaches the model once the window has closed.
    model_.Timer1.setEnabled(false);
    model_.chkLines.setEnabled(false);
    // Forgotten here and not just in the destructor, so that an Open() between closing and
    // destruction builds a new window and does not find this one.
    Common::ForgetWindow(this);
    Common::RestartHideTimer();
    e->accept();
}

// Returning true ends an event here; other events go on to their control. The skin's own filter
// goes first, and what it consumes is not looked at again.
bool frmHolyQuran::eventFilter(QObject *o, QEvent *e)
{
    if (SkinnedWindow::eventFilter(o, e))
        return true;
    const auto type = e->type();
    if (o == img) {
        if (type == QEvent::MouseButtonPress) {
            // The position is relative to the whole page picture and not to its visible part, so
            // scrolling is already included. With img moved to -250, a click 40 pixels below the
            // top of the frame gives y = 290.
            const QPoint at = static_cast<QMouseEvent *>(e)->position().toPoint();
            run([this, at] { model_.img_MouseDown(at.x(), at.y()); });
            return true;
        }
        // Qt sends an ordinary press before the double click, so img_MouseDown() has already run
        // for this spot when img_DblClick() is called.
        if (type == QEvent::MouseButtonDblClick) {
            run([this] { model_.img_DblClick(); });
            return true;
        }
        if (type == QEvent::MouseMove)
            DimMediaButtons();
    }
    if (o == OText->viewport() && type == QEvent::MouseButtonDblClick) {
        run([this] { model_.OText_DblClick(); });
        return true;
    }
    QLabel *media[3] = {imgPlay, imgPause, imgStop};
    const QPixmap *lit[3] = {&play_[1], &pause_[1], &stop_[1]};
    for (int i = 0; i < 3; ++i) {
        if (o != media[i])
            continue;
        if (type == QEvent::Enter || type == QEvent::MouseMove) {
            media[i]->setPixmap(*lit[i]);
        } else if (type == QEvent::MouseButtonPress) {
            // The normal picture serves as the pressed look. The event is consumed because a plain
            // label would pass the press on to the window behind it.
            media[i]->setPixmap(i == 0 ? play_[0] : (i == 1 ? pause_[0] : stop_[0]));
            return true;
        } else if (type == QEvent::MouseButtonRelease) {
            // A release counts as a click only inside the picture, so the reader can cancel by
            // dragging off before letting go.
            if (media[i]->rect().contains(static_cast<QMouseEvent *>(e)->position().toPoint())) {
                if (i == 0)
                    imgPlay_Click();
                else if (i == 1)
                    run([this] { model_.cmdPause_Click(); });
                else
                    imgStop_Click();
            }
            return true;
        } else if (type == QEvent::Leave) {
            DimMediaButtons();
        }
    }
    for (int i = 0; i < 2; ++i) {
        if ((o == imgSearch[i] || o == imgDoaa[i]) && type == QEvent::MouseButtonRelease) {
            // Works through click() on the off-screen buttons, so these pictures take the same
            // path through run() as the buttons themselves.
            if (static_cast<QLabel *>(o)->rect().contains(static_cast<QMouseEvent *>(e)->position().toPoint())) {
                if (o == imgSearch[i])
                    cmdSearch->click();
                else
                    cmdDoaa->click();
            }
            return true;
        }
    }
    // Calls QWidget's filter and not SkinnedWindow's, which has already had its turn at the top
    // and would otherwise see the event twice.
    return QWidget::eventFilter(o, e);
}

// Clears the highlight when the pointer moves over the bare window, in addition to the Leave
// events handled in eventFilter().
void frmHolyQuran::mouseMoveEvent(QMouseEvent *e)
{
    DimMediaButtons();
    SkinnedWindow::mouseMoveEvent(e);
}

void frmHolyQuran::mouseDoubleClickEvent(QMouseEvent *)
{
    // the load's progress, for a reader that stopped loading
    model_.OText = model_.LoadStatus;
    // The status was put in the model and not straight into the control, because each refresh
    // copies OText from there. It stays until the model sets another text.
    showModel();
}

void frmHolyQuran::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Common::PaintSkin(this, p, Common::QuranSkin());
}
