/*
 * Talks to an ISDN adapter by exchanging little-endian byte messages with the CAPI library. The
 * library is reached through an interface, and the implementation here forwards to functions
 * looked up at run time. The builders fill zeroed buffers at fixed offsets, and the readers pick
 * the same kind of offsets out of what arrives. The monitor ties them together: Start registers
 * and sends the listen request, PollMessage then takes one message at a time and answers it, and
 * Stop gives the registration back. Start must succeed before a poll can return anything but
 * Nothing.
 */
#include "callerid/capi.h"

#include <QtEndian>

#include <dlfcn.h>

namespace CallerId {

namespace {

// The entry points of libcapi20, as its callers use them.
using RegisterFn = unsigned (*)(unsigned, unsigned, unsigned, unsigned *);
using ReleaseFn = unsigned (*)(unsigned);
using PutFn = unsigned (*)(unsigned, unsigned char *);
using GetFn = unsigned (*)(unsigned, unsigned char **);

class SystemCapi final : public CapiLibrary {
public:
    SystemCapi(void *handle, RegisterFn r, ReleaseFn rel, PutFn p, GetFn g)
        : handle_(handle), register_(r), release_(rel), put_(p), get_(g)
    {}
    // The four function pointers point into the library, so it may be unloaded only when no
    // further call can come.
    ~SystemCapi() override { dlclose(handle_); }
    unsigned Register(unsigned maxLogical, unsigned maxBlocks, unsigned maxLen, unsigned &applId) override
    {
        return register_(maxLogical, maxBlocks, maxLen, &applId);
    }
    unsigned Release(unsigned applId) override { return release_(applId); }
    unsigned PutMessage(unsigned applId, const QByteArray &message) override
    {
        // The C function takes a non-const pointer; data() detaches the copy, so the caller's
        // array cannot be written through it.
        QByteArray copy = message;
        return put_(applId, reinterpret_cast<unsigned char *>(copy.data()));
    }
    unsigned GetMessage(unsigned applId, QByteArray &message) override
    {
        unsigned char *buf = nullptr;
        const unsigned r = get_(applId, &buf);
        // Success without a buffer is turned into code 1, so that a result of 0 guarantees a
        // filled message.
        if (r != 0 || !buf)
            return r ? r : 1;
        // The message's first word is its own total length, header included. The bytes are copied
        // because the buffer belongs to the library.
        const quint16 len = qFromLittleEndian<quint16>(buf);
        message = QByteArray(reinterpret_cast<const char *>(buf), len);
        return 0;
    }

private:
    void *handle_;
    RegisterFn register_;
    ReleaseFn release_;
    PutFn put_;
    GetFn get_;
};

void PutWord(QByteArray &m, int at, quint16 v) { qToLittleEndian<quint16>(v, m.data() + at); }
void PutDword(QByteArray &m, int at, quint32 v) { qToLittleEndian<quint32>(v, m.data() + at); }

// Starts each outgoing message with the 8-byte header, so length must be at least 8. Bytes that a
// builder does not set stay zero, which CAPI reads as an empty structure or a default.
QByteArray Message(int length, quint16 applId, std::uint8_t command, std::uint8_t sub, quint16 number)
{
    QByteArray m(length, '\0');
    PutWord(m, 0, quint16(length));
    PutWord(m, 2, applId);
    m[4] = char(command);
    m[5] = char(sub);
    PutWord(m, 6, number);
    return m;
}

} // namespace

std::unique_ptr<CapiLibrary> LoadSystemCapi()
{
    void *h = nullptr;
    for (const char *name : {"libcapi20.so.3", "libcapi20.so"})
        if ((h = dlopen(name, RTLD_NOW | RTLD_LOCAL)))
            break;
    if (!h)
        return nullptr;
    auto r = reinterpret_cast<RegisterFn>(dlsym(h, "capi20_register"));
    auto rel = reinterpret_cast<ReleaseFn>(dlsym(h, "capi20_release"));
    auto p = reinterpret_cast<PutFn>(dlsym(h, "capi20_put_message"));
    auto g = reinterpret_cast<GetFn>(dlsym(h, "capi20_get_message"));
    // All four entry points are required; with one missing the library is unloaded again, and the
    // second name is not tried.
    if (!r || !rel || !p || !g) {
        dlclose(h);
        return nullptr;
    }
    return std::make_unique<SystemCapi>(h, r, rel, p, g);
}

namespace Capi {

bool ReadHeader(const QByteArray &message, Header &out)
{
    if (message.size() < 8)
        return false;
    const auto *d = reinterpret_cast<const uchar *>(message.constData());
    out.length = qFromLittleEndian<quint16>(d);
    out.applId = qFromLittleEndian<quint16>(d + 2);
    out.command = d[4];
    out.subcommand = d[5];
    out.number = qFromLittleEndian<quint16>(d + 6);
    return true;
}

quint32 Dword(const QByteArray &message, int offset)
{
    // A field that is not wholly inside the message reads as 0: offset 8 needs at least 12 bytes.
    if (offset + 4 > message.size())
        return 0;
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(message.constData()) + offset);
}

QByteArray ListenReq(quint16 applId)
{
    QByteArray m = Message(26, applId, CmdListen, Req, 1);
    PutDword(m, 8, 1);  // controller 1
    PutDword(m, 12, 0); // no information indications
    PutDword(m, 16, 1); // every incoming call, whatever its service
    return m;
}

QByteArray AlertReq(quint16 applId, quint32 plci)
{
    QByteArray m = Message(17, applId, CmdAlert, Req, 0);
    PutDword(m, 8, plci);
    return m;
}

QByteArray ConnectResp(quint16 applId, quint16 number, quint32 plci, quint16 reject)
{
    QByteArray m = Message(27, applId, CmdConnect, Resp, number);
    PutDword(m, 8, plci);
    PutWord(m, 12, reject);
    return m;
}

QByteArray InfoResp(quint16 applId, quint16 number, quint32 address)
{
    QByteArray m = Message(12, applId, CmdInfo, Resp, number);
    PutDword(m, 8, address);
    return m;
}

QByteArray DisconnectResp(quint16 applId, quint16 number, quint32 plci)
{
    QByteArray m = Message(12, applId, CmdDisconnect, Resp, number);
    PutDword(m, 8, plci);
    return m;
}

// Two length-prefixed structures follow one another: the called number, then the calling one. With
// l1 = 3 the second length is at position 5, its type byte at 6, its presentation byte at 7 and
// its digits from 8. With l2 = 11 that leaves 9 digits, so 501234567 is returned as 0501234567.
QString CallingNumber(const QByteArray &connectInd)
{
    // P: the body after PLCI and CIP value, positions counted from 1; bytes past the message
    // read as 0, so a short message gives "Error" rather than reading beyond it
    const QByteArray p = connectInd.mid(14);
    const auto at = [&p](int pos) -> int { return pos >= 1 && pos <= p.size() ? uchar(p[pos - 1]) : 0; };
    const int l1 = at(1);
    const int l2 = at(l1 + 2);
    QString number;
    if (l2 == 0)
        return QStringLiteral("Error");
    // No digits, at most the type and presentation bytes. Only the presentation "restricted" (0x20
    // set, 0x40 clear) gets a text: type 0x21 gives "ISDN Hidden", 0 "Unknown", 2 "HideCode  2";
    // otherwise the number stays empty.
    if (l2 <= 2) {
        const int t = at(l1 + 3);
        const int s = at(l1 + 4);
        if ((s & 0x20) && !(s & 0x40)) {
            if ((t & 0x0F) == 1)
                number = QStringLiteral("ISDN Hidden");
            else if (t == 0)
                number = QStringLiteral("Unknown");
            else
                number = QStringLiteral("HideCode  ") + QString::number(t);
        }
    } else {
        for (int i = 0; i < l2 - 2; ++i)
            number += QChar(at(l1 + 5 + i));
    }
    if (!number.isEmpty() && number[0] >= u'1' && number[0] <= u'9')
        number.prepend(u'0'); // the national trunk prefix that the exchange leaves out
    return number;
}

} // namespace Capi

