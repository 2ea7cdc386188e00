/*
 * Wraps a text in a left-to-right or right-to-left isolate closed by PDI, and strips such marks
 * again; WithoutIsolates also drops FSI, which neither wrapper inserts.
 */
#include "core/helpers/bidi.h"

namespace Common {

namespace {
constexpr char16_t kLri = 0x2066, kRli = 0x2067, kFsi = 0x2068, kPdi = 0x2069;
} // namespace

QString IsolateLtr(const QString &text)
{
    return QChar(kLri) + text + QChar(kPdi);
}

QString IsolateRtl(const QString &text)
{
    return QChar(kRli) + text + QChar(kPdi);
}

QString WithoutIsolates(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c.unicode() != kLri && c.unicode() != kRli && c.unicode() != kFsi && c.unicode() != kPdi)
            out += c;
    return out;
}

} // namespace Common
