// opt_fuzz.cpp: the placement file reader on any bytes.
//
// Each input is loaded twice into one object, so the second load's
// appending to the records of the first is reached too.
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "QXOpt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Some inputs are padded past the size the byte reader maps.
    const char* path = size % 3 == 2 ? qxf_InputFilePadded(data, size, QXF_MAPPED_SIZE, true)
                                     : qxf_InputFile(data, size);
    CQXOpt opt;
    opt.LoadFile(path);
    opt.LoadFile(path);
    return 0;
}
