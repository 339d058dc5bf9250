// QXImageJPG.h: JPEG files through libjpeg.
//
// Colour files give RGB (3 channels), four-component files their four
// components; grey files are widened to RGB. Rows end up bottom-up like
// those of every other format.
#ifndef QX_IMAGEJPG_H
#define QX_IMAGEJPG_H

#include "QXImage2D.h"

class CQXImageJPG : public CQXImage2D {
public:
    CQXImageJPG();
    virtual ~CQXImageJPG();

    // Decodes a JPEG file: 0 loaded, 1 not found, 4 a component count that
    // cannot be shown, 5 a damaged file or out of memory.
    virtual int Load(const char* path);
};

#endif
