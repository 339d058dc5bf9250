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

// Inputs shorter than this are padded up to it by the targets that pad
// (the byte reader maps files of 64 KiB and more instead of reading them).
const size_t QXF_MAPPED_SIZE = 64 * 1024;

// As qxf_InputFile, and an input shorter than minSize is followed by bytes
// up to that size, so the readers' branch for large files (they map files
// of 64 KiB and more instead of reading them) runs on small inputs too.
// For chunk files (chunk set) the padding is one chunk of an id no reader
// knows, which every walk skips whole; otherwise it is zero bytes.
const char* qxf_InputFilePadded(const uint8_t* data, size_t size, size_t minSize, bool chunk);

// As qxf_InputFile, and an input shorter than minSize is followed by fill
// bytes up to that size: blanks for text formats (the words stay the same
// words), zero bytes for formats whose files may carry bytes past their
// data. Only inputs whose size is 2 modulo 3 are padded, so both of the
// byte reader's branches (a small file read, a large one mapped) see every
// kind of input.
const char* qxf_InputFileSome(const uint8_t* data, size_t size, size_t minSize, uint8_t fill);

// Makes name in the working directory a link to the input file (once), for
// readers that judge a file by its name's ending or look for files beside
// it; answers name. Call after qxf_InputFile or qxf_InputFilePadded.
const char* qxf_InputLink(const char* name);

// Reads every byte of a decoded image's pixels (channels x width x height,
// one byte a pixel for alpha-only images), so the sanitizers see whether
// the reader made them all; aborts when an image of pixels has no buffer.
struct RGBImage_t;
unsigned qxf_ReadPixels(const RGBImage_t* image);

// Writes the input to a file of this name in the working directory, for
// readers that find their file beside another one (a map's visibility
// file, a model's skin file, the settings file); aborts when it cannot.
void qxf_WriteFile(const char* name, const uint8_t* data, size_t size);

// As qxf_WriteFile, padded as qxf_InputFileSome pads.
void qxf_WriteFileSome(const char* name, const uint8_t* data, size_t size, size_t minSize, uint8_t fill);

#endif
