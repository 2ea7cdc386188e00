#pragma once
// The stored Quran text as the search window reads it: the sura rows of the Quran-text database
// (name, verse count, whole-sura text) and the one routine that cuts a verse out of a whole-sura
// text. Sura rows are read once and kept, since a search cuts one verse for every hit; Reload
// drops them after the stored text was changed.
#include <QHash>
#include <QString>

namespace DataBase {
class Connection;
}

namespace Quran {

// The sign that may stand inside a verse of the whole-sura text; it is not part of the verse.
inline const QString SajdaSign = QStringLiteral("{س}");

struct SuraRow {
    int SoraNo = 0;
    QString SoraName;
    int SoraCount = 0;
    QString Sora;
};

// A verse cut out of a whole-sura text. The positions count characters from 1 in the text
// without its "{س}" signs; 0 (or -1 for the end) when the verse is not there.
struct VerseCut {
    qint32 first = 0;
    qint32 last = 0;
    QString name;
    QString text; // trimmed of blanks; empty when either position is below 1
};

// The cut on a text already without "{س}": verse 1 starts at the first character; verse n after
// the first ")" at or after the first place where the digits of n - 1 stand; it ends before the
// next "(".
VerseCut CutVerse(const QString &sura, int verse);

// Blanks only, as the classic trim does (a right-to-left mark or a tab stays).
QString TrimBlanks(const QString &text);

class QuranText {
public:
    // The connection that holds the Quran-text tables (Soras, Quran, Fixes, htmlpages, htmlimages).
    explicit QuranText(DataBase::Connection *cn) : cn_(cn) {}

    DataBase::Connection *connection() const { return cn_; }
    // Another connection (the databases were opened again); what was read is dropped.
    void setConnection(DataBase::Connection *cn)
    {
        cn_ = cn;
        Reload();
    }
    bool isOpen() const;

    // The sura's row by its number; false when there is none (or the database cannot be read).
    bool Sura(int sura, SuraRow &row);
    // Every sura row in sura order (the order of SoraNo, never the order rows come back in).
    QList<SuraRow> AllSuras();

    // The verse's positions, sura name and text; an empty result when the sura has no row.
    VerseCut getAia(int sura, int verse);

    void Reload();

private:
    struct Cached {
        SuraRow row;
        QString plain; // Sora without the "{س}" signs
        QHash<int, VerseCut> cuts;
    };
    Cached *load(int sura);

    DataBase::Connection *cn_;
    QHash<int, Cached> suras_;
};

} // namespace Quran
