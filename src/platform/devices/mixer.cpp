/*
 * Reads and sets mixer controls as percentages through one mixer system, one open handle and one
 * control table, all shared by the whole module. OpenMixer stores the handle and fills the table;
 * SetVolume and GetVolume then pick a table entry and convert between percent and the control's
 * own range. Nothing here takes a lock, so use from several threads needs ordering by the callers.
 */
#include "platform/devices/mixer.h"

#include "platform/devices/alsamixer.h"
#include "platform/numbers/numbers.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace MixerModule {

namespace {

struct LineControl {
    quint32 componentType;
    quint32 controlType;
};

// Entry k (0-6) is a line's volume, entry 7 + k the same line's mute.
constexpr std::array<LineControl, 14> kLines = {{
    {MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, MIXERCONTROL_CONTROLTYPE_VOLUME},
    {MIXERLINE_COMPONENTTYPE_SRC_LINE, MIXERCONTROL_CONTROLTYPE_VOLUME},
    {MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, MIXERCONTROL_CONTROLTYPE_VOLUME},
    {MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER, MIXERCONTROL_CONTROLTYPE_VOLUME},
    {MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, MIXERCONTROL_CONTROLTYPE_VOLUME},
    {MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, MIXERCONTROL_CONTROLTYPE_VOLUME},
    {MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY, MIXERCONTROL_CONTROLTYPE_VOLUME},
    {MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, MIXERCONTROL_CONTROLTYPE_MUTE},
    {MIXERLINE_COMPONENTTYPE_SRC_LINE, MIXERCONTROL_CONTROLTYPE_MUTE},
    {MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, MIXERCONTROL_CONTROLTYPE_MUTE},
    {MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER, MIXERCONTROL_CONTROLTYPE_MUTE},
    {MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, MIXERCONTROL_CONTROLTYPE_MUTE},
    {MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, MIXERCONTROL_CONTROLTYPE_MUTE},
    {MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY, MIXERCONTROL_CONTROLTYPE_MUTE},
}};

// the mixer's open handle and control table: the mixer functions are free functions with a handle
std::array<MIXERCONTROL, 21> g_table;
quint32 g_handle = 0;
std::unique_ptr<MixerSystem> g_system;

// OpenMixer fills entries 0 to 13. The entries from 14 to 20 pass the check too, but hold default
// controls with identifier 0.
MIXERCONTROL &entry(qint32 line)
{
    if (line < 0 || line >= static_cast<qint32>(g_table.size()))
        throw std::out_of_range("Subscript out of range");
    return g_table[static_cast<size_t>(line)];
}

} // namespace

MixerSystem &system()
{
    // Created on first need, and again after setSystem was given a null pointer.
    if (!g_system)
        g_system = std::make_unique<Platform::AlsaMixerSystem>();
    return *g_system;
}

void setSystem(std::unique_ptr<MixerSystem> s)
{
    // The handle belongs to the old system, so it is closed there before that system is replaced.
    // The table goes too, as its identifiers mean nothing to the new one.
    if (g_handle && g_system)
        g_system->close(g_handle);
    g_handle = 0;
    g_table.fill(MIXERCONTROL());
    g_system = std::move(s);
}

quint32 handle() { return g_handle; }

const MIXERCONTROL &control(qint32 MixerLine) { return entry(MixerLine); }

bool OpenMixer(qint32 device)
{
    MixerSystem &sys = system();
    if (device < 0 || device > sys.deviceCount() - 1)
        return false;
    const quint32 h = sys.open(device);
    // A failed open leaves the previous handle and table in place.
    if (!h)
        return false;
    g_handle = h;
    // Results are ignored: a control the device lacks leaves its entry as it was, and the open
    // still succeeds.
    for (size_t i = 0; i < kLines.size(); ++i)
        GetMixerControl(g_handle, kLines[i].componentType, kLines[i].controlType, g_table[i]);
    return true;
}

qint32 CloseMixer()
{
    const qint32 r = system().close(g_handle);
    // The handle is forgotten even when the close reports an error; the table keeps its entries.
    g_handle = 0;
    return r;
}

bool GetMixerControl(quint32 hmixer, quint32 componentType, quint32 controlType, MIXERCONTROL &out)
{
    MIXERCONTROL found;
    if (!system().lineControl(hmixer, componentType, controlType, found))
        return false;
    found.cbStruct = 152;
    out = found;
    return true;
}

bool SetControlValue(quint32 hmixer, const MIXERCONTROL &c, qint32 value)
{
    // 64 bits hold the product before it is clamped. On a 0-65535 control, 50 gives 32750, while
    // 150 gives 98250 and is cut to 65535. A mute with maximum 1 takes the value unscaled.
    qint64 v = value;
    // the division comes first: a 65535 control gets 655 per percent, so 100 % is 65500
    if (c.lMaximum > 100)
        v = static_cast<qint64>(c.lMaximum / 100) * value;
    if (v > c.lMaximum)
        v = c.lMaximum;
    if (v < c.lMinimum)
        v = c.lMinimum;
    return system().setValue(hmixer, c, static_cast<quint32>(v));
}

qint32 GetControlValue(quint32 hmixer, const MIXERCONTROL &c)
{
    quint32 raw = 0;
    // A failed read counts as 0, so the caller cannot tell it from a control that stands at 0.
    if (!system().getValue(hmixer, c, raw))
        raw = 0;
    // Small ranges come back raw, matching SetControlValue, so a 0-1 mute reads as 0 or 1.
    if (c.lMaximum <= 100)
        return static_cast<qint32>(raw);
    const qint32 scaled = static_cast<qint32>(raw) * 100;
    // The division is done in floating point: a raw 32750 of 65535 gives about 49.97, which
    // ClampInt32 then turns into the integer result.
    const double v = scaled / static_cast<double>(c.lMaximum) - c.lMinimum;
    return Common::ClampInt32(v);
}

bool SetVolume(qint32 MixerLine, qint32 percent)
{
    const MIXERCONTROL &c = entry(MixerLine);
    return SetControlValue(g_handle, c, percent);
}

qint32 GetVolume(qint32 MixerLine)
{
    const MIXERCONTROL &c = entry(MixerLine);
    return GetControlValue(g_handle, c);
}

} // namespace MixerModule
