/*
 * Shows two places side by side, each with its country and city lists, dialling code, date and
 * clock, and between them the area codes, the distance, the bearing and a drawn compass. A choice
 * in a control goes to the model; the model's changed signal then runs showModel, which copies the
 * values back into the controls. The model works on the stores of two hidden city windows, so
 * those are created before it and deleted after it. A timer, started when the window is activated,
 * asks the model for both local times. Open reuses the registered window or creates one, and
 * closing the window deletes it.
 */
#include "engine/windows/frmgis.h"

#include "core/common.h"
#include "core/programstate.h"
#include "core/runstep.h"
#include "core/seam.h"
#include "core/uistate.h"
#include "core/windows/controls.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "core/windows/moveform.h"
#include "core/windows/titlebuttons.h"
#include "core/windows/windowregistry.h"
#include "engine/citysetup/cityhost.h"
#include "engine/windows/frmcitysetup.h"
#include "platform/system/clock.h"
#include "platform/system/timerhub.h"
#include "platform/windows/twips.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using Platform::twipsRect;

namespace {

constexpr double BoxW = 3135, BoxH = 2775; // the compass box in twips
// Side of the square marker, in the same units as the box; the marker's point is the square's top
// left corner.
constexpr double MarkerSize = 495;

// Signals stay blocked while the list is refilled and the index restored, so listeners on the
// combo box do not take the refill for a new selection.
void setItems(QComboBox *w, const CitySetup::ComboBox &c)
{
    const QSignalBlocker quiet(w);
    Common::ShowItems(w, c.List);
    if (w->currentIndex() != c.ListIndex)
        w->setCurrentIndex(c.ListIndex);
}

// The Kaaba: a black cube with its gold band.
void drawKaaba(QPainter &p, const QRectF &r)
{
    // The insets leave room above the front face for the lid. A 495 square gives a face 376.2 wide
    // and 346.5 high, starting 59.4 from the left and 108.9 from the top.
    const QRectF body = r.adjusted(r.width() * 0.12, r.height() * 0.22, -r.width() * 0.12, -r.height() * 0.08);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    p.setBrush(QColor(0x14, 0x14, 0x14));
    p.drawRect(body);
    // The lid's upper edge starts a quarter of the way in but ends flush with the right side,
    // which makes the cube look turned.
    QPainterPath top;
    top.moveTo(body.topLeft());
    top.lineTo(body.left() + body.width() * 0.25, r.top() + r.height() * 0.06);
    top.lineTo(body.right() + 0.0, r.top() + r.height() * 0.06);
    top.lineTo(body.topRight());
    top.closeSubpath();
    p.setBrush(QColor(0x2A, 0x2A, 0x2A));
    p.drawPath(top);
    // fillRect ignores the current pen, so the band gets no outline. On a face 346.5 high it
    // starts about 76 down and is about 42 high.
    p.fillRect(QRectF(body.left(), body.top() + body.height() * 0.22, body.width(), body.height() * 0.12),
               QColor(0xD4, 0xAF, 0x37));
}

// Any other place: a small globe seen from above.
void drawGlobe(QPainter &p, const QRectF &r)
{
    // All sizes are fractions of the given square, so the same drawing serves the small title icon
    // and the compass marker.
    const QRectF g = r.adjusted(r.width() * 0.1, r.height() * 0.1, -r.width() * 0.1, -r.height() * 0.1);
    p.setPen(QPen(QColor(0x1F, 0x4E, 0x79), 1));
    p.setBrush(QColor(0x5B, 0x9B, 0xD5));
    p.drawEllipse(g);
    p.setBrush(QColor(0x3C, 0x8D, 0x40));
    p.drawEllipse(QRectF(g.left() + g.width() * 0.2, g.top() + g.height() * 0.25, g.width() * 0.35, g.height() * 0.3));
    p.drawEllipse(QRectF(g.left() + g.width() * 0.5, g.top() + g.height() * 0.55, g.width() * 0.3, g.height() * 0.25));
}

} // namespace

// ---------------------------------------------------------------- the compass

