#pragma once
// MixerModule: the sound card's mixer as the program knows it from Windows: seven lines, each
// with a volume and a mute control, read and set as a percentage of the control's range. The
// controls live behind MixerSystem, whose real side is the ALSA simple mixer (alsamixer.h)
// and whose fake (fakemixer.h) serves the tests.
#include <QString>

#include <memory>

struct MIXERCONTROL {
    quint32 cbStruct = 0;
    quint32 dwControlID = 0;
    quint32 dwControlType = 0;
    quint32 fdwControl = 0;
    quint32 cMultipleItems = 0;
    QString szShortName;
    QString szName;
    qint32 lMinimum = 0;
    qint32 lMaximum = 0;
    quint32 cSteps = 0;
};

namespace MixerModule {

constexpr quint32 MIXERLINE_COMPONENTTYPE_DST_SPEAKERS = 4;
constexpr quint32 MIXERLINE_COMPONENTTYPE_SRC_LINE = 0x1002;
constexpr quint32 MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE = 0x1003;
constexpr quint32 MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER = 0x1004;
constexpr quint32 MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC = 0x1005;
constexpr quint32 MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT = 0x1008;
constexpr quint32 MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY = 0x1009;
constexpr quint32 MIXERCONTROL_CONTROLTYPE_VOLUME = 0x50030001;
constexpr quint32 MIXERCONTROL_CONTROLTYPE_MUTE = 0x20010002;

// The lines the program uses.
constexpr qint32 MasterVolume = 0;
constexpr qint32 WaveVolume = 5;
constexpr qint32 MasterMute = 7;
constexpr qint32 WaveMute = 12;

// The mixer devices of the machine, addressed like the Windows mixer functions.
class MixerSystem {
public:
    virtual ~MixerSystem() = default;
    virtual int deviceCount() = 0;
    // A handle (never 0) or 0 when the device cannot be opened.
    virtual quint32 open(int device) = 0;
    // 0 on success.
    virtual qint32 close(quint32 handle) = 0;
    // The control of the given type on the line of the given component type; false when the
    // device has no such line or control (out is then left alone).
    virtual bool lineControl(quint32 handle, quint32 componentType, quint32 controlType, MIXERCONTROL &out) = 0;
    virtual bool setValue(quint32 handle, const MIXERCONTROL &control, quint32 value) = 0;
    virtual bool getValue(quint32 handle, const MIXERCONTROL &control, quint32 &value) = 0;
};

// Opens mixer device number device and finds its fourteen controls.
bool OpenMixer(qint32 device);
qint32 CloseMixer();
// Percentages; MixerLine outside 0-20 throws std::out_of_range.
bool SetVolume(qint32 MixerLine, qint32 percent);
qint32 GetVolume(qint32 MixerLine);

bool GetMixerControl(quint32 hmixer, quint32 componentType, quint32 controlType, MIXERCONTROL &out);
bool SetControlValue(quint32 hmixer, const MIXERCONTROL &control, qint32 value);
qint32 GetControlValue(quint32 hmixer, const MIXERCONTROL &control);

// The mixer system in use: ALSA unless a test installed another. Installing one closes the
// open mixer and empties the control table.
void setSystem(std::unique_ptr<MixerSystem> system);
MixerSystem &system();
quint32 handle();
// Entry of the control table (0-20); throws std::out_of_range outside it.
const MIXERCONTROL &control(qint32 MixerLine);

} // namespace MixerModule
