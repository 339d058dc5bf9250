// Mp3Fixture.h: MP3 test files made at test time.
//
// The samples are handed to the `lame` encoder as raw 16-bit PCM; lame
// records its delay and padding in the file, so the music decoder gives back
// exactly the number of frames that went in (at the same rate).
#ifndef QX_TEST_MP3FIXTURE_H
#define QX_TEST_MP3FIXTURE_H

#include <cstdint>
#include <string>
#include <vector>

// Interleaved samples of a sine tone: frames x channels values.
std::vector<int16_t> qxt_ToneSamples(size_t frames, int channels, double hz, int rate, int16_t amplitude);

// Encodes interleaved samples (channels 1 or 2, rate in Hz) into an MP3 at
// path, making the directories on the way. Answers false when lame is
// missing or fails.
bool qxt_WriteMp3(const std::string& path, const std::vector<int16_t>& samples, int channels, int rate);

#endif
