// The two line interfaces fed with their messages: the ISDN adapter's CAPI messages (what the
// program sends, what it reads of an incoming call, the refusals that stop the watching) and the
// telephony line class (its version table, its events and its caller-ID record); the modem
// driver's caller-ID entries in the registry stand-in.
#include "callerid/capi.h"
#include "callerid/modemsetup.h"
#include "callerid/tapi.h"
#include "fakehost.h"
#include "faketapi.h"
#include "platform/system/registry.h"

#include <QSignalSpy>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace CallerId;

namespace {

// An adapter: messages queued for the program, messages the program sent, codes to refuse with.
class FakeCapi : public CapiLibrary {
public:
    // Notes the three arguments in call order for the test to compare, and gives out application
    // number 7 whatever result it returns. Header and the expected messages are written with the
    // same 7, so the numbers have to change together.
    unsigned Register(unsigned logical, unsigned blocks, unsigned len, unsigned &applId) override
    {
        registered = {logical, blocks, len};
        applId = 7;
        return registerResult;
    }
    unsigned Release(unsigned) override
    {
        ++released;
        return 0;
    }
    unsigned PutMessage(unsigned, const QByteArray &m) override
    {
        sent << m;
        // The message is appended before the size is looked at, so listenResult answers the very
        // first message and each later one gets 0. This works as a refused listen request only
        // because that request is what the monitor sends first.
        return sent.size() == 1 ? listenResult : 0;
    }
    unsigned GetMessage(unsigned, QByteArray &m) override
    {
        // Messages leave in the order they were queued, one for each call, and the nonzero code
        // tells the reader that none is left.
        if (queue.isEmpty())
            return 0x1104; // queue empty
        m = queue.takeFirst();
        return 0;
    }
    QList<QByteArray> queue, sent;
    std::array<unsigned, 3> registered{};
    unsigned registerResult = 0, listenResult = 0;
    int released = 0;
};

// Builds the 8-byte header, each word with its low byte first. The length given is that of the
// whole message, header included, and is not worked out here: a caller who appends 6 bytes has to
// pass 14.
QByteArray Header(quint16 len, std::uint8_t cmd, std::uint8_t sub, quint16 number)
{
    QByteArray m(8, '\0');
    qToLittleEndian<quint16>(len, m.data());
    qToLittleEndian<quint16>(7, m.data() + 2);
    m[4] = char(cmd);
    m[5] = char(sub);
    qToLittleEndian<quint16>(number, m.data() + 6);
    return m;
}

// CONNECT_IND: PLCI, CIP value, called party number, calling party number (type, presentation,
// digits), then an empty structure for the rest.
QByteArray ConnectInd(quint16 number, quint32 plci, const QByteArray &called, const QByteArray &calling)
{
    // The body starts with 4 bytes for the PLCI and 2 for the CIP value, both written in place.
    // The two numbers vary in length and are therefore appended.
    QByteArray body(6, '\0');
    qToLittleEndian<quint32>(plci, body.data());
    qToLittleEndian<quint16>(16, body.data() + 4);
    // One length byte and then the content. An empty part becomes a single zero byte, which still
    // holds its place so that the reader finds the next part. Only one byte carries the length, so
    // the parts have to stay short.
    body += char(called.size()) + called;
    body += char(calling.size()) + calling;
    body += QByteArray(8, '\0');
    // Worked out last, when the body is complete. With a called part of 4 bytes and a calling part
    // of 11, the body is 6 + 5 + 12 + 8 = 31 bytes and the length 39.
    return Header(quint16(8 + body.size()), 0x02, 0x82, number) + body;
}

QByteArray Calling(std::uint8_t type, std::uint8_t presentation, const QByteArray &digits)
{
    // The first operand has to be a QByteArray. Two plain chars joined by "+" would be added up as
    // integers and give one wrong byte instead of two.
    return QByteArray(1, char(type)) + char(presentation) + digits;
}

} // namespace

