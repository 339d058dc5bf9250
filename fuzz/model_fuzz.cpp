// model_fuzz.cpp: a QX3 model as the game runs it, on any bytes.
//
// The input is loaded as a model and set up whatever the load answered (the
// game does the same), then played in each of the six play modes at a few
// running times, and drawn at each step on the GL context (its shadow, then
// the model, through both drawing paths, at both LOD levels and with each
// skin), and its collision planes are built and asked about a segment, as
// the props do. The shared texture cache is used for inputs of even size;
// one input in three is padded past 64 KiB, so the byte reader maps it.
// Textures the input names are looked for under the working directory's
// "Image" directory, where there are none: each falls back to the
// placeholder.
#include <cstddef>
#include <cstdint>

#include <GL/gl.h>

#include "FuzzGL.h"
#include "FuzzInput.h"
#include "qx3dModel.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qxf_OpenGL();
    init_math();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* path = size % 3 == 2 ? qxf_InputFilePadded(data, size, QXF_MAPPED_SIZE, true)
                                     : qxf_InputFile(data, size);
    CQXTextureData cache;
    {
        CQXModel model;
        model.SetTextureClassData(size % 2 == 0 ? &cache : nullptr);
        model.LoadFile(path);
        model.InitTexInclude(size % 5 == 0 ? 1 : 0);
        model.SetIsMtlAttr(0);
        model.Init();
        model.SetInitTransform(30.0f, 0.5f);

        short start = 0, end = 0, step = 0;
        _MODEL_FRAME_ mode = QX_FRAME_LOOP;
        model.Get(start, end, step, mode);
        static const unsigned long kTimes[] = { 0, 3, 1000 };
        for (int m = 0; m <= (int)QX_FRAME_ONCE_PINGPONG; m++) {
            model.Set(start, end, step, (_MODEL_FRAME_)m);
            for (unsigned long t : kTimes) {
                model.DrawProcess(t);
                model.SetRenderType((t & 1) != 0 ? QX_RENDER_VERTFACE : QX_RENDER_VARRAY_EXT);
                model.SetLodLevel((unsigned char)(m & 1));
                model.SetTexture((unsigned short)(t % 3));
                model.DrawShadow(CQXVector(1, 2, 10), 15.0f);
                model.Draw();
            }
        }
        // A frame far past the play range, drawn as the screens do.
        model.m_uiCurFrame = 0xFFFFFFF0u;
        model.Draw((short)0);
        model.m_uiCurFrame = 0x7FFF;
        model.Draw((short)1);

        CQXModelPlane planes;
        planes.CreateModel(&model, CQXVector(5, 5, 0), CQXVector(0, 0, 90));
        CQXVector a(-10, 5, 1), b(20, 5, 1);
        planes.CheckCollision(a, b);
        planes.UpdateModel(&model, CQXVector(0, 0, 0), CQXVector(0, 0, 0));
        planes.CheckCollisionSub(CQXVector(0, -10, 0.5f), CQXVector(0, 10, 0.5f));
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    return 0;
}
