// qx3dEffect.h: the overlay effects library; includes every public header.
#ifndef QX3D_EFFECT_H
#define QX3D_EFFECT_H

#include "QXEffect.h"
#include "QXEffDraw2D.h"
#include "QXEffDraw25D.h"
#include "QXEffDraw3D.h"
#include "QXEffFade.h"
#include "QXEffLine.h"
#include "QXEffSmoke.h"
#include "QXEffMiniMap.h"
#include "QXAniFrames.h"
#include "QXAniFramesFile.h"
#include "QXEffAni.h"

#endif
