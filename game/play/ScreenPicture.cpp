// ScreenPicture.cpp: the screen pictures of the play objects and screens.
#include "ScreenPicture.h"

#include "QXEffDraw3D.h"
#include "QXGL.h"        // qx_PushMatrix, qx_PopMatrix
#include "QXModel.h"
#include "Services.h"        // g_pTextureData, g_pDraw3D

// ---- functions -------------------------------------------------------------

CQXModel* LoadScreenPicture(const char* path, int texInclude, int mtlAttr)
{
    CQXModel* model = new CQXModel;
    model->SetTextureClassData(g_pTextureData);
    model->LoadFile(path);
    if (texInclude == 0 || texInclude == 1)
        model->InitTexInclude((unsigned char)texInclude);
    if (mtlAttr == 0 || mtlAttr == 1)
        model->SetIsMtlAttr((unsigned char)mtlAttr);
    model->Init();
    return model;
}

// Screen mode turns model z up the screen and model y into it, so the
// depth is the translation's y.
void DrawScreenPicture(CQXModel* model, float x, float y, float depth)
{
    if (model == nullptr || g_pDraw3D == nullptr)
        return;
    g_pDraw3D->SetModeLock(0);
    qx_PushMatrix();
    g_pDraw3D->SetTranslate(x, depth, y);
    model->Draw();
    qx_PopMatrix();
    g_pDraw3D->SetModeUnLock(0);
}
