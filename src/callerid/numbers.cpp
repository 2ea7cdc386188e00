/*
 * Converts phone numbers between the forms in use: raw modem text, stored digits, separate boxes
 * and lines of the call list. Stored digits travel with a PhoneInfo value, ten times the length of
 * the country code plus the length of the area code, which BuildPhoneNo makes and DispNo and
 * SplitStored take apart. SplitListLine reads back what CallLine wrote, so the column widths of
 * the two must change together. The functions keep no state.
 */
#include "callerid/numbers.h"

#include "platform/numbers/numbers.h"

#include <QSet>

namespace CallerId {

// Pads on the left to 20 characters, which right-aligns the numbers in the list; a longer text is
// kept whole rather than cut.
QString FixPhoneLen(const QString &text) { return text.size() >= 20 ? text : QString(20 - text.size(), u' ') + text; }

QString DashNo(const QString &text) { return text.size() == 7 ? text.left(3) + u'-' + text.right(4) : text; }

// With "96612345678" and PhoneInfo 31 the country takes 3 digits and the area 1, giving "(966) [1]
// 234-5678". PhoneInfo 0 means that no codes are stored in front of the number.
QString DispNo(const QString &PhoneNo, int PhoneInfo)
{
    const int c = PhoneInfo / 10;
    const int a = PhoneInfo % 10;
    if (c + a <= 0)
        return DashNo(PhoneNo);
    QString out;
    if (c > 0)
        out += u'(' + PhoneNo.left(c) + QStringLiteral(") ");
    if (a > 0)
        out += u'[' + PhoneNo.mid(c, a) + QStringLiteral("] ");
    return out + DashNo(PhoneNo.mid(c + a));
}

// Takes the last word of each comma-separated item as its code, so "North 01, South 02, East 01"
// gives "1,2": leading zeros go and repeats are dropped. A last word that yields no number becomes
// "0", and a text starting with "X " gives no codes.
QString ExtractAreaCodes(const QString &text)
{
    if (text.startsWith(QStringLiteral("X ")))
        return {};
    QStringList codes;
    for (const QString &item : text.split(u',')) {
        if (item.trimmed().isEmpty())
            continue; // an empty field (or no text at all) names no area
        const QStringList words = item.trimmed().split(u' ', Qt::SkipEmptyParts);
        const QString word = words.isEmpty() ? QString() : words.last();
        QString code = NumberText(word);
        if (code.isEmpty())
            code = QStringLiteral("0");
        if (!codes.contains(code))
            codes << code;
    }
    return codes.join(u',');
}

// Blank text gives a list with one empty item, not an empty list, and blanks around inner commas
// stay.
QStringList AreaListOf(const QString &txtAreas) { return txtAreas.trimmed().split(u','); }

// Returns the text from the first digit after the label up to the carriage return. Empty stands
// for an absent label, a line whose end has not arrived yet, or a value without digits.
QString GetModemField(const QString &label, const QString &text)
{
    qsizetype i = text.indexOf(label);
    if (i < 0)
        return {};
    const qsizetype e = text.indexOf(u'\r', i);
    if (e < 0)
        return {};
    while (i < e && !(text[i] >= u'0' && text[i] <= u'9'))
        ++i;
    return i < e ? text.mid(i, e - i).trimmed() : QString();
}

// Leading zeros are dropped, so " 01 2-3" gives "12" and "000" gives an empty text. Callers rely
// on empty meaning that there is no number.
QString NumberText(const QString &text)
{
    // the classic reading skips blanks anywhere and stops at the first other character
    QString digits;
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u' ' || c == u'\t')
            continue;
        if (c < u'0' || c > u'9')
            break;
        digits += c;
    }
    qsizetype z = 0;
    while (z < digits.size() && digits[z] == u'0')
        ++z;
    return digits.mid(z);
}

bool HasNumber(const QString &text) { return !NumberText(text).isEmpty(); }

