#include "core/common.h"
#include "core/helpers/folderlink.h"
#include "core/msgbox.h"
#include "core/programstate.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "core/windows/mbox.h"
#include "core/uistate.h"
#include "core/windows/windowkit.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/system/timerhub.h"
#include "platform/windows/modal.h"
#include "platform/windows/picturebox.h"
#include "support/mainwindowlink.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QTimer>
#include <QUrl>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Prepared {
    frmMBox box;
    Prepared(int scheme, int buttons, int icon, const QString &prompt = QStringLiteral("Hello"), bool arabic = false)
    {
        Common::setInterface({arabic, !arabic, false, false});
        box.Form_Load();
        box.Setup(prompt, scheme, buttons, icon, QStringLiteral("Title"), -1);
        box.FormPaint();
    }
    ~Prepared() { Common::setInterface({}); }
};

QRgb px(const QImage &img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }

// Runs MBox with a script that acts on the open box once it is up.
int runBox(int buttons, const QVariant &interval, std::function<void(frmMBox *)> script)
{
    Platform::setShowModalsHeadless(true);
    QTimer::singleShot(0, [script] {
        auto *box = qobject_cast<frmMBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        script(box);
    });
    const int r = MBoxMod::MBox(QStringLiteral("Question?"), 7, buttons, 9, QString(), interval);
    Platform::setShowModalsHeadless(false);
    return r;
}

// the program's state the installed window kit reads; it outlives every test
Common::ProgramState program;

} // namespace

TEST(MBox, ButtonPlacesFollowTheSetAndTheLanguage)
{
    struct Case {
        int set;
        bool arabic;
        double lefts[3];
        bool shown[3];
    } cases[] = {
        {0, false, {115.5, -1, -1}, {true, false, false}},    {4, false, {71.5, 159.5, -1}, {true, true, false}},
        {5, false, {33.5, 115.5, 197.5}, {true, true, true}}, {5, true, {197.5, 115.5, 33.5}, {true, true, true}},
        {99, false, {115.5, -1, -1}, {true, false, false}},
    };
    for (const Case &c : cases) {
        Prepared p(7, c.set, 2, QStringLiteral("x"), c.arabic);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(testing::Message() << "set " << c.set << " arabic " << c.arabic << " button " << i);
            EXPECT_EQ(p.box.But1[i]->isVisibleTo(&p.box), c.shown[i]);
            if (c.shown[i]) {
                EXPECT_DOUBLE_EQ(Common::ControlLeft(p.box.But1[i]), c.lefts[i]);
                EXPECT_EQ(p.box.But1[i]->y(), 117);
            }
        }
        EXPECT_EQ(Common::FormTag(&p.box), c.arabic ? QStringLiteral("Arabic") : QStringLiteral("English"));
        EXPECT_EQ(p.box.Image1->x(), c.arabic ? 27 : 248);
        // captions stay the English ones in both languages
        EXPECT_EQ(p.box.Label1[0]->text(), MBoxMod::ButtonSet(c.set)[0]);
        if (c.arabic) {
            EXPECT_EQ(Common::ControlAlignment(p.box.Label2), 1);
        }
    }
}

