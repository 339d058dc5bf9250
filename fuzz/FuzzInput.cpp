// FuzzInput.cpp: the input file of a fuzz target, an anonymous in-memory
// file reached through the process's descriptor directory.
#include "FuzzInput.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>   // memfd_create
#include <sys/stat.h>   // lstat
#include <unistd.h>     // ftruncate, pwrite, symlink

#include "QXImage.h"   // RGBImage_t

// Stops the run: without its input file a fuzz target tests nothing.
static void Fail(const char* what)
{
    std::perror(what);
    std::abort();
}

namespace {

int g_fd = -1;     // the input file
char g_path[64];   // its path through the descriptor directory

// Opens the input file once.
void OpenInput()
{
    if (g_fd >= 0)
        return;
    g_fd = memfd_create("fuzz-input", 0);
    if (g_fd < 0)
        Fail("memfd_create");
    std::snprintf(g_path, sizeof(g_path), "/proc/self/fd/%d", g_fd);
}

// Writes n bytes at offset.
void WriteAt(const uint8_t* data, size_t n, size_t offset)
{
    size_t done = 0;
    while (done < n) {
        ssize_t k = pwrite(g_fd, data + done, n - done, (off_t)(offset + done));
        if (k <= 0)
            Fail("pwrite");
        done += (size_t)k;
    }
}

// The largest input file a reader was given so far, kept in the file
// "largest-input" of the working directory for tools/run-fuzz to report
// (the corpus holds the inputs before their padding).
void NoteSize(size_t size)
{
    static size_t s_largest = 0;
    if (size <= s_largest)
        return;
    s_largest = size;
    if (FILE* f = std::fopen("largest-input", "w")) {
        std::fprintf(f, "%zu\n", size);
        std::fclose(f);
    }
}

}   // namespace

// Replaces the file's contents with this input.
const char* qxf_InputFile(const uint8_t* data, size_t size)
{
    NoteSize(size);
    OpenInput();
    if (ftruncate(g_fd, 0) != 0)
        Fail("ftruncate");
    WriteAt(data, size, 0);
    return g_path;
}

// The input, then the padding: a chunk head (id 0, the padding's length)
// when it is a chunk file and there is room for one; the file is extended
// with zero bytes for the rest.
const char* qxf_InputFilePadded(const uint8_t* data, size_t size, size_t minSize, bool chunk)
{
    qxf_InputFile(data, size);
    if (size >= minSize)
        return g_path;
    NoteSize(minSize);
    const size_t pad = minSize - size;
    if (chunk && pad >= 6) {
        const uint32_t length = (uint32_t)pad;
        const uint8_t head[6] = { 0, 0, (uint8_t)length, (uint8_t)(length >> 8), (uint8_t)(length >> 16),
                                  (uint8_t)(length >> 24) };
        WriteAt(head, sizeof(head), size);
    }
    if (ftruncate(g_fd, (off_t)minSize) != 0)
        Fail("ftruncate");
    return g_path;
}

// Pads with fill bytes, in blocks.
const char* qxf_InputFileSome(const uint8_t* data, size_t size, size_t minSize, uint8_t fill)
{
    qxf_InputFile(data, size);
    if (size % 3 != 2 || size >= minSize)
        return g_path;
    NoteSize(minSize);
    uint8_t block[4096];
    std::memset(block, fill, sizeof block);
    for (size_t at = size; at < minSize; at += sizeof block)
        WriteAt(block, minSize - at < sizeof block ? minSize - at : sizeof block, at);
    return g_path;
}

// The link is made once: its target, the descriptor, does not change.
const char* qxf_InputLink(const char* name)
{
    OpenInput();
    struct stat st;
    if (lstat(name, &st) != 0 && symlink(g_path, name) != 0)
        Fail(name);
    return name;
}

// Sums the bytes so the reads cannot be left out.
unsigned qxf_ReadPixels(const RGBImage_t* image)
{
    const size_t bytes = (size_t)image->width * image->height * (image->channels == 2 ? 1 : image->channels);
    if (bytes == 0)
        return 0;
    if (image->pixels == nullptr) {
        std::fprintf(stderr, "an image of %u x %u x %u has no pixels\n", image->width, image->height,
                     image->channels);
        std::abort();
    }
    unsigned sum = 0;
    for (size_t i = 0; i < bytes; i++)
        sum += image->pixels[i];
    return sum;
}

// Replaces the named file with this input.
void qxf_WriteFile(const char* name, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(name, "wb");
    if (f == nullptr)
        Fail(name);
    if ((size > 0 && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0)
        Fail(name);
}

// The input, then the padding, as one file of that name.
void qxf_WriteFileSome(const char* name, const uint8_t* data, size_t size, size_t minSize, uint8_t fill)
{
    FILE* f = std::fopen(name, "wb");
    if (f == nullptr)
        Fail(name);
    if (size > 0 && std::fwrite(data, 1, size, f) != size)
        Fail(name);
    NoteSize(size % 3 == 2 && size < minSize ? minSize : size);
    if (size % 3 == 2)
        for (size_t at = size; at < minSize; at++)
            if (std::fputc(fill, f) == EOF)
                Fail(name);
    if (std::fclose(f) != 0)
        Fail(name);
}
