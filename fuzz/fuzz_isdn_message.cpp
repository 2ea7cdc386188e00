// Messages of the ISDN card as the caller ID reads them: the header, the double words at any
// offset, and the calling number of a CONNECT_IND, whatever length and contents they come with.
#include "callerid/capi.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray message(reinterpret_cast<const char *>(data), qsizetype(size));
    CallerId::Capi::Header h;
    CallerId::Capi::ReadHeader(message, h);
    for (int offset : {-4, 0, 8, 12, int(size) - 4, int(size)})
        CallerId::Capi::Dword(message, offset);
    CallerId::Capi::CallingNumber(message);
    return 0;
}
