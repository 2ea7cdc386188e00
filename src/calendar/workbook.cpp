#include "calendar/workbook.h"

#include "calendar/sheetwire.h"
#include "platform/system/savefile.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <archive.h>
#include <archive_entry.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

// A build with the address sanitiser (the fuzz build) runs a sanitised reader too.
#if defined(__SANITIZE_ADDRESS__)
#define ROVUZU_SANITISED_READER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ROVUZU_SANITISED_READER 1
#endif
#endif

namespace Workbook {

namespace {

// An Excel 97-2003 workbook is an OLE2 compound file; an .xlsx one a zip archive.
enum class Kind { Unknown, Biff, Xlsx };

Kind kindOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Kind::Unknown;
    const QByteArray head = f.read(8);
    if (head == QByteArray::fromHex("d0cf11e0a1b11ae1"))
        return Kind::Biff;
    if (head.startsWith("PK\x03\x04"))
        return Kind::Xlsx;
    return Kind::Unknown;
}

// The program that reads Excel 97 workbooks, beside this one once installed, else the one the
// build made; tests may put another in its place.
QString &biffReader()
{
    // the reader program, replaced by tests: read by the import's free functions
    static QString program;
    return program;
}

QString biffReaderProgram()
{
    if (!biffReader().isEmpty())
        return biffReader();
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/rovuzu-xls-reader");
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QStringLiteral(ROVUZU_XLS_READER);
}

// An Excel 97 workbook is read by the file library in a process of its own, bounded in time,
// memory and output: a crafted file that trips the library up ends that process, never the
// program, and gets a refusal like any unreadable file.
bool readBiff(const QString &path, const QString &sheetName, Sheet &out, QString &error, const ImportBudget &budget)
{
    const QString name = QFileInfo(path).fileName();
    QProcess reader;
    reader.setProgram(biffReaderProgram());
    reader.setArguments({path, sheetName});
    reader.setProcessChannelMode(QProcess::SeparateChannels);
    reader.setStandardInputFile(QProcess::nullDevice());
    reader.setStandardErrorFile(QProcess::nullDevice());
#ifdef ROVUZU_SANITISED_READER
    // A sanitised reader maps terabytes of shadow memory as it starts, which no limit of the
    // address space lets through: the sanitiser's own limit of resident memory bounds it instead.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               env.value(QStringLiteral("ASAN_OPTIONS"))
                   + QStringLiteral(":hard_rss_limit_mb=%1:detect_leaks=0").arg(BiffReaderMemory / (1024 * 1024)));
    reader.setProcessEnvironment(env);
#endif
    reader.setChildProcessModifier([] {
#ifndef ROVUZU_SANITISED_READER
        // enough for any sheet within the limits, far from what a runaway reader could take
        rlimit memory{BiffReaderMemory, BiffReaderMemory};
        ::setrlimit(RLIMIT_AS, &memory);
#endif
        rlimit cpu{BiffReaderSeconds, BiffReaderSeconds + 1};
        ::setrlimit(RLIMIT_CPU, &cpu);
        rlimit core{0, 0};
        ::setrlimit(RLIMIT_CORE, &core);
    });
    reader.start(QIODevice::ReadOnly);
    if (!reader.waitForStarted(5000)) {
        error = QStringLiteral("The workbook cannot be read: %1 (the reader %2 does not start)")
                    .arg(name, QFileInfo(reader.program()).fileName());
        return false;
    }
    // a year of times is a few kilobytes; no sheet the import can use comes near this
    const qint64 most = budget.bytes;
    QByteArray answer;
    QElapsedTimer clock;
    clock.start();
    bool over = false;
    while (!over) {
        const qint64 left = qint64(BiffReaderSeconds) * 1000 - clock.elapsed();
        if (left <= 0) {
            over = true;
            break;
        }
        if (!reader.waitForReadyRead(int(std::min<qint64>(left, 1000)))) {
            if (reader.state() == QProcess::NotRunning)
                break;
            continue;
        }
        answer += reader.readAllStandardOutput();
        over = answer.size() > most;
    }
    if (over || reader.state() != QProcess::NotRunning) {
        reader.kill();
        reader.waitForFinished(2000);
        error = QStringLiteral("The workbook cannot be read: %1 (its reader %2)")
                    .arg(name,
                         answer.size() > most ? QStringLiteral("answered too much")
                                              : QStringLiteral("took longer than %1 seconds").arg(BiffReaderSeconds));
        return false;
    }
    answer += reader.readAllStandardOutput();
    if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        error = QStringLiteral("The workbook cannot be read: %1 (its reader failed on it)").arg(name);
        return false;
    }
    if (answer.startsWith("NO\n")) {
        error = QString::fromUtf8(answer.mid(3)).left(500);
        if (error.isEmpty())
            error = QStringLiteral("The workbook cannot be read: ") + name;
        return false;
    }
    if (!answer.startsWith("OK\n") || !DecodeSheet(answer.mid(3), out)) {
        out = Sheet{};
        error = QStringLiteral("The workbook cannot be read: %1 (its reader answered nonsense)").arg(name);
        return false;
    }
    qint64 cells = 0;
    for (const Row &row : std::as_const(out.rows))
        cells += row.size();
    if (cells > budget.cells) {
        out = Sheet{};
        error = QStringLiteral("The workbook %1 holds more than an import takes: more than %2 cells")
                    .arg(name)
                    .arg(budget.cells);
        return false;
    }
    return true;
}

