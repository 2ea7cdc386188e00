// Every sound file the program plays under a fixed name is shipped, and plays, also when the
// caller spells the name in another case.
#include "platform/system/paths.h"
#include "scheduler/mci.h"
#include "scheduler/multimedia.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ShippedSounds, EveryNameThePlayerIsGivenExistsAndPlays)
{
    QStringList names = {// athans of both muezzin lists
                         "ATH_HalaP.mp3", "ATH_EGY1.mp3", "ATH_EGY2.mp3", "ATH_EGY3.mp3", "ATH_MACCA1.mp3",
                         "ATH_MACCA2.mp3", "ATH_MADINA.mp3", "Aqsa.mp3", "AbdelToliq.mp3", "Velkaran.mp3",
                         // alarms, the opening sound, the Quran intro and closing clips in the spellings callers use
                         "a.mp3", "A.Mp3", "s.mp3", "S.Mp3", "Eid.mp3", "WakeUp.mp3", "AfterAthan.mp3", "Iqama.mp3",
                         "IqamaFull.mp3", "Tharvel.mp3", "Ring.wav", "Ring.Wav", "1.mp3", "2.mp3", "3.mp3"};
    for (int i = 1; i <= 23; ++i)
        names << QStringLiteral("Azkar\\%1.mp3").arg(i, 3, 10, QChar(u'0'));

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const auto seeded = Platform::Paths::prepareProgramFolder(home.path(), Platform::Paths::installedDataFolder());
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();

    Mci::Devices devices; // SDL2_mixer
    modMultimedia::MediaRecord m{QStringLiteral("DozadeMP3"), &devices};
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString path = Platform::Paths::caseBlind(home.path(), name);
        ASSERT_TRUE(QFileInfo(path).isFile());
        ASSERT_EQ(modMultimedia::OpenMedia(0, m, path, QStringLiteral("MPEGVideo")), QStringLiteral("Success"));
        const qint32 length = modMultimedia::GetMediaLength(m);
        EXPECT_GT(length, 300);
        EXPECT_LT(length, 10000);
        EXPECT_EQ(modMultimedia::PlayMedia(m, QString(), QString()), QStringLiteral("Success"));
        EXPECT_EQ(modMultimedia::GetMediaMode(m), QStringLiteral("playing"));
        EXPECT_EQ(modMultimedia::CloseMedia(m), QStringLiteral("Success"));
    }
}
