/*
 * Builds small databases in a temporary folder and reads single values back from them. A test
 * calls make() first, which creates the schema and inserts rows numbered from the map's keys and
 * each list's positions. The sora, holySora, aiaRead and aia readers then go through value(),
 * which runs a query on the connection given.
 */
#pragma once
// Both Quran text databases over a few suras of given verses: the Quran-text database (whole-sura
// texts "v1 (1) v2 (2) ", search forms) and the HolyQuran database (the reader's verse texts and
// a copy of the whole-sura texts), so that a change to either can be seen in both.
#include "core/database/recordset.h"
#include "core/database/schema.h"
#include "core/helpers/text.h"
#include "quran/qurantext.h"

#include <QMap>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

struct TextFixture {
    // Declared before the connections, so it is destroyed after them and the folder is removed
    // only once both connection objects are gone.
    QTemporaryDir dir;
    std::unique_ptr<DataBase::Connection> text = std::make_unique<DataBase::Connection>(QStringLiteral("fxText"));
    std::unique_ptr<DataBase::Connection> holy = std::make_unique<DataBase::Connection>(QStringLiteral("fxHoly"));

    // Numbers start at 1 and every verse ends in a space, the last included: {"a", "b"} gives "a
    // (1) b (2) ". An empty list gives an empty string.
    static QString whole(const QStringList &verses)
    {
        QString s;
        for (int v = 0; v < verses.size(); ++v)
            s += verses[v] + QStringLiteral(" (%1) ").arg(v + 1);
        return s;
    }

    // Stops at the first failure and returns false, leaving the rows already inserted in place.
    // With withHoly false the second database is neither created nor filled, so holySora() and
    // aiaRead() have nothing to read.
    bool make(const QMap<int, QStringList> &suras, bool withHoly = true)
    {
        if (!text->Create(dir.filePath(QStringLiteral("Quran.db")))
            || !DataBase::Schema::create(*text, DataBase::Schema::Kind::QuranText))
            return false;
        if (withHoly
            && (!holy->Create(dir.filePath(QStringLiteral("HolyQuran.db")))
                || !DataBase::Schema::create(*holy, DataBase::Schema::Kind::HolyQuran)))
            return false;
        for (auto it = suras.begin(); it != suras.end(); ++it) {
            const QString sura = whole(*it);
            if (!text->Execute(
                    QStringLiteral("INSERT INTO Soras (SoraNo, SoraName, SoraCount, Sora) VALUES (?, ?, ?, ?)"),
                    {it.key(), QStringLiteral("S%1").arg(it.key()), int(it->size()), sura}))
                return false;
            if (withHoly
                && !holy->Execute(
                    QStringLiteral("INSERT INTO Soras (SoraNo, SoraName, SoraCount, Sora) VALUES (?, ?, ?, ?)"),
                    {it.key(), QStringLiteral("S%1").arg(it.key()), int(it->size()), sura}))
                return false;
            for (int v = 0; v < it->size(); ++v) {
                // The marker goes from the verse rows only; the whole-sura text was built from the
                // untouched verses and keeps it. Aia is normalized as well, while AiaRead is just
                // stripped.
                QString plain = it->at(v);
                plain.remove(QStringLiteral("{س}"));
                if (!text->Execute(QStringLiteral("INSERT INTO Quran (SoraNo, AiaNo, Aia) VALUES (?, ?, ?)"),
                                   {it.key(), v + 1, Common::NormalizeArabic(plain)}))
                    return false;
                if (withHoly
                    && !holy->Execute(QStringLiteral("INSERT INTO Quran (SoraNo, AiaNo, AiaRead) VALUES (?, ?, ?)"),
                                      {it.key(), v + 1, plain}))
                    return false;
            }
        }
        return true;
    }

    static QString value(DataBase::Connection &cn, const QString &sql, const QVariantList &args = {})
    {
        QSqlQuery q(cn.db());
        q.prepare(sql);
        for (const QVariant &a : args)
            q.addBindValue(a);
        if (!q.exec() || !q.next())
            return QStringLiteral("<none>");
        return q.value(0).toString();
    }
    QString sora(int sura) { return value(*text, QStringLiteral("SELECT Sora FROM Soras WHERE SoraNo = ?"), {sura}); }
    QString holySora(int sura)
    {
        return value(*holy, QStringLiteral("SELECT Sora FROM Soras WHERE SoraNo = ?"), {sura});
    }
    QString aiaRead(int sura, int verse)
    {
        return value(*holy, QStringLiteral("SELECT AiaRead FROM Quran WHERE SoraNo = ? AND AiaNo = ?"), {sura, verse});
    }
    QString aia(int sura, int verse)
    {
        return value(*text, QStringLiteral("SELECT Aia FROM Quran WHERE SoraNo = ? AND AiaNo = ?"), {sura, verse});
    }
};
