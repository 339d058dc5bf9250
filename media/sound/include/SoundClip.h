// SoundClip.h: one loaded sound of the sound-effect library.
//
// Holds the sound's output buffers (one in this game), the size of its
// sample data and the reader it was filled from, which is kept so a buffer
// lost with its output can be made again and refilled.
#ifndef LUMETH_SOUND_CLIP_H
#define LUMETH_SOUND_CLIP_H

#include <cstddef>
#include <cstdint>

class CWaveReader;

// Tries at restoring a lost buffer before giving up (10 ms apart).
enum { LUMETH_RESTORE_TRIES = 5 };

class CSoundClip {
public:
    int* m_apDSBuffer;           // the buffers' handles on the audio output
    uint32_t m_dwDSBufferSize;   // bytes of sample data in each buffer (as the file holds them)
    uint32_t m_dwNumBuffers;     // number of buffers
    CWaveReader* m_pWaveFile;    // the reader the buffers are filled from (owned)

    // Takes over a new[]-allocated handle array and a reader.
    CSoundClip(int* apDSBuffer, uint32_t dwDSBufferSize, uint32_t dwNumBuffers, CWaveReader* pWaveFile);

    // Releases every buffer, frees the array, closes and deletes the reader.
    virtual ~CSoundClip();

    // The handle of buffer i (0 when out of range).
    int GetBuffer(uint32_t i) const;

    // Index of the first buffer that is not playing, or a random one when all play.
    uint32_t GetFreeBuffer() const;

    // Fills buffer i from the start of the sample data; the rest of the
    // buffer is silence, or, with bRepeat, the data again.
    bool FillBufferWithSound(uint32_t i, bool bRepeat);

    // Makes a lost buffer i again (a bounded number of tries); pbRestored
    // tells whether it had been lost. Answers false when it stays lost.
    bool RestoreBuffer(uint32_t i, bool* pbRestored);

    // Plays a free buffer, looping when bLoop; a lost one is restored,
    // refilled and every buffer rewound first. Answers false when it cannot.
    bool Play(uint32_t dwPriority, bool bLoop);

    // Stops every buffer, keeping their positions.
    void Stop();

    // Rewinds every buffer to position 0.
    void Reset();

    // Answers true when any buffer is playing.
    bool IsSoundPlaying() const;

    // Sets the volume of every buffer (hundredths of a decibel).
    void SetVolume(long lVolume);

    // Frames in each output buffer.
    size_t GetBufferFrames() const;
};

#endif
