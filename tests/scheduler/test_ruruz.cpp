// The prayer-period guide: its captions in both languages, the iqama minutes it loads, stores
// and puts in force, the hovered period's bounds, and its title-bar pictures. Pictures of the
// guide in English and Arabic land in the build folder.
#include "core/common.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "core/uistate.h"
#include "platform/system/userstore.h"
#include "platform/system/paths.h"
#include "scheduler/periodguide.h"
#include "scheduler/windows/frmruruz.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace {

QString stored(int index)
{
    return Platform::GetSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("Iqama %1").arg(index),
                                QStringLiteral("<none>"));
}

// Writes the same key that stored() reads. A test calls it before building a guide, because the
// guide picks the minutes up as it is constructed.
void store(int index, const QString &value)
{
    Platform::SaveSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("Iqama %1").arg(index), value);
}

// Each test starts with an Arabic interface and an empty Settings section. Both lie outside the
// fixture object, so SetUp and TearDown must reset them or one test would show through in the
// next. The link and the program state are members, so they still exist while TearDown closes a
// guide that uses them.
class Guide : public ::testing::Test {
protected:
    void SetUp() override
    {
        Common::setInterface({true, false, false, false});
        Platform::DeleteSetting(Platform::AppName, QStringLiteral("Settings"));
    }
    void TearDown() override
    {
        if (frmRuruz *g = frmRuruz::instance())
            g->close();
        // A deferred delete waits for an event loop, and none runs between tests. Sending those
        // events here destroys the closed guide now, before the link it was opened with goes away.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Common::setInterface({false, true, false, false});
    }
    // Fajr 04:00, Zuhr 12:30, Asr 04:00 pm, Maghrib 07:00 pm, Isha 08:30 pm, Sunrise 05:30
    struct TestLink final : frmRuruz::Link {
        // Pairs of prayer index and minutes, in the order the guide reported them, so a test can
        // check the sequence and spot a repeated report as well as the values.
        std::vector<std::pair<int, int>> inForce;
        QString shownTime(int i) const override
        {
            // Index 0 to 4 are the prayers from Fajr to Isha and 5 is sunrise. There is no bounds
            // check, so a call with any other index would read past the table.
            static const char *const shown[6] = {"04:00 am", "12:30 pm", "04:00 pm",
                                                 "07:00 pm", "08:30 pm", "05:30 am"};
            return QString::fromLatin1(shown[i]);
        }
        // stored as the scheduler stores it
        void setIqamaDelay(int i, const QString &typed) override
        {
            // A pair is recorded only when SaveIqamaDelay gives back a number, and it is that
            // number, not the typed text, that counts as in force.
            if (const auto m = PeriodGuide::SaveIqamaDelay(i, typed))
                inForce.emplace_back(i, *m);
        }
    } link;
    // Shorthand for the link's list. It must stay declared after link, since members are
    // initialised in declaration order.
    std::vector<std::pair<int, int>> &inForce = link.inForce;
    Common::ProgramState program;
};

// Reads a group box by its title and treats every other widget as a QLabel without checking, so
// only those two kinds may be passed in.
QString caption(QWidget *w)
{
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->title();
    return static_cast<QLabel *>(w)->text();
}

} // namespace

TEST_F(Guide, LoadsTheStoredMinutesOverTheDefaultsAndPutsThemInForce)
{
    store(0, QStringLiteral("abc")); // not a number: the default stays
    store(1, QStringLiteral("7"));
    store(2, QStringLiteral("12.5")); // halves to the even neighbour
    store(4, QStringLiteral("0"));    // no iqama for Isha
    frmRuruz g(link);
    // Index 3 was never stored, so its 5 is the default, as is the 25 that replaces "abc". The
    // stored 0 is kept and not mistaken for a missing value.
    const char *const boxes[5] = {"25", "7", "12", "5", "0"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(g.txtIqama[i]->text(), QString::fromLatin1(boxes[i])) << i;
        EXPECT_EQ(stored(i), QString::fromLatin1(boxes[i])) << "filling the boxes stores them again, " << i;
    }
    // Comparing the whole list also proves that loading reports each prayer exactly once, in index
    // order.
    const std::vector<std::pair<int, int>> expected = {{0, 25}, {1, 7}, {2, 12}, {3, 5}, {4, 0}};
    EXPECT_EQ(inForce, expected);
}

