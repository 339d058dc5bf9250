// FuzzInput.h: hands a fuzz input to a reader that opens files by path.
//
// Every file reader of the engine takes a path, so each input is written
// whole to one in-memory file of the process (no disk write per input) and
// the reader is given that file's path.
#ifndef QX_FUZZ_INPUT_H
#define QX_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>

// Writes the input to the process's input file and answers its path;
// aborts when the file cannot be written (the run could prove nothing).
const char* qxf_InputFile(const uint8_t* data, size_t size);

#endif
