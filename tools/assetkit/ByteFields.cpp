// ByteFields.cpp: little-endian field access in byte strings.
#include "ByteFields.h"

#include <cstring>

// Stores and fetches little-endian fields at any offset of a byte string. Wider fields pass
// through the single-byte functions, so growth on writing and zeros past the end on reading work
// byte by byte. Floats travel as their bit patterns through the 32-bit functions.
void qxt_PutU8(std::string& bytes, size_t offset, uint8_t v)
{
    if (bytes.size() < offset + 1) bytes.resize(offset + 1, '\0');
    bytes[offset] = static_cast<char>(v);
}

void qxt_PutU32(std::string& bytes, size_t offset, uint32_t v)
{
    for (int i = 0; i < 4; i++) qxt_PutU8(bytes, offset + i, static_cast<uint8_t>(v >> (8 * i)));
}

void qxt_PutF32(std::string& bytes, size_t offset, float v)
{
    qxt_PutU32(bytes, offset, qxt_FloatBits(v));
}

uint8_t qxt_GetU8(const std::string& bytes, size_t offset)
{
    return offset < bytes.size() ? static_cast<uint8_t>(bytes[offset]) : 0;
}

uint32_t qxt_GetU32(const std::string& bytes, size_t offset)
{
    uint32_t v = 0;
    // A field cut off by the end keeps its low bytes: 34 12 alone reads as 0x1234.
    for (int i = 0; i < 4; i++) v |= uint32_t(qxt_GetU8(bytes, offset + i)) << (8 * i);
    return v;
}

float qxt_GetF32(const std::string& bytes, size_t offset)
{
    return qxt_BitsFloat(qxt_GetU32(bytes, offset));
}

uint32_t qxt_FloatBits(float v)
{
    uint32_t bits;
    // Copies the representation without converting the value: 1.0f gives 0x3F800000.
    std::memcpy(&bits, &v, 4);
    return bits;
}

float qxt_BitsFloat(uint32_t bits)
{
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}
