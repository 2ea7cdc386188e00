#pragma once
// mOS: the description of the operating system the program runs on. Two pure mappings build it:
// Describe() from the Windows version records (the program's own tables, kept for records that
// carry Windows figures) and DescribeLinux() from the facts of a Linux system; GetOSInfo() keeps
// the description of this machine for the run.
#include <QString>

#include <functional>

struct OSDescription {
    QString Name;
    QString Version;
    QString Build;
    QString CSDVersion;
    QString ServicePack;
    QString Suites;
    QString Edition;
    qint32 PlatformID = 0;
    qint32 MajorVersion = 0;
    qint32 MinorVersion = 0;
    qint16 ProcessorArchitecture = 0;
    qint16 Processors = 0;
    qint16 Bits = 0;
    QString EditionExtra;
    QString ProductID;
    QString LicenceChannel;
};

namespace mOS {

// What the Windows version queries report.
struct WindowsRecord {
    bool wow64 = false;                // 32-bit program on a 64-bit system
    quint32 processorArchitecture = 0; // system information's code
    qint32 processors = 1;
    bool versionOk = true; // the basic version query succeeded
    qint32 platformId = 2;
    qint32 major = 0;
    qint32 minor = 0;
    quint32 build = 0;
    QString csd;            // service-pack text, NULs and all
    QString productId;      // empty: absent
    bool extendedOk = true; // the extended version query succeeded
    int servicePackMajor = 0;
    int servicePackMinor = 0;
    quint16 suiteMask = 0;
    quint8 productType = 1; // 1 workstation, 2 domain controller, 3 server
    bool tabletPC = false;  // system metrics
    bool mediaCenter = false;
    bool starter = false;
    bool serverR2 = false;
    quint32 productKind = 0; // product information of 6.0
};

// The facts of a Linux system.
struct LinuxRecord {
    QString prettyName;      // "Debian GNU/Linux 12 (bookworm)"
    QString productType;     // "debian"
    QString productVersion;  // "12"
    QString kernelVersion;   // "6.1.0-18-amd64"
    QString cpuArchitecture; // "x86_64", "arm64", "i386", ...
    int processors = 1;
    QString machineId; // /etc/machine-id
};

OSDescription Describe(const WindowsRecord &r);
OSDescription DescribeLinux(const LinuxRecord &r);
// The suite phrases of a suite mask and the licence channel of a product identifier.
QString SuitesText(quint16 suiteMask);
QString LicenceChannelOf(const QString &productId);
QString EditionExtraOf(const WindowsRecord &r);

// The facts of this machine.
LinuxRecord CurrentLinuxRecord();

// The kept description, rebuilt first when refresh is set or the kept name is empty.
OSDescription GetOSInfo(bool refresh);

// Tests: where GetOSInfo takes its facts from (nullptr: this machine).
void setFactsSource(std::function<LinuxRecord()> source);

} // namespace mOS