TEST(CapiMessages, TheRequestsAndResponsesOfTheProgram)
{
    const QByteArray listen = Capi::ListenReq(7);
    ASSERT_EQ(listen.size(), 26);
    // 26 is 1a 00 with the low byte first. After the header come four double words, 1, 0, 1 and 0,
    // and two empty structures: 8 + 16 + 2 bytes. The blank in the literal is taken out before the
    // comparison.
    EXPECT_EQ(listen.toHex(), QByteArray("1a000700058001000100000000000000010000000000000000 00").replace(' ', ""));
    const QByteArray alert = Capi::AlertReq(7, 0x0101);
    // 8 bytes of header, 4 of PLCI and 5 zero bytes. The request carries message number 0.
    ASSERT_EQ(alert.size(), 17);
    EXPECT_EQ(alert.toHex(), QByteArray("1100070001800000010100000000000000"));
    // The response repeats the message number of the call it answers, 0x1234 as 34 12, then the
    // PLCI 0x0201 as 01 02 00 00 and the last argument as the word 01 00. The 13 bytes after these
    // are zero, which makes 27.
    const QByteArray resp = Capi::ConnectResp(7, 0x1234, 0x0201, 1);
    ASSERT_EQ(resp.size(), 27);
    EXPECT_EQ(resp.left(14).toHex(),
              QByteArray("1b0007000283341201020000"
                         "0100"));
    EXPECT_EQ(resp.mid(14), QByteArray(13, '\0'));
    // The info and disconnect responses are a header and the PLCI alone, 12 bytes, and differ only
    // in the command byte and the values passed in.
    EXPECT_EQ(Capi::InfoResp(7, 5, 0x01).toHex(), QByteArray("0c0007000883050001000000"));
    EXPECT_EQ(Capi::DisconnectResp(7, 6, 0x0301).toHex(), QByteArray("0c0007000483060001030000"));
}

TEST(CapiMessages, CallingNumbersOfIncomingCalls)
{
    // The literal is split because a hex escape takes in every hex digit that follows: "\x81123"
    // would be read as one character too large for a byte.
    const QByteArray called = QByteArray("\x81") + "123";
    struct Case {
        QByteArray calledPart, callingPart;
        const char *number;
    } cases[] = {
        {called, Calling(0x01, 0x00, "551234567"), "0551234567"}, // the trunk zero put back
        {called, Calling(0x11, 0x00, "0049301234"), "0049301234"},
        {called, Calling(0x11, 0x20, ""), "ISDN Hidden"},
        {called, Calling(0x00, 0x20, ""), "Unknown"},
        {called, Calling(0x20, 0x20, ""), "HideCode  32"},
        {called, Calling(0x11, 0x60, ""), ""},                      // number not available: nothing
        {QByteArray(), Calling(0x01, 0x00, "7654321"), "07654321"}, // an empty called number
    };
    // With digits, type 0x01 gets a leading zero and type 0x11 is left as it is. Without digits
    // and with presentation 0x20, the type picks the text: 0x11, 0x00, or another value shown as
    // "HideCode" with a decimal number, 0x20 being 32.
    for (const Case &c : cases)
        EXPECT_EQ(Capi::CallingNumber(ConnectInd(1, 0x101, c.calledPart, c.callingPart)), QString::fromLatin1(c.number))
            << c.number;
    // no calling party number at all
    QByteArray none = ConnectInd(1, 0x101, called, QByteArray());
    // A calling part of length 0 gives "Error", unlike presentation 0x60 above, which gives an
    // empty text. Code that uses the result has to tell the two apart.
    EXPECT_EQ(Capi::CallingNumber(none), QStringLiteral("Error"));
    // a message cut short reads no further than its end
    EXPECT_EQ(Capi::CallingNumber(Header(14, 0x02, 0x82, 1) + QByteArray(6, '\0')), QStringLiteral("Error"));
}