CompassBox::CompassBox(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Angle"));
    // Qt no longer clears the background before painting, so paintEvent has to cover the whole
    // widget itself; its white fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Paints in layers, later ones over earlier ones: background, rose, letters, axes, city name,
// needle, marker. Without a model it stops after the axes, and without a needle after the city
// name.
void CompassBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(0x80, 0x80, 0x80));
    // A one pixel outline extends one pixel beyond the rectangle's width and height, so both are
    // reduced to keep the right and bottom edges visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // From here on coordinates, pen widths and font sizes are in twips of the design box. In a
    // widget 209 by 185 pixels both factors are 1/15, so the rose of 1800 becomes 120 pixels wide
    // and a pen of 30 becomes 2 pixels.
    p.scale(width() / BoxW, height() / BoxH);

    // the rose, north up and east right
    const QRectF rose(660, 475, 1800, 1800);
    p.setPen(QPen(QColor(0xB5, 0x9B, 0x4C), 20));
    p.setBrush(QColor(0xFD, 0xF6, 0xDC));
    p.drawEllipse(rose);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(170);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x8B, 0x1A, 0x1A));
    // The centre is (1560, 1375). Since y grows downwards, north has the negative offset: its text
    // box runs from (1410, 555) to (1710, 795).
    const QPointF c = rose.center();
    const auto letter = [&](const QString &t, double dx, double dy) {
        p.drawText(QRectF(c.x() + dx - 150, c.y() + dy - 120, 300, 240), Qt::AlignCenter, t);
    };
    letter(QStringLiteral("N"), 0, -700);
    letter(QStringLiteral("S"), 0, 700);
    letter(QStringLiteral("E"), 700, 0);
    letter(QStringLiteral("W"), -700, 0);

    // the axes
    p.setPen(QPen(QColor(0xB4, 0xB4, 0xB4), 15));
    // The axes cross at (1560, 1380), just under the rose's centre. The horizontal one is longer
    // than the box's 3135 and is cut off at the widget's edge.
    p.drawLine(QPointF(0, 1380), QPointF(3240, 1380));
    p.drawLine(QPointF(1560, 0), QPointF(1560, 2760));

    // The pointer is borrowed from the window: it is null until the window has made its model, and
    // again once the window starts to be destroyed.
    if (!model)
        return;
    // the first place's city
    QFont cf(QStringLiteral("DejaVu Sans"));
    cf.setPixelSize(160);
    p.setFont(cf);
    p.setPen(QColor(0x1F, 0x4E, 0x79));
    p.drawText(QRectF(360, 0, 2415, 255), Qt::AlignCenter, model->lCity);
    if (!model->needleShown)
        return;
    const CitySetup::Compass &k = model->compass;
    // Both lines end at the same point. The green one is wider, 30 against 22, and must come first
    // so that the red one lies over it instead of being hidden.
    p.setPen(QPen(QColor(0x00, 0xC0, 0x00), 30));
    p.drawLine(QPointF(CitySetup::Compass::CentreX, CitySetup::Compass::CentreY), k.end);
    p.setPen(QPen(QColor(0xFF, 0x00, 0x00), 22));
    p.drawLine(QPointF(1575, 1387), k.end);
    // The marker is optional; the needle is drawn even when there is none.
    if (k.marker) {
        const QRectF m(*k.marker, QSizeF(MarkerSize, MarkerSize));
        if (model->showMekka)
            drawKaaba(p, m);
        else
            drawGlobe(p, m);
    }
}

// ---------------------------------------------------------------- the window

frmGIS *frmGIS::instance() { return Common::windows().find<frmGIS>(); }

// Returns null while the program is closing, so callers must check the result. The host matters
// only when a window is created here; an existing window keeps the one it was built with. The
// places are handed to the model after the window is shown and activated.
frmGIS *frmGIS::Open(TwoPlacesHost &host, const QString &country, const QString &city)
{
    if (CitySetup::programState().Closing)
        return nullptr;
    frmGIS *w = Common::windows().find<frmGIS>();
    if (!w) {
        w = new frmGIS(host);
        Common::windows().keep(w);
    }
    Common::ShowForm(w);
    w->Form_Activate();
    // the second country by either of its names
    w->model->Open(country, city, {QStringLiteral("KSA"), QStringLiteral("Saudi Arabia")}, QStringLiteral("Makkah"));
    // Called directly as well, so the controls match the model on return whether or not opening
    // the places emitted a change.
    w->showModel();
    return w;
}

