#pragma once
// A small Quran for the reader: short suras (sura 1 of 7 verses, 2 of 6 with an 8-line third
// verse, 3 of 4, 4 of 5, every other of 3), each verse with its reading text and, unless left
// out, a recording whose bytes name it ("s:v"); page pictures laid out as the print is (15
// lines of 60 pixels, right to left, a verse never split over two pages) with a place for every
// verse, and a host that plays, stores settings and answers boxes as a test says.
#include "core/database/recordset.h"
#include "core/database/schema.h"
#include "quran/reader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <functional>
#include <memory>

inline int FixtureVerses(int sura)
{
    switch (sura) {
    case 1:
        return 7;
    case 2:
        return 6;
    case 3:
        return 4;
    case 4:
        return 5;
    default:
        return 3;
    }
}

struct ReaderFixture {
    QTemporaryDir dir;
    std::unique_ptr<DataBase::Connection> holy = std::make_unique<DataBase::Connection>(QStringLiteral("fixtureHoly"));
    std::unique_ptr<DataBase::Connection> pic = std::make_unique<DataBase::Connection>(QStringLiteral("fixturePic"));
    QHash<int, Quran::VersePlace> places; // by verse key
    int pages = 0;

    static QByteArray png(const QImage &img)
    {
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        return bytes;
    }