TEST_F(Guide, ATypedDelayIsStoredAndCountsAtOnce)
{
    frmRuruz g(link);
    // Building the guide has already reported five delays; dropping them leaves only what the
    // typing below causes.
    inForce.clear();
    // Setting the text is enough: no Enter key or loss of focus is needed. The number is taken
    // from the front of the text, so "20 min" counts as 20.
    g.txtIqama[1]->setText(QStringLiteral("20 min"));
    EXPECT_EQ(stored(1), QStringLiteral("20"));
    g.txtIqama[0]->setText(QString()); // emptied: 0, the Fajr iqama stops
    EXPECT_EQ(stored(0), QStringLiteral("0"));
    const std::vector<std::pair<int, int>> expected = {{1, 20}, {0, 0}};
    EXPECT_EQ(inForce, expected);
    // The guide's own array must follow the typing too, not just the store and the link.
    EXPECT_EQ(g.IqamaDelay[1], 20);
    EXPECT_EQ(g.IqamaDelay[0], 0);

    // the next opening reads what was typed
    frmRuruz again(link);
    EXPECT_EQ(again.txtIqama[1]->text(), QStringLiteral("20"));
    EXPECT_EQ(again.txtIqama[0]->text(), QStringLiteral("0"));
}

TEST_F(Guide, HoveringATextShowsItsPeriodInTheBoxes)
{
    QPointer<frmRuruz> g = frmRuruz::Open(program, &link);
    ASSERT_TRUE(g);
    // a real mouse move over the last-third text
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(g->sTime[6], &move);
    // The night runs from Maghrib at 19:00 to Fajr at 04:00, nine hours, so its last third is
    // three hours and starts at 01:00. The expected text comes from the guide's own formatter, so
    // this checks the time and not how it is written.
    EXPECT_EQ(g->txtFrom->text(), PeriodGuide::SystemTimeText(QTime(1, 0)));
    EXPECT_EQ(g->txtTo->text(), PeriodGuide::SystemTimeText(QTime(4, 0)));
    // Colours are numbers with red in the lowest byte: 0xC000 is green, 192 a dark red, 0xFF0000
    // blue. The second argument picks the background when true and the text colour when false.
    EXPECT_EQ(frmRuruz::ColorOf(g->txtFrom, true), 0xC000u);
    EXPECT_EQ(frmRuruz::ColorOf(g->txtTo, true), 0xC000u);
    EXPECT_EQ(frmRuruz::ColorOf(g->sTime[6], false), 192u);
    EXPECT_EQ(frmRuruz::ColorOf(g->sTime[0], false), 0xFF0000u);

    // the iqama caption: the labels change colour, the boxes keep text and colour
    g->sTime_MouseMove(11);
    EXPECT_EQ(frmRuruz::ColorOf(g->sTime[11], false), 192u);
    EXPECT_EQ(frmRuruz::ColorOf(g->sTime[6], false), 0xFF0000u);
    EXPECT_EQ(g->txtFrom->text(), PeriodGuide::SystemTimeText(QTime(1, 0)));
    EXPECT_EQ(frmRuruz::ColorOf(g->txtFrom, true), 0xC000u);

    g->sTime_MouseMove(9); // disliked: half an hour before Zuhr until Zuhr, on red
    EXPECT_EQ(g->txtFrom->text(), PeriodGuide::SystemTimeText(QTime(12, 0)));
    EXPECT_EQ(g->txtTo->text(), PeriodGuide::SystemTimeText(QTime(12, 30)));
    EXPECT_EQ(frmRuruz::ColorOf(g->txtTo, true), 0xFFu);
}

