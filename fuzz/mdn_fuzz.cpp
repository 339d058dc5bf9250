// mdn_fuzz.cpp: the MDN model list and placement list readers on any bytes.
//
// Reads the input as a model list (each entry's model file is loaded: the
// working directory holds "car.QX3", a small model, for entries that name
// it), then as a placement list, and binds the placements to the list's
// models with their collision planes, as a stage does.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "ChunkWriter.h"
#include "FuzzInput.h"
#include "QXMdnLoader.h"
#include "QXMdnModelLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ChunkWriter w;
    w.scene("car");
    w.mesh("CPV_body").geometry({ 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1 }, { 0, 1, 2, 1, 3, 2 }).mtlList({ 0 });
    w.material("paint");
    if (!w.save("car.QX3")) {
        std::fprintf(stderr, "cannot write car.QX3\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Some inputs are padded with blanks past the size the byte reader maps.
    const char* path = qxf_InputFileSome(data, size, QXF_MAPPED_SIZE, ' ');
    CQXMdnModelLoader models;
    models.Load(path);
    CQXMdnLoader placements;
    placements.Load(path);
    placements.CloneModelType(models.GetMdnModelList());
    return 0;
}
