/*
 * Builds the settings window from Qt widgets and ties them to the holders in a SetupModel, which
 * does the work behind the buttons. build() assembles the rows, the four pages and the tabs; named
 * widgets are bound to their holders, and clicks are passed to the model. A showing or a language
 * choice leads through Form_Paint to the model, which gets switchLanguage as a callback;
 * languageHeld_ puts that repaint off and painting_ stops it from nesting. Closing hides the
 * window and restores the location, unless the program itself is closing.
 */
#include "settings/windows/frmsetup.h"

#include "core/common.h"
#include "core/msgbox.h"
#include "core/windows/formhelpers.h"
#include "core/windows/windowregistry.h"
#include "platform/system/paths.h"
#include "platform/windows/selectfonts.h"
#include "core/programstate.h"
#include "settings/services.h"
#include "settings/windows/bind.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDrag>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

using namespace Settings;

namespace {

// File paths read left to right in both interfaces: the Arabic interface's mirroring turns every
// control right to left, which would put a path's first slash at its end.
class KeepLeftToRight final : public QObject {
public:
    using QObject::QObject;
    // Pins the widget to left to right now and on later changes. The filter object is a child of
    // the widget, so Qt deletes the two together and nobody has to keep the pointer.
    static void on(QWidget *w)
    {
        w->setLayoutDirection(Qt::LeftToRight);
        w->installEventFilter(new KeepLeftToRight(w));
    }
    // Setting the direction here sends another LayoutDirectionChange through this same filter; the
    // comparison ends that after one extra round, since the direction is then already left to
    // right.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::LayoutDirectionChange) {
            // The cast relies on on() being the way the filter gets installed, as that accepts a
            // QWidget and nothing else.
            auto *w = static_cast<QWidget *>(o);
            if (w->layoutDirection() != Qt::LeftToRight)
                w->setLayoutDirection(Qt::LeftToRight);
        }
        // False lets the event go on to the widget, which still has to lay itself out again.
        return false;
    }
};

// Design language is Arabic: the caption shows the Arabic text, the tag keeps the English one.
template <typename W>
W *cap(W *w, const QString &arabic, const QString &english)
{
    // A group box has a title and no setText, so the choice must be made at compile time; a plain
    // if would not compile for either kind of widget.
    if constexpr (std::is_base_of_v<QGroupBox, W>)
        w->setTitle(arabic);
    else
        w->setText(arabic);
    // The property also marks the widget for switchLanguage, which passes over any widget without
    // it. A text set without cap() therefore stays the same in both languages.
    w->setProperty("Tag", english);
    return w;
}

// Returns the widget with its own type, so calls can be nested, as in cap(named(new QCheckBox,
// ...), ...). The name matters beyond styling: build(), the language watcher and switchLanguage
// look up or recognise some widgets by it, so a renamed widget must be renamed there too.
template <typename W>
W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The box has no parent yet; it gets one when the layout it is added to belongs to a widget. The
// same holds for the other widgets made by these helpers.
QLineEdit *numberBox(const char *name, TextBox &m)
{
    auto *e = named(new QLineEdit, name);
    e->setMaximumWidth(48);
    e->setAlignment(Qt::AlignCenter);
    bind(e, m);
    return e;
}

// The window's methods call this and button() with a leading ::, so the lookup goes straight to
// these functions and a class member of the same name cannot hide them.
QLabel *label(const QString &ar, const QString &en) { return cap(new QLabel, ar, en); }

QPushButton *button(const char *name, const QString &ar, const QString &en)
{
    return cap(named(new QPushButton, name), ar, en);
}

} // namespace

// ---- the contact link ---------------------------------------------------------------------

ContactLink::ContactLink(SetupModel &model, QWidget *parent) : QLabel(parent), model_(model)
{
    setText(QStringLiteral("Contact Us : ") + SetupModel::ContactEmail());
    setCursor(Qt::PointingHandCursor);
    SetLinkState(false, false, false);
}

// The mouse handlers change the three flags through here, so the look always matches them.
// Underline follows hover alone, while red needs hover and press together: with the button held,
// sliding off the link turns it blue and sliding back turns it red again.
void ContactLink::SetLinkState(bool hover, bool pressed, bool dragging)
{
    LinkHover = hover;
    LinkPressed = pressed;
    LinkDragging = dragging;
    QFont f = font();
    f.setUnderline(hover);
    setFont(f);
    setStyleSheet(hover && pressed ? QStringLiteral("color: #FF0000") : QStringLiteral("color: #0000FF"));
}

void ContactLink::enterEvent(QEnterEvent *) { SetLinkState(true, LinkPressed, LinkDragging); }

void ContactLink::leaveEvent(QEvent *) { SetLinkState(false, LinkPressed, LinkDragging); }

// Other buttons leave the state alone, so a right click neither reddens the link nor prepares an
// opening. down_ is the point from which mouseMoveEvent measures the drag.
void ContactLink::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    down_ = e->position().toPoint();
    SetLinkState(LinkHover, true, false);
}

void ContactLink::mouseMoveEvent(QMouseEvent *e)
{
    // While a button is held the widget has the mouse grabbed and still gets moves from outside
    // its area, so hover is worked out from the position here instead of waiting for enter and
    // leave events.
    const bool inside = rect().contains(e->position().toPoint());
    if (inside != LinkHover)
        SetLinkState(inside, LinkPressed, LinkDragging);
    // The distance is horizontal plus vertical and must exceed the platform's threshold. With a
    // threshold of 10, a move of 6 across and 4 down gives 10 and is still a click; 6 and 5 give
    // 11 and start the drag.
    if ((e->buttons() & Qt::LeftButton) && LinkPressed && !LinkDragging
        && (e->position().toPoint() - down_).manhattanLength() > QApplication::startDragDistance()) {
        // Set before exec(), because that runs until the drop: meanwhile LinkDragging keeps a
        // further move from starting a second drag and a release from opening the link.
        SetLinkState(LinkHover, true, true);
        auto *drag = new QDrag(this);
        auto *data = new QMimeData;
        data->setText(model_.LinkTarget);
        // The drag takes ownership of the mime data, and Qt disposes of the drag object itself
        // after exec(), so neither is deleted here.
        drag->setMimeData(data);
        drag->exec(Qt::LinkAction);
        // The drop ends the press inside the drag, so a normal release event cannot be counted on
        // to clear the flags.
        SetLinkState(false, false, false);
    }
}