TEST(MBox, SchemeGradientFrameAndEdges)
{
    Prepared p(7, 0, 9);
    const QImage &bar = p.box.Pic1->image();
    EXPECT_EQ(p.box.Pic1->geometry(), QRect(3, 3, 301, 18));
    EXPECT_EQ(px(bar, 10, 0), 0x000000u);   // black at the top
    EXPECT_EQ(px(bar, 10, 17), 0xC0C0C0u);  // 192 grey at the bottom
    EXPECT_EQ(qRed(bar.pixel(10, 9)), 102); // 9 * 192/17 = 101.65 -> 102
    const QImage &b = p.box.But1[0]->image();
    EXPECT_EQ(px(b, 0, 0), 0x5050D0u);   // light edge 0xD05050 (BGR)
    EXPECT_EQ(px(b, 75, 17), 0x202080u); // dark edge 0x802020
    EXPECT_EQ(px(p.box.surface(), 0, 0), 0x5050D0u);
    EXPECT_EQ(px(p.box.surface(), 1, 1), 0x202080u);
    EXPECT_EQ(px(p.box.surface(), 150, 60), 0xE0E0E0u); // back colour
    EXPECT_EQ(p.box.Label1[0]->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    EXPECT_EQ(p.box.Label2->palette().color(QPalette::WindowText), QColor(0x50, 0x50, 0xD0));

    Prepared bad(12, 0, 9);
    EXPECT_EQ(px(bad.box.surface(), 150, 60), 0xC0C0A0u); // design back colour 0xA0C0C0
    EXPECT_EQ(px(bad.box.surface(), 0, 0), 0u);
    EXPECT_EQ(px(bad.box.Pic1->image(), 5, 17), 0u);
    EXPECT_EQ(bad.box.Label2->palette().color(QPalette::WindowText), QColor(0, 0, 0));

    Prepared flat(6, 0, 9); // light and dark the same: no relief
    EXPECT_EQ(px(flat.box.But1[0]->image(), 0, 0), px(flat.box.But1[0]->image(), 75, 17));
}

TEST(MBox, ALongPromptMakesTheBoxTallerAndStaysCentred)
{
    QString longText;
    for (int i = 0; i < 40; ++i)
        longText += QStringLiteral("A rather long line of prompt text ");
    Prepared big(7, 0, 9, longText);
    // every line shows: the box grows, the buttons move down under the text
    EXPECT_EQ(big.box.Label2->height(), big.box.Label2->heightForWidth(big.box.Label2->width()));
    EXPECT_GT(big.box.Label2->height(), 78);
    EXPECT_EQ(big.box.Label2->y(), 29);
    EXPECT_EQ(big.box.height(), 146 + big.box.Label2->height() - 78);
    EXPECT_EQ(big.box.But1[0]->y(), 117 + big.box.Label2->height() - 78);
    EXPECT_EQ(big.box.surface().height(), big.box.height());
    Prepared small(7, 0, 9, QStringLiteral("Short"));
    const int h = small.box.Label2->height();
    EXPECT_LT(h, 78);
    EXPECT_EQ(small.box.height(), 146);
    EXPECT_NEAR(small.box.Label2->y(), 68 - h / 2.0, 0.5);
    // no icon: the design's full width
    Prepared plain(7, 0, 0, QStringLiteral("Short"));
    EXPECT_EQ(plain.box.Label2->width(), 249);
}

TEST(MBox, TheIconNeverCoversThePromptInEitherLanguage)
{
    // the program's prompts that came out hidden under the icon, some of the longest, and texts
    // of every length from one word to many lines
    QStringList prompts = {
        QStringLiteral("Hijri Date is 1 - 9 - 1447 , Difference is 1 Day(s), Fix it ?"),
        QStringLiteral("التاريخ الهجري 1 - 9 - 1447 والفرق 1\r\n ايام ، تصحيح ؟ "),
        QStringLiteral("Are You Sure You Want To Update Times Manually?"),
        QStringLiteral("هل تريد تعديل اوقات الصلاة يدويا؟"),
        QStringLiteral("Are You Sure?\r\nImport Database from file\r\nDatabase.xls"),
        QStringLiteral("هل انت متاكد؟\r\nتريد انشاء قاعدة بيانات من ملف\r\nDatabase.txt"),
        QStringLiteral("Enter Time as HH.mm Considering Day is 24 Hours and using Winter Time"),
        QStringLiteral("ادخل الوقت على صيغة  HH:mm معتبرا اليوم 24 ساعة وبالتوقيت الشتوي"),
        QStringLiteral("Do you want to download Athan Files?"),
        QStringLiteral("تم ضبط اعداد المدينة للوضع القياسي ، يرجى مراجعة اعدادت المدينة"),
    };
    QString words;
    for (int i = 1; i <= 60; i += 3) {
        words.clear();
        for (int w = 0; w < i; ++w)
            words += (w % 2 ? QStringLiteral("Times ") : QStringLiteral("الصلاة "));
        prompts << words.trimmed();
    }
    for (const bool arabic : {false, true}) {
        for (const QString &prompt : std::as_const(prompts)) {
            for (const int icon : {1, 4, 8, 9, 10}) {
                Prepared p(7, 4, icon, prompt, arabic);
                const QRect text = p.box.Label2->geometry();
                const QRect image = p.box.Image1->geometry();
                const std::string what = (arabic ? "Arabic: " : "English: ") + prompt.toStdString();
                ASSERT_FALSE(p.box.Image1->pixmap().isNull());
                EXPECT_FALSE(text.intersects(image)) << what << " icon " << icon;
                // all of it inside the box, between the title bar and the buttons, and tall
                // enough for every line
                EXPECT_TRUE(p.box.rect().contains(text)) << what;
                EXPECT_GT(text.top(), p.box.Pic1->geometry().bottom()) << what;
                EXPECT_LT(text.bottom(), p.box.But1[0]->y()) << what;
                EXPECT_GE(text.height(), p.box.Label2->heightForWidth(text.width())) << what;
                // the icon lies inside the box on the side the language puts it
                EXPECT_TRUE(p.box.rect().contains(image)) << what;
                EXPECT_EQ(image.center().x() < text.center().x(), arabic) << what;
            }
        }
    }
}

TEST(MBox, IconsByNumber)
{
    Prepared none(7, 0, 0);
    EXPECT_TRUE(none.box.Image1->pixmap().isNull());
    Prepared doc(7, 0, 9);
    EXPECT_FALSE(doc.box.Image1->pixmap().isNull());
    Prepared outside(7, 0, 11);
    EXPECT_TRUE(outside.box.Image1->pixmap().isNull());
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(MBoxMod::IconImage(n).size(), QSize(32, 32)) << n;
}

TEST(MBox, ChoosingAButtonAnswersItsCode)
{
    struct Case {
        int set;
        int button;
        Qt::MouseButton mouse;
        int expected;
    } cases[] = {
        {0, 0, Qt::LeftButton, 6},  {5, 0, Qt::LeftButton, 6},  {5, 1, Qt::LeftButton, 7}, {5, 2, Qt::LeftButton, 2},
        {4, 0, Qt::RightButton, 6}, {99, 0, Qt::LeftButton, 6}, // one empty button still answers 6
    };
    for (const Case &c : cases) {
        const int r = runBox(c.set, -1, [&](frmMBox *box) {
            QTest::mousePress(box->Label1[c.button], c.mouse, {}, QPoint(10, 5));
            EXPECT_EQ(box->But1[c.button]->y(), 118); // pressed look moves it down
            QTest::mouseRelease(box->Label1[c.button], c.mouse, {}, QPoint(10, 5));
        });
        EXPECT_EQ(r, c.expected) << "set " << c.set << " button " << c.button;
        EXPECT_FALSE(MBoxMod::MBoxTimedOut);
    }
}

TEST(MBox, TimeOutAlwaysAnswersNo)
{
    Platform::VirtualClock clock;
    Platform::setClock(&clock);
    Platform::TimerHub::instance().useVirtualTime(&clock);

    int r = runBox(4, 10000, [](frmMBox *) { Platform::TimerHub::instance().advance(10000); });
    EXPECT_EQ(r, 7);
    EXPECT_TRUE(MBoxMod::MBoxTimedOut);
    EXPECT_FALSE(MBoxMod::Confirmed(r));

    // a click on the button's top rows records the button but leaves the box open; the
    // time-out that follows still answers 7
    r = runBox(4, 10000, [](frmMBox *box) {
        QTest::mouseClick(box->But1[0], Qt::LeftButton, {}, QPoint(30, 0));
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(MBoxMod::MBoxButtonIndex, 0);
        Platform::TimerHub::instance().advance(10000);
    });
    EXPECT_EQ(r, 7);
    EXPECT_TRUE(MBoxMod::MBoxTimedOut);

    // no interval, 0 or -1: nothing closes the box by itself
    for (const QVariant &iv : {QVariant(0), QVariant(-1), QVariant(QStringLiteral("soon"))}) {
        r = runBox(4, iv, [](frmMBox *box) {
            Platform::TimerHub::instance().advance(60000);
            EXPECT_TRUE(box->isVisible());
            EXPECT_FALSE(box->Timer1->isEnabled());
            QTest::mouseClick(box->Label1[0], Qt::LeftButton, {}, QPoint(10, 5));
        });
        EXPECT_EQ(r, 6);
        EXPECT_TRUE(MBoxMod::Confirmed(r));
    }
    Platform::TimerHub::instance().useVirtualTime(nullptr);
    Platform::setClock(nullptr);
}

TEST(MBox, OnTopMainWindowIsDroppedFirst)
{
    {
        TestSupport::MainWindowTestLink main;
        Common::AlwaysOnTop = true;
        runBox(0, -1, [](frmMBox *box) { QTest::mouseClick(box->Label1[0], Qt::LeftButton, {}, QPoint(5, 5)); });
        EXPECT_EQ(main.onTopClicks, 1);
        EXPECT_FALSE(Common::AlwaysOnTop);
        runBox(0, -1, [](frmMBox *box) { QTest::mouseClick(box->Label1[0], Qt::LeftButton, {}, QPoint(5, 5)); });
        EXPECT_EQ(main.onTopClicks, 1); // stays off after the box
    }
    // no main window yet: the flag alone is cleared
    Common::AlwaysOnTop = true;
    runBox(0, -1, [](frmMBox *box) { QTest::mouseClick(box->Label1[0], Qt::LeftButton, {}, QPoint(5, 5)); });
    EXPECT_FALSE(Common::AlwaysOnTop);
}

TEST(MBox, HeadlessAndQuietBoxesNeverBlock)
{
    Common::MsgBoxes msgBoxes; // the boxes the quiet scopes silence
    // offscreen platform without the test switch: no window, answered 7
    EXPECT_FALSE(Platform::canShowModal());
    EXPECT_EQ(MBoxMod::MBox(QStringLiteral("Install the update?"), 7, 4, 9, QString(), 10000), 7);
    EXPECT_FALSE(MBoxMod::MBoxTimedOut);
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<frmMBox *>(w), nullptr); // no box was put up

    Platform::setShowModalsHeadless(true);
    {
        Common::QuietBoxes quiet;
        EXPECT_EQ(MBoxMod::MBox(QStringLiteral("Exit?"), 7, 6, 9), 7);
    }
    Common::InstallWindowKit(program, msgBoxes);
    {
        Common::QuietBoxes quiet;
        EXPECT_EQ(Common::ShowMsgBox(QStringLiteral("disk full"), 4 | 256, QStringLiteral("SQL Select")), 7);
    }
    Platform::setShowModalsHeadless(false);
    msgBoxes.clearRecent();
    EXPECT_EQ(Common::ShowMsgBox(QStringLiteral("oops"), 1, QStringLiteral("Calc Times")), 1);
    ASSERT_EQ(msgBoxes.recent().size(), 1);
    EXPECT_EQ(msgBoxes.recent().first().title, QStringLiteral("Calc Times"));
}

