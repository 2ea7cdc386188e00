// rovuzu-render-pages: draws the 604 pages of the standard print from the packaged text with the
// Amiri Quran font, one GIF picture per page, and records where every verse stands on its page;
// also one JPEG title picture per sura. The result is a cache file that the content tool copies
// into the page-picture database; it is made again only when the text, the page list, the font
// or this program change.
//
// The quarters of a hizb begin where the page list's package says; each quarter's first verse
// carries the quarter sign, but for a verse that opens a sura.
// A page is 15 lines of 60 pixels (900 pixels high); text runs right to left between x = 0 and
// x = 510. A sura's first verse is preceded by a title line and, but for suras 1 and 9, by a line
// with the basmala. Each page's verses are set at the largest size at which they fit its lines.
//   rovuzu-render-pages --quran quran.json --meta HafsLists.ts --font AmiriQuran.ttf --out pages.db
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <gif_lib.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int LineHeight = 60;
constexpr int Lines = 15;
constexpr int TextWidth = 510;
// room kept free at either end of a line: antialiased ink never touches the picture's edges
constexpr qreal EdgeRoom = 3;
constexpr int PageWidth = 512;
constexpr int PageHeight = Lines * LineHeight;

[[noreturn]] void die(const QString &why)
{
    std::fprintf(stderr, "render-pages: %s\n", qPrintable(why));
    std::exit(1);
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        die(QStringLiteral("cannot read %1").arg(path));
    return f.readAll();
}

// A list of verse numbers (running over the whole Quran) from the package's TypeScript source.
QList<int> numberList(const QString &source, const QString &name)
{
    const qsizetype at = source.indexOf(QStringLiteral("export const ") + name);
    if (at < 0)
        die(QStringLiteral("%1 not found in the page list source").arg(name));
    const qsizetype open = source.indexOf(u'[', source.indexOf(u'=', at));
    const qsizetype close = source.indexOf(u']', open);
    QList<int> out;
    static const QRegularExpression number(QStringLiteral("\\d+"));
    auto it = number.globalMatch(source.mid(open + 1, close - open - 1));
    while (it.hasNext())
        out << it.next().captured().toInt();
    return out;
}

QString arabicDigits(int n)
{
    QString s = QString::number(n);
    for (QChar &c : s)
        c = QChar(0x0660 + (c.unicode() - u'0'));
    return s;
}

struct Verse {
    int sura, aya, id;
    QStringList words; // the last one carries the verse-end sign with the number
};

// One line of a page: a title, the basmala, or words of verses.
struct Item {
    int verseIndex; // -1 for a title or basmala line
    QString word;
    qreal width; // at the reference size
};
struct Line {
    enum Kind { Text, Title, Basmala } kind = Text;
    int sura = 0;
    QList<Item> items;
};

constexpr qreal RefSize = 100;

// The verses of a page set in lines at a size; false when they need more than 15 lines.
bool setLines(const QList<const Verse *> &verses, const QHash<QString, qreal> &widths, qreal size, qreal space,
              QList<Line> &lines)
{
    lines.clear();
    const qreal scale = size / RefSize;
    Line cur;
    qreal used = 0;
    for (int vi = 0; vi < verses.size(); ++vi) {
        const Verse &v = *verses[vi];
        if (v.aya == 1) {
            if (!cur.items.isEmpty()) {
                lines << cur;
                cur = Line{};
                used = 0;
            }
            lines << Line{Line::Title, v.sura, {}};
            if (v.sura != 1 && v.sura != 9)
                lines << Line{Line::Basmala, v.sura, {}};
        }
        for (const QString &w : v.words) {
            const qreal wd = widths.value(w) * scale;
            const qreal need = cur.items.isEmpty() ? wd : used + space * scale + wd;
            if (!cur.items.isEmpty() && need > TextWidth - 2 * EdgeRoom) {
                lines << cur;
                cur = Line{};
                used = 0;
            }
            used = cur.items.isEmpty() ? wd : used + space * scale + wd;
            cur.items << Item{vi, w, widths.value(w)};
            if (lines.size() >= Lines)
                return false;
        }
    }
    if (!cur.items.isEmpty())
        lines << cur;
    return lines.size() <= Lines;
}