TEST(CapiMonitor, InterleavedCallsAreEachAnsweredWithTheirOwnNumbersAndIgnored)
{
    // Declared before the monitor, which is handed its address, so that it is destroyed after it.
    FakeCapi adapter;
    CapiMonitor monitor;
    ASSERT_TRUE(monitor.Start(&adapter));
    // Two logical connections, seven blocks and 2048 bytes, in the order of Register's parameters.
    EXPECT_EQ(adapter.registered, (std::array<unsigned, 3>{2, 7, 2048}));
    ASSERT_EQ(adapter.sent.size(), 1);
    // The listen request goes out within Start, before any poll. Its confirmation is read later
    // like any other message.
    EXPECT_EQ(adapter.sent[0], Capi::ListenReq(7));

    // The last two messages belong to the first call, 0x101, but come after the second call has
    // been announced. The byte literals are given their length because they contain zeros, at
    // which a plain C string would end.
    adapter.queue << Header(14, 0x05, 0x81, 1) + QByteArray("\x01\x00\x00\x00\x00\x00", 6) // LISTEN_CONF, info 0
                  << ConnectInd(0x10, 0x101,
                                "\x81"
                                "1",
                                Calling(0x01, 0, "111"))
                  << ConnectInd(0x11, 0x201,
                                "\x81"
                                "1",
                                Calling(0x01, 0, "222"))
                  << Header(12, 0x08, 0x82, 0x12) + QByteArray("\x01\x01\x00\x00", 4)
                  << Header(12, 0x04, 0x82, 0x13) + QByteArray("\x01\x01\x00\x00", 4);
    QString number;
    // Each poll takes one message off the queue, so the five messages need five polls. A
    // confirmation with info 0 is used up without a result for the caller.
    EXPECT_EQ(monitor.PollMessage(number), CapiMonitor::Poll::Nothing);
    EXPECT_EQ(monitor.PollMessage(number), CapiMonitor::Poll::NewCall);
    EXPECT_EQ(number, QStringLiteral("0111"));
    EXPECT_EQ(monitor.PollMessage(number), CapiMonitor::Poll::NewCall);
    EXPECT_EQ(number, QStringLiteral("0222"));
    // The info and disconnect messages are answered to the adapter, as the list below shows, but
    // they tell the caller nothing, so number is not looked at here.
    EXPECT_EQ(monitor.PollMessage(number), CapiMonitor::Poll::Nothing);
    EXPECT_EQ(monitor.PollMessage(number), CapiMonitor::Poll::Nothing);
    EXPECT_EQ(monitor.PollMessage(number), CapiMonitor::Poll::Nothing); // the queue is empty
    // For each call the alert goes out before the response. Every response carries the message
    // number and PLCI of the message it answers: if the monitor kept only the latest call, the
    // last two would name 0x201 instead of 0x101.
    const QList<QByteArray> expected = {
        Capi::ListenReq(7),
        Capi::AlertReq(7, 0x101),
        Capi::ConnectResp(7, 0x10, 0x101, 1),
        Capi::AlertReq(7, 0x201),
        Capi::ConnectResp(7, 0x11, 0x201, 1),
        Capi::InfoResp(7, 0x12, 0x101),
        Capi::DisconnectResp(7, 0x13, 0x101),
    };
    EXPECT_EQ(adapter.sent, expected);
    monitor.Stop();
    EXPECT_EQ(adapter.released, 1);
}

TEST(CapiMonitor, RefusalsOfTheAdapterStopTheWatchingOnTheWindow)
{
    FakeHost host;
    host.clear();
    auto telephony = NoTelephony();
    CidModel model(host, *telephony);
    model.Interface = 2;
    model.timings.capiPoll = 5;

    // no library on this system: Enable does not stay ticked, and the lamp says why
    model.capiLoader = [] { return std::unique_ptr<CapiLibrary>(); };
    model.chkCID_Click(true);
    EXPECT_FALSE(model.chkCID);
    EXPECT_EQ(model.LedLineOK, Lamp::Red);

    // The first case is refused at registration. The second registers and is refused on the first
    // message sent, the listen request.
    struct Case {
        unsigned reg, listen;
    } refusals[] = {{0x1001, 0}, {0, 0x1101}};
    for (const Case &c : refusals) {
        // The case is captured by value, since the loader is stored in the model and copied into
        // another one, and should not depend on the loop variable.
        model.capiLoader = [c] {
            auto a = std::make_unique<FakeCapi>();
            a->registerResult = c.reg;
            a->listenResult = c.listen;
            return std::unique_ptr<CapiLibrary>(std::move(a));
        };
        // A new model for each case, so that a lamp or tick left by an earlier refusal cannot
        // satisfy the checks.
        CidModel fresh(host, *telephony);
        fresh.Interface = 2;
        fresh.capiLoader = model.capiLoader;
        fresh.chkCID_Click(true);
        EXPECT_FALSE(fresh.chkCID) << c.reg << " " << c.listen;
        EXPECT_EQ(fresh.LedLineOK, Lamp::Red);
    }

    // a listen request the adapter confirms with an error, one poll later
    FakeCapi *adapter = nullptr;
    CidModel late(host, *telephony);
    late.Interface = 2;
    late.timings.capiPoll = 5;
    // The model owns the adapter and the test keeps only a plain pointer to it. That pointer is
    // good only as long as the model holds the library, so it is used here only before the
    // watching stops.
    late.capiLoader = [&adapter] {
        auto a = std::make_unique<FakeCapi>();
        adapter = a.get();
        return std::unique_ptr<CapiLibrary>(std::move(a));
    };
    late.chkCID_Click(true);
    ASSERT_TRUE(late.chkCID);
    // The start succeeds because both Register and the listen request returned 0. The refusal
    // arrives only in the confirmation, so a green lamp at this point is not final.
    EXPECT_EQ(late.LedLineOK, Lamp::Green);
    // Controller 1 in four bytes, then the info word 07 20, which is 0x2007. Any info of 0 would
    // be the good case of the test above.
    adapter->queue << Header(14, 0x05, 0x81, 1) + QByteArray("\x01\x00\x00\x00\x07\x20", 6);
    // The timer's handler is called directly, so the test does not wait for the interval, and one
    // call is enough to read the confirmation.
    late.Timer2_Timer();
    EXPECT_FALSE(late.chkCID);
    EXPECT_EQ(late.LedLineOK, Lamp::Red);
}

