/*
 * Builds a window of six time boxes and five guide buttons and passes what the user does there to
 * the current city's store and to the host. A box is tidied when the focus leaves it for another
 * control; the fit button reads the six texts in slot order and gives them to RunAutoFit, whose
 * result stays in lastFit. Open() reuses the registered window or makes one, and closing takes it
 * out of the registry before it is deleted. Boxes, labels and fitted texts share one index, which
 * is not the order of the rows on screen.
 */
#include "engine/windows/frmautosetup.h"

#include "core/common.h"
#include "core/runstep.h"
#include "core/uistate.h"
#include "core/windows/controls.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "core/windows/moveform.h"
#include "core/windows/titlebuttons.h"
#include "core/programstate.h"
#include "core/windows/windowregistry.h"
#include "engine/citysetup/cityhost.h"
#include "platform/windows/twips.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

using Platform::twipsRect;

namespace {

// The window's icon: a small dial with two hands, drawn here rather than stored.
QPixmap iconPicture(const QSize &size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for the rim: a pen 1.5 wide reaches 0.75 outside the ellipse and would
    // be cut at the pixmap's edge without it.
    const QRectF r = QRectF(pm.rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    p.setBrush(QColor(0xF4, 0xE7, 0xB0));
    p.setPen(QPen(QColor(0x0E, 0x4D, 0x33), 1.5));
    p.drawEllipse(r);
    const QPointF c = r.center();
    // One hand points straight up and stops 4 pixels below the rim, the other points right and
    // stops 5 before it.
    p.drawLine(c, QPointF(c.x(), r.top() + 4));
    p.drawLine(c, QPointF(r.right() - 5, c.y()));
    return pm;
}

} // namespace

// Only looks the window up and makes nothing: the result is null while none is registered.
frmAutoSetup *frmAutoSetup::instance() { return Common::windows().find<frmAutoSetup>(); }

frmAutoSetup *frmAutoSetup::Open(CitySetup::AutoSetupHost &host)
{
    // No window is made while the program shuts down, so a caller must be ready for a null result.
    if (CitySetup::programState().Closing)
        return nullptr;
    frmAutoSetup *w = Common::windows().find<frmAutoSetup>();
    if (!w) {
        // The host is bound here once, by reference: it must outlive the window, and a host given
        // to a later Open() is not used while this window exists.
        w = new frmAutoSetup(host);
        Common::windows().keep(w);
    }
    Common::ShowForm(w);
    return w;
}

// With deleteOnClose a pointer to this window is dead after a close; look it up again through
// instance() instead of keeping it.
frmAutoSetup::frmAutoSetup(CitySetup::AutoSetupHost &host, QWidget *parent)
    : SkinnedWindow({.name = QStringLiteral("frmAutoSetup"),
                     .title = QStringLiteral("Automatic Setup"),
                     .size = TwipsSize(WidthTwips, HeightTwips),
                     .designFont = false,
                     .deleteOnClose = true},
                    parent),
      host_(host)
{
    // Registers a window constructed directly, without Open(), so that instance() finds it too.
    // One already registered keeps its place.
    if (!Common::windows().find<frmAutoSetup>())
        Common::windows().keep<frmAutoSetup>(this);
    // The controls must exist before the next two steps, which apply the user's fonts and the
    // language to what build() has made.
    build();
    Common::RunStep("frmAutoSetup", [this] { Common::ApplyUserFonts(this, true); });
    Common::InstallLanguageSwitch(this);
}

// Covers a window deleted without a close event; after a normal close the registry has been told
// already.
frmAutoSetup::~frmAutoSetup() { Common::ForgetWindow(this); }

void frmAutoSetup::build()
{
    // the captions track the pointer: the window is dragged by them too
    const Common::ControlLook tracked{.mouseTracking = true};
    setFont(QFont(QStringLiteral("DejaVu Sans"), 8));

    fCaption = Common::MakeLabel(this, "fCaption", twipsRect(480, 45, 2600, 300), QStringLiteral("Automatic Setup"),
                                 QStringLiteral("Automatic Setup"), tracked);
    fCaption->setToolTip(QStringLiteral(" ")); // keeps its corner in both languages
    fCaption->setStyleSheet(
        QStringLiteral("color:#F4E7B0;font-style:italic;font-size:11pt;font-family:'Liberation Sans'"));
    Image4 = new QLabel(this);
    Image4->setObjectName(QStringLiteral("Image4"));
    Image4->setGeometry(twipsRect(40, 10, 360, 345));
    Image4->setPixmap(iconPicture(Image4->size()));
    Image4->setToolTip(QStringLiteral(" "));

    addTitleButtons(twipsRect(7080, 45, 315, 315), twipsRect(6720, 45, 315, 300));
    setSkin(Common::CitySkin(26));

    // ---- the times ----
    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(twipsRect(120, 480, 2295, 3465));
    Frame2->setStyleSheet(QStringLiteral("QGroupBox{background:#E0E0E0;border:1px solid #9A9A9A;border-radius:4px}"));
    Frame2->setMouseTracking(true);
    Label1 =
        Common::MakeLabel(Frame2, "Label1", twipsRect(120, 180, 2100, 255), QStringLiteral("اوقات الصلاة لهذا اليوم"),
                          QStringLiteral("Today's Rovuzu Times"), tracked);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet(QStringLiteral("color:#0000FF;border:1px solid #0000FF;background:transparent"));

    struct Row {
        // The slot in T and names, not the row: Sunrise stands second on screen but has slot 5,
        // after the five prayers.
        int index;
        const char *label, *arabic, *english;
    };
    const Row rows[6] = {{0, "Label3", "الفجر", "Fajer"},    {5, "Label11", "الشروق", "Sunrise"},
                         {1, "Label4", "الظهر", "Zuhr"},     {2, "Label5", "العصر", "Asr"},
                         {3, "Label6", "المغرب", "Maghrib"}, {4, "Label7", "العشاء", "Isha"}};
    for (int k = 0; k < 6; ++k) {
        // Rows are 480 twips apart. The second, k = 1, lies at 1080 and fills T[5]; the last lies
        // at 3000 and ends at 3285, inside the frame's height of 3465.
        const int top = 600 + 480 * k;
        const Row &r = rows[k];
        auto *box = new QLineEdit(QStringLiteral("00:00"), Frame2);
        box->setObjectName(QStringLiteral("T%1").arg(r.index));
        box->setGeometry(twipsRect(120, top, 975, 285));
        box->setAlignment(Qt::AlignCenter);
        box->setStyleSheet(QStringLiteral("background:#FFFFFF"));
        // The filter is how the window learns that the focus has left a box; without it the typed
        // time would not be normalised.
        box->installEventFilter(this);
        T[r.index] = box;
        QLabel *name = Common::MakeLabel(Frame2, r.label, twipsRect(1320, top, 900, 255), QString::fromUtf8(r.arabic),
                                         QString::fromUtf8(r.english), tracked);
        name->setAlignment(Qt::AlignCenter);
        name->setStyleSheet(QStringLiteral("color:#0000FF;background:#E0E0E0;border:1px solid #0000FF"));
        names[r.index] = name;
    }

    cmdAutoAsetup = new QPushButton(QStringLiteral("ثم اضغط هنا"), this);
    cmdAutoAsetup->setObjectName(QStringLiteral("cmdAutoAsetup"));
    cmdAutoAsetup->setProperty("Tag", QStringLiteral("Then Press Here"));
    cmdAutoAsetup->setGeometry(twipsRect(120, 3960, 2295, 375));
    connect(cmdAutoAsetup, &QPushButton::clicked, this, [this] { cmdAutoAsetup_Click(); });

    // ---- the guide ----
    struct Step {
        const char *label, *arabic, *english;
        int height;
    };
    const Step guide[5] = {
        {"Label8",
         "قم باختيار الدولة  ثم المدينة من نافذة الخيارات،  يمكن اضافة مدينة جديدة ان لم تكن مدينتك موجودة ضمن "
         "الخيارات",
         "Select Country and City from Setup Screen, You can add new city if not found", 735},
        {"Label10",
         "تاكد من خطوط الطول والعرض لمنطقتك، يمكن  اعداد ذلك اليا بواسطة الانترنت، ثم تاكد ارتفاع مدينتك عن سطح البحر",
         "Make sure of Longitude/Latitude values, you can auto set them via internet, check alttitude of your city off "
         "sea level",
         735},
        {"Label13",
         "تاكد من بداية ونهاية التوقيت الصيفي في بلدك ثم الضغط على مفتاح تفعيل التوقيت الصيفي، او عدم تفعيله اذا اردت",
         "Make sure of Summer time start/end dates, then enable or disable summer time as required", 735},
        {"Label15",
         "تاكد من منطقة التوقيت في بلدك والمحسوبة تلقائي، (اي الفرق بالزمن عن غرينتش بالساعاتGMT)، يمكن وضع اشارة سالب "
         "قبل الرقم اذا كنت غرب غرينتش",
         "Make sure of your GMT setting, you can put minus sign before the number if it is west Greenwich", 735},
        {"Label17",
         "قم بتعبئة اوقات الصلاة لهذا اليوم في الخانات على اليسار، وذلك حسب الاوقات الفعلية لمسجد مدينتك، اعتبر اليوم "
         "24 "
         "ساعة، اي 8 مساءأ تدخل 20:00،  اوقات الصلاة في المسجد لا تكون بالتوقيت الصيفي",
         "Fill to the right today's prayer times according to actual mosque schedule at your city, 8 oclock pm entered "
         "as 20:00, Rovuzu times at mosque are not summer time",
         855},
    };
    for (int i = 0; i < 5; ++i) {
        // The five steps start at 600, 1320, 2040, 2760 and 3480 twips, each button level with its
        // text.
        const int top = 600 + 720 * i;
        auto *b = new QPushButton(QString::number(i + 1), this);
        b->setObjectName(QStringLiteral("cmdSetup%1").arg(i));
        // The tag holds the same digit as the caption, so the button reads alike in both
        // languages.
        b->setProperty("Tag", QString::number(i + 1));
        b->setGeometry(twipsRect(6840, top, 495, 615));
        b->setStyleSheet(QStringLiteral("font-size:17pt;font-family:'Liberation Sans'"));
        connect(b, &QPushButton::clicked, this, [this, i] { cmdSetup_Click(i); });
        cmdSetup[i] = b;
        QLabel *l = Common::MakeLabel(this, guide[i].label, twipsRect(2520, top, 4215, guide[i].height),
                                      QString::fromUtf8(guide[i].arabic), QString::fromUtf8(guide[i].english), tracked);
        l->setWordWrap(true);
        // AlignAbsolute is needed with the right-to-left direction set below: without it Qt
        // mirrors AlignRight and the text would go to the left edge.
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute);
        l->setStyleSheet(QStringLiteral("color:#0000FF;font-size:7.5pt"));
        Common::SetRightToLeft(l, true);
        steps[i] = l;
    }
}