TEST_F(Guide, CaptionsInBothLanguages)
{
    QPointer<frmRuruz> g = frmRuruz::Open(program, &link);
    ASSERT_TRUE(g);
    struct Row {
        QWidget *control;
        const char *arabic, *english;
    };
    // Captions are compared exactly, including the double space after "(Maghrib)". The rows hold
    // pointers into this one guide, so they stay usable through the language changes below.
    const std::vector<Row> rows = {
        {g->fCaption, "Ruruz Times", "Ruruz Times"},
        {g->Frame4, "فرائض", "Religious duty"},
        {g->LS[0], "الفجر", "Fajer"},
        {g->LS[1], "الظهر", "Zuhr"},
        {g->LS[2], "العصر", "Asr"},
        {g->LS[3], "المغرب", "Maghrib"},
        {g->LS[4], "العشاء", "Isha"},
        {g->sTime[0], "من ظهور الضوء ولغاية الشروق", "From the light appearance and to the sunrise extreme"},
        {g->sTime[1], "عندما تميل الشمس عن منتصف السماء للغرب لغاية ان يصير ظل كل شيء مثله",
         "When sun declines to west from Sky Middle until Shadows equal Bodies"},
        {g->sTime[2], "عندما يصير ظل كل شيء مثله ولغاية الغروب", "When shadows equal bodies until sunset"},
        {g->sTime[3], "من الغروب ولغاية غروب الشفق الاحمر من جهة الغرب", "from sunset until red afterglow disappears"},
        {g->sTime[4], "من غروب الشفق الاحمر من جهة الغرب ولغاية الفجر", "From red afterglow disappears until Fajer"},
        {g->Frame2, "سنن ونوافل", "Sunna and Supererogatory (Nawafel)"},
        {g->LS[8], "الوتر", "Witer"},
        {g->LS[11], "قيام الليل", "Tahajod"},
        {g->LS[12], "الضحى", "Duha"},
        {g->LS[5], "حج وعمرة", "Haj & Omra"},
        {g->sTime[5], "من العشاء ولغاية الفجر، ويفضل بعد التهجد", "From Isha until Fajer, best after Tahajod"},
        {g->sTime[6], "الثلث الاخير من الليل، ويبدأ الليل من المغرب حتى الفجر",
         "Last third of night, night begins from sunset (Maghrib)  until Fajer"},
        {g->sTime[12], "من الفجر ولغاية الشروق - ذكر الله حتى وقت الضحى ثم يصلى ركعتين",
         "From Fajr until sunrise, Thikr until Duha time then pray two Rakaa"},
        {g->sTime[7], "بعد الشروق بنصف ساعة لقبل الظهر بنصف ساعة (ارتفاع الشمس مقدار رمح)",
         "Half-Hour After sunrise (Spear height), until half-hour before Zuhr"},
        {g->Frame3, "اوقات الصلاة المكروهة لغير الفروض", "Unpreferred Ruruz Times for non-Religious duty"},
        {g->sTime[8], "1- من الفجر وحتى طلوع الشمس مقدار رمح", "1- From Fajer to half-hour after sunrise"},
        {g->sTime[9], "2- عندما تكون الشمس في كبد السماء ولغاية الظهر", "2- When Sun in Sky Middle until Zuhr"},
        {g->sTime[10], "3- من العصر ولغاية المغرب", "3- From Aser to Maghrib"},
        {g->sTime[11], "اوقات الاقامة بالدقائق،ضع صفر لعدم سماع الاقامة", "Iqama time in minutes, put zero to disable"},
        {g->Label1, "ملاحظة هامة :", "Important Note"},
    };
    const auto check = [&](bool arabic) {
        for (const Row &r : rows)
            EXPECT_EQ(caption(r.control), QString::fromUtf8(arabic ? r.arabic : r.english))
                << qPrintable(r.control->objectName()) << (arabic ? " in Arabic" : " in English");
        // Only the opening words of this long note are compared.
        EXPECT_TRUE(caption(g->Label2).startsWith(arabic ? QStringLiteral("جميع الاوقات محسوبة")
                                                         : QStringLiteral("All times are calculated")));
    };
    EXPECT_EQ(Common::FormTag(g), QStringLiteral("Arabic"));
    check(true);
    // Kept as the reference for both the mirrored position and the return to Arabic.
    const int fajrLeftArabic = g->LS[0]->x();

    // the interface turns English: the next showing re-captions and mirrors the guide
    Common::setInterface({false, true, false, false});
    g->hide();
    g->show();
    EXPECT_EQ(Common::FormTag(g), QStringLiteral("English"));
    check(false);
    // Mirroring swaps the distances to the frame's two edges. In a frame 400 wide, a label 60 wide
    // at 330 would move to 400 - 330 - 60 = 10.
    EXPECT_EQ(g->LS[0]->x(), g->Frame4->width() - fajrLeftArabic - g->LS[0]->width());
    EXPECT_EQ(frmRuruz::ColorOf(g->sTime[11], false), 0x8000u);
    EXPECT_EQ(frmRuruz::ColorOf(g->Label1, false), 0xFFu);
    // the title-bar pictures keep their corner
    EXPECT_GT(g->imgClose->x(), g->width() / 2);

    g->sTime_MouseMove(6);
    EXPECT_TRUE(g->grab().save(QStringLiteral(ROVUZU_BUILD_DIR "/ruruz-english.png")));

    Common::setInterface({true, false, false, false});
    // Grabbing renders the guide, which triggers the language change without hiding it first;
    // processEvents then lets any posted work finish before the checks.
    g->grab(); // the next repaint brings the guide into the interface language
    QCoreApplication::processEvents();
    EXPECT_EQ(Common::FormTag(g), QStringLiteral("Arabic"));
    check(true);
    // Mirroring twice must land on the starting position, or labels would drift with each language
    // change.
    EXPECT_EQ(g->LS[0]->x(), fajrLeftArabic);
    g->sTime_MouseMove(7);
    EXPECT_TRUE(g->grab().save(QStringLiteral(ROVUZU_BUILD_DIR "/ruruz-arabic.png")));
}

