/*
 * Reads one JSON file into a hash of calling codes by ISO code, and separately answers ISO codes
 * for a fixed set of country names. The two functions share no state and can be called in either
 * order.
 */
#include "calling_codes.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <cstdlib>

QHash<QString, int> ReadCallingCodes(const QString &modules)
{
    const QString path = modules + QStringLiteral("/countries-list/countries.min.json");
    QFile f(path);
    QJsonParseError error{};
    // A failed open and malformed JSON both leave a null document, so the one isObject() test
    // below catches them along with a top level that is not an object.
    const QJsonDocument doc =
        f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll(), &error) : QJsonDocument();
    if (!doc.isObject()) {
        std::fprintf(stderr, "rovuzu-build-content: cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    QHash<QString, int> codes;
    const QJsonObject countries = doc.object();
    for (auto it = countries.begin(); it != countries.end(); ++it) {
        // A missing or wrongly typed value turns into an empty array here, so that country is
        // skipped, not treated as an error.
        const QJsonArray phone = it.value().toObject().value(QStringLiteral("phone")).toArray();
        // Only the first number counts: [1809, 1829] gives 1809. first() needs a non-empty array,
        // hence the check; an entry that is not a number gives 0 and is dropped below.
        const int code = phone.isEmpty() ? 0 : phone.first().toInt();
        // four digits are the North American plan's area inside code 1 (the program shows 1);
        // others written that way (5999 for +599 9) would read as 1 there: left out
        if (code > 0 && code <= 1999)
            codes.insert(it.key(), code);
    }
    return codes;
}

QString IsoOfStandardName(const QString &name)
{
    // the standard table's rows that no city of the shipped places names
    static const QHash<QString, QString> rows = {
        {QStringLiteral("British Virgin Islands"), QStringLiteral("VG")},
        {QStringLiteral("Cocos Islands"), QStringLiteral("CC")},
        {QStringLiteral("Faeroe Islands"), QStringLiteral("FO")},
        {QStringLiteral("Falkland Islands"), QStringLiteral("FK")},
        {QStringLiteral("Micronesia"), QStringLiteral("FM")},
        {QStringLiteral("St. Christopher and Ne"), QStringLiteral("KN")},
        {QStringLiteral("St. Helena"), QStringLiteral("SH")},
        {QStringLiteral("St. Pierre and Miquelo"), QStringLiteral("PM")},
        {QStringLiteral("Trinidad Tobago"), QStringLiteral("TT")},
        {QStringLiteral("Turks and Caicos Islan"), QStringLiteral("TC")},
        {QStringLiteral("Vatican City"), QStringLiteral("VA")},
        {QStringLiteral("British Indian Ocean Ter.."), QStringLiteral("IO")},
        {QStringLiteral("Wales"), QStringLiteral("GB")},
    };
    // The match is exact, case and cut-off endings included: "Turks and Caicos Islan" finds TC,
    // the full spelling finds nothing.
    return rows.value(name);
}
