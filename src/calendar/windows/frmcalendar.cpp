/*
 * Shows the month held by Calendar::MonthCalendar and passes the user's clicks and typing to it. A
 * control's signal calls a model method, then showModel copies the model's fields back into the
 * controls, so the month's state lives in the model and the widgets only mirror it. The flag
 * showing_ is up during that copy and keeps the pickers' own change signals from going back to the
 * model as user input. The constructor must run build before Form_Load, because loading fills
 * controls that build creates. Open and Load share one registered window, which is forgotten as
 * soon as it closes.
 */
#include "calendar/windows/frmcalendar.h"

#include "core/busy.h"
#include "core/common.h"
#include "core/runstep.h"
#include "core/uistate.h"
#include "core/windows/controls.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "core/windows/moveform.h"
#include "core/windows/windowregistry.h"
#include "platform/system/fonts.h"
#include "platform/windows/twips.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

namespace {

QRect twips(double left, double top, double width, double height)
{
    return Platform::twipsRect(left, top, width, height);
}

// Column lefts of the day cells and the weekday headers, Saturday first (cell 5 stands a little
// to the left of its column, as designed).
constexpr int kCellLeft[7] = {435, 1440, 2445, 3450, 4455, 5460, 6465};
// Row tops, 360 twips apart. A cell's row is its index divided by 7 and its column is the
// remainder.
constexpr int kCellTop[6] = {2040, 2400, 2760, 3120, 3480, 3840};
// header lefts by Label2 index: 0 Monday .. 5 Saturday, 6 Sunday
constexpr int kHeaderLeft[7] = {2235, 3240, 4245, 5250, 6255, 240, 1245};

} // namespace

// Gives null while no calendar window is registered; Load relies on that to decide whether to
// build one.
frmCalendar *frmCalendar::instance() { return Common::windows().find<frmCalendar>(); }

// Reuses the registered window if there is one, in which case the host passed in is ignored and
// the window stays with the host it was built on.
frmCalendar *frmCalendar::Load(Calendar::CalendarHost &host)
{
    frmCalendar *w = Common::windows().find<frmCalendar>();
    if (!w) {
        w = new frmCalendar(host);
        Common::windows().keep(w);
    }
    return w;
}

// Callers must expect null: once the program is closing, no window is built or shown.
frmCalendar *frmCalendar::Open(Calendar::CalendarHost &host, const Common::ProgramState &state)
{
    if (state.Closing)
        return nullptr;
    frmCalendar *w = Load(host);
    Common::ShowForm(w);
    return w;
}

// The window keeps a reference to the host and also captures it in the language callback, so the
// host must outlive the window.
frmCalendar::frmCalendar(Calendar::CalendarHost &host, QWidget *parent)
    : SkinnedWindow({.name = QStringLiteral("frmCalendar"),
                     .title = QStringLiteral("Calendar"),
                     .size = TwipsSize(WidthTwips, HeightTwips),
                     .followLanguage = false,
                     .paintOnShow = true,
                     .deleteOnClose = true,
                     .rightToLeft = true},
                    parent),
      host_(host),
      model_(host)
{
    followHost([&host] { return host.OpArabic(); });
    // Registered before build and Form_Load, so a lookup made during loading already finds this
    // window. If another calendar is registered, that one keeps its place.
    if (!Common::windows().find<frmCalendar>())
        Common::windows().keep<frmCalendar>(this);
    build();
    Form_Load();
}

// closeEvent forgets the window too; this call covers a window destroyed without being closed.
frmCalendar::~frmCalendar() { Common::ForgetWindow(this); }