// The order matters: build makes the controls that showModel writes to, the city windows supply
// the stores the model needs, and the signal is connected before Form_Load so that changes during
// loading reach the controls.
frmGIS::frmGIS(TwoPlacesHost &host, QWidget *parent)
    : SkinnedWindow({.name = QStringLiteral("frmGIS"),
                     .title = QStringLiteral("GIS"),
                     .size = TwipsSize(WidthTwips, HeightTwips),
                     .designFont = false,
                     .deleteOnClose = true},
                    parent),
      host_(host)
{
    // Registering this early lets instance() find the window during the rest of its construction.
    // A window already registered is not replaced.
    if (!Common::windows().find<frmGIS>())
        Common::windows().keep<frmGIS>(this);
    build();
    // each place's city window serves no source until the model gives it its own (2 and 3): a
    // window loading before its lists exist would look for an empty name
    for (int n = 0; n < 2; ++n) {
        // These windows have no parent, so Qt does not delete them with this one; the destructor
        // does.
        CitySetup[n] = new frmCitySetup(0);
        CitySetup[n]->hide();
    }
    model = std::make_unique<CitySetup::TwoPlaces>(CitySetup[0]->store, CitySetup[1]->store);
    connect(model.get(), &CitySetup::TwoPlaces::changed, this, &frmGIS::showModel);
    // The compass only borrows the model, and the destructor clears this pointer before the model
    // goes.
    Angle->model = model.get();
    Common::RunStep("frmGIS", [this] { model->Form_Load(); });
    Common::RunStep("frmGIS", [this] { Common::ApplyUserFonts(this, true); });
    Common::InstallLanguageSwitch(this);
    showModel();
}

// Takes things down in order of use: the timer first, because its tick calls the model, then the
// compass's pointer, then the model, and last the city windows whose stores the model was built
// on. The compass itself is a child widget and outlives this body, which is why its pointer must
// be cleared.
frmGIS::~frmGIS()
{
    Common::ForgetWindow(this);
    Timer1->setEnabled(false);
    Angle->model = nullptr;
    model.reset();
    for (frmCitySetup *&w : CitySetup) {
        delete w;
        w = nullptr;
    }
    Common::RestartHideTimer();
}

