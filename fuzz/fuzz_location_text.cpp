// A city's Location field: enciphered text from the database (a shared or imported city list)
// deciphered with the location key, then read into the coordinate boxes.
#include "fuzzhome.h"

#include "core/cipher.h"
#include "engine/citysetup/locationtext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    CitySetup::LocationBoxes boxes;
    CitySetup::ParseLocationText(text, boxes);
    const QString plain = Security::DecryptString(text, Security::DefaultLocationKey);
    CitySetup::LocationBoxes fromCipher;
    if (CitySetup::ParseLocationText(plain, fromCipher))
        CitySetup::BuildLocationText(fromCipher);
    return 0;
}
