#include "calendar/windows/frmevents.h"

#include "calendar/windows/skin.h"
#include "core/common.h"
#include "core/runstep.h"
#include "core/uistate.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "core/windows/moveform.h"
#include "platform/system/clock.h"
#include "platform/system/fonts.h"
#include "platform/windows/twips.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>

namespace {

QPointer<frmEvents> g_events;

} // namespace

frmEvents *frmEvents::instance()
{
    return g_events;
}

frmEvents *frmEvents::Open(Calendar::CalendarHost &host, const Calendar::OccasionSource &occasions,
                           const Common::ProgramState &state)
{
    if (state.Closing)
        return nullptr;
    if (!g_events)
        g_events = new frmEvents(host, occasions);
    Common::ShowForm(g_events);
    return g_events;
}

frmEvents::frmEvents(Calendar::CalendarHost &host, const Calendar::OccasionSource &occasions, QWidget *parent)
    : QWidget(parent), host_(host), occasions_(occasions)
{
    setObjectName(QStringLiteral("frmEvents"));
    setWindowTitle(QStringLiteral("Events"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("Tag", QStringLiteral("Arabic"));
    setLayoutDirection(Qt::RightToLeft);
    Platform::FontDesc design;
    design.name = QStringLiteral("Tahoma");
    design.charset = Platform::ArabicCharset;
    setFont(Platform::toQFont(design));
    setFixedSize(Platform::twipsToPixels(WidthTwips), Platform::twipsToPixels(HeightTwips));
    setMouseTracking(true);
    if (!g_events)
        g_events = this;

    fCaption = new QLabel(QStringLiteral("Islamic Events"), this);
    fCaption->setObjectName(QStringLiteral("fCaption"));
    fCaption->setGeometry(Platform::twipsRect(120, 30, 1680, 330)); // as wide as its text
    fCaption->setProperty("Tag", QStringLiteral("Islamic Events"));
    Platform::FontDesc captionFont;
    captionFont.name = QStringLiteral("Arial");
    captionFont.size = 9.75;
    captionFont.italic = true;
    fCaption->setFont(Platform::toQFont(captionFont));
    fCaption->setStyleSheet(QStringLiteral("color:#F4E7B0"));
    fCaption->setToolTip(QStringLiteral(" Islamic Events"));
    fCaption->setMouseTracking(true);

    Image5 = Common::TitleButtonImage(true, true, CalendarSkin::TitleColors);
    Image8 = Common::TitleButtonImage(true, false, CalendarSkin::TitleColors);
    Image6 = Common::TitleButtonImage(false, true, CalendarSkin::TitleColors);
    Image9 = Common::TitleButtonImage(false, false, CalendarSkin::TitleColors);
    const auto picture = [this](const char *name, double left, const QImage &img, const QString &tip) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(QRect(Platform::twipsToPixels(left), 4, 18, 18));
        l->setPixmap(QPixmap::fromImage(img));
        l->setToolTip(tip);
        l->installEventFilter(this);
        return l;
    };
    imgMinimize = picture("imgMinimize", 5160, Image9, QStringLiteral(" Minimize"));
    imgClose = picture("imgClose", 5520, Image8, QStringLiteral(" Close"));

    list1 = new QTreeWidget(this);
    list1->setObjectName(QStringLiteral("list1"));
    list1->setGeometry(Platform::twipsRect(40, 400, 5880, 3135));
    list1->setRootIsDecorated(false);
    list1->setUniformRowHeights(true);
    list1->setAllColumnsShowFocus(true);
    list1->setSelectionBehavior(QAbstractItemView::SelectRows);
    list1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont listFont(QStringLiteral("Tahoma"));
    listFont.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"), QStringLiteral("Amiri")});
    listFont.setPointSizeF(8.25);
    list1->setFont(listFont);
    list1->setColumnCount(4);
    struct Column {
        const char *arabic, *english;
        int widthTwips;
    };
    const Column columns[4] = {{"", "", 0}, {"المناسبة", "Occasion", 3000}, {"تاريخ هجري", "Hijri Date", 1250},
                               {"تـاريخ ميلادي", "Greg Date", 1250}};
    QTreeWidgetItem *header = list1->headerItem();
    for (int i = 0; i < 4; ++i) {
        header->setText(i, QString::fromUtf8(columns[i].arabic));
        header->setData(i, Qt::UserRole, QString::fromUtf8(columns[i].english));
        header->setTextAlignment(i, Qt::AlignCenter);
        list1->setColumnWidth(i, Platform::twipsToPixels(columns[i].widthTwips));
    }
    list1->header()->setStretchLastSection(true);
    list1->header()->setSectionsMovable(false);
    list1->header()->setMinimumSectionSize(0);
    list1->setColumnHidden(0, true); // the item text is always empty

    Common::RunStep("frmEvents", [this] { Common::ApplyUserFonts(this, true); });
}

frmEvents::~frmEvents()
{
    if (g_events == this)
        g_events = nullptr;
}

void frmEvents::FillList()
{
    const bool arabic = host_.OpArabic();
    const QList<Calendar::OccasionRow> rows =
        Calendar::NextOccasions(occasions_.Occasions(), Platform::clock().now().date(), arabic);
    const Qt::Alignment side = (arabic ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::AlignAbsolute;
    list1->setUpdatesEnabled(false);
    list1->clear();
    list1->setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    QList<QTreeWidgetItem *> items;
    for (const Calendar::OccasionRow &r : rows) {
        auto *item = new QTreeWidgetItem;
        item->setText(1, r.name);
        item->setText(2, r.hijriText);
        item->setText(3, r.gregText);
        item->setTextAlignment(1, side);
        item->setTextAlignment(2, side);
        item->setTextAlignment(3, Qt::AlignCenter);
        items << item;
    }
    list1->addTopLevelItems(items);
    list1->setUpdatesEnabled(true);
}

void frmEvents::Form_Paint()
{
    paintQueued_ = false;
    Common::RunStep("frmEvents", [this] {
        if (isMinimized())
            return;
        const bool arabic = host_.OpArabic();
        if (arabic && Common::FormTag(this) != QLatin1String("Arabic"))
            Common::SwitchLanguage(this, QStringLiteral("Arabic"));
        if (!arabic && Common::FormTag(this) != QLatin1String("English"))
            Common::SwitchLanguage(this, QStringLiteral("English"));
    });
    Common::RunStep("frmEvents", [this] { FillList(); });
}

void frmEvents::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!paintQueued_) {
        paintQueued_ = true;
        QTimer::singleShot(0, this, &frmEvents::Form_Paint);
    }
}