// Creates the controls first and connects their signals last, so nothing set up here, such as the
// scroll bar's range, can reach the model before Form_Load has prepared it.
void frmCalendar::build()
{
    const Common::ControlLook fromRight = Common::RightToLeftLook();

    Platform::FontDesc captionFont;
    captionFont.name = QStringLiteral("Arial");
    captionFont.size = 11;
    captionFont.italic = true;
    // as wide as its text: it reads the same either way
    addCaption(QStringLiteral("Calendar"), twips(120, 30, 1260, 330), Platform::toQFont(captionFont));
    // Only the left edges are converted from twips; the top of 4 and the size of 18 are already
    // pixels.
    addTitleButtons(QRect(Platform::twipsToPixels(7080), 4, 18, 18), QRect(Platform::twipsToPixels(6720), 4, 18, 18),
                    Common::BlueTitleColors());
    setSkin(Common::CalendarSkin());

    // first row: year, month, Today, mode
    Label1[0] = label(this, {}, twips(6720, 480, 660, 255), QStringLiteral("السنة"), QStringLiteral("Year"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twips(5820, 450, 840, 315));
    Text1->setMaxLength(4);
    Text1->setAlignment(Qt::AlignCenter);
    // Lets eventFilter see mouse releases on the year box, where it selects the whole text.
    Text1->installEventFilter(this);
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setGeometry(twips(5580, 450, 240, 315));
    VScroll1->setRange(0, Calendar::MonthCalendar::YearMax);
    Label1[1] = label(this, {}, twips(4860, 480, 660, 255), QStringLiteral("الشهر"), QStringLiteral("Month"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(twips(3060, 450, 1740, 315));
    Combo1->setMaxVisibleItems(12);
    cmdToday = Common::MakeButton(this, "cmdToday", twips(1560, 435, 1380, 345), QStringLiteral("هذا اليوم"),
                                  QStringLiteral("Today"), fromRight);
    cmdMode = Common::MakeButton(this, "cmdMode", twips(120, 435, 1380, 345), QStringLiteral("هجري"),
                                 QStringLiteral("Hijri"), fromRight);

    // second row: the online check and its site, the clock
    Label1[2] = label(this, {}, twips(6720, 990, 660, 255), QStringLiteral("الموقع"), QStringLiteral("Site"));
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setGeometry(twips(3060, 960, 3600, 315));
    Combo2->setLayoutDirection(Qt::LeftToRight); // host names
    cmdAdjHijri = Common::MakeButton(this, "cmdAdjHijri", twips(1560, 945, 1380, 345), QStringLiteral("هجري فعلي"),
                                     QStringLiteral("Exact Hijri"), fromRight);
    cmdTime = Common::MakeButton(this, "cmdTime", twips(120, 945, 1380, 345), QStringLiteral("ضبط الوقت"),
                                 QStringLiteral("Adj Time"), fromRight);
    // Asked once, while the window is built; showModel does not renew it.
    cmdTime->setEnabled(host_.canCheckTime());

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(twips(150, 1620, 7185, 2550));
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setStyleSheet(QStringLiteral("QFrame#Shape1{border:1px solid #7A8CA5;background:transparent}"));
    Shape1->setToolTip(QStringLiteral(" "));
    // The frame is only decoration, so mouse events pass through it. The cells are created later
    // and therefore stack above it.
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);

    QFont headerFont(QStringLiteral("Tahoma"));
    headerFont.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"), QStringLiteral("Amiri")});
    headerFont.setPointSizeF(8.25);
    headerFont.setBold(true);
    for (int i = 0; i < 7; ++i) {
        auto *h = new QLabel(this);
        h->setObjectName(QStringLiteral("Label2_%1").arg(i));
        h->setGeometry(twips(kHeaderLeft[i], 1680, 930, 255));
        h->setAlignment(Qt::AlignCenter);
        h->setFont(headerFont);
        // Index 4 is Friday. Its header at 6255 stands over the last cell column at 6465, the same
        // column that showModel colours red with i % 7 == 6.
        h->setStyleSheet(i == 4 ? QStringLiteral("color:#FF0000") : QStringLiteral("color:#0000FF"));
        h->setToolTip(QStringLiteral(" ")); // keeps its place in both languages
        Label2[i] = h;
    }
    QFont cellFont(QStringLiteral("MS Sans Serif"));
    cellFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")});
    cellFont.setPointSizeF(8.25);
    for (int i = 0; i < Calendar::MonthCalendar::CellCount; ++i) {
        auto *c = new QLabel(this);
        c->setObjectName(QStringLiteral("Label3_%1").arg(i));
        const int col = i % 7;
        const int left = i == 5 ? 5445 : kCellLeft[col];
        // For example, cell 9 has column 9 % 7 = 2 and row 9 / 7 = 1, so it stands at left 2445
        // and top 2400.
        c->setGeometry(twips(left, kCellTop[i / 7], 450, 255));
        c->setAlignment(Qt::AlignCenter);
        c->setFont(cellFont);
        c->setAutoFillBackground(true);
        c->setToolTip(QStringLiteral(" "));
        // A QLabel has no clicked signal, so the day cells get their clicks through eventFilter.
        c->installEventFilter(this);
        c->hide();
        Label3[i] = c;
    }
    Label4 =
        label(this, {}, twips(2445, 3840, 4920, 255), QStringLiteral("انقر مرتين على اليوم المطلوب للدخول للمفكرة"),
              QStringLiteral("DoubleClick On required Day to Edit schedule"));
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setToolTip(QStringLiteral(" "));
    Label4->setStyleSheet(QStringLiteral("color:#1F4E79"));

    // currentIndexChanged also fires when showModel fills the list or sets the index; without the
    // guard each redraw would come back as a user's choice.
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (showing_)
            return;
        model_.Combo1_Click(i);
        showModel();
    });
    // textEdited fires for typing but not for setText, so this handler needs no showing_ guard.
    connect(Text1, &QLineEdit::textEdited, this, [this](const QString &text) {
        model_.Text1_Change(text);
        showModel();
    });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int v) {
        if (showing_)
            return;
        model_.VScroll1_Change(v);
        showModel();
    });
    // Only passes the chosen site on; no redraw follows.
    connect(Combo2, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!showing_)
            model_.Combo2_Click(i);
    });
    connect(cmdToday, &QPushButton::clicked, this, [this] {
        Common::RunStep("frmCalendar", [this] { model_.cmdToday_Click(); });
        showModel();
    });
    connect(cmdMode, &QPushButton::clicked, this, [this] {
        Common::RunStep("frmCalendar", [this] { model_.cmdMode_Click(); });
        showModel();
    });
    // The button forces the check and shows the hourglass around it. Code that calls AdjustHijri
    // directly gets no hourglass from it.
    connect(cmdAdjHijri, &QPushButton::clicked, this, [this] {
        Common::PushHourglass();
        AdjustHijri(true);
        Common::PopHourglass();
    });
    connect(cmdTime, &QPushButton::clicked, this, [this] { model_.cmdTime_Click(); });
}

