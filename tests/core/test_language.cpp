#include "core/common.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "core/windows/mirror.h"
#include "core/uistate.h"
#include "sampleform.h"

#include <QEvent>

#include <gtest/gtest.h>

namespace {

struct Snapshot {
    QString text, tag;
    double left;
    bool rtl;
    int align;
    bool operator==(const Snapshot &) const = default;
};

QList<Snapshot> snapshot(QWidget *form)
{
    QList<Snapshot> out;
    for (QWidget *c : Common::FormControls(form))
        out.append({Common::Caption(c), Common::ControlTag(c), Common::ControlLeft(c), Common::RightToLeft(c),
                    Common::ControlAlignment(c)});
    return out;
}

// A control's reading direction, whether it is its own or its container's, and its style bits.
struct Direction {
    QString name;
    Qt::LayoutDirection direction;
    bool own;
    QVariant exStyle, style;
    bool operator==(const Direction &) const = default;
    friend void PrintTo(const Direction &d, std::ostream *os)
    {
        *os << d.name.toStdString() << (d.direction == Qt::RightToLeft ? " rtl" : " ltr") << (d.own ? " own " : " ")
            << d.exStyle.toString().toStdString() << '/' << d.style.toString().toStdString();
    }
};

void resetFonts()
{
    Common::UserFonts = {};
    Common::UserFontsApplied = {};
    Common::DefaultFont.reset();
    Common::setInterface({});
}

} // namespace

