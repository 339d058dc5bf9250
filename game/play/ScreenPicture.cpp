// ScreenPicture.cpp: the screen pictures of the play objects and screens.
#include "ScreenPicture.h"

#include <GL/gl.h>

#include "QXEffDraw3D.h"
#include "QXGL.h"   // qx_PushMatrix, qx_PopMatrix
#include "QXModel.h"
#include "Services.h"   // g_pTextureData, g_pDraw3D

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

// Open runs (BeginScreenPictures without its EndScreenPictures); the
// screen mode is entered by the first and left by the last.
static int s_nScreenRuns = 0;

// What a picture's drawing changes of the attribute groups the screen mode
// pushes (enable, colour buffer, texture) and does not put back itself:
// culling (on for the draw, off around two-sided materials), 2D texturing
// (off around untextured materials, on after), the texture binding and the
// texture environment of the material and skin lists. Blending, the alpha
// test, the depth test and the colour buffer's settings are never touched
// by a model's drawing; the colour, the material and the client arrays are
// outside those groups and stay as the drawing leaves them either way.
struct PictureState {
    GLboolean cull, texturing;
    GLint texture, env;
};

static PictureState TakePictureState()
{
    PictureState s;
    s.cull = glIsEnabled(GL_CULL_FACE);
    s.texturing = glIsEnabled(GL_TEXTURE_2D);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &s.env);
    return s;
}

// Only what differs is set, so GL has nothing new to take up after a
// picture that changed nothing.
static void PutBackPictureState(const PictureState& s)
{
    const PictureState now = TakePictureState();
    if (now.cull != s.cull) {
        if (s.cull) glEnable(GL_CULL_FACE);
        else glDisable(GL_CULL_FACE);
    }
    if (now.texturing != s.texturing) {
        if (s.texturing) glEnable(GL_TEXTURE_2D);
        else glDisable(GL_TEXTURE_2D);
    }
    if (now.texture != s.texture) glBindTexture(GL_TEXTURE_2D, (GLuint)s.texture);
    if (now.env != s.env) glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, s.env);
}

void BeginScreenPictures()
{
    if (g_pDraw3D == nullptr || qx_GetBatchedDrawing() == 0)
        return;
    if (s_nScreenRuns++ == 0)
        g_pDraw3D->SetScreenRunLock();
}

void EndScreenPictures()
{
    if (s_nScreenRuns == 0)
        return;
    if (--s_nScreenRuns == 0 && g_pDraw3D != nullptr)
        g_pDraw3D->SetScreenRunUnLock();
}

int ScreenPicturesOpen()
{
    return s_nScreenRuns > 0 ? 1 : 0;
}

void PauseScreenPictures()
{
    if (s_nScreenRuns > 0 && g_pDraw3D != nullptr)
        g_pDraw3D->SetScreenRunUnLock();
}

void ResumeScreenPictures()
{
    if (s_nScreenRuns > 0 && g_pDraw3D != nullptr)
        g_pDraw3D->SetScreenRunLock();
}

// Screen mode turns model z up the screen and model y into it, so the
// depth is the translation's y. In a run only the picture's place and what
// its drawing changes are set and put back; lighting is off for the whole
// run (the run's caller turns it off).
void DrawScreenPicture(CQXModel* model, float x, float y, float depth)
{
    if (model == nullptr || g_pDraw3D == nullptr)
        return;
    if (s_nScreenRuns > 0) {
        const PictureState before = TakePictureState();
        qx_PushMatrix();
        g_pDraw3D->SetTranslate(x, depth, y);
        model->Draw();
        qx_PopMatrix();
        PutBackPictureState(before);
        return;
    }
    g_pDraw3D->SetModeLock(0);
    qx_PushMatrix();
    g_pDraw3D->SetTranslate(x, depth, y);
    model->Draw();
    qx_PopMatrix();
    g_pDraw3D->SetModeUnLock(0);
}