bool CapiMonitor::Start(CapiLibrary *library)
{
    // An earlier registration is forgotten here, not released, so a running monitor needs Stop
    // first. The pointer is set again only after both calls succeed, which keeps running() false
    // after a failure.
    library_ = nullptr;
    if (!library)
        return false;
    unsigned appl = 0;
    if (library->Register(2, 7, 2048, appl) != 0)
        return false;
    ApplID = appl;
    if (library->PutMessage(appl, Capi::ListenReq(quint16(appl))) != 0) {
        library->Release(appl);
        return false;
    }
    library_ = library;
    return true;
}

void CapiMonitor::Stop()
{
    if (library_)
        library_->Release(ApplID);
    library_ = nullptr;
}

CapiMonitor::Poll CapiMonitor::PollMessage(QString &number)
{
    using namespace Capi;
    if (!library_)
        return Poll::Nothing;
    QByteArray m;
    if (library_->GetMessage(ApplID, m) != 0)
        return Poll::Nothing;
    Header h;
    if (!ReadHeader(m, h))
        return Poll::Nothing;
    const quint16 appl = quint16(ApplID);
    if (h.command == CmdConnect && h.subcommand == Ind) {
        // The responses must carry the number of the indication they answer, and the PLCI names
        // the call. Alerting is sent before the response that lets the call go.
        lastConnect = m.mid(8, 106);
        const quint32 plci = Dword(m, 8);
        number = CallingNumber(m);
        library_->PutMessage(ApplID, AlertReq(appl, plci));
        library_->PutMessage(ApplID, ConnectResp(appl, h.number, plci, 1));
        return Poll::NewCall;
    }
    if (h.command == CmdInfo && h.subcommand == Ind) {
        library_->PutMessage(ApplID, InfoResp(appl, h.number, Dword(m, 8)));
        return Poll::Nothing;
    }
    if (h.command == CmdDisconnect && h.subcommand == Ind) {
        library_->PutMessage(ApplID, DisconnectResp(appl, h.number, Dword(m, 8)));
        return Poll::Nothing;
    }
    if (h.command == CmdListen && h.subcommand == Conf && m.size() >= 14) {
        // LISTEN_CONF: controller at 8, info at 12
        const quint16 info = qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(m.constData()) + 12);
        if (info != 0)
            return Poll::ListenRefused;
    }
    return Poll::Nothing;
}

} // namespace CallerId