TEST(Language, SwitchToArabicMirrorsAndSwapsByKind)
{
    SampleForm f;
    Common::SwitchLanguage(&f, QStringLiteral("Arabic"));
    EXPECT_EQ(Common::FormTag(&f), QStringLiteral("Arabic"));

    // mirrored inside the window: new left = 400 - left - width
    EXPECT_EQ(f.lblName->x(), 290);
    EXPECT_EQ(f.lblName->text(), QString::fromUtf8("المدينة"));
    EXPECT_EQ(Common::ControlTag(f.lblName), QStringLiteral("City"));
    EXPECT_TRUE(Common::RightToLeft(f.lblName));
    EXPECT_EQ(Common::ControlAlignment(f.lblName), 1);
    EXPECT_EQ(f.lblName->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(Common::ControlAlignment(f.lblCentre), 2); // centred stays centred
    EXPECT_EQ(f.cmdOK->x(), 20);
    EXPECT_EQ(f.cmdOK->text(), QString::fromUtf8("تطبيق"));
    EXPECT_EQ(f.chkSound->x(), 270);
    EXPECT_EQ(f.opHanafi->text(), QString::fromUtf8("حنفي"));
    EXPECT_TRUE(Common::RightToLeft(f.chkSound));
    EXPECT_EQ(f.lstCities->x(), 240);
    EXPECT_TRUE(Common::RightToLeft(f.lstCities));
    EXPECT_EQ(f.txtCity->x(), 240);
    EXPECT_EQ(f.lvTimes->headerItem()->text(0), QString::fromUtf8("الصلاة"));
    EXPECT_EQ(f.lvTimes->headerItem()->data(1, Qt::UserRole).toString(), QStringLiteral("Time"));

    // a frame is mirrored in the window, its controls within the frame's width
    EXPECT_EQ(f.fraCity->x(), 20);
    EXPECT_EQ(f.fraCity->title(), QString::fromUtf8("الموقع"));
    EXPECT_EQ(f.lblInner->x(), 180 - 10 - 60);
    EXPECT_EQ(f.cmbCountry->x(), 180 - 10 - 150);

    // tooltip " ": position kept; a label still swaps caption, flag and alignment
    EXPECT_EQ(f.lblKeep->x(), 10);
    EXPECT_EQ(f.lblKeep->text(), QString::fromUtf8("ثابت"));
    EXPECT_TRUE(Common::RightToLeft(f.lblKeep));
    EXPECT_EQ(Common::ControlAlignment(f.lblKeep), 1);
    // ... a frame or list box with it is not changed at all
    EXPECT_EQ(f.fraKeep->x(), 200);
    EXPECT_EQ(f.fraKeep->title(), QStringLiteral("Fixed"));
    EXPECT_EQ(f.lstKeep->x(), 170);
    EXPECT_FALSE(Common::RightToLeft(f.lstKeep));

    // tooltip ".": reading direction kept, caption and alignment swapped, mirrored
    EXPECT_FALSE(Common::RightToLeft(f.lblDot));
    EXPECT_EQ(f.lblDot->text(), QString::fromUtf8("التاريخ"));
    EXPECT_EQ(Common::ControlAlignment(f.lblDot), 1);
    EXPECT_EQ(f.lblDot->x(), 310);

    // the line has no position of its own
    EXPECT_EQ(f.Line1->X1, 0);
    EXPECT_EQ(f.Line1->X2, 400);
}

TEST(Language, TwoSwitchesRestoreEverything)
{
    SampleForm f;
    const QList<Snapshot> before = snapshot(&f);
    const auto headers = f.lvTimes->headerItem()->text(0);
    Common::SwitchLanguage(&f, QStringLiteral("Arabic"));
    EXPECT_NE(snapshot(&f), before);
    Common::SwitchLanguage(&f, QStringLiteral("English"));
    EXPECT_EQ(snapshot(&f), before);
    EXPECT_EQ(f.lvTimes->headerItem()->text(0), headers);
    EXPECT_EQ(Common::FormTag(&f), QStringLiteral("English"));
}

TEST(Language, SameLanguageOrRunningSwitchDoesNothing)
{
    SampleForm f;
    const QList<Snapshot> before = snapshot(&f);
    Common::SwitchLanguage(&f, QStringLiteral("English"));
    EXPECT_EQ(snapshot(&f), before);
    Common::SwitchingLanguage = true;
    Common::SwitchLanguage(&f, QStringLiteral("Arabic"));
    Common::SwitchingLanguage = false;
    EXPECT_EQ(snapshot(&f), before);
    EXPECT_EQ(Common::FormTag(&f), QStringLiteral("English"));
}

TEST(Language, UntaggedWindowFollowsTheTagRule)
{
    SampleForm f;
    f.setProperty("Tag", QVariant());
    Common::SwitchLanguage(&f, QStringLiteral("English"));
    EXPECT_EQ(f.lblName->text(), QString::fromUtf8("المدينة"));
    EXPECT_EQ(Common::FormTag(&f), QStringLiteral("Arabic"));
    // the next repaint in the English interface switches it back
    Common::setInterface({false, true, false, false});
    Common::FormPaintLanguage(&f);
    EXPECT_EQ(f.lblName->text(), QStringLiteral("City"));
    EXPECT_EQ(Common::FormTag(&f), QStringLiteral("English"));
    Common::setInterface({});
}

TEST(Language, CaptionByLanguageFollowsTheWindowTag)
{
    SampleForm f;
    EXPECT_TRUE(Common::SetCaptionByLanguage(f.lblName, QString::fromUtf8("مكة"), QStringLiteral("Makkah")));
    EXPECT_EQ(f.lblName->text(), QStringLiteral("Makkah"));
    Common::SwitchLanguage(&f, QStringLiteral("Arabic"));
    EXPECT_EQ(f.lblName->text(), QString::fromUtf8("مكة"));
    EXPECT_TRUE(Common::SetCaptionByLanguage(f.cmdOK, QString::fromUtf8("نعم"), QStringLiteral("Yes")));
    EXPECT_EQ(f.cmdOK->text(), QString::fromUtf8("نعم"));
    EXPECT_EQ(Common::ControlTag(f.cmdOK), QStringLiteral("Yes"));
    EXPECT_FALSE(Common::SetCaptionByLanguage(f.txtCity, QStringLiteral("a"), QStringLiteral("b")));
}

TEST(Language, MirrorFormSetsStylesOnceAndSkipsHiddenOrNarrowCombos)
{
    SampleForm f;
    f.lstKeep->hide();
    QComboBox latin(&f);
    latin.addItem(QStringLiteral("Egypt"));
    Common::MirrorForm(&f);
    EXPECT_EQ(f.txtCity->property("ExStyle").toUInt(), 0x6204u);
    EXPECT_EQ(f.cmdOK->property("ExStyle").toUInt(), 0x2004u);
    EXPECT_EQ(f.opHanafi->property("Style").toUInt(), 0x54012224u);
    EXPECT_EQ(f.chkSound->property("Style").toUInt(), 0x54012226u);
    EXPECT_EQ(f.lstCities->property("ExStyle").toUInt(), 0x7204u);
    EXPECT_EQ(f.cmbCountry->property("ExStyle").toUInt(), 0x7000u); // Arabic text
    EXPECT_FALSE(latin.property("ExStyle").isValid());              // single-byte text
    EXPECT_FALSE(f.lstKeep->property("ExStyle").isValid());         // hidden
    EXPECT_EQ(f.txtCity->layoutDirection(), Qt::RightToLeft);
    QList<QVariant> once;
    for (QWidget *c : Common::FormControls(&f))
        once << c->property("ExStyle") << c->property("Style");
    Common::MirrorForm(&f);
    QList<QVariant> twice;
    for (QWidget *c : Common::FormControls(&f))
        twice << c->property("ExStyle") << c->property("Style");
    EXPECT_EQ(once, twice);

    SampleForm g;
    Common::RTLSupported = true;
    Common::MirrorForm(&g);
    Common::RTLSupported = false;
    EXPECT_FALSE(g.txtCity->property("ExStyle").isValid());
}

// A window shown in Arabic is mirrored; switched back to English, by the common switch or by a
// window's own (which turns only its tag and direction), it must read left to right again as it
// did before: no text box, box or button kept on the right.
TEST(Language, MirroredStylesLeaveWithTheArabicTag)
{
    const auto directions = [](QWidget *form) {
        QList<Direction> out;
        for (QWidget *c : Common::FormControls(form))
            out.append({c->metaObject()->className(), c->layoutDirection(), c->testAttribute(Qt::WA_SetLayoutDirection),
                        c->property("ExStyle"), c->property("Style")});
        return out;
    };
    const auto ownSwitch = [](QWidget *form, const QString &language) {
        form->setLayoutDirection(language == QLatin1String("Arabic") ? Qt::RightToLeft : Qt::LeftToRight);
        form->setProperty("Tag", language);
    };

    // the common switch: once back in English the window is as a twin that was never mirrored
    SampleForm common, twin;
    for (SampleForm *f : {&common, &twin})
        Common::SwitchLanguage(f, QStringLiteral("Arabic"));
    const QList<Direction> arabic = directions(&common);
    Common::MirrorForm(&common);
    Common::MirrorForm(&common);
    EXPECT_EQ(common.txtCity->layoutDirection(), Qt::RightToLeft);
    for (SampleForm *f : {&common, &twin})
        Common::SwitchLanguage(f, QStringLiteral("English"));
    EXPECT_EQ(directions(&common), directions(&twin));
    EXPECT_EQ(snapshot(&common), snapshot(&twin));
    EXPECT_EQ(common.chkSound->layoutDirection(), Qt::LeftToRight);
    // and in Arabic once more the mirroring starts from the same place
    Common::SwitchLanguage(&common, QStringLiteral("Arabic"));
    EXPECT_EQ(directions(&common), arabic);

    SampleForm own;
    const QList<Direction> before = directions(&own);
    ownSwitch(&own, QStringLiteral("Arabic"));
    Common::MirrorForm(&own);
    EXPECT_EQ(own.chkSound->layoutDirection(), Qt::RightToLeft);
    ownSwitch(&own, QStringLiteral("English"));
    EXPECT_EQ(directions(&own), before);
    for (QWidget *c : {static_cast<QWidget *>(own.chkSound), static_cast<QWidget *>(own.txtCity),
                       static_cast<QWidget *>(own.opHanafi), static_cast<QWidget *>(own.cmdOK)})
        EXPECT_EQ(c->layoutDirection(), Qt::LeftToRight) << c->metaObject()->className();
}

// Mirroring a window that is on the screen redraws it where it is: hidden and shown again at once,
// an X window manager could take in the withdrawal only and leave the window unmapped.
TEST(Language, MirrorFormRedrawsAShownWindowWithoutHidingIt)
{
    struct HideCounter : QObject {
        int hides = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            hides += e->type() == QEvent::Hide;
            return false;
        }
    } counter;
    SampleForm f;
    f.show();
    f.installEventFilter(&counter);
    Common::MirrorForm(&f);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(counter.hides, 0);
    EXPECT_EQ(f.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(f.cmdOK->property("ExStyle").toUInt(), 0x2004u); // the styles are set all the same
    f.removeEventFilter(&counter);
}

TEST(Language, UserFontsBySlotAndMarker)
{
    resetFonts();
    SampleForm f;
    const QFont labelFont = f.lblName->font();
    f.lstCities->setProperty("Tag", QVariant());
    Common::ApplyUserFonts(&f, true); // options never checked: no font changes
    EXPECT_EQ(f.lblName->font(), labelFont);
    EXPECT_EQ(Common::ControlTag(f.lstCities), QStringLiteral("60")); // height recorded

    Platform::FontDesc single{QStringLiteral("Arial"), 0, true, false, 14, false, false, 700};
    Platform::FontDesc multi{QStringLiteral("Tahoma"), 178, false, true, 11, false, false, 400};
    Common::UserFonts[1] = single;
    Common::UserFonts[2] = multi;
    Common::UserFontColors = {0, 0x0000FF, 0x00FF00};
    Common::setInterface({false, true, true, true});
    f.txtCity->setProperty("Tag", QStringLiteral("$"));
    const double citySize = f.txtCity->font().pointSizeF();
    f.lblCentre->setProperty("Marker", QStringLiteral("$"));
    const double centreSize = f.lblCentre->font().pointSizeF();
    const double buttonSize = f.cmdOK->font().pointSizeF();
    f.lstCities->setProperty("Tag", QStringLiteral("45"));
    Common::ApplyUserFonts(&f, true);

    EXPECT_TRUE(f.txtNotes->font().italic()); // multi-line: slot 2
    EXPECT_DOUBLE_EQ(f.txtNotes->font().pointSizeF(), 11);
    EXPECT_EQ(f.txtNotes->palette().color(QPalette::Text), QColor(0, 255, 0));
    EXPECT_TRUE(f.txtCity->font().bold());                      // single-line: slot 1 ...
    EXPECT_DOUBLE_EQ(f.txtCity->font().pointSizeF(), citySize); // ... keeping its size ("$")
    EXPECT_DOUBLE_EQ(f.lblName->font().pointSizeF(), 14);       // labels take the user size
    EXPECT_DOUBLE_EQ(f.lblCentre->font().pointSizeF(), centreSize);
    EXPECT_TRUE(f.cmdOK->font().bold());
    EXPECT_DOUBLE_EQ(f.cmdOK->font().pointSizeF(), buttonSize); // buttons keep their size
    EXPECT_EQ(f.lblName->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(f.lstCities->height(), 45); // a list box keeps the height in its tag
    EXPECT_TRUE(Common::UserFontsApplied[1]);
    EXPECT_TRUE(Common::UserFontsApplied[2]);

    // options off after being used: back to the default font and colour
    Common::DefaultFont = Platform::FontDesc{QStringLiteral("Arial"), 0, false, false, 9, false, false, 400};
    Common::setInterface({false, true, false, false});
    Common::ApplyUserFonts(&f, true);
    EXPECT_FALSE(f.txtNotes->font().italic());
    EXPECT_FALSE(f.lblName->font().bold());
    EXPECT_DOUBLE_EQ(f.lblName->font().pointSizeF(), 9);
    EXPECT_EQ(f.lblName->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    resetFonts();
}

TEST(Language, ShowingSwitchesToTheInterfaceLanguage)
{
    SampleForm f;
    Common::InstallLanguageSwitch(&f);
    Common::InstallLanguageSwitch(&f); // once is enough
    Common::setInterface({true, false, false, false});
    Common::ShowForm(&f);
    EXPECT_EQ(Common::FormTag(&f), QStringLiteral("Arabic"));
    EXPECT_EQ(f.lblName->x(), 290);
    EXPECT_EQ(f.txtCity->property("ExStyle").toUInt(), 0x6204u); // mirrored styles as shown in Arabic
    EXPECT_EQ(f.layoutDirection(), Qt::RightToLeft);
    Common::HideForm(&f);
    Common::setInterface({false, true, false, false});
    Common::ShowForm(&f);
    EXPECT_EQ(Common::FormTag(&f), QStringLiteral("English"));
    EXPECT_EQ(f.lblName->x(), 10);
    EXPECT_EQ(f.layoutDirection(), Qt::LeftToRight);
    Common::setInterface({});
}