// What an import has taken so far of its budget; the first limit passed is named in refused.
struct Spent {
    Spent(const ImportBudget &b, const QString &workbook) : budget(b), name(workbook) {}
    const ImportBudget &budget;
    QString name; // the workbook's file name
    qint64 bytes = 0, strings = 0, characters = 0, cells = 0, parts = 0;
    QString refused;

    bool over(qint64 used, qint64 most, const QString &what)
    {
        if (used <= most)
            return false;
        if (refused.isEmpty())
            refused = QStringLiteral("The workbook %1 holds more than an import takes: more than %2 %3")
                          .arg(name)
                          .arg(most)
                          .arg(what);
        return true;
    }
    bool addBytes(qint64 n) { return !over(bytes += n, budget.bytes, QStringLiteral("bytes unpacked from its parts")); }
    bool addPart() { return !over(++parts, budget.parts, QStringLiteral("parts in its archive")); }
    bool addString() { return !over(++strings, budget.strings, QStringLiteral("shared strings")); }
    bool addCharacters(qint64 n)
    {
        return !over(characters += n, budget.characters, QStringLiteral("characters of text"));
    }
    bool addCell() { return !over(++cells, budget.cells, QStringLiteral("cells")); }
};

// The named parts of an .xlsx archive, each read whole; every byte unpacked counts against the
// import's budget, so no archive can make the reader hold more than that.
bool readZipParts(const QString &path, const QStringList &wanted, QHash<QString, QByteArray> &parts, Spent &spent)
{
    archive *a = archive_read_new();
    archive_read_support_format_zip(a);
    const std::unique_ptr<archive, int (*)(archive *)> closer(a, archive_read_free);
    if (archive_read_open_filename(a, QFile::encodeName(path).constData(), 16384) != ARCHIVE_OK)
        return false;
    archive_entry *e = nullptr;
    int rc = ARCHIVE_OK;
    while ((rc = archive_read_next_header(a, &e)) == ARCHIVE_OK) {
        if (!spent.addPart())
            return false;
        const QString name = QString::fromUtf8(archive_entry_pathname(e));
        if (!wanted.contains(name) || parts.contains(name)) {
            archive_read_data_skip(a);
            continue;
        }
        QByteArray data;
        char buf[16384];
        la_ssize_t n = 0;
        while ((n = archive_read_data(a, buf, sizeof buf)) > 0) {
            if (!spent.addBytes(n))
                return false;
            data.append(buf, n);
        }
        if (n < 0)
            return false;
        parts.insert(name, data);
    }
    return rc == ARCHIVE_EOF;
}

// The text of an element's <t> children; every character counts against the budget.
bool innerText(QXmlStreamReader &x, QStringView endTag, Spent &spent, QString &text)
{
    text.clear();
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("t")) {
            // read piece by piece, so that one huge text stops at the budget, not after it
            while (!x.atEnd()) {
                x.readNext();
                if (x.isCharacters()) {
                    if (!spent.addCharacters(x.text().size()))
                        return false;
                    text += x.text();
                } else if (x.isEndElement() && x.name() == QLatin1String("t")) {
                    break;
                }
            }
        } else if (x.isEndElement() && x.name() == endTag) {
            break;
        }
    }
    return true;
}

