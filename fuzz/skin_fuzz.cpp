// skin_fuzz.cpp: the skin file reader on any bytes.
//
// The input is the ".skin" file beside a model of two textured materials;
// each input loads the model afresh (which reads its skin file), with the
// shared texture cache for inputs of even size and without one for odd
// sizes, then chooses every skin it got. Textures the skins name are looked
// for under the working directory, where there are none: each falls back
// to the placeholder (no GL context is current, so GL calls do nothing).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "ChunkWriter.h"
#include "FuzzInput.h"
#include "QXModel.h"
#include "QXTextureData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ChunkWriter w;
    w.scene("taxi");
    w.mesh("car").geometry({ 0, 0, 0, 1, 0, 0, 0, 1, 0 }, { 0, 1, 2 }).mtlList({ 0 });
    w.mesh("window").geometry({ 0, 0, 1, 1, 0, 1, 0, 1, 1 }, { 0, 1, 2 }).mtlListOne(1);
    w.material("body").texture("maps\\body.tga");
    w.material("glass").texture("glass.tga");
    if (!w.save("taxi.qx3")) {
        std::fprintf(stderr, "cannot write taxi.qx3\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Some inputs are padded with blanks past the size the byte reader maps.
    qxf_WriteFileSome("taxi.skin", data, size, QXF_MAPPED_SIZE, ' ');
    CQXTextureData cache;
    CQXModel model;
    model.SetTextureClassData(size % 2 == 0 ? &cache : nullptr);
    if (!model.LoadFile("taxi.qx3"))
        return 0;
    model.InitTexInclude(0);
    model.SetIsMtlAttr(0);
    model.Init();
    for (unsigned short i = 0; i <= model.GetTextureNum(); i++)
        model.SetTexture(i);
    return 0;
}
