/*
 * Shows a single guide window that describes prayer periods, lets the user edit five iqama delays
 * and displays the bounds of the period under the mouse. Open finds or creates the window; the
 * constructor registers it, builds the controls with default minutes and then lets Form_Load
 * replace those with the stored ones. Edited minutes go through txtIqama_Change to the program
 * link. Mouse moves over the period labels arrive in eventFilter and lead to sTime_MouseMove,
 * which asks the link for six times and PeriodGuide for the bounds. Closing takes the window out
 * of the registry, so the next Open builds a new one.
 */
#include "scheduler/windows/frmruruz.h"

#include "core/common.h"
#include "core/log.h"
#include "core/runstep.h"
#include "core/seam.h"
#include "core/uistate.h"
#include "core/windows/controls.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "core/windows/moveform.h"
#include "core/windows/titlebuttons.h"
#include "core/windows/windowregistry.h"
#include "platform/system/userstore.h"
#include "platform/windows/shapecontrols.h"
#include "platform/windows/twips.h"
#include "scheduler/periodguide.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <exception>

namespace {

// The lowest byte is red, so 0xFF0000 is blue, 0xFF is red and 192 is red at 0xC0.
constexpr quint32 Blue = 0xFF0000; // 0x00BBGGRR
constexpr quint32 DarkRed = 192;
constexpr quint32 Green = 0x8000;
constexpr quint32 Red = 0xFF;

QColor vb(quint32 c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
// The inverse of vb, with alpha dropped: Green, 0x8000, becomes QColor(0, 128, 0) and packs back
// to 0x8000.
quint32 toVb(const QColor &c) { return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16); }

// Sets both text roles, because a label draws with WindowText and a line edit with Text.
void setFore(QWidget *w, quint32 color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, vb(color));
    pal.setColor(QPalette::Text, vb(color));
    w->setPalette(pal);
}

// Base is the role a line edit paints its background with; changing Window instead would not
// colour the boxes.
void setBack(QWidget *w, quint32 color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, vb(color));
    w->setPalette(pal);
}

} // namespace

frmRuruz *frmRuruz::instance() { return Common::windows().find<frmRuruz>(); }

// While the program is closing this returns null before the link is even looked at. Otherwise the
// link is required on each call, also when the guide is already open, although an open guide goes
// on using the link it was constructed with.
frmRuruz *frmRuruz::Open(const Common::ProgramState &state, Link *link)
{
    if (state.Closing)
        return nullptr;
    Link &given = Common::RequiredSeam(link, "frmRuruz", "program link", "given");
    frmRuruz *w = Common::windows().find<frmRuruz>();
    if (!w) {
        w = new frmRuruz(given);
        Common::windows().keep(w);
    }
    Common::ShowForm(w);
    return w;
}

frmRuruz::frmRuruz(Link &link, QWidget *parent)
    : SkinnedWindow({.name = QStringLiteral("frmRuruz"),
                     .title = QStringLiteral("Ruruz"),
                     .size = TwipsSize(WidthTwips, HeightTwips),
                     .designFont = false,
                     .deleteOnClose = true},
                    parent),
      link_(link)
{
    // Registered before build and Form_Load, so that instance() can already find this window while
    // they run. A guide that is registered already keeps its place.
    if (!Common::windows().find<frmRuruz>())
        Common::windows().keep<frmRuruz>(this);
    build();
    // Needs the boxes that build creates, since it writes the stored minutes into them.
    Form_Load();
    Common::InstallLanguageSwitch(this);
}

frmRuruz::~frmRuruz() = default;

// Reads the roles that setFore and setBack write: Base for the background, WindowText for the
// text. A null widget gives 0, the same value as black.
quint32 frmRuruz::ColorOf(const QWidget *w, bool back)
{
    if (!w)
        return 0;
    return toVb(w->palette().color(back ? QPalette::Base : QPalette::WindowText));
}

