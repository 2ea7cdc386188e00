// A news site's front page as the online Hijri check reads it: whatever the site (or someone
// between) sends, in either of the two page forms, and the day difference of what was read.
#include "calendar/hijricheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    Calendar::SiteDate site;
    int difference = 0;
    if (Calendar::ParseNumericForm(QString::fromLatin1(bytes), site))
        Calendar::SiteDifference(site, difference);
    if (Calendar::ParseWordForm(QString::fromUtf8(bytes), site))
        Calendar::SiteDifference(site, difference);
    return 0;
}