TEST(CapiMonitor, ACallOnTheAdapterReachesTheListAndRings)
{
    FakeHost host;
    host.clear();
    auto telephony = NoTelephony();
    CidModel model(host, *telephony);
    model.Interface = 2;
    model.txtCountry = QStringLiteral("966");
    model.txtArea = QStringLiteral("2");
    FakeCapi *adapter = nullptr;
    model.capiLoader = [&adapter] {
        auto a = std::make_unique<FakeCapi>();
        adapter = a.get();
        return std::unique_ptr<CapiLibrary>(std::move(a));
    };
    host.addPhone(QStringLiteral("4561234"), QStringLiteral("Abu Omar"), 0);
    model.chkCID_Click(true);
    ASSERT_NE(adapter, nullptr);
    // Type 0x01 turns "24561234" into "024561234". With area code 2 the number is local, so it is
    // listed as 456-1234 and found in the phone book as 4561234.
    adapter->queue << ConnectInd(3, 0x101,
                                 "\x81"
                                 "1",
                                 Calling(0x01, 0, "24561234"));
    model.Timer2_Timer();
    ASSERT_FALSE(model.lstCID.isEmpty());
    EXPECT_TRUE(model.lstCID.front().endsWith(QStringLiteral("456-1234 Abu Omar")))
        << model.lstCID.front().toStdString();
    ASSERT_EQ(host.played.size(), 1);
    EXPECT_TRUE(host.played[0].endsWith(QStringLiteral("Ring.wav@5")));
    model.RingVol = 0; // no ring, still listed
    // The same caller under another PLCI is a new call and gets its own entry. The count of sounds
    // stays at 1 from the first call.
    adapter->queue << ConnectInd(4, 0x102,
                                 "\x81"
                                 "1",
                                 Calling(0x01, 0, "24561234"));
    model.Timer2_Timer();
    EXPECT_EQ(model.lstCID.size(), 2);
    EXPECT_EQ(host.played.size(), 1);
}

// ---- the telephony line ------------------------------------------------------------------------

namespace {

// Builds a record whose texts lie at fixed places in a zeroed block. Both texts are stored
// whatever the flags say, so a test can show that the flags decide what is read. A number has to
// stay under 40 bytes and a name under 60, or they run into each other or past the block.
LineCallInfo Info(quint32 flags, const QByteArray &number, const QByteArray &name)
{
    LineCallInfo i;
    i.bytes = QByteArray(400, '\0');
    i.CallerIDFlags = flags;
    i.CallerIDOffset = 300;
    // The size counts the closing zero, which the zeroed block supplies: "0551234567" has 10
    // characters and a size of 11.
    i.CallerIDSize = quint32(number.size() + 1);
    // Replaces as many bytes as it writes, so the block stays at 400 bytes and the name's offset
    // stays true.
    i.bytes.replace(300, number.size(), number);
    i.CallerIDNameOffset = 340;
    i.CallerIDNameSize = quint32(name.size() + 1);
    i.bytes.replace(340, name.size(), name);
    return i;
}

} // namespace

