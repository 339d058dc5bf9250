// QXImageTGA.h: uncompressed true-colour and grey TGA files.
//
// 32 bits give RGBA, 24 bits RGB and 8 bits an alpha-only image; width and
// height must be powers of two from 2 to 1024. Rows are taken in file order.
#ifndef QX_IMAGETGA_H
#define QX_IMAGETGA_H

#include "QXImage2D.h"

class CQXImageTGA : public CQXImage2D {
public:
    CQXImageTGA();
    virtual ~CQXImageTGA();

    // Decodes a TGA file (opened read only): a load code.
    virtual int Load(const char* path);

    unsigned short m_channels;   // channel code of the last file: 4, 3 or 2
};

#endif
