/*
 * Runs LocalZoneWatch against a private zone file in a temporary folder and checks that the
 * process's local time follows it. Each test starts with TZ unset, copies or links real tzdata
 * files into the folder, builds the watch on that path, and measures the result through
 * localOffset(). A change is made on disk first, then the test waits for the changed signal, and
 * only then reads the offset again. TZ is shared by the whole process, so the fixture saves it
 * before a test and puts it back afterwards.
 */
#include "platform/system/localzone.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using Platform::LocalZoneWatch;

namespace {

const QString kRiyadh = QStringLiteral("/usr/share/zoneinfo/Asia/Riyadh");
const QString kLondon = QStringLiteral("/usr/share/zoneinfo/Europe/London");

// The local offset at a fixed instant in winter: Riyadh +3 h, London 0.
int localOffset() { return QDateTime::fromSecsSinceEpoch(1704110400).toLocalTime().offsetFromUtc(); }

class LocalZone : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An unset TZ and an empty one mean different things to the C library, so the flag is kept
        // beside the value.
        hadTz = qEnvironmentVariableIsSet("TZ");
        savedTz = qgetenv("TZ");
        ::unsetenv("TZ");
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QFile::exists(kRiyadh) && QFile::exists(kLondon)) << "tzdata is missing";
    }
    void TearDown() override
    {
        if (hadTz)
            qputenv("TZ", savedTz);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    QByteArray bytes(const QString &path)
    {
        // A file that cannot be opened gives an empty array, not a test failure.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeFile(const QString &path, const QByteArray &data)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(data), data.size());
    }

    bool hadTz = false;
    QByteArray savedTz;
    QTemporaryDir dir;
};

TEST_F(LocalZone, ANewZoneIsReadWhenItComesAndNotBefore)
{
    // the two ways a system changes its zone: the link is replaced, or the file rewritten
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "link replaced" : "file rewritten");
        // Each round has its own name, so the link left by the first is not in the way of the
        // second.
        const QString zone = dir.filePath(link ? QStringLiteral("link") : QStringLiteral("file"));
        if (link)
            ASSERT_TRUE(QFile::link(kRiyadh, zone));
        else
            writeFile(zone, bytes(kRiyadh));
        {
            LocalZoneWatch watch(zone);
            ASSERT_TRUE(watch.isWatching());
            EXPECT_EQ(localOffset(), 3 * 3600);
            QSignalSpy changed(&watch, &LocalZoneWatch::changed);

            // another file of the folder is no zone change
            writeFile(dir.filePath(QStringLiteral("other")), "x");
            EXPECT_FALSE(changed.wait(300));
            EXPECT_EQ(localOffset(), 3 * 3600);

            if (link) {
                // QFile::link does not replace an existing name, so the new link is made beside
                // the old one and renamed over it, which leaves no moment without a zone file.
                const QString fresh = dir.filePath(QStringLiteral("link.new"));
                ASSERT_TRUE(QFile::link(kLondon, fresh));
                ASSERT_EQ(std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(zone).constData()), 0);
            } else {
                writeFile(zone, bytes(kLondon));
            }
            ASSERT_TRUE(changed.wait(5000));
            EXPECT_EQ(localOffset(), 0);

            // and back: the watch goes on after a replacement
            changed.clear();
            if (link) {
                const QString fresh = dir.filePath(QStringLiteral("link.new"));
                ASSERT_TRUE(QFile::link(kRiyadh, fresh));
                ASSERT_EQ(std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(zone).constData()), 0);
            } else {
                writeFile(zone, bytes(kRiyadh));
            }
            ASSERT_TRUE(changed.wait(5000));
            EXPECT_EQ(localOffset(), 3 * 3600);
        }
        // The inner block has ended, so the watch is already destroyed when this is checked.
        EXPECT_FALSE(qEnvironmentVariableIsSet("TZ")) << "the environment is left as it was found";
    }
}

TEST_F(LocalZone, ATimeZoneTheUserSetStands)
{
    // TZ must be set before the watch is built. The file says Riyadh and TZ says London, so an
    // offset of 0 shows that the file was not used.
    qputenv("TZ", "Europe/London");
    ::tzset();
    const QString zone = dir.filePath(QStringLiteral("file"));
    writeFile(zone, bytes(kRiyadh));
    LocalZoneWatch watch(zone);
    EXPECT_FALSE(watch.isWatching());
    EXPECT_EQ(qgetenv("TZ"), QByteArray("Europe/London"));
    EXPECT_EQ(localOffset(), 0);
}

} // namespace
