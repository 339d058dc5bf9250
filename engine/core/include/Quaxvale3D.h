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

#endif
