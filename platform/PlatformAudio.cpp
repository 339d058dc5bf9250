// PlatformAudio.cpp: the SDL audio device, the virtual output that stands in
// for it, and the mixer of sound buffers and streams that feeds both.
//
// All mixer state sits behind one recursive lock, taken by the SDL audio
// callback (or the virtual output's thread) for each block it mixes and by
// every function of the interface. Opening and closing are serialised by a
// second lock, so the device is never closed while the mixer lock is held
// (closing waits for the callback, which may be waiting for that lock).
#include "PlatformAudio.h"

#include "PlatformCounter.h"   // the clock of the virtual output

#include <SDL.h>   // the audio device

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

// ---------------------------------------------------------------------------
// types

// One whole sound in the output format.
struct QxpSound {
    std::vector<int16_t> samples;   // frameCount x 2 samples, left then right
    size_t frameCount = 0;          // frames in the sound
    size_t position = 0;            // next frame to mix
    bool playing = false;           // mixing it now
    bool loop = false;              // wraps to 0 at the end instead of stopping
    int volume = 0;                 // hundredths of a decibel, -10000..0
    float gain = 1.0f;              // 10^(volume/2000), 0 at -10000
};

// One pulled source.
struct QxpStream {
    qxp_StreamPull pull = nullptr;   // produces the frames
    void* user = nullptr;            // given to pull
    qxp_StreamEnd endCb = nullptr;   // told when pull answers 0 while playing
    void* endUser = nullptr;         // given to endCb
    bool playing = false;            // pulling it now
};

// ---------------------------------------------------------------------------
// globals

// Frames mixed per block: the device's buffer size and the virtual output's step.
static const size_t QXP_MIX_BLOCK = 512;

static std::recursive_mutex s_mixLock;   // every mixer field below
static std::mutex s_openLock;            // serialises open and close

static int s_refs = 0;                     // open references
static bool s_device = false;              // a real device is open
static SDL_AudioDeviceID s_deviceId = 0;   // that device
static bool s_sdlAudioInit = false;        // we initialised SDL's audio subsystem

static std::map<int, QxpSound*> s_sounds;     // sound buffers by handle
static std::map<int, QxpStream*> s_streams;   // streams by handle
static int s_nextHandle = 1;                  // handles are never reused

static float s_lineGain[QXP_LINE_COUNT] = {1.0f, 1.0f, 1.0f, 1.0f};

// Virtual output: frames are consumed as the performance counter runs.
static std::thread s_virtualThread;   // advances the clock while open
static std::atomic<bool> s_virtualRun{false};
static uint64_t s_virtBase = 0;              // counter reading at frame 0
static uint64_t s_virtFreq = 0;              // frequency s_virtBase was taken with
static uint64_t s_virtDone = 0;              // frames consumed since s_virtBase
static std::vector<int16_t> s_virtScratch;   // where the virtual output mixes to

// ---------------------------------------------------------------------------
// mixing

// Converts hundredths of a decibel (already clamped) to a linear gain.
static float qxp_GainOf(int hundredthsDb)
{
    if (hundredthsDb <= -10000) return 0.0f;
    return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
}

// Adds up to n frames of a sound into acc (scaled by its gain) and moves its
// position on, wrapping or stopping at the end.
static void qxp_MixSound(QxpSound& s, float* acc, size_t n)
{
    size_t i = 0;
    while (i < n && s.playing) {
        if (s.position >= s.frameCount) {
            if (!s.loop) {
                s.playing = false;
                s.position = 0;
                break;
            }
            s.position = 0;
        }
        size_t take = std::min(s.frameCount - s.position, n - i);
        if (s.gain > 0.0f) {
            const int16_t* src = &s.samples[s.position * 2];
            float* dst = acc + i * 2;
            for (size_t k = 0; k < take * 2; ++k) dst[k] += src[k] * s.gain;
        }
        s.position += take;
        i += take;
    }
    // At the end a looping sound is back at 0 and a one-shot one has
    // stopped, as soon as the last frame is mixed.
    if (s.playing && s.position >= s.frameCount) {
        s.position = 0;
        if (!s.loop) s.playing = false;
    }
}

