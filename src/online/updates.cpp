/*
 * Lists the component files that are not in place and takes them through download, check and
 * install. Load empties the list, QueueMissingFiles fills it, DownloadPhase gathers the checked
 * files in the updates folder and InstallPhase puts them in place. A row's icon is the handover
 * between the two phases: IconReady means a file waits in that folder, still unchecked. The flags
 * in the shared program state carry a cancel or a closed window into a running download phase,
 * which tests them after each transfer.
 */
#include "online/updates.h"

#include "core/log.h"
#include "core/programstate.h"
#include "online/packs.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"
#include "platform/system/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace Online {

namespace {

QString tf(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

// std::rename replaces an existing target, which QFile::rename would refuse. The target's folder
// is made first, as a rename into a folder that does not exist fails.
bool renameOnto(const QString &from, const QString &to)
{
    Platform::makeFolder(QFileInfo(to).absolutePath());
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

QString programFile(const QString &relative) { return Platform::Paths::inProgram(relative); }

} // namespace

// For a pack the destination is one file out of the archive, which stands for the whole: while
// Azkar/001.mp3 exists, Athkar.zip is not offered. The three flags at the end of a line are
// Required, Run and Delete.
const QList<Component> &ComponentTable()
{
    // What a bare installation may lack here: the short sounds of the alarms (required), the
    // athan, azkar and supplication packs, and the ring and iqama sounds. The Windows libraries,
    // the help file, the upgrade loader, the certificate and its installer, the starter program
    // and the content databases have no place on this system: the libraries are Qt's, the
    // databases are built with the program, and nothing is ever run or registered.
    static const QList<Component> table = {
        {QStringLiteral("/a.mp3"), QStringLiteral("a.mp3"), 25, true, false, false},
        {QStringLiteral("/s.mp3"), QStringLiteral("s.mp3"), 13, true, false, false},
        {QStringLiteral("/Eid.mp3"), QStringLiteral("Eid.mp3"), 135, true, false, false},
        {QStringLiteral("/WakeUp.mp3"), QStringLiteral("WakeUp.mp3"), 121, true, false, false},
        {QStringLiteral("/AfterAthan.mp3"), QStringLiteral("AfterAthan.mp3"), 248, true, false, false},
        {QString::fromLatin1(AthanPackPath), QStringLiteral("Velkaran.mp3"), 1482, false, true, true},
        {QStringLiteral("/Downloads/Athkar.zip"), QStringLiteral("Azkar/001.mp3"), 530, false, true, true},
        {QStringLiteral("/Downloads/Doaa.zip"), QStringLiteral("Tharvel.mp3"), 2243, false, true, true},
        {QStringLiteral("/Ring.Wav"), QStringLiteral("Ring.Wav"), 36, false, false, false},
        {QStringLiteral("/Iqama.mp3"), QStringLiteral("Iqama.mp3"), 17, false, false, false},
        {QStringLiteral("/IqamaFull.mp3"), QStringLiteral("IqamaFull.mp3"), 170, false, false, false},
    };
    return table;
}

UpdatesModel::UpdatesModel(Common::ProgramState &state, OnlineHost &online, QObject *parent)
    : QObject(parent), state_(state), online_(online)
{
    connect(&Http3, &Transfer::progress, this, [this](qint64 received, qint64 total) {
        if (state_.DownloadCancelled)
            return;
        if (DownloadRow >= 0 && DownloadRow < rows.size()) {
            // the kilobytes still to come; empty at the last one
            const qint64 kb = (total - received) / 1024;
            // With 1000000 bytes in total and 400000 received, 600000 / 1024 shows 585. Less than
            // 1024 bytes to come, or a total below what was received, leaves the column empty.
            rows[DownloadRow].size = kb > 0 ? QString::number(kb) : QString();
        }
        emit progress(received, total);
        emit changed();
    });
}

UpdatesModel::~UpdatesModel() = default;

void UpdatesModel::Load()
{
    state_.UpdatesWindowOpen = true;
    transferRunning_ = false;
    const Platform::ProfileFile ini(programFile(QStringLiteral("Rovuzu.ini")));
    ProxyHost = ini.read(QStringLiteral("Setup"), QStringLiteral("Firewall IP"), QString()).trimmed();
    ProxyPort = ini.read(QStringLiteral("Setup"), QStringLiteral("Firewall Port"), QStringLiteral("3128")).trimmed();
    rows.clear();
    state_.DownloadCancelled = false;
}

// A required row still reading "True" was not installed, since InstallPhase turns it to "OK".
// Clearing UpdatesWindowOpen makes a download phase that is waiting in a transfer stop before its
// next row.
void UpdatesModel::Unload()
{
    Http3.abort();
    bool missing = false;
    for (const ComponentRow &r : rows)
        missing = missing || r.required == QLatin1String("True");
    state_.RequiredMissing = missing;
    state_.UpdatesWindowOpen = false;
}

void UpdatesModel::QueueDownload(const QString &site, const Component &c)
{
    const QString destination = programFile(c.destination);
    if (QFileInfo::exists(destination))
        return;
    ComponentRow row;
    row.sitePath = c.sitePath;
    // ensureManifest gets the site back by cutting sitePath off the end of this address, so the
    // two must be changed together.
    row.source = site + c.sitePath;
    row.name = c.sitePath.mid(c.sitePath.lastIndexOf(u'/') + 1);
    row.size = QString::number(c.sizeKB);
    row.destination = destination;
    row.required = tf(c.Required);
    row.Run = c.Run;
    row.Delete = c.Delete;
    row.checked = c.Required;
    rows.append(row);
}

void UpdatesModel::QueueMissingFiles(const QString &site)
{
    for (const Component &c : ComponentTable())
        QueueDownload(site, c);
    state_.UpdatesChecked = true;
}

void UpdatesModel::setChecked(int row, bool on)
{
    if (row < 0 || row >= rows.size())
        return;
    rows[row].checked = on || rows[row].required == QLatin1String("True");
    emit changed();
}

void UpdatesModel::cmdCheckAll_Click()
{
    for (ComponentRow &r : rows)
        r.checked = true;
    emit changed();
}

bool UpdatesModel::anyChecked() const
{
    for (const ComponentRow &r : rows)
        if (r.checked)
            return true;
    return false;
}

bool UpdatesModel::anyUnchecked() const
{
    for (const ComponentRow &r : rows)
        if (!r.checked)
            return true;
    return false;
}

QString UpdatesModel::SkippedFile() { return UpdatesFolder() + QStringLiteral("/Skipped.lst"); }

// A file that cannot be opened gives no names, so MustShow then treats each row as new. Blank
// lines count towards the 20.
QStringList UpdatesModel::SkippedNames()
{
    QStringList names;
    QFile f(SkippedFile());
    if (!f.open(QIODevice::ReadOnly))
        return names;
    while (!f.atEnd() && names.size() < 20) {
        QByteArray line = f.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        names << QString::fromUtf8(line);
    }
    return names;
}

// A required row shows the wizard even when its name was skipped. If Iqama.mp3 is the one optional
// row and is listed, the answer is false; a further unlisted Ring.Wav makes it true.
bool UpdatesModel::MustShow() const
{
    const QStringList skipped = SkippedNames();
    for (const ComponentRow &r : rows) {
        if (r.required == QLatin1String("True"))
            return true;
        if (!skipped.contains(r.name, Qt::CaseSensitive))
            return true;
    }
    return false;
}

// Each transfer writes to Download.tmp and gets its real name only when complete, so a partial
// file is never taken for a ready one. The cancel flag is cleared first, so that a cancel seen
// afterwards belongs to this transfer.
DownloadResult UpdatesModel::fetch(int row)
{
    transferRunning_ = true;
    const QString tmp = UpdatesFolder() + QStringLiteral("/Download.tmp");
    Common::WriteLog(QStringLiteral("Download Updates ") + rows[row].source + u' ' + tmp);
    state_.DownloadCancelled = false;
    DownloadLimits rowLimits = limits;
    if (manifest_)
        if (const ManifestEntry *e = manifest_->find(rows[row].sitePath))
            rowLimits.maxBytes = e->size; // the manifest's length is the most the site may send
    Http3.start(rows[row].source, tmp, {ProxyHost, ProxyPort}, rowLimits);
    const DownloadResult r = WaitFor(Http3, state_);
    Common::WriteLog(QStringLiteral("Download Updates  Exit ") + rows[row].source + u' ' + tmp);
    transferRunning_ = false;
    if (r.ok && !renameOnto(tmp, UpdatesFolder() + u'/' + rows[row].name)) {
        DownloadResult failed = r;
        failed.ok = false;
        failed.end = DownloadEnd::WriteFailed;
        return failed;
    }
    return r;
}

void UpdatesModel::DownloadPhase()
{
    // nothing fetched could be checked without the makers' key: no request at all
    noKey = ManifestKey().isEmpty();
    if (noKey) {
        Common::WriteLog(QStringLiteral("Updates: no download key, nothing fetched"));
        emit changed();
        return;
    }
    const QString updates = UpdatesFolder();
    nextEnabled = false;
    checkAllVisible = false;
    rowsProgressVisible = true;
    rowsHandled = 0;
    siteUnreachable = false;
    emit changed();
    bool cancelled = false;
    for (int i = 0; i < rows.size(); ++i) {
        if (!state_.UpdatesWindowOpen)
            return; // closed during a transfer: no further row is touched
        DownloadRow = i;
        ComponentRow &r = rows[i];
        if (r.checked) {
            const QString beside = programFile(r.name);
            const QString inUpdates = updates + u'/' + r.name;
            // The names differ for a pack (Athkar.zip against 001.mp3). For a plain file such as
            // a.mp3 they agree, and the file beside the program would be the destination itself.
            if (r.name.compare(QFileInfo(r.destination).fileName(), Qt::CaseInsensitive) != 0
                && QFileInfo(beside).isFile()) {
                // a pack left beside the program: checked at install like a fetched one
                if (renameOnto(beside, inUpdates))
                    r.icon = IconReady;
            } else if (QFileInfo(inUpdates).isFile()) {
                // A file left from an earlier round is not fetched again; InstallPhase still
                // checks it against the manifest.
                r.icon = IconReady;
            } else if (siteUnreachable) {
                // the same site for every row: not asked again once it did not answer
                r.icon = IconFailed;
                r.size = QStringLiteral("Error");
            } else if (const DownloadResult got = fetch(i); got.ok) {
                // The row is looked up again after the wait: had the list been copied meanwhile, a
                // write to it would detach it and leave the earlier reference on the old data.
                rows[i].icon = IconReady;
                rows[i].size = QStringLiteral("Finished");
            } else {
                rows[i].icon = IconFailed;
                rows[i].size = QStringLiteral("Error");
                if (state_.DownloadCancelled) {
                    cmdNext = QStringLiteral("Finish");
                    cancelled = true;
                } else if (got.end == DownloadEnd::NetworkError || got.end == DownloadEnd::Stalled) {
                    // Other failures, such as a file that could not be written, concern this row
                    // alone, and the next row is still tried.
                    siteUnreachable = true;
                }
            }
        }
        rowsHandled = i + 1;
        emit changed();
        if (cancelled)
            break;
    }
    DownloadRow = -1;
    if (!cancelled)
        cmdNext = QStringLiteral("Install");
    nextEnabled = true;
    emit changed();
}

// A verified manifest is kept for the model's life and also limits later fetches. A failure is not
// kept, so the next row's check asks again.
bool UpdatesModel::ensureManifest()
{
    if (manifest_)
        return true;
    QString site;
    for (const ComponentRow &r : rows)
        if (r.icon == IconReady && r.source.endsWith(r.sitePath)) {
            // Cutting the 21 characters of "/Downloads/Athkar.zip" off the row's address leaves
            // the site. The row being verified is itself IconReady, so the search has a candidate.
            site = r.source.left(r.source.size() - r.sitePath.size());
            break;
        }
    Manifest m;
    QString why;
    if (const ManifestCheck got = FetchManifest(site, online_.proxy(), m, &why); got != ManifestCheck::Verified) {
        Common::WriteLog(QStringLiteral("Updates: manifest refused: ") + why);
        manifestRefused = why;
        siteUnreachable = got == ManifestCheck::Unreachable;
        return false;
    }
    manifest_ = m;
    return true;
}

// A file that cannot be vouched for is deleted, also when the manifest was not obtained; otherwise
// the next DownloadPhase would find it and mark it ready. An empty why means ensureManifest has
// already logged the reason.
bool UpdatesModel::verify(ComponentRow &row, const QString &file)
{
    QString why;
    if (!ensureManifest() || manifest_->Verify(row.sitePath, file, &why) != ManifestCheck::Verified) {
        if (!why.isEmpty())
            Common::WriteLog(QStringLiteral("Updates: ") + why);
        QFile::remove(file);
        row.icon = IconFailed;
        row.size = QStringLiteral("Error");
        return false;
    }
    return true;
}

void UpdatesModel::InstallPhase()
{
    siteUnreachable = false;
    nextEnabled = false;
    emit changed();
    const QString updates = UpdatesFolder();
    Platform::SaveStream skipped(SkippedFile());
    skipped.open();
    for (ComponentRow &r : rows) {
        const QString file = updates + u'/' + r.name;
        if (r.icon == IconReady && verify(r, file)) {
            bool placed = false;
            if (r.Run) {
                // a pack is data: unpacked by our code into the program folder, never started
                placed = InstallArchive(file, Platform::Paths::programFolder()).ok();
                if (r.Delete || !placed)
                    QFile::remove(file);
            } else {
                placed = renameOnto(file, r.destination);
            }
            // Unpacking without error is not enough for a pack: the file named in the table must
            // have come out of it.
            if (placed && QFileInfo::exists(r.destination)) {
                r.required = QStringLiteral("OK");
                r.icon = IconInstalled;
            } else {
                r.icon = IconFailed;
                r.size = QStringLiteral("Error");
            }
            emit changed();
        }
        // With chkRemind on no name is written, so the optional rows are offered again. With it
        // off, each row not installed is listed, unchecked and failed ones alike.
        if (r.icon != IconInstalled && !chkRemind)
            skipped.write(r.name.toUtf8() + "\r\n");
    }
    if (!skipped.commit())
        Common::WriteLog(QStringLiteral("Updates: Skipped.lst not written: ") + skipped.error());
    cmdNext = QStringLiteral("Finish");
    nextEnabled = true;
    emit changed();
}

// During a transfer this runs while DownloadPhase is still waiting in fetch. The flag tells that
// phase to stop after the current row and keep "Finish" instead of offering "Install".
void UpdatesModel::cmdCancel_Click()
{
    Http3.abort();
    state_.DownloadCancelled = true;
    cmdNext = QStringLiteral("Finish");
    emit changed();
}

} // namespace Online
