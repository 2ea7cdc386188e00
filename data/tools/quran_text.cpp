#include "quran_text.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

bool vowelMark(char16_t u) { return u >= 0x064B && u <= 0x0652; }
// anything written over or under a letter
bool anyMark(char16_t u) { return (u >= 0x064B && u <= 0x065F) || u == 0x0670 || (u >= 0x06D6 && u <= 0x06ED); }

// Each letter's vowel marks, for the letters that carry any, in text order.
QStringList markGroups(const QString &text)
{
    QStringList groups;
    QString current;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (vowelMark(u)) {
            current += c;
        } else if (!anyMark(u)) {
            if (!current.isEmpty())
                groups << shaddaFirst(current);
            current.clear();
        }
    }
    if (!current.isEmpty())
        groups << shaddaFirst(current);
    return groups;
}

// The source's marks after the mapping, in the letters' own groups.
QString mappedSource(const QString &othmani)
{
    QString out;
    out.reserve(othmani.size());
    for (qsizetype i = 0; i < othmani.size(); ++i) {
        const char16_t u = othmani[i].unicode();
        const char16_t next = i + 1 < othmani.size() ? othmani[i + 1].unicode() : 0;
        if (u == 0x0656 || u == 0x0657 || u == 0x065E) {
            out += QChar(openTanween(u));
        } else if (u == 0x06E6 && vowelMark(next)) {
            out += QChar(0x064A);
        } else if (u == 0x06E1) {
            out += QChar(0x0652);
        } else if (u >= 0x064E && u <= 0x0650 && (next == 0x06E2 || next == 0x06ED)) {
            out += QChar(u - 3);
        } else if (u == 0x064E && i > 0 && othmani[i - 1] == QChar(0x0621) && next == 0x0627) {
            continue;
        } else {
            out += othmani[i];
        }
    }
    return out;
}

} // namespace

char16_t openTanween(char16_t u)
{
    switch (u) {
    case 0x0657: return 0x064B;
    case 0x065E: return 0x064C;
    case 0x0656: return 0x064D;
    default: return u;
    }
}

QString shaddaFirst(const QString &text)
{
    QString s = text;
    for (qsizetype i = 1; i < s.size(); ++i) {
        if (s[i] != QChar(0x0651))
            continue;
        qsizetype j = i;
        while (j > 0 && vowelMark(s[j - 1].unicode()) && s[j - 1] != QChar(0x0651))
            --j;
        if (j < i) {
            s.remove(i, 1);
            s.insert(j, QChar(0x0651));
        }
    }
    return s;
}

QString vowelMismatch(const QString &othmani, const QString &read)
{
    const QStringList want = markGroups(mappedSource(othmani)), have = markGroups(read);
    for (qsizetype i = 0; i < std::max(want.size(), have.size()); ++i) {
        const QString w = i < want.size() ? want[i] : QString(), h = i < have.size() ? have[i] : QString();
        if (w == h)
            continue;
        const auto codes = [](const QString &g) {
            QString c;
            for (const QChar ch : g)
                c += QStringLiteral("U+%1 ").arg(ch.unicode(), 4, 16, QLatin1Char('0')).toUpper();
            return c.trimmed();
        };
        return QStringLiteral("marks of letter group %1: source %2, reading text %3")
            .arg(i + 1)
            .arg(w.isEmpty() ? QStringLiteral("none") : codes(w), h.isEmpty() ? QStringLiteral("none") : codes(h));
    }
    if (read.contains(QStringLiteral("\u064B\u0651")) || read.contains(QStringLiteral("\u064E\u0651"))
        || read.contains(QStringLiteral("\u064F\u0651")) || read.contains(QStringLiteral("\u0650\u0651")))
        return QStringLiteral("a vowel before its shadda");
    return QString();
}

QHash<int, QString> readSimpleText(const QString &modules)
{
    const QString path = modules + QStringLiteral("/quran-validator/data/quran-verses.json");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "build-content: cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    QHash<int, QString> text;
    for (const QJsonValue &v : QJsonDocument::fromJson(f.readAll()).array()) {
        const QJsonObject o = v.toObject();
        const int sura = o.value(QStringLiteral("surah")).toInt(), aya = o.value(QStringLiteral("ayah")).toInt();
        const QString simple = o.value(QStringLiteral("textSimple")).toString();
        if (sura >= 1 && sura <= 114 && aya >= 1 && !simple.isEmpty())
            text.insert(sura * 1000 + aya, simple);
    }
    if (text.size() != 6236) {
        std::fprintf(stderr, "build-content: %s holds %lld verses, not 6236\n", qPrintable(path),
                     static_cast<long long>(text.size()));
        std::exit(1);
    }
    return text;
}
