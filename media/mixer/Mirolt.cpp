// Mirolt.cpp: the mixer's four lines mapped onto the line gains of the
// audio output, whose device stands for the system's one mixer device.
//
// A volume v of 0..65535 is the gain v / 65535; reading turns the gain back
// into the nearest volume, so what was written reads back unchanged.
#include "Mirolt.h"

#include "PlatformAudio.h"   // the output and its line gains

#include <cmath>
#include <cstring>

// ---------------------------------------------------------------------------
// globals

// The four lines in record order: what each is looked up by, its status
// bit and the output line that carries its volume.
static const struct {
    uint32_t nComponentType;
    uint8_t nStatusBit;
    int nOutputLine;
} s_lines[4] = {
    {QX_MIXER_SPEAKERS, QX_MIXER_NO_MASTER, QXP_LINE_MASTER},
    {QX_MIXER_WAVEOUT, QX_MIXER_NO_WAVE, QXP_LINE_WAVE},
    {QX_MIXER_SYNTHESIZER, QX_MIXER_NO_MIDI, QXP_LINE_SYNTH},
    {QX_MIXER_COMPACTDISC, QX_MIXER_NO_CD, QXP_LINE_CD},
};

// ---------------------------------------------------------------------------
// helpers

// Finds the volume control of a line by its component type: its
// identifier is the number of the output line. False when the output has
// no such line.
static bool FindVolumeControl(uint32_t componentType, uint32_t& controlId)
{
    for (const auto& line : s_lines) {
        if (line.nComponentType == componentType) {
            controlId = static_cast<uint32_t>(line.nOutputLine);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Mirolt

// The device record and four line records keyed by component type.
void Mirolt::MakeRecords()
{
    m_pDevice = new MixerDevice_t();
    for (int i = 0; i < 4; ++i) {
        MixerLine_t* line = new MixerLine_t();
        line->nKey = s_lines[i].nComponentType;
        *Line(i) = line;
    }
}

// The line record pointer of an index (0 master .. 3 CD).
MixerLine_t** Mirolt::Line(int index)
{
    MixerLine_t** lines[4] = {&m_pMaster, &m_pWave, &m_pMidi, &m_pCD};
    return lines[index];
}

// Records made, nothing open.
Mirolt::Mirolt()
    : m_pDevice(nullptr), m_pMaster(nullptr), m_pWave(nullptr), m_pMidi(nullptr), m_pCD(nullptr),
      m_nSavedMaster(0), m_nSavedWave(0), m_nSavedMidi(0), m_nSavedCD(0), m_nStatus(0)
{
    MakeRecords();
}

// Records made, then the mixer opened.
Mirolt::Mirolt(void* hWnd) : Mirolt()
{
    openMix(hWnd);
}

// A copy with records of its own.
Mirolt::Mirolt(const Mirolt& other) : Mirolt()
{
    CopyFrom(other);
}

// Restores the volumes and frees every record.
Mirolt::~Mirolt()
{
    closeMix();
    delete m_pDevice;
}

// Copies every field, the records by content.
Mirolt& Mirolt::operator=(const Mirolt& other)
{
    if (this != &other) CopyFrom(other);
    return *this;
}

// Takes over the other object's state with records of its own. An open
// mixer is a reference to the output, so the copy holds its own reference
// and each object's closeMix releases exactly the one it holds.
void Mirolt::CopyFrom(const Mirolt& other)
{
    if (other.m_pDevice && other.m_pDevice->hMixer) qxp_AudioOpen();
    if (m_pDevice && m_pDevice->hMixer) qxp_AudioClose();
    if (other.m_pDevice) {
        if (!m_pDevice) m_pDevice = new MixerDevice_t();
        *m_pDevice = *other.m_pDevice;
    } else {
        delete m_pDevice;
        m_pDevice = nullptr;
    }
    const MixerLine_t* theirLines[4] = {other.m_pMaster, other.m_pWave, other.m_pMidi, other.m_pCD};
    for (int i = 0; i < 4; ++i) {
        MixerLine_t*& mine = *Line(i);
        const MixerLine_t* theirs = theirLines[i];
        if (theirs) {
            if (!mine) mine = new MixerLine_t();
            *mine = *theirs;
        } else {
            delete mine;
            mine = nullptr;
        }
    }
    m_nSavedMaster = other.m_nSavedMaster;
    m_nSavedWave = other.m_nSavedWave;
    m_nSavedMidi = other.m_nSavedMidi;
    m_nSavedCD = other.m_nSavedCD;
    m_nStatus = other.m_nStatus;
}

// Counts the devices, opens the one there is, looks the lines up and saves
// their volumes. Without a device the lines are not found (all status bits)
// and the answer is 0, so the failure shows.
int Mirolt::openMix(void* /*hWnd*/)
{
    // After closeMix there are no records to open with.
    if (!m_pDevice || !m_pMaster || !m_pWave || !m_pMidi || !m_pCD) return 0;
    // Opening again first lets go of the earlier open.
    if (m_pDevice->hMixer) {
        qxp_AudioClose();
        m_pDevice->hMixer = 0;
    }

    // The output must be open to tell whether a device plays it.
    bool device = qxp_AudioOpen();
    m_pDevice->nNumDevs = device ? 1 : 0;
    if (device) {
        m_pDevice->hMixer = 1;
        std::memset(&m_pDevice->caps, 0, sizeof m_pDevice->caps);
        std::strncpy(m_pDevice->caps.szName, "audio output", sizeof m_pDevice->caps.szName - 1);
        m_pDevice->caps.nLines = 4;
    } else {
        qxp_AudioClose();
    }

    for (int i = 0; i < 4; ++i) {
        MixerLine_t* line = *Line(i);
        uint32_t controlId = 0;
        if (!m_pDevice->hMixer || !FindVolumeControl(line->nKey, controlId))
            m_nStatus |= s_lines[i].nStatusBit;
        else
            line->nKey = controlId;
    }

    getMasterVolume(m_nSavedMaster);
    getWaveVolume(m_nSavedWave);
    getMidiVolume(m_nSavedMidi);
    getCDVolume(m_nSavedCD);
    return m_pDevice->hMixer ? 1 : 0;
}

// Restores the saved volumes, then lets the records and the device go.
int Mirolt::closeMix()
{
    if (!m_pMaster || !m_pWave || !m_pMidi || !m_pCD) return 0;
    setMasterVolume(m_nSavedMaster);
    setWaveVolume(m_nSavedWave);
    setMidiVolume(m_nSavedMidi);
    setCDVolume(m_nSavedCD);
    for (int i = 0; i < 4; ++i) {
        delete *Line(i);
        *Line(i) = nullptr;
    }
    if (m_pDevice && m_pDevice->hMixer) {
        qxp_AudioClose();
        m_pDevice->hMixer = 0;
    }
    return 1;
}

// The QX_MIXER_NO_* bits of the lines not found.
uint8_t Mirolt::getStatus() const
{
    return m_nStatus;
}

// Reads a line's volume into its record and hands the record's value out.
int Mirolt::GetVolume(int index, uint32_t& volume)
{
    MixerLine_t* line = *Line(index);
    if (!line) return 0;
    int ok = 0;
    if (m_pDevice && m_pDevice->hMixer && !(m_nStatus & s_lines[index].nStatusBit)) {
        float gain = qxp_AudioGetLineGain(static_cast<int>(line->nKey));
        line->nValue = static_cast<uint32_t>(std::lrint(gain * QX_MIXER_MAX_VOLUME));
        ok = 1;
    }
    volume = line->nValue;
    return ok;
}

// Stores a volume, clamped to the control's range, and writes it.
int Mirolt::SetVolume(int index, uint32_t volume)
{
    MixerLine_t* line = *Line(index);
    if (!line) return 0;
    if (volume > QX_MIXER_MAX_VOLUME) volume = QX_MIXER_MAX_VOLUME;
    line->nValue = volume;
    if (!m_pDevice || !m_pDevice->hMixer || (m_nStatus & s_lines[index].nStatusBit)) return 0;
    qxp_AudioSetLineGain(static_cast<int>(line->nKey), static_cast<float>(volume) / QX_MIXER_MAX_VOLUME);
    return 1;
}

// The four lines' volume calls, each on its record.
int Mirolt::getMasterVolume(uint32_t& volume) { return GetVolume(0, volume); }
int Mirolt::getWaveVolume(uint32_t& volume) { return GetVolume(1, volume); }
int Mirolt::getMidiVolume(uint32_t& volume) { return GetVolume(2, volume); }
int Mirolt::getCDVolume(uint32_t& volume) { return GetVolume(3, volume); }

int Mirolt::setMasterVolume(uint32_t volume) { return SetVolume(0, volume); }
int Mirolt::setWaveVolume(uint32_t volume) { return SetVolume(1, volume); }
int Mirolt::setMidiVolume(uint32_t volume) { return SetVolume(2, volume); }
int Mirolt::setCDVolume(uint32_t volume) { return SetVolume(3, volume); }