TEST(TapiLine, VersionsCapabilitiesAndTheCurrentLine)
{
    FakeTapi t;
    clsTAPI none(t);
    EXPECT_FALSE(none.Create()); // no lines
    // Having no line is a plain false from Create and leaves no error code behind.
    EXPECT_EQ(none.LastError(), 0);

    // Three kinds of line: a usable one, one whose version negotiation fails, and one that has the
    // voice bearer but no media mode, which is not enough to count as a voice line.
    t.lines = {{"Modem A"}, {"Broken", false}, {"Data only", true, Line::BEARERMODE_VOICE, 0}};
    clsTAPI line(t);
    ASSERT_TRUE(line.Create());
    EXPECT_TRUE(line.Initiated());
    EXPECT_EQ(line.numLines(), 3);
    // The high word is the major version and the low word the minor one, so this is 3.0.
    EXPECT_EQ(line.NegotiatedAPIVersion(), 0x30000);
    EXPECT_EQ(line.LineName, QStringLiteral("Modem A"));
    EXPECT_TRUE(line.LineSupportsVoiceCalls());
    // IDs run from 0 to 2 here. A line that was not negotiated can still be chosen, while 3 and -1
    // are refused and leave the current line at 1.
    EXPECT_TRUE(line.setCurrentLineID(1));
    EXPECT_EQ(line.NegotiatedAPIVersion(), 0); // counted, but not negotiated
    EXPECT_FALSE(line.setCurrentLineID(3));
    EXPECT_FALSE(line.setCurrentLineID(-1));
    EXPECT_EQ(line.CurrentLineID(), 1);
    EXPECT_TRUE(line.setCurrentLineID(2));
    EXPECT_FALSE(line.LineSupportsVoiceCalls());
    EXPECT_FALSE(line.ConfigDialog(QString()));
    // Reading the error also clears it, so a further call to LastError placed before this one
    // would swallow the code.
    EXPECT_EQ(line.LastError(), LineErr::OperationUnavail);
    EXPECT_EQ(line.LastError(), 0); // reported once
}

TEST(TapiLine, ErrorTexts)
{
    // The codes have their top bit set and are negative as qint32: 0x80000001 is -2147483647. They
    // are written unsigned and cast.
    EXPECT_EQ(modTAPI::LineErrorText(qint32(0x80000001u)), QStringLiteral("Allocated"));
    EXPECT_EQ(modTAPI::LineErrorText(qint32(0x80000043u)), QStringLiteral("No Driver"));
    EXPECT_EQ(modTAPI::LineErrorText(qint32(0x80000056u)), QStringLiteral("No Multiple Instance"));
    // Three codes within the range that have no text, then 0, and the code just after the last one
    // checked above.
    for (quint32 code : {0x80000025u, 0x80000004u, 0x80000031u, 0u, 0x80000057u})
        EXPECT_EQ(modTAPI::LineErrorText(qint32(code)), QStringLiteral("Unknown Error")) << code;
    // Only the low 16 bits count: 0xFFFF is 65535 unsigned and -1 as a signed word.
    EXPECT_EQ(modTAPI::ToSignedWord(0x1FFFF), -1);
}