    // verses left without a recording
    bool make(const QList<int> &silent = {}, bool withPictures = true)
    {
        if (!holy->Create(dir.filePath(QStringLiteral("HolyQuran.db")))
            || !DataBase::Schema::create(*holy, DataBase::Schema::Kind::HolyQuran)
            || !holy->Execute(QStringLiteral("BEGIN")))
            return false;
        int page = 1, line = 1, x = 510, id = 0;
        for (int s = 1; s <= 114; ++s) {
            if (!holy->Execute(
                    QStringLiteral("INSERT INTO Soras (SoraNo, SoraName, SoraCount, Sora) VALUES (?, ?, ?, ?)"),
                    {s, QStringLiteral("سورة%1").arg(s), FixtureVerses(s), QString()}))
                return false;
            for (int v = 1; v <= FixtureVerses(s); ++v) {
                const int key = s * 1000 + v;
                const QVariant sound = silent.contains(key)
                    ? QVariant(QByteArray())
                    : QVariant(QStringLiteral("%1:%2").arg(s).arg(v).toLatin1());
                if (!holy->Execute(
                        QStringLiteral(
                            "INSERT INTO Quran (SoraNo, AiaNo, AiaRead, AiaOthmani, AiaMP3) VALUES (?, ?, ?, ?, ?)"),
                        {s, v, QStringLiteral("آية %1 من %2").arg(v).arg(s), QStringLiteral("othmani"), sound}))
                    return false;
                const int width = (s == 2 && v == 3) ? 3500 : 150 + ((s * 7 + v * 13) % 5) * 60;
                Quran::VersePlace p;
                for (;;) {
                    p = Quran::VersePlace{++id, page, s, v, line, line, x, 0};
                    --id;
                    int rest = width, l = line, right = x;
                    while (rest > right) {
                        rest -= right;
                        ++l;
                        right = 510;
                    }
                    p.LastLine = l;
                    p.LastX = right - rest;
                    if (l <= 15)
                        break;
                    ++page;
                    line = 1;
                    x = 510;
                }
                p.ID = ++id;
                places.insert(key, p);
                line = p.LastLine;
                x = p.LastX - 10;
                if (x < 40) {
                    ++line;
                    x = 510;
                }
                if (line > 15) {
                    ++page;
                    line = 1;
                    x = 510;
                }
            }
        }
        pages = page;
        if (!holy->Execute(QStringLiteral("COMMIT")))
            return false;
        if (!withPictures)
            return true;
        if (!pic->Create(dir.filePath(QStringLiteral("QuranPic.db")))
            || !DataBase::Schema::create(*pic, DataBase::Schema::Kind::QuranPIC)
            || !pic->Execute(QStringLiteral("BEGIN")))
            return false;
        for (const Quran::VersePlace &p : places)
            if (!pic->Execute(
                    QStringLiteral(
                        "INSERT INTO QuranIndex (ID, PageNo, SoraNo, AyaNo, FirstLine, LastLine, FirstX, LastX) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {p.ID, p.PageNo, p.SoraNo, p.AyaNo, p.FirstLine, p.LastLine, p.FirstX, p.LastX}))
                return false;
        // black ink on white: every line full of letters
        QImage img(512, 900, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter painter(&img);
        for (int l = 0; l < 15; ++l)
            painter.fillRect(QRect(0, l * 60 + 20, 511, 20), Qt::black);
        painter.end();
        const QByteArray picture = png(img);
        for (int n = 1; n <= pages; ++n)
            if (!pic->Execute(QStringLiteral("INSERT INTO Quran (PageNo, PagePic) VALUES (?, ?)"), {n, picture}))
                return false;
        QImage title(360, 60, QImage::Format_RGB32);
        title.fill(Qt::darkGreen);
        for (int s = 1; s <= 114; ++s)
            if (!pic->Execute(
                    QStringLiteral("INSERT INTO SoraNames (SoraNo, SoraName, Ayat, SoraText) VALUES (?, ?, ?, ?)"),
                    {s, png(title), FixtureVerses(s), QStringLiteral("سورة%1").arg(s)}))
                return false;
        return pic->Execute(QStringLiteral("COMMIT"));
    }
};

// The program around the reader as a test sees it. Play behaves as the one player does: a sound
// started while another plays stops that one (marking it stopped), and returns when it is over.
class FakeReaderHost : public Quran::ReaderHost {
public:
    ReaderFixture &f;
    explicit FakeReaderHost(ReaderFixture &fixture) : f(fixture) {}

    bool isArabic = false;
    bool picturesOpen = true;
    QHash<QString, QString> settings;
    QStringList saved;  // "key=value", in order
    QStringList played; // file names, and the recording of each verse as "ca:s:v"
    QStringList notes;
    QStringList urls;
    QStringList packs;
    int askAnswer = 6;
    int asked = 0;
    int searches = 0;
    int revisions = 0;
    int percent = 0;
    bool busy = false;
    bool stopped = false;
    bool quranPlaying = false;
    // runs while a sound plays (a nested click, an athan)
    std::function<void(const QString &file)> whilePlaying;
    // runs when the reader lets events run between its steps
    std::function<void()> whileWaiting;

    bool arabic() const override { return isArabic; }
    QString programFolder() const override { return f.dir.path(); }
    DataBase::Connection *holyQuran() const override { return f.holy.get(); }
    DataBase::Connection *quranPic() const override { return picturesOpen ? f.pic.get() : nullptr; }
    QString suraName(int sura) const override { return QStringLiteral("S%1").arg(sura); }
    int verseCount(int sura) const override { return FixtureVerses(sura); }
    QString setting(const QString &key, const QString &fallback) const override
    {
        return settings.value(key, fallback);
    }
    void saveSetting(const QString &key, const QString &value) override
    {
        settings[key] = value;
        saved << key + QLatin1Char('=') + value;
    }
    void Play(const QString &file) override
    {
        if (busy)
            StopMP3();
        QString name = QFileInfo(file).fileName();
        if (name == QLatin1String("ca.mp3")) {
            QFile ca(file);
            if (ca.open(QIODevice::ReadOnly))
                name = QStringLiteral("ca:") + QString::fromLatin1(ca.readAll());
        }
        played << name;
        busy = true;
        if (whilePlaying)
            whilePlaying(name);
        busy = false;
    }
    void StopMP3() override
    {
        if (busy)
            stopped = true;
        busy = false;
    }
    void PauseMP3() override { played << QStringLiteral("pause"); }
    void ResumeMP3() override { played << QStringLiteral("resume"); }
    bool PlayerBusy() const override { return busy; }
    bool PlayStopped() const override { return stopped; }
    void setPlayStopped(bool on) override { stopped = on; }
    void setQuranPlaying(bool on) override { quranPlaying = on; }
    int playedPercent() const override { return percent; }
    void doEvents(int) override
    {
        if (whileWaiting)
            whileWaiting();
    }
    void status(const QString &text) override { notes << text; }
    int ask(const QString &, int, int, int, const QString &) override
    {
        ++asked;
        return askAnswer;
    }
    bool openUrl(const QString &url) override
    {
        urls << url;
        return true;
    }
    QString mirrorSite() const override { return QStringLiteral("http://mirror.example"); }
    void offerPack(const QString &name) override { packs << name; }
    void openSearch() override { ++searches; }
    void offerTextRevision() override { ++revisions; }
};
