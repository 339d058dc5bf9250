// cam_fuzz.cpp: the camera script reader on any bytes.
//
// Loads the input as a camera script file, then walks every script it kept
// from its first key to its end (each walk bounded by the script's keys), as
// the play scene does.
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "QXCameraWalk.h"
#include "QXVector.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Some inputs are padded with blanks past the size the byte reader maps.
    const char* path = qxf_InputFileSome(data, size, QXF_MAPPED_SIZE, ' ');
    CQXCameraWalk walk;
    walk.Load(path);
    for (int i = 0; i < walk.m_iCameraNum; i++) {
        walk.SetCameraIndex(i);
        walk.ClearSetting();
        CQXVector position(1, 2, 3), target(4, 5, 6);
        walk.RenderBegin(&position, &target);
        const int steps = walk.m_pScript[i].keyNum + 2;
        for (int s = 0; s < steps && walk.RenderProcess(&position, &target) == 0; s++) {
        }
    }
    return 0;
}
