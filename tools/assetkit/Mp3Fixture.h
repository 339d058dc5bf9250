// Mp3Fixture.h: MP3 test files made at test time.
//
// The samples are handed to the `lame` encoder as raw 16-bit PCM; lame
// records its delay and padding in the file, so the music decoder gives back
// exactly the number of frames that went in (at the same rate).
#ifndef QX_TEST_MP3FIXTURE_H
#define QX_TEST_MP3FIXTURE_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Interleaved samples of a sine tone: frames x channels values.
std::vector<int16_t> qxt_ToneSamples(size_t frames, int channels, double hz, int rate, int16_t amplitude);

// Encodes interleaved samples (channels 1 or 2, rate in Hz) into an MP3 at
// path, making the directories on the way. Answers false when lame is
// missing or fails.
bool qxt_WriteMp3(const std::string& path, const std::vector<int16_t>& samples, int channels, int rate);

// An ID3v2.3 tag (to be put in front of an MP3's first frame) holding one
// text frame of each given {id, text} pair (ids of four letters, "TIT2",
// "TPE1", ...), then padding bytes of 0. Its size field is a syncsafe
// integer, as decoders expect.
std::string qxt_Id3v2Tag(const std::vector<std::pair<std::string, std::string>>& frames, size_t padding);

#endif
