// The signed manifest of the mirror. Its lines are read only under a good signature, so each input
// is signed here with a key of the harness's own: the line reader itself meets every input, and
// the same input unsigned (or signed for other bytes) must be refused.
#include "online/manifest.h"

#include <sodium.h>

#include <cstdint>
#include <cstdlib>

namespace {
unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];

QByteArray sign(const QByteArray &text)
{
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char *>(text.constData()),
                         static_cast<unsigned long long>(text.size()), sk);
    return QByteArray(reinterpret_cast<const char *>(sig), crypto_sign_BYTES);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = sodium_init() >= 0 && (crypto_sign_keypair(pk, sk), true);
    if (!ready)
        std::abort();
    const QByteArray key(reinterpret_cast<const char *>(pk), crypto_sign_PUBLICKEYBYTES);
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray signature = sign(text);
    Online::Manifest m;
    if (Online::Manifest::Read(text, signature, key, m) == Online::ManifestCheck::Verified)
        for (const Online::ManifestEntry &e : m.entries())
            if (m.find(e.path) == nullptr || e.size < 0)
                std::abort(); // a listed line is found again, with its length
    // the same bytes under another text's signature are never taken
    Online::Manifest other;
    if (Online::Manifest::Read(text, sign(text + "x"), key, other) == Online::ManifestCheck::Verified)
        std::abort();
    return 0;
}
