// The started program (main()'s wiring) saving over and over, for the kill test: each round
// applies the settings and saves the current city, flipping both between two known states. The
// files of both states are copied to the folder given as the argument; "ready CITY-ID" on the
// output says the loop runs.
#include "app/openwindows.h"
#include "engine/citysetup/citystore.h"
#include "platform/system/paths.h"
#include "settings/setupmodel.h"
#include "startedprogram.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    App::OpenWindows windows;
    Common::InstallWindowRegistry(&windows);
    if (argc < 2)
        return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    if (!Platform::Paths::prepareProgramFolder(Platform::Paths::programFolder(), Platform::Paths::installedDataFolder())
             .ok)
        return 2;
    StartedProgram program;
    if (!program.start())
        return 3;
    Settings::SetupModel &m = program.settings;
    CitySetup::CityStore *city = CitySetup::CurrentCity();
    if (!city)
        return 4;
    const QString ini = Platform::Paths::inProgram(QStringLiteral("Rovuzu.ini"));
    for (int round = 0;; ++round) {
        const bool second = round % 2 == 1;
        // the first key Apply writes, keys in the middle and the last one all change together
        m.UserFonts[0].color = second ? 0x112233 : 0x445566;
        m.txtIshaDelay.setText(second ? QStringLiteral("5") : QStringLiteral("0"));
        m.chkBasmala.setValue(second ? 1 : 0);
        m.chkAfterAthan.setValue(second ? 1 : 0);
        if (!m.cmdApply_Click())
            return 5;
        city->txtAltitude.setText(second ? QStringLiteral("200") : QStringLiteral("100"));
        city->txtTwilightMin1.setText(second ? QStringLiteral("5") : QStringLiteral("0"));
        if (!city->Apply())
            return 6;
        if (round < 2) {
            QFile::remove(out + QStringLiteral("/state%1.ini").arg(round));
            QFile::copy(ini, out + QStringLiteral("/state%1.ini").arg(round));
        }
        if (round == 1) {
            std::printf("ready %d\n", city->loadedCityID());
            std::fflush(stdout);
        }
    }
}
