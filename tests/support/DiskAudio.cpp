// DiskAudio.cpp: SDL's disk audio driver as a capture of the mixed output.
#include "DiskAudio.h"

#include "PlatformAudio.h"   // qxp_AudioSetLineGain
#include "TempDir.h"         // qxt_ReadFile

#include <cstdlib>   // setenv
#include <cstring>

// ---------------------------------------------------------------------------
// functions

void qxt_UseDiskAudio(const std::string& file)
{
    // The last argument 1 makes setenv replace a value already in the environment, so the test's
    // choice of driver wins over the caller's.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
}

void qxt_UseNoAudioDriver()
{
    setenv("SDL_AUDIODRIVER", "none", 1);
}

void qxt_RestoreLineGains()
{
    for (int line = 0; line < QXP_LINE_COUNT; line++)
        qxp_AudioSetLineGain(line, 1.0f);
}

std::vector<int16_t> qxt_ReadDiskAudio(const std::string& file)
{
    std::string bytes;
    std::vector<int16_t> samples;
    // An unreadable file gives an empty result, the same as a capture with nothing in it.
    if (!qxt_ReadFile(file, bytes)) return samples;
    // A frame is 4 bytes, two 16-bit samples, and the integer division drops a frame cut short at
    // the end: 10 bytes give 4 samples, and 8 bytes are copied.
    samples.resize(bytes.size() / 4 * 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

std::vector<int16_t> qxt_AudibleFrames(const std::vector<int16_t>& samples)
{
    std::vector<int16_t> out;
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
        // A frame is dropped only when both channels are zero, so left and right stay paired.
        if (samples[i] == 0 && samples[i + 1] == 0) continue;
        out.push_back(samples[i]);
        out.push_back(samples[i + 1]);
    }
    return out;
}

size_t qxt_AudibleRuns(const std::vector<int16_t>& samples)
{
    size_t runs = 0;
    bool in = false;
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
        bool audible = samples[i] != 0 || samples[i + 1] != 0;
        // Only the step from silence to sound counts: silent, loud, loud, silent, loud makes 2
        // runs.
        if (audible && !in) ++runs;
        in = audible;
    }
    return runs;
}
