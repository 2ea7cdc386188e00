/*
 * Ties the widgets of the city window to a CityStore, which holds the values and does the work. A
 * user's change runs through the handlers of bind(): it marks the window as edited, goes into the
 * store, and showStore() then copies the store back to the widgets. The store's changed signal
 * leads to the same copying. A paint queues Form_Paint(), which brings language and reference up
 * to date outside the painting. Closing normally just hides the window, so the store lives on, and
 * edited_ decides whether the user is first asked to apply.
 */
#include "engine/windows/frmcitysetup.h"

#include "core/common.h"
#include "core/helpers/bidi.h"
#include "core/log.h"
#include "core/msgbox.h"
#include "core/programstate.h"
#include "core/uistate.h"
#include "core/windows/controls.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "core/windows/moveform.h"
#include "engine/citysetup/cityhost.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace CitySetup;

namespace {

// The Arabic captions are UTF-8 literals, and this is their one way into a QString here.
QString U(const char *utf8) { return QString::fromUtf8(utf8); }

// The window's controls at their places in the design, 22 pixels high unless told: the captions
// in its designed language (Arabic) with the English ones in their tags.
QLabel *label(QWidget *parent, const char *arabic, const char *english, int x, int y, int w, int h = 22)
{
    return Common::MakeLabel(parent, {}, QRect(x, y, w, h), U(arabic), U(english),
                             {.align = Qt::AlignRight | Qt::AlignVCenter, .rightToLeft = true});
}

QLineEdit *box(QWidget *parent, int x, int y, int w, int h = 22)
{
    return Common::MakeTextBox(parent, {}, QRect(x, y, w, h));
}

QComboBox *list(QWidget *parent, int x, int y, int w, int h = 22)
{
    return Common::MakeCombo(parent, {}, QRect(x, y, w, h));
}

// Copies one store box into its widget, writing only what differs. An equal text must be left
// alone: setText moves the cursor to the end, which would disturb a user typing in the middle.
void setBox(QLineEdit *w, const TextBox &b)
{
    if (w->text() != b.Text)
        w->setText(b.Text);
    if (w->isEnabled() != b.Enabled)
        w->setEnabled(b.Enabled);
    const QString tip = b.ToolTipText;
    // An empty tip in the store leaves the widget's present tooltip standing.
    if (!tip.isEmpty() && w->toolTip() != tip)
        w->setToolTip(tip);
}

void setList(QComboBox *w, const ComboBox &c)
{
    Common::ShowItems(w, c.List);
    // The row is selected after the items are in place, as it must exist to be selected; -1
    // selects none. Setting it from code does not emit activated, so bind() hears nothing.
    if (w->currentIndex() != c.ListIndex)
        w->setCurrentIndex(c.ListIndex);
    const Qt::LayoutDirection dir = c.RightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    if (w->layoutDirection() != dir)
        w->setLayoutDirection(dir);
}

void setCheck(QCheckBox *w, const CheckBox &c)
{
    // 1 is checked, 2 is the half-checked state, and any other value counts as unchecked.
    const Qt::CheckState st = c.Value == 1 ? Qt::Checked : c.Value == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
    if (w->checkState() != st)
        w->setCheckState(st);
    if (w->isEnabled() != c.Enabled)
        w->setEnabled(c.Enabled);
}

void setOption(QRadioButton *w, const OptionButton &o)
{
    if (w->isChecked() != o.Value) {
        // Qt will not uncheck the checked button of an auto-exclusive group, and checking one
        // would uncheck its siblings. Lifting the rule for the moment lets each option take
        // exactly the store's value.
        w->setAutoExclusive(false);
        w->setChecked(o.Value);
        w->setAutoExclusive(true);
    }
}

} // namespace