// Runs once, at the end of construction. The model is loaded before showModel so that the first
// fill already has its values.
void frmCalendar::Form_Load()
{
    Common::RunStep("frmCalendar", [this] {
        Combo1->setLayoutDirection(host_.OpArabic() ? Qt::RightToLeft : Qt::LeftToRight);
        model_.Form_Load();
    });
    showModel();
    Common::RunStep("frmCalendar", [this] { Common::ApplyUserFonts(this, true); });
}

// The outcome starts as Failed, so a step that ends before the assignment is reported as a
// failure. The month is redrawn whatever the outcome.
Calendar::CheckOutcome frmCalendar::AdjustHijri(bool force)
{
    Calendar::CheckOutcome o = Calendar::CheckOutcome::Failed;
    Common::RunStep("frmCalendar", [&] { o = model_.AdjustHijri(force); });
    showModel();
    return o;
}

// Copies in one direction only, from model to controls. showing_ has to be lowered again at the
// end: a return added in between would leave the month, year and site pickers dead.
void frmCalendar::showModel()
{
    showing_ = true;
    const Calendar::MonthCalendar &m = model_;
    Common::ShowItems(Combo1, m.Combo1Items);
    Combo1->setCurrentIndex(m.Combo1Index);
    // The site list is refilled only when its length differs from the model's, so an ordinary
    // redraw leaves it alone. An empty site still gets an entry, shown as a dash, which keeps list
    // positions equal to model indexes.
    if (Combo2->count() != m.Combo2Items.size()) {
        Combo2->clear();
        for (const QString &site : m.Combo2Items)
            Combo2->addItem(site.isEmpty() ? QStringLiteral("-") : site);
    }
    Combo2->setCurrentIndex(m.Combo2Index);
    // setText moves the cursor to the end and drops the selection, so it is skipped when the text
    // already matches; otherwise each typed digit would disturb editing in the middle of the year.
    if (Text1->text() != m.Text1)
        Text1->setText(m.Text1);
    VScroll1->setValue(m.VScroll1);
    Common::SetCaptionByLanguage(cmdMode, m.cmdModeArabic, m.cmdModeEnglish);
    for (int i = 0; i < 7; ++i)
        Label2[i]->setText(m.Label2[i]);
    for (int i = 0; i < Calendar::MonthCalendar::CellCount; ++i) {
        const Calendar::DayCell &c = m.Label3[i];
        QLabel *l = Label3[i];
        l->setVisible(c.visible);
        l->setText(c.caption);
        // The three marks are independent and can combine: a framed Friday with a memo gets red
        // text, a yellow ground and a black border.
        const QString text = i % 7 == 6 ? QStringLiteral("#FF0000") : QStringLiteral("#000000");
        const QString ground = c.memo ? QStringLiteral("#FFFF00") : palette().color(QPalette::Base).name();
        const QString border = c.framed ? QStringLiteral("1px solid #000000") : QStringLiteral("none");
        l->setStyleSheet(QStringLiteral("color:%1;background:%2;border:%3").arg(text, ground, border));
    }
    showing_ = false;
}