// Pulls up to n frames of a stream into acc; at the source's end the stream
// stops and its end callback runs.
static void qxp_MixStream(QxpStream& st, float* acc, size_t n)
{
    int16_t buf[QXP_MIX_BLOCK * 2];
    size_t got = 0;
    bool ended = false;
    while (got < n) {
        size_t r = st.pull(st.user, buf + got * 2, n - got);
        if (r == 0) {
            ended = true;
            break;
        }
        got += std::min(r, n - got);
    }
    for (size_t k = 0; k < got * 2; ++k) acc[k] += buf[k];
    if (ended) {
        st.playing = false;
        if (st.endCb) st.endCb(st.endUser);
    }
}

// Mixes frames into out (interleaved stereo); the lock is held.
static void qxp_Mix(int16_t* out, size_t frames)
{
    float acc[QXP_MIX_BLOCK * 2];
    const float lineScale = s_lineGain[QXP_LINE_MASTER] * s_lineGain[QXP_LINE_WAVE];
    while (frames > 0) {
        size_t n = std::min(frames, QXP_MIX_BLOCK);
        std::fill(acc, acc + n * 2, 0.0f);
        for (auto& e : s_sounds)
            if (e.second->playing) qxp_MixSound(*e.second, acc, n);
        for (auto& e : s_streams)
            if (e.second->playing) qxp_MixStream(*e.second, acc, n);
        for (size_t k = 0; k < n * 2; ++k) {
            long v = std::lrint(acc[k] * lineScale);
            out[k] = static_cast<int16_t>(std::clamp(v, -32768L, 32767L));
        }
        out += n * 2;
        frames -= n;
    }
}

// SDL's audio callback: one device buffer.
static void SDLCALL qxp_AudioCallback(void*, Uint8* stream, int len)
{
    std::lock_guard<std::recursive_mutex> guard(s_mixLock);
    qxp_Mix(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(len) / 4);
}

// Answers true when some source is playing; the lock is held.
static bool qxp_AnyPlaying()
{
    for (auto& e : s_sounds)
        if (e.second->playing) return true;
    for (auto& e : s_streams)
        if (e.second->playing) return true;
    return false;
}

// Brings the virtual output up to the counter's present reading; the lock is
// held. Without a device every call of the interface does this first, so the
// state it sees is the state "now".
static void qxp_VirtualAdvance()
{
    if (s_device || s_refs == 0) return;
    uint64_t now = qxp_QueryPerformanceCounter();
    uint64_t freq = qxp_QueryPerformanceFrequency();
    if (freq == 0) {
        s_virtBase = now;
        s_virtDone = 0;
        return;
    }
    // A new clock (a test's counter came or went) starts counting afresh.
    if (freq != s_virtFreq || now < s_virtBase) {
        s_virtBase = now;
        s_virtFreq = freq;
        s_virtDone = 0;
        return;
    }
    uint64_t d = now - s_virtBase;
    uint64_t target = (d / freq) * QXP_AUDIO_RATE + (d % freq) * QXP_AUDIO_RATE / freq;
    if (target <= s_virtDone) return;
    uint64_t todo = target - s_virtDone;
    s_virtDone = target;
    while (todo > 0 && qxp_AnyPlaying()) {
        size_t n = static_cast<size_t>(std::min<uint64_t>(todo, QXP_MIX_BLOCK));
        qxp_Mix(s_virtScratch.data(), n);
        todo -= n;
    }
}

// The virtual output's thread: keeps time running (and stream ends coming)
// while nobody calls in.
static void qxp_VirtualThread()
{
    while (s_virtualRun) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::lock_guard<std::recursive_mutex> guard(s_mixLock);
        qxp_VirtualAdvance();
    }
}

// Looks a sound up after bringing the virtual output up to date; the lock is held.
static QxpSound* qxp_FindSound(int sound)
{
    qxp_VirtualAdvance();
    auto it = s_sounds.find(sound);
    return it == s_sounds.end() ? nullptr : it->second;
}

