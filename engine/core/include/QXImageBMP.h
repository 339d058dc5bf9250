// QXImageBMP.h: uncompressed bottom-up BMP files of 8 (palette) or 24 bits.
//
// Every BMP becomes RGBA with alpha 255, rows in file order. Other bit
// counts, compressed and top-down files are refused with a load code.
#ifndef QX_IMAGEBMP_H
#define QX_IMAGEBMP_H

#include "QXImage2D.h"

#include <vector>

class CQXImageBMP : public CQXImage2D {
public:
    CQXImageBMP();
    virtual ~CQXImageBMP();

    // Decodes a BMP file: a load code.
    virtual int Load(const char* path);

    std::vector<uint8_t> m_palette;   // B, G, R, reserved per colour of the last file
    std::vector<uint8_t> m_row;       // one file row while it is decoded
    uint32_t m_colorCount;            // palette entries
};

#endif
