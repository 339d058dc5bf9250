// qx3dModel.h: the model library; includes every public header.
#ifndef QX3D_MODEL_H
#define QX3D_MODEL_H

#include "Quaxvale3D.h"
#include "ModelSkin.h"
#include "QXRender.h"
#include "QXModel.h"
#include "QXModelPlane.h"
#include "QXOptControl.h"

#endif