TEST_F(Guide, TitleBarPicturesCloseAndMinimise)
{
    EXPECT_THROW(frmRuruz::Open(program, nullptr), std::logic_error) << "a guide without the program is a wiring fault";
    // The failed opening must not leave a half-made guide registered.
    EXPECT_EQ(frmRuruz::instance(), nullptr);

    QPointer<frmRuruz> g = frmRuruz::Open(program, &link);
    ASSERT_TRUE(g);
    EXPECT_EQ(frmRuruz::Open(program, &link), g.data()) << "one guide";
    // Sends a full press and release straight to the widget. The release carries no held buttons
    // because the left one is already up by then.
    const auto click = [](QWidget *w) {
        const QPointF at(5, 5);
        QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(w, &release);
    };
    click(g->imgMinimize);
    EXPECT_TRUE(g->windowState() & Qt::WindowMinimized);
    frmRuruz::Open(program, &link); // the buttons that open the guide bring it back
    EXPECT_FALSE(g->windowState() & Qt::WindowMinimized);
    click(g->imgClose);
    // The closed guide stops being the current one at once, although the object itself lives until
    // its deferred delete is handled.
    EXPECT_EQ(frmRuruz::instance(), nullptr);
    // opened again at once, before the closed one is gone: a new guide that stays
    QPointer<frmRuruz> next = frmRuruz::Open(program, &link);
    // Destroys the first guide while the second is open. The QPointer g turns null by itself, and
    // next must survive, so the old guide's end may not take the new one with it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(g);
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->isVisible());
}

TEST_F(Guide, NotOpenedWhileTheProgramIsClosing)
{
    program.Closing = true;
    // The link is valid here, so the null result comes from the closing flag alone, and it is a
    // quiet refusal, unlike the exception for a missing link.
    EXPECT_EQ(frmRuruz::Open(program, &link), nullptr);
}