void ContactLink::mouseReleaseEvent(QMouseEvent *e)
{
    // Must be worked out before the SetLinkState call below, which clears LinkPressed. The link
    // opens when the left button went down on it and comes up inside it without a drag between;
    // sliding off before letting go cancels.
    const bool open = LinkHover && LinkPressed && !LinkDragging && e->button() == Qt::LeftButton
        && rect().contains(e->position().toPoint());
    SetLinkState(rect().contains(e->position().toPoint()), false, false);
    if (!open)
        return;
    systemServices().openUrl(model_.LinkTarget);
}

// ---- the window ---------------------------------------------------------------------------

frmSetup *frmSetup::instance() { return Common::windows().find<frmSetup>(); }

// The shared view pointer is cleared if it still refers to this window; a window that has since
// taken its place keeps its registration.
frmSetup::~frmSetup()
{
    Common::ForgetWindow(this);
    if (setupView() == this)
        setSetupView(nullptr);
}

// A window of the taskbar, laid out by Qt, in the design font in both languages; its language
// follows the model's repaint (Form_Paint on each showing and each choice).
frmSetup::frmSetup(SetupModel &model, QWidget *parent)
    : SkinnedWindow({.name = QStringLiteral("frmSetup"),
                     .title = QStringLiteral("Setup - "),
                     .size = QSize(),
                     .flags = Qt::Window | Qt::FramelessWindowHint,
                     .followLanguage = false,
                     .rightToLeft = true},
                    parent),
      m_(model)
{
    // A window on a model that is not live stays out of the registry, so instance() does not find
    // it there.
    if (model.isLive())
        Common::windows().keep(this);
    // Matches the captions that build() is about to set, which all start in Arabic.
    m_.Tag = QStringLiteral("Arabic");
    build();
    setSetupView(this);
    // a language chosen on this window or elsewhere shows at the next repaint
    for (OptionButton *o : {&m_.OpArabic, &m_.OpEnglish})
        o->watch([this] {
            // A hidden window needs no repaint now, because showEvent does one on the next
            // showing.
            if (!isVisible())
                return;
            const auto *ar = findChild<QWidget *>(QStringLiteral("OpArabic"));
            const auto *en = findChild<QWidget *>(QStringLiteral("OpEnglish"));
            // With the pointer still on one of the two language buttons, the repaint is held back:
            // switching would mirror the layout and move the button away from under the mouse. The
            // hold lasts until Apply is pressed or the window is shown again.
            if ((ar && ar->underMouse()) || (en && en->underMouse())) {
                languageHeld_ = true;
                return;
            }
            // Put off to the next turn of the event loop, so the captions change after the holder
            // has finished telling its watchers and not in the middle of it.
            QTimer::singleShot(0, this, [this] { Form_Paint(); });
        });
}

// The order counts. pages_ must exist before buildTabs(), which selects a page, and the rows must
// be on the root layout before findChild, since that is when their widgets become children of the
// window.
void frmSetup::build()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 4, 6, 6);
    root->setSpacing(4);
    root->addLayout(buildTitleBar());
    root->addLayout(buildPlaceRow());
    root->addLayout(buildOptionRow());
    root->addLayout(buildQuranRow());
    root->addLayout(buildApplyRow());

    // the four pages
    pages_ = named(new QStackedWidget, "sTab");
    pages_->setFrameShape(QFrame::StyledPanel);
    // The order of these four calls is the page index: Internet 0, Options 1, Sound 2, Database 3.
    // buildTabs() uses the same numbers for its captions and for chkTab, so a page moved here must
    // be moved there as well.
    pages_->addWidget(buildInternetPage());
    pages_->addWidget(buildOptionsPage());
    pages_->addWidget(buildSoundPage());
    pages_->addWidget(buildDatabasePage());
    root->addWidget(pages_);
    root->addLayout(buildTabs());

    // The link has no Tag, so its text is the same in both languages, and its direction is fixed
    // so that the address stays after the colon.
    auto *Label1 = new ContactLink(m_, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setLayoutDirection(Qt::LeftToRight);
    root->addWidget(Label1, 0, Qt::AlignHCenter);

    // followed captions
    auto *chkAudio = findChild<QCheckBox *>(QStringLiteral("chkAudio"));
    // Hands both captions to the holder, where switchLanguage swaps them. The pointer is used
    // unchecked, so buildOptionRow() must go on creating a box with exactly this name.
    m_.chkAudio.setCaption(chkAudio->text(), chkAudio->property("Tag").toString());
}

// The title bar: the caption, and the window kit's minimise and close pictures, which the layout
// places at the end of the bar in either reading direction.
QLayout *frmSetup::buildTitleBar()
{
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(0, 1, 0, 1); // with the pictures, the height the window was laid out for
    auto *title = named(new QLabel(QStringLiteral("Setup - ")), "fCaption");
    fCaption = title;
    QFont tf = title->font();
    tf.setBold(true);
    title->setFont(tf);
    // Has to come before the loop and the addWidget calls, which use the two pictures. The
    // rectangles give their size; their position comes from the layout.
    addTitleButtons(QRect(0, 0, 18, 18), QRect(0, 0, 18, 18));
    for (QLabel *picture : {imgMinimize, imgClose})
        picture->setFixedSize(18, 18);
    bar->addWidget(title);
    bar->addStretch();
    bar->addWidget(imgMinimize);
    bar->addWidget(imgClose);
    return bar;
}