TEST(TapiLine, MessagesBecomeEvents)
{
    FakeTapi t;
    t.lines = {{"Modem A"}};
    clsTAPI line(t);
    ASSERT_TRUE(line.Create());
    ASSERT_TRUE(line.OpenLine(4, 8));
    // The instance value handed over when the line is opened comes back with each message, and the
    // callback uses it to find the object. Values that match no object are dropped, so it must not
    // be taken for a pointer and followed unchecked.
    const quintptr me = t.openedInstance;
    ASSERT_EQ(me, line.instance());
    // The spies record only what is emitted after they are made, so they have to stand before the
    // first message.
    QSignalSpy ids(&line, &clsTAPI::CallerID), rings(&line, &clsTAPI::Ringing), idle(&line, &clsTAPI::Idle),
        gone(&line, &clsTAPI::Disconnected), made(&line, &clsTAPI::MakeCallResult);

    t.callInfo = Info(Line::PARTYID_ADDRESS | Line::PARTYID_NAME, "0551234567", "Ali");
    modTAPI::LineCallback(60, Line::CALLINFO, me, Line::CALLINFOSTATE_CALLERID | 1, 0, 0); // other bits too: ignored
    modTAPI::LineCallback(60, Line::CALLINFO, 0, Line::CALLINFOSTATE_CALLERID, 0, 0);      // no instance: ignored
    modTAPI::LineCallback(60, Line::CALLINFO, 12345, Line::CALLINFOSTATE_CALLERID, 0, 0);  // no such object
    EXPECT_EQ(ids.size(), 0);
    modTAPI::LineCallback(60, Line::CALLINFO, me, Line::CALLINFOSTATE_CALLERID, 0, 0);
    ASSERT_EQ(ids.size(), 1);
    // The signal carries the name first and the number second.
    EXPECT_EQ(ids[0][0].toString(), QStringLiteral("Ali"));
    EXPECT_EQ(ids[0][1].toString(), QStringLiteral("0551234567"));
    t.callInfo = Info(Line::PARTYID_ADDRESS, "0551234567", "Ali");
    modTAPI::LineCallback(60, Line::CALLINFO, me, Line::CALLINFOSTATE_CALLERID, 0, 0);
    // The name is still in the record, but without its flag it is not passed on.
    EXPECT_EQ(ids.last()[0].toString(), QString());
    t.callInfo = Info(0, "0551234567", "Ali");
    modTAPI::LineCallback(60, Line::CALLINFO, me, Line::CALLINFOSTATE_CALLERID, 0, 0);
    EXPECT_EQ(ids.size(), 3); // raised with both texts empty
    t.callInfo = Info(Line::PARTYID_ADDRESS, "0551234567", "Ali");
    t.callInfo.CallerIDOffset = 2290; // beyond the record
    modTAPI::LineCallback(60, Line::CALLINFO, me, Line::CALLINFOSTATE_CALLERID, 0, 0);
    // An offset of 2290 lies outside the 400 bytes, so no event is raised at all. That differs
    // from the record without flags, which did raise one.
    EXPECT_EQ(ids.size(), 3);

    modTAPI::LineCallback(1, Line::LINEDEVSTATE, me, Line::DEVSTATE_RINGING, 0, 2);
    ASSERT_EQ(rings.size(), 1);
    // The ring count is the last parameter of the message.
    EXPECT_EQ(rings[0][0].toInt(), 2);

    // an offered call with a privilege becomes the current call; disconnected drops it, the
    // idle state that follows finds none
    modTAPI::LineCallback(70, Line::CALLSTATE, me, Line::CALLSTATE_OFFERING, 0, 4);
    EXPECT_EQ(line.m_hCall, 70u);
    modTAPI::LineCallback(70, Line::CALLSTATE, me, Line::CALLSTATE_DISCONNECTED, 0, 0);
    EXPECT_EQ(line.m_hCall, 0u);
    EXPECT_EQ(gone.size(), 1);
    EXPECT_TRUE(t.calls.contains(QStringLiteral("drop 70")));
    EXPECT_TRUE(t.calls.contains(QStringLiteral("deallocate 70")));
    // The disconnection has already dropped and deallocated call 70 and set the handle to 0. The
    // idle state still raises its event but must make no telephony call, or a handle already given
    // back would be used again.
    const qsizetype before = t.calls.size();
    modTAPI::LineCallback(70, Line::CALLSTATE, me, Line::CALLSTATE_IDLE, 0, 0);
    EXPECT_EQ(idle.size(), 1);
    EXPECT_EQ(t.calls.size(), before);

    // a failed make-call reply closes the line before the result is told
    ASSERT_TRUE(line.MakeCallAsynch(QString()));
    // nextRequest is the number the next request will get, so the one before it belongs to the
    // call just made. The reply has to carry it to be matched with that call.
    const qint32 request = t.nextRequest - 1;
    // This runs while the signal is being emitted, so it sees the line handle at that very moment.
    // A check after LineCallback returns could not tell which came first.
    QObject::connect(&line, &clsTAPI::MakeCallResult, [&] { EXPECT_EQ(line.m_hLine, 0u); });
    modTAPI::LineCallback(0, Line::REPLY, me, request, qint32(0x80000048u), 0);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0][0].toInt(), qint32(0x80000048u));
}

