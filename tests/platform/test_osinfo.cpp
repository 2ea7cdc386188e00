/*
 * Checks how mOS turns raw facts about an operating system into a readable OSDescription. Windows
 * version records and Linux records are filled by hand and described without asking the machine,
 * so systems other than the running one can be tested. GetOSInfo is the cached way in: it takes
 * its facts from a replaceable source and keeps the description until a refresh is asked for. That
 * source and the cache are shared by the process, so the last test resets both.
 */
#include "platform/system/osinfo.h"

#include <gtest/gtest.h>

namespace {

using mOS::WindowsRecord;

// Product type 1 is a workstation in the Windows version record, while 2 and 3 are a domain
// controller and a server.
WindowsRecord nt(int major, int minor, quint8 type = 1)
{
    WindowsRecord r;
    r.major = major;
    r.minor = minor;
    r.productType = type;
    return r;
}

TEST(OSDescription, WindowsRecords)
{
    WindowsRecord xp = nt(5, 1);
    xp.servicePackMajor = 2;
    // The service pack text comes from a fixed buffer in Windows, so trailing null characters must
    // be dropped from the result.
    xp.csd = QStringLiteral("Service Pack 2") + QChar(0) + QChar(0);
    OSDescription d = mOS::Describe(xp);
    EXPECT_EQ(d.Name, QStringLiteral("Windows XP"));
    EXPECT_EQ(d.Version, QStringLiteral("5.1"));
    EXPECT_EQ(d.CSDVersion, QStringLiteral("Service Pack 2"));
    EXPECT_EQ(d.ServicePack, QStringLiteral("Service Pack 2.0"));
    EXPECT_EQ(d.Edition, QStringLiteral("Professional Edition"));
    EXPECT_EQ(d.Bits, 32);

    // Version 5.2 is shared by Windows Server 2003 and 64-bit Windows XP; the workstation type
    // decides for XP here.
    WindowsRecord x64 = nt(5, 2);
    x64.wow64 = true;
    d = mOS::Describe(x64);
    EXPECT_EQ(d.Name, QStringLiteral("Windows XP"));
    EXPECT_EQ(d.Edition, QStringLiteral("Professional Edition"));
    EXPECT_EQ(d.Bits, 64);

    WindowsRecord r2 = nt(5, 2, 3);
    r2.serverR2 = true;
    r2.suiteMask = 0x0002;
    d = mOS::Describe(r2);
    EXPECT_EQ(d.Name, QStringLiteral("Windows Server 2003 R2"));
    EXPECT_EQ(d.Edition, QStringLiteral("Enterprise Server"));
    EXPECT_EQ(d.EditionExtra, QStringLiteral("R2"));

    d = mOS::Describe(nt(6, 1));
    EXPECT_EQ(d.Name, QStringLiteral("Windows 7"));
    EXPECT_EQ(d.Edition, QString());

    WindowsRecord vista = nt(6, 0);
    vista.productKind = 3;
    d = mOS::Describe(vista);
    EXPECT_EQ(d.Name, QStringLiteral("Windows Vista"));
    EXPECT_EQ(d.Edition, QStringLiteral("Home Premium"));

    // An unlisted version is spelled out as platform, major and minor: 2, 6 and 3.
    EXPECT_EQ(mOS::Describe(nt(6, 3)).Name, QStringLiteral("Unknown OS Version 2.6.3"));
    EXPECT_EQ(mOS::Describe(nt(6, 1, 2)).Name, QStringLiteral("Windows Server 2008 R2"));
}

TEST(OSDescription, NinetyFiveFamilyAndNT4)
{
    WindowsRecord r = nt(4, 10);
    r.platformId = 1;
    // The letter still counts with spaces around it.
    r.csd = QStringLiteral(" A ");
    EXPECT_EQ(mOS::Describe(r).Name, QStringLiteral("Windows 98 SE"));
    r.minor = 0;
    r.csd = QStringLiteral("C");
    EXPECT_EQ(mOS::Describe(r).Name, QStringLiteral("Windows 95 OSR2"));
    r.csd.clear();
    EXPECT_EQ(mOS::Describe(r).Name, QStringLiteral("Windows 95"));

    WindowsRecord n4 = nt(4, 0);
    // For NT 4.0 the edition is given with Service Pack 6a but stays empty with Service Pack 5.
    n4.csd = QStringLiteral("Service Pack 6a");
    EXPECT_EQ(mOS::Describe(n4).Edition, QStringLiteral("Workstation"));
    n4.csd = QStringLiteral("Service Pack 5");
    EXPECT_EQ(mOS::Describe(n4).Name, QStringLiteral("Windows NT 4.0"));
    EXPECT_EQ(mOS::Describe(n4).Edition, QString());

    // Without a successful version query the numbers are ignored, even though 5.1 alone would give
    // Windows XP.
    WindowsRecord failed = nt(5, 1);
    failed.versionOk = false;
    EXPECT_EQ(mOS::Describe(failed).Name, QString());
}

TEST(OSDescription, SuitesAndLicenceChannel)
{
    EXPECT_EQ(mOS::SuitesText(0x0010), QStringLiteral("Terminal Services is installed "));
    // 0x0014 is 0x0004 + 0x0010. The texts are joined by a comma from the lowest bit up, and each
    // keeps its trailing space.
    EXPECT_EQ(mOS::SuitesText(0x0014),
              QStringLiteral("Microsoft BackOffice components are installed ,"
                             "Terminal Services is installed "));
    EXPECT_EQ(mOS::SuitesText(0), QString());
    // The second group of the product id decides: 640 is Volume, OEM is OEM, and another number
    // such as 123 is Single. An id without groups gives an empty text.
    EXPECT_EQ(mOS::LicenceChannelOf(QStringLiteral("55274-640-1234567-23")), QStringLiteral("Volume"));
    EXPECT_EQ(mOS::LicenceChannelOf(QStringLiteral("55274-OEM-1234567-23")), QStringLiteral("OEM"));
    EXPECT_EQ(mOS::LicenceChannelOf(QStringLiteral("55274-123-1234567-23")), QStringLiteral("Single"));
    EXPECT_EQ(mOS::LicenceChannelOf(QStringLiteral("0123abcd")), QString());
}

TEST(OSDescription, LinuxRecordAndCache)
{
    mOS::LinuxRecord r;
    r.prettyName = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    r.productType = QStringLiteral("debian");
    r.productVersion = QStringLiteral("12");
    r.kernelVersion = QStringLiteral("6.1.0-18-amd64");
    r.cpuArchitecture = QStringLiteral("x86_64");
    r.processors = 8;
    r.machineId = QStringLiteral("0123456789abcdef0123456789abcdef");
    OSDescription d = mOS::DescribeLinux(r);
    EXPECT_EQ(d.Name, r.prettyName);
    // Only the first two numbers of the kernel version are used, while Build keeps the full text.
    EXPECT_EQ(d.Version, QStringLiteral("6.1"));
    EXPECT_EQ(d.Build, QStringLiteral("6.1.0-18-amd64"));
    EXPECT_EQ(d.PlatformID, 2);
    // 9 is the Windows number for the x64 architecture.
    EXPECT_EQ(d.ProcessorArchitecture, 9);
    EXPECT_EQ(d.Processors, 8);
    EXPECT_EQ(d.Bits, 64);
    EXPECT_EQ(d.ProductID, r.machineId);
    EXPECT_EQ(d.LicenceChannel, QString());

    int calls = 0;
    // The source reads r by reference, so the changes to r further down reach the next refresh.
    mOS::setFactsSource([&] {
        ++calls;
        return r;
    });
    EXPECT_EQ(mOS::GetOSInfo(false).Name, r.prettyName);
    EXPECT_EQ(mOS::GetOSInfo(false).Name, r.prettyName);
    // Two calls, but the facts were fetched once: the second answer came from the cache.
    EXPECT_EQ(calls, 1);
    mOS::GetOSInfo(true);
    EXPECT_EQ(calls, 2);
    // an empty name is built again on every call
    r.prettyName.clear();
    r.productType.clear();
    r.productVersion.clear();
    EXPECT_EQ(mOS::GetOSInfo(true).Name, QStringLiteral("Linux"));
    mOS::setFactsSource(nullptr);
    // The refresh is needed after the source is reset, or the cache would still hold the made-up
    // record.
    EXPECT_FALSE(mOS::GetOSInfo(true).Name.isEmpty());
}

} // namespace