// The location, the language and the calendar.
QLayout *frmSetup::buildPlaceRow()
{
    auto *top = new QHBoxLayout;
    auto *loc = cap(new QGroupBox, QStringLiteral("الموقع"), QStringLiteral("Location"));
    auto *locL = new QGridLayout(loc);
    auto *cmbCountry = named(new QComboBox, "cmbCountry");
    auto *cmbCity = named(new QComboBox, "cmbCity");
    cmbCountry->setMinimumWidth(140);
    cmbCity->setMinimumWidth(140);
    bind(cmbCountry, m_.cmbCountry);
    bind(cmbCity, m_.cmbCity);
    auto *cmdNew = ::button("cmdNew", QStringLiteral("اضافة مدينة"), QStringLiteral("Add City"));
    auto *cmdUpdate = ::button("cmdUpdate", QStringLiteral("اعدادات المدينة"), QStringLiteral("City Setup"));
    // Here and in the other connections the window is the context object, so Qt drops the
    // connection when the window is destroyed and the lambda cannot run with a dead this.
    connect(cmdNew, &QPushButton::clicked, this, [this] { m_.cmdNew_Click(); });
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { m_.cmdUpdate_Click(); });
    locL->addWidget(cmbCountry, 0, 0);
    locL->addWidget(cmdNew, 0, 1);
    locL->addWidget(cmbCity, 1, 0);
    locL->addWidget(cmdUpdate, 1, 1);
    top->addWidget(loc, 3);

    // Qt makes radio buttons exclusive among those with the same parent. Language and calendar
    // therefore need a group box each; in a shared one, choosing Hijri would uncheck the language.
    auto *lang = cap(new QGroupBox, QStringLiteral("   اللغة "), QStringLiteral("Language"));
    auto *langL = new QVBoxLayout(lang);
    auto *OpArabic = cap(named(new QRadioButton, "OpArabic"), QStringLiteral("عربي"), QStringLiteral("Arabic"));
    auto *OpEnglish = cap(named(new QRadioButton, "OpEnglish"), QStringLiteral("انجليزي"), QStringLiteral("English"));
    bind(OpArabic, m_.OpArabic);
    bind(OpEnglish, m_.OpEnglish);
    langL->addWidget(OpArabic);
    langL->addWidget(OpEnglish);
    top->addWidget(lang, 1);

    auto *cal = cap(new QGroupBox, QStringLiteral("التقويم"), QStringLiteral("Calendar"));
    auto *calL = new QGridLayout(cal);
    auto *opGregorian =
        cap(named(new QRadioButton, "opGregorian"), QStringLiteral("ميلادي"), QStringLiteral("Gregorian"));
    auto *opHijri = cap(named(new QRadioButton, "opHijri"), QStringLiteral("هجري"), QStringLiteral("Hijri"));
    bind(opGregorian, m_.opGregorian);
    bind(opHijri, m_.opHijri);
    calL->addWidget(opGregorian, 0, 0);
    calL->addWidget(opHijri, 1, 0);
    calL->addWidget(new QLabel(QStringLiteral("+/-")), 1, 1);
    calL->addWidget(numberBox("txtHijriAdjust", m_.txtHijriAdjust), 1, 2);
    top->addWidget(cal, 2);
    return top;
}

// The Isha delay and the option boxes.
QLayout *frmSetup::buildOptionRow()
{
    auto *mid = new QHBoxLayout;
    auto *isha = cap(new QGroupBox, QStringLiteral("تاخير صلاة العشاء"), QStringLiteral("Delay Isha Ruruz"));
    auto *ishaL = new QHBoxLayout(isha);
    ishaL->addWidget(numberBox("txtIshaDelay", m_.txtIshaDelay));
    ishaL->addWidget(::label(QStringLiteral("دقائق"), QStringLiteral("Minuets")));
    mid->addWidget(isha, 1);
    auto *opts = new QGroupBox;
    auto *optsL = new QGridLayout(opts);
    struct Box {
        const char *name;
        CheckBox *m;
        QString ar, en;
    } boxes[] = {
        {"chkAfterAthan", &m_.chkAfterAthan, QStringLiteral("سماع الدعاء بعد الاذان"),
         QStringLiteral("Doaa After Athan")},
        {"chkMonthNames", &m_.chkMonthNames, QStringLiteral("اسماء الاشهر غربية"),
         QStringLiteral("Foreign Month Names")},
        {"chkIqama", &m_.chkIqama, QStringLiteral("سماع الاقامة كاملة"), QStringLiteral("Play Full Iqama")},
        {"chkAudio", &m_.chkAudio, QStringLiteral("تحكم صوت - وندوز"), QStringLiteral("SoundVol-Win")},
        {"chkQuran", &m_.chkQuran, QStringLiteral("استخدم ملف القرآن الكامل"), QStringLiteral("Use whole Quran")},
        {"chkTwoDates", &m_.chkTwoDates, QStringLiteral("اظهار تاريخين"), QStringLiteral("Show Two Dates")},
    };
    // Fills the grid two to a row: chkAudio is the fourth box, so n is 3 and it lands in row 1,
    // column 1. Inserting a box in the table moves all the later ones.
    int n = 0;
    for (const Box &b : boxes) {
        auto *c = cap(named(new QCheckBox, b.name), b.ar, b.en);
        bind(c, *b.m);
        optsL->addWidget(c, n / 2, n % 2);
        ++n;
    }
    mid->addWidget(opts, 3);
    return mid;
}

