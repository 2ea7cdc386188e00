// The main window's Options command in the started program: the settings window, then its two
// checks (the azkar sounds, the city's GMT against the system's zone).
#include "app/cityoverride.h"
#include "core/common.h"
#include "core/msgbox.h"
#include "engine/citysetup/cityhost.h"
#include "mainwindow/windows/frmmain.h"
#include "platform/system/paths.h"
#include "settings/setupmodel.h"
#include "startedprogram.h"
#include "support/programfolder.h"
#include "support/testmain.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class StartedMainWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        program = new StartedProgram;
        loaded = program->start(7);
        form = program->form;
    }

    static inline StartedProgram *program = nullptr;
    static inline frmMain *form = nullptr;
    static inline bool loaded = false;
};

TEST_F(StartedMainWindow, OptionsPointsOutACityGmtThatDiffersFromTheSystemsZone)
{
    ASSERT_TRUE(loaded);
    form->RefreshOpeners();
    QPushButton *options = form->buttons.value(QStringLiteral("cmdOptions"));
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(options->isEnabled());
    CityOverride cities;
    QList<Common::ShownBox> notices;
    cities.mbox_ = [&](const QString &prompt, int, int, int, const QString &title) {
        if (title.startsWith(QStringLiteral("NonStandard GMT")))
            notices.append({prompt, 0, title, 6});
        return 6;
    };
    // Mumbai's GMT is 5.5
    const struct {
        qint32 offset;
        const char *title; // "" no notice
    } cases[] = {{19800, ""}, {10800, "NonStandard GMT 300"}, {-12600, "NonStandard GMT -350"}};
    for (const auto &c : cases) {
        cities.utcOffset_ = [&c](QString &) { return c.offset; };
        notices.clear();
        options->click();
        if (*c.title == 0) {
            EXPECT_TRUE(notices.isEmpty()) << c.offset;
            continue;
        }
        ASSERT_EQ(notices.size(), 1) << c.offset;
        EXPECT_EQ(notices[0].title, QString::fromLatin1(c.title));
        EXPECT_EQ(notices[0].prompt, QStringLiteral("Check GMT setting in CitySetup Screen"));
    }
}

TEST_F(StartedMainWindow, OptionsOffersTheAzkarSoundsOnlyWhenAzkarIsOnWithoutThem)
{
    ASSERT_TRUE(loaded);
    form->RefreshOpeners();
    QPushButton *options = form->buttons.value(QStringLiteral("cmdOptions"));
    ASSERT_NE(options, nullptr);
    const QString first = Platform::Paths::inProgram(QStringLiteral("Azkar/001.mp3"));
    const QString aside = first + QStringLiteral(".aside");
    const struct {
        const char *minutes;
        bool sounds;
        int offers;
    } cases[] = {{"5", true, 0}, {"0", false, 0}, {"5", false, 1}};
    for (const auto &c : cases) {
        if (c.sounds && !QFileInfo::exists(first))
            QFile::rename(aside, first);
        if (!c.sounds && QFileInfo::exists(first))
            QFile::rename(first, aside);
        Settings::live().txtAzkar.setText(QString::fromLatin1(c.minutes));
        Common::ClearRecentBoxes();
        options->click();
        int offers = 0;
        for (const Common::ShownBox &b : Common::RecentBoxes())
            offers += b.prompt.contains(QStringLiteral("Athkar")) ? 1 : 0;
        EXPECT_EQ(offers, c.offers) << c.minutes << " " << c.sounds;
    }
    Settings::live().txtAzkar.setText(QStringLiteral("0"));
}

} // namespace

const TestSupport::BeforeTests seed([] {
    return TestSupport::seedProgramFolder({{QStringLiteral("Country"), QStringLiteral("India")},
                                            {QStringLiteral("City"), QStringLiteral("Mumbai")}});
});