frmCitySetup::frmCitySetup(std::int16_t source, QWidget *parent)
    : SkinnedWindow(Frame{QStringLiteral("frmCitySetup"), U("اعداد المدينة"), QSize(600, 460),
                          Qt::FramelessWindowHint | Qt::Window, false, false},
                    parent)
{
    // Set before anything uses the store, as the source tells which city it works for;
    // closeEvent() compares it too.
    store.frmSource = source;
    build();
    bind();
    // The store has no widget of its own and shows or hides its window through these two calls.
    store.showWindow = [this] { Common::ShowForm(this); };
    store.hideWindow = [this] { Common::HideForm(this); };
    // Connected before Form_Load(), so changes the store reports while loading reach the widgets.
    connect(&store, &CityStore::changed, this, &frmCitySetup::showStore);
    // Comes last: it fills the store and copies it into widgets that must already exist.
    Form_Load();
}

frmCitySetup::~frmCitySetup()
{
    // Both calls hold a pointer to this window, and the store, a member, is destroyed only after
    // this body has run.
    store.showWindow = nullptr;
    store.hideWindow = nullptr;
}

void frmCitySetup::build()
{
    lTitle = Common::MakeLabel(this, {}, QRect(150, 4, 300, 24), U("اعداد المدينة"), U("City Setup"), {});
    lTitle->setAlignment(Qt::AlignCenter);
    QFont tf = lTitle->font();
    tf.setBold(true);
    tf.setPointSizeF(tf.pointSizeF() + 2);
    lTitle->setFont(tf);
    // Four pictures, each button up and pressed, all drawn by buttonPicture() at the 20 pixels of
    // the button rectangles.
    Common::TitleButtons pictures;
    pictures.closeUp = buttonPicture(true, false).toImage();
    pictures.closeDown = buttonPicture(true, true).toImage();
    pictures.minimiseUp = buttonPicture(false, false).toImage();
    pictures.minimiseDown = buttonPicture(false, true).toImage();
    addTitleButtons(QRect(8, 6, 20, 20), QRect(32, 6, 20, 20), pictures);
    // no tooltip: the pictures move to the other corner with the language
    imgClose->setToolTip(QString());
    imgMinimize->setToolTip(QString());

    // Right half: the place and its zone.
    ::label(this, "الدولة", "Country", 500, 40, 90);
    LCountry = new QLabel(this);
    LCountry->setGeometry(300, 40, 190, 22);
    LCountry->setFrameShape(QFrame::StyledPanel);
    ::label(this, "المدينة", "City", 500, 68, 90);
    txtCity = box(this, 300, 68, 190);
    ::label(this, "بالعربية", "Arabic Name", 500, 96, 90);
    txtArabicCity = box(this, 300, 96, 190);
    // The filter reports the focus entering and leaving this box, which switches the keyboard
    // layout.
    txtArabicCity->installEventFilter(this);
    ::label(this, "خط الطول", "Longitude", 500, 124, 90);
    // Degrees, minutes and seconds run from right to left, 35 pixels each with gaps of 5; the
    // hemisphere list ends at 370, just before the seconds at 375. The latitude row below is laid
    // out alike.
    txtLODeg = box(this, 455, 124, 35);
    txtLOMin = box(this, 415, 124, 35);
    txtLOSec = box(this, 375, 124, 35);
    cmbLongitude = list(this, 300, 124, 70);
    ::label(this, "خط العرض", "Latitude", 500, 152, 90);
    txtLADeg = box(this, 455, 152, 35);
    txtLAMin = box(this, 415, 152, 35);
    txtLASec = box(this, 375, 152, 35);
    cmbLatitude = list(this, 300, 152, 70);
    ::label(this, "المرجعية", "Reference", 500, 180, 90);
    // The reference has degrees and minutes only, so its list moves right to 340.
    txtRefDeg = box(this, 455, 180, 35);
    txtRefMin = box(this, 415, 180, 35);
    cmbRef = list(this, 340, 180, 70);
    chkRef = Common::MakeCheck(this, {}, QRect(380, 208, 110, 22), U("تلقائي"), U("Automatic"));
    chkForceRef =
        Common::MakeCheck(this, {}, QRect(300, 232, 190, 22), U("فرض قيمة GMT للمرجعية"), U("Reference from GMT"));
    // an Arabic caption with a Latin word: read right to left as a whole in either direction
    chkForceRef->setText(Common::IsolateRtl(chkForceRef->text()));
    ::label(this, "الارتفاع", "Altitude", 500, 260, 90);
    txtAltitude = box(this, 440, 260, 50);
    opMeter = Common::MakeOption(this, {}, QRect(370, 260, 65, 22), U("متر"), U("Meter"));
    OpFeet = Common::MakeOption(this, {}, QRect(300, 260, 65, 22), U("قدم"), U("Feet"));
    ::label(this, "GMT", "GMT", 500, 288, 90);
    txtGMT = box(this, 445, 288, 45);
    txtGMT->installEventFilter(this);
    OpGMTAuto = Common::MakeOption(this, {}, QRect(375, 288, 65, 22), U("تلقائي"), U("Auto"));
    OpGMTManual = Common::MakeOption(this, {}, QRect(300, 288, 70, 22), U("يدوي"), U("Manual"));
    cmdCalcGMT = Common::MakeButton(this, {}, QRect(430, 316, 60, 24), U("احسب"), U("Calc"));
    cmdGetGMT = Common::MakeButton(this, {}, QRect(365, 316, 60, 24), U("وندوز"), U("Windows"));
    cmdActualGMT = Common::MakeButton(this, {}, QRect(300, 316, 60, 24), U("قياسي"), U("Standard"));
    ::label(this, "توقيت الجهاز", "This Computer", 500, 344, 90);
    txtWinGMT = box(this, 445, 344, 45);
    // Read-only and not connected in bind(): this box, like the by-longitude and standard ones
    // below, only shows what the store works out.
    txtWinGMT->setReadOnly(true);
    LZone = new QLabel(this);
    // a zone's long name ("Coordinated Universal Time") takes two lines rather than being cut
    LZone->setGeometry(300, 340, 140, 30);
    LZone->setWordWrap(true);
    {
        QFont f = LZone->font();
        // A smaller face helps two lines fit into the 30 pixels: a 10 point font becomes 8.5.
        f.setPointSizeF(f.pointSizeF() * 0.85);
        LZone->setFont(f);
    }
    ::label(this, "حسب الطول", "By Longitude", 500, 372, 90);
    txtAutoGMT = box(this, 445, 372, 45);
    txtAutoGMT->setReadOnly(true);
    ::label(this, "القياسي", "Standard", 350, 372, 90);
    txtStandardGMT = box(this, 300, 372, 45);
    txtStandardGMT->setReadOnly(true);

    // Left half: the method, twilight, Asr, summer time and the search. The method list has a
    // row of its own, the width of the half, and its region line two rows below it: the longest
    // names ("Egyptian General Organization Of Survey") are read whole in either language.
    ::label(this, "طريقة الحساب", "Calc Method", 200, 40, 90);
    // Shares the row of the method's caption, which leaves the next row to the list alone.
    chkOverride = Common::MakeCheck(this, {}, QRect(10, 40, 90, 22), U("خاص"), U("Special"));
    cmbMethod = list(this, 10, 68, 280);
    lblCalcRegion = new QLabel(this);
    lblCalcRegion->setGeometry(10, 94, 280, 50);
    lblCalcRegion->setWordWrap(true);
    lblCalcRegion->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblCalcRegion->setToolTip(QStringLiteral("."));
    ::label(this, "الفجر", "Fajer", 200, 152, 90);
    txtTwilightDeg1 = box(this, 150, 152, 40);
    txtTwilightMin1 = box(this, 105, 152, 40);
    txtFajer = box(this, 10, 152, 45);
    ::label(this, "العشاء", "Isha", 200, 180, 90);
    txtTwilightDeg2 = box(this, 150, 180, 40);
    txtTwilightMin2 = box(this, 105, 180, 40);
    txtIsha = box(this, 10, 180, 45);
    ::label(this, "العصر", "Asr", 200, 208, 90);
    opShafi = Common::MakeOption(this, {}, QRect(105, 208, 85, 22), U("شافعي"), U("Shafi"));
    OpHanafi = Common::MakeOption(this, {}, QRect(10, 208, 90, 22), U("حنفي"), U("Hanafi"));
    chkSumEna = Common::MakeCheck(this, {}, QRect(110, 236, 180, 22), U("التوقيت الصيفي"), U("Summer Time"));
    ::label(this, "من", "From", 200, 264, 90);
    txtSumDay1 = box(this, 150, 264, 40);
    txtSUMMon1 = box(this, 105, 264, 40);
    cmbSumFrom = list(this, 10, 264, 90);
    ::label(this, "الى", "To", 200, 292, 90);
    txtSUMDay2 = box(this, 150, 292, 40);
    txtSUMMon2 = box(this, 105, 292, 40);
    cmbSumTo = list(this, 10, 292, 90);
    ::label(this, "فرق الجدول", "Table Diff", 200, 320, 90);
    txtTimeDiff = box(this, 150, 320, 40);
    ::label(this, "بحث", "Search", 200, 348, 90);
    txtChars = box(this, 150, 348, 40);
    cmdFind = Common::MakeButton(this, {}, QRect(70, 347, 75, 24), U("ابحث"), U("Find"));
    cmbLoc = list(this, 10, 376, 280);

    cmdApply = Common::MakeButton(this, {}, QRect(490, 420, 100, 28), U("تثبيت"), U("Apply"));
    cmdClear = Common::MakeButton(this, {}, QRect(380, 420, 100, 28), U("مسح"), U("Clear"));
    cmdFix = Common::MakeButton(this, {}, QRect(220, 420, 150, 28), U(" ضبط اعداد قياسي"), U("Standard Setup"));
    cmdWrongTimes = Common::MakeButton(this, {}, QRect(10, 420, 100, 28), U("ساعدني"), U("HelpMe"));
    cmdWrongTimes->setToolTip(QStringLiteral("Automatically Setup City"));
    // Must follow the making of all the boxes, since findChildren sees only those that exist by
    // now.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        e->setAlignment(Qt::AlignCenter);
    // The two names are text, not numbers, and override the centring just applied: the city's name
    // reads from the left, the Arabic one from the right.
    txtCity->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    txtArabicCity->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void frmCitySetup::bind()
{
    // The handlers keep references to boxes inside the store. That holds because the store is a
    // member of this window and the connections end with it.
    auto edit = [this](QLineEdit *w, TextBox &b) {
        // textEdited comes only from the user's typing, not from setText, so showStore() can write
        // to the box without calling this again.
        connect(w, &QLineEdit::textEdited, this, [this, &b](const QString &t) {
            edited_ = true;
            b.setText(t);
            // Shown at once, so the other fields the store changed in answer, and its own version
            // of this text, appear with the keystroke.
            showStore();
        });
    };
    edit(txtCity, store.txtCity);
    edit(txtArabicCity, store.txtArabicCity);
    edit(txtLODeg, store.txtLODeg);
    edit(txtLOMin, store.txtLOMin);
    edit(txtLOSec, store.txtLOSec);
    edit(txtLADeg, store.txtLADeg);
    edit(txtLAMin, store.txtLAMin);
    edit(txtLASec, store.txtLASec);
    edit(txtRefDeg, store.txtRefDeg);
    edit(txtRefMin, store.txtRefMin);
    edit(txtAltitude, store.txtAltitude);
    edit(txtTwilightDeg1, store.txtTwilightDeg1);
    edit(txtTwilightMin1, store.txtTwilightMin1);
    edit(txtTwilightDeg2, store.txtTwilightDeg2);
    edit(txtTwilightMin2, store.txtTwilightMin2);
    edit(txtFajer, store.txtFajer);
    edit(txtIsha, store.txtIsha);
    edit(txtTimeDiff, store.txtTimeDiff);
    edit(txtSumDay1, store.txtSumDay1);
    edit(txtSUMMon1, store.txtSUMMon1);
    edit(txtSUMDay2, store.txtSUMDay2);
    edit(txtSUMMon2, store.txtSUMMon2);
    edit(txtChars, store.txtChars);
    // A key typed into the GMT box makes the GMT a typed one.
    connect(txtGMT, &QLineEdit::textEdited, this, [this](const QString &t) {
        edited_ = true;
        // The option goes first, so the store already counts the GMT as manual when the new text
        // arrives.
        store.OpGMTManual.setValue(true);
        store.txtGMT.setText(t);
        showStore();
    });
    auto pick = [this](QComboBox *w, ComboBox &c) {
        // activated is sent for a user's choice alone, even of the row already selected;
        // currentIndexChanged would also answer to setList().
        connect(w, QOverload<int>::of(&QComboBox::activated), this, [this, &c](int i) {
            edited_ = true;
            c.setListIndex(i);
            showStore();
        });
    };
    pick(cmbLongitude, store.cmbLongitude);
    pick(cmbLatitude, store.cmbLatitude);
    pick(cmbRef, store.cmbRef);
    pick(cmbMethod, store.cmbMethod);
    pick(cmbSumFrom, store.cmbSumFrom);
    pick(cmbSumTo, store.cmbSumTo);
    pick(cmbLoc, store.cmbLoc);
    auto check = [this](QCheckBox *w, CheckBox &c) {
        // clicked, unlike toggled, stays silent when setCheck() changes the box from code.
        connect(w, &QCheckBox::clicked, this, [this, &c](bool on) {
            edited_ = true;
            c.setValue(on ? 1 : 0);
            showStore();
        });
    };
    check(chkRef, store.chkRef);
    check(chkForceRef, store.chkForceRef);
    check(chkOverride, store.chkOverride);
    check(chkSumEna, store.chkSumEna);
    auto option = [this](QRadioButton *w, OptionButton &o) {
        // Passes on only the option that was clicked; the state of the others is taken from the
        // store by showStore().
        connect(w, &QRadioButton::clicked, this, [this, &o] {
            edited_ = true;
            o.setValue(true);
            showStore();
        });
    };
    option(opMeter, store.opMeter);
    option(OpFeet, store.OpFeet);
    option(OpGMTAuto, store.OpGMTAuto);
    option(OpGMTManual, store.OpGMTManual);
    option(opShafi, store.opShafi);
    option(OpHanafi, store.OpHanafi);
    // Runs the action and then shows the store, whether or not the action changed anything.
    auto button = [this](QPushButton *b, std::function<void()> fn) {
        connect(b, &QPushButton::clicked, this, [this, fn] {
            fn();
            showStore();
        });
    };
    // Actions that alter the settings mark the window as edited before they run, so closing will
    // ask. Finding a place and opening the automatic setup do not mark it.
    button(cmdCalcGMT, [this] { edited_ = true, store.cmdCalcGMT_Click(); });
    button(cmdGetGMT, [this] { edited_ = true, store.cmdGetGMT_Click(); });
    button(cmdActualGMT, [this] { edited_ = true, store.cmdActualGMT_Click(); });
    button(cmdFind, [this] { store.cmdFind_Click(); });
    // The mark is cleared after the store has applied, not before, so that changes made on the way
    // do not leave the window edited.
    button(cmdApply, [this] { store.cmdApply_Click(), edited_ = false; });
    button(cmdClear, [this] { edited_ = true, store.cmdClear_Click(); });
    button(cmdFix, [this] { edited_ = true, store.cmdFix_Click(); });
    button(cmdWrongTimes, [this] { cmdWrongTimes_Click(); });
}

void frmCitySetup::showStore()
{
    // A store signal raised while the widgets are being written would come back here; the flag
    // drops that inner call.
    if (showing_)
        return;
    showing_ = true;
    // Read through a const reference: showing must not alter the store.
    const CityStore &s = store;
    if (LCountry->text() != s.LCountry.Caption)
        LCountry->setText(s.LCountry.Caption);
    if (LZone->text() != s.LZone.Caption)
        LZone->setText(s.LZone.Caption);
    // the regions are listed with commas alone: a space after each lets a long list wrap
    const QString region = QString(s.lblCalcRegion.Caption).replace(QLatin1Char(','), QStringLiteral(", "));
    // Compared with the spaced text, "A, B" for a stored "A,B"; against the raw caption it would
    // differ at each call and be set again.
    if (lblCalcRegion->text() != region)
        lblCalcRegion->setText(region);
    // The tooltip is a dot followed by the store's text, and the dot alone when that is empty, as
    // build() left it.
    if (lblCalcRegion->toolTip() != QLatin1Char('.') + s.lblCalcRegion.ToolTipText)
        lblCalcRegion->setToolTip(QLatin1Char('.') + s.lblCalcRegion.ToolTipText);
    // Each box with its source in the store, including the three read-only ones. A new box needs a
    // line here to be shown and, if the user may type in it, another in bind().
    const std::pair<QLineEdit *, const TextBox *> boxes[] = {
        {txtCity, &s.txtCity},
        {txtArabicCity, &s.txtArabicCity},
        {txtLODeg, &s.txtLODeg},
        {txtLOMin, &s.txtLOMin},
        {txtLOSec, &s.txtLOSec},
        {txtLADeg, &s.txtLADeg},
        {txtLAMin, &s.txtLAMin},
        {txtLASec, &s.txtLASec},
        {txtRefDeg, &s.txtRefDeg},
        {txtRefMin, &s.txtRefMin},
        {txtAltitude, &s.txtAltitude},
        {txtGMT, &s.txtGMT},
        {txtWinGMT, &s.txtWinGMT},
        {txtAutoGMT, &s.txtAutoGMT},
        {txtStandardGMT, &s.txtStandardGMT},
        {txtTwilightDeg1, &s.txtTwilightDeg1},
        {txtTwilightMin1, &s.txtTwilightMin1},
        {txtTwilightDeg2, &s.txtTwilightDeg2},
        {txtTwilightMin2, &s.txtTwilightMin2},
        {txtFajer, &s.txtFajer},
        {txtIsha, &s.txtIsha},
        {txtTimeDiff, &s.txtTimeDiff},
        {txtSumDay1, &s.txtSumDay1},
        {txtSUMMon1, &s.txtSUMMon1},
        {txtSUMDay2, &s.txtSUMDay2},
        {txtSUMMon2, &s.txtSUMMon2},
        {txtChars, &s.txtChars},
    };
    for (const auto &[w, b] : boxes)
        setBox(w, *b);
    // The zone suggestion is grey when it agrees with the GMT, red when it does not.
    const QColor back = s.txtAutoGMT.BackColor == 255u ? QColor(255, 0, 0) : QColor(0xE0, 0xE0, 0xE0);
    // The palette is replaced only when the colour changes, as setting one makes the box repaint.
    if (txtAutoGMT->palette().color(QPalette::Base) != back) {
        QPalette p = txtAutoGMT->palette();
        p.setColor(QPalette::Base, back);
        txtAutoGMT->setPalette(p);
    }
    setList(cmbLongitude, s.cmbLongitude);
    setList(cmbLatitude, s.cmbLatitude);
    setList(cmbRef, s.cmbRef);
    setList(cmbMethod, s.cmbMethod);
    setList(cmbSumFrom, s.cmbSumFrom);
    setList(cmbSumTo, s.cmbSumTo);
    setList(cmbLoc, s.cmbLoc);
    setCheck(chkRef, s.chkRef);
    setCheck(chkForceRef, s.chkForceRef);
    setCheck(chkOverride, s.chkOverride);
    setCheck(chkSumEna, s.chkSumEna);
    // Each option is copied by itself, so all pairs follow the store and not the exclusivity Qt
    // applied at the click.
    setOption(opMeter, s.opMeter);
    setOption(OpFeet, s.OpFeet);
    setOption(OpGMTAuto, s.OpGMTAuto);
    setOption(OpGMTManual, s.OpGMTManual);
    setOption(opShafi, s.opShafi);
    setOption(OpHanafi, s.OpHanafi);
    showing_ = false;
}

void frmCitySetup::Form_Load()
{
    // While the program closes the window stays without data: nothing is read from the database.
    if (CitySetup::programState().Closing)
        return;
    store.resetWindowState();
    // Withdraws an earlier request to unload: closeEvent() lets the window go only while this
    // equals the store's frmSource. For source 2, say, -1 means that a close just hides.
    CityUnloadSource = -1;
    Common::ShowStatus(QStringLiteral("City Refresh DB"));
    store.RefreshDB();
    // a city only looked at is asked nothing: the checks come with the user's own changes
    edited_ = false;
    // After loading and before the last copy, so the fonts are in place when the final texts go
    // in.
    Common::ApplyUserFonts(this, true);
    showStore();
}

// Runs after a paint, not within it. It brings the window to the interface language chosen
// elsewhere, renews the reference and reloads the store if the language had changed.
void frmCitySetup::Form_Paint()
{
    // Taken before any switch on purpose: the test for reloading further down needs the language
    // the window had on entry.
    const QString tag = Common::FormTag(this);
    const Common::InterfaceChoices ui = Common::CurrentInterface();
    if (!isMinimized()) {
        // A window already in the chosen language is left alone, so repeated paints switch
        // nothing.
        if (tag != QLatin1String("Arabic") && ui.OpArabic)
            Common::SwitchLanguage(this, QStringLiteral("Arabic"));
        if (tag != QLatin1String("English") && ui.OpEnglish)
            Common::SwitchLanguage(this, QStringLiteral("English"));
    }
    // With the automatic reference on, it is worked out again at each pass, so it follows the
    // place.
    if (store.chkRef.Value == 1)
        store.FixRef();
    // Example: the tag was Arabic and English is now chosen. The switch above has changed the
    // window, but the old tag still shows the difference, so the store is read again for the new
    // language.
    if ((tag == QLatin1String("English") && !ui.OpEnglish) || (tag == QLatin1String("Arabic") && !ui.OpArabic))
        store.RefreshDB();
    // Read afresh, as the switch may have changed it; the tips below must match the language now
    // shown.
    const bool arabic = Common::FormTag(this) == QLatin1String("Arabic");
    store.txtFajer.ToolTipText = arabic ? U("دقائق قبل الشروق") : QStringLiteral("Minutes Before Sunrise");
    store.txtIsha.ToolTipText = arabic ? U("دقائق بعد الغروب") : QStringLiteral("Minutes After Sunset");
    showStore();
}

void frmCitySetup::Form_Resize()
{
    // A minimised window has nothing to show, so the reading waits until it is restored;
    // changeEvent() sees to that.
    if (!isMinimized())
        store.RefreshDB();
}

void frmCitySetup::imgClose_Click()
{
    if (edited_) {
        // Runs before the question, while the user's values are still in the store. An unedited
        // window skips both the check and the question.
        store.checkValidity();
        const QString ask = HostArabic() ? U("حفظ التعديلات؟") : QStringLiteral("Apply settings?");
        // Only the answer 6 applies the settings; with any other the window closes without
        // applying.
        if (HostMBox(ask, 7, 4, 9, QStringLiteral("Settings")) == 6)
            store.cmdApply_Click();
    }
    // Cleared on both answers, or the next close would ask again about changes already dealt with.
    edited_ = false;
    store.RefreshDB();
    Common::HideForm(this);
}

// Minimising does the same as closing: it asks about edits and hides the window, rather than
// leaving it minimised.
void frmCitySetup::imgMinimize_Click() { imgClose_Click(); }

void frmCitySetup::cmdWrongTimes_Click() { cityDesktop().showAutoSetup(); }

// Entering the Arabic name box activates one keyboard layout and leaving it activates the other;
// eventFilter() pairs the two calls. The layout on leaving is fixed, not the one that was active
// before.
void frmCitySetup::txtArabicCity_GotFocus() { cityDesktop().activateKeyboardLayout(QStringLiteral("00000401")); }

void frmCitySetup::txtArabicCity_LostFocus() { cityDesktop().activateKeyboardLayout(QStringLiteral("00000409")); }

// Draws a title button in code: a cross for closing, a low bar for minimising, dark red instead of
// blue while pressed.
QPixmap frmCitySetup::buttonPicture(bool close, bool pressed) const
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(pressed ? QColor(0x8B, 0x1A, 0x1A) : QColor(0x1F, 0x4E, 0x79));
    p.setPen(QPen(Qt::white, 1));
    // The half-pixel offset puts the 1-pixel outline on pixel centres, from 0.5 to 19.5, so it is
    // sharp and stays inside the 20 pixels.
    p.drawRoundedRect(QRectF(0.5, 0.5, 19, 19), 4, 4);
    p.setPen(QPen(Qt::white, 2));
    if (close) {
        p.drawLine(QPointF(6, 6), QPointF(14, 14));
        p.drawLine(QPointF(14, 6), QPointF(6, 14));
    } else {
        p.drawLine(QPointF(5, 14), QPointF(15, 14));
    }
    return pm;
}

