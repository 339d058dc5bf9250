// FuzzInput.h: hands a fuzz input to a reader that opens files by path.
//
// Every file reader of the engine takes a path, so each input is written
// whole to one in-memory file of the process (no disk write per input) and
// the reader is given that file's path. Readers that derive their file's
// name from another file's get a real file of that name instead.
#ifndef QX_FUZZ_INPUT_H
#define QX_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>

// Writes the input to the process's input file and answers its path;
// aborts when the file cannot be written (the run could prove nothing).
const char* qxf_InputFile(const uint8_t* data, size_t size);

// Writes the input to a file of this name in the working directory, for
// readers that find their file beside another one (a map's visibility
// file, a model's skin file, the settings file); aborts when it cannot.
void qxf_WriteFile(const char* name, const uint8_t* data, size_t size);

#endif
