#include "platform/system/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace Platform {

namespace {
// One conversion with iconv; unconvertible input is replaced by `bad` and skipped.
QByteArray convert(const QByteArray &in, const char *to, const char *from, const QByteArray &bad, int badWidth,
                   bool *ok)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        if (ok)
            *ok = false;
        return {};
    }
    if (ok)
        *ok = true;
    QByteArray out;
    std::vector<char> buf(4096);
    char *src = const_cast<char *>(in.constData());
    size_t left = static_cast<size_t>(in.size());
    while (left > 0) {
        char *dst = buf.data();
        size_t room = buf.size();
        size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buf.data(), static_cast<qsizetype>(dst - buf.data()));
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: replace one input unit and go on
            out.append(bad);
            size_t skip = std::min<size_t>(static_cast<size_t>(badWidth), left);
            src += skip;
            left -= skip;
        }
    }
    char *dst = buf.data();
    size_t room = buf.size();
    iconv(cd, nullptr, nullptr, &dst, &room);
    out.append(buf.data(), static_cast<qsizetype>(dst - buf.data()));
    iconv_close(cd);
    return out;
}
} // namespace

QByteArray encodeCodePage(const QString &text, const char *codePage, bool *ok)
{
    // UTF-16LE in, so that one unconvertible character is skipped as one unit (two for a pair)
    QByteArray in(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return convert(in, codePage, "UTF-16LE", "?", 2, ok);
}

QString decodeCodePage(const QByteArray &bytes, const char *codePage, bool *ok)
{
    QByteArray u = convert(bytes, "UTF-16LE", codePage, QByteArray("\xFD\xFF", 2), 1, ok);
    return QString(reinterpret_cast<const QChar *>(u.constData()), u.size() / 2);
}

QByteArray toAnsi(const QString &text) { return encodeCodePage(text, "WINDOWS-1256"); }

QString fromAnsi(const QByteArray &bytes) { return decodeCodePage(bytes, "WINDOWS-1256"); }

} // namespace Platform
