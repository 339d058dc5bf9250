// FuzzInput.cpp: the input file of a fuzz target, an anonymous in-memory
// file reached through the process's descriptor directory.
#include "FuzzInput.h"

#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>   // memfd_create
#include <unistd.h>

// Stops the run: without its input file a fuzz target tests nothing.
static void Fail(const char* what)
{
    std::perror(what);
    std::abort();
}

// Replaces the file's contents with this input.
const char* qxf_InputFile(const uint8_t* data, size_t size)
{
    static int fd = -1;
    static char path[64];
    if (fd < 0) {
        fd = memfd_create("fuzz-input", 0);
        if (fd < 0)
            Fail("memfd_create");
        std::snprintf(path, sizeof(path), "/proc/self/fd/%d", fd);
    }
    if (ftruncate(fd, 0) != 0)
        Fail("ftruncate");
    size_t done = 0;
    while (done < size) {
        ssize_t n = pwrite(fd, data + done, size - done, (off_t)done);
        if (n <= 0)
            Fail("pwrite");
        done += (size_t)n;
    }
    return path;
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
