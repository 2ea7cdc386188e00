#pragma once
// Profile files with the semantics of the Windows profile functions that the program's
// settings were written against: case-blind section and key names, the first match wins,
// the caller's default for an absent key, reads cut to 249 characters, and a write that keeps
// every other line (comments, order, foreign sections) as it was. Saves are atomic.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace Platform {

class ProfileFile {
public:
    explicit ProfileFile(QString path);

    const QString &path() const { return path_; }

    // Value of key in section, or def when either is absent. Surrounding blanks and one pair of
    // matching quotes are removed; the result is cut to MaxRead characters.
    QString read(const QString &section, const QString &key, const QString &def = QString(),
                 int maxChars = MaxRead) const;
    bool contains(const QString &section, const QString &key) const;
    QStringList sections() const;
    QStringList keys(const QString &section) const;

    // Creates the file and the section when needed. False when the file cannot be written.
    bool write(const QString &section, const QString &key, const QString &value);
    bool removeKey(const QString &section, const QString &key);
    bool removeSection(const QString &section);

    static constexpr int MaxRead = 249;

private:
    struct Line {
        QByteArray raw;
        enum Kind { Other, Section, Key } kind = Other;
        QString name;   // section or key name, trimmed
        QString value;  // for keys, trimmed and unquoted
    };
    QList<Line> load(bool *crlf = nullptr) const;
    bool save(const QList<Line> &lines, bool crlf) const;
    static Line parse(const QByteArray &raw);

    QString path_;
};

} // namespace Platform
