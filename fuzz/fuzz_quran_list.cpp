// qlist.m3l, the partial Quran play list: the loader repairs entries against the program folder.
#include "fuzzhome.h"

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
    Fuzz::put("qlist.m3l", data, size);
    Settings::SetupModel m;
    m.LoadQuranList();
    const QString folder = Platform::Paths::programFolder();
    for (const QString &e : m.QuranList.items()) {
        const QString clean = QDir::cleanPath(QDir(folder).filePath(e));
        if (e.trimmed().isEmpty() || clean == folder || folder.startsWith(clean + u'/'))
            std::abort(); // a blank line is no entry, and never the program folder or above it
    }
    return 0;
}
