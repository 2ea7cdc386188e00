#include "mainwindow/windows/frmmain.h"
#include "mainwindow/windows/frmmainparts.h"

#include "core/common.h"
#include "core/log.h"
#include "core/runstep.h"
#include "core/seam.h"
#include "core/msgbox.h"
#include "core/uistate.h"
#include "core/windows/balloon.h"
#include "core/windows/controls.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "core/windows/mbox.h"
#include "core/windows/windowregistry.h"
#include "mainwindow/closing.h"
#include "mainwindow/menutables.h"
#include "mainwindow/openers.h"
#include "mainwindow/startupchecks.h"
#include "mainwindow/traymessages.h"
#include "mainwindow/windows/frmabout.h"
#include "mainwindow/windows/linklabel.h"
#include "platform/system/clock.h"
#include "platform/system/codepage.h"
#include "platform/system/lane.h"
#include "platform/system/userstore.h"
#include "platform/devices/mixer.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"
#include "platform/windows/onscreen.h"
#include "platform/windows/systray.h"
#include "platform/windows/twips.h"

#include <stdexcept>
#include <string>
#include <QAction>
#include <QApplication>
#include <QWindow>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QPainterPath>
#include <QPushButton>
#include <QSlider>
#include <QUrl>
#include <QFile>
#include <QFont>
#include <QBuffer>
#include <QScreen>
#include <QStringDecoder>

#include <exception>

namespace MainWindow {
frmMain *mainForm() { return Common::windows().find<frmMain>(); }
void setMainForm(frmMain *f) { Common::windows().keep<frmMain>(f); }
} // namespace MainWindow

using namespace MainWindowParts;

namespace {

constexpr int kWidthTwips = 12075;
// the column of the picture show and the ticker, beside the clock
constexpr int kShowLeft = 9450;
constexpr int kShowWidth = 2475;
constexpr int kHeightTwips = 6225;

QIcon programIcon()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x0B, 0x5D, 0x3B));
    p.setPen(Qt::NoPen);
    p.drawEllipse(1, 1, 30, 30);
    // a crescent: a light disc with a green one over it
    p.setBrush(QColor(0xF2, 0xD4, 0x6B));
    p.drawEllipse(7, 6, 19, 19);
    p.setBrush(QColor(0x0B, 0x5D, 0x3B));
    p.drawEllipse(12, 4, 17, 17);
    return QIcon(pm);
}

// The ticker's text: laid out and drawn once into a picture, which the ticker's panel then
// only copies at the strip's place, so that the moving strip costs next to nothing while the
// window is shown. The label itself is not shown (its strip is hidden): it paints the ordinary
// way only into that picture or when it is grabbed on its own.
class TickerLabel final : public QLabel {
public:
    using QLabel::QLabel;

    // the text as the label draws it now on the given background, made again only when the
    // text, size, font or background changed; never called from the label's own paint (a widget
    // cannot draw itself while it is painted). An opaque picture is copied, not blended.
    const QPixmap &picture(const QColor &background)
    {
        if (!pictureFits() || background != background_) {
            const qreal dpr = devicePixelRatioF();
            cache_ = QPixmap(size() * dpr);
            cache_.setDevicePixelRatio(dpr);
            cache_.fill(background);
            background_ = background;
            render(&cache_, QPoint(), QRegion(), QWidget::RenderFlags());
            text_ = text();
            size_ = size();
            font_ = font();
        }
        return cache_;
    }

private:
    // whether the picture shows the text as the label would draw it now (compared each step of
    // the strip, so without building anything)
    bool pictureFits() const { return !cache_.isNull() && text() == text_ && size() == size_ && font() == font_; }

    QPixmap cache_;
    QString text_;
    QSize size_;
    QFont font_;
    QColor background_;
};

// The ticker's panel. The strip (Picture1) and its label keep the text, its size and the strip's
// place, but are not shown themselves: the panel draws the label's picture where the strip
// stands, so a step of the strip repaints this one widget at once, with no scroll of three
// widgets and no second pass of the event loop for a queued update.
class TickerPanel final : public QWidget {
public:
    explicit TickerPanel(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
    }
    QWidget *strip = nullptr;
    TickerLabel *label = nullptr;

protected:
    void paintEvent(QPaintEvent *e) override
    {
        QPainter p(this);
        const QColor background = palette().color(QPalette::Window);
        if (!strip || !label) {
            p.fillRect(e->rect(), background);
            return;
        }
        const QRect text(strip->pos() + label->pos(), label->size());
        for (const QRect &r : QRegion(e->rect()).subtracted(text))
            p.fillRect(r, background);
        p.drawPixmap(text.topLeft(), label->picture(background));
    }
};

