// DiskAudio.h: the audio output captured to a file.
//
// SDL's disk audio driver writes every mixed frame (22050 Hz, stereo,
// 16-bit) to a file, as fast as it can with no delay, so a test can check
// what was played without a sound card. Call the set-up before the output
// is opened.
#ifndef QX_TEST_DISKAUDIO_H
#define QX_TEST_DISKAUDIO_H

#include <cstdint>
#include <string>
#include <vector>

// Sends the next opened audio output to file (SDL's disk driver, no delay).
void qxt_UseDiskAudio(const std::string& file);

// Makes the next audio open find no driver, so the output has no device.
void qxt_UseNoAudioDriver();

// Puts every mixer line back at full gain, as a process finds them (the
// lines are the process's; a test that changes them puts them back).
void qxt_RestoreLineGains();

// The interleaved stereo samples written to a disk audio file.
std::vector<int16_t> qxt_ReadDiskAudio(const std::string& file);

// The frames that are not silence (some channel non-zero), in order, as
// interleaved samples: what was heard, with the pauses taken out.
std::vector<int16_t> qxt_AudibleFrames(const std::vector<int16_t>& samples);

// Number of separate audible stretches (runs of non-silent frames).
size_t qxt_AudibleRuns(const std::vector<int16_t>& samples);

#endif