void frmRuruz::build()
{
    setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    // Positions are those of the Arabic design, in pixels; the language switch mirrors them.
    // the design's labels, their long captions broken into lines
    const auto wrapped = [](Qt::Alignment align) {
        // Starts from the shared label look and changes only the wrapping, so the rest follows
        // LabelLook.
        Common::ControlLook look = Common::LabelLook(align);
        look.wordWrap = true;
        return look;
    };
    const Common::ControlLook right = wrapped(Qt::AlignRight | Qt::AlignVCenter);
    const Common::ControlLook centre = wrapped(Qt::AlignHCenter | Qt::AlignVCenter);
    const Common::ControlLook frameLook{.style = Common::GreenFrameStyle(QStringLiteral("font-size:7.5pt;")),
                                        .rightToLeft = true,
                                        .mouseTracking = true};

    fCaption = Common::MakeLabel(this, QStringLiteral("fCaption"), QRect(60, 3, 505, 20), QStringLiteral("Ruruz Times"),
                                 QStringLiteral("Ruruz Times"), centre);
    fCaption->setStyleSheet(QStringLiteral("color:#F4E7B0;font-weight:bold;font-size:10pt"));

    addTitleButtons(QRect(width() - 25, 4, 18, 18), QRect(width() - 47, 4, 18, 18));
    setSkin(Common::GreenSkin());

    // Makes a prayer's name on a rounded plate. The plate is created first so that it lies behind
    // the text, and it reaches 2 pixels further at the sides and 1 above and below: a label at
    // (517, 36) sized 80 by 20 gets a plate at (515, 35) sized 84 by 22.
    const auto name = [&](QWidget *parent, int i, const QRect &r, const char *arabic, const char *english) {
        auto *s = new Platform::ShapeControl(parent);
        s->setObjectName(QStringLiteral("Shape5_%1").arg(i));
        s->Shape = Platform::ShapeControl::RoundedRectangle;
        s->BackStyle = 1;
        s->BackColor = QColor(0xFD, 0xF6, 0xDC);
        s->BorderColor = QColor(0xB5, 0x9B, 0x4C);
        s->setGeometry(r.adjusted(-2, -1, 2, 1));
        // The plate lets mouse events through, so it does not take them from what lies beneath it.
        s->setAttribute(Qt::WA_TransparentForMouseEvents);
        Shape5[i] = s;
        QLabel *l = Common::MakeLabel(parent, QStringLiteral("LS%1").arg(i), r, QString::fromUtf8(arabic),
                                      QString::fromUtf8(english), centre);
        l->setStyleSheet(QStringLiteral("font-weight:bold;color:#0E4D33"));
        LS[i] = l;
    };
    // Makes a label that explains a period. Its index i is more than a storage slot:
    // sTime_MouseMove hands it to PeriodGuide::PeriodOf, so it must stay matched to the period the
    // text describes.
    const auto period = [&](QWidget *parent, int i, const QRect &r, const char *arabic, const char *english) {
        QLabel *l = Common::MakeLabel(parent, QStringLiteral("sTime%1").arg(i), r, QString::fromUtf8(arabic),
                                      QString::fromUtf8(english), right);
        setFore(l, Blue);
        // This brings the label's mouse moves to eventFilter, which is what starts the display of
        // the bounds.
        l->installEventFilter(this);
        sTime[i] = l;
    };

    // ---- obligatory prayers: name, period, iqama minutes ----
    Frame4 = Common::MakeFrame(this, "Frame4", QRect(8, 26, 609, 146), QStringLiteral("فرائض"),
                               QStringLiteral("Religious duty"), frameLook);
    struct Duty {
        const char *ar, *en, *periodAr, *periodEn;
    };
    const Duty duties[5] = {
        {"الفجر", "Fajer", "من ظهور الضوء ولغاية الشروق", "From the light appearance and to the sunrise extreme"},
        {"الظهر", "Zuhr", "عندما تميل الشمس عن منتصف السماء للغرب لغاية ان يصير ظل كل شيء مثله",
         "When sun declines to west from Sky Middle until Shadows equal Bodies"},
        {"العصر", "Asr", "عندما يصير ظل كل شيء مثله ولغاية الغروب", "When shadows equal bodies until sunset"},
        {"المغرب", "Maghrib", "من الغروب ولغاية غروب الشفق الاحمر من جهة الغرب",
         "from sunset until red afterglow disappears"},
        {"العشاء", "Isha", "من غروب الشفق الاحمر من جهة الغرب ولغاية الفجر",
         "From red afterglow disappears until Fajer"},
    };
    // The heading over the minutes is made with the same helper and takes index 11, so it is
    // watched for mouse moves like the period labels.
    period(Frame4, 11, QRect(24, 16, 420, 18), "اوقات الاقامة بالدقائق،ضع صفر لعدم سماع الاقامة",
           "Iqama time in minutes, put zero to disable");
    // AlignAbsolute keeps the text at the left even under a right-to-left layout, where Qt would
    // otherwise swap left and right.
    sTime[11]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter | Qt::AlignAbsolute);
    setFore(sTime[11], Green);
    Label8 = Common::MakeLabel(Frame4, QStringLiteral("Label8"), QRect(10, 16, 12, 18), QStringLiteral("*"),
                               QStringLiteral("*"), centre);
    setFore(Label8, Red);
    for (int i = 0; i < 5; ++i) {
        // Rows are 20 pixels high at a step of 21. The tops run 36, 57, 78, 99, 120, so the last
        // row ends at 140, inside the frame's height of 146.
        const int top = 36 + i * 21;
        name(Frame4, i, QRect(517, top, 80, 20), duties[i].ar, duties[i].en);
        period(Frame4, i, QRect(64, top, 447, 20), duties[i].periodAr, duties[i].periodEn);
        QLineEdit *box = Common::MakeTextBox(Frame4, QStringLiteral("txtIqama%1").arg(i), QRect(12, top, 40, 20),
                                             {.align = Qt::AlignCenter});
        txtIqama[i] = box;
        // Each edit takes effect as it is typed. The loading_ flag keeps texts set by the program
        // from being treated as input.
        connect(box, &QLineEdit::textChanged, this, [this, i] {
            if (!loading_)
                txtIqama_Change(i);
        });
    }
    // Fills the boxes with the defaults, in the order of the duties above. With loading_ set,
    // these do not go to the link, where they would replace the user's minutes before Form_Load
    // has read them.
    const char *const design[5] = {"25", "15", "15", "5", "5"};
    for (int i = 0; i < 5; ++i) {
        loading_ = true;
        txtIqama[i]->setText(QString::fromLatin1(design[i]));
        loading_ = false;
    }

    // ---- voluntary prayers ----
    Frame2 = Common::MakeFrame(this, "Frame2", QRect(8, 176, 609, 104), QStringLiteral("سنن ونوافل"),
                               QStringLiteral("Sunna and Supererogatory (Nawafel)"), frameLook);
    // ls is the index of the name and st that of the period. They differ from each other and from
    // the row order, so a row can move without changing the index its period is known by.
    struct Voluntary {
        int ls, st;
        const char *ar, *en, *periodAr, *periodEn;
    };
    const Voluntary voluntary[4] = {
        {8, 5, "الوتر", "Witer", "من العشاء ولغاية الفجر، ويفضل بعد التهجد",
         "From Isha until Fajer, best after Tahajod"},
        {11, 6, "قيام الليل", "Tahajod", "الثلث الاخير من الليل، ويبدأ الليل من المغرب حتى الفجر",
         "Last third of night, night begins from sunset (Maghrib)  until Fajer"},
        {12, 7, "الضحى", "Duha", "بعد الشروق بنصف ساعة لقبل الظهر بنصف ساعة (ارتفاع الشمس مقدار رمح)",
         "Half-Hour After sunrise (Spear height), until half-hour before Zuhr"},
        {5, 12, "حج وعمرة", "Haj & Omra", "من الفجر ولغاية الشروق - ذكر الله حتى وقت الضحى ثم يصلى ركعتين",
         "From Fajr until sunrise, Thikr until Duha time then pray two Rakaa"},
    };
    for (int k = 0; k < 4; ++k) {
        // The fourth row starts at 16 + 3 * 21 = 79 and ends at 99, inside the frame's height of
        // 104.
        const int top = 16 + k * 21;
        const Voluntary &v = voluntary[k];
        name(Frame2, v.ls, QRect(517, top, 80, 20), v.ar, v.en);
        period(Frame2, v.st, QRect(12, top, 499, 20), v.periodAr, v.periodEn);
    }

    // ---- disliked times ----
    Frame3 =
        Common::MakeFrame(this, "Frame3", QRect(316, 284, 301, 68), QStringLiteral("اوقات الصلاة المكروهة لغير الفروض"),
                          QStringLiteral("Unpreferred Ruruz Times for non-Religious duty"), frameLook);
    // Indices 8 to 10 complete the set: 0 to 4 are the duties, 5, 6, 7 and 12 the voluntary
    // prayers, and 11 the heading.
    period(Frame3, 8, QRect(8, 14, 286, 18), "1- من الفجر وحتى طلوع الشمس مقدار رمح",
           "1- From Fajer to half-hour after sunrise");
    period(Frame3, 9, QRect(8, 31, 286, 18), "2- عندما تكون الشمس في كبد السماء ولغاية الظهر",
           "2- When Sun in Sky Middle until Zuhr");
    period(Frame3, 10, QRect(8, 48, 286, 18), "3- من العصر ولغاية المغرب", "3- From Aser to Maghrib");

    // ---- the hovered period's bounds ----
    const auto timeBox = [this](const char *name, const QRect &r, const QString &text) {
        QLineEdit *box = Common::MakeTextBox(this, name, r, {.align = Qt::AlignCenter});
        box->setText(text);
        box->setReadOnly(true);
        setBack(box, 0xFFFFFF);
        return box;
    };
    // Until a period supplies its bounds, the two boxes carry the hint to hover, one in Arabic and
    // one in English. They are plain texts with no second language attached, unlike the labels.
    txtFrom = timeBox("txtFrom", QRect(469, 354, 148, 18), QStringLiteral("ضع المؤشر فوق الشرح"));
    txtTo = timeBox("txtTo", QRect(316, 354, 148, 18), QStringLiteral("Put cursor over text"));

    // ---- the note ----
    Label9 = Common::MakeLabel(this, QStringLiteral("Label9"), QRect(296, 282, 12, 14), QStringLiteral("*"),
                               QStringLiteral("*"), centre);
    setFore(Label9, Red);
    Label1 = Common::MakeLabel(this, QStringLiteral("Label1"), QRect(164, 282, 132, 14),
                               QStringLiteral("ملاحظة هامة :"), QStringLiteral("Important Note"), right);
    setFore(Label1, Red);
    Label1->setStyleSheet(QStringLiteral("font-weight:bold"));
    Label2 = Common::MakeLabel(
        this, QStringLiteral("Label2"), QRect(8, 296, 302, 76),
        QStringLiteral("جميع الاوقات محسوبة بمعادلات عالمية عالية الدقة، الا انه من الصعب ان يكون هناك توافق تام "
                       "مع الاوقات التي تجدونها متبعة في منطقتكم، بحيث يكون فرق دقائق قليلة جدا في بعض الاوقات. "
                       "بالرغم من ذلك فان البرنامج يمكنكم  ادخال الاوقات التي تريدون بواسطة استخدام قاعدة البيانات "
                       "بدلا من الحساب  وبالتالي الحصول على اوقات موافقة تماما لما هو مستخدم في منطقتكم"),
        QStringLiteral("All times are calculated using standard high precision formulas, though it is very "
                       "difficult to have exact match with times being used in your area, so you may find few "
                       "minutes difference in some times. However, the program enables you enter the exact times "
                       "you want by using Database instead of calculation, then having exact match with the times "
                       "being used in your area."),
        wrapped(Qt::AlignRight | Qt::AlignTop));
    QFont small = Label2->font();
    // The size is fractional, so it needs setPointSizeF; setPointSize takes whole points.
    small.setPointSizeF(6.5);
    Label2->setFont(small);
}