QPixmap crossLine(const QSize &size, bool rising)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xFF, 0x20, 0x20), 2));
    if (rising)
        p.drawLine(QPointF(1, size.height() - 1), QPointF(size.width() - 1, 1));
    else
        p.drawLine(QPointF(1, 1), QPointF(size.width() - 1, size.height() - 1));
    return pm;
}

// A deep green body, no bar of its own, a rounded gold border.
Common::Skin mainSkin()
{
    Common::Skin skin;
    skin.bodyTop = QColor(0x0E, 0x4D, 0x33);
    skin.bodyBottom = QColor(0x06, 0x2A, 0x1C);
    skin.barHeight = 0;
    skin.border = QColor(0xC9, 0xB0, 0x5A);
    skin.radius = 8;
    return skin;
}

QPixmap speakerPicture()
{
    QPixmap pm(18, 18);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE8, 0xE8, 0xE8));
    p.drawPolygon(
        QPolygonF({QPointF(2, 6), QPointF(6, 6), QPointF(11, 2), QPointF(11, 16), QPointF(6, 12), QPointF(2, 12)}));
    p.setPen(QPen(QColor(0xE8, 0xE8, 0xE8), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(9, 5, 6, 8), -60 * 16, 120 * 16);
    return pm;
}

} // namespace

// A window of the taskbar; its language follows its own repaint (Form_Paint on each showing).
frmMain::frmMain(Platform::TimerHub &hub, MainWindow::Openers &openers, QWidget *parent)
    : SkinnedWindow({.name = QStringLiteral("frmMain"),
                     .title = QStringLiteral("Rovuzu"),
                     .size = QSize(px(kWidthTwips), px(kHeightTwips)),
                     .flags = Qt::Window | Qt::FramelessWindowHint,
                     .designFont = false,
                     .followLanguage = false},
                    parent),
      hub_(hub),
      openers_(openers)
{
    // a run of the program: its waits run until its unload ends them
    hub_.resumeWaits();
    setWindowIcon(programIcon());
    setSkin(mainSkin());
    build();
    buildMenu();

    Timer2.setInterval(1000);
    Timer2.onTick = [this] { Timer2_Timer(); };
    Timer7.setInterval(150);
    Timer7.onTick = [this] { Timer7_Timer(); };
    Timer3.setInterval(2000); // until the start-up sets the slider
    Timer3.onTick = [this] { Timer3_Timer(); };
    TipBalloonClose.setInterval(TipShownMs);
    TipBalloonClose.onTick = [this] {
        TipBalloonClose.setEnabled(false);
        if (TipBalloon)
            TipBalloon->hide();
    };
    connect(Slider1, &QSlider::valueChanged, this, [this] { Slider1_Change(); });
    random01 = [] { return double(std::rand()) / (double(RAND_MAX) + 1.0); };
    Timer9.setInterval(1500);
    Timer9.onTick = [this] { Timer9_Timer(); };
    // nobody sees the moving parts of a hidden, minimised or covered window: they wait
    onScreen_ = new Platform::OnScreenWatch(this);
    onScreen_->onChange = [this](bool) { holdWhileUnseen(); };
    holdWhileUnseen();

    QObject::connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { Unload(MainWindow::SessionEnding); });
    MainWindow::setMainForm(this);
}

frmMain::~frmMain()
{
    // the window's own closing in the base destructor comes after the timers are gone
    delete onScreen_;
    onScreen_ = nullptr;
    // an embedded clock's picture is a child of Picture3: it goes back (and its window with
    // it) before the children are deleted, or the clock window would keep a dangling picture
    returnClock();
    Common::setHideTimer(nullptr, nullptr);
    Common::ForgetWindow(this);
}

bool frmMain::english() const { return Common::CurrentInterface().OpEnglish; }

bool frmMain::MinimisedState() const { return windowState() & Qt::WindowMinimized; }

