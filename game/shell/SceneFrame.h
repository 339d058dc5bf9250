// SceneFrame.h: the end frame and the placing of a front-end screen's
// pictures.
//
// The screens step their pictures one frame at a time and take a frame past
// the picture's end frame as the end of its animation. A picture whose file
// was missing or damaged is an empty model; its end frame counts as 0, so
// its screen runs on and ends. Within one lock of the sprite camera
// (g_pDraw3D) a screen places several pictures, each inside its own matrix
// push and pop.
#ifndef SCENE_FRAME_H
#define SCENE_FRAME_H

#include "GameFlow.h"   // g_pDraw3D

#include "QXEffDraw3D.h"
#include "QXGL.h"   // qx_PushMatrix, qx_PopMatrix
#include "QXModel.h"

#include <cstdint>

// ---- functions -----------------------------------------------------------

// The end frame of a picture: 0 for none or for an end frame below 0.
inline uint32_t PictureLength(const CQXModel* model)
{
    if (!model) return 0;
    const int length = model->GetLength();
    return length > 0 ? static_cast<uint32_t>(length) : 0;
}

// With the sprite camera locked: the picture at (x, depth, y) of the camera
// (in screen mode x and y are pixels from the lower-left corner), drawn at
// its current frame and skin inside its own matrix push and pop.
inline void DrawLockedPicture(CQXModel* model, float x, float depth, float y)
{
    if (!model) return;
    qx_PushMatrix();
    g_pDraw3D->SetTranslate(x, depth, y);
    model->Draw();
    qx_PopMatrix();
}

#endif
