// The online city search's reply: whatever the server (or someone between) sends.
#include "engine/citysetup/citysearch.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString reply = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QString list;
    if (CitySetup::ExtractPlaceList(reply, list))
        for (const QString &e : list.split(u'\n'))
            CitySetup::IsPlaceEntry(e);
    return 0;
}
