// The main window's pop-up menu: its items, their captions in the language shown, and which of
// them (and of the buttons) can open their window now.
#include "mainwindow/windows/frmmain.h"
#include "mainwindow/windows/frmmainparts.h"

#include "mainwindow/closing.h"
#include "mainwindow/menutables.h"
#include "mainwindow/openers.h"
#include "mainwindow/startupchecks.h"
#include "mainwindow/traymessages.h"
#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOptionMenuItem>

#include <algorithm>

using namespace MainWindowParts;

namespace MainWindowParts {

// The target each button and menu item opens or runs; "" for the window's own commands.
namespace {
// Ties names of buttons and menu items to the key they open, and builds, draws and refreshes the
// pop-up menu from the rows of MenuItems. buildMenu must run first: it fills the menu hash, keyed
// by item name, which the captioning, enabling and check marks then look up. Before each showing,
// RefreshOpeners enables an entry only if openers_ has its target, and SetMenuCaptions sets texts
// and direction. That direction also decides whether the menu's style draws the caption itself. A
// click travels from the action to onMenu, which handles a few names itself and passes the rest to
// runCommand.
const QHash<QString, QString> &Targets()
{
    using namespace Qt::StringLiterals;
    // Built on the first call and only read afterwards. A name may stand here once: of two pairs
    // with the same key the later would win. Several names may share a target, so cmdQuran and
    // mSearchQuran are enabled and disabled together.
    static const QHash<QString, QString> t = {
        {u"cmdHadeeth"_s, u"frmHadeeth"_s},
        {u"mnHaddeth"_s, u"frmHadeeth"_s},
        {u"cmdIjaz"_s, u"frmMiracle"_s},
        {u"mVIjaz"_s, u"frmMiracle"_s},
        {u"mLIjaz"_s, u"frmMiracle"_s},
        {u"cmdVideo"_s, u"frmVideo"_s},
        {u"mVideo"_s, u"frmVideo"_s},
        // the button tests for the lecture content first; the menu entry opens the browser as it is
        {u"Command1"_s, u"frmListen"_s},
        {u"mLectures"_s, u"frmListenBrowser"_s},
        {u"cmdQuran"_s, u"frmQuran"_s},
        {u"mSearchQuran"_s, u"frmQuran"_s},
        {u"cmdRead"_s, u"frmHolyQuran"_s},
        {u"mHolyQuran"_s, u"frmHolyQuran"_s},
        {u"cmdRadio"_s, u"frmRadio"_s},
        {u"mRadio"_s, u"frmRadio"_s},
        {u"cmdOptions"_s, u"frmSetup"_s},
        {u"mnOptions"_s, u"frmSetup"_s},
        {u"cmdCID"_s, u"frmCID"_s},
        {u"cID"_s, u"frmCID"_s},
        {u"cmdDB"_s, u"frmDB"_s},
        {u"mnDatabase"_s, u"frmDB"_s},
        {u"cmdUpgrade"_s, u"UpgradeClick"_s},
        {u"mnCheckUpgrade"_s, u"UpgradeClick"_s},
        {u"mnMute"_s, u"mnMute_Click"_s},
        {u"cmdMute"_s, u"mnMute_Click"_s},
        {u"cmdSMSEmail"_s, u"frmEmailSMS"_s},
        {u"mEmailSMS"_s, u"frmEmailSMS"_s},
        {u"cmdDictionary"_s, u"frmDictionary"_s},
        {u"mDictionary"_s, u"frmDictionary"_s},
        {u"cmdStories"_s, u"frmStories"_s},
        {u"mStories"_s, u"frmStories"_s},
        {u"cmdQibleh"_s, u"frmGIS"_s},
        {u"mnQibla"_s, u"frmGIS"_s},
        {u"cmdRuruz"_s, u"frmRuruz"_s},
        {u"cmdDozadeTimes"_s, u"frmList"_s},
        {u"mTimes"_s, u"frmList"_s},
        {u"cmdCal"_s, u"frmCalendar"_s},
        {u"mCalendar"_s, u"frmCalendar"_s},
        {u"mHijriCheck"_s, u"AdjustHijri"_s},
        {u"mOnTop"_s, u"mOnTop_Click"_s},
        {u"mnReadQuran"_s, u"ReadQuranRandom"_s},
        {u"mDoaa"_s, u"cmdDoaa_Click"_s},
        {u"mInstallCert"_s, u"InstallCertificate"_s},
        {u"mFixStart"_s, u"FixShortcuts"_s},
        {u"mFixIE"_s, u"FixIE"_s},
        {u"mCitySetup"_s, u"frmCitySetup"_s},
        {u"mDirectSMS"_s, u"frmDirectSMS"_s},
        {u"mEvaluate"_s, u"frmOpenion"_s},
        {u"mnAdjustTime"_s, u"CheckTime_Click"_s},
        {u"mMissingFiles"_s, u"CheckMissingFiles"_s},
        {u"mTips"_s, u"frmTips"_s},
        {u"mAbout"_s, u"frmAbout"_s},
        {u"mArabic"_s, u"frmArabicWinXP"_s},
        {u"mShowOTM"_s, u"mShowOTM_Click"_s},
        {u"mAzkar"_s, u"Azkar"_s},
        {u"Occasions"_s, u"frmEvents"_s},
    };
    return t;
}

} // namespace

// A name without a row gives an empty string, which RefreshOpeners takes as "leave its enabled
// state alone".
QString targetOf(const QString &name) { return Targets().value(name); }

} // namespace MainWindowParts

