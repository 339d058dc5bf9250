// WavWriter.h: RIFF WAVE test files, well-formed or damaged on purpose.
//
// A WAV is "RIFF" <size> "WAVE" followed by chunks; the writer lays out a
// "fmt " chunk and a "data" chunk and lets a test change every size and id
// the readers check, add chunks of its own or leave chunks out.
#ifndef QX_TEST_WAVWRITER_H
#define QX_TEST_WAVWRITER_H

#include <cstdint>
#include <string>
#include <vector>

// How qxt_WavBytes lays out a file.
struct qxt_WavOptions {
    uint16_t formatTag = 1;          // 1 PCM
    uint16_t channels = 2;           // 1 or 2
    uint32_t rate = 22050;           // frames per second
    uint16_t bits = 16;              // bits per sample
    int blockAlign = -1;             // written block align; -1 computes channels * bits / 8
    uint32_t fmtSize = 16;           // declared "fmt " size; bytes past 16 are fmtExtra, then zeros
    std::string fmtExtra;            // bytes after the 16-byte record (e.g. a non-PCM extra size)
    int64_t declaredDataSize = -1;   // size in the "data" header; -1 is the real size
    bool writeFmt = true;            // leave out the "fmt " chunk when false
    bool writeData = true;           // leave out the "data" chunk when false
    bool dataFirst = false;          // write "data" before "fmt "
    std::string chunksBefore;        // whole chunks written before the first of the two
    std::string riffId = "RIFF";     // file id
    std::string formId = "WAVE";     // form type
    int64_t riffSize = -1;           // size in the "RIFF" header; -1 is the real size
};

// One chunk: id, little-endian size, body and a pad byte after an odd body.
std::string qxt_RiffChunk(const std::string& id, const std::string& body);

// A whole file around sampleBytes, laid out as options say.
std::string qxt_WavBytes(const qxt_WavOptions& options, const std::string& sampleBytes);

// A PCM file of interleaved 16-bit samples.
std::string qxt_Wav16(const std::vector<int16_t>& samples, int channels, uint32_t rate);

// A PCM file of interleaved unsigned 8-bit samples.
std::string qxt_Wav8(const std::vector<uint8_t>& samples, int channels, uint32_t rate);

// Interleaved 16-bit samples as little-endian bytes.
std::string qxt_SampleBytes16(const std::vector<int16_t>& samples);

#endif