// Strips the leading zeros and then the own codes, leaving in zeros what kind of number remains.
// With own country 966 and area 1, "0096612345678" becomes "2345678" with zeros 0, while
// "0096622345678" becomes "22345678" with zeros 1, as if dialled from another area. A foreign
// number keeps its country code and zeros 2.
Normalised Normalise(const QString &received, const QString &ownCountry, const QString &ownArea)
{
    Normalised n;
    QString s = received;
    while (s.startsWith(u'0')) {
        s.remove(0, 1);
        ++n.zeros;
    }
    // plain comparisons of the first characters with the boxes; a blank own code matches all
    if (n.zeros == 1 && s.startsWith(ownArea)) {
        s.remove(0, ownArea.size());
        n.zeros = 0;
    } else if (n.zeros == 2 && s.startsWith(ownCountry)) {
        s.remove(0, ownCountry.size());
        if (s.startsWith(ownArea)) {
            s.remove(0, ownArea.size());
            n.zeros = 0;
        } else {
            n.zeros = 1;
        }
    }
    n.number = s;
    return n;
}

// Own codes are left out of the result and of PhoneInfo. Boxes 966, 1 and 2345678 give
// "96612345678" with 31 when the own country is 20, but just "2345678" with 0 when 966 and 1 are
// the own codes. The units digit holds the area's length, so that code must stay under ten digits.
QString BuildPhoneNo(const QString &txtPhoneCountry, const QString &txtPhoneArea, const QString &txtPhoneNo,
                     const QString &txtCountry, const QString &txtArea, int &PhoneInfo)
{
    PhoneInfo = 0;
    QString result;
    const QString c = NumberText(txtPhoneCountry);
    const bool abroad = !c.isEmpty() && c != NumberText(txtCountry);
    if (abroad) {
        result = c;
        PhoneInfo = 10 * int(c.size());
    }
    // the own area code drops out of numbers of the own country only: abroad the same digits
    // belong to the number
    const QString a = NumberText(txtPhoneArea);
    if (!a.isEmpty() && (abroad || a != NumberText(txtArea))) {
        result += a;
        PhoneInfo += int(a.size());
    }
    result += NumberText(txtPhoneNo);
    return result;
}

// A code that BuildPhoneNo left out as the own one comes back as an empty box.
EntryBoxes SplitStored(const QString &PhoneNo, int PhoneInfo)
{
    EntryBoxes b;
    const int c = PhoneInfo / 10;
    const int a = PhoneInfo % 10;
    if (c > 0)
        b.country = PhoneNo.left(c);
    if (a > 0)
        b.area = PhoneNo.mid(c, a);
    b.local = PhoneNo.mid(qMax(0, c) + qMax(0, a));
    return b;
}

EntryBoxes SplitListLine(const QString &line)
{
    EntryBoxes b;
    // Skips a stamp of 19 characters and the " : " after it, so a stamp of another length would
    // shift every field.
    const QString part = line.mid(22);
    qsizetype last = -1;
    const qsizetype open = part.indexOf(u'(');
    // The number column is 20 characters wide, so the limit keeps brackets further on in the
    // caller's name from being taken for codes.
    if (open >= 0 && open < 22) {
        const qsizetype close = part.indexOf(u')', open + 1);
        if (close > open) {
            b.country = part.mid(open + 1, close - open - 1);
            last = qMax(last, close);
        }
    }
    const qsizetype sq = part.indexOf(u'[');
    if (sq >= 0 && sq < 22) {
        const qsizetype close = part.indexOf(u']', sq + 1);
        if (close > sq) {
            b.area = part.mid(sq + 1, close - sq - 1);
            last = qMax(last, close);
        }
    }
    // The number starts after the later closing bracket and ends at the first blank, which cuts
    // off the name. Removing the dash undoes DashNo, so "234-5678 Ali" gives "2345678".
    QString local = (last >= 0 ? part.mid(last + 1) : part).trimmed();
    const qsizetype blank = local.indexOf(u' ');
    if (blank >= 0)
        local = local.left(blank);
    b.local = local.trimmed().remove(u'-');
    return b;
}

QString CallLine(const QString &stamp, const QString &shownNumber, const QString &name)
{
    return stamp + QStringLiteral(" : ") + FixPhoneLen(shownNumber) + u' ' + name;
}

// Shares the " : " prefix with CallLine; SplitListLine finds only dashes in its number column and
// so returns empty boxes.
QString MarkerLine(const QString &stamp)
{
    const QString rule(63, u'-');
    return stamp + QStringLiteral(" : ") + rule + QStringLiteral("  Started  ") + rule + QStringLiteral("  ");
}

} // namespace CallerId