void frmAutoSetup::cmdAutoAsetup_Click()
{
    CitySetup::CityStore *city = CitySetup::CurrentCity();
    // Without a current city nothing is fitted, and lastFit keeps the result of the run before.
    if (!city)
        return;
    CitySetup::TypedTimes typed;
    // Texts go over by slot, 0 to 4 for the prayers and 5 for Sunrise, just as the boxes show
    // them; no check is made here.
    for (int i = 0; i < 6; ++i)
        typed[i] = T[i]->text();
    lastFit = CitySetup::RunAutoFit(*city, host_, typed);
}

// Normalises the text of one box and reports it if it is wrong. The event filter calls this with
// the slot of the box that lost the focus.
void frmAutoSetup::T_LostFocus(int index)
{
    if (index < 0 || index > 5)
        return;
    Common::RunStep("frmAutoSetup", [&] {
        bool wrong = false;
        const QString t = CitySetup::NormaliseTypedTime(T[index]->text(), wrong);
        // Written back even when the time is wrong, so the message appears over the normalised
        // text.
        if (t != T[index]->text())
            T[index]->setText(t);
        if (wrong) {
            CitySetup::HostMBox(CitySetup::WrongTimeText(CitySetup::HostArabic()), 7, 1, 8,
                                QStringLiteral("AutoSetup"));
            // The focus returns only after the message is answered, since the message takes the
            // focus itself.
            T[index]->setFocus();
        }
    });
}

