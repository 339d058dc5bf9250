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
    const char* path = qxf_InputFile(data, size);
    CInputHistory history;
    history.Load(path);
    history.Rewind();
    uint8_t sample[6] = { 0 };
    while (history.GetNext(sample) != 0) {
    }
    return 0;
}
