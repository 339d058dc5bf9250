// Quaxvale3D.h: the engine core library; includes every public header.
#ifndef QUAXVALE3D_H
#define QUAXVALE3D_H

#include "QXMath.h"
#include "QXMathTable.h"
#include "QXVector.h"
#include "QXQuat.h"
#include "QXLine.h"
#include "QXPlane4f.h"
#include "QXMatrix.h"
#include "QXPlane.h"
#include "QXClip.h"
#include "QXGL.h"
#include "Fps.h"
#include "QXLog.h"
#include "QXImage.h"
#include "QXImage2D.h"
#include "QXImageTGA.h"
#include "QXImageBMP.h"
#include "QXImageRGB.h"
#include "QXImageJPG.h"
#include "QXTexture.h"
#include "QXTextureData.h"
#include "QXVertexData.h"

#endif