// Runs before the model exists. The handlers connected here use the model, but they run on user
// actions or timer ticks, which come after construction.
void frmGIS::build()
{
    // the captions, centred unless placed otherwise; the window is dragged by them too
    const Common::ControlLook centred{.align = Qt::AlignCenter, .mouseTracking = true};
    setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    fCaption = Common::MakeLabel(this, "fCaption", twipsRect(480, 90, 3855, 255),
                                 QStringLiteral("Geographic Information System"),
                                 QStringLiteral("Geographic Information System"),
                                 {.align = Qt::AlignLeft | Qt::AlignVCenter, .mouseTracking = true});
    fCaption->setToolTip(QStringLiteral(" "));
    fCaption->setStyleSheet(
        QStringLiteral("color:#F4E7B0;font-style:italic;font-size:11pt;font-family:'Liberation Sans'"));
    Image4 = new QLabel(this);
    Image4->setObjectName(QStringLiteral("Image4"));
    Image4->setGeometry(twipsRect(60, 45, 330, 330));
    Image4->setToolTip(QStringLiteral(" "));
    {
        QPixmap pm(Image4->size());
        // A new pixmap has undefined contents; the transparent fill lets the skin show around the
        // globe.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        drawGlobe(p, QRectF(pm.rect()));
        Image4->setPixmap(pm);
    }

    addTitleButtons(twipsRect(8880, 120, 315, 315), twipsRect(8520, 120, 315, 300));
    imgClose->setProperty("Tag", QStringLiteral("Close"));
    imgMinimize->setProperty("Tag", QStringLiteral("Minimize"));
    setSkin(Common::CitySkin(28));

    // ---- the two columns: the first place at 240, the second at 6360 (the Arabic layout) ----
    const int column[2] = {240, 6360};
    for (int n = 0; n < 2; ++n) {
        const int x = column[n];
        auto *b = new QPushButton(QStringLiteral("اعدادات المدينة"), this);
        // Object names count from 1 while the arrays count from 0, so index 0 becomes cmdEdit1.
        // The same holds for the other controls in this loop.
        b->setObjectName(QStringLiteral("cmdEdit%1").arg(n + 1));
        b->setProperty("Tag", QStringLiteral("City Setup"));
        b->setGeometry(twipsRect(x, 480, 1215, 420));
        // n is captured by value because the loop variable is gone by the time the button is
        // clicked.
        connect(b, &QPushButton::clicked, this, [this, n] { cmdEdit_Click(n); });
        cmdEdit[n] = b;

        auto *country = new QComboBox(this);
        country->setObjectName(QStringLiteral("cmbCountry%1").arg(n + 1));
        country->setGeometry(twipsRect(x, 1080, 2775, 330));
        // activated is emitted for a user's choice, not when code sets the index, so filling the
        // list from showModel does not feed back into the model.
        connect(country, &QComboBox::activated, this,
                [this, n](int i) { Common::RunStep("frmGIS", [&] { model->cmbCountry[n].setListIndex(i); }); });
        cmbCountry[n] = country;
        auto *city = new QComboBox(this);
        city->setObjectName(QStringLiteral("cmbCity%1").arg(n + 1));
        city->setGeometry(twipsRect(x, 1470, 2775, 330));
        connect(city, &QComboBox::activated, this,
                [this, n](int i) { Common::RunStep("frmGIS", [&] { model->cmbCity[n].setListIndex(i); }); });
        cmbCity[n] = city;

        cCode[n] = Common::MakeLabel(this, n == 0 ? "cCode1" : "cCode2", twipsRect(x, 1890, 2775, 285),
                                     QStringLiteral("رمز الاتصال الدولي"), QStringLiteral("Country Code"), centred);
        cCode[n]->setFrameShape(QFrame::Box);
        Date[n] = Common::MakeLabel(this, n == 0 ? "Date1" : "Date2", twipsRect(x, 2280, 2775, 285), QString(),
                                    QString(), centred);
        Date[n]->setFrameShape(QFrame::Box);
        Date[n]->setStyleSheet(QStringLiteral("background:#FFFFFF;color:#1F4E79"));

        // An empty widget that only reserves the place; the timer tick passes it to the host,
        // which shows the clock.
        auto *host = new QWidget(this);
        host->setObjectName(QStringLiteral("pic%1").arg(n + 1));
        host->setGeometry(twipsRect(x, 2640, 2775, 2775));
        pic[n] = host;
    }
    // the caption over the first place's column is "Second Location": the second place is read first
    Label2 = Common::MakeLabel(this, "Label2", twipsRect(1515, 540, 1500, 300), QStringLiteral("المكان الثاني"),
                               QStringLiteral("Second Location"), centred);
    Label1 = Common::MakeLabel(this, "Label1", twipsRect(7635, 540, 1500, 300), QStringLiteral("المكان الاول"),
                               QStringLiteral("First Location"), centred);
    for (QLabel *l : {Label1, Label2})
        l->setStyleSheet(QStringLiteral("color:#1F4E79;font-weight:bold"));

    // ---- the middle: area codes, distance, bearing, compass ----
    OpC[0] = new QRadioButton(this);
    OpC[0]->setObjectName(QStringLiteral("OpC1"));
    OpC[0]->setGeometry(twipsRect(3120, 780, 270, 270));
    // Radio buttons with the same parent exclude each other by default, so checking one of this
    // pair clears the other.
    OpC[0]->setChecked(true);
    OpC[1] = new QRadioButton(this);
    OpC[1]->setObjectName(QStringLiteral("opC2"));
    OpC[1]->setGeometry(twipsRect(5985, 780, 270, 270));
    for (int n = 0; n < 2; ++n)
        connect(OpC[n], &QRadioButton::clicked, this,
                [this, n] { Common::RunStep("frmGIS", [&] { model->OpC_Click(n); }); });
    Label3 = Common::MakeLabel(this, "Label3", twipsRect(3390, 780, 2595, 270), QStringLiteral("رموز الاتصال للمدن"),
                               QStringLiteral("City Codes"), centred);
    LCities = new QPlainTextEdit(this);
    LCities->setObjectName(QStringLiteral("LCities"));
    LCities->setGeometry(twipsRect(3120, 1080, 3135, 735));
    LCities->setReadOnly(true);
    LCities->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Frame1 = new QGroupBox(QStringLiteral("المسافة"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setProperty("Tag", QStringLiteral("Distance"));
    Frame1->setGeometry(twipsRect(3120, 1845, 3135, 405));
    Frame1->setStyleSheet(QStringLiteral("QGroupBox{border:1px solid #9A9A9A;margin-top:6px;font-size:7pt}"
                                         "QGroupBox::title{subcontrol-origin:margin;left:6px;padding:0 2px}"));
    Common::SetRightToLeft(Frame1, true); // designed in Arabic: the title on the right
    // The label is a child of the frame, so this is in pixels relative to it: 4 free on each side,
    // 9 above for the title and 2 below. A frame 27 pixels high leaves 16 for the label.
    LDistance = Common::MakeLabel(Frame1, "LDistance", QRect(4, 9, Frame1->width() - 8, Frame1->height() - 11),
                                  QStringLiteral("0 كم"), QStringLiteral("0 KM"), centred);
    LAngle = Common::MakeLabel(this, "LAngle", twipsRect(3120, 2280, 3135, 285), QStringLiteral("الزاوية"),
                               QStringLiteral("Angle"), centred);
    LAngle->setFrameShape(QFrame::Box);
    LAngle->setStyleSheet(QStringLiteral("background:#FFFFFF"));

    Angle = new CompassBox(this);
    // Using the painting constants for the size keeps the horizontal and vertical scale equal, so
    // the rose stays round.
    Angle->setGeometry(twipsRect(3120, 2640, BoxW, BoxH));

    // Only set up here; Form_Activate starts it.
    Timer1 = new Platform::HubTimer(QStringLiteral("frmGIS.Timer1"), this);
    Timer1->setInterval(500);
    Timer1->onTick = [this] { Timer1_Timer(); };
}

// Copies in one direction, from the model to the controls. showing_ turns a nested call into a
// no-op, should changing a control lead back here. Calls made before the model exists do nothing.
void frmGIS::showModel()
{
    if (!model || showing_)
        return;
    showing_ = true;
    for (int n = 0; n < 2; ++n) {
        setItems(cmbCountry[n], model->cmbCountry[n]);
        setItems(cmbCity[n], model->cmbCity[n]);
        Common::SetCaptionByLanguage(cCode[n], model->cCode[n].arabic, model->cCode[n].english);
        const QSignalBlocker quiet(OpC[n]);
        // Qt refuses to uncheck the checked button of an exclusive pair. Going from place 0 to 1,
        // the first pass therefore changes nothing, and checking the second button then clears the
        // first.
        OpC[n]->setChecked(model->areaCodesOf == n);
    }
    // Setting the text resets the cursor and scroll position, so an unchanged list is left alone
    // and the user keeps their place in it.
    if (LCities->toPlainText() != model->LCities)
        LCities->setPlainText(model->LCities);
    Common::SetCaptionByLanguage(LDistance, model->LDistance.arabic, model->LDistance.english);
    Common::SetCaptionByLanguage(LAngle, model->LAngle.arabic, model->LAngle.english);
    Angle->update();
    showing_ = false;
}

// Reached both from Open and from window activation, so it may run several times in a row; the
// timer is enabled only if it is not already running.
void frmGIS::Form_Activate()
{
    Common::RunStep("frmGIS", [this] { model->Form_Activate(); });
    if (!Timer1->isEnabled())
        Timer1->setEnabled(true);
}

// Gives the model the current time in UTC and gets back one face per place, with its local time,
// date text and reading direction.
void frmGIS::Timer1_Timer()
{
    Common::RunStep("frmGIS", [this] {
        const bool arabic = Common::CurrentInterface().OpArabic;
        const auto faces = model->Tick(Platform::clock().now().toUTC(), host_.gregorianDates(), arabic);
        for (int n = 0; n < 2; ++n) {
            // A place without a face loses its date text and skips the clock call.
            if (!faces[n].shown) {
                Date[n]->clear();
                continue;
            }
            host_.showClock(pic[n], faces[n].local.time());
            Date[n]->setText(faces[n].date);
            Date[n]->setProperty("Tag", faces[n].date); // a language switch keeps the date
            Date[n]->setLayoutDirection(faces[n].rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        }
    });
}

// Uses the place's existing city window instead of making a new one. The store is refreshed before
// showStore, so the controls show the refreshed values.
void frmGIS::cmdEdit_Click(int n)
{
    Common::RunStep("frmGIS", [&] {
        frmCitySetup *w = CitySetup[n];
        Common::ShowForm(w);
        w->store.RefreshDB();
        w->showStore();
    });
}

// Leaves the registry first, so an Open after this creates a new window instead of finding the
// closing one. The destructor repeats both steps, which also covers deletion without a close.
void frmGIS::closeEvent(QCloseEvent *e)
{
    Common::ForgetWindow(this);
    Timer1->setEnabled(false);
    e->accept();
}

// The skin is painted first; then the controls are brought up to date with the model.
void frmGIS::Form_Paint()
{
    SkinnedWindow::Form_Paint();
    showModel();
}

bool frmGIS::event(QEvent *e)
{
    // Activation can arrive while there is no model yet, hence the check. The event is still
    // passed on afterwards.
    if (e->type() == QEvent::WindowActivate && model)
        Form_Activate();
    return QWidget::event(e);
}
