// The window kit's control makers: each control gets its name, place, design caption and the
// other language's caption in its tag, and exactly the look asked for, nothing more.
#include "core/windows/controls.h"
#include "core/windows/language.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Arabic is the caption on show here and English the one in the tag, the reverse of SampleForm.
const QString Arabic = QStringLiteral("السنة");
const QString English = QStringLiteral("Year");
const QRect Place(10, 20, 130, 24);

// Check and option buttons track the pointer of themselves (for their hover).
void expectLook(const QWidget *w, const Common::ControlLook &look, bool tracksItself = false)
{
    EXPECT_EQ(w->styleSheet(), look.style);
    EXPECT_EQ(w->hasMouseTracking(), look.mouseTracking || tracksItself);
    EXPECT_EQ(Common::RightToLeft(w), look.rightToLeft);
    // A control with no direction of its own inherits one; the parents here are plain widgets, so
    // that is the application's left-to-right default.
    EXPECT_EQ(w->layoutDirection(), look.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // a bare look leaves the direction to the parent's
    EXPECT_EQ(w->testAttribute(Qt::WA_SetLayoutDirection), look.rightToLeft);
}

} // namespace

// Runs five makers with three looks each, fifteen controls in all, every one in a fresh parent so
// that nothing carries over.
TEST(Controls, CaptionedControlsTakeNamePlaceCaptionsAndTheirLook)
{
    using Maker = std::function<QWidget *(QWidget *, const Common::ControlLook &)>;
    const QString name = QStringLiteral("ctl");
    struct Case {
        const char *kind;
        // Returning the common base QWidget lets makers with different result types share one
        // table.
        Maker maker;
        bool tracksItself = false;
    };
    const Case cases[] = {
        {"label", [&](QWidget *p, const auto &l) { return Common::MakeLabel(p, name, Place, Arabic, English, l); }},
        {"button", [&](QWidget *p, const auto &l) { return Common::MakeButton(p, name, Place, Arabic, English, l); }},
        {"check", [&](QWidget *p, const auto &l) { return Common::MakeCheck(p, name, Place, Arabic, English, l); },
         true},
        {"option", [&](QWidget *p, const auto &l) { return Common::MakeOption(p, name, Place, Arabic, English, l); },
         true},
        {"frame", [&](QWidget *p, const auto &l) { return Common::MakeFrame(p, name, Place, Arabic, English, l); }},
    };
    // Direction and mouse tracking are never switched on together, so a maker that confused the
    // two would fail on the second or third look. The bare look shows that nothing is set unasked.
    const Common::ControlLook looks[] = {
        {},
        {.style = QStringLiteral("color:#1F4E79"), .rightToLeft = true},
        {.style = QStringLiteral("QPushButton{background:#D8D8D8}"), .mouseTracking = true},
    };
    for (const Case &c : cases) {
        for (const Common::ControlLook &look : looks) {
            SCOPED_TRACE(c.kind);
            QWidget parent;
            QWidget *w = c.maker(&parent, look);
            // Ownership is checked first and stops the test on failure: the parent deletes the
            // control at the end of each round.
            ASSERT_EQ(w->parentWidget(), &parent);
            EXPECT_EQ(w->objectName(), name);
            EXPECT_EQ(w->geometry(), Place);
            EXPECT_EQ(Common::Caption(w), Arabic);
            EXPECT_EQ(Common::ControlTag(w), English);
            expectLook(w, look, c.tracksItself);
        }
    }
}

TEST(Controls, LabelsTakeTheirAlignmentAndWrapAsGiven)
{
    QWidget parent;
    // the design's label: right-aligned whichever way it reads
    QLabel *design = Common::MakeLabel(&parent, QStringLiteral("Label1"), Place, Arabic, English);
    // Qt mirrors AlignRight in a right-to-left widget unless AlignAbsolute is present, so the flag
    // is part of the expected value.
    EXPECT_EQ(design->alignment(), Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute);
    // Leaving the look out means LabelLook(), not an empty look; the third label below passes {}
    // to get the bare one.
    expectLook(design, Common::LabelLook());
    EXPECT_FALSE(design->wordWrap());

    QLabel *centred = Common::MakeLabel(&parent, QStringLiteral("Label2"), Place, Arabic, English,
                                        {.align = Qt::AlignCenter, .rightToLeft = true, .wordWrap = true});
    EXPECT_EQ(centred->alignment(), Qt::AlignCenter); // as given: nothing added
    EXPECT_TRUE(centred->wordWrap());

    QLabel *bare = Common::MakeLabel(&parent, QStringLiteral("Label3"), Place, Arabic, English, {});
    // Compared with a fresh QLabel rather than a written-out value, so the check follows whatever
    // Qt's default is.
    EXPECT_EQ(bare->alignment(), QLabel().alignment());
    EXPECT_FALSE(Common::RightToLeft(bare));
}

TEST(Controls, UncaptionedControlsHaveNoTag)
{
    QWidget parent;
    // With no second caption given, the maker must leave Tag unset altogether, not store an empty
    // string.
    QPushButton *fix = Common::MakeButton(&parent, QStringLiteral("cmdFix"), Place, QStringLiteral("Fix"));
    EXPECT_EQ(fix->text(), QStringLiteral("Fix"));
    EXPECT_EQ(fix->geometry(), Place);
    EXPECT_FALSE(fix->property("Tag").isValid()); // a switch leaves it alone

    QLineEdit *box = Common::MakeTextBox(&parent, QStringLiteral("txtSora"), Place, {.align = Qt::AlignCenter});
    EXPECT_EQ(box->objectName(), QStringLiteral("txtSora"));
    EXPECT_EQ(box->geometry(), Place);
    EXPECT_EQ(box->alignment(), Qt::AlignCenter);
    EXPECT_FALSE(box->property("Tag").isValid());
    EXPECT_EQ(Common::MakeTextBox(&parent, QStringLiteral("txt"), Place)->alignment(), QLineEdit().alignment());

    // Qt's own row count is read at run time. Adding 10 guarantees a value different from the
    // default, so the first list proves that the argument is applied and the last one that leaving
    // it out changes nothing.
    const int qtRows = QComboBox().maxVisibleItems();
    QComboBox *list = Common::MakeCombo(&parent, QStringLiteral("cmbSora"), Place, qtRows + 10);
    EXPECT_EQ(list->objectName(), QStringLiteral("cmbSora"));
    EXPECT_EQ(list->geometry(), Place);
    EXPECT_EQ(list->maxVisibleItems(), qtRows + 10);
    EXPECT_EQ(Common::MakeCombo(&parent, QStringLiteral("cmb"), Place)->maxVisibleItems(), qtRows);
}