void frmAutoSetup::cmdSetup_Click(int index)
{
    Common::RunStep("frmAutoSetup", [&] {
        CitySetup::AutoSetupHost &host = host_;
        // May be null: the guide then still opens its windows and leaves out only the steps on the
        // store.
        CitySetup::CityStore *city = CitySetup::CurrentCity();
        // The index is one less than the digit on the button: button 1 arrives as 0.
        switch (index) {
        case 0:
            host.showSettingsWindow();
            break;
        case 1:
            host.showCityWindow();
            // The search comes after the city window is shown, so the user sees that window while
            // it runs.
            if (city)
                city->cmdFind_Click();
            break;
        // Buttons 3 and 4 do the same: show the city window, let the store fix its reference, then
        // tell the host, which is told even when there is no city.
        case 2:
        case 3:
            host.showCityWindow();
            if (city)
                city->FixRef();
            host.cityChanged();
            break;
        default:
            break; // its line only asks for the times
        }
    });
}

// The registry must forget the window here and not only in the destructor: Qt deletes a closed
// window later, and an Open() in between would find the dying one.
void frmAutoSetup::closeEvent(QCloseEvent *e)
{
    // unloaded: the next opening makes a new window with "00:00" in every box
    Common::ForgetWindow(this);
    e->accept();
}

bool frmAutoSetup::eventFilter(QObject *o, QEvent *e)
{
    // The base class sees each event first; what it consumes goes no further.
    if (SkinnedWindow::eventFilter(o, e))
        return true;
    if (e->type() == QEvent::FocusOut) {
        // the focus leaving for another control of this window, not for another window or a box
        const Qt::FocusReason why = static_cast<QFocusEvent *>(e)->reason();
        // Tab from the Fajer box gives a tab reason and checks slot 0. The message box opened by a
        // wrong time takes the focus by activating another window, so it does not set off a second
        // check.
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
            for (int i = 0; i < 6; ++i)
                if (T[i] == o)
                    T_LostFocus(i);
    }
    // Reached also after a focus loss was handled, so the box still gets the event and can finish
    // its own work.
    return QWidget::eventFilter(o, e);
}
