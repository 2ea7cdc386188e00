/*
 * Builds a temporary Quran-text database for tests to read. Each verse is stored twice: as a row
 * of its own in search form, and inside the full text of its sura with its vowels and a number
 * after it. Calling make() creates the file and the schema before filling the tables, and it
 * returns false at the first step that fails.
 */
#pragma once
// A small Quran-text database: three suras with short verses (the third sura 9 with a "{س}" sign),
// the two page templates and the pictures they name.
#include "core/database/recordset.h"
#include "core/database/schema.h"
#include "core/helpers/text.h"
#include "quran/searchform.h"

#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

struct QuranFixture {
    // Declared before the connection, so the connection is destroyed before the folder that holds
    // its file is removed.
    QTemporaryDir dir;
    std::unique_ptr<DataBase::Connection> cn = std::make_unique<DataBase::Connection>(QStringLiteral("fixture"));

    // suras 1, 2 and 9; verse texts are vowelled
    static QList<QStringList> verses()
    {
        return {
            {QStringLiteral("بِسْمِ اللَّهِ الرَّحْمَنِ الرَّحِيمِ"), QStringLiteral("الْحَمْدُ لِلَّهِ رَبِّ الْعَالَمِينَ"),
             QStringLiteral("الرَّحْمَنِ الرَّحِيمِ")},
            {QStringLiteral("الم"), QStringLiteral("ذَلِكَ الْكِتَابُ لَا رَيْبَ فِيهِ"), QStringLiteral("الرَّحْمَنِ"),
             QStringLiteral("كِتَابٌ رَحْمَةٌ"), QStringLiteral("أُولَٓئِكَ عَلَى هُدًى")},
            {QStringLiteral("بَرَاءَةٌ"), QStringLiteral("فَسِيحُوا {س} فِي الْأَرْضِ")},
        };
    }
    // Turns an index into verses() into the sura's number. Every index above 1 gives 9, so a
    // fourth list would need its own case here.
    static int suraNo(int i) { return i == 0 ? 1 : (i == 1 ? 2 : 9); }

    bool make()
    {
        const QString file = dir.filePath(QStringLiteral("Quran.db"));
        if (!cn->Create(file) || !DataBase::Schema::create(*cn, DataBase::Schema::Kind::QuranText))
            return false;
        const QList<QStringList> all = verses();
        for (int i = 0; i < all.size(); ++i) {
            QString whole;
            for (int v = 0; v < all[i].size(); ++v) {
                // Verses are numbered from 1, and the sign in braces stays in this running text.
                whole += all[i][v] + QStringLiteral(" (%1) ").arg(v + 1);
                QString plain = all[i][v];
                // Taken out before the search form is made, so the sign's letter cannot turn up as
                // part of a verse.
                plain.remove(QStringLiteral("{س}"));
                if (!cn->Execute(QStringLiteral("INSERT INTO Quran (SoraNo, AiaNo, Aia) VALUES (?, ?, ?)"),
                                 {suraNo(i), v + 1, Quran::SearchForm(plain)}))
                    return false;
            }
            if (!cn->Execute(
                    QStringLiteral("INSERT INTO Soras (SoraNo, SoraName, SoraCount, Sora) VALUES (?, ?, ?, ?)"),
                    {suraNo(i), QStringLiteral("سورة<%1>").arg(suraNo(i)), int(all[i].size()), whole}))
                return false;
        }
        // The chain stops at the first insert that fails. The first template refers to a.png;
        // neither template names the second picture, whose name steps up to the parent folder.
        return cn->Execute(QStringLiteral("INSERT INTO htmlpages (html) VALUES (?)"),
                           {QStringLiteral(
                               "<html><body dir=\"rtl\"><h1>Sura-Name</h1><p>Sura-No Sura-Count</p><p>Quran-Text</p>"
                               "<img src=\"index_files/a.png\"></body></html>")})
            && cn->Execute(QStringLiteral("INSERT INTO htmlpages (html) VALUES (?)"),
                           {QStringLiteral("<html><body dir=\"rtl\"><h2>Sura-Name</h2>Quran-Text</body></html>")})
            && cn->Execute(QStringLiteral("INSERT INTO htmlimages (picName, picbody) VALUES (?, ?)"),
                           {QStringLiteral("a.png"), QByteArray("PNG")})
            && cn->Execute(QStringLiteral("INSERT INTO htmlimages (picName, picbody) VALUES (?, ?)"),
                           {QStringLiteral("../escape.png"), QByteArray("bad")});
    }
};