void frmRuruz::Form_Load()
{
    Common::RunStep("frmRuruz", [this] { Common::ApplyUserFonts(this, true); });
    // The defaults must be in place before the loop, because each serves twice: as the last
    // argument of GetSetting and as the value that stays when StoredDelay gives no result. For
    // index 0 the key is "Iqama 0" and the default text "25".
    IqamaDelay = {25, 15, 15, 5, 5};
    for (int i = 0; i < 5; ++i) {
        Common::RunStep("frmRuruz", [this, i] {
            const QString stored =
                Platform::GetSetting(Platform::AppName, QStringLiteral("Settings"),
                                     QStringLiteral("Iqama ") + QString::number(i), QString::number(IqamaDelay[i]));
            if (const auto minutes = PeriodGuide::StoredDelay(stored))
                IqamaDelay[i] = *minutes;
        });
    }
    // Filling the boxes stores the same values again and puts them in force.
    for (int i = 0; i < 5; ++i) {
        Common::RunStep("frmRuruz", [this, i] {
            // setText emits textChanged only when the text differs, so a stored 25 over the
            // default 25 would send nothing. The signal is therefore muted and txtIqama_Change
            // called directly, which handles each box exactly once either way.
            loading_ = true;
            txtIqama[i]->setText(QString::number(IqamaDelay[i]));
            loading_ = false;
            txtIqama_Change(i);
        });
    }
}