// Takbir and the partial Quran list.
QLayout *frmSetup::buildQuranRow()
{
    auto *row3 = new QHBoxLayout;
    auto *takbir = cap(new QGroupBox, QStringLiteral("تكبير بعد الاذان"), QStringLiteral("Takbir After Athan"));
    auto *takL = new QGridLayout(takbir);
    auto *cmdTakbeer = ::button("cmdTakbeer", QStringLiteral("تكبير"), QStringLiteral("Takbir"));
    connect(cmdTakbeer, &QPushButton::clicked, this, [this] { m_.cmdTakbeer_Click(); });
    takL->addWidget(::label(QStringLiteral("اول"), QStringLiteral("First")), 0, 0);
    takL->addWidget(numberBox("txtTakbeer", m_.txtTakbeer), 0, 1);
    takL->addWidget(::label(QStringLiteral("ايام العيد"), QStringLiteral("Eid Days")), 0, 2);
    takL->addWidget(cmdTakbeer, 1, 0, 1, 3);
    row3->addWidget(takbir, 1);
    auto *quran = cap(new QGroupBox, QStringLiteral("القرآن الكريم ( الملف الجزئي )"),
                      QStringLiteral("Holly Quran (Partial File)"));
    auto *qL = new QGridLayout(quran);
    auto *QuranList = named(new QListWidget, "QuranList");
    QuranList->setMaximumHeight(60);
    KeepLeftToRight::on(QuranList);
    bind(QuranList, m_.QuranList);
    auto *cmdAddMp3 = ::button("cmdAddMp3", QStringLiteral("اضافة"), QStringLiteral("Add"));
    auto *cmdDelMP3 = ::button("cmdDelMP3", QStringLiteral("حذف"), QStringLiteral("Remove"));
    auto *cmdQuran = ::button("cmdQuran", QStringLiteral("قرآن"), QStringLiteral("Quran"));
    // These three take their enabled state from the model, so code that wants to grey one out
    // changes the holder and not the widget.
    bindState(cmdAddMp3, m_.cmdAddMp3);
    bindState(cmdDelMP3, m_.cmdDelMP3);
    bindState(cmdQuran, m_.cmdQuran);
    connect(cmdAddMp3, &QPushButton::clicked, this, [this] {
        // Cancelling the dialog gives an empty name, which is passed on like any other, so
        // AddToQuranList must cope with an empty string.
        const QString file =
            QFileDialog::getOpenFileName(this, QStringLiteral("Add File"), Platform::Paths::programFolder(),
                                         QStringLiteral("MP3 Files (*.MP3 *.mp3)"));
        m_.AddToQuranList(file);
    });
    connect(cmdDelMP3, &QPushButton::clicked, this, [this] { m_.cmdDelMP3_Click(); });
    connect(cmdQuran, &QPushButton::clicked, this, [this] { m_.cmdQuran_Click(); });
    qL->addWidget(QuranList, 0, 0, 3, 1);
    qL->addWidget(cmdAddMp3, 0, 1);
    qL->addWidget(cmdDelMP3, 1, 1);
    qL->addWidget(cmdQuran, 2, 1);
    row3->addWidget(quran, 2);
    return row3;
}

// The fonts and Apply.
QLayout *frmSetup::buildApplyRow()
{
    auto *row4 = new QHBoxLayout;
    // The index joins three things: button cmdFont_0 edits UserFonts[0] and stands beside
    // chkButtons, while cmdFont_1 edits UserFonts[1] and stands beside chkTexts. The lambda copies
    // i, as the loop variable is gone by the time of a click.
    for (int i = 0; i < 2; ++i) {
        auto *b = cap(named(new QPushButton, i == 0 ? "cmdFont_0" : "cmdFont_1"), QStringLiteral("خطوط"),
                      QStringLiteral("Font"));
        connect(b, &QPushButton::clicked, this, [this, i] { cmdFont_Click(i); });
        row4->addWidget(b);
        auto *c = i == 0 ? cap(named(new QCheckBox, "chkButtons"), QStringLiteral("عناوين"), QStringLiteral("Captions"))
                         : cap(named(new QCheckBox, "chkTexts"), QStringLiteral("نصوص"), QStringLiteral("Text"));
        bind(c, i == 0 ? m_.chkButtons : m_.chkTexts);
        row4->addWidget(c);
    }
    row4->addStretch();
    auto *cmdApply = ::button("cmdApply", QStringLiteral("تثبيت التعديلات"), QStringLiteral("Apply Changes"));
    connect(cmdApply, &QPushButton::clicked, this, [this] {
        // The model applies first, then a held language is shown. The flag must be cleared before
        // Form_Paint, which returns at once while it is set.
        m_.cmdApply_Click();
        if (languageHeld_) {
            languageHeld_ = false;
            Form_Paint();
        }
    });
    // the caption is the model's, so that the blinker can blank and restore it
    m_.cmdApply.setCaption(cmdApply->text(), cmdApply->property("Tag").toString());
    // Follows setCaption, because from here on the button shows the holder's caption, and that
    // must already hold the text.
    bindCaption(cmdApply, m_.cmdApply);
    row4->addWidget(cmdApply);
    return row4;
}