namespace {

// The desktop style mirrors a right-to-left menu's check marks and arrows but leaves each caption
// at the left edge, far from its check box: the caption goes to the right, beside it.
class ReadingSideMenuStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    // Draws a right-to-left item in two passes: the base style paints everything but the caption,
    // then the caption is painted over it. Separators, items without text and left-to-right menus
    // go to the base style unchanged.
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *p, const QWidget *w) const override
    {
        // The cast gives null for an option of another kind, so it is tested before any field is
        // read.
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        if (element != CE_MenuItem || !item || item->direction != Qt::RightToLeft || item->text.isEmpty()
            || item->menuItemType == QStyleOptionMenuItem::Separator) {
            QProxyStyle::drawControl(element, option, p, w);
            return;
        }
        // The option is const, so the text is cleared in a copy; the background, check mark and
        // arrow still come from the base style.
        QStyleOptionMenuItem blank(*item);
        blank.text.clear();
        QProxyStyle::drawControl(element, &blank, p, w);
        // the check column stands at the right: the caption ends a margin short of it
        const int checkColumn = std::max(item->maxIconWidth, 20) + 4;
        const int arrowColumn = item->menuItemType == QStyleOptionMenuItem::SubMenu ? 16 : 4;
        // With no icons the check column is 20 + 4 = 24, so 27 pixels are kept free at the right.
        // A submenu row 200 wide from x = 0 then has its caption in the 157 pixels from x = 16.
        const QRect text = item->rect.adjusted(arrowColumn, 0, -(checkColumn + 3), 0);
        p->save();
        QFont font = item->font;
        // The base style was given no text to embolden, so the default item, mShow, gets its bold
        // face here.
        if (item->menuItemType == QStyleOptionMenuItem::DefaultItem)
            font.setBold(true);
        p->setFont(font);
        const bool selected = item->state & State_Selected;
        const bool enabled = item->state & State_Enabled;
        // AlignAbsolute keeps "right" meaning right; otherwise Qt would swap the sides for a
        // right-to-left painter. Only the part before a tab is drawn, since Qt puts a shortcut's
        // text after it.
        drawItemText(p, text,
                     Qt::AlignVCenter | Qt::AlignRight | Qt::AlignAbsolute | Qt::TextShowMnemonic | Qt::TextSingleLine,
                     item->palette, enabled, item->text.section(u'\t', 0, 0),
                     selected && enabled ? QPalette::HighlightedText : QPalette::Text);
        p->restore();
    }
};

} // namespace