bool readXlsx(const QString &path, const QString &sheetName, Sheet &out, QString &error, const ImportBudget &budget)
{
    Spent spent(budget, QFileInfo(path).fileName());
    const auto refuse = [&] {
        out = Sheet{};
        error = !spent.refused.isEmpty() ? spent.refused
                                         : QStringLiteral("The workbook cannot be read: ") + QFileInfo(path).fileName();
        return false;
    };
    // first the workbook and its relations, to learn which part holds the sheet; only that part
    // and the shared strings are unpacked then
    QHash<QString, QByteArray> parts;
    const QString wb = QStringLiteral("xl/workbook.xml"), rels = QStringLiteral("xl/_rels/workbook.xml.rels"),
                  sst = QStringLiteral("xl/sharedStrings.xml");
    if (!readZipParts(path, {wb, rels}, parts, spent) || !parts.contains(wb))
        return refuse();
    // the sheet's relation id, then its part
    QString relId;
    for (QXmlStreamReader x(parts.value(wb)); !x.atEnd();) {
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("sheet")
            && x.attributes().value(QLatin1String("name")).compare(sheetName, Qt::CaseInsensitive) == 0) {
            for (const QXmlStreamAttribute &a : x.attributes())
                if (a.name() == QLatin1String("id"))
                    relId = a.value().toString();
        }
    }
    QString target;
    for (QXmlStreamReader x(parts.value(rels)); !relId.isEmpty() && !x.atEnd();) {
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("Relationship")
            && x.attributes().value(QLatin1String("Id")) == relId)
            target = x.attributes().value(QLatin1String("Target")).toString();
    }
    if (target.startsWith(u'/'))
        target = target.mid(1);
    else if (!target.isEmpty())
        target = QStringLiteral("xl/") + target;
    parts.clear();
    if (!target.isEmpty() && !readZipParts(path, {target, sst}, parts, spent))
        return refuse();
    if (target.isEmpty() || !parts.contains(target)) {
        error = QStringLiteral("The workbook has no sheet ") + sheetName;
        return false;
    }
    QStringList shared;
    {
        QXmlStreamReader x(parts.value(sst));
        while (!x.atEnd()) {
            if (x.readNext() != QXmlStreamReader::StartElement || x.name() != QLatin1String("si"))
                continue;
            QString text;
            if (!spent.addString() || !innerText(x, u"si", spent, text))
                return refuse();
            shared << text;
        }
    }
    parts.remove(sst);

    QXmlStreamReader x(parts.value(target));
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (x.name() == QLatin1String("row")) {
            // the row's own number, checked before any row is made for it
            bool numbered = false;
            const qint64 r = x.attributes().value(QLatin1String("r")).toLongLong(&numbered);
            const qint64 wanted = numbered && r >= 1 ? r : out.rows.size() + 1;
            if (wanted > MaxRows || (!numbered && !x.attributes().value(QLatin1String("r")).isEmpty())) {
                error = SheetTooLarge(sheetName, numbered ? r : wanted, 0);
                return false;
            }
            while (out.rows.size() < wanted)
                out.rows << Row();
            continue;
        }
        if (x.name() != QLatin1String("c") || out.rows.isEmpty())
            continue;
        if (!spent.addCell())
            return refuse();
        const QString type = x.attributes().value(QLatin1String("t")).toString();
        int col = ColumnOf(x.attributes().value(QLatin1String("r")));
        Row &row = out.rows.last();
        if (col < 0)
            col = int(row.size());
        if (col >= MaxColumns) {
            error = SheetTooLarge(sheetName, out.rows.size(), qint64(col) + 1);
            return false;
        }
        QString value;
        bool inline_ = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("v")) {
                value = x.readElementText();
                if (!spent.addCharacters(value.size()))
                    return refuse();
            } else if (x.isStartElement() && x.name() == QLatin1String("is")) {
                if (!innerText(x, u"is", spent, value))
                    return refuse();
                inline_ = true;
            } else if (x.isEndElement() && x.name() == QLatin1String("c"))
                break;
        }
        QVariant cell;
        if (type == QLatin1String("s"))
            cell = shared.value(value.toInt());
        else if (inline_ || type == QLatin1String("str"))
            cell = value;
        else if (!value.isEmpty()) {
            bool ok = false;
            const double d = value.toDouble(&ok);
            cell = ok ? QVariant(d) : QVariant(value);
        }
        while (row.size() <= col)
            row << QVariant();
        row[col] = cell;
    }
    if (x.hasError())
        return refuse();
    return true;
}

} // namespace