// The Internet page.
QWidget *frmSetup::buildInternetPage()
{
    auto *internet = new QWidget;
    auto *iL = new QGridLayout(internet);
    auto *sync = cap(new QGroupBox, QStringLiteral("ضبط وقت الجهاز"), QStringLiteral("Adjust Time"));
    // Tool tips are not part of the language swap: this one stays English in both interfaces.
    sync->setToolTip(QStringLiteral("Adjust Computer Date/Time (0:Disable)"));
    auto *syncL = new QHBoxLayout(sync);
    syncL->addWidget(::label(QStringLiteral("كل"), QStringLiteral("Every")));
    syncL->addWidget(numberBox("txtTimeSync", m_.txtTimeSync));
    syncL->addWidget(::label(QStringLiteral("يوم"), QStringLiteral("Days")));
    auto *upg = cap(new QGroupBox, QStringLiteral("تحديث عبر الانترنت"), QStringLiteral("Program Upgrade"));
    upg->setToolTip(QStringLiteral("Upgrade to newer version (0:Disable)"));
    auto *upgL = new QHBoxLayout(upg);
    upgL->addWidget(::label(QStringLiteral("كل"), QStringLiteral("Every")));
    upgL->addWidget(numberBox("txtUpgrade", m_.txtUpgrade));
    upgL->addWidget(::label(QStringLiteral("ايام"), QStringLiteral("Days")));
    auto *mirror = cap(new QGroupBox, QStringLiteral("موقع الانترنت"), QStringLiteral("Mirror"));
    auto *mirL = new QHBoxLayout(mirror);
    auto *cmbMirror = named(new QComboBox, "cmbMirror");
    bind(cmbMirror, m_.cmbMirror);
    auto *cmdCheckSite = ::button("cmdCheckSite", QStringLiteral("سرعة"), QStringLiteral("Speed"));
    connect(cmdCheckSite, &QPushButton::clicked, this, [this] { m_.cmdCheckSite_Click(); });
    mirL->addWidget(cmbMirror);
    mirL->addWidget(cmdCheckSite);
    auto *dial = cap(new QGroupBox, QStringLiteral("اتصال SMS/Email"), QStringLiteral("SMS/Email Dialup"));
    auto *dialL = new QHBoxLayout(dial);
    // The check box has no text and so no Tag; its caption is the separate label beside it, which
    // switchLanguage handles like any other label.
    auto *chkDialUp = named(new QCheckBox, "chkDialUp");
    bind(chkDialUp, m_.chkDialUp);
    auto *cmbDialUp = named(new QComboBox, "cmbDialUp");
    bind(cmbDialUp, m_.cmbDialUp);
    dialL->addWidget(chkDialUp);
    dialL->addWidget(::label(QStringLiteral("تلقائي"), QStringLiteral("Auto")));
    dialL->addWidget(cmbDialUp, 1);
    auto *proxy =
        cap(new QGroupBox, QStringLiteral("الحائط الناري للانترنت - بروكسي"), QStringLiteral("Firewall - Proxy"));
    auto *pL = new QHBoxLayout(proxy);
    auto *txtIP = named(new QLineEdit, "txtIP");
    txtIP->setLayoutDirection(Qt::LeftToRight);
    bind(txtIP, m_.txtIP);
    auto *txtPort = named(new QLineEdit, "txtPort");
    txtPort->setMaximumWidth(60);
    bind(txtPort, m_.txtPort);
    auto *cmdGetProxy = ::button("cmdGetProxy", QStringLiteral("وندوز"), QStringLiteral("Windows"));
    connect(cmdGetProxy, &QPushButton::clicked, this, [this] { m_.cmdGetProxy_Click(); });
    pL->addWidget(::label(QStringLiteral("رقم"), QStringLiteral("IP")));
    pL->addWidget(txtIP, 1);
    pL->addWidget(::label(QStringLiteral("ميناء"), QStringLiteral("Port")));
    pL->addWidget(txtPort);
    pL->addWidget(cmdGetProxy);
    iL->addWidget(sync, 0, 0);
    iL->addWidget(upg, 0, 1);
    iL->addWidget(mirror, 1, 0);
    iL->addWidget(dial, 1, 1);
    iL->addWidget(proxy, 2, 0, 1, 2);
    return internet;
}

// The Options page.
QWidget *frmSetup::buildOptionsPage()
{
    auto *options = new QWidget;
    auto *oL = new QGridLayout(options);
    // Makes one group of the form "every N minutes". An empty text for before leaves out the
    // leading label, as in the Sohour group. The group is returned so that a caller can add more
    // to the end of its row through layout().
    const auto minutesFrame = [&](const QString &ar, const QString &en, const char *box, TextBox &m,
                                  const QString &before, const QString &beforeEn, const QString &after,
                                  const QString &afterEn) {
        auto *g = cap(new QGroupBox, ar, en);
        auto *l = new QHBoxLayout(g);
        if (!before.isEmpty())
            l->addWidget(::label(before, beforeEn));
        l->addWidget(numberBox(box, m));
        l->addWidget(::label(after, afterEn));
        return g;
    };
    auto *remind =
        minutesFrame(QStringLiteral("قرآن قبل موعد الاذان"), QStringLiteral("Quran Before Athan"), "txtRemind",
                     m_.txtRemind, QString(), QString(), QStringLiteral("دقيقة"), QStringLiteral("Minutes"));
    remind->setToolTip(QStringLiteral("Read Quran before Athan (0 : Disabled)"));
    auto *baloon = minutesFrame(QStringLiteral("تذكير قبل موعد الاذان"), QStringLiteral("Remind Before Athan"),
                                "txtBaloon", m_.txtBaloon, QStringLiteral("كل"), QStringLiteral("Every"),
                                QStringLiteral("دقيقة"), QStringLiteral("Minutes"));
    auto *sohour = minutesFrame(QStringLiteral("السحور"), QStringLiteral("Sohour"), "txtSohour", m_.txtSohour,
                                QString(), QString(), QStringLiteral("دقيقة"), QStringLiteral("Minutes"));
    auto *cmdPLayShour = ::button("cmdPLayShour", QStringLiteral("سماع"), QStringLiteral("Hear"));
    connect(cmdPLayShour, &QPushButton::clicked, this, [this] { m_.cmdPLayShour_Click(); });
    sohour->layout()->addWidget(cmdPLayShour);
    auto *imsak = minutesFrame(QStringLiteral("الامساك"), QStringLiteral("Imsak"), "txtImsak", m_.txtImsak, QString(),
                               QString(), QStringLiteral("دقيقة"), QStringLiteral("Minutes"));
    imsak->layout()->addWidget(::label(QStringLiteral("قبل"), QStringLiteral("Before")));
    auto *azkar =
        minutesFrame(QStringLiteral("الاذكار"), QStringLiteral("Azkar"), "txtAzkar", m_.txtAzkar, QStringLiteral("كل"),
                     QStringLiteral("Every"), QStringLiteral("دقيقة"), QStringLiteral("Minutes"));
    auto *more = new QGroupBox;
    auto *moreL = new QVBoxLayout(more);
    struct Box2 {
        const char *name;
        CheckBox *m;
        QString ar, en;
    } boxes2[] = {
        {"chkTips", &m_.chkTips, QStringLiteral("نصائح"), QStringLiteral("Tips")},
        {"chkReadQuran", &m_.chkReadQuran, QStringLiteral("قراءة متواصلة"), QStringLiteral("Read Cont.")},
        {"chkAllahAkbar", &m_.chkAllahAkbar, QStringLiteral("الله اكبر"), QStringLiteral("AllahAkbar")},
        {"chkOldAthan", &m_.chkOldAthan, QString(), QString()},
        {"chkBasmala", &m_.chkBasmala, QStringLiteral("بسملة"), QStringLiteral("Bismla")},
    };
    for (const Box2 &b : boxes2) {
        auto *c = named(new QCheckBox, b.name);
        // chkOldAthan has empty captions, so cap() is skipped and the box gets no Tag. The
        // language swap then passes over it, and the tool tip alone says what it is for.
        if (!b.ar.isEmpty())
            cap(c, b.ar, b.en);
        else
            c->setToolTip(QStringLiteral("Simple / Advanced"));
        bind(c, *b.m);
        moreL->addWidget(c);
    }
    auto *cmdRuruz = ::button("cmdRuruz", QStringLiteral("اوقات الاقامة"), QStringLiteral("Iqama Times"));
    connect(cmdRuruz, &QPushButton::clicked, this, [this] { m_.cmdRuruz_Click(); });
    oL->addWidget(remind, 0, 0);
    oL->addWidget(baloon, 0, 1);
    // Spans three rows in the third column, beside the minute groups and the Iqama button.
    oL->addWidget(more, 0, 2, 3, 1);
    oL->addWidget(sohour, 1, 0);
    oL->addWidget(imsak, 1, 1);
    oL->addWidget(azkar, 2, 0);
    oL->addWidget(cmdRuruz, 2, 1);
    oL->addWidget(::label(QStringLiteral("ضع صفر لتعطيل الميزة"), QStringLiteral("Put 0 to Disable")), 3, 0, 1, 3);
    return options;
}

