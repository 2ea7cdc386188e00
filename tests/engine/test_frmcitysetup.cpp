#include "citystore_fixture.h"

#include "core/helpers/bidi.h"
#include "core/uistate.h"
#include "core/windows/formhelpers.h"
#include "engine/windows/frmcitysetup.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

#include <iostream>

using namespace CitySetup;
using CityFixture::Env;

namespace {

void settle(int ms = 150)
{
    // A busy machine may give the loop few turns within the time: chained reactions (paint,
    // language switch, relayout, repaint) need several turns, so count turns as well as time.
    QElapsedTimer t;
    t.start();
    for (int turns = 0; turns < 20 || t.elapsed() < ms; ++turns) {
        QApplication::sendPostedEvents();
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

void useLanguage(bool arabic)
{
    Common::InterfaceChoices c;
    c.OpArabic = arabic;
    c.OpEnglish = !arabic;
    Common::setInterface(c);
}

QString grabTo(QWidget &w, const QString &name)
{
    const QString path = QDir(QStringLiteral(ROVUZU_BUILD_DIR)).filePath(name);
    w.grab().save(path);
    return path;
}

} // namespace

// On Makkah of the shipped cities when the content has been built, else of the fixture.
TEST(CityWindow, OpensOnACityInBothLanguages)
{
    Env env(true);
    std::cout << (env.shipped() ? "shipped cities\n" : "fixture cities (content not built)\n");
    env.country = "Saudi Arabia";
    env.city = env.makkahName();
    useLanguage(false);
    frmCitySetup w(1);
    Common::ShowForm(&w);
    settle();
    EXPECT_EQ(w.property("Tag").toString(), "English");
    EXPECT_EQ(w.cmdApply->text(), "Apply");
    EXPECT_EQ(w.txtCity->text(), env.city);
    EXPECT_EQ(w.LCountry->text(), "Saudi Arabia");
    EXPECT_EQ(w.cmbMethod->currentText(), "Suadian");
    EXPECT_EQ(w.txtLODeg->text(), "39");
    EXPECT_EQ(w.cmbLongitude->currentText(), "East");
    EXPECT_EQ(w.txtFajer->toolTip(), "Minutes Before Sunrise");
    EXPECT_TRUE(w.OpGMTManual->isChecked());
    const int applyLeftEnglish = w.cmdApply->x();
    const QImage english = w.grab().toImage();
    EXPECT_FALSE(grabTo(w, "citysetup-english.png").isEmpty());

    // An unsaved edit, then the language changes: the window mirrors and reloads the city.
    w.store.txtAltitude.setText("5");
    useLanguage(true);
    env.arabic = true;
    w.update();
    settle();
    EXPECT_EQ(w.property("Tag").toString(), "Arabic");
    EXPECT_EQ(w.cmdApply->text(), QString::fromUtf8("تثبيت"));
    EXPECT_NE(w.cmdApply->x(), applyLeftEnglish);
    EXPECT_EQ(w.cmbMethod->currentText(), QString::fromUtf8("الطريقة السعودية"));
    EXPECT_EQ(w.cmbLongitude->currentText(), QString::fromUtf8("شرق"));
    EXPECT_EQ(w.txtAltitude->text(), env.shipped() ? w.store.txtAltitude.Text : QStringLiteral("277"));
    EXPECT_NE(w.txtAltitude->text(), "5");
    EXPECT_EQ(w.txtIsha->toolTip(), QString::fromUtf8("دقائق بعد الغروب"));
    EXPECT_NE(w.grab().toImage(), english);
    grabTo(w, "citysetup-arabic.png");
    useLanguage(false);
}

TEST(CityWindow, CloseAsksThenSavesOrDiscards)
{
    Env env;
    env.country = "Spain";
    env.city = "Madrid";
    useLanguage(false);
    frmCitySetup w(1);
    Common::ShowForm(&w);
    settle();
    const QString before = CityFixture::dump(env.db);

    // No: the edit is thrown away and the window hides.
    w.txtAltitude->setText("1000");
    emit w.txtAltitude->textEdited("1000");
    EXPECT_EQ(w.store.txtAltitude.Text, "1000");
    env.answer = 7;
    env.boxes.clear();
    w.imgClose_Click();
    EXPECT_EQ(env.boxes.value(0), "Settings: Apply settings?");
    EXPECT_EQ(w.store.txtAltitude.Text, "667");
    EXPECT_EQ(w.txtAltitude->text(), "667");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(CityFixture::dump(env.db), before);

    // Yes: saved, then reloaded from the rows and hidden.
    Common::ShowForm(&w);
    settle();
    emit w.txtAltitude->textEdited("700");
    env.answer = 6;
    w.imgMinimize_Click();
    EXPECT_FALSE(w.isVisible());
    QSqlQuery q(env.db);
    q.exec("SELECT Altitude FROM Cities WHERE ID = 12");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toDouble(), 700.0);

    // Coming back from the minimised state reloads the stored city.
    Common::ShowForm(&w);
    settle();
    w.store.txtAltitude.setText("3");
    w.showMinimized();
    settle(50);
    w.showNormal();
    settle();
    EXPECT_EQ(w.store.txtAltitude.Text, "700");
}

TEST(CityWindow, ACityOnlyLookedAtAsksNothingAndAChangeIsCheckedAtTheClose)
{
    Env env;
    env.country = "Spain";
    env.city = "Madrid";
    useLanguage(false);
    // opened and closed: no question at all
    env.boxes.clear();
    frmCitySetup w(5);
    Common::ShowForm(&w);
    settle();
    w.imgClose_Click();
    EXPECT_TRUE(env.boxes.isEmpty()) << env.boxes.join(" / ").toStdString();
    EXPECT_FALSE(w.isVisible());

    // a reference meridian turned to the other side is asked about, then the saving
    Common::ShowForm(&w);
    settle();
    const int other = w.store.cmbRef.ListIndex == 0 ? 1 : 0;
    w.cmbRef->setCurrentIndex(other);
    emit w.cmbRef->activated(other);
    env.answer = 7;
    w.imgClose_Click();
    ASSERT_EQ(env.boxes.size(), 2) << env.boxes.join(" / ").toStdString();
    EXPECT_TRUE(env.boxes[0].contains("East/West Differs")) << env.boxes[0].toStdString();
    EXPECT_EQ(env.boxes[1], "Settings: Apply settings?");

    // shown again, looked at, closed: nothing asked again
    env.boxes.clear();
    Common::ShowForm(&w);
    settle();
    w.imgClose_Click();
    EXPECT_TRUE(env.boxes.isEmpty()) << env.boxes.join(" / ").toStdString();
}

TEST(CityWindow, SmallReactions)
{
    Env env;
    env.country = "Saudi Arabia";
    env.city = "Makkah";
    useLanguage(false);
    QStringList layouts;
    env.host.activateKeyboardLayout_ = [&](const QString &l) { layouts << l; };
    frmCitySetup w(1);
    Common::ShowForm(&w);
    settle();

    // Typing into the GMT box makes it a typed GMT; choosing the automatic option recomputes.
    w.store.OpGMTAuto.setValue(true);
    w.showStore();
    emit w.txtGMT->textEdited("4");
    EXPECT_TRUE(w.OpGMTManual->isChecked());
    EXPECT_EQ(w.store.txtGMT.Text, "4");
    w.store.txtAutoGMT.setText("");
    w.OpGMTAuto->click();
    EXPECT_TRUE(w.store.OpGMTAuto.Value);
    EXPECT_EQ(w.txtAutoGMT->text(), "3");

    // The Arabic name box asks for the Arabic keyboard and gives the English one back.
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QApplication::sendEvent(w.txtArabicCity, &in);
    QApplication::sendEvent(w.txtArabicCity, &out);
    EXPECT_EQ(layouts, QStringList({"00000401", "00000409"}));

    // Unloading is refused unless the owner named this window.
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.testAttribute(Qt::WA_WState_ExplicitShowHide) && w.isVisible());
    Common::ShowForm(&w);
    settle(50);
    CitySetup::CityUnloadSource = 1;
    EXPECT_TRUE(w.close());
    CitySetup::CityUnloadSource = -1;

