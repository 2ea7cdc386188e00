#pragma once
// clsTAPI: one telephone line of the system's telephony service, as the caller-ID window drives
// it: initialise and negotiate a version with every line, read the current line's capabilities,
// open and close it, place and drop calls, and turn the line's messages into events.
//
// The telephony service is an interface (TapiLibrary) with the line operations and records the
// class needs; the program has no telephony service on Linux (NoTelephony answers every
// initialisation with "No Driver"), and tests put their own line behind it. Messages reach an
// object through modTAPI::LineCallback with the object's instance value, as the service would
// deliver them.
#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>

#include <array>
#include <memory>

namespace CallerId {

// The error codes the class meets (negative, as the service returns them).
namespace LineErr {
constexpr qint32 NoDriver = qint32(0x80000043u);
constexpr qint32 OperationUnavail = qint32(0x80000049u);
constexpr qint32 InvalParam = qint32(0x80000032u);
} // namespace LineErr

// The capabilities of a line that the class copies.
struct LineDevCaps {
    QByteArray LineName, ProviderInfo, SwitchInfo; // ANSI bytes as the record holds them
    qint32 PermanentLineID = 0, StringFormat = 0, NumAddresses = 0, MaxRate = 0, BearerModes = 0, AddressModes = 0,
           MediaModes = 0, GenerateToneMaxNumFreq = 0, GenerateToneModes = 0, NumTerminals = 0, LineStates = 0;
};

// A call-information record: the caller-ID flags and the offsets and sizes of the caller's
// number and name inside the record's bytes (which include the fixed part, as the service
// fills it).
struct LineCallInfo {
    quint32 CallerIDFlags = 0;
    quint32 CallerIDSize = 0, CallerIDOffset = 0, CallerIDNameSize = 0, CallerIDNameOffset = 0;
    QByteArray bytes; // the whole record
    static constexpr int TotalSize = 2297;
};

class TapiLibrary {
public:
    virtual ~TapiLibrary() = default;
    virtual qint32 Initialize(const QString &appName, qint32 &apiVersion, quintptr &usage, qint32 &numLines) = 0;
    virtual qint32 NegotiateAPIVersion(quintptr usage, qint32 line, qint32 low, qint32 high, qint32 &version,
                                       std::array<qint32, 4> &extension) = 0;
    virtual qint32 GetDevCaps(quintptr usage, qint32 line, qint32 version, LineDevCaps &caps) = 0;
    virtual qint32 Open(quintptr usage, qint32 line, quintptr &hLine, qint32 version, quintptr instance,
                        qint32 privileges, qint32 mediaModes) = 0;
    virtual qint32 SetStatusMessages(quintptr hLine, qint32 lineStates, qint32 addressStates) = 0;
    virtual qint32 MakeCall(quintptr hLine, quintptr &hCall, const QString &number) = 0;
    virtual qint32 Drop(quintptr hCall) = 0;
    virtual qint32 DeallocateCall(quintptr hCall) = 0;
    virtual qint32 Close(quintptr hLine) = 0;
    virtual qint32 Shutdown(quintptr usage) = 0;
    virtual qint32 GetCallInfo(quintptr hCall, LineCallInfo &info) = 0;
    virtual qint32 ConfigDialog(qint32 line, const QString &deviceClass) = 0;
    virtual qint32 GetIcon(qint32 line, QImage &icon) = 0;
};

// No telephony service: every initialisation fails with "No Driver".
std::unique_ptr<TapiLibrary> NoTelephony();

// Messages and values of the line service the class reacts to.
namespace Line {
constexpr qint32 CALLINFO = 1, CALLSTATE = 2, GENERATE = 7, LINEDEVSTATE = 8, MONITORDIGITS = 9, REPLY = 12,
                 APPNEWCALL = 23;
constexpr qint32 CALLINFOSTATE_CALLERID = 0x8000;
constexpr qint32 CALLSTATE_IDLE = 1, CALLSTATE_OFFERING = 2, CALLSTATE_CONNECTED = 0x100,
                 CALLSTATE_DISCONNECTED = 0x4000;
constexpr qint32 DEVSTATE_RINGING = 2;
constexpr qint32 PARTYID_NAME = 4, PARTYID_ADDRESS = 8;
constexpr qint32 BEARERMODE_VOICE = 1, MEDIAMODE_INTERACTIVEVOICE = 4, MEDIAMODE_AUTOMATEDVOICE = 8,
                 MEDIAMODE_DATAMODEM = 16, CALLPRIVILEGE_OWNER = 4;
} // namespace Line

class clsTAPI : public QObject {
    Q_OBJECT
public:
    // The library is not owned and outlives the object.
    explicit clsTAPI(TapiLibrary &library, QObject *parent = nullptr);
    ~clsTAPI() override;

