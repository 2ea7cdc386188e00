#pragma once
// Watching an ISDN adapter through COMMON-ISDN-API 2.0: register as an application, ask
// controller 1 for every incoming call, take one message per poll, and for an incoming call
// read the calling number, signal alerting and answer that the call is ignored, so the
// telephone on the line goes on ringing.
//
// The messages are built and read here, little-endian, by the layouts of the standard; the
// library behind them is an interface, the system's libcapi20 loaded at run time where it is
// installed (LoadSystemCapi), or whatever a test puts in its place.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

namespace CallerId {

class CapiLibrary {
public:
    virtual ~CapiLibrary() = default;
    // Each returns the library's result code, 0 for success.
    virtual unsigned Register(unsigned maxLogicalConnections, unsigned maxBDataBlocks, unsigned maxBDataLen,
                              unsigned &applId) = 0;
    virtual unsigned Release(unsigned applId) = 0;
    virtual unsigned PutMessage(unsigned applId, const QByteArray &message) = 0;
    // 0 and the message, or a non-zero code (no message waiting, or an error).
    virtual unsigned GetMessage(unsigned applId, QByteArray &message) = 0;
};

// The system's CAPI library, or null when it is not installed (or lacks an entry point).
std::unique_ptr<CapiLibrary> LoadSystemCapi();

namespace Capi {

constexpr std::uint8_t CmdAlert = 0x01, CmdConnect = 0x02, CmdDisconnect = 0x04, CmdListen = 0x05, CmdInfo = 0x08;
constexpr std::uint8_t Req = 0x80, Conf = 0x81, Ind = 0x82, Resp = 0x83;

struct Header {
    quint16 length = 0;
    quint16 applId = 0;
    std::uint8_t command = 0;
    std::uint8_t subcommand = 0;
    quint16 number = 0;
};
// False when the message is shorter than its header.
bool ReadHeader(const QByteArray &message, Header &out);
quint32 Dword(const QByteArray &message, int offset);

QByteArray ListenReq(quint16 applId);
QByteArray AlertReq(quint16 applId, quint32 plci);
QByteArray ConnectResp(quint16 applId, quint16 number, quint32 plci, quint16 reject);
QByteArray InfoResp(quint16 applId, quint16 number, quint32 address);
QByteArray DisconnectResp(quint16 applId, quint16 number, quint32 plci);

// The calling number of a CONNECT_IND as the call list expects it: its digits with the trunk
// "0" put back, or "ISDN Hidden", "Unknown", "HideCode  <type>", "Error", or empty.
QString CallingNumber(const QByteArray &connectInd);

} // namespace Capi

class CapiMonitor {
public:
    // Register, then LISTEN_REQ. False when the library is missing, refuses the registration
    // or does not take the request; the line is then not watched.
    bool Start(CapiLibrary *library);
    void Stop();
    bool running() const { return library_ != nullptr; }
    unsigned ApplID = 0;

    enum class Poll { Nothing, NewCall, ListenRefused };
    // Takes one message and answers it; NewCall fills number. A LISTEN_CONF whose info is not 0
    // says the adapter refused to report calls.
    Poll PollMessage(QString &number);

    // The last CONNECT_IND kept (its body, at most 106 bytes).
    QByteArray lastConnect;

private:
    CapiLibrary *library_ = nullptr;
};

} // namespace CallerId