TEST(TapiLine, TheWindowOpensTheLineAndTakesItsCallers)
{
    FakeHost host;
    host.clear();
    FakeTapi t;
    // The last field is false here. The line is still opened and watched, and only the voice lamp
    // stays red.
    t.lines = {{"Data Modem", true, Line::BEARERMODE_VOICE, Line::MEDIAMODE_INTERACTIVEVOICE, false}};
    CidModel model(host, t);
    model.Form_Load();
    EXPECT_EQ(model.LedTapiOk, Lamp::Green);
    ASSERT_EQ(model.cboLineSel.size(), 1);
    model.Interface = 0;
    model.chkCID_Click(true);
    EXPECT_TRUE(model.chkCID);
    EXPECT_EQ(model.LedLineOK, Lamp::Green);
    EXPECT_EQ(model.LedVoiceOK, Lamp::Red); // data modem only, and no message
    EXPECT_TRUE(host.reports.isEmpty());
    modTAPI::LineCallback(1, Line::LINEDEVSTATE, t.openedInstance, Line::DEVSTATE_RINGING, 0, 1);
    EXPECT_EQ(host.played.size(), 1);
    // The leading "+" becomes "00", so +441234567890 is listed as 00441234567890.
    t.callInfo = Info(Line::PARTYID_ADDRESS | Line::PARTYID_NAME, "+441234567890", "Network Name");
    modTAPI::LineCallback(60, Line::CALLINFO, t.openedInstance, Line::CALLINFOSTATE_CALLERID, 0, 0);
    ASSERT_EQ(model.lstCID.size(), 1);
    // a name from the line: the number as received after the "+" rule, nothing looked up
    EXPECT_TRUE(model.lstCID[0].endsWith(QStringLiteral("00441234567890 Network Name")));
}

TEST(TapiLine, NoTelephonyOnThisSystemLeavesTheLampRedAndTheListEmpty)
{
    FakeHost host;
    host.clear();
    // The model is given a reference to this object, so it has to be declared first and outlive
    // the model.
    auto none = NoTelephony();
    CidModel model(host, *none);
    model.Form_Load();
    EXPECT_EQ(model.LedTapiOk, Lamp::Red);
    EXPECT_TRUE(model.cboLineSel.isEmpty());
    model.Interface = 0;
    model.chkCID_Click(true); // nothing to watch: refused, and the user is told why
    EXPECT_FALSE(model.chkCID);
    ASSERT_EQ(host.reports.size(), 1);
    EXPECT_TRUE(host.reports[0].contains(QLatin1String("no telephony (TAPI) line"))) << qPrintable(host.reports[0]);
    model.cmdConfigDlg_Click();
    ASSERT_EQ(host.reports.size(), 2);
    EXPECT_TRUE(host.reports[1].endsWith(QStringLiteral("Operation Unavailable")));
}

// ---- the modem driver's caller-ID entries --------------------------------------------------------

