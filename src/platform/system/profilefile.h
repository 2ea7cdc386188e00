#pragma once
// Profile files with the semantics of the Windows profile functions that the program's
// settings were written against: case-blind section and key names, the first match wins,
// the caller's default for an absent key, reads cut to 249 characters, and a write that keeps
// every other line (comments, order, foreign sections) as it was. Saves are atomic and checked:
// a save that fails leaves the old file whole, and outside a batch the user is told.
//
// The file is parsed once and kept; a read parses it again only when the file on disk has
// changed since (another ProfileFile of the same path, another program). A batch gathers many
// writes into one save: between beginBatch() and commitBatch() writes change only the kept copy.
#include <QByteArray>
#include <QList>
#include <QtGlobal>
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

    // Creates the file and the section when needed. False when the file cannot be written (the
    // reason in errorString()); the file then keeps its old content and the kept copy is
    // dropped. Inside a batch these only change the kept copy and return true.
    bool write(const QString &section, const QString &key, const QString &value);
    bool removeKey(const QString &section, const QString &key);
    bool removeSection(const QString &section);

    // The batch starts from the file as it is now. commitBatch() saves once, and only when
    // something changed; on failure it returns false and leaves the telling to the caller, who
    // knows what the writes were for. discardBatch() forgets the batch's writes.
    void beginBatch();
    bool commitBatch();
    void discardBatch();

    QString errorString() const { return error_; }

    static constexpr int MaxRead = 249;

private:
    struct Line {
        QByteArray raw;
        enum Kind { Other, Section, Key } kind = Other;
        QString name;  // section or key name, trimmed
        QString value; // for keys, trimmed and unquoted
    };
    struct Stamp {
        bool exists = false;
        quint64 device = 0, inode = 0;
        qint64 size = 0, mtimeNs = 0, ctimeNs = 0;
        bool operator==(const Stamp &) const = default;
    };
    Stamp stampOnDisk() const;
    const QList<Line> &lines() const;
    void loadNow() const;
    bool store();
    int findKey(const QString &section, const QString &key) const;
    static Line parse(const QByteArray &raw);

    QString path_;
    mutable QList<Line> lines_;
    mutable bool crlf_ = false;
    mutable bool loaded_ = false;
    mutable Stamp stamp_;
    bool batch_ = false;
    bool dirty_ = false;
    QString error_;
};

} // namespace Platform
