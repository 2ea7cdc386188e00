// A PDU read from a GSM modem: the sender chooses every octet of it, the network only some.
#include "fuzzhome.h"

#include "messaging/pdu.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::start();
    const QString pdu = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    MyGSMGeneral::DecodedPDU d;
    if (MyGSMGeneral::DecodePDU(pdu, d)) {
        // what decodes is read whole: at most 255 octets of user data, a time stamp when it has one
        if (d.Text.size() > 2 * 255 || d.Sender.size() > 2 * 255)
            std::abort();
        if ((d.FirstOctet & 3) != 1 && !d.Received.isValid())
            std::abort();
    }
    return 0;
}