void frmEvents::paintEvent(QPaintEvent *)
{
    // a repaint in another language than the interface's refills the list, right after the
    // paint (controls cannot change inside it); an ordinary repaint changes nothing
    const bool arabic = host_.OpArabic();
    const QString tag = Common::FormTag(this);
    if (!paintQueued_ && ((arabic && tag != QLatin1String("Arabic")) || (!arabic && tag != QLatin1String("English")))) {
        paintQueued_ = true;
        QTimer::singleShot(0, this, &frmEvents::Form_Paint);
    }
    CalendarSkin::paint(this);
}

void frmEvents::closeEvent(QCloseEvent *e)
{
    if (g_events == this)
        g_events = nullptr;
    Common::RestartHideTimer();
    e->accept();
}

bool frmEvents::eventFilter(QObject *o, QEvent *e)
{
    if (Common::TitleButtonEvent({imgClose, imgMinimize, Image5, Image8, Image6, Image9}, o, e, [this] { close(); },
                                 [this] {
                                     Common::RunStep("frmEvents",
                                                     [this] { setWindowState(windowState() | Qt::WindowMinimized); });
                                 }))
        return true;
    return QWidget::eventFilter(o, e);
}

void frmEvents::mouseMoveEvent(QMouseEvent *e)
{
    MoveForm::FormMouseMove(this, e->buttons());
}

void frmEvents::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        MoveForm::FormMouseMove(this, e->buttons());
}