// The page pictures are black on white, as scanned pages are: a small file for every page, so
// that the database stays small in every program folder it is copied to.
constexpr int Levels = 2;
constexpr int LevelBits = 1;

// A GIF file of the picture in its grey levels.
QByteArray gifOf(const QImage &grey)
{
    QByteArray out;
    int err = 0;
    auto writer = [](GifFileType *gif, const GifByteType *data, int len) -> int {
        static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), len);
        return len;
    };
    GifFileType *gif = EGifOpen(&out, writer, &err);
    if (!gif)
        die(QStringLiteral("giflib: %1").arg(err));
    GifColorType colours[Levels];
    for (int i = 0; i < Levels; ++i)
        colours[i].Red = colours[i].Green = colours[i].Blue = static_cast<GifByteType>(i * 255 / (Levels - 1));
    ColorMapObject *map = GifMakeMapObject(Levels, colours);
    if (EGifPutScreenDesc(gif, grey.width(), grey.height(), LevelBits, 0, map) == GIF_ERROR
        || EGifPutImageDesc(gif, 0, 0, grey.width(), grey.height(), false, nullptr) == GIF_ERROR)
        die(QStringLiteral("giflib: cannot start a picture"));
    QByteArray row(grey.width(), 0);
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *src = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            row[x] = static_cast<char>((src[x] * (Levels - 1) + 127) / 255);
        if (EGifPutLine(gif, reinterpret_cast<GifPixelType *>(row.data()), grey.width()) == GIF_ERROR)
            die(QStringLiteral("giflib: cannot write a line"));
    }
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &err) == GIF_ERROR)
        die(QStringLiteral("giflib: %1").arg(err));
    return out;
}

