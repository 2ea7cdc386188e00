/*
 * Gives a test a folder with databases and files made in it at run time. The constructor sets up
 * the folder and keeps its path in home, and every helper turns its relative name into a full one
 * through path(). makeDb and writeFile create missing parent directories first.
 */
#pragma once
// A program folder of its own for each test, with small database files made on the spot.
#include "core/database/recordset.h"
#include "core/database/schema.h"
#include "platform/system/paths.h"
#include "support/programfolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

struct ProgramFolder {
    // Must stay declared before home, which is initialised from folder.path(); members are built
    // in declaration order.
    TestSupport::FreshProgramFolder folder;
    QString home;
    explicit ProgramFolder(const QString &sub = QString()) : folder(sub), home(folder.path()) {}
    QString path(const QString &rel) const { return home + u'/' + rel; }

    // A database of the given kind, with extra statements run after its tables exist.
    void makeDb(const QString &rel, DataBase::Schema::Kind kind, const QStringList &extra = {}) const
    {
        QDir().mkpath(QFileInfo(path(rel)).path());
        DataBase::Connection cn(QStringLiteral("fixture-maker"));
        if (!cn.Create(path(rel)) || !DataBase::Schema::create(cn, kind))
            throw std::runtime_error(cn.LastError().description.toStdString());
        // The extras share one transaction. A failing one throws with its own text before COMMIT
        // is reached.
        cn.Execute(QStringLiteral("BEGIN"));
        for (const QString &s : extra)
            if (!cn.Execute(s))
                throw std::runtime_error((s + u' ' + cn.LastError().description).toStdString());
        cn.Execute(QStringLiteral("COMMIT"));
        cn.Close();
    }
    void writeFile(const QString &rel, const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(path(rel)).path());
        QFile f(path(rel));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    // Empty when the file cannot be opened, whereas an empty file still gives a 32-byte hash.
    QByteArray hash(const QString &rel) const
    {
        QFile f(path(rel));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
};
