#pragma once
// The online city search: the request body, the HTTP exchange and the reply's place list.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace CitySetup {

// "country=<country>&loc=<first letters>", both values form-encoded (a blank is "%20", "&" is
// "%26"), so that names like "Antigua & B" reach the service whole.
QByteArray CitySearchBody(const QString &country, const QString &letters);

// The text between "$START$" and "$END$" without leading and trailing blanks. False when a
// marker is missing or "$END$" comes before the list starts.
bool ExtractPlaceList(const QString &reply, QString &list);

// A list entry is a place when it reads name, [area,] latitude, longitude.
bool IsPlaceEntry(const QString &entry);

struct HttpResult {
    int status = 0; // 0: no answer (refused, timed out)
    QString body;
    bool failed = true; // no complete answer
};

// One exchange with the service, waiting at most timeoutMs while the program's events run.
HttpResult HttpExchange(const QString &url, const QByteArray *postBody, int timeoutMs);

} // namespace CitySetup
