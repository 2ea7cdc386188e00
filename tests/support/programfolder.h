#pragma once
// Program folders for the tests, and the data the build ships.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace TestSupport {

// A new, empty program folder (ROVUZU_HOME) while the object lives; `sub` places it in a folder
// of that name inside the temporary one (names with blanks or quotes). The program folder that
// was set before comes back afterwards.
class FreshProgramFolder {
public:
    explicit FreshProgramFolder(const QString &sub = QString());
    ~FreshProgramFolder();
    FreshProgramFolder(const FreshProgramFolder &) = delete;
    FreshProgramFolder &operator=(const FreshProgramFolder &) = delete;

    bool isValid() const { return tmp_.isValid(); }
    QString path() const { return path_; }
    QString filePath(const QString &name) const { return path_ + u'/' + name; }

private:
    QTemporaryDir tmp_;
    QString path_;
    QByteArray previous_;
    bool hadPrevious_;
};

// Seeds the current program folder from the installed data, as a first start does, and writes
// the given [Setup] keys to its Rovuzu.ini. False when the folder could not be seeded.
bool seedProgramFolder(const std::vector<std::pair<QString, QString>> &setup = {});

// The file of that name the build ships (the content databases, the sounds), or an empty text
// when the build has not made it.
QString shippedFile(const QString &name);

} // namespace TestSupport