// Rows are taken in table order, so a submenu's row must come before its children's: a parent not
// met yet sends the child to the top level.
void frmMain::buildMenu()
{
    SysMenu = new QMenu(this);
    SysMenu->setObjectName(QStringLiteral("SysMenu"));
    auto *readingSide = new ReadingSideMenuStyle;
    // setStyle does not take ownership, so the menu is made the parent and the style is deleted
    // with it.
    readingSide->setParent(SysMenu);
    SysMenu->setStyle(readingSide);
    QHash<QString, QMenu *> submenus;
    for (const MainWindow::MenuItem &item : MainWindow::MenuItems()) {
        QMenu *host = item.parent.isEmpty() ? SysMenu : submenus.value(item.parent, SysMenu);
        // A separator is not entered in the menu hash, so lookups by its name give null.
        if (item.english == QLatin1String("-")) {
            QAction *s = host->addSeparator();
            s->setObjectName(item.name);
            continue;
        }
        // A row is a submenu when another row names it as parent; there is no flag for it in the
        // table.
        const bool isSubmenu = std::any_of(MainWindow::MenuItems().begin(), MainWindow::MenuItems().end(),
                                           [&](const MainWindow::MenuItem &m) { return m.parent == item.name; });
        QAction *a;
        if (isSubmenu) {
            QMenu *sub = host->addMenu(item.english);
            // A widget's style does not pass to its children, so each submenu is handed the same
            // one.
            sub->setStyle(readingSide);
            submenus.insert(item.name, sub);
            // The submenu's own action goes into the hash, so it is captioned and enabled like a
            // plain item.
            a = sub->menuAction();
        } else {
            a = host->addAction(item.english);
            // The lambda keeps its own copy of the name, as it runs long after this loop.
            const QString name = item.name;
            connect(a, &QAction::triggered, this, [this, name] { onMenu(name); });
        }
        a->setObjectName(item.name);
        menu.insert(item.name, a);
    }
    // These lookups are used without a null test: the table must keep a row for each of the five
    // names. Qt flips a checkable item's mark on a click before triggered reaches onMenu.
    menu.value(QStringLiteral("mAzkar"))->setCheckable(true);
    menu.value(QStringLiteral("mStop"))->setCheckable(true);
    menu.value(QStringLiteral("mOnTop"))->setCheckable(true);
    menu.value(QStringLiteral("mnMute"))->setCheckable(true);
    menu.value(QStringLiteral("mnReadQuran"))->setCheckable(true);
    SysMenu->setDefaultAction(menu.value(QStringLiteral("mShow")));
    connect(SysMenu, &QMenu::aboutToShow, this, [this] { RefreshOpeners(); });
}

void frmMain::RefreshOpeners()
{
    // Entries without a target, such as mShow and mExit, keep the state they have.
    for (auto it = buttons.begin(); it != buttons.end(); ++it) {
        const QString t = targetOf(it.key());
        if (!t.isEmpty())
            it.value()->setEnabled(openers_.has(t));
    }
    for (auto it = menu.begin(); it != menu.end(); ++it) {
        const QString t = targetOf(it.key());
        if (!t.isEmpty())
            it.value()->setEnabled(openers_.has(t));
    }
    // a submenu stays usable while any of its items is
    for (const MainWindow::MenuItem &item : MainWindow::MenuItems()) {
        // Submenus come after the plain items because their state is worked out from their
        // children's. Separators are left out of the count, as they are enabled by default and
        // would keep an otherwise dead submenu open.
        QAction *a = menu.value(item.name);
        if (a && a->menu()) {
            bool any = false;
            for (QAction *c : a->menu()->actions())
                any = any || (!c->isSeparator() && c->isEnabled());
            a->setEnabled(any);
        }
    }
}

// Names tested here never reach runCommand, even when the target table has a row for them; for
// those the row still decides whether the item is enabled.
void frmMain::onMenu(const QString &name)
{
    if (name == QLatin1String("mShow"))
        OpenApp();
    else if (name == QLatin1String("mExit"))
        mExit_Click();
    else if (name == QLatin1String("mStop"))
        mStop_Click();
    else if (name == QLatin1String("mnDatabase"))
        cmdDB_Click();
    else if (name == QLatin1String("mnCheckUpgrade")) {
        UpgradeRequested = true; // the online services' 1.5-second tick takes it
        // The item is enabled by the target UpgradeClick but opens under this other name, with the
        // flag already set.
        openers_.open(QStringLiteral("UpgradeRequested"));
    } else
        runCommand(name);
}

void frmMain::PopupSysMenu()
{
    SetMenuCaptions();
    RefreshOpeners();
    // popup returns at once, and the choice arrives later through onMenu. Qt places the menu so
    // that mShow lies at the cursor, where the screen allows.
    SysMenu->popup(QCursor::pos(), menu.value(QStringLiteral("mShow")));
}

// Also run by Form_Paint at each showing of the window, so a language switch, which hides and
// shows it, renews the menu too.
void frmMain::SetMenuCaptions()
{
    const bool en = english();
    for (const MainWindow::MenuItem &item : MainWindow::MenuItems()) {
        // Rows not marked for recaptioning keep the text they have.
        if (!item.recaption)
            continue;
        if (QAction *a = menu.value(item.name))
            a->setText(MainWindow::MenuCaption(item, en));
    }
    // the submenus are windows of their own: the menu's direction does not reach them by itself
    const Qt::LayoutDirection direction = en ? Qt::LeftToRight : Qt::RightToLeft;
    SysMenu->setLayoutDirection(direction);
    // findChildren searches all depths, so nested submenus are turned as well.
    for (QMenu *sub : SysMenu->findChildren<QMenu *>())
        sub->setLayoutDirection(direction);
}
