#pragma once
// How the caller-ID window writes and reads telephone numbers: the caller list's line, the
// stored form of the phone book (digits without leading zeros and without the user's own codes,
// with PhoneInfo = 10 x country digits + area digits) and its shown form "(966) [1] 456-1234".
#include <QString>
#include <QStringList>

namespace CallerId {

// Blanks put in front up to 20 characters; a longer text is kept whole.
QString FixPhoneLen(const QString &text);
// A 7-character local number split 3-4 with "-"; any other length unchanged.
QString DashNo(const QString &text);
// Shown form of a stored number.
QString DispNo(const QString &PhoneNo, int PhoneInfo);
// The distinct area codes of a Countries row's AreaCodes text ("Riyadh 1, Jeddah 2"), as
// "1,2"; a text beginning "X " gives none.
QString ExtractAreaCodes(const QString &text);
// The own area list: the trimmed text split on ",", items as written.
QStringList AreaListOf(const QString &txtAreas);

// The digits of one line of the modem's caller-ID report: from the label up to the line's CR,
// beginning at the first digit; empty when the line is not complete or holds no digit.
QString GetModemField(const QString &label, const QString &text);

// The digits a box or a number begins with, written as a number: blanks are skipped, the
// leading zeros dropped ("02" gives "2", "0551234" gives "551234"); empty when the value is 0.
// Kept as text, so a long number keeps every digit.
QString NumberText(const QString &text);
// True when the text's numeric value is above 0 (a leading "+" or a letter gives false).
bool HasNumber(const QString &text);

// A number of an incoming call after its leading zeros and the own codes are taken off.
struct Normalised {
    QString number; // what the phone book is asked for
    int zeros = 0;  // 0: the own area; 1: another area of the own country; 2+: abroad
};
Normalised Normalise(const QString &received, const QString &ownCountry, const QString &ownArea);

// The number to store and its PhoneInfo, from the entry boxes and the own codes.
QString BuildPhoneNo(const QString &txtPhoneCountry, const QString &txtPhoneArea, const QString &txtPhoneNo,
                     const QString &txtCountry, const QString &txtArea, int &PhoneInfo);

// The entry boxes that a stored number fills (lvPhones_Click).
struct EntryBoxes {
    QString country, area, local;
};
EntryBoxes SplitStored(const QString &PhoneNo, int PhoneInfo);
// The entry boxes read back from a caller-list line's shown number ("Add Phone").
EntryBoxes SplitListLine(const QString &line);

// "YYYY/mm/dd HH:mm:ss : " + FixPhoneLen(number) + " " + name.
QString CallLine(const QString &stamp, const QString &shownNumber, const QString &name);
// The line put on top of the list when it is read back from the log.
QString MarkerLine(const QString &stamp);

} // namespace CallerId
