// scenemap_fuzz.cpp: a city map as the game runs it, on any bytes.
//
// The input is the map file "scene.map" (a link to the input) beside the
// visibility file "scene.bin", written at start-up with records for the
// nodes 0 to 5, which the input may or may not have. The map is loaded
// with the shared texture cache, set up with its visibility file
// (Init(1), whatever the load answered, as the game does), updated from a
// few player and camera positions, drawn in its solid and alpha passes on
// the GL context and asked every collision query the movement control and
// the camera ask. One input in three is padded past 64 KiB, so the byte
// reader maps it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <GL/gl.h>

#include "FileWrite.h"
#include "FuzzGL.h"
#include "FuzzInput.h"
#include "SceneMapWriter.h"
#include "QXTextureData.h"
#include "qx3dMap.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qxf_OpenGL();
    init_math();
    qxt_BinRecord r0{ 0, { { { 1, 3 }, { 4 }, { 2 }, { 5 }, { 2 }, { 2, 5 } } } };
    qxt_BinRecord r1{ 3, { { { 0, 4 }, {}, { 5 }, {}, {}, { 5 } } } };
    qxt_BinRecord r2{ 4, { { {}, {}, {}, {}, {}, { 1, 2, 3 } } } };
    if (!qxt_WriteFile("scene.bin", qxt_BinFile({ 1, 2, 1 }, { r0, r1, r2 }))) {
        std::fprintf(stderr, "cannot write scene.bin\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size % 3 == 2)
        qxf_InputFilePadded(data, size, QXF_MAPPED_SIZE, true);
    else
        qxf_InputFile(data, size);
    const char* path = qxf_InputLink("scene.map");
    CQXTextureData cache;
    {
        CQXSceneMap map;
        map.m_pTextureData = &cache;
        map.m_sTextureMode = (int16_t)(size % 3);
        map.LoadFile(path);
        map.Init(1);

        // Along the seed city's ways, and off the map.
        static const float kSpots[][3] = { { 50, 10, 0 }, { 150, 10, 5 }, { -500, -500, 0 } };
        for (const float* p : kSpots) {
            CQXVector player(p[0], p[1], p[2]);
            CQXVector eye(p[0] - 30, p[1], p[2] + 10), target(p[0], p[1], p[2]);
            MAP_UPDATA_t update = { &eye, &target, &player, 300.0f, 150.0f, 100.0f, 0 };
            glMatrixMode(GL_MODELVIEW);
            glPushMatrix();
            map.SetUpdate(&update);
            map.Draw();
            map.DrawAlpha();
            glPopMatrix();

            const CQXVector up(player.x, player.y, player.z + 50), down(player.x, player.y, player.z - 50);
            const CQXVector ahead(player.x + 40, player.y + 15, player.z + 1);
            for (short mode = 0; mode <= 3; mode++) {
                map.CheckCollision(up, down, mode);
                map.CheckCollision(player, ahead, mode);
                map.CheckCollisionMsp(up, down, mode);
                map.CheckCollisionMsp(player, ahead, mode);
            }
            map.CheckCollisionMspWayOnly(up, down, 0);
            map.CheckCollisionCamera(eye, target);
            float halfX = 2.0f, halfY = 3.0f;
            map.CheckCollisionArea(player, ahead, halfX, halfY, 2.0f);
            map.CheckCollisionAreaMsp(player, ahead, halfX, halfY, 2.0f);
            map.GetCollisionNodeName();
            map.GetCollisionNodeIndex();
            map.GetMsp_WayType();
        }
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    return 0;
}
