// wav_fuzz.cpp: the WAV reader on any bytes.
//
// Opens the input as a WAV file and, as the sound library loads a clip,
// reads its sample data whole and converts it to the output format; then
// rewinds it, released and reopened, and reads it again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzInput.h"
#include "WaveReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* path = qxf_InputFile(data, size);
    CWaveReader reader;
    if (!reader.Open(path))
        return 0;
    reader.IsDataTruncated();
    const uint32_t bytes = reader.GetSize();
    std::vector<uint8_t> samples(bytes > 0 ? bytes : 1);
    const uint32_t got = reader.Read(samples.data(), bytes);
    if (reader.IsConvertible() && reader.GetOutputFrames(got) > 0) {
        std::vector<int16_t> frames;
        reader.ConvertToOutput(samples.data(), got, frames);
    }
    reader.ReleaseFile();
    if (reader.ResetFile())
        reader.Read(samples.data(), bytes / 2 + 1 < bytes ? bytes / 2 + 1 : bytes);
    return 0;
}
