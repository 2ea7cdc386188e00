/*
 * Checks the registry replacement and the settings store built beside it, working in a fresh home
 * folder for each test. Keys have to be created before values can be written to them, so most
 * tests call CreateKey first, then WriteValue, and read back with ReadValue or GetValueByType. The
 * machine branch is different: it answers without any setup and refuses writes. The settings
 * functions take an application, a section and a name, and need no key created beforehand.
 */
#include "platform/system/paths.h"
#include "platform/system/registry.h"
#include "platform/system/userstore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mRegistry;

// GoogleTest builds a new fixture object for each test, so home is a new empty folder every time
// and no keys carry over from one test to the next.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The variable is set before Paths::reset, so that paths worked out from then on lie in
        // the temporary folder and not in the user's real home.
        qputenv("ROVUZU_HOME", home.path().toUtf8());
        Platform::Paths::reset();
    }
    QTemporaryDir home;
    const QString key = QStringLiteral("Software\\Rovuzu Test\\Deep");
};

TEST_F(RegistryTest, CreateKeyMakesEveryLevelAndReportsExisting)
{
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, key));
    // CreateKey returns 1 for a key it made and 2 for one already there. Making Leaf also makes
    // the levels above it, which is why creating the parent afterwards gives 2.
    EXPECT_EQ(CreateKey(HKEY_CURRENT_USER, key + "\\Leaf"), 1);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "software\\rovuzu test")); // every level, case-blind
    EXPECT_EQ(CreateKey(HKEY_CURRENT_USER, key), 2);
    // Subkeys are listed by their bare names and one level deep; an empty path lists the top of
    // the branch.
    EXPECT_EQ(EnumSubKeys(HKEY_CURRENT_USER, key), QStringList{"Leaf"});
    EXPECT_TRUE(EnumSubKeys(HKEY_CURRENT_USER, key + "\\Leaf").isEmpty());
    EXPECT_TRUE(EnumSubKeys(HKEY_CURRENT_USER, "").contains("Software"));
}

TEST_F(RegistryTest, ValuesRoundTripByTheirStoredType)
{
    ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, key), 1);
    ASSERT_TRUE(WriteValue(HKEY_CURRENT_USER, key, "sz", QString("abc"), REG_SZ));
    ASSERT_TRUE(WriteValue(HKEY_CURRENT_USER, key, "dw", 48, REG_DWORD));
    ASSERT_TRUE(WriteValue(HKEY_CURRENT_USER, key, "multi", QString("a") + QChar(0) + "b", REG_MULTI_SZ));
    // The text starts with a NUL, so its first string is empty. Reading it gives the caller's
    // default, although the value exists and holds b.
    ASSERT_TRUE(WriteValue(HKEY_CURRENT_USER, key, "emptyFirst", QString(QChar(0)) + "b", REG_MULTI_SZ));
    QByteArray big(3000, '\x5a');
    // The last byte differs from the filling, so a value cut short or padded to 3000 bytes would
    // not compare equal.
    big[2999] = '\x01';
    ASSERT_TRUE(WriteValue(HKEY_CURRENT_USER, key, "bin", big, REG_BINARY));
    qputenv("ROVUZU_TEST_VAR", "expanded");
    ASSERT_TRUE(WriteValue(HKEY_CURRENT_USER, key, "exp", QString("x%ROVUZU_TEST_VAR%y"), REG_EXPAND_SZ));

    bool found = false;
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, key, "sz", {}, &found).toString(), "abc");
    EXPECT_TRUE(found);
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, key, "dw", {}).toInt(), 48);
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, key, "multi", {}).toString(), QString("a") + QChar(0) + "b");
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, key, "emptyFirst", QString("def")).toString(), "def");
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, key, "bin", {}).toByteArray(), big);
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, key, "exp", {}).toString(), "xexpandedy");

    // The type goes in as the kind asked for and comes back as the kind stored, so it must be set
    // again before the next call.
    int type = REG_DWORD;
    EXPECT_EQ(GetValueByType(HKEY_CURRENT_USER, key, "dw", type).toInt(), 48);
    EXPECT_EQ(type, REG_DWORD);
    type = REG_SZ; // asked as text: no expansion
    EXPECT_EQ(GetValueByType(HKEY_CURRENT_USER, key, "exp", type).toString(), "x%ROVUZU_TEST_VAR%y");
    EXPECT_EQ(type, REG_EXPAND_SZ);
}