// Reached both from typing and from Form_Load. Only indices 0 to 4 have a box; others are ignored.
void frmRuruz::txtIqama_Change(int index)
{
    if (index < 0 || index > 4)
        return;
    const QString typed = txtIqama[index]->text();
    // The new minutes count from now on, not only after the next start.
    link_.setIqamaDelay(index, typed);
    // The link has already received the text as typed. The local copy takes the minutes that come
    // back from the stored form of that text, and keeps its previous value when there are none.
    if (const auto minutes = PeriodGuide::StoredDelay(PeriodGuide::StoredDelayText(typed)))
        IqamaDelay[index] = *minutes;
}

// Marks the hovered label and shows when its period begins and ends. An index outside the array or
// an empty slot does nothing.
void frmRuruz::sTime_MouseMove(int index)
{
    if (index < 0 || index >= int(sTime.size()) || !sTime[index])
        return;
    Common::RunStep("frmRuruz", [&] {
        // No event handled here tells that the mouse has left a label, so they are all set back to
        // blue before the current one turns dark red.
        for (QLabel *l : sTime)
            if (l)
                setFore(l, Blue);
        setFore(sTime[index], DarkRed);
    });
    Common::RunStep("frmRuruz", [&] {
        PeriodGuide::ShownTimes shown;
        // The times are fetched anew on each move, so the bounds follow whatever the link reports
        // at that moment.
        for (int i = 0; i < 6; ++i)
            shown[i] = link_.shownTime(i);
        const PeriodGuide::Period p = PeriodGuide::PeriodOf(index, shown);
        // A label whose period changes nothing leaves the boxes with the texts and colours of the
        // one hovered before.
        if (!p.changes)
            return;
        // Either bound may be absent, and then its box keeps the text it had. The back colour is
        // set on both boxes regardless.
        if (p.from)
            txtFrom->setText(PeriodGuide::SystemTimeText(*p.from));
        if (p.to)
            txtTo->setText(PeriodGuide::SystemTimeText(*p.to));
        setBack(txtFrom, p.backColor);
        setBack(txtTo, p.backColor);
    });
}

// The window is created with deleteOnClose, so accepting the event also leads to its deletion.
void frmRuruz::closeEvent(QCloseEvent *e)
{
    // unloaded: the next opening loads a new guide even before this one is gone
    Common::ForgetWindow(this);
    e->accept();
}

bool frmRuruz::eventFilter(QObject *o, QEvent *e)
{
    // The base class sees the event first, and what it consumes goes no further.
    if (SkinnedWindow::eventFilter(o, e))
        return true;
    // For the title buttons the base class has done its part; returning false lets the event
    // continue to the button itself.
    if (o == imgClose || o == imgMinimize)
        return false;
    // The move is acted on but not consumed, so the label still receives it. The labels are
    // distinct objects, so at most one index matches.
    if (e->type() == QEvent::MouseMove) {
        for (int i = 0; i < int(sTime.size()); ++i)
            if (sTime[i] == o)
                sTime_MouseMove(i);
    }
    // Goes to QWidget and not to SkinnedWindow, whose filter already ran at the top and would
    // otherwise handle the same event twice.
    return QWidget::eventFilter(o, e);
}