void frmCitySetup::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The gradient is rebuilt from the current height, so it reaches from top to bottom at any
    // size.
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0xDC, 0xE9, 0xF5));
    g.setColorAt(1, QColor(0xF7, 0xF3, 0xE6));
    p.fillRect(rect(), g);
    // The title band is 32 pixels high, enough for the title, which ends at 28, and the buttons,
    // which end at 26.
    p.fillRect(QRect(0, 0, width(), 32), QColor(0x1F, 0x4E, 0x79));
    p.setPen(QColor(0x1F, 0x4E, 0x79));
    // One pixel less each way: drawRect draws its right and bottom lines just past the given size,
    // which would be outside the window.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // between the two halves, which change sides with the language
    const int split = Common::FormTag(this) == QLatin1String("Arabic") ? 295 : width() - 1 - 295;
    // At the designed width of 600 the line stands at 295 in Arabic and at its mirror image, 600 -
    // 1 - 295 = 304, in English.
    p.drawLine(split, 40, split, 400);
    // The language check changes controls, which a paint must not do: it runs right after.
    queueFormPaint();
}

void frmCitySetup::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    Form_Resize();
}

void frmCitySetup::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange) {
        auto *sc = static_cast<QWindowStateChangeEvent *>(e);
        // Only the way back from minimised counts. A restored window may have its old size and
        // then get no resize event, so the reload is started from here.
        if ((sc->oldState() & Qt::WindowMinimized) && !isMinimized())
            Form_Resize();
    }
}

void frmCitySetup::closeEvent(QCloseEvent *e)
{
    // A real close happens when the whole program ends or this window's source was named for
    // unloading. In all other cases the event is refused and the window hidden, which keeps the
    // store and its values for the next showing.
    if (CitySetup::programState().Closing || CityUnloadSource == store.frmSource) {
        e->accept();
        return;
    }
    e->ignore();
    hide();
}

bool frmCitySetup::eventFilter(QObject *o, QEvent *e)
{
    // The base class comes first, and an event it consumes does not reach the focus handling
    // below.
    if (SkinnedWindow::eventFilter(o, e))
        return true;
    // Only the Arabic name box changes the keyboard; its focus events are watched, not consumed,
    // so the box still handles them.
    if (o == txtArabicCity) {
        if (e->type() == QEvent::FocusIn)
            txtArabicCity_GotFocus();
        else if (e->type() == QEvent::FocusOut)
            txtArabicCity_LostFocus();
    }
    return QWidget::eventFilter(o, e);
}
