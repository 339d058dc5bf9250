// his_fuzz.cpp: the recorded-input (".his") reader on any bytes.
//
// Loads the input as a recording, then plays it back whole as a
// demonstration does (at most the playback's frame limit).
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "InputHistory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Some inputs are padded with zero bytes past the size the byte reader maps.
    const char* path = qxf_InputFileSome(data, size, QXF_MAPPED_SIZE, 0);
    CInputHistory history;
    history.Load(path);
    history.Rewind();
    uint8_t sample[6] = { 0 };
    while (history.GetNext(sample) != 0) {
    }
    return 0;
}
