#pragma once
// Shared text helpers of the core module: the system library folder, the search form of Arabic
// text, splitting a delimited text, form encoding for the web site and the web SMS service, the
// verse number of a verse reference, copying a font description and the Latin transliteration
// of Arabic names shown with the English interface.
#include "platform/system/fonts.h"

#include <QString>

namespace Common {

// The folder of the system's shared libraries, always ending with exactly one "/".
QString GetSystemDir();
QString NormalizeArabic(const QString &text);
// Takes the text before the first delimiter (one character) off rest into token; without a
// delimiter (or with a rest shorter than 2 characters) the whole rest. True when the token
// is not empty.
bool getParam(QString &token, QString &rest, const QString &delimiter);
// Form encoding: letters, digits, ".", "@", "-" stay; CR and LF become "^"; blanks become "+";
// every other character becomes "%" and the two hex digits of each of its windows-1256 bytes.
QString URLEncode(const QString &text);
// The verse number in a reference such as "Ayah 12" or "1 الاية: 7"; 0 when there is none,
// -1 when it does not fit.
qint32 ParseAyahNumber(const QString &text);
// Copies every property in the order name, character set, bold, italic, size, strikethrough,
// underline, weight: the weight comes last and decides the boldness.
void CopyFont(Platform::FontDesc &target, const Platform::FontDesc &source);
// Lower-case Latin letters for the Arabic letters with the English interface; the text
// unchanged with the Arabic interface.
QString Transliterate(const QString &text);

// A text that sends the user to the notification-area icon (a tip such as "Right-click the tray
// icon ..."), in either language: where no tray shows the icon, such a text points at nothing.
bool PointsAtTray(const QString &text);

} // namespace Common