    quintptr m_hLine = 0;
    quintptr m_hCall = 0;
    bool LineConnected = false;
    qint16 AnswerMachine = 0;

    bool Initiated() const { return initiated_; }
    qint32 LowAPI = 0x10003;
    qint32 HiAPI = 0x30000;
    // Reading clears it: each error is reported once.
    qint32 LastError();
    QString ErrorString(qint32 errCode) const;

    bool Create();
    qint32 numLines() const { return numLines_; }
    qint32 CurrentLineID() const { return currentLine_; }
    // False (run-time error 380 of the original) for a line outside 0 .. numLines - 1; nothing
    // changes then.
    bool setCurrentLineID(qint32 line);
    qint32 NegotiatedAPIVersion() const;

    QString LineName, ProviderInfo, SwitchInfo;
    qint32 PermanentLineID = 0, StringFormat = 0, numAddresses = 0, maxDataRate = 0, BearerModes = 0, AddressModes = 0,
           mediamodes = 0, GenerateToneMaxNumFreq = 0, GenerateToneModes = 0, numTerminals = 0;
    bool LineSupportsVoiceCalls() const;

    bool OpenLine(qint32 privileges, qint32 mediaModes);
    bool MakeCallAsynch(const QString &phonenumber);
    bool DropCallAsynch();
    bool CloseLine();
    bool ConfigDialog(const QString &deviceClass);
    // The line's icon; false (and a null image) when it has none.
    bool PaintDevIcon(QImage &icon);
    void LineDevStateProc(quintptr dwDevice, qint32 dwParam1, qint32 dwParam2, qint32 dwParam3);

    // The value messages of this object's open line carry.
    quintptr instance() const { return reinterpret_cast<quintptr>(this); }

signals:
    void MonitorDigits(const QString &digits, const QString &digit);
    void MakeCallResult(qint32 result);
    void DropCallResult(qint32 result);
    void Connected();
    void Idle();
    void Disconnected();
    void RecordMessages();
    void Ringing(qint32 rings);
    void CallerID(const QString &CallIDName, const QString &CallIDNumber);

private:
    friend struct modTAPI;
    void DispatchLineMessage(quintptr hDevice, qint32 dwMsg, qint32 dwParam1, qint32 dwParam2, qint32 dwParam3);
    void ReadDevCaps();
    qint32 ReadCallerID(quintptr hCall);
    void shutdown();

    TapiLibrary &lib_;
    bool initiated_ = false;
    quintptr usage_ = 0;
    qint32 numLines_ = 0;
    QList<qint32> versions_;
    qint32 highest_ = 0;
    qint32 lastError_ = 0;
    qint32 currentLine_ = 0;
    qint32 lineStates_ = 0;
    qint32 pendingMake_ = 0;
    qint32 pendingDrop_ = 0;
    QString digits_; // collected since the last call ended
};

struct modTAPI {
    // A message of the service. Instance 0 (a message of no open line) and an instance that is
    // no living clsTAPI are ignored.
    static void LineCallback(quintptr hDevice, qint32 dwMsg, quintptr dwCallbackInstance, qint32 dwParam1,
                             qint32 dwParam2, qint32 dwParam3);
    static QString LineErrorText(qint32 code);
    static qint16 ToSignedWord(qint32 value) { return qint16(value & 0xFFFF); }
};

} // namespace CallerId