void frmMain::build()
{
    // the window is designed in Arabic: its labels read from the right until a switch turns them,
    // so that a line mixing Arabic with numbers (the date line) keeps its reading order
    const Common::ControlLook tracked{.rightToLeft = true, .mouseTracking = true};
    QFont base(QStringLiteral("DejaVu Sans"), 9);
    setFont(base);

    fCaption = Common::MakeLabel(this, "fCaption", twipsRect(600, 45, 10500, 360),
                                 QStringLiteral("Qorvi Bin Tuvek - Islamic Encyclopedia"), QString(), tracked);
    fCaption->setStyleSheet(QStringLiteral("color:#F4E7B0;font-weight:bold;font-size:10pt"));
    fCaption->setAlignment(Qt::AlignCenter);

    addTitleButtons(QRect(px(kWidthTwips) - 26, 6, 18, 18), QRect(px(kWidthTwips) - 48, 6, 18, 18));

    // the clock's place, at the right in the Arabic layout
    Picture3 = new QWidget(this);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->setGeometry(twipsRect(6090, 540, 3135, 3135));

    // the six times, Fajer first; the names stand on the right in Arabic
    Frame2 = new QGroupBox(QString(), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(twipsRect(2400, 540, 3550, 3000));
    Frame2->setProperty("Tag", QString());
    Frame2->setStyleSheet(QStringLiteral("QGroupBox{border:1px solid #8FB89C;border-radius:6px;"
                                         "background:rgba(255,255,255,28);}"));
    Frame2->installEventFilter(this);
    Shape4 = new QLabel(Frame2);
    Shape4->setObjectName(QStringLiteral("Shape4"));
    Shape4->setStyleSheet(QStringLiteral("background:rgba(244,231,176,70);border-radius:4px"));
    Shape4->setProperty("Marker", QStringLiteral("$"));
    struct Row {
        int index;
        const char *ar;
        const char *en;
    };
    const Row rows[6] = {{0, "الفجر", "Fajer"}, {5, "الشروق", "Sunrise"}, {1, "الظهر", "Zuhr"},
                         {2, "العصر", "Asr"},   {3, "المغرب", "Maghrib"}, {4, "العشاء", "Isha"}};
    for (int r = 0; r < 6; ++r) {
        const int top = 240 + r * 450;
        const int i = rows[r].index;
        lName[i] = Common::MakeLabel(Frame2, QStringLiteral("lName%1").arg(i), twipsRect(2050, top, 1350, 390),
                                     QString::fromUtf8(rows[r].ar), QString::fromUtf8(rows[r].en), tracked);
        lName[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute);
        lName[i]->setStyleSheet(QStringLiteral("color:#FFFFFF;font-size:11pt;font-weight:bold"));
        lT[i] = Common::MakeLabel(Frame2, QStringLiteral("lT%1").arg(i), twipsRect(150, top, 1850, 390),
                                  QStringLiteral("00:00"), QStringLiteral("00:00"), tracked);
        lT[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter | Qt::AlignAbsolute);
        lT[i]->setStyleSheet(QStringLiteral("color:#F4E7B0;font-size:11pt;font-weight:bold"));
    }
    moveHighlight(240);

    lDate = Common::MakeLabel(this, "lDate", twipsRect(150, 600, 2150, 600), QString(), QString(), tracked);
    lDate->setWordWrap(true);
    lDate->setAlignment(Qt::AlignCenter);
    lDate->setStyleSheet(QStringLiteral("color:#FFFFFF"));
    lMsg = Common::MakeLabel(this, "lMsg", twipsRect(150, 1300, 2150, 900), QString(), QString(), tracked);
    lMsg->setWordWrap(true);
    lMsg->setAlignment(Qt::AlignCenter);
    lMsg->setStyleSheet(QStringLiteral("color:#F4E7B0;font-size:10pt;font-weight:bold"));
    lQibla = Common::MakeLabel(this, "lQibla", twipsRect(150, 2300, 2150, 420), QString(), QString(), tracked);
    lQibla->setAlignment(Qt::AlignCenter);
    lQibla->setStyleSheet(QStringLiteral("color:#FFFFFF"));
    Occasions = Common::MakeLabel(this, "Occasions", twipsRect(150, 2800, 2150, 330), QStringLiteral("مناسبات اسلامية"),
                                  QStringLiteral("Islamic Occasions"), tracked);
    Occasions->setAlignment(Qt::AlignCenter);
    Occasions->setToolTip(QStringLiteral("Click for list"));
    Occasions->setStyleSheet(QStringLiteral("color:#BFE3FF;text-decoration:underline"));
    Occasions->installEventFilter(this);

    CurSettings =
        Common::MakeLabel(this, "CurSettings", twipsRect(150, 3700, 9075, 330), QString(), QString(), tracked);
    CurSettings->setAlignment(Qt::AlignCenter);
    CurSettings->setStyleSheet(QStringLiteral("color:#E0E0E0"));

    lUAC = Common::MakeLabel(this, "lUAC", twipsRect(150, 4150, 450, 300), QStringLiteral("UAC"), QStringLiteral("UAC"),
                             tracked);
    LElevated = Common::MakeLabel(this, "LElevated", twipsRect(650, 4150, 450, 300), QStringLiteral("Adm"),
                                  QStringLiteral("Adm"), tracked);
    LPLay = Common::MakeLabel(this, "LPLay", twipsRect(1150, 4200, 200, 200), QString(), QString(), tracked);
    LPLay->setStyleSheet(QStringLiteral("background:#404040;border-radius:6px"));
    Image2 = Common::MakeLabel(this, "Image2", twipsRect(1500, 4150, 300, 300), QString(), QString(), tracked);
    Image2->setPixmap(speakerPicture());
    Image2->installEventFilter(this);
    sVolume = new QSlider(Qt::Horizontal, this);
    sVolume->setObjectName(QStringLiteral("sVolume"));
    sVolume->setRange(0, 25);
    sVolume->setValue(25);
    sVolume->setGeometry(twipsRect(1850, 4150, 1700, 300));
    connect(sVolume, &QSlider::valueChanged, this, [this] { sVolume_Change(); });
    Image3 = Common::MakeLabel(this, "Image3", twipsRect(3580, 4150, 300, 300), QString(), QString(), tracked);
    Image3->setPixmap(speakerPicture());
    Image3->installEventFilter(this);
    // the red crosses over both speakers, shown while muted
    for (int i = 0; i < 4; ++i) {
        QLabel *speaker = i < 2 ? Image2 : Image3;
        MuteLine[i] = Common::MakeLabel(this, QStringLiteral("MuteLine%1").arg(i), speaker->geometry(), QString(),
                                        QString(), tracked);
        MuteLine[i]->setPixmap(crossLine(speaker->size(), i % 2 == 1));
        MuteLine[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        MuteLine[i]->hide();
    }
    // the playback bar under the volume slider, its percentage beside the second speaker
    pBarF = Common::MakeLabel(this, "pBarF", twipsRect(1850, 4470, 1700, 105), QString(), QString(), tracked);
    pBarF->setStyleSheet(QStringLiteral("border:1px solid #C9B05A;border-radius:3px;background:#0A3A26"));
    Shape3 = Common::MakeLabel(this, "Shape3", pBarF->geometry(), QString(), QString(), tracked);
    Shape3->setStyleSheet(QStringLiteral("background:#F4E7B0;border-radius:3px"));
    Shape3->resize(0, pBarF->height());
    BarFullWidth = pBarF->width();
    pBarCap = Common::MakeLabel(this, "pBarCap", twipsRect(3900, 4150, 480, 300), QString(), QString(), tracked);
    pBarCap->setStyleSheet(QStringLiteral("color:#F4E7B0;font-size:8pt"));
    pBarCap->setAlignment(Qt::AlignCenter);

    // the picture show and the ticker
    Image1 =
        Common::MakeLabel(this, "Image1", twipsRect(kShowLeft, 540, kShowWidth, 2340), QString(), QString(), tracked);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setStyleSheet(QStringLiteral("border:1px solid #8FB89C;border-radius:4px;background:#0A3A26"));
    Image1->installEventFilter(this);
    lShow =
        Common::MakeLabel(this, "lShow", twipsRect(kShowLeft, 2900, kShowWidth, 330), QString(), QString(), tracked);
    lShow->setAlignment(Qt::AlignCenter);
    lShow->setStyleSheet(QStringLiteral("color:#FFFFFF"));
    auto *panel = new TickerPanel(this);
    Picture2 = panel;
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setGeometry(twipsRect(kShowLeft, 3300, kShowWidth, 1170));
    // a plain filled panel: the strip moves over it every 150 ms, and a style sheet's painting
    // would cost more than the text
    {
        QPalette pal = Picture2->palette();
        pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
        Picture2->setPalette(pal);
    }
    Picture1 = new QWidget(Picture2);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto *tickerLabel = new TickerLabel(Picture1);
    ScrollMsg = tickerLabel;
    panel->strip = Picture1;
    panel->label = tickerLabel;
    Picture1->hide();
    ScrollMsg->setObjectName(QStringLiteral("ScrollMsg"));
    ScrollMsg->setMouseTracking(true);
    ScrollMsg->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ScrollMsg->setWordWrap(true);
    // room at both sides: a right-to-left line that nearly fills its width is laid a few pixels
    // left of centre (its trailing blank counts in the centring) and Arabic final letters reach
    // past their advance, so a label exactly as wide as the strip lost the line's left end
    ScrollMsg->setMargin(4);
    {
        QPalette pal = ScrollMsg->palette();
        pal.setColor(QPalette::WindowText, QColor(0, 0, 0xFF));
        ScrollMsg->setPalette(pal);
    }
    ScrollMsg->setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    cmdMute = new QPushButton(QStringLiteral("سكوت"), this);
    cmdMute->setObjectName(QStringLiteral("cmdMute"));
    cmdMute->setProperty("Tag", QStringLiteral("Mute"));
    cmdMute->setGeometry(twipsRect(kShowLeft, 4600, 1500, 345));
    connect(cmdMute, &QPushButton::clicked, this, [this] { runCommand(QStringLiteral("cmdMute")); });
    iNet = Common::MakeLabel(this, "iNet", twipsRect(kShowLeft + 1700, 4660, 240, 240), QString(), QString(), tracked);
    iNet->setStyleSheet(QStringLiteral("background:#404040;border-radius:8px"));
    Slider1 = new QSlider(Qt::Horizontal, this);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    Slider1->setRange(1, 60);
    Slider1->setValue(5);
    Slider1->setGeometry(twipsRect(4400, 4150, 2000, 300));
    // it reads left to right in both languages (fewer seconds on the left); its tooltip follows
    // the language (Form_Paint)
    Common::SetRightToLeft(Slider1, false);

    cmdLang = new QPushButton(QStringLiteral("English"), this);
    cmdLang->setObjectName(QStringLiteral("cmdLang"));
    cmdLang->setProperty("Tag", QStringLiteral("Arabic - عربي"));
    cmdLang->setGeometry(twipsRect(7450, 4130, 1700, 345));
    connect(cmdLang, &QPushButton::clicked, this, [this] { cmdLang_Click(); });

    const QString buttonStyle = QStringLiteral(
        "QPushButton{color:#10301F;background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #FDF6DC,stop:1 #D9C98C);"
        "border:1px solid #6E5C20;border-radius:3px;font-size:8pt}"
        "QPushButton:disabled{color:#8A8A7A;background:#CFCBB8}"
        "QPushButton:hover{background:#FFF8E0}");
    Frame4 = new QGroupBox(QString(), this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    Frame4->setGeometry(twipsRect(5850, 4600, 3400, 870));
    Frame1 = new QGroupBox(QString(), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipsRect(100, 4600, 3200, 870));
    for (QGroupBox *f : {Frame1, Frame4}) {
        f->setProperty("Tag", QString());
        f->setStyleSheet(QStringLiteral("QGroupBox{border:1px solid #8FB89C;border-radius:6px}"));
    }
    const int windowRowShift = -460; // the window's own block sits beside the frames
    for (const MainWindow::GridButton &g : MainWindow::GridButtons()) {
        QWidget *parent = g.container.isEmpty()      ? static_cast<QWidget *>(this)
            : g.container == QLatin1String("Frame1") ? static_cast<QWidget *>(Frame1)
                                                     : static_cast<QWidget *>(Frame4);
        auto *b = new QPushButton(g.arabic, parent);
        b->setObjectName(g.name);
        b->setProperty("Tag", g.english);
        b->setStyleSheet(buttonStyle);
        const int top = g.container.isEmpty() ? g.top + windowRowShift : g.top;
        b->setGeometry(twipsRect(g.left, top, g.width, 315));
        buttons.insert(g.name, b);
        const QString name = g.name;
        connect(b, &QPushButton::clicked, this, [this, name] { onButton(name); });
    }
    // out of sight below the window: the recompute button, the tray control and the help link
    auto *cmdTimes = new QPushButton(QStringLiteral("احسب"), this);
    cmdTimes->setObjectName(QStringLiteral("cmdTimes"));
    cmdTimes->setProperty("Tag", QStringLiteral("Calc"));
    cmdTimes->setGeometry(twipsRect(100, kHeightTwips + 300, 900, 315));
    connect(cmdTimes, &QPushButton::clicked, this, [this] { runCommand(QStringLiteral("cmdTimes")); });
    chkMsg = new QCheckBox(QStringLiteral("must put space in tooltiptext to make it unmovable by language script "
                                          "otherwise systray will disappear"),
                           this);
    chkMsg->setObjectName(QStringLiteral("chkMsg"));
    chkMsg->setToolTip(QStringLiteral(" "));
    chkMsg->setGeometry(twipsRect(1200, kHeightTwips + 300, 1500, 300));
    Label1 = new LinkLabel(QStringLiteral("iHelp"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setProperty("Tag", QStringLiteral("Help"));
    Label1->setGeometry(twipsRect(3000, kHeightTwips + 300, 900, 300));

    for (QWidget *w : findChildren<QWidget *>())
        w->setMouseTracking(true);
}

// ---- the seams, showing and putting away --------------------------------------------------------

MainWindow::TimesHost &frmMain::timesHost() const
{
    return Common::RequiredSeam(times_, "frmMain", "times host", "given");
}

MainWindow::SettingsHost &frmMain::settingsHost() const
{
    return Common::RequiredSeam(settings_, "frmMain", "settings host", "given");
}

MainWindow::ProgramEnd &frmMain::programEnd() const
{
    return Common::RequiredSeam(end_, "frmMain", "program end", "given");
}

Common::PlayerState &frmMain::playerState() const
{
    return Common::RequiredSeam(player_, "frmMain", "player state", "given");
}

void frmMain::setTray(mSystray::Tray *tray)
{
    if (tray_)
        QObject::disconnect(tray_, nullptr, this, nullptr);
    tray_ = tray;
    if (tray)
        QObject::connect(tray, &mSystray::Tray::iconMessage, this, [this](int code) { chkMsg_MouseMove(code); });
}

mSystray::Tray &frmMain::tray() const { return Common::RequiredSeam(tray_.data(), "frmMain", "tray", "given"); }

void frmMain::setProgramState(Common::ProgramState *state)
{
    program_ = state;
    Common::setHideTimer(state ? &Timer9 : nullptr, state);
}

Common::ProgramState &frmMain::programState() const
{
    return Common::RequiredSeam(program_, "frmMain", "program state", "given");
}

void frmMain::requireServices() const
{
    timesHost();
    settingsHost();
    programEnd();
    playerState();
    programState();
}

void frmMain::OpenApp()
{
    if (programState().Closing)
        return;
    Common::WriteLog(QStringLiteral("OpenApp"));
    Common::RunStep("frmMain", [&] { HelpLinkURL = settingsHost().mirrorSite() + QStringLiteral("/Qorvi.htm"); });
    reopening_ = !isVisible();
    Common::RunStep("frmMain", [&] { setWindowState(windowState() & ~Qt::WindowMinimized); });
    Common::RunStep("frmMain", [&] {
        if (ClockParent > 0 && EmbeddedClock)
            return; // the clock shown already stays
        EmbeddedClock = new frmClock(hub_);
        EmbeddedClock->setHeld(!onScreen());
        EmbeddedClock->setAutoupdate(true);
        clockHome_ = EmbeddedClock->picClock->parentWidget();
        EmbeddedClock->picClock->setParent(Picture3);
        EmbeddedClock->picClock->setGeometry(Picture3->rect());
        EmbeddedClock->picClock->show();
        ClockParent = 1;
    });
    Common::RunStep("frmMain", [&] {
        setVisible(true);
        show();
        if (reopening_ && windowHandle())
            windowHandle()->installEventFilter(this); // its first exposure ends the reopening
    });
    Common::RunStep("frmMain", [&] {
        setWindowState(Qt::WindowNoState);
        hub_.doEvents();
    });
    Common::RunStep("frmMain", [&] { Slider1->setFocus(); });
    Common::RunStep("frmMain", [&] { Timer7.setEnabled(true); });
    Common::RunStep("frmMain", [&] {
        timesHost().updateTimeLeft();
        TrayTipTime = Platform::clock().now();
    });
    Common::RunStep("frmMain", [&] {
        // the time left by the icon; the window itself shows it where there is no tray
        tray().SetTrayIcon(mSystray::NIM_MODIFY, chkMsg, windowIcon(), TrayTipText, fCaption->text(), TrayTipText,
                           mSystray::NIIF_WARNING, tray().TrayHostPresent() ? 21 : 21 & ~mSystray::NIF_INFO, 5000);
    });
    Common::RunStep("frmMain", [&] { checkTipOnce(); });
    Common::RunStep("frmMain", [&] {
        raise();
        activateWindow();
    });
    RefreshOpeners();
}

void frmMain::returnClock()
{
    if (ClockParent > 0) {
        if (EmbeddedClock) {
            EmbeddedClock->picClock->hide();
            EmbeddedClock->picClock->setParent(clockHome_ ? clockHome_.data() : EmbeddedClock.data());
            delete EmbeddedClock.data();
        }
        ClockParent = 0;
    }
}

void frmMain::imgMinimize_Click()
{
    reopening_ = false;
    Common::RunStep("frmMain", [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<frmBalloon *>(w))
                b->close();
    });
    Common::RunStep("frmMain", [&] {
        if (ClockParent > 0) {
            returnClock();
            Common::HideForm(this);
            Common::ShowForm(this);
        }
    });
    Common::RunStep("frmMain", [&] {
        setWindowState(windowState() | Qt::WindowMinimized);
        // the window system confirms the state later; take its answer now, not at the next show
        hub_.doEvents();
    });
    Form_Resize();
}

void frmMain::imgClose_Click() { Unload(MainWindow::FromCode); }

void frmMain::Form_Resize()
{
    if (programState().Closing)
        return;
    if (!MinimisedState())
        return;
    SohourTime = false;
    hide();
    // the window manager's minimise passes by imgMinimize_Click: the clock goes back here, or
    // the next OpenApp would embed a second one beside it
    returnClock();
    Timer7.setEnabled(false);
}

void frmMain::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange) {
        if (reopening_ && e->spontaneous() && MinimisedState()) {
            // The window manager took in iconified the window OpenApp is bringing out of hiding:
            // on X11 leaving the minimised state maps a hidden window before its iconic hint from
            // the last putting away is cleared, and the window manager may read the old hint.
            // The hint is normal by now, so asking once more for the normal state shows it.
            reopening_ = false;
            setWindowState(windowState() & ~Qt::WindowMinimized);
            return;
        }
        Form_Resize();
    }
}

bool frmMain::onScreen() const { return onScreen_ && onScreen_->seen(); }

void frmMain::holdWhileUnseen()
{
    const bool held = !onScreen();
    Timer7.setHeld(held);
    Timer3.setHeld(held);
    if (EmbeddedClock)
        EmbeddedClock->setHeld(held);
}

void frmMain::Timer9_Timer()
{
    Common::RunStep("frmMain", [&] {
        if (!MinimisedState() && isVisible()) {
            Timer9.setEnabled(false);
            return;
        }
        hide();
        setWindowState(Qt::WindowNoState);
        hub_.doEvents();
        setWindowState(Qt::WindowMinimized);
        setVisible(true);
        hub_.doEvents();
        hide();
    });
    Timer9.setEnabled(false);
}

bool frmMain::Unload(int mode)
{
    if (unloading_)
        return true;
    const MainWindow::UnloadDecision d = MainWindow::QueryUnload(mode, programState().Closing);
    if (d.cancel) {
        if (d.putAway)
            imgMinimize_Click();
        return false;
    }
    Form_Unload();
    return true;
}

void frmMain::closeEvent(QCloseEvent *e)
{
    if (unloading_) {
        e->accept();
        return;
    }
    // a close from the window system (its close button, Alt+F4) is the control menu's
    const int mode = e->spontaneous() ? MainWindow::ControlMenu : MainWindow::FromCode;
    e->ignore();
    Unload(mode);
}

void frmMain::Timer2_Timer()
{
    if (programEnd().stopRequested()) {
        Unload(MainWindow::TaskManager);
        return;
    }
    if (programState().Closing)
        Unload(MainWindow::FromCode);
}

void frmMain::Form_Unload()
{
    unloading_ = true;
    // the program ends: waits still running (perhaps the ones this unload runs inside) end at
    // once, and requests still queued are dropped rather than served against closed databases
    hub_.endWaits();
    shutdownTrace.clear();
    const auto step = [this](const char *name, const std::function<void()> &fn) {
        shutdownTrace << QString::fromLatin1(name);
        Common::RunStep("frmMain", fn);
    };
    step("timers", [this] {
        Timer3.setEnabled(false);
        Timer2.setEnabled(false);
        programEnd().stopTimers();
        Timer7.setEnabled(false);
    });
    step("tray icon", [this] { RemoveTrayIcon(); });
    step("player", [this] { programEnd().stopPlayer(); });
    step("mixer", [this] { programEnd().closeMixer(); });
    step("windows", [this] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w == this || qobject_cast<QMenu *>(w) || w->parentWidget())
                continue;
            Common::RunStep("frmMain", [w] { w->close(); });
        }
    });
    // the connections close after the windows: a window's unload may still read the database
    // (the settings window putting back an unapplied country)
    step("databases", [this] { programEnd().closeDatabases(); });
    step("mailslot", [this] { programEnd().closeMailslot(); });
    step("events", [this] { hub_.doEvents(); });
    Timer9.setEnabled(false);
    hide();
    emit unloaded();
    step("end", [this] { programEnd().endProcess(); });
}