// The Sound page.
QWidget *frmSetup::buildSoundPage()
{
    auto *sound = new QWidget;
    auto *sL = new QGridLayout(sound);
    auto *athan = cap(new QGroupBox, QStringLiteral("المؤذن "), QStringLiteral("Athan "));
    auto *aL = new QHBoxLayout(athan);
    auto *cmbAthan = named(new QComboBox, "cmbAthan");
    bind(cmbAthan, m_.cmbAthan);
    auto *cmdAthan = ::button("cmdAthan", QStringLiteral("اذان"), QStringLiteral("Athan"));
    connect(cmdAthan, &QPushButton::clicked, this, [this] { m_.cmdAthan_Click(); });
    aL->addWidget(cmbAthan, 1);
    aL->addWidget(cmdAthan);
    auto *fajer = cap(new QGroupBox, QStringLiteral("مؤذن الفجر "), QStringLiteral("Athan Fajer"));
    auto *fL = new QHBoxLayout(fajer);
    auto *cmbAthanFajer = named(new QComboBox, "cmbAthanFajer");
    bind(cmbAthanFajer, m_.cmbAthanFajer);
    auto *cmdAthanFajer = ::button("cmdAthanFajer", QStringLiteral("اذان"), QStringLiteral("Athan"));
    connect(cmdAthanFajer, &QPushButton::clicked, this, [this] { m_.cmdAthanFajer_Click(); });
    fL->addWidget(cmbAthanFajer, 1);
    fL->addWidget(cmdAthanFajer);
    auto *cmdCodec = ::button("cmdCodec", QStringLiteral("مشكلة صوت ؟"), QStringLiteral("?No Sound"));
    connect(cmdCodec, &QPushButton::clicked, this, [this] { m_.cmdCodec_Click(); });
    auto *Image1 = named(new QToolButton, "Image1");
    Image1->setText(QStringLiteral("♪"));
    connect(Image1, &QToolButton::clicked, this, [this] { m_.Image1_Click(); });
    sL->addWidget(athan, 0, 0);
    sL->addWidget(fajer, 0, 1);
    sL->addWidget(cmdCodec, 1, 0);
    sL->addWidget(Image1, 1, 1, Qt::AlignLeft);
    sL->addWidget(::label(QStringLiteral("لتوليف مستوى الصوت اثناء القراءة  اذهب الى الصفحة الرئيسية"),
                          QStringLiteral("Setup of Sound Level During Quran is in the main page")),
                  2, 0, 1, 2);
    return sound;
}

