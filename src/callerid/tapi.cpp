/*
 * Drives one telephone line through the TapiLibrary interface and turns the service's messages
 * into Qt signals. Create starts a usage, negotiates a version for each line and reads the current
 * line's capabilities; OpenLine must succeed before MakeCallAsynch can work. Placing and dropping
 * a call only start a request, whose number is kept until a REPLY message brings the outcome.
 * Messages enter through LineCallback, which checks the set of living objects and passes them to
 * DispatchLineMessage; that method and the call methods share m_hLine and m_hCall, where 0 means
 * none.
 */
#include "callerid/tapi.h"

#include "platform/system/codepage.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSet>

namespace CallerId {

namespace {

// Create stops at the failing Initialize. The error codes are negative, so MakeCallAsynch and
// DropCallAsynch cannot mistake one for a request number, which is positive.
class NoTelephonyLibrary final : public TapiLibrary {
public:
    qint32 Initialize(const QString &, qint32 &, quintptr &usage, qint32 &numLines) override
    {
        usage = 0;
        numLines = 0;
        return LineErr::NoDriver;
    }
    qint32 NegotiateAPIVersion(quintptr, qint32, qint32, qint32, qint32 &, std::array<qint32, 4> &) override
    {
        return LineErr::NoDriver;
    }
    qint32 GetDevCaps(quintptr, qint32, qint32, LineDevCaps &) override { return LineErr::NoDriver; }
    qint32 Open(quintptr, qint32, quintptr &, qint32, quintptr, qint32, qint32) override { return LineErr::NoDriver; }
    qint32 SetStatusMessages(quintptr, qint32, qint32) override { return LineErr::NoDriver; }
    qint32 MakeCall(quintptr, quintptr &, const QString &) override { return LineErr::NoDriver; }
    qint32 Drop(quintptr) override { return LineErr::NoDriver; }
    qint32 DeallocateCall(quintptr) override { return LineErr::NoDriver; }
    qint32 Close(quintptr) override { return LineErr::NoDriver; }
    qint32 Shutdown(quintptr) override { return 0; }
    qint32 GetCallInfo(quintptr, LineCallInfo &) override { return LineErr::NoDriver; }
    // a modem's own configuration dialog belongs to a telephony driver this system lacks
    qint32 ConfigDialog(qint32, const QString &) override { return LineErr::OperationUnavail; }
    qint32 GetIcon(qint32, QImage &) override { return LineErr::OperationUnavail; }
};

// The living objects: a message names its object by value, and only a living one is reached.
QSet<quintptr> &Living()
{
    // process-wide: the service's callback carries nothing but that value, which may name an
    // object already gone; never destroyed, so an object that ends during the exit still finds it
    static auto *s = new QSet<quintptr>;
    // No lock guards the set, so objects must be created, destroyed and sent messages on one
    // thread.
    return *s;
}

QString Ansi(const QByteArray &bytes) { return Platform::fromAnsi(bytes); }

} // namespace

std::unique_ptr<TapiLibrary> NoTelephony() { return std::make_unique<NoTelephonyLibrary>(); }

clsTAPI::clsTAPI(TapiLibrary &library, QObject *parent) : QObject(parent), lib_(library)
{
    Living().insert(instance());
}

clsTAPI::~clsTAPI()
{
    // Leaving the set comes first, so a message that arrives while the line is being closed is
    // ignored and does not reach a half-destroyed object.
    Living().remove(instance());
    shutdown();
}

// Releases in the reverse order of acquiring: call, line, then usage. Each handle is set to 0 as
// it goes, so a repeated call does nothing; both Create and the destructor rely on that.
void clsTAPI::shutdown()
{
    if (m_hCall) {
        lib_.DeallocateCall(m_hCall);
        m_hCall = 0;
    }
    if (m_hLine)
        CloseLine();
    if (usage_) {
        lib_.Shutdown(usage_);
        usage_ = 0;
    }
}

qint32 clsTAPI::LastError()
{
    const qint32 e = lastError_;
    lastError_ = 0;
    return e;
}

QString clsTAPI::ErrorString(qint32 errCode) const { return modTAPI::LineErrorText(errCode); }

bool clsTAPI::Create()
{
    initiated_ = false;
    lastError_ = 0;
    // a usage of an earlier call ends first: one object holds one usage of the service
    shutdown();
    qint32 version = HiAPI;
    qint32 lines = 0;
    const qint32 r = lib_.Initialize(QCoreApplication::applicationName(), version, usage_, lines);
    if (r != 0) {
        lastError_ = r;
        // With no usage started, a later shutdown must find nothing to end.
        usage_ = 0;
        return false;
    }
    numLines_ = lines;
    // Having no lines fails without an error code from this step. The usage stays open until the
    // next Create or the destructor ends it.
    if (numLines_ < 1)
        return false;
    // Indexed by line number. A line whose negotiation fails keeps version 0 and does not stop the
    // others.
    versions_ = QList<qint32>(numLines_, 0);
    highest_ = 0;
    for (qint32 i = 0; i < numLines_; ++i) {
        qint32 v = 0;
        std::array<qint32, 4> ext{};
        if (lib_.NegotiateAPIVersion(usage_, i, LowAPI, HiAPI, v, ext) != 0)
            continue;
        versions_[i] = v;
        highest_ = qMax(highest_, v);
    }
    if (currentLine_ >= numLines_)
        currentLine_ = 0;
    // A failure here only sets the last error; Create still succeeds.
    ReadDevCaps();
    initiated_ = true;
    return true;
}

bool clsTAPI::setCurrentLineID(qint32 line)
{
    if (line < 0 || line > numLines_ - 1)
        return false;
    currentLine_ = line;
    // ConfigDialog, PaintDevIcon and the next OpenLine use the new line, but a line already open
    // stays open under its old handle.
    ReadDevCaps();
    return true;
}

// Before Create has filled the list, the answer is 0.
qint32 clsTAPI::NegotiatedAPIVersion() const { return currentLine_ < versions_.size() ? versions_[currentLine_] : 0; }

void clsTAPI::ReadDevCaps()
{
    // Reading into a local record means that a failure leaves the fields as the last successful
    // read set them.
    LineDevCaps caps;
    const qint32 r = lib_.GetDevCaps(usage_, currentLine_, NegotiatedAPIVersion(), caps);
    if (r != 0) {
        lastError_ = r;
        return;
    }
    LineName = Ansi(caps.LineName);
    ProviderInfo = Ansi(caps.ProviderInfo);
    SwitchInfo = Ansi(caps.SwitchInfo);
    PermanentLineID = caps.PermanentLineID;
    StringFormat = caps.StringFormat;
    numAddresses = caps.NumAddresses;
    maxDataRate = caps.MaxRate;
    BearerModes = caps.BearerModes;
    AddressModes = caps.AddressModes;
    mediamodes = caps.MediaModes;
    GenerateToneMaxNumFreq = caps.GenerateToneMaxNumFreq;
    GenerateToneModes = caps.GenerateToneModes;
    numTerminals = caps.NumTerminals;
    lineStates_ = caps.LineStates;
}

bool clsTAPI::LineSupportsVoiceCalls() const
{
    // Both masks must have their bit: mediamodes 20 (4 + 16) passes, 16 alone does not.
    return (BearerModes & Line::BEARERMODE_VOICE) && (mediamodes & Line::MEDIAMODE_INTERACTIVEVOICE);
}

bool clsTAPI::OpenLine(qint32 privileges, qint32 mediaModes)
{
    // One object holds one open line; a second opening is refused without an error code.
    if (m_hLine)
        return false;
    quintptr h = 0;
    // The instance value passed here comes back with each message of the line, and LineCallback
    // finds the object by it.
    const qint32 r = lib_.Open(usage_, currentLine_, h, NegotiatedAPIVersion(), instance(), privileges, mediaModes);
    if (r != 0) {
        lastError_ = r;
        return false;
    }
    m_hLine = h;
    // Asks for the line states that the capabilities listed, and for no address states. The result
    // is not checked, so the line counts as open either way.
    lib_.SetStatusMessages(m_hLine, lineStates_, 0);
    return true;
}

bool clsTAPI::MakeCallAsynch(const QString &phonenumber)
{
    if (!m_hLine)
        return false;
    // A positive result is the number of a request still running, not a success: the outcome comes
    // with the REPLY message and the MakeCallResult signal.
    const qint32 r = lib_.MakeCall(m_hLine, m_hCall, phonenumber);
    if (r > 0) {
        pendingMake_ = r;
        return true;
    }
    lastError_ = r;
    return false;
}

bool clsTAPI::DropCallAsynch()
{
    if (!m_hCall)
        return false;
    const qint32 r = lib_.Drop(m_hCall);
    if (r > 0) {
        pendingDrop_ = r;
        // The handle is given up without waiting for the reply, which is matched by pendingDrop_
        // alone. A later idle message then finds no call to release. When the drop is refused, the
        // handle is kept.
        lib_.DeallocateCall(m_hCall);
        m_hCall = 0;
        return true;
    }
    lastError_ = r;
    return false;
}

bool clsTAPI::CloseLine()
{
    if (!m_hLine)
        return false;
    const qint32 r = lib_.Close(m_hLine);
    // Cleared whatever the result, so a failed closing is not tried again and OpenLine can be used
    // afterwards.
    m_hLine = 0;
    if (r == 0)
        return true;
    lastError_ = r;
    return false;
}

bool clsTAPI::ConfigDialog(const QString &deviceClass)
{
    const qint32 r = lib_.ConfigDialog(currentLine_, deviceClass);
    if (r == 0)
        return true;
    lastError_ = r;
    return false;
}

bool clsTAPI::PaintDevIcon(QImage &icon)
{
    icon = QImage();
    const qint32 r = lib_.GetIcon(currentLine_, icon);
    if (r != 0) {
        lastError_ = r;
        icon = QImage();
        return false;
    }
    // An answer of 0 with a null image also counts as no icon, but sets no error.
    return !icon.isNull();
}

void clsTAPI::LineDevStateProc(quintptr, qint32 dwParam1, qint32, qint32 dwParam3)
{
    // Other device states are dropped here, although OpenLine asks for all that the line listed.
    if (dwParam1 == Line::DEVSTATE_RINGING)
        emit Ringing(dwParam3);
}

// The meaning of hDevice and the parameters depends on the message: for CALLINFO and CALLSTATE
// hDevice is used as a call handle. Signals are emitted from inside this method, so the state set
// before an emit is what directly connected slots see.
void clsTAPI::DispatchLineMessage(quintptr hDevice, qint32 dwMsg, qint32 dwParam1, qint32 dwParam2, qint32 dwParam3)
{
    switch (dwMsg) {
    case Line::CALLINFO:
        if (dwParam1 == Line::CALLINFOSTATE_CALLERID)
            ReadCallerID(hDevice);
        break;
    case Line::CALLSTATE:
        switch (dwParam1) {
        case Line::CALLSTATE_IDLE:
            // The call may already have been released by DropCallAsynch; Idle is emitted in either
            // case.
            if (m_hCall) {
                lib_.DeallocateCall(m_hCall);
                m_hCall = 0;
                LineConnected = false;
            }
            emit Idle();
            break;
        case Line::CALLSTATE_OFFERING:
            // When dwParam3 is 0 the offered call is not taken over and m_hCall keeps its value.
            if (dwParam3 != 0)
                m_hCall = hDevice;
            break;
        case Line::CALLSTATE_CONNECTED:
            LineConnected = true;
            emit Connected();
            break;
        case Line::CALLSTATE_DISCONNECTED:
            // Releases the call before Disconnected is emitted. If the drop fails, the handle
            // remains for the idle message to release.
            DropCallAsynch();
            LineConnected = false;
            emit Disconnected();
            // Makes the next call's MonitorDigits start from an empty text.
            digits_.clear();
            break;
        default:
            break;
        }
        break;
    case Line::GENERATE:
        emit RecordMessages();
        break;
    case Line::LINEDEVSTATE:
        LineDevStateProc(hDevice, dwParam1, dwParam2, dwParam3);
        break;
    case Line::MONITORDIGITS: {
        // Only the low byte is the character: 0x10035 is cut to the word 0x0035, then to 0x35,
        // which is "5". After "1" and "2" the signal carries "12" and "2".
        const QString digit = Platform::fromAnsi(QByteArray(1, char(modTAPI::ToSignedWord(dwParam1) & 0xFF)));
        digits_ += digit;
        emit MonitorDigits(digits_, digit);
        break;
    }
    case Line::REPLY:
        // Zero stands for no request, so it is ruled out before comparing; a reply to any other
        // request is ignored.
        if (pendingMake_ != 0 && dwParam1 == pendingMake_) {
            // Cleared before the signal, so a slot may place another call at once. A failed call
            // also closes the line first, so the slot has to open it again.
            pendingMake_ = 0;
            if (dwParam2 != 0)
                CloseLine();
            emit MakeCallResult(dwParam2);
        } else if (pendingDrop_ != 0 && dwParam1 == pendingDrop_) {
            pendingDrop_ = 0;
            emit DropCallResult(dwParam2);
            LineConnected = false;
        }
        break;
    // Only one call is held, so the previous handle is released before the new one replaces it.
    case Line::APPNEWCALL:
        if (m_hCall)
            lib_.DeallocateCall(m_hCall);
        // Going through quint32 prevents sign extension: 0x80000001 would otherwise become
        // 0xFFFFFFFF80000001 in a 64-bit handle.
        m_hCall = quintptr(quint32(dwParam2));
        break;
    default:
        break;
    }
}

// Gives -1 when the record cannot be had, 1 when a flagged field lies outside it, and 0 once
// CallerID is emitted. One bad field suppresses the whole signal.
qint32 clsTAPI::ReadCallerID(quintptr hCall)
{
    LineCallInfo info;
    if (lib_.GetCallInfo(hCall, info) != 0)
        return -1;
    const QByteArray bytes = info.bytes.left(LineCallInfo::TotalSize);
    // a field beyond the record stops the reading: nothing is raised
    const auto field = [&bytes](quint32 offset, quint32 size, QString &out) {
        // The sum is taken in 64 bits: offset 0xFFFFFFFF with size 2 would wrap to 1 in 32 bits
        // and pass the test.
        if (quint64(offset) + size > quint64(bytes.size()))
            return false;
        QByteArray b = bytes.mid(qsizetype(offset), qsizetype(size));
        // The text ends at the first zero byte, even when the stated size goes further.
        const qsizetype nul = b.indexOf('\0');
        if (nul >= 0)
            b.truncate(nul);
        out = Ansi(b);
        return true;
    };
    // A part whose flag is missing stays empty, and the signal is still sent.
    QString number, name;
    if ((info.CallerIDFlags & Line::PARTYID_ADDRESS) && !field(info.CallerIDOffset, info.CallerIDSize, number))
        return 1;
    if ((info.CallerIDFlags & Line::PARTYID_NAME) && !field(info.CallerIDNameOffset, info.CallerIDNameSize, name))
        return 1;
    emit CallerID(name, number);
    return 0;
}

void modTAPI::LineCallback(quintptr hDevice, qint32 dwMsg, quintptr dwCallbackInstance, qint32 dwParam1,
                           qint32 dwParam2, qint32 dwParam3)
{
    // The value is looked up as a plain number before it is used as a pointer, because even
    // building a QPointer from a destroyed object would touch freed memory.
    if (dwCallbackInstance == 0 || !Living().contains(dwCallbackInstance))
        return;
    QPointer<clsTAPI> line(reinterpret_cast<clsTAPI *>(dwCallbackInstance));
    if (line)
        line->DispatchLineMessage(hDevice, dwMsg, dwParam1, dwParam2, dwParam3);
}

QString modTAPI::LineErrorText(qint32 code)
{
    // The position is the code minus 0x80000001, so entries must not be moved or left out:
    // 0x80000043 gives 66, "No Driver". A nullptr marks a code without a text, which ends as
    // "Unknown Error".
    static const char *const texts[] = {
        "Allocated",
        "Bad Device ID",
        "Bearer Mode Unavail",
        nullptr,
        "Call UnAvail",
        "Completion Overrun",
        "Conference Full",
        "Dial Billing",
        "Dial Dialtone",
        "Dial Prompt",
        "Dial Quiet",
        "Incompatible API Version",
        "Incompatible Ext Version",
        "Ini File Corrupt",
        "In Use",
        "Invalid Address",
        "Invalid Address ID",
        "Invalid Address Mode",
        "Invalid Address State",
        "Invalid App Handle",
        "Invalid App Name",
        "Invalid Bearer Mode",
        "Invalid Call Completion Mode",
        "Invalid Call Handle",
        "Invalid Call Params",
        "Invalid Call Privilege",
        "Invalid Call Select",
        "Invalid Call State",
        "Invalid Call State List",
        "Invalid Card",
        "Invalid Completion ID",
        "Invalid Conf Call Handle",
        "Invalid Consult Call Handle",
        "Invalid Country Code",
        "Invalid Device Class",
        "Invalid Device Handle",
        nullptr,
        "Invalid Digit List",
        "Invalid Digit Mode",
        "Invalid Digits",
        "Invalid Ext Version",
        "Invalid Group ID",
        "Invalid Line Handle",
        "Invalid Line State",
        "Invalid Location",
        "Invalid Media List",
        "Invalid Media Mode",
        "Invalid Message ID",
        nullptr,
        "Invalid Param",
        "Invalid Park ID",
        "Invalid Park Mode",
        "Invalid Pointer",
        "Invalid Priv Select",
        "Invalid Rate",
        "Invalid Request Mode",
        "Invalid Terminal ID",
        "Invalid Terminal Mode",
        "Invalid Time Out",
        "Invalid Tone",
        "Invalid Tone List",
        "Invalid Tone Mode",
        "Invalid Transfer Mode",
        "Line Mapper Failed",
        "No Conference",
        "No Device",
        "No Driver",
        "No Memory",
        "No Request",
        "Not Owner",
        "Not Registered",
        "Operation Failed",
        "Operation Unavailable",
        "Rate Unavailable",
        "Resource Unavailable",
        "Request Overrun",
        "Structure Too Small",
        "Target Not found",
        "Target Self",
        "Uninitialized",
        "UserUser Info Too Big",
        "Re-init",
        "Address Blocked",
        "Billing Rejected",
        "Invalid Feature",
        "No Multiple Instance",
    };
    // The 86 entries match the upper bound 0x80000056 tested below; a longer table needs both
    // changed.
    static_assert(sizeof texts / sizeof texts[0] == 0x56);
    // The codes are negative as qint32; unsigned, they form one rising range, and 0 falls outside
    // it.
    const quint32 u = quint32(code);
    if (u >= 0x80000001u && u <= 0x80000056u && texts[u - 0x80000001u])
        return QString::fromLatin1(texts[u - 0x80000001u]);
    return QStringLiteral("Unknown Error");
}

} // namespace CallerId
