// The Arabic lines of a shipped city in the started program: a city the content names in Arabic
// (Makkah, Cairo) is named so on the main window's city line and in the time-left text; a city
// without an Arabic name is named by its own name, never by the prompt the city window's Arabic
// name box shows; applying the city window stores no prompt as the name, and a prompt an earlier
// version stored counts as no name. The Qibla line reads in Arabic with its bearing kept left to
// right.
#include "startedprogram.h"

#include "support/programfolder.h"
#include "support/testmain.h"
#include "core/helpers/bidi.h"
#include "engine/citysetup/citystore.h"
#include "settings/services.h"
#include "settings/setupmodel.h"

#include <QEvent>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

const TestSupport::BeforeTests seed([] { return TestSupport::seedProgramFolder(); });

// The status line's texts over one turn of its four steps.
QStringList statusTurn(StartedProgram &p)
{
    QStringList seen;
    for (int i = 0; i < 4; ++i) {
        p.scheduler->scheduler().Timer10_Timer();
        seen << p.form->CurSettings->text();
    }
    return seen;
}

// Style changes a widget is sent: each is a new polish and a repaint of it.
class StyleChanges : public QObject {
public:
    explicit StyleChanges(QWidget *w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::StyleChange)
            ++count;
        return false;
    }
};

QVariant storedArabicName(qint64 cityId)
{
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("cnDozade")));
    if (!q.prepare(QStringLiteral("SELECT ArabicCity FROM Cities WHERE ID = ?")))
        return QStringLiteral("<no query>");
    q.addBindValue(cityId);
    return q.exec() && q.next() ? q.value(0) : QVariant(QStringLiteral("<no row>"));
}

} // namespace

// Makes the city the current one as the settings window's city list does.
static void makeCurrent(Settings::SetupModel &live, const QString &country, const QString &city)
{
    live.cmbCountry.setText(country);
    live.cmbCountry_Click();
    live.cmbCity.setText(city);
    ASSERT_EQ(live.cmbCity.Text(), city);
    Settings::currentCity().refreshCity();
}