int ColumnOf(QStringView ref)
{
    int col = 0;
    for (QChar ch : ref) {
        const char16_t u = ch.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            break;
        // past the limit the count stops: no number of letters can overflow it
        col = std::min(col * 26 + (u - u'A' + 1), MaxColumns + 1);
    }
    return col - 1;
}

void SetBiffReader(const QString &program) { biffReader() = program; }

bool ReadSheet(const QString &path, const QString &sheetName, Sheet &out, QString &error, const ImportBudget &budget)
{
    out = Sheet{};
    switch (kindOf(path)) {
    case Kind::Biff:
        return readBiff(path, sheetName, out, error, budget);
    case Kind::Xlsx:
        return readXlsx(path, sheetName, out, error, budget);
    case Kind::Unknown:
        break;
    }
    error = QFileInfo::exists(path) ? QStringLiteral("Not an Excel workbook: ") + QFileInfo(path).fileName()
                                    : QStringLiteral("File not found: ") + QFileInfo(path).fileName();
    return false;
}

QString CellText(const QVariant &cell)
{
    if (cell.typeId() == QMetaType::Double) {
        const double d = cell.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    return cell.toString();
}

bool WriteSheet(const QString &path, const QString &sheetName, const Sheet &sheet, const QString &numberFormat,
                QString &error, const QList<int> &wholeColumns)
{
    const QFileInfo info(path);
    // the library writes beside the target; the target is replaced only once that copy is known
    // whole
    Platform::WrittenBeside out(info.absoluteFilePath());
    if (!out.open()) {
        error = QStringLiteral("Cannot write in the folder of ") + info.fileName();
        return false;
    }
    lxw_workbook *wb = workbook_new(QFile::encodeName(out.temporaryPath()).constData());
    if (!wb) {
        error = QStringLiteral("Cannot write ") + info.fileName();
        return false;
    }
    lxw_worksheet *ws = workbook_add_worksheet(wb, sheetName.toUtf8().constData());
    lxw_format *numbers = nullptr;
    if (!numberFormat.isEmpty()) {
        numbers = workbook_add_format(wb);
        format_set_num_format(numbers, numberFormat.toUtf8().constData());
    }
    bool ok = ws != nullptr;
    for (int r = 0; ok && r < sheet.rows.size(); ++r) {
        const Row &row = sheet.rows[r];
        for (int c = 0; ok && c < row.size(); ++c) {
            const QVariant &cell = row[c];
            if (cell.typeId() == QMetaType::Double)
                ok = worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), cell.toDouble(),
                                            wholeColumns.contains(c) ? nullptr : numbers)
                    == LXW_NO_ERROR;
            else if (!cell.isNull() && !cell.toString().isEmpty())
                ok = worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), cell.toString().toUtf8().constData(),
                                            nullptr)
                    == LXW_NO_ERROR;
        }
    }
    const lxw_error closed = workbook_close(wb);
    if (!ok || closed != LXW_NO_ERROR) {
        error = QStringLiteral("Cannot write ") + info.fileName() + QStringLiteral(": ")
            + QString::fromUtf8(lxw_strerror(closed));
        return false;
    }
    // a zip archive ends with its directory's last record (22 bytes, no comment written)
    const auto whole = [](const QByteArray &bytes) {
        return bytes.size() >= 22 && bytes.right(22).startsWith("PK\x05\x06");
    };
    if (!out.commit(whole)) {
        error = QStringLiteral("Cannot write ") + info.fileName() + QStringLiteral(": ") + out.error();
        return false;
    }
    return true;
}

} // namespace Workbook
