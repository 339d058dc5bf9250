// SoundDevice.cpp: opens the audio output and loads WAV files into sound
// buffers on it.
#include "SoundDevice.h"

#include "SoundClip.h"
#include "WaveReader.h"
#include "PlatformAudio.h"   // the output and its buffers

// ---------------------------------------------------------------------------
// functions

// Holds nothing yet.
CSoundDevice::CSoundDevice()
    : m_bOpen(false), m_bHasDevice(false)
{
}

// Releases the output.
CSoundDevice::~CSoundDevice()
{
    if (m_bOpen) qxp_AudioClose();
    m_bOpen = false;
}

// Opens the output; the window is not needed by it (sounds play whatever
// window is in front).
long CSoundDevice::Initialize(void* hWnd)
{
    (void)hWnd;
    if (!m_bOpen) {
        m_bHasDevice = qxp_AudioOpen();
        m_bOpen = true;
    }
    return m_bHasDevice ? 0 : E_FAIL;
}

// Loads one WAV file whole into a new one-buffer clip.
CSoundClip* CSoundDevice::Create(const char* path, std::string& error)
{
    error.clear();
    if (!m_bOpen) {
        error = "no audio output";
        return NULL;
    }
    CWaveReader* reader = new CWaveReader;
    if (!reader->Open(path)) {
        error = reader->m_strError;
        delete reader;
        return NULL;
    }
    uint32_t size = reader->GetSize();
    size_t frames = reader->GetOutputFrames(size);
    if (size == 0) {
        error = "no sample data";
    } else if (!reader->IsConvertible()) {
        error = "unsupported sample format";
    } else if (frames == 0) {
        error = "less than one frame of sample data";
    }
    if (!error.empty()) {
        delete reader;
        return NULL;
    }
    int* buffers = new int[1];
    buffers[0] = qxp_SoundCreate(NULL, frames);
    if (buffers[0] == 0) {
        error = "no sound buffer";
        delete[] buffers;
        delete reader;
        return NULL;
    }
    CSoundClip* clip = new CSoundClip(buffers, size, 1, reader);
    if (!clip->FillBufferWithSound(0, false)) {
        error = "cannot read the sample data";
        delete clip;
        return NULL;
    }
    clip->Reset();
    return clip;
}