// ---- mouse --------------------------------------------------------------------------------------

bool frmMain::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::Expose && o == windowHandle()) {
        if (windowHandle()->isExposed())
            reopening_ = false;
        return false;
    }
    auto *me = dynamic_cast<QMouseEvent *>(e);
    if (o == Occasions && e->type() == QEvent::MouseButtonPress && me->button() == Qt::LeftButton) {
        return true; // a link: its press starts no drag of the window
    } else if (o == Occasions && e->type() == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton) {
        runCommand(QStringLiteral("Occasions"));
        return true;
    } else if (o == Image1 && e->type() == QEvent::MouseMove) {
        // resting on the picture holds the show; moving anywhere else on the window lets it go
        SlideshowRunning = false;
        Image1->setToolTip(Common::CurrentInterface().OpArabic
                               ? QStringLiteral("الصورة مثبتة، حرك الفأرة بعيدا لتحريرها")
                               : QStringLiteral("Pictue Paused, move mouse away to release"));
        return true;
    } else if ((o == Image2 || o == Image3) && e->type() == QEvent::MouseButtonRelease
               && me->button() == Qt::LeftButton) {
        Common::RunStep("frmMain", [this] { openers_.open(QStringLiteral("mnMute_Click")); });
        return true;
    } else if (o == Frame2 && e->type() == QEvent::MouseButtonDblClick) {
        timesHost().readDatabase();
        return true;
    }
    return SkinnedWindow::eventFilter(o, e); // the title pictures
}

void frmMain::mouseMoveEvent(QMouseEvent *e)
{
    SlideshowRunning = true;
    if (Image1 && !Image1->toolTip().isEmpty())
        Image1->setToolTip(QString());
    try {
        SkinnedWindow::mouseMoveEvent(e);
    } catch (const std::exception &ex) {
        Common::ShowMsgBox(QString::fromUtf8(ex.what()), 0, QString());
    }
}

void frmMain::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::RightButton)
        Common::RunStep("frmMain", [&] { PopupSysMenu(); });
    else
        SkinnedWindow::mousePressEvent(e);
}

// ---- what the scheduler shows -------------------------------------------------------------------

void frmMain::SetCaptionSuffix(bool sqlServer)
{
    fCaption->setText(fCaption->text() + (sqlServer ? QStringLiteral(" (SQL)") : QStringLiteral(" ( MDB )")));
}

void frmMain::paintEvent(QPaintEvent *e)
{
    SkinnedWindow::paintEvent(e);
    // the title bar is the body's own green, set off by a thin gold line
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xC9, 0xB0, 0x5A, 120), 1));
    p.drawLine(8, 30, width() - 8, 30);
}