TEST(ModemDriverSetup, TheEnableCommandAndTheResponsesAreWrittenOnce)
{
    using namespace mRegistry;
    // The same 2 is passed to SetupModemCallerID below, so that the entries made here are the ones
    // it looks through.
    const QString classKey = ModemClassKey(2);
    // The wanted driver is not the first key and 0002 is not created here, so it has to be found
    // by its FriendlyName and not by its position.
    const QString driver = classKey + QStringLiteral("\\0003");
    ASSERT_NE(CreateKey(HKEY_LOCAL_MACHINE, classKey + QStringLiteral("\\0001")), 0);
    WriteValue(HKEY_LOCAL_MACHINE, classKey + QStringLiteral("\\0001"), QStringLiteral("FriendlyName"),
               QStringLiteral("Other Modem"), REG_SZ);
    ASSERT_NE(CreateKey(HKEY_LOCAL_MACHINE, driver), 0);
    WriteValue(HKEY_LOCAL_MACHINE, driver, QStringLiteral("FriendlyName"), QStringLiteral("Voice Modem"), REG_SZ);
    // This value names the subkey of DeviceSpecificKey that holds the driver's responses. It ties
    // the driver's key to the responses key made below.
    WriteValue(HKEY_LOCAL_MACHINE, driver, QStringLiteral("ResponsesKeyName"), QStringLiteral("VM"), REG_SZ);
    const QString responses = DeviceSpecificKey + QStringLiteral("\\VM\\Responses");
    ASSERT_NE(CreateKey(HKEY_LOCAL_MACHINE, responses), 0);
    const QByteArray driversOwn("\x95\x01\x00\x00\x00\x00\x00\x00\x00\x00", 10);
    WriteValue(HKEY_LOCAL_MACHINE, responses, QStringLiteral("NMBR = "), driversOwn, REG_BINARY);

    QStringList asked;
    // Captured by reference, so changing it later changes the answer given to the next question.
    bool yes = true;
    ModemSetupAsk ask;
    ask.arabic = true;
    ask.yesNo = [&](const QString &p) {
        asked << p;
        return yes;
    };
    // Notices go into the same list as questions, so the size of asked counts everything the user
    // was told.
    ask.notice = [&](const QString &p) { asked << p; };

    SetupModemCallerID(QStringLiteral("Voice Modem"), QStringLiteral("AT#CLS=8#CID=1 "), 2, ask);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("غير موجود"))); // the definition was missing
    EXPECT_EQ(
        ReadValue(HKEY_LOCAL_MACHINE, driver + QStringLiteral("\\EnableCallerID"), QStringLiteral("1"), QVariant())
            .toString(),
        QStringLiteral("AT#CLS=8#CID=1 <cr>")); // the blank kept before "<cr>"
    const QByteArray date =
        ReadValue(HKEY_LOCAL_MACHINE, responses, QStringLiteral("<cr><lf>DATE = "), QVariant()).toByteArray();
    EXPECT_EQ(date, QByteArray("\x93\x00\x00\x00\x00\x00\x00\x00\x00\x00", 10));
    // The expected value is cast to char because at() returns a char. Where char is signed, that
    // byte is negative and would never equal the int 0x97.
    EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, responses, QStringLiteral("MESG = "), QVariant()).toByteArray().at(0),
              char(0x97));
    EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, responses, QStringLiteral("NMBR = "), QVariant()).toByteArray(),
              driversOwn); // never overwritten

    // again, answered No: the command stays as it was, the responses too
    yes = false;
    // The entry now exists, so the question is whether to update it. Answering No has to keep the
    // old command although a different one is passed in.
    SetupModemCallerID(QStringLiteral("Voice Modem"), QStringLiteral("AT+VCID=1"), 2, ask);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[1].contains(QStringLiteral("موجود، هل تريد تحديثه")));
    EXPECT_EQ(
        ReadValue(HKEY_LOCAL_MACHINE, driver + QStringLiteral("\\EnableCallerID"), QStringLiteral("1"), QVariant())
            .toString(),
        QStringLiteral("AT#CLS=8#CID=1 <cr>"));

    // a line that is no modem of the driver list: told, and nothing written
    SetupModemCallerID(QStringLiteral("ISDN Line"), QStringLiteral("AT+VCID=1"), 2, ask);
    // One more text and no question: the name matches no FriendlyName, so the setup ends with the
    // notice.
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[2], QStringLiteral("لم يتم ايجاد تعريفات الموديم"));
    // and in the English interface, in English
    ask.arabic = false;
    SetupModemCallerID(QStringLiteral("ISDN Line"), QStringLiteral("AT+VCID=1"), 2, ask);
    SetupModemCallerID(QStringLiteral("Voice Modem"), QStringLiteral("AT+VCID=1"), 2, ask);
    // Both calls add one text each. The answer is still No, so the second one asks about the
    // existing entry and leaves it alone.
    ASSERT_EQ(asked.size(), 5);
    EXPECT_EQ(asked[3], QStringLiteral("The modem's driver settings were not found"));
    EXPECT_TRUE(asked[4].startsWith(QLatin1String("The caller ID enable setting exists."))) << qPrintable(asked[4]);
}

TEST(TapiLine, TheWindowTriesAnOlderVersionWhenTheFirstInitialisationFails)
{
    FakeHost host;
    host.clear();
    FakeTapi t;
    t.lines = {{"Modem A"}};
    // Only the first initialisation is refused, so the second attempt succeeds.
    t.refusedInits = 1;
    CidModel model(host, t);
    model.Form_Load();
    // Version 3.0 is tried first and then 1.4, whose low word is 4. The lamp turns green although
    // the first attempt failed.
    EXPECT_EQ(t.initVersions, (QList<qint32>{0x30000, 0x10004}));
    EXPECT_EQ(model.LedTapiOk, Lamp::Green);
    EXPECT_EQ(model.cboLineSel.size(), 1);

    FakeTapi refusing;
    refusing.lines = {{"Modem A"}};
    // Refuses both attempts, after which the window gives up with a red lamp and an empty list.
    refusing.refusedInits = 2;
    CidModel refused(host, refusing);
    refused.Form_Load();
    EXPECT_EQ(refused.LedTapiOk, Lamp::Red);
    EXPECT_TRUE(refused.cboLineSel.isEmpty());
    // Both models share this host, so the check covers the first case as well as the second.
    EXPECT_TRUE(host.reports.isEmpty()); // without a message
}
