// DemoKit.cpp: the tree path of a game path and the seeded generator.
#include "DemoKit.h"

std::string qxd_TreePath(const char* directory, const char* file)
{
    // No separator is added between the parts, so the directory must end in its own; null counts
    // as empty.
    std::string path = std::string(directory != nullptr ? directory : "") + (file != nullptr ? file : "");
    for (char& c : path) {
        if (c == '\\') c = '/';
        else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return path;
}

uint32_t qxd_Rng::Next()
{
    state = state * 1103515245u + 12345u;
    return (state >> 8) & 0xFFFFFFu;
}

int qxd_Rng::Below(int n)
{
    // With n at 0 or less nothing is drawn, so the stream does not advance.
    return n > 0 ? static_cast<int>(Next() % static_cast<uint32_t>(n)) : 0;
}

int qxd_Rng::Range(int low, int high)
{
    return high <= low ? low : low + Below(high - low);
}

float qxd_Rng::Unit()
{
    // A float holds 24 bits exactly, so the largest answer, 16777215 / 16777216, is not rounded up
    // to 1.
    return static_cast<float>(Next()) / 16777216.0f;
}

float qxd_Rng::Signed()
{
    return Unit() * 2.0f - 1.0f;
}

float qxd_Rng::Between(float low, float high)
{
    return low + (high - low) * Unit();
}
