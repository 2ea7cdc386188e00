// The installer's System.ini edit and the small rules around it, without running the program.
#include "installer.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "../filesizelimit.h"

using namespace quendril;

TEST(CodecProfile, TheEntryIsSetAndEveryOtherLineKept)
{
    struct Case {
        const char *name;
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {"new file", "", "[drivers32]\r\nmsacm.l3codec=l3codecp.acm\r\n"},
        {"other sections only, LF ends, no final line end",
         "[boot]\nshell=Explorer.exe\n; note\n[386Enh]\nwoafont=dosapp.fon",
         "[boot]\nshell=Explorer.exe\n; note\n[386Enh]\nwoafont=dosapp.fon\n"
         "[drivers32]\nmsacm.l3codec=l3codecp.acm\n"},
        {"section there: the key joins its end, before the blank line",
         "[Drivers32]\r\nmsacm.imaadpcm=imaadp32.acm\r\n\r\n[mci]\r\ncdaudio=mcicda.drv\r\n",
         "[Drivers32]\r\nmsacm.imaadpcm=imaadp32.acm\r\nmsacm.l3codec=l3codecp.acm\r\n\r\n"
         "[mci]\r\ncdaudio=mcicda.drv\r\n"},
        {"another value is replaced, case-blind, spelling of the key kept",
         "[ DRIVERS32 ]\r\nMSACM.L3CODEC = old.acm\r\nvidc.iv50=ir50_32.dll\r\n",
         "[ DRIVERS32 ]\r\nMSACM.L3CODEC=l3codecp.acm\r\nvidc.iv50=ir50_32.dll\r\n"},
        {"the same key of another section and a commented one are left alone",
         "[mci]\r\nmsacm.l3codec=x\r\n[drivers32]\r\n;msacm.l3codec=y\r\n",
         "[mci]\r\nmsacm.l3codec=x\r\n[drivers32]\r\n;msacm.l3codec=y\r\nmsacm.l3codec=l3codecp.acm\r\n"},
        {"already there: nothing changes", "[drivers32]\r\nmsacm.l3codec=l3codecp.acm\r\n",
         "[drivers32]\r\nmsacm.l3codec=l3codecp.acm\r\n"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SetProfileString(c.before, "drivers32", "msacm.l3codec", "l3codecp.acm"), c.after) << c.name;
        // a second run gives the same file
        EXPECT_EQ(SetProfileString(c.after, "drivers32", "msacm.l3codec", "l3codecp.acm"), c.after) << c.name;
    }
    // bytes of another code page pass through untouched
    const QByteArray ansi = "[boot]\r\ncaption=\xE3\xDE\xD1\r\n";
    EXPECT_TRUE(SetProfileString(ansi, "drivers32", "msacm.l3codec", "l3codecp.acm").startsWith(ansi));
}

TEST(CodecProfile, NamesAndTexts)
{
    EXPECT_EQ(ResourceFileName("L3codecp.acm"), "L3codecpacm");
    EXPECT_EQ(ResourceFileName("a~b.c.d"), "abcd");
    EXPECT_EQ(JoinPath("f", "/w/"), "/w/f");
    EXPECT_EQ(JoinPath("f", "/w"), "/w/f");
    EXPECT_EQ(ApplicationTitle("/usr/bin/quendril"), "quendril");
    EXPECT_EQ(ApplicationTitle("C/QUENDRIL.EXE"), "Quendril");

    // the carried file is found under its name with any capitals
    QByteArray data;
    EXPECT_TRUE(LockResourceData("L3codecpacm", "APPL", data));
    EXPECT_EQ(data, "MZ test codec\n");
    EXPECT_FALSE(LockResourceData("L3codecpacm", "OTHER", data));
    EXPECT_FALSE(LockResourceData("missing", "APPL", data));

    const QString error = RegisterFailureText("quendril");
    EXPECT_TRUE(QRegularExpression("^Exception EIniFileException in module quendril at [0-9A-F]{8,16}\\.\n"
                                   "Unable to write to System\\.ini\\.$")
                    .match(error)
                    .hasMatch())
        << error.toStdString();
    EXPECT_EQ(CompletionText(),
              QString::fromUtf8("انتهى تثبيت الدعم لضغط الصوت\n\nInstallation for sound Compression is complete"));
}

// A disk that fills up after the codec is in place: the registration fails and says so, and
// System.ini stays exactly as it was (a cut file used to take its place, reported as success).
TEST(CodecProfile, AFullDiskLeavesSystemIniAsItWas)
{
    QTemporaryDir tree;
    const QByteArray ini = "[boot]\r\nshell=Explorer.exe\r\n";
    {
        QFile f(tree.filePath("System.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ini);
    }
    Outcome o;
    {
        FileSizeLimit full(20); // room for the small test codec, not for the new System.ini
        o = Install(tree.path());
    }
    EXPECT_EQ(o.kind, Outcome::RegisterFailed) << o.detail.toStdString();
    EXPECT_FALSE(o.detail.isEmpty());
    QFile f(tree.filePath("System.ini"));
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), ini);
    EXPECT_EQ(QDir(tree.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"System.ini"});
}