// The Database page.
QWidget *frmSetup::buildDatabasePage()
{
    auto *data = new QWidget;
    auto *dL = new QGridLayout(data);
    auto *src = cap(new QGroupBox, QStringLiteral("مصدر البيانات"), QStringLiteral("Data Source"));
    auto *srcL = new QVBoxLayout(src);
    auto *OpDB = cap(named(new QRadioButton, "OpDB"), QStringLiteral("قاعدة بيانات"), QStringLiteral("Database"));
    auto *OpCalc = cap(named(new QRadioButton, "OpCalc"), QStringLiteral("بالحساب"), QStringLiteral("Calc"));
    bind(OpDB, m_.OpDB);
    bind(OpCalc, m_.OpCalc);
    srcL->addWidget(OpDB);
    srcL->addWidget(OpCalc);
    auto *opt = cap(new QGroupBox, QStringLiteral("فاعلية قاعدة البيانات"), QStringLiteral("DB Optimization"));
    auto *optBox = new QVBoxLayout(opt);
    // The slider and its ends keep their places in both languages: the small buffer at the
    // left end reads "less memory", the engine default at the right end "faster".
    auto *ends = new QWidget;
    // An explicit direction on this widget stops the window's direction from reaching it and its
    // children, so the mirrored Arabic layout does not turn the slider round.
    ends->setLayoutDirection(Qt::LeftToRight);
    optBox->addWidget(ends);
    auto *optL = new QGridLayout(ends);
    optL->setContentsMargins(0, 0, 0, 0);
    auto *dbOptimize = named(new QSlider(Qt::Horizontal), "dbOptimize");
    dbOptimize->setToolTip(QStringLiteral("Needs Program restart"));
    bind(dbOptimize, m_.dbOptimize);
    optL->addWidget(dbOptimize, 0, 0, 1, 2);
    // AlignAbsolute makes left mean the physical left; without it Qt swaps left and right wherever
    // the layout runs right to left.
    optL->addWidget(named(::label(QStringLiteral("اقل ذاكرة"), QStringLiteral("Less Mem")), "lblLessMem"), 1, 0,
                    Qt::AlignLeft | Qt::AlignAbsolute);
    optL->addWidget(named(::label(QStringLiteral("اكثر سرعة"), QStringLiteral("Faster")), "lblFaster"), 1, 1,
                    Qt::AlignRight | Qt::AlignAbsolute);
    auto *cds = new QGroupBox;
    auto *cdL = new QGridLayout(cds);
    const QString copyAr[3] = {QStringLiteral("نسخ المحاضرات"), QStringLiteral(" نسخ الافلام"),
                               QStringLiteral("نسخ الفلاشات")};
    const QString copyEn[3] = {QStringLiteral("Copy Lectures"), QStringLiteral("Copy Videos"),
                               QStringLiteral("Copy Flash")};
    const char *kinds[3] = {"Lectures", "Videos", "Flash"};
    for (int i = 0; i < 3; ++i) {
        // The temporary byte array lives until the end of the full statement, and named() copies
        // the characters into a QString, so no pointer outlives it. For i = 0 the name is
        // cmbCDs_0.
        auto *c = named(new QComboBox, QStringLiteral("cmbCDs_%1").arg(i).toLatin1().constData());
        KeepLeftToRight::on(c);
        bind(c, m_.cmbCDs[i]);
        // lineEdit() is null unless the combo box is editable, and a new one is not, so this line
        // depends on the bind call above having made it so. It must stay after bind.
        connect(c->lineEdit(), &QLineEdit::editingFinished, this, [this, i] { m_.RememberCDPath(i); });
        auto *pick =
            named(new QPushButton(QStringLiteral("---")), QStringLiteral("cmdCDs_%1").arg(i).toLatin1().constData());
        pick->setToolTip(QStringLiteral("Select Source Drive"));
        // A cancelled folder dialog returns an empty string, and CDFolderChosen receives it
        // unchanged.
        connect(pick, &QPushButton::clicked, this, [this, i] {
            m_.CDFolderChosen(
                i, QFileDialog::getExistingDirectory(this, QStringLiteral("Select The Folder Containing The Data")));
        });
        auto *copy = cap(named(new QPushButton, QStringLiteral("cmdFolders_%1").arg(i).toLatin1().constData()),
                         copyAr[i], copyEn[i]);
        copy->setToolTip(QStringLiteral("Select Destination Folder"));
        // A copy made for the lambda, since the array is local to this function. For i = 1 the
        // dialog title reads "Copy Videos To This Folder".
        const QString kind = QString::fromLatin1(kinds[i]);
        connect(copy, &QPushButton::clicked, this, [this, i, kind] {
            // Comes before the copy and its dialog, so a path just typed is recorded even if the
            // line edit has not yet reported the end of editing. As above, a cancelled dialog
            // hands CopyContent an empty folder.
            m_.RememberCDPath(i);
            m_.CopyContent(i,
                           QFileDialog::getExistingDirectory(
                               this, QStringLiteral("Copy ") + kind + QStringLiteral(" To This Folder")));
        });
        cdL->addWidget(copy, i, 0);
        cdL->addWidget(c, i, 1);
        cdL->addWidget(pick, i, 2);
    }
    cdL->setColumnStretch(1, 1);
    auto *cmbSupport = named(new QComboBox, "cmbSupport");
    bind(cmbSupport, m_.cmbSupport);
    auto *cmdCompact = ::button("cmdCompact", QStringLiteral("ضغط قاعدة البيانات"), QStringLiteral("Compact Database"));
    connect(cmdCompact, &QPushButton::clicked, this, [this] { m_.cmdCompact_Click(); });
    auto *OS = named(new QLabel, "OS");
    bindCaption(OS, m_.OS);
    dL->addWidget(src, 0, 0);
    dL->addWidget(opt, 0, 1);
    dL->addWidget(cds, 1, 0, 1, 2);
    dL->addWidget(cmbSupport, 2, 0);
    dL->addWidget(cmdCompact, 2, 1);
    dL->addWidget(OS, 3, 0, 1, 2);
    return data;
}

// The tabs under the pages, each showing its page while checked.
QLayout *frmSetup::buildTabs()
{
    auto *tabs = new QHBoxLayout;
    const QString tabAr[4] = {QStringLiteral("انترنت"), QStringLiteral("خيارات"), QStringLiteral("صوت"),
                              QStringLiteral("بيانات")};
    const QString tabEn[4] = {QStringLiteral("Internet"), QStringLiteral("Options"), QStringLiteral("Sound"),
                              QStringLiteral("Database")};
    for (int i = 0; i < 4; ++i) {
        auto *t =
            cap(named(new QCheckBox, QStringLiteral("chkTab_%1").arg(i).toLatin1().constData()), tabAr[i], tabEn[i]);
        // Check boxes are not exclusive in Qt, so nothing here unchecks the other tabs when one is
        // checked; that is left to the holders. Unchecking a tab does not change the page, because
        // the watcher acts on a checked one alone.
        bind(t, m_.chkTab[i]);
        m_.chkTab[i].watch([this, i] {
            if (m_.chkTab[i].checked())
                pages_->setCurrentIndex(i);
        });
        tabs->addWidget(t);
    }
    // Covers a tab that was already checked before its watcher was added. With several checked the
    // highest index wins; with none, the stack stays on its first page.
    for (int i = 0; i < 4; ++i)
        if (m_.chkTab[i].checked())
            pages_->setCurrentIndex(i);
    return tabs;
}