void exec(QSqlQuery &q, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        die(q.lastError().text());
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList a = app.arguments();
    auto arg = [&](const QString &name) {
        const qsizetype i = a.indexOf(name);
        if (i < 0 || i + 1 >= a.size())
            die(QStringLiteral("usage: rovuzu-render-pages --quran FILE --meta FILE --font FILE --out FILE"));
        return a.at(i + 1);
    };
    const QJsonArray suras = QJsonDocument::fromJson(readAll(arg(QStringLiteral("--quran")))).array();
    const QString meta = QString::fromUtf8(readAll(arg(QStringLiteral("--meta"))));
    const int fontId = QFontDatabase::addApplicationFont(arg(QStringLiteral("--font")));
    if (fontId < 0)
        die(QStringLiteral("cannot load the font"));
    const QString family = QFontDatabase::applicationFontFamilies(fontId).value(0);

    // the verses, numbered through the whole Quran
    QList<Verse> verses;
    QStringList suraNames;
    QString basmala;
    for (const QJsonValue &sv : suras) {
        const QJsonObject s = sv.toObject();
        suraNames << s.value(QStringLiteral("name")).toString();
        for (const QJsonValue &vv : s.value(QStringLiteral("verses")).toArray()) {
            const QJsonObject v = vv.toObject();
            Verse verse{s.value(QStringLiteral("id")).toInt(),
                        v.value(QStringLiteral("id")).toInt(),
                        int(verses.size()) + 1,
                        {}};
            const QString text = v.value(QStringLiteral("text")).toString().simplified();
            if (basmala.isEmpty())
                basmala = text;
            verse.words = text.split(u' ', Qt::SkipEmptyParts);
            // the verse-end sign stays on the line of the verse's last word
            verse.words.last() += u' ' + QChar(0x06DD) + arabicDigits(verse.aya);
            verses << verse;
        }
    }
    if (verses.size() != 6236 || suraNames.size() != 114)
        die(QStringLiteral("the text holds %1 verses").arg(verses.size()));
    const QList<int> pageStarts = numberList(meta, QStringLiteral("PageList"));
    const QList<int> quarters = numberList(meta, QStringLiteral("HizbQuarterList"));
    if (quarters.size() != 242)
        die(QStringLiteral("the hizb list holds %1 entries").arg(quarters.size()));
    const QSet<int> quarterStarts(quarters.begin(), quarters.end());
    const QList<int> juzStarts = numberList(meta, QStringLiteral("JuzList"));
    if (juzStarts.size() != 32)
        die(QStringLiteral("the juz list holds %1 entries").arg(juzStarts.size()));
    // each verse's juz and hizb: the last division that starts at or before it (both lists
    // start with a 0 and end with one past the last verse; a hizb is four quarters)
    const auto division = [](const QList<int> &starts, int id) {
        int n = 0;
        while (n + 1 < starts.size() - 1 && starts[n + 1] <= id)
            ++n;
        return n;
    };
    for (Verse &v : verses) {
        for (QString &w : v.words)
            w.remove(QChar(0x06DE));
        v.words.removeAll(QString());
        if (quarterStarts.contains(v.id) && v.aya != 1)
            v.words.prepend(QString(QChar(0x06DE)));
    }
    // the list starts with a 0 and ends with one past the last verse
    if (pageStarts.size() != 606 || pageStarts[1] != 1 || pageStarts[605] != 6237)
        die(QStringLiteral("the page list holds %1 entries").arg(pageStarts.size()));

    QFont ref(family);
    ref.setPixelSize(int(RefSize));
    ref.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF refMetrics(ref);
    // a word's width is the room its ink takes, not only its advance: a letter may reach past
    // the advance on either side, and the first and last words of a line stand at the page's
    // edges, where such ink would be cut off
    QHash<QString, qreal> widths;
    QHash<QString, qreal> beyondRight; // ink right of the advance, at the reference size
    for (const Verse &v : verses)
        for (const QString &w : v.words)
            if (!widths.contains(w)) {
                const qreal advance = refMetrics.horizontalAdvance(w);
                // the outline of the word as shaped, its marks included
                QPainterPath outline;
                outline.addText(0, 0, ref, w);
                const QRectF ink = outline.boundingRect();
                const qreal left = std::max<qreal>(0, -ink.left());
                const qreal right = std::max<qreal>(0, ink.right() - advance);
                widths.insert(w, advance + left + right);
                beyondRight.insert(w, right);
            }
    const qreal space = refMetrics.horizontalAdvance(u' ') * 1.6;

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    const QString out = arg(QStringLiteral("--out"));
    QFile::remove(out + QStringLiteral(".part"));
    db.setDatabaseName(out + QStringLiteral(".part"));
    if (!db.open())
        die(db.lastError().text());
    QSqlQuery q(db);
    for (const char *sql : {"PRAGMA journal_mode = OFF", "PRAGMA synchronous = OFF",
                            "CREATE TABLE Pages (PageNo INTEGER PRIMARY KEY, Gif BLOB)",
                            "CREATE TABLE Titles (SoraNo INTEGER PRIMARY KEY, Jpeg BLOB, Ayat INTEGER, SoraText TEXT)",
                            "CREATE TABLE VerseIndex (ID INTEGER PRIMARY KEY, PageNo INTEGER, SoraNo INTEGER, "
                            "AyaNo INTEGER, FirstLine INTEGER, LastLine INTEGER, FirstX INTEGER, LastX INTEGER, "
                            "Juz INTEGER, Hizb INTEGER)",
                            "BEGIN"})
        if (!q.exec(QString::fromLatin1(sql)))
            die(q.lastError().text());
    QSqlQuery qp(db), qt(db), qi(db);
    qp.prepare(QStringLiteral("INSERT INTO Pages VALUES (?, ?)"));
    qt.prepare(QStringLiteral("INSERT INTO Titles VALUES (?, ?, ?, ?)"));
    qi.prepare(QStringLiteral("INSERT INTO VerseIndex VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));

    const QColor paper(0xFD, 0xFB, 0xF3), ink(0x10, 0x10, 0x10), frame(0x50, 0x50, 0x50);
    int smallest = 1000;
    for (int page = 1; page <= 604; ++page) {
        QList<const Verse *> onPage;
        for (int id = pageStarts[page]; id < pageStarts[page + 1]; ++id)
            onPage << &verses[id - 1];
        QList<Line> lines;
        int size = 34;
        while (!setLines(onPage, widths, size, space, lines)) {
            if (--size < 12)
                die(QStringLiteral("page %1 does not fit its lines").arg(page));
        }
        smallest = std::min(smallest, size);

        QImage img(PageWidth, PageHeight, QImage::Format_Grayscale8);
        img.fill(paper);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        QFont font(family);
        font.setPixelSize(size);
        font.setHintingPreference(QFont::PreferNoHinting);
        p.setFont(font);
        p.setPen(ink);
        const QFontMetricsF fm(font);
        const qreal scale = qreal(size) / RefSize;
        // lines stand from the top; a short page keeps its lines at the top as the print does
        QHash<int, std::array<int, 4>> place; // verse index -> first line, last line, first x, last x
        for (int li = 0; li < lines.size(); ++li) {
            const Line &line = lines[li];
            const qreal top = li * LineHeight;
            const qreal baseline = top + (LineHeight + fm.ascent() - fm.descent()) / 2;
            if (line.kind != Line::Text) {
                const QString text =
                    line.kind == Line::Title ? QStringLiteral("سورة ") + suraNames[line.sura - 1] : basmala;
                if (line.kind == Line::Title) {
                    p.setPen(QPen(frame, 2));
                    p.drawRect(QRectF(4, top + 6, TextWidth - 8, LineHeight - 12));
                    p.setPen(ink);
                }
                p.drawText(QRectF(0, top, TextWidth, LineHeight), Qt::AlignCenter, text);
                continue;
            }
            // justified, but for the last line of a verse run that ends the page
            qreal natural = 0;
            for (const Item &it : line.items)
                natural += it.width * scale;
            const qreal gaps = line.items.size() - 1;
            qreal gap = space * scale;
            const bool last = li == lines.size() - 1;
            if (gaps > 0 && !last)
                gap = std::max(gap, (TextWidth - 2 * EdgeRoom - natural) / gaps);
            qreal right = TextWidth - EdgeRoom;
            for (const Item &it : line.items) {
                const qreal w = it.width * scale;
                // the ink ends at `right`: the advance stops short of it by the ink beyond it
                const qreal origin = right - beyondRight.value(it.word) * scale - fm.horizontalAdvance(it.word);
                p.drawText(QPointF(origin, baseline), it.word);
                auto &pl = place[it.verseIndex];
                if (pl[0] == 0) {
                    pl[0] = li + 1;
                    pl[2] = int(std::lround(right));
                }
                pl[1] = li + 1;
                pl[3] = int(std::lround(std::max<qreal>(0, right - w)));
                right -= w + gap;
            }
        }
        p.end();
        exec(qp, {page, gifOf(img)});
        for (int vi = 0; vi < onPage.size(); ++vi) {
            const auto pl = place.value(vi);
            const Verse &v = *onPage[vi];
            exec(qi,
                 {v.id, page, v.sura, v.aya, pl[0], pl[1], std::min(pl[2], TextWidth), pl[3], division(juzStarts, v.id),
                  (division(quarters, v.id) + 3) / 4});
        }
    }

    // the sura title pictures
    for (int s = 1; s <= 114; ++s) {
        QImage img(360, 60, QImage::Format_RGB32);
        img.fill(QColor(0xF4, 0xEC, 0xD2));
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x1F, 0x5E, 0x3F), 3));
        p.drawRoundedRect(QRectF(3, 3, 354, 54), 10, 10);
        QFont font(family);
        font.setPixelSize(30);
        p.setFont(font);
        p.setPen(QColor(0x1F, 0x3A, 0x2A));
        p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("سورة ") + suraNames[s - 1]);
        p.end();
        QByteArray jpeg;
        QBuffer buf(&jpeg);
        buf.open(QIODevice::WriteOnly);
        if (!img.save(&buf, "JPEG", 85))
            die(QStringLiteral("cannot write a JPEG picture"));
        int ayat = 0;
        for (const Verse &v : verses)
            ayat += v.sura == s;
        exec(qt, {s, jpeg, ayat, suraNames[s - 1]});
    }
    if (!q.exec(QStringLiteral("COMMIT")))
        die(q.lastError().text());
    db.close();
    QFile::remove(out);
    if (!QFile::rename(out + QStringLiteral(".part"), out))
        die(QStringLiteral("cannot write %1").arg(out));
    std::printf("page pictures: 604 pages, 6236 verses placed, smallest size %d px\n", smallest);
    return 0;
}
