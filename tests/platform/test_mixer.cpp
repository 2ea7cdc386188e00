/*
 * Tests the volume functions of MixerModule, which turn percentages into the raw values of mixer
 * controls and back. Calls go through one system object installed with setSystem; here it is
 * mostly a fake whose control values can be set and inspected directly. A system must be installed
 * before OpenMixer, and OpenMixer must run before volumes are set or read. The last test uses the
 * real ALSA side and skips itself where there is no usable device.
 */
#include "platform/devices/fakemixer.h"
#include "platform/devices/mixer.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace MixerModule;
using Platform::FakeMixerSystem;

namespace {

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto f = FakeMixerSystem::standard();
        // The module takes over ownership with the move, so this pointer is only borrowed and
        // stays valid until another system is installed.
        fake = f.get();
        setSystem(std::move(f));
    }
    void TearDown() override { setSystem(std::make_unique<FakeMixerSystem>()); }
    FakeMixerSystem *fake = nullptr;
};

TEST_F(MixerTest, PercentOnA65535ControlUses655PerPercent)
{
    ASSERT_TRUE(OpenMixer(0));
    // One percent is 65535 / 100 = 655 in whole numbers, so 100 percent stores 65500, not the
    // maximum. 101 percent would be 66155 and is cut to 65535, which reads back as 100.
    struct Case {
        qint32 percent;
        quint32 stored;
        qint32 readBack;
    } cases[] = {{100, 65500, 100}, {4, 2620, 4},      {50, 32750, 50}, {0, 0, 0},
                 {101, 65535, 100}, {250, 65535, 100}, {-3, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.percent);
        EXPECT_TRUE(SetVolume(MasterVolume, c.percent));
        EXPECT_EQ(fake->at(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, MIXERCONTROL_CONTROLTYPE_VOLUME).value, c.stored);
        EXPECT_EQ(GetVolume(MasterVolume), c.readBack);
    }
    // the wave line is its own control
    EXPECT_TRUE(SetVolume(WaveVolume, 10));
    EXPECT_EQ(fake->at(MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, MIXERCONTROL_CONTROLTYPE_VOLUME).value, 6550u);
    // The last case above left the master at 0, and setting the wave line did not move it.
    EXPECT_EQ(GetVolume(MasterVolume), 0);
}

TEST_F(MixerTest, SmallRangesPassTheValueUnchangedAndClamped)
{
    ASSERT_TRUE(OpenMixer(0));
    auto &mute = fake->at(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, MIXERCONTROL_CONTROLTYPE_MUTE);
    for (auto [given, stored] : {std::pair{1, 1u}, {5, 1u}, {-1, 0u}, {0, 0u}}) {
        EXPECT_TRUE(SetVolume(MasterMute, given));
        EXPECT_EQ(mute.value, stored) << given;
        EXPECT_EQ(GetVolume(MasterMute), static_cast<qint32>(stored));
    }
}

TEST_F(MixerTest, ReadingSubtractsTheMinimumAfterTheDivisionAndRoundsHalfToEven)
{
    auto &v = fake->at(MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, MIXERCONTROL_CONTROLTYPE_VOLUME);
    // The control runs from 10 to 1000, so one percent is 10 raw steps.
    v = {10, 1000, 0};
    ASSERT_TRUE(OpenMixer(0));
    v.value = 125; // 12.5 - 10 = 2.5 -> 2
    EXPECT_EQ(GetVolume(WaveVolume), 2);
    v.value = 135; // 13.5 - 10 = 3.5 -> 4
    EXPECT_EQ(GetVolume(WaveVolume), 4);
    // setting: 1000 / 100 = 10 per percent, clamped below at the minimum
    EXPECT_TRUE(SetVolume(WaveVolume, 0));
    EXPECT_EQ(v.value, 10u);
}

TEST_F(MixerTest, OpenFailsOutsideTheDevicesAndMissingControlsStayEmpty)
{
    EXPECT_FALSE(OpenMixer(1)); // one device only
    EXPECT_FALSE(OpenMixer(-1));
    // A bad index is turned down before the system is asked to open anything.
    EXPECT_EQ(fake->opens, 0);

    // The control is removed before OpenMixer, because the control table is filled while opening.
    fake->controls.erase({MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY, MIXERCONTROL_CONTROLTYPE_VOLUME});
    ASSERT_TRUE(OpenMixer(0));
    EXPECT_EQ(control(6).dwControlID, 0u);
    EXPECT_EQ(control(6).lMaximum, 0);
    EXPECT_FALSE(SetVolume(6, 50));
    EXPECT_EQ(GetVolume(6), 0);
    EXPECT_EQ(control(14).dwControlID, 0u);
    // A missing control merely fails, but an index outside the table throws.
    EXPECT_THROW(SetVolume(21, 1), std::out_of_range);
    EXPECT_THROW(GetVolume(-1), std::out_of_range);

    fake->rejectSet = true;
    EXPECT_FALSE(SetVolume(MasterVolume, 20));
    EXPECT_EQ(CloseMixer(), 0);
    EXPECT_EQ(handle(), 0u);
}

TEST(MixerNoDevice, NothingOpensAndNothingFails)
{
    auto f = std::make_unique<FakeMixerSystem>();
    f->devices = 0;
    setSystem(std::move(f));
    EXPECT_FALSE(OpenMixer(0));
    EXPECT_FALSE(SetVolume(MasterVolume, 50));
    EXPECT_EQ(GetVolume(MasterVolume), 0);
    setSystem(std::make_unique<FakeMixerSystem>());
}

// The real ALSA side: on a machine without a sound card it opens nothing and stays quiet; with a
// card it must find the master volume and give back what was set, leaving the level as it was.
TEST(AlsaMixer, RealDeviceRoundTripOrNoDevice)
{
    // A null system selects the real one.
    setSystem(nullptr);
    if (!OpenMixer(0)) {
        EXPECT_EQ(handle(), 0u);
        EXPECT_EQ(GetVolume(MasterVolume), 0);
        GTEST_SKIP() << "no mixer device here";
    }
    if (control(MasterVolume).dwControlID == 0) {
        CloseMixer();
        GTEST_SKIP() << "the mixer has no master volume";
    }
    const qint32 before = GetVolume(MasterVolume);
    EXPECT_TRUE(SetVolume(MasterVolume, 40));
    // A sound card may have fewer volume steps than there are percents, so a small difference is
    // allowed.
    EXPECT_NEAR(GetVolume(MasterVolume), 40, 2);
    SetVolume(MasterVolume, before);
    EXPECT_NEAR(GetVolume(MasterVolume), before, 2);
    CloseMixer();
}

} // namespace