TEST(CityLineWiring, ShippedCitiesShowTheirArabicNameOrElseTheirOwnName)
{
    StartedProgram p;
    ASSERT_TRUE(p.start());
    CitySetup::CityStore *city = CitySetup::CurrentCity();
    ASSERT_NE(city, nullptr);
    p.settings.OpArabic.setValue(true);
    p.settings.OpEnglish.setValue(false);
    p.form->OpenApp();
    const QString prompt = CitySetup::kArabicCityPromptText();

    // the program opens on Makkah; Cairo is chosen in the settings window
    struct Named {
        const char *country, *city, *arabic;
    };
    for (const Named &n : {Named{"Saudi Arabia", "Makkah", "مكة"}, Named{"Egypt", "Cairo", "القاهرة"}}) {
        SCOPED_TRACE(n.city);
        if (city->txtCity.Text.trimmed() != QLatin1String(n.city))
            makeCurrent(p.settings, QString::fromUtf8(n.country), QString::fromUtf8(n.city));
        ASSERT_EQ(city->txtCity.Text.trimmed(), QLatin1String(n.city));
        const QString arabic = QString::fromUtf8(n.arabic);
        EXPECT_EQ(city->txtArabicCity.Text, arabic);
        EXPECT_TRUE(statusTurn(p).contains(arabic));
        p.scheduler->scheduler().UpdateTimeLeft();
        EXPECT_TRUE(p.scheduler->scheduler().CountdownText.endsWith(QStringLiteral(" حسب توقيت مدينة ") + arabic))
            << p.scheduler->scheduler().CountdownText.toStdString();
    }

    // a shipped city the content has no Arabic name for
    QSqlQuery bare(QSqlDatabase::database(QStringLiteral("cnDozade")));
    ASSERT_TRUE(
        bare.exec(QStringLiteral("SELECT n.Country, c.City FROM Cities c JOIN Countries n ON n.ID = c.CountryID "
                                 "WHERE n.Country = 'Saudi Arabia' AND c.ArabicCity IS NULL ORDER BY c.ID LIMIT 1"))
        && bare.next());
    makeCurrent(p.settings, bare.value(0).toString(), bare.value(1).toString());
    const QString name = city->txtCity.Text.trimmed();
    ASSERT_EQ(name, bare.value(1).toString());
    ASSERT_EQ(city->txtArabicCity.Text, prompt);

    const QStringList lines = statusTurn(p);
    EXPECT_TRUE(lines.contains(name)) << lines.join(u'|').toStdString();
    for (const QString &l : lines)
        EXPECT_FALSE(l.contains(QStringLiteral("ادخل اسم المدينة"))) << l.toStdString();
    bool qibla = false;
    for (const QString &l : lines)
        if (l.startsWith(QStringLiteral("القبلة = "))) {
            qibla = true;
            EXPECT_EQ(l, QStringLiteral("القبلة = ") + Common::IsolateLtr(p.scheduler->scheduler().QiblaD));
        }
    EXPECT_TRUE(qibla) << lines.join(u'|').toStdString();
    p.scheduler->scheduler().UpdateTimeLeft();
    EXPECT_TRUE(p.scheduler->scheduler().CountdownText.endsWith(QStringLiteral(" حسب توقيت مدينة ") + name))
        << p.scheduler->scheduler().CountdownText.toStdString();

    // applying the city as shown stores no prompt; an Arabic name typed in is kept
    ASSERT_TRUE(city->cmdApply_Click());
    const qint64 id = city->ID > 0 ? city->ID : 0;
    QSqlQuery find(QSqlDatabase::database(QStringLiteral("cnDozade")));
    ASSERT_TRUE(find.prepare(QStringLiteral("SELECT ID FROM Cities WHERE City = ?")));
    find.addBindValue(city->txtCity.Text);
    ASSERT_TRUE(find.exec() && find.next());
    const qint64 row = id > 0 ? id : find.value(0).toLongLong();
    EXPECT_EQ(storedArabicName(row).toString(), QString());

    // a prompt stored by an earlier version is no name: the load shows the prompt in the box again,
    // the lines show the city's own name
    QSqlQuery damage(QSqlDatabase::database(QStringLiteral("cnDozade")));
    ASSERT_TRUE(damage.prepare(QStringLiteral("UPDATE Cities SET ArabicCity = ? WHERE ID = ?")));
    damage.addBindValue(prompt);
    damage.addBindValue(row);
    ASSERT_TRUE(damage.exec());
    city->RefreshDB();
    EXPECT_EQ(city->txtArabicCity.Text, prompt);
    EXPECT_EQ(city->ArabicCityName(), name);
    city->txtArabicCity.setText(QStringLiteral("بومباي"));
    ASSERT_TRUE(city->cmdApply_Click());
    EXPECT_EQ(storedArabicName(row).toString(), QStringLiteral("بومباي"));
    EXPECT_EQ(city->ArabicCityName(), QStringLiteral("بومباي"));
}

TEST(CityLineWiring, TheStatusLineIsRestyledOnlyWhenItsColourChanges)
{
    StartedProgram p;
    ASSERT_TRUE(p.start());
    QLabel *line = p.form->CurSettings;
    MainScheduler &scheduler = p.scheduler->scheduler();
    StyleChanges changes(line);

    // hidden, the line is handed the same blank state every two seconds
    p.form->hide();
    scheduler.Timer10_Timer();
    const QString hiddenSheet = line->styleSheet();
    changes.count = 0;
    for (int i = 0; i < 4; ++i)
        scheduler.Timer10_Timer();
    EXPECT_EQ(changes.count, 0);
    EXPECT_EQ(line->styleSheet(), hiddenSheet);

    // shown, the texts turn and the colour changes only with some of them
    p.form->OpenApp();
    QString sheet = line->styleSheet();
    int colourChanges = 0;
    QStringList texts;
    changes.count = 0;
    for (int i = 0; i < 8; ++i) {
        scheduler.Timer10_Timer();
        texts << line->text();
        if (line->styleSheet() != sheet) {
            ++colourChanges;
            sheet = line->styleSheet();
        }
    }
    EXPECT_EQ(changes.count, colourChanges);
    texts.removeDuplicates();
    EXPECT_EQ(texts.size(), 4) << texts.join(u'|').toStdString();
}
