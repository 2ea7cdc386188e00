// Rovuzu.ini as the user (or a damaged disk) left it: the profile reader, the settings load
// that turns its values into the window's state, and a save that must keep every foreign line.
#include "fuzzhome.h"

#include "core/msgbox.h"
#include "platform/system/profilefile.h"
#include "settings/setupmodel.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::start();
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
        if (f.commitBatch() && Platform::ProfileFile(path).read(QStringLiteral("Setup"), QStringLiteral("City"))
                                   != QLatin1String("Makkah"))
            std::abort(); // a key written is the key read back
    }
    Fuzz::put("Rovuzu.ini", data, size);
    Settings::SetupModel m;
    m.ReadSettings();
    Common::ClearRecentBoxes();
    return 0;
}
