// qx3dUtils.h: the font library; includes every public header.
#ifndef QX3DUTILS_H
#define QX3DUTILS_H

#include "QXFont.h"
#include "QXFontEx.h"

#endif
