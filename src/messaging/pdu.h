#pragma once
// The SMS PDU coder: SMS-SUBMIT building and SMS-DELIVER / SMS-SUBMIT / SMS-STATUS-REPORT
// decoding in the hexadecimal text a GSM modem takes and gives in PDU mode, with the GSM 7-bit
// default alphabet (and its extension table) and UCS2. All PDU text is upper-case hex, two
// digits an octet, without separators.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>

namespace MyGSMGeneral {

// Builds the alphabet's lookup tables. Start-up calls it once before any window loads; every
// procedure below also builds them on first use, so calling it again changes nothing.
void InitGSMAlphabet();
// The 128 characters of the default alphabet in code order (code 27, the escape, is U+001B).
const QString &GSMAlphabet();

// The character of a default-alphabet code; codes above 127 are taken as Latin-1 codes.
QChar GSMToChar(int code);
// The default-alphabet code of a character, or -1 when the default table lacks it.
int CharToGSM(QChar c);
// The code after the escape for a character of the extension table (the euro sign, brackets,
// braces, backslash, tilde, caret, vertical bar, form feed), or -1.
int CharToGSMExtension(QChar c);

// User-data length and user data, hex. The 7-bit length counts septets; a character in neither
// table is not coded by these (the caller chooses UCS2 for such a text) and gives "00".
QString EncodeGSM7(QStringView text);
// count septets of packed 7-bit hex (blanks and line ends ignored); every line end comes back
// as CR LF. "Error converting Message" when the hex cannot be read.
QString DecodeGSM7(QStringView hex, int count);
// The length is left out when the text would need more than 255 octets.
QString EncodeUCS2(QStringView text);
// Four hex digits a character, high byte first; every line end comes back as CR LF. An empty or
// all-blank input gives an empty text; hex that is not whole quads sets ok false.
QString DecodeUCS2(QStringView hex, bool *ok = nullptr);

// Exchanges the two digits of every pair and keeps the first length characters.
QString SwapDigits(QStringView digits, int length);
QString RemoveBlanks(QStringView text);
QString NormalizeCRLF(QStringView text);
// A leading "." goes, a "+" after it stays, every other character but a digit goes.
QString CleanNumber(QStringView text);
// Every character has a code below 256.
bool IsSingleByteText(QStringView text);

// The data coding of an SMS-SUBMIT, chosen by the caller.
enum MessageType { SevenBit = 0, FlashSevenBit = 1, UCS2 = 2 };

struct SubmitOptions {
    bool DeliveryReport = false;
    int msgType = SevenBit; // 0, 1 or 2
    QString smsCenter;      // empty: the device's own centre
    std::uint8_t msgValidity = 170;
};

struct SubmitPart {
    QString pdu;        // the SMS-centre part followed by the TPDU
    int tpduLength = 0; // octets of the TPDU, as announced to the device
};

// The SMS-SUBMIT PDUs of one message to number (after CleanNumber): one PDU when the text fits
// one message (160 septets in the 7-bit coding, 70 UCS2 characters), else one PDU a part of a
// concatenated message with its user-data header (153 septets or 67 characters a part,
// reference concatRef). The 7-bit coding is used unless msgType asks for UCS2 or a character
// is in neither GSM table. Empty: no number, a number of nothing but "+", msgType out of range,
// or more than 255 parts.
QList<SubmitPart> MakeSubmitPDUs(QStringView number, QStringView text, const SubmitOptions &options,
                                 std::uint8_t concatRef = 0);

// The short form of the demonstration encoder: exactly 11 digits, no SMS centre, validity 167,
// the text uncut. Empty for a number of another length.
QString MakeSubmitPDU(QStringView number, QStringView text);

struct DecodedPDU {
    QString SMSC;       // the service centre's digits
    QString Sender;     // originator (SMS-DELIVER), destination (SMS-SUBMIT), recipient (status report)
    QDateTime Received; // centre time stamp; the discharge time of a status report; none for a SUBMIT
    QString Text;
    std::uint8_t FirstOctet = 0;
    int Reference = -1; // message reference of a SUBMIT or a status report
    int Status = -1;    // status of a status report
};

// Decodes a PDU with its SMS-centre part. False on anything it cannot read: text that is not
// hex, a PDU that ends early, an unknown message type, a compressed or reserved data coding, an
// impossible time stamp; the fields already read keep their values.
bool DecodePDU(QStringView pdu, DecodedPDU &out);

// The relative validity period of a code: minutes, or days, or weeks (the others 0).
struct Validity {
    int Weeks = 0, Days = 0, Hours = 0, Minuets = 0;
};
Validity MessageValidity(std::uint8_t msgCode);

} // namespace MyGSMGeneral