QString frmSetup::language() const { return property("Tag").toString(); }

// Swaps instead of setting, so it needs no table of texts: a label reading "اول" with the Tag
// "First" ends up reading "First" with the Tag "اول", and the next swap restores it. The early
// return is essential, as a second pass for the same language would undo the first.
void frmSetup::switchLanguage(const QString &language)
{
    if (property("Tag").toString() == language)
        return;
    // every caption trades places with the other language's caption
    for (QWidget *w : findChildren<QWidget *>()) {
        // The search covers all descendants, including those on pages not on show. Number boxes,
        // lists and the title label carry no Tag and are skipped.
        const QVariant tag = w->property("Tag");
        // the model keeps these captions: they are swapped there
        if (!tag.isValid() || w->objectName() == QLatin1String("chkAudio")
            || w->objectName() == QLatin1String("cmdApply"))
            continue;
        if (auto *g = qobject_cast<QGroupBox *>(w)) {
            const QString t = g->title();
            g->setTitle(tag.toString());
            g->setProperty("Tag", t);
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            const QString t = b->text();
            b->setText(tag.toString());
            b->setProperty("Tag", t);
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            const QString t = l->text();
            l->setText(tag.toString());
            l->setProperty("Tag", t);
        }
    }
    // The same trade made in the holders, whose arguments are the new caption and the new tag.
    // Changing the button directly would be lost when the holder next shows its own caption.
    m_.chkAudio.setCaption(m_.chkAudio.Tag(), m_.chkAudio.Caption());
    m_.cmdApply.setCaption(m_.cmdApply.Tag(), m_.cmdApply.Caption());
    // Reaches the children that have no direction of their own, so the rows mirror while the
    // widgets set to left to right stay as they are.
    setLayoutDirection(language == QLatin1String("Arabic") ? Qt::RightToLeft : Qt::LeftToRight);
    // Recorded on the window for the check at the top and for language().
    setProperty("Tag", language);
}

// The model loads its values and the window stays hidden; it appears when something else shows it.
void frmSetup::Form_Load()
{
    m_.Form_Load();
    setVisible(false);
}

// The model receives the minimised state and a callback, and decides itself whether a language
// switch is due. painting_ turns away a repaint that starts while the model is still inside this
// one.
void frmSetup::Form_Paint()
{
    if (painting_ || languageHeld_)
        return;
    painting_ = true;
    m_.Form_Paint(isMinimized(), [this](const QString &lang) { switchLanguage(lang); });
    painting_ = false;
}

void frmSetup::showEvent(QShowEvent *e)
{
    SkinnedWindow::showEvent(e);
    // Must be cleared before the repaint, which would otherwise return early. A language chosen
    // with the mouse still on it, in a window then hidden, thus appears at the next showing.
    languageHeld_ = false;
    Form_Paint();
}

void frmSetup::changeEvent(QEvent *e)
{
    SkinnedWindow::changeEvent(e);
    // A minimise that comes from the system ends up hidden as well, like the window's own button.
    // The hiding waits for the next turn of the event loop, after the state change has been dealt
    // with.
    if (e->type() == QEvent::WindowStateChange && isMinimized())
        QTimer::singleShot(0, this, [this] { setVisible(false); });
}

// Stands for closing while the program runs on: the window is hidden, not destroyed, and the model
// puts the location back. Minimising skips the second step.
void frmSetup::Form_Unload()
{
    setVisible(false);
    m_.RestoreLocation();
}

// The close is accepted only when the program is ending. Otherwise the event is refused, which
// keeps Qt from closing the window, and Form_Unload hides it instead.
void frmSetup::closeEvent(QCloseEvent *e)
{
    if (Settings::programState().Closing) {
        e->accept();
        return;
    }
    e->ignore();
    Form_Unload();
}

// An answer of 6 applies the settings; any other goes on without applying. Applying must come
// first, because Form_Unload then has the model restore the location.
void frmSetup::imgClose_Click()
{
    if (MBox(m_.ApplyQuestion(), 7, 4, 9, QStringLiteral("Settings")) == 6)
        m_.cmdApply_Click();
    // Closing is read after the question and the apply, so a program end begun in the meantime
    // leads to a real close through closeEvent.
    if (Settings::programState().Closing)
        close();
    else
        Form_Unload();
}

void frmSetup::imgMinimize_Click()
{
    if (MBox(m_.ApplyQuestion(), 7, 4, 9, QStringLiteral("Settings")) == 6)
        m_.cmdApply_Click();
    setVisible(false); // minimising hides the window, and keeps an unapplied choice
}

// The dialog works on copies of the font and colour, so the slot is untouched unless Show returns
// true. The index must be 0 or 1, the two that buildApplyRow() passes.
void frmSetup::cmdFont_Click(int index)
{
    // The dialog offers the slot's font and its colour; a value the slot refuses is left out,
    // and OK or Cancel alike end in the Arabic character set and every window anew.
    FontSlot &slot = m_.UserFonts[index];
    Platform::FontDesc font = slot.desc();
    quint32 colour = slot.color;
    if (fontDialog.Show(font, colour, this)) {
        slot.name = font.name;
        slot.italic = font.italic;
        slot.underline = font.underline;
        slot.strikethrough = font.strikethrough;
        slot.color = colour;
        // Weight and size each have their own try block, so a refused weight does not prevent the
        // size, or the plain fields, from being taken over.
        try {
            slot.setWeight(font.weight);
        } catch (const InvalidValue &) {}
        // Written after setWeight, so the dialog's flag is the value that stands whether or not
        // the weight was accepted.
        slot.bold = font.bold;
        try {
            slot.setSize(font.size);
        } catch (const InvalidValue &) {}
    }
    m_.cmdFont_Chosen(index);
}
