// ByteFields.h: little-endian fields put into and taken from a byte string
// at given offsets, for tests that lay out or inspect fixed-layout files
// (such as the settings file) field by field.
#ifndef QX_TEST_BYTEFIELDS_H
#define QX_TEST_BYTEFIELDS_H

#include <cstdint>
#include <string>

// Writes v at offset, growing bytes with zeros when it is shorter.
void qxt_PutU8(std::string& bytes, size_t offset, uint8_t v);
void qxt_PutU32(std::string& bytes, size_t offset, uint32_t v);
void qxt_PutF32(std::string& bytes, size_t offset, float v);

// Reads the field at offset (0 for the bytes that are not there).
uint8_t qxt_GetU8(const std::string& bytes, size_t offset);
uint32_t qxt_GetU32(const std::string& bytes, size_t offset);
float qxt_GetF32(const std::string& bytes, size_t offset);

// The bits of a float and the float of some bits.
uint32_t qxt_FloatBits(float v);
float qxt_BitsFloat(uint32_t bits);

#endif
