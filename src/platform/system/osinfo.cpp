/*
 * Turns raw operating-system facts into one OSDescription, by one path for Windows records and
 * another for Linux records. On the Windows path a name is chosen from the version numbers first,
 * and that step also decides whether the suite, service-pack and edition details are filled in;
 * the edition step may then replace the name with a server name. The Linux path fills the same
 * fields from kernel, product and machine facts, so readers need not know which path ran.
 * GetOSInfo() uses only the Linux path and keeps its result in a file-level cache, which
 * setFactsSource() empties.
 */
#include "platform/system/osinfo.h"

#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <QThread>

namespace mOS {

namespace {

// Takes out every NUL, wherever it stands, and keeps the text after it.
QString removeNuls(QString s)
{
    s.remove(QChar(0));
    return s;
}

// The order of the tests is the precedence when several bits are set: 0x0082 matches the first two
// tests and gives "DataCenter Server".
QString serverBySuite(quint16 mask)
{
    if (mask & 0x0080)
        return QStringLiteral("DataCenter Server");
    if (mask & 0x0002)
        return QStringLiteral("Enterprise Server");
    if (mask & 0x0400)
        return QStringLiteral("Web Server");
    return QStringLiteral("Server");
}

// Stands in for an edition when the product type or the 5.x minor version has no entry in
// applyEdition().
QString prod(quint8 type) { return QStringLiteral("Prod:") + QString::number(type); }

// Several kinds share one name; a kind not listed gives an empty edition rather than an error
// text.
QString productKindName(quint32 kind)
{
    switch (kind) {
    case 6:
    case 16:
        return QStringLiteral("Business");
    case 1:
    case 28:
        return QStringLiteral("Ultimate");
    case 19:
        return QStringLiteral("Home Server");
    case 2:
    case 5:
        return QStringLiteral("Home Basic");
    case 3:
    case 26:
        return QStringLiteral("Home Premium");
    case 4:
    case 27:
        return QStringLiteral("Enterprise");
    default:
        return {};
    }
}

// Name by major, minor and platform; sets *extended when the extended record is to be read.
QString nameOf(const WindowsRecord &r, qint16 bits, bool *extended)
{
    *extended = false;
    // Upper case lets the letter and service-pack tests below ignore case; Describe() stores the
    // text in its own case.
    const QString csd = removeNuls(r.csd).toUpper();
    const auto unknown = [&] {
        return QStringLiteral("Unknown OS Version %1.%2.%3").arg(r.platformId).arg(r.major).arg(r.minor);
    };
    switch (r.major) {
    case 3:
        if (r.platformId == 2)
            return QStringLiteral("Windows NT 3.") + QString::number(r.minor);
        return unknown();
    case 4:
        if (r.minor == 0 && r.platformId == 1)
            return csd.contains(u'B') || csd.contains(u'C') ? QStringLiteral("Windows 95 OSR2")
                                                            : QStringLiteral("Windows 95");
        // The comparison is textual: "SERVICE PACK 6" and "SERVICE PACK 6A" pass, "SERVICE PACK 5"
        // does not, and then no suites or edition are filled in.
        if (r.minor == 0 && r.platformId == 2) {
            *extended = csd.trimmed() >= QLatin1String("SERVICE PACK 6");
            return QStringLiteral("Windows NT 4.0");
        }
        if (r.minor == 10)
            return csd.contains(u'A') ? QStringLiteral("Windows 98 SE") : QStringLiteral("Windows 98");
        if (r.minor == 90)
            return QStringLiteral("Windows ME");
        return unknown();
    // The flag is set before the minor version is looked at, so an unlisted one still gets an
    // edition: platform 2, version 5.3, type 1 gives "Unknown OS Version 2.5.3" with edition
    // "Prod:1".
    case 5:
        *extended = true;
        switch (r.minor) {
        case 0:
            return QStringLiteral("Windows 2000");
        case 1:
            return QStringLiteral("Windows XP");
        // The R2 test comes last and so wins over the 64-bit name. applyEdition() compares against
        // this exact "Windows XP" text, so the two must change together.
        case 2: {
            QString n = QStringLiteral("Windows 2003");
            if (bits == 64)
                n = QStringLiteral("Windows XP");
            if (r.serverR2)
                n = QStringLiteral("Windows 2003 R2");
            return n;
        }
        default:
            return unknown();
        }
    case 6:
        *extended = true;
        switch (r.minor) {
        case 0:
            return QStringLiteral("Windows Vista");
        case 1:
            return QStringLiteral("Windows 7");
        case 2:
            return QStringLiteral("Windows 8");
        default:
            return unknown();
        }
    default:
        return unknown();
    }
}

// Needs d.Name already set by nameOf(): the 5.2 workstation case reads it, and serverName() falls
// back to it.
void applyEdition(const WindowsRecord &r, OSDescription &d)
{
    const quint16 m = r.suiteMask;
    const quint8 t = r.productType;
    // A version without a server name of its own keeps the present one, so a 6.3 server stays
    // "Unknown OS Version 2.6.3".
    const auto serverName = [&]() -> QString {
        if (r.major == 5 && r.minor == 2)
            return r.serverR2 ? QStringLiteral("Windows Server 2003 R2") : QStringLiteral("Windows Server 2003");
        if (r.major == 6) {
            switch (r.minor) {
            case 0:
                return QStringLiteral("Windows Server 2008");
            case 1:
                return QStringLiteral("Windows Server 2008 R2");
            case 2:
                return QStringLiteral("Windows Server 2012");
            default:
                return d.Name;
            }
        }
        return d.Name;
    };
    if (r.major == 4 || (r.major == 5 && r.minor == 0)) {
        if (t == 1)
            d.Edition = r.major == 4 ? QStringLiteral("Workstation") : QStringLiteral("Professional");
        else if (t == 2)
            d.Edition = QStringLiteral("Domain Controller");
        else if (t == 3)
            d.Edition = (m & 0x0002) ? QStringLiteral("Advanced Server") : QStringLiteral("Server");
        else
            d.Edition.clear();
    } else if (r.major == 5 && r.minor == 1) {
        if (t == 1) {
            // The home bit is tested before the tablet flag, so a record with both is "Home
            // Edition".
            if (m & 0x0200)
                d.Edition = QStringLiteral("Home Edition");
            else if (!r.tabletPC)
                d.Edition = QStringLiteral("Professional Edition");
            else if (r.servicePackMajor == 2)
                d.Edition = QStringLiteral("Tablet PC 2005 Edition");
            else
                d.Edition = QStringLiteral("Tablet PC Edition");
        } else if (t == 2) {
            d.Edition = QStringLiteral("Domain Controller");
        } else if (t == 3) {
            d.Edition = QStringLiteral("Server");
        } else {
            d.Edition.clear();
        }
    } else if (r.major == 5 && r.minor == 2) {
        if (t == 1) {
            d.Edition.clear();
            // True only for a 64-bit record without R2; a 32-bit 5.2 workstation is named "Windows
            // 2003" and keeps an empty edition.
            if (d.Name == QLatin1String("Windows XP"))
                d.Edition = (m & 0x0200) ? QStringLiteral("Home Edition") : QStringLiteral("Professional Edition");
        } else if (t == 2) {
            d.Edition = QStringLiteral("Domain Controller");
            d.Name = serverName();
        } else if (t == 3) {
            d.Edition = serverBySuite(m);
            d.Name = serverName();
        } else {
            d.Edition = prod(t);
        }
    } else if (r.major == 5) {
        d.Edition = prod(t);
    } else if (r.major == 6) {
        if (t == 1) {
            // The product kind is consulted for 6.0 alone; later 6.x workstations have an empty
            // edition.
            d.Edition = r.minor == 0 ? productKindName(r.productKind) : QString();
        } else if (t == 2) {
            d.Edition = QStringLiteral("Domain Controller");
            d.Name = serverName();
        } else if (t == 3) {
            d.Edition = serverBySuite(m);
            d.Name = serverName();
        } else {
            d.Edition.clear();
        }
    } else {
        d.Edition.clear();
    }
}

// While empty, GetOSInfo() reads the real machine.
std::function<LinuxRecord()> factsSource;
// An empty Name marks the cache as not built yet.
OSDescription cache;

} // namespace

// Phrases come out in table order, not bit order. Mask 0x0110 gives "Single User ,Terminal
// Services is installed ": the last comma is cut and the space before it stays.
QString SuitesText(quint16 mask)
{
    static const struct {
        quint16 bit;
        const char *phrase;
    } phrases[] = {
        {0x0004, "Microsoft BackOffice components are installed ,"},
        {0x0008, "Communications Server installed ,"},
        {0x0080, "Datacenter Server is installed ,"},
        {0x0040, "Embedded NT installed ,"},
        {0x0100, "Single User ,"},
        {0x0001, "Microsoft Small Business Server is installed ,"},
        {0x0020, "Microsoft Small Business Server is installed with the restrictive client license in force ,"},
        {0x0010, "Terminal Services is installed ,"},
    };
    QString s;
    for (const auto &p : phrases)
        if (mask & p.bit)
            s += QLatin1String(p.phrase);
    // Each phrase is longer than two characters, so this only spares the empty text of a mask
    // without known bits.
    if (s.size() > 2)
        s.chop(1);
    return s;
}

// Looks at the three characters after the first dash, case-sensitively: "12345-OEM-67" gives
// "OEM", "12345-640-67" gives "Volume", and any other code gives "Single". Text without a dash,
// empty text included, gives an empty channel.
QString LicenceChannelOf(const QString &productId)
{
    const int dash = productId.indexOf(u'-');
    if (dash < 0)
        return {};
    const QString code = productId.mid(dash + 1, 3);
    if (code == QLatin1String("640"))
        return QStringLiteral("Volume");
    if (code == QLatin1String("OEM"))
        return QStringLiteral("OEM");
    return QStringLiteral("Single");
}

// The first flag set wins, so an R2 record never shows "Starter" or "Media Center".
QString EditionExtraOf(const WindowsRecord &r)
{
    if (r.serverR2)
        return QStringLiteral("R2");
    if (r.starter)
        return QStringLiteral("Starter");
    if (r.mediaCenter)
        return QStringLiteral("Media Center");
    return {};
}

// When the basic version query failed, only the bits, processor fields, product identifier and
// licence channel are filled; Name stays empty and PlatformID stays 0.
OSDescription Describe(const WindowsRecord &r)
{
    OSDescription d;
    d.Bits = r.wow64 ? 64 : 32;
    // Keeps the low 16 bits and reads them as signed, so 0xFFFF becomes -1, the value
    // DescribeLinux() uses for an unknown architecture.
    d.ProcessorArchitecture = static_cast<qint16>(static_cast<quint16>(r.processorArchitecture & 0xFFFF));
    d.Processors = static_cast<qint16>(r.processors);
    if (r.versionOk) {
        d.PlatformID = r.platformId;
        d.MajorVersion = r.major;
        d.MinorVersion = r.minor;
    }
    d.ProductID = r.productId;
    d.LicenceChannel = LicenceChannelOf(r.productId);
    if (!r.versionOk)
        return d;
    bool extended = false;
    // Bits must be set before this call, because the 5.2 name depends on it.
    d.Name = nameOf(r, d.Bits, &extended);
    d.Version = QString::number(r.major) + u'.' + QString::number(r.minor);
    d.Build = QString::number(r.build);
    d.CSDVersion = removeNuls(r.csd);
    d.EditionExtra = EditionExtraOf(r);
    // Both are needed: the version must be one that calls for the extended record, and the query
    // for that record must have succeeded.
    if (extended && r.extendedOk) {
        if (r.servicePackMajor != 0 || r.servicePackMinor != 0)
            d.ServicePack = QStringLiteral("Service Pack %1.%2").arg(r.servicePackMajor).arg(r.servicePackMinor);
        d.Suites = SuitesText(r.suiteMask);
        applyEdition(r, d);
    }
    return d;
}

OSDescription DescribeLinux(const LinuxRecord &r)
{
    OSDescription d;
    const QString arch = r.cpuArchitecture.toLower();
    // the architecture codes of the Windows system information, so readers keep their meaning
    if (arch == QLatin1String("x86_64"))
        d.ProcessorArchitecture = 9;
    else if (arch == QLatin1String("arm64"))
        d.ProcessorArchitecture = 12;
    else if (arch.startsWith(QLatin1String("arm")))
        d.ProcessorArchitecture = 5;
    else if (arch == QLatin1String("ia64"))
        d.ProcessorArchitecture = 6;
    else if (arch == QLatin1String("i386") || arch == QLatin1String("i686"))
        d.ProcessorArchitecture = 0;
    else
        d.ProcessorArchitecture = -1; // unknown, as Windows reports it (0xFFFF)
    // Clamped before narrowing to 16 bits: 0 or a negative count becomes 1, and 40000 becomes
    // 32767 instead of wrapping to a negative number.
    d.Processors = static_cast<qint16>(qBound(1, r.processors, 32767));
    d.Bits = arch.contains(QLatin1String("64")) ? 64 : 32;
    // a Linux system is of the "NT family" for every caller that chooses by platform number
    d.PlatformID = 2;
    // Anchored at the start, so "6.1.0-18-amd64" gives 6 and 1. Text that does not begin with two
    // dotted numbers leaves both at 0 and Version becomes "0.0".
    static const QRegularExpression ver(QStringLiteral("^(\\d+)\\.(\\d+)"));
    const auto m = ver.match(r.kernelVersion);
    if (m.hasMatch()) {
        d.MajorVersion = m.captured(1).toInt();
        d.MinorVersion = m.captured(2).toInt();
    }
    d.Version = QString::number(d.MajorVersion) + u'.' + QString::number(d.MinorVersion);
    d.Build = r.kernelVersion;
    d.Name = r.prettyName.trimmed();
    // Without a pretty name, "debian" and "12" give "debian 12", and no product type gives
    // "Linux". Name is therefore never empty, which GetOSInfo() relies on to know its cache is
    // filled.
    if (d.Name.isEmpty()) {
        const QString base = r.productType.isEmpty() ? QStringLiteral("Linux") : r.productType;
        d.Name = r.productVersion.isEmpty() ? base : base + u' ' + r.productVersion;
    }
    d.Edition = r.productVersion;
    d.ProductID = r.machineId;
    d.LicenceChannel = LicenceChannelOf(r.machineId);
    return d;
}

// A machine-id file that cannot be opened leaves machineId empty; trimming drops the newline at
// its end.
LinuxRecord CurrentLinuxRecord()
{
    LinuxRecord r;
    r.prettyName = QSysInfo::prettyProductName();
    r.productType = QSysInfo::productType();
    r.productVersion = QSysInfo::productVersion();
    r.kernelVersion = QSysInfo::kernelVersion();
    r.cpuArchitecture = QSysInfo::currentCpuArchitecture();
    r.processors = QThread::idealThreadCount();
    QFile f(QStringLiteral("/etc/machine-id"));
    if (f.open(QIODevice::ReadOnly))
        r.machineId = QString::fromLatin1(f.readAll().trimmed());
    return r;
}

// Facts are gathered on the first call and on refresh; other calls return a copy of the kept
// description, so changes made by a caller do not reach the cache.
OSDescription GetOSInfo(bool refresh)
{
    if (refresh || cache.Name.isEmpty())
        cache = DescribeLinux(factsSource ? factsSource() : CurrentLinuxRecord());
    return cache;
}

// Dropping the cache makes the next GetOSInfo() use the new source even without refresh.
void setFactsSource(std::function<LinuxRecord()> source)
{
    factsSource = std::move(source);
    cache = OSDescription();
}

} // namespace mOS
