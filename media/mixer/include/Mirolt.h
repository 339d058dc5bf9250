// Mirolt.h: the mixer library and its umbrella header.
//
// Sets the game's volumes on four lines of the audio output's mixer:
// speakers (the master volume, scaling everything), wave output (sound
// effects and music), synthesizer (MIDI) and compact disc. Volumes run
// from 0 to 65535. openMix remembers the four volumes as they were and
// closeMix writes them back. A line that cannot be found sets its bit in
// the status byte, and every volume call on it answers 0.
#ifndef QX_MIROLT_H
#define QX_MIROLT_H

#include <cstdint>

// ---------------------------------------------------------------------------
// constants

// Component types the four lines are looked up by.
constexpr uint32_t QX_MIXER_SPEAKERS = 4;           // destination: speakers
constexpr uint32_t QX_MIXER_WAVEOUT = 0x1008;       // source: wave output
constexpr uint32_t QX_MIXER_SYNTHESIZER = 0x1004;   // source: synthesizer
constexpr uint32_t QX_MIXER_COMPACTDISC = 0x1005;   // source: compact disc

// Status bits: that line's volume control was not found.
constexpr uint8_t QX_MIXER_NO_MASTER = 1;
constexpr uint8_t QX_MIXER_NO_WAVE = 2;
constexpr uint8_t QX_MIXER_NO_MIDI = 4;
constexpr uint8_t QX_MIXER_NO_CD = 8;

// The largest volume.
constexpr uint32_t QX_MIXER_MAX_VOLUME = 65535;

// ---------------------------------------------------------------------------
// types

// What the mixer device says of itself.
struct MixerCaps_t {
    char szName[32];   // the device's name
    uint32_t nLines;   // lines it has volume controls for
};

// The mixer device.
struct MixerDevice_t {
    uint32_t nNumDevs;   // mixer devices in the system (0 or 1)
    int hMixer;          // non-zero while open (a reference to the output)
    MixerCaps_t caps;    // read when it opened
};

// One line: its volume control and the last volume read or written.
struct MixerLine_t {
    uint32_t nKey;         // component type until found, then the control id
    uint32_t nReserved1;   // not used
    uint32_t nReserved2;   // not used
    uint32_t nValue;       // 0 to 65535
};

class Mirolt {
public:
    MixerDevice_t* m_pDevice;   // owned, made by the constructor
    MixerLine_t* m_pMaster;     // owned line records, made by the constructor,
    MixerLine_t* m_pWave;       // deleted by closeMix
    MixerLine_t* m_pMidi;
    MixerLine_t* m_pCD;
    uint32_t m_nSavedMaster;   // volumes read by openMix, written back by closeMix
    uint32_t m_nSavedWave;
    uint32_t m_nSavedMidi;
    uint32_t m_nSavedCD;
    uint8_t m_nStatus;   // QX_MIXER_NO_* bits

    // Makes the device and line records; opens nothing.
    Mirolt();
    // The same, then openMix(hWnd).
    explicit Mirolt(void* hWnd);
    // A copy with records of its own.
    Mirolt(const Mirolt& other);
    // closeMix, then frees the device record.
    ~Mirolt();
    // Copies every field; the records are copied, never shared.
    Mirolt& operator=(const Mirolt& other);

    // Opens the mixer, finds the four lines and saves their volumes.
    // Answers 1, or 0 when there is no mixer device or it cannot be opened.
    int openMix(void* hWnd);
    // Writes the saved volumes back, deletes the line records and closes the
    // mixer. Answers 1, or 0 when it was closed before.
    int closeMix();
    // The status byte.
    uint8_t getStatus() const;

    // Read a line's volume into volume (the last known one when the read
    // fails); 1 on success, 0 on failure or without a mixer.
    int getMasterVolume(uint32_t& volume);
    int getWaveVolume(uint32_t& volume);
    int getMidiVolume(uint32_t& volume);
    int getCDVolume(uint32_t& volume);

    // Write a line's volume (clamped to 0..65535); 1 on success, 0 on
    // failure or without a mixer.
    int setMasterVolume(uint32_t volume);
    int setWaveVolume(uint32_t volume);
    int setMidiVolume(uint32_t volume);
    int setCDVolume(uint32_t volume);

private:
    void MakeRecords();
    void CopyFrom(const Mirolt& other);
    MixerLine_t** Line(int index);
    int GetVolume(int index, uint32_t& volume);
    int SetVolume(int index, uint32_t volume);
};

#endif