    // A private window that has no source yet loads nothing until its owner gives one.
    frmCitySetup priv(0);
    EXPECT_EQ(priv.store.lastLoad(), LoadResult::Skipped);
    EXPECT_EQ(priv.txtCity->text(), "");
    priv.store.frmSource = 4;
    EXPECT_EQ(priv.store.LoadCity("Spain", "Madrid"), LoadResult::Loaded);
    EXPECT_EQ(priv.txtCity->text(), "Madrid");
}

namespace {

QString shown(QString text)
{
    for (const char16_t mark : {Common::kLri, Common::kRli, Common::kPdi})
        text.remove(QChar(mark));
    return text.remove(QLatin1Char('&'));
}

// The width a control gives its one line of text, as the style lays the control out.
int textRoom(QWidget *c)
{
    QStyle *st = c->style();
    if (auto *b = qobject_cast<QComboBox *>(c)) {
        QStyleOptionComboBox o;
        o.initFrom(b);
        o.editable = b->isEditable();
        o.frame = b->hasFrame();
        o.subControls = QStyle::SC_All;
        // the label's own inset within the edit field (as the common style draws it)
        return st->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, b).width() - 2;
    }
    if (auto *b = qobject_cast<QCheckBox *>(c)) {
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = b->text();
        return st->subElementRect(QStyle::SE_CheckBoxContents, &o, b).width();
    }
    if (auto *b = qobject_cast<QRadioButton *>(c)) {
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = b->text();
        return st->subElementRect(QStyle::SE_RadioButtonContents, &o, b).width();
    }
    if (auto *b = qobject_cast<QPushButton *>(c)) {
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = b->text();
        return st->subElementRect(QStyle::SE_PushButtonContents, &o, b).width();
    }
    auto *l = qobject_cast<QLabel *>(c);
    return l->contentsRect().width() - 2 * l->margin() - std::max(0, l->indent());
}