TEST(MBox, StandardBoxShowsAndAnswers)
{
    Common::MsgBoxes msgBoxes;
    Common::InstallWindowKit(program, msgBoxes);
    Platform::setShowModalsHeadless(true);
    Common::AlwaysOnTop = true;
    QTimer::singleShot(0, [] {
        auto *w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, Qt::Key_Return); // the default button: the second one ("No")
    });
    EXPECT_EQ(Common::ShowMsgBox(QStringLiteral("Go on?"), 4 | 256, QStringLiteral("Test")), 7);
    EXPECT_FALSE(Common::AlwaysOnTop);
    Platform::setShowModalsHeadless(false);
}

// The desktop's file manager, as the test stands it in: the folders it was asked to open.
class FolderCatcher : public QObject {
    Q_OBJECT
public:
    FolderCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~FolderCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList opened;
public slots:
    void open(const QUrl &url) { opened << url.toLocalFile(); }
};

// A prompt that names the program folder shows it as a link, and a click on it opens the folder
// (here in a stand-in for the file manager); any other prompt stays plain text, as written.
TEST(MBox, TheProgramFolderNamedInAPromptOpensWithAClick)
{
    const QString folder = QDir::toNativeSeparators(Platform::Paths::programFolder());
    FolderCatcher fileManager;
    QStringList &opened = fileManager.opened;
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "arabic" : "english");
        opened.clear();
        Prepared p(7, 0, 0, folder + QStringLiteral("\n<is> where the file goes"), arabic);
        p.box.show();
        (void)QTest::qWaitForWindowExposed(&p.box);
        QLabel *prompt = p.box.Label2;
        EXPECT_TRUE(prompt->text().contains(QStringLiteral("&lt;is&gt;"))) << qPrintable(prompt->text());
        // the first letters of the path, on the first line, at the side the label aligns to
        const Qt::Alignment a = prompt->alignment();
        const bool mirrored = prompt->layoutDirection() == Qt::RightToLeft && !(a & Qt::AlignAbsolute);
        const bool right = (a & Qt::AlignRight) ? !mirrored : mirrored;
        const int y = prompt->fontMetrics().height() / 2;
        const QPoint at = right
            ? QPoint(prompt->width() - std::min(prompt->fontMetrics().horizontalAdvance(folder), prompt->width()) + 4,
                     y)
            : QPoint(4, y);
        QTest::mouseClick(prompt, Qt::LeftButton, {}, at);
        EXPECT_EQ(opened, QStringList{Platform::Paths::programFolder()});
    }
    {
        Prepared plain(7, 0, 0, QStringLiteral("No <folder> here"));
        EXPECT_EQ(plain.box.Label2->text(), QStringLiteral("No <folder> here"));
    }
}

#include "test_mbox.moc"