TEST_F(RegistryTest, AnyNameThatIsWrittenReadsBack)
{
    // names that mean something to the file the store keeps
    const QStringList keyNames{"a]b", "[x", " lead", "trail ", "50%", "semi;colon", "line\nbreak", "tab\t"};
    for (const QString &k : keyNames) {
        const QString path = key + u'\\' + k;
        ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, path), 1) << qPrintable(k);
        // The second call must find the same key and give 2; a name changed on its way to the
        // store could give 1 again.
        EXPECT_EQ(CreateKey(HKEY_CURRENT_USER, path), 2) << qPrintable(k);
        ASSERT_TRUE(WriteValue(HKEY_CURRENT_USER, path, "v", k, REG_SZ));
    }
    // Both lists are sorted because the order of the listing is not part of what is checked.
    QStringList listed = EnumSubKeys(HKEY_CURRENT_USER, key);
    listed.sort();
    QStringList expected = keyNames;
    expected.sort();
    EXPECT_EQ(listed, expected);
    for (const QString &k : keyNames)
        EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, key + u'\\' + k, "v", QVariant()).toString(), k) << qPrintable(k);

    // The empty name is a value name like the others and must not be mixed up with "@", nor "%41"
    // with a decoded letter.
    const QStringList valueNames{"",    "@",     "@@key", "a=b", "=",   "[x",          "[x]", " padded ",
                                 "   ", ";semi", "#hash", "50%", "%41", "line\nbreak", "cr\r"};
    // The numbers start at 1 and differ, so neither the default -1 nor the 0 of a failed
    // conversion can pass for a stored value. Reading starts only after the last write, so two
    // names sharing one slot would show up.
    for (int i = 0; i < valueNames.size(); ++i)
        ASSERT_TRUE(WriteValue(HKEY_CURRENT_USER, key, valueNames[i], i + 1, REG_DWORD)) << qPrintable(valueNames[i]);
    for (int i = 0; i < valueNames.size(); ++i) {
        bool found = false;
        EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, key, valueNames[i], -1, &found).toInt(), i + 1)
            << qPrintable(valueNames[i]);
        EXPECT_TRUE(found);
    }
    // the value names made no keys of their own
    EXPECT_EQ(EnumSubKeys(HKEY_CURRENT_USER, key).size(), keyNames.size());
    // Only "a=b" was written, never "a"; a name split at its equals sign would be found here.
    bool found = true;
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, key, "a", -1, &found).toInt(), -1);
    EXPECT_FALSE(found);
}

TEST_F(RegistryTest, MissingValuesAndKeysGiveTheDefault)
{
    // Starts as true so that the check proves the call itself sets it to false.
    bool found = true;
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, key, "x", QString("d"), &found).toString(), "d");
    EXPECT_FALSE(found);
    // WriteValue does not create the key on the way, and the refused write leaves none behind.
    EXPECT_FALSE(WriteValue(HKEY_CURRENT_USER, key, "x", QString("v"), REG_SZ)); // key not created
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, key));
    ASSERT_EQ(CreateKey(HKEY_CURRENT_USER, key), 1);
    found = true;
    EXPECT_FALSE(ReadValue(HKEY_CURRENT_USER, key, "x", {}, &found).isValid());
    EXPECT_FALSE(found);
    // CutAtNul returns the part before the NUL and also shortens its argument to it.
    QString t = QString("ab") + QChar(0) + "cd";
    EXPECT_EQ(CutAtNul(t), "ab");
    EXPECT_EQ(t, "ab");
}

TEST_F(RegistryTest, MachineValuesComeFromLinuxFacts)
{
    const char *cp = "SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage";
    EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, cp, "ACP", {}).toString(), "1256");
    EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, cp, "OEMCP", {}).toString(), "720");
    int type = REG_DWORD;
    EXPECT_EQ(GetValueByType(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System",
                             "EnableLUA", type)
                  .toInt(),
              1);
    // Writing here fails even though the key and value can be read.
    EXPECT_FALSE(WriteValue(HKEY_LOCAL_MACHINE, cp, "ACP", QString("1252"), REG_SZ));
}

TEST_F(RegistryTest, SettingsStoreKeepsSectionsApart)
{
    const QString app = Platform::AppName;
    EXPECT_EQ(Platform::GetSetting(app, "Misc", "Crashed", "0"), "0");
    // No CreateKey is needed here, unlike with WriteValue. The same name under Misc and Settings
    // holds two separate values, and lookups ignore letter case.
    ASSERT_TRUE(Platform::SaveSetting(app, "Misc", "Crashed", "1"));
    ASSERT_TRUE(Platform::SaveSetting(app, "Settings", "Crashed", "other"));
    EXPECT_EQ(Platform::GetSetting(app, "misc", "crashed", "0"), "1");
    EXPECT_EQ(Platform::GetSetting(app, "Settings", "Crashed", ""), "other");
    // With a name, only that value goes; without one, as in the later call, the whole section goes
    // with its values.
    ASSERT_TRUE(Platform::DeleteSetting(app, "Misc", "Crashed"));
    EXPECT_EQ(Platform::GetSetting(app, "Misc", "Crashed", "0"), "0");
    ASSERT_TRUE(Platform::DeleteSetting(app, "Settings"));
    EXPECT_EQ(Platform::GetSetting(app, "Settings", "Crashed", "gone"), "gone");
}