// Every text the control can show that does not fit: "name: text (needs/has px)".
QStringList cutTexts(QWidget *c)
{
    QStringList texts;
    if (auto *b = qobject_cast<QComboBox *>(c)) {
        for (int i = 0; i < b->count(); ++i)
            texts << b->itemText(i);
    } else if (auto *b = qobject_cast<QAbstractButton *>(c)) {
        texts << b->text();
    } else if (auto *l = qobject_cast<QLabel *>(c); l && l->pixmap().isNull()) {
        texts << l->text();
    }
    QStringList cut;
    const QFontMetrics fm(c->font());
    const int room = textRoom(c);
    for (const QString &t : texts) {
        const QString s = shown(t);
        if (s.trimmed().isEmpty())
            continue;
        auto *l = qobject_cast<QLabel *>(c);
        if (l && l->wordWrap()) {
            const QRect r = l->contentsRect();
            const int h = fm.boundingRect(QRect(0, 0, r.width(), 10000), Qt::TextWordWrap | l->alignment(), s).height();
            if (h > r.height())
                cut << QStringLiteral("%1: %2 (%3 px high, has %4)").arg(c->objectName(), s).arg(h).arg(r.height());
            continue;
        }
        const int need = fm.horizontalAdvance(s);
        if (need > room)
            cut << QStringLiteral("%1: %2 (needs %3 px, has %4)").arg(c->objectName(), s).arg(need).arg(room);
    }
    return cut;
}

} // namespace

// Every fixed name the window can show (methods and their regions, the summer rules, the sides,
// the schools, every caption) is whole in both languages, measured with the window's own font
// and style.
TEST(CityWindow, NoNameIsCutInEitherLanguage)
{
    Env env;
    env.country = "Saudi Arabia";
    env.city = "Makkah";
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        useLanguage(arabic);
        env.arabic = arabic;
        frmCitySetup w(1);
        Common::ShowForm(&w);
        settle();
        ASSERT_EQ(w.property("Tag").toString(), arabic ? "Arabic" : "English");
        ASSERT_EQ(w.cmbMethod->count(), MethodCount);
        QStringList cut;
        for (QWidget *c : w.findChildren<QWidget *>()) {
            if (!c->isVisibleTo(&w) || c->inherits("QLineEdit") || c->parentWidget() != &w)
                continue;
            for (const QString &s : cutTexts(c))
                cut << (c->objectName().isEmpty() ? QString::fromLatin1(c->metaObject()->className()) + s : s);
        }
        for (int m = 0; m < MethodCount; ++m) {
            w.store.cmbMethod.setListIndex(m);
            w.showStore();
            cut << cutTexts(w.lblCalcRegion);
        }
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
        w.store.cmbMethod.setListIndex(2); // the longest name, pictured
        w.showStore();
        // and no control covers another
        QList<QWidget *> shownControls;
        for (QWidget *c : w.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (c->isVisibleTo(&w))
                shownControls << c;
        for (int i = 0; i < shownControls.size(); ++i)
            for (int j = i + 1; j < shownControls.size(); ++j)
                EXPECT_FALSE(shownControls[i]->geometry().intersects(shownControls[j]->geometry()))
                    << shown(shownControls[i]->property("text").toString()).toStdString() << " / "
                    << shown(shownControls[j]->property("text").toString()).toStdString();
        grabTo(w, arabic ? "citysetup-names-arabic.png" : "citysetup-names-english.png");
    }
    useLanguage(false);
}
