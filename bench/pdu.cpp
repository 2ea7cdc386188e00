// Speed of the SMS PDU coder: building the SMS-SUBMIT of a full 7-bit message (160 characters)
// and of a full UCS2 message (70 Arabic characters), and decoding the SMS-DELIVER of each.
// Goal: under 10 µs each.
#include "messaging/pdu.h"

#include <benchmark/benchmark.h>

namespace {

QString latinText()
{
    QString t;
    const QString words = QStringLiteral("Fajer 04:12 Zuhr 11:58 Asr 15:21 Maghrib 18:02 Isha 19:32 ");
    while (t.size() < 160)
        t += words;
    return t.left(160);
}

QString arabicText()
{
    QString t;
    const QString words = QString::fromUtf16(u"\u0627\u0644\u0641\u062c\u0631 \u0627\u0644\u0638\u0647\u0631 ");
    while (t.size() < 70)
        t += words;
    return t.left(70);
}

// The SMS-DELIVER that a phone would receive for the text: the submit's user data behind a
// deliver header with a centre part and a time stamp.
QString deliverOf(const QString &text)
{
    const QString submit = MyGSMGeneral::MakeSubmitPDUs(u"+12345678901", text, {}).at(0).pdu;
    // "00" centre, 11 first octet, 00 reference, 0B 91 + 6 octets, 00 pid, dcs, AA validity
    const QString dcs = submit.mid(24, 2);
    const QString userData = submit.mid(28);
    return QStringLiteral("07912143658709F1040B910189674523F100") + dcs + QStringLiteral("21112131452100") + userData;
}

void encode(benchmark::State &state, const QString &text)
{
    MyGSMGeneral::InitGSMAlphabet();
    const MyGSMGeneral::SubmitOptions options;
    for (auto _ : state) {
        auto parts = MyGSMGeneral::MakeSubmitPDUs(u"+12345678901", text, options);
        benchmark::DoNotOptimize(parts);
    }
}

void decode(benchmark::State &state, const QString &text)
{
    const QString pdu = deliverOf(text);
    MyGSMGeneral::DecodedPDU d;
    if (!MyGSMGeneral::DecodePDU(pdu, d) || d.Text != text) {
        state.SkipWithError("the deliver PDU does not decode to its text");
        return;
    }
    for (auto _ : state) {
        MyGSMGeneral::DecodedPDU out;
        benchmark::DoNotOptimize(MyGSMGeneral::DecodePDU(pdu, out));
        benchmark::DoNotOptimize(out);
    }
}

} // namespace

BENCHMARK_CAPTURE(encode, latin160, latinText())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(encode, arabic70, arabicText())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(decode, latin160, latinText())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(decode, arabic70, arabicText())->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
