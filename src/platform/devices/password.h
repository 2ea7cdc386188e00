#pragma once
// The web SMS password: EncryptDecrypt is the character substitution of its stored form in
// Rovuzu.ini, kept for files that carry that form. The password itself belongs in the desktop's
// secret store (Secrets below); it is never logged or shown.
#include <QString>

namespace EncryptDecrypt {

// Each character with an entry becomes its three-character group. A character without one is
// written as an escape of two groups ("~" + four hex digits of its UTF-16 unit + "~"), so the
// three-character rhythm of the stored form holds and every character comes back.
QString EncodePassword(const QString &plain);
// Reads three characters at a time; a piece that is no group stays as it is.
QString DecodePassword(const QString &stored);

// The table (tests and the stored-form readers): 93 characters, each with its group.
int TableSize();
QChar TableChar(int i);
QString TableGroup(int i);

} // namespace EncryptDecrypt

namespace Platform::Secrets {

// Each call asks the desktop's secret service on a thread of its own and waits for it at most
// serviceLimit() milliseconds (about a second), without letting events through: a service that
// hangs holds the caller no longer than that.

// Keeps secret under key: in the desktop's secret service when one answers, otherwise in a
// file of the user store that only the user may read (mode 0600). False when neither works.
bool store(const QString &key, const QString &secret);
// The secret kept under key; empty and *found false when there is none (a service that does not
// answer in time finds none; the file is still read).
QString read(const QString &key, bool *found = nullptr);
// False when nothing was removed, a service that did not answer included.
bool remove(const QString &key);

// The secret service is tried only while this is on (on by default; tests switch it off).
void setSecretServiceEnabled(bool on);
void setServiceLimit(int ms);
int serviceLimit();
// The fallback file.
QString secretFile();

// How the secret service took the last call.
enum class Answer {
    NotAsked,  // not asked yet this run
    Answered,  // it answered (a secret it does not hold included)
    NoService, // none is configured or it answered with a failure: the file is used
    NoAnswer,  // it did not answer within the limit: the file is used
};
Answer lastAnswer();
// True when the secrets go into the fallback file (no secret service, or one that did not
// answer): the user is told that the password is kept readable only to them, not encrypted,
// and, after NoAnswer, that the secret store did not answer.
bool keptInFile();

} // namespace Platform::Secrets