// The minimised check leaves only the first step; the names are still refreshed and the month
// redrawn. showModel comes last so that the refreshed names reach the controls.
void frmCalendar::Form_Paint()
{
    Common::RunStep("frmCalendar", [this] {
        if (isMinimized())
            return;
        const bool arabic = host_.OpArabic();
        switchLanguage();
        Combo1->setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    });
    Common::RunStep("frmCalendar", [this] { model_.RefreshNames(); });
    showModel();
}

void frmCalendar::closeEvent(QCloseEvent *e)
{
    // The window is deleted on close, but Qt does that later; forgetting it now makes a Load in
    // between build a new window instead of returning this one.
    Common::ForgetWindow(this);
    Common::RestartHideTimer();
    e->accept();
}

// The base class sees each event first and may consume it. Returning false afterwards lets the
// watched control handle the event itself.
bool frmCalendar::eventFilter(QObject *o, QEvent *e)
{
    if (SkinnedWindow::eventFilter(o, e))
        return true;
    if (o == Text1 && e->type() == QEvent::MouseButtonRelease) {
        // Selecting waits for the next turn of the event loop, because the line edit has yet to
        // process this release. With Text1 as context, the call is dropped if the box is deleted
        // first.
        QTimer::singleShot(0, Text1, [t = Text1] { t->selectAll(); });
        return false;
    }
    const bool click = e->type() == QEvent::MouseButtonPress;
    const bool dbl = e->type() == QEvent::MouseButtonDblClick;
    // The type is tested before the cast, so only real mouse events are read as QMouseEvent. Other
    // buttons fall through to the label.
    if ((click || dbl) && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
        for (int i = 0; i < Calendar::MonthCalendar::CellCount; ++i) {
            if (o != Label3[i])
                continue;
            // Qt delivers a press before the double click, so Label3_Click has already run for the
            // cell when Label3_DblClick is called.
            Common::RunStep("frmCalendar", [&] {
                if (dbl)
                    model_.Label3_DblClick(i);
                else
                    model_.Label3_Click(i);
            });
            showModel();
            return true;
        }
    }
    return false;
}
