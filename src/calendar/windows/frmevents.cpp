/*
 * Shows one window listing Islamic occasions with their Hijri and Gregorian dates. Open reuses the
 * registered window or builds one, and the constructor lays out a four-column tree without any
 * rows. Rows arrive through Form_Paint, which first matches the captions to the host's language
 * and then has FillList rebuild the tree from the occasion source and today's date. The host and
 * the source are held by reference, so both must outlive the window.
 */
#include "calendar/windows/frmevents.h"

#include "core/common.h"
#include "core/runstep.h"
#include "core/uistate.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "core/windows/moveform.h"
#include "core/windows/windowregistry.h"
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

frmEvents *frmEvents::instance() { return Common::windows().find<frmEvents>(); }

frmEvents *frmEvents::Open(Calendar::CalendarHost &host, const Calendar::OccasionSource &occasions,
                           const Common::ProgramState &state)
{
    if (state.Closing)
        return nullptr;
    // A window that is already registered is shown again, and the host and occasions passed to
    // this call are then ignored.
    frmEvents *w = Common::windows().find<frmEvents>();
    if (!w) {
        w = new frmEvents(host, occasions);
        Common::windows().keep(w);
    }
    Common::ShowForm(w);
    return w;
}

frmEvents::frmEvents(Calendar::CalendarHost &host, const Calendar::OccasionSource &occasions, QWidget *parent)
    : SkinnedWindow({.name = QStringLiteral("frmEvents"),
                     .title = QStringLiteral("Events"),
                     .size = TwipsSize(WidthTwips, HeightTwips),
                     .paintOnShow = true,
                     .deleteOnClose = true,
                     .rightToLeft = true},
                    parent),
      host_(host),
      occasions_(occasions)
{
    followHost([&host] { return host.OpArabic(); });
    // Covers a window constructed directly instead of through Open; one that is already registered
    // keeps its place.
    if (!Common::windows().find<frmEvents>())
        Common::windows().keep<frmEvents>(this);

    Platform::FontDesc captionFont;
    captionFont.name = QStringLiteral("Arial");
    captionFont.size = 9.75;
    captionFont.italic = true;
    addCaption(QStringLiteral("Islamic Events"), Platform::twipsRect(120, 30, 1680, 330), // as wide as its text
               Platform::toQFont(captionFont));
    addTitleButtons(QRect(Platform::twipsToPixels(5520), 4, 18, 18), QRect(Platform::twipsToPixels(5160), 4, 18, 18),
                    Common::BlueTitleColors());
    setSkin(Common::CalendarSkin());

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
    // Column 0 is an unused placeholder, so the data starts at column 1. The visible widths add up
    // to 3000 + 1250 + 1250 = 5500 twips in a list 5880 wide, and the stretched last section takes
    // up the remainder.
    const Column columns[4] = {{"", "", 0},
                               {"المناسبة", "Occasion", 3000},
                               {"تاريخ هجري", "Hijri Date", 1250},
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

    // Comes last because the list must already exist when the fonts are applied to the window.
    Common::RunStep("frmEvents", [this] { Common::ApplyUserFonts(this, true); });
}

// Also covers a window destroyed without passing through closeEvent.
frmEvents::~frmEvents() { Common::ForgetWindow(this); }

void frmEvents::FillList()
{
    // Read once, so the occasion texts, the alignment and the layout direction of one fill all use
    // the same language.
    const bool arabic = host_.OpArabic();
    const QList<Calendar::OccasionRow> rows =
        Calendar::NextOccasions(occasions_.Occasions(), Platform::clock().now().date(), arabic);
    // Qt mirrors left and right in a right-to-left layout; AlignAbsolute stops that, so Arabic
    // text really sits at the right edge.
    const Qt::Alignment side = (arabic ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::AlignAbsolute;
    list1->setUpdatesEnabled(false);
    list1->clear();
    list1->setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    // The items have no parent while they are collected; addTopLevelItems hands them all to the
    // tree, which then owns them and deletes them at the next clear.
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
    Common::RunStep("frmEvents", [this] {
        // Leaves only this step: a minimised window skips the language switch, but its list is
        // still refilled below.
        if (isMinimized())
            return;
        const bool arabic = host_.OpArabic();
        if (arabic && Common::FormTag(this) != QLatin1String("Arabic"))
            Common::SwitchLanguage(this, QStringLiteral("Arabic"));
        if (!arabic && Common::FormTag(this) != QLatin1String("English"))
            Common::SwitchLanguage(this, QStringLiteral("English"));
    });
    // Runs after the language step and regardless of whether the language changed, so the dates
    // are also recalculated from the current day.
    Common::RunStep("frmEvents", [this] { FillList(); });
}

void frmEvents::closeEvent(QCloseEvent *e)
{
    // Forgotten at the start of closing, not just in the destructor, so a later Open builds a new
    // window instead of finding one that is on its way out.
    Common::ForgetWindow(this);
    Common::RestartHideTimer();
    e->accept();
}
