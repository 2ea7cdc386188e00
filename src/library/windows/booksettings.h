#pragma once
// What the dictionary and the books window keep between runs: their keys in the program's
// "Settings" section, and whether they speak the interface's Arabic.
#include <QString>

namespace Library {

QString BookSetting(const QString &key, const QString &def);
void SaveBookSetting(const QString &key, const QString &value);

} // namespace Library
