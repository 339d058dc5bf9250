// qx3dMap.h: the scene-map library; includes every public header.
#ifndef QX3D_MAP_H
#define QX3D_MAP_H

#include "QXCameraWalk.h"
#include "QXOption.h"
#include "QXObjControl.h"
#include "QXRenderMap.h"
#include "QXSceneMap.h"
#include "QXMspMap.h"
#include "QXSectorMap.h"
#include "QXMdnModelLoader.h"
#include "QXMdnLoader.h"
#include "QXModelControl.h"

#endif
