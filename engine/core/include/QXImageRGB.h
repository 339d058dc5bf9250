// QXImageRGB.h: SGI image files (".rgb"), verbatim or run-length rows.
//
// One to four or more channels of one byte; the result is always RGBA:
// grey (g, g, g, 255), grey and alpha (g, g, g, a), RGB (r, g, b, 255) or
// the first four channels.
#ifndef QX_IMAGERGB_H
#define QX_IMAGERGB_H

#include "QXImage2D.h"

class CQXImageRGB : public CQXImage2D {
public:
    CQXImageRGB();
    virtual ~CQXImageRGB();

    // Decodes an SGI image file: a load code (a missing file is code 1,
    // like every other texture).
    virtual int Load(const char* path);

private:
    // Load without the magic number's verdict; magic gets the file's magic
    // number once its header is read (it stays -1 before).
    int LoadRows(const char* path, int& magic);
};

#endif
