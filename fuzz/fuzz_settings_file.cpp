// Rovuzu.ini as the user (or a damaged disk) left it: the profile reader, the settings load
// that turns its values into the window's state, and a save that must keep every foreign line.
#include "fuzzhome.h"

#include "core/msgbox.h"
#include "platform/system/profilefile.h"
#include "settings/services.h"
#include "settings/setupmodel.h"

#include <QSqlDatabase>

#include <cstdlib>

namespace {

// The program around the settings, inert: the load under test reaches no city, window or sound.
struct QuietProgram final : Settings::CurrentCity, Settings::MainDisplay, Settings::Player, Settings::SystemServices {
    void refreshCity() override {}
    void checkCityValidity() override {}
    void newCity(qint32, const QString &) override {}
    void editCity() override {}
    void readDatabase() override {}
    void mainFormPaint() override {}
    void setupDate() override {}
    void setReadQuranMenu(bool) override {}
    void setAzkarMenu(int) override {}
    void allahAkbarPreview() override {}
    void showRuruz() override {}
    void play(const QString &, const QString &, const QString &, int) override {}
    bool playerBusy() override { return false; }
    void stopPlayer() override {}
    void athan1() override {}
    void athan2() override {}
    int mbox(const QString &prompt, int, int, int, const QString &title) override
    {
        return Common::ShowMsgBox(prompt, 0, title);
    }
    void applyFontsToAll() override {}
    QStringList dialUpEntries() override { return {}; }
    bool holyQuranOpen() override { return false; }
    QSqlDatabase mainDatabase() override { return {}; }
    bool openFolder(const QString &) override { return false; }
    bool openUrl(const QString &) override { return false; }
    bool copyFolder(const QString &, const QString &) override { return false; }
    bool startDetached(const QString &) override { return false; }
    bool closeBooksDatabase() override { return false; }
    int checkSite(const QString &, const QString &, const QString &) override { return -1; }
    QString mirrorSite(const QString &chosen) override { return chosen; }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::start();
    static QuietProgram program;
    Settings::install(static_cast<Settings::CurrentCity *>(&program));
    Settings::install(static_cast<Settings::MainDisplay *>(&program));
    Settings::install(static_cast<Settings::Player *>(&program));
    Settings::install(static_cast<Settings::SystemServices *>(&program));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::start();
    Fuzz::put("Rovuzu.ini", data, size);
    const QString path = Platform::Paths::inProgram(QStringLiteral("Rovuzu.ini"));
    {
        Platform::ProfileFile f(path);
        for (const QString &s : f.sections())
            for (const QString &k : f.keys(s))
                f.read(s, k);
        f.beginBatch();
        f.write(QStringLiteral("Setup"), QStringLiteral("City"), QStringLiteral("Makkah"));
        if (f.commitBatch()
            && Platform::ProfileFile(path).read(QStringLiteral("Setup"), QStringLiteral("City"))
                != QLatin1String("Makkah"))
            std::abort(); // a key written is the key read back
    }
    Fuzz::put("Rovuzu.ini", data, size);
    Settings::SetupModel m;
    m.ReadSettings();
    return 0;
}