// Looks a stream up after bringing the virtual output up to date; the lock is held.
static QxpStream* qxp_FindStream(int stream)
{
    qxp_VirtualAdvance();
    auto it = s_streams.find(stream);
    return it == s_streams.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------
// output

// Tries to open the SDL device; answers true when it plays.
static bool qxp_OpenDevice()
{
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        s_sdlAudioInit = true;
    }
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = QXP_AUDIO_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = QXP_AUDIO_CHANNELS;
    want.samples = QXP_MIX_BLOCK;
    want.callback = qxp_AudioCallback;
    SDL_AudioSpec have;
    // No allowed changes: SDL converts to the device's own format itself.
    s_deviceId = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (s_deviceId == 0) {
        if (s_sdlAudioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s_sdlAudioInit = false;
        return false;
    }
    return true;
}

bool qxp_AudioOpen()
{
    std::lock_guard<std::mutex> openGuard(s_openLock);
    {
        std::lock_guard<std::recursive_mutex> guard(s_mixLock);
        if (s_refs > 0) {
            ++s_refs;
            return s_device;
        }
    }
    bool device = qxp_OpenDevice();
    {
        std::lock_guard<std::recursive_mutex> guard(s_mixLock);
        s_refs = 1;
        s_device = device;
        if (!device) {
            s_virtScratch.assign(QXP_MIX_BLOCK * 2, 0);
            s_virtBase = qxp_QueryPerformanceCounter();
            s_virtFreq = qxp_QueryPerformanceFrequency();
            s_virtDone = 0;
        }
    }
    if (device) {
        SDL_PauseAudioDevice(s_deviceId, 0);
    } else {
        s_virtualRun = true;
        s_virtualThread = std::thread(qxp_VirtualThread);
    }
    return device;
}

void qxp_AudioClose()
{
    std::lock_guard<std::mutex> openGuard(s_openLock);
    bool device;
    {
        std::lock_guard<std::recursive_mutex> guard(s_mixLock);
        if (s_refs == 0) return;
        if (--s_refs > 0) return;
        device = s_device;
    }
    // Stop whatever mixes, without holding the mixer lock it may wait for.
    if (device) {
        SDL_CloseAudioDevice(s_deviceId);
        s_deviceId = 0;
        if (s_sdlAudioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s_sdlAudioInit = false;
    } else {
        s_virtualRun = false;
        if (s_virtualThread.joinable()) s_virtualThread.join();
    }
    std::lock_guard<std::recursive_mutex> guard(s_mixLock);
    s_device = false;
    for (auto& e : s_sounds) delete e.second;
    for (auto& e : s_streams) delete e.second;
    s_sounds.clear();
    s_streams.clear();
}

bool qxp_AudioHasDevice()
{
    std::lock_guard<std::recursive_mutex> guard(s_mixLock);
    return s_refs > 0 && s_device;
}

bool qxp_AudioIsOpen()
{
    std::lock_guard<std::recursive_mutex> guard(s_mixLock);
    return s_refs > 0;
}

void qxp_AudioLock()
{
    s_mixLock.lock();
}

void qxp_AudioUnlock()
{
    s_mixLock.unlock();
}

// ---------------------------------------------------------------------------
// sound buffers

int qxp_SoundCreate(const int16_t* stereoFrames, size_t frameCount)
{
    if (frameCount == 0) return 0;
    QxpSound* s = new QxpSound;
    if (stereoFrames)
        s->samples.assign(stereoFrames, stereoFrames + frameCount * 2);
    else
        s->samples.assign(frameCount * 2, 0);
    s->frameCount = frameCount;
    std::lock_guard<std::recursive_mutex> guard(s_mixLock);
    if (s_refs == 0) {
        delete s;
        return 0;
    }
    int h = s_nextHandle++;
    s_sounds[h] = s;
    return h;
}

void qxp_SoundDestroy(int sound)
{
    std::lock_guard<std::recursive_mutex> guard(s_mixLock);
    auto it = s_sounds.find(sound);
    if (it == s_sounds.end()) return;
    delete it->second;
    s_sounds.erase(it);
}

bool qxp_SoundWrite(int sound, size_t frame, const int16_t* stereoFrames, size_t frameCount)
{
    std::lock_guard<std::recursive_mutex> guard(s_mixLock);
    QxpSound* s = qxp_FindSound(sound);
    if (!s || !stereoFrames || frame >= s->frameCount) return false;
    size_t n = std::min(frameCount, s->frameCount - frame);
    std::copy(stereoFrames, stereoFrames + n * 2, s->samples.begin() + frame * 2);
    return true;
}

bool qxp_SoundExists(int sound)
{
    std::lock_guard<std::recursive_mutex> guard(s_mixLock);
    return qxp_FindSound(sound) != nullptr;
}

void qxp_SoundPlay(int sound, bool loop)
{
    std::lock_guard<std::recursive_mutex> guard(s_mixLock);
    if (QxpSound* s = qxp_FindSound(sound)) {
        s->loop = loop;
        s->playing = true;
    }
}

void qxp_SoundStop(int sound)
{
    std::lock_guard<std::recursive_mutex> guard(s_mixLock);
    if (QxpSound* s = qxp_FindSound(sound)) s->playing = false;
}

void qxp_SoundSetPosition(int sound, size_t frame)
{
    std::lock_guard<std::recursive_mutex> guard(s_mixLock);
    if (QxpSound* s = qxp_FindSound(sound)) s->position = std::min(frame, s->frameCount);
}

size_t qxp_SoundGetPosition(int sound)
{
    std::lock_guard<std::recursive_mutex> guard(s_mixLock);
    QxpSound* s = qxp_FindSound(sound);
    return s ? s->position : 0;
}

void qxp_SoundSetVolume(int sound, int hundredthsDb)
{
    std::lock_guard<std::recursive_mutex> guard(s_mixLock);
    if (QxpSound* s = qxp_FindSound(sound)) {
        s->volume = std::clamp(hundredthsDb, -10000, 0);
        s->gain = qxp_GainOf(s->volume);
    }
}

int qxp_SoundGetVolume(int sound)
{
    std::lock_guard<std::recursive_mutex> guard(s_mixLock);
    QxpSound* s = qxp_FindSound(sound);
    return s ? s->volume : 0;
}

bool qxp_SoundIsPlaying(int sound)
{
    std::lock_guard<std::recursive_mutex> guard(s_mixLock);
    QxpSound* s = qxp_FindSound(sound);
    return s && s->playing;
}

// ---------------------------------------------------------------------------
// streams

int qxp_StreamCreate(qxp_StreamPull pull, void* user)
{
    if (!pull) return 0;
    std::lock_guard<std::recursive_mutex> guard(s_mixLock);
    if (s_refs == 0) return 0;
    QxpStream* st = new QxpStream;
    st->pull = pull;
    st->user = user;
    int h = s_nextHandle++;
    s_streams[h] = st;
    return h;
}

void qxp_StreamDestroy(int stream)
{
    std::lock_guard<std::recursive_mutex> guard(s_mixLock);
    auto it = s_streams.find(stream);
    if (it == s_streams.end()) return;
    delete it->second;
    s_streams.erase(it);
}

void qxp_StreamPlay(int stream)
{
    std::lock_guard<std::recursive_mutex> guard(s_mixLock);
    if (QxpStream* st = qxp_FindStream(stream)) st->playing = true;
}

void qxp_StreamStop(int stream)
{
    std::lock_guard<std::recursive_mutex> guard(s_mixLock);
    if (QxpStream* st = qxp_FindStream(stream)) st->playing = false;
}

bool qxp_StreamIsPlaying(int stream)
{
    std::lock_guard<std::recursive_mutex> guard(s_mixLock);
    QxpStream* st = qxp_FindStream(stream);
    return st && st->playing;
}

void qxp_StreamSetEndCallback(int stream, qxp_StreamEnd cb, void* user)
{
    std::lock_guard<std::recursive_mutex> guard(s_mixLock);
    if (QxpStream* st = qxp_FindStream(stream)) {
        st->endCb = cb;
        st->endUser = user;
    }
}

// ---------------------------------------------------------------------------
// line gains

void qxp_AudioSetLineGain(int line, float gain0to1)
{
    if (line < 0 || line >= QXP_LINE_COUNT) return;
    if (!(gain0to1 >= 0.0f)) gain0to1 = 0.0f;   // also NaN
    std::lock_guard<std::recursive_mutex> guard(s_mixLock);
    qxp_VirtualAdvance();
    s_lineGain[line] = std::min(gain0to1, 1.0f);
}

float qxp_AudioGetLineGain(int line)
{
    if (line < 0 || line >= QXP_LINE_COUNT) return 0.0f;
    std::lock_guard<std::recursive_mutex> guard(s_mixLock);
    return s_lineGain[line];
}
