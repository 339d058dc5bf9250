// SoundClip.cpp: plays, stops, rewinds and refills the buffers of one
// loaded sound on the audio output.
#include "SoundClip.h"

#include "WaveReader.h"
#include "PlatformAudio.h"   // the output's sound buffers

#include <chrono>
#include <cstdlib>   // rand
#include <thread>
#include <vector>

// ---------------------------------------------------------------------------
// functions

// Takes over the buffers and the reader.
CSoundClip::CSoundClip(int* apDSBuffer, uint32_t dwDSBufferSize, uint32_t dwNumBuffers, CWaveReader* pWaveFile)
    : m_apDSBuffer(apDSBuffer), m_dwDSBufferSize(dwDSBufferSize), m_dwNumBuffers(dwNumBuffers),
      m_pWaveFile(pWaveFile)
{
}

// Releases every buffer, the array and the reader.
CSoundClip::~CSoundClip()
{
    for (uint32_t i = 0; i < m_dwNumBuffers; ++i) qxp_SoundDestroy(m_apDSBuffer[i]);
    delete[] m_apDSBuffer;
    if (m_pWaveFile) {
        m_pWaveFile->Close();
        delete m_pWaveFile;
    }
}

// Handle of buffer i.
int CSoundClip::GetBuffer(uint32_t i) const
{
    return i < m_dwNumBuffers ? m_apDSBuffer[i] : 0;
}

// First buffer not playing; when all play, one drawn with rand().
uint32_t CSoundClip::GetFreeBuffer() const
{
    for (uint32_t i = 0; i < m_dwNumBuffers; ++i)
        if (!qxp_SoundIsPlaying(m_apDSBuffer[i])) return i;
    return static_cast<uint32_t>(rand()) % m_dwNumBuffers;
}

// Frames of output in each buffer.
size_t CSoundClip::GetBufferFrames() const
{
    return m_pWaveFile ? m_pWaveFile->GetOutputFrames(m_dwDSBufferSize) : 0;
}

// Reads the sample data from its start into buffer i.
bool CSoundClip::FillBufferWithSound(uint32_t i, bool bRepeat)
{
    if (i >= m_dwNumBuffers || !m_pWaveFile) return false;
    bool restored = false;
    if (!RestoreBuffer(i, &restored)) return false;

    std::vector<uint8_t> data(m_dwDSBufferSize);
    const uint8_t silence = m_pWaveFile->m_wfx.wBitsPerSample == 8 ? 0x80 : 0;
    if (!m_pWaveFile->ResetFile()) {
        m_pWaveFile->ReleaseFile();
        return false;
    }
    uint32_t got = m_pWaveFile->Read(data.data(), m_dwDSBufferSize);
    if (got == 0) {
        std::fill(data.begin(), data.end(), silence);
    } else if (got < m_dwDSBufferSize) {
        if (bRepeat) {
            while (got < m_dwDSBufferSize) {
                if (!m_pWaveFile->ResetFile()) break;
                uint32_t n = m_pWaveFile->Read(data.data() + got, m_dwDSBufferSize - got);
                if (n == 0) break;
                got += n;
            }
        }
        std::fill(data.begin() + got, data.end(), silence);
    }

    // The file is not needed again until the next refill.
    m_pWaveFile->ReleaseFile();

    std::vector<int16_t> frames;
    if (!m_pWaveFile->ConvertToOutput(data.data(), m_dwDSBufferSize, frames)) return false;
    return qxp_SoundWrite(m_apDSBuffer[i], 0, frames.data(), frames.size() / 2);
}

// Makes buffer i again when the output it lived on has closed. The output
// may stay away, so this tries a bounded number of times and then gives up
// (the slot stays silent until a later play succeeds).
bool CSoundClip::RestoreBuffer(uint32_t i, bool* pbRestored)
{
    if (pbRestored) *pbRestored = false;
    if (i >= m_dwNumBuffers) return false;
    if (qxp_SoundExists(m_apDSBuffer[i])) return true;
    size_t frames = GetBufferFrames();
    for (int tries = 0; tries < LUMETH_RESTORE_TRIES; ++tries) {
        int h = qxp_SoundCreate(NULL, frames);
        if (h != 0) {
            m_apDSBuffer[i] = h;
            if (pbRestored) *pbRestored = true;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Plays a free buffer; a lost one is made again, refilled and all rewound.
bool CSoundClip::Play(uint32_t dwPriority, bool bLoop)
{
    (void)dwPriority;   // the output has no priorities; every buffer mixes
    if (m_dwNumBuffers == 0) return false;
    uint32_t i = GetFreeBuffer();
    bool restored = false;
    if (!RestoreBuffer(i, &restored)) return false;
    if (restored) {
        if (!FillBufferWithSound(i, false)) return false;
        Reset();
    }
    qxp_SoundPlay(m_apDSBuffer[i], bLoop);
    return true;
}

// Stops every buffer; positions are kept.
void CSoundClip::Stop()
{
    for (uint32_t i = 0; i < m_dwNumBuffers; ++i) qxp_SoundStop(m_apDSBuffer[i]);
}

// Rewinds every buffer.
void CSoundClip::Reset()
{
    for (uint32_t i = 0; i < m_dwNumBuffers; ++i) qxp_SoundSetPosition(m_apDSBuffer[i], 0);
}

// Any buffer playing.
bool CSoundClip::IsSoundPlaying() const
{
    for (uint32_t i = 0; i < m_dwNumBuffers; ++i)
        if (qxp_SoundIsPlaying(m_apDSBuffer[i])) return true;
    return false;
}

// Volume of every buffer.
void CSoundClip::SetVolume(long lVolume)
{
    if (lVolume < -10000) lVolume = -10000;
    if (lVolume > 0) lVolume = 0;
    for (uint32_t i = 0; i < m_dwNumBuffers; ++i) qxp_SoundSetVolume(m_apDSBuffer[i], static_cast<int>(lVolume));
}
