#pragma once
// The user's evaluation: one form POST to the evaluation server's "/Evaluate.asp".
//
// The body has four form fields, ID, Rating, Email and Note; the Note field carries the user's
// note followed by "^^"-separated facts of the installation, of which only the first,
// "UserEmail=", lies inside the encoded part (the server reads them that way).
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Online {

class ChecksHost;
class OnlineHost;

struct EvaluationForm {
    int rating = 0; // index of the first rating option that is on (0 when none)
    QString email;
    QString note;   // a line break goes out as "^^", as the server has always read it
    QString source; // the chosen text of the source list
    bool distribute = false;
    QString address;
};

struct InstallationFacts {
    QString machineId; // AuthID.GetMachineID, sent as it is
    QString version;   // "4.63.1828.MDB"
    QString osName;
    QString editionExtra, edition, servicePack;
    int bits = 64;
    QString runTimes; // the "RunTimes" setting as stored
    QString country, city;
};

// major.minor.revision + ".MDB" or ".SQL" by the main database's mode.
QString ProgramVersionFact(bool sqlServer);
// The facts of this installation (the current country and city from the checks host).
InstallationFacts CurrentFacts(ChecksHost &host);
// The report body, fields in their order.
QByteArray EvaluationBody(const EvaluationForm &form, const InstallationFacts &facts);
// The fourteen items of the source list in the interface language; item 0 is the prompt.
QStringList EvaluationSources(bool arabic);

enum class EvaluationSent {
    Sent,    // status 200: "Openion" = "4", no more start-up offers
    Failed,  // the server answered with another status; the connection hint was given when online
    NoReply, // nothing came back (no network, refused, timed out): the sender keeps the entries
};
// Sends the report; the connection hint (the settings window on its first button) follows a
// refusal by the server while the program believes it is online. When no reply came at all,
// *why (when given) holds the network's reason and no hint is shown: that is the error path.
EvaluationSent SendEvaluation(ChecksHost &host, OnlineHost &online, const QByteArray &body, QString *why = nullptr);

} // namespace Online
