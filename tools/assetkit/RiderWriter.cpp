// RiderWriter.cpp: the rider's models and a small map to ride on.
#include "RiderWriter.h"

#include "ChunkWriter.h"
#include "MapWriter.h"
#include "ModelDrawWriter.h"
#include "SceneMapWriter.h"
#include "FileWrite.h"

#include <cstdint>
#include <vector>

// ---- models ------------------------------------------------------------------

void qxt_WriteTriangleModel(const std::string& path, float size, int lastFrame)
{
    ChunkWriter w;
    w.scene("rider", {0, (uint16_t)lastFrame});
    // The corners (0, 0), (size, 0) and (0, size) run counter-clockwise seen from above, which is
    // what turns the face upwards; swapping two of them would turn it down.
    qxt_Mesh(w, "body", "", {0, 0, 0, size, 0, 0, 0, size, 0}, {0, 1, 2}, qxt_NodeTM({0, 0, 0}))
        .mtlListOne(0);
    qxt_Normals(w);
    qxt_Material(w, "white", 1, 1, 1, 1);
    w.save(path);
}

void qxt_WriteRiderModels()
{
    const char* const names[4] = {"obrend", "marisk", "pimla", "tovik"};
    for (const char* name : names) {
        qxt_WriteTriangleModel(std::string("gl/char/player/") + name + "_lf.QX3", RIDER_LEFT_SIZE,
                               RIDER_MODEL_FRAMES);
        qxt_WriteTriangleModel(std::string("gl/char/player/") + name + "_rf.QX3", RIDER_RIGHT_SIZE,
                               RIDER_MODEL_FRAMES);
    }
}

void qxt_WriteEffectModels(int lastFrame)
{
    const char* const names[4] = {"spark", "grass", "dust_01", "dust_02"};
    for (const char* name : names)
        qxt_WriteTriangleModel(std::string("gl/effect/") + name + ".qx3", 0.1f, lastFrame);
}

// ---- the map -------------------------------------------------------------------

void qxt_WriteRiderMap(const qxt_RiderMap& city)
{
    MapWriter map;
    map.way(1, -200, -200, 200, 200, 0);
    // Counts nodes in the order they are written, since the visibility file refers to them by
    // index. The way took index 0, so a wall gets index 2 behind a pad and 1 without one. A node
    // added before the wall must advance this count too.
    int32_t node = 1;
    if (!city.pad.empty()) {
        const float z = RIDER_PAD_Z;
        map.mesh(city.pad, {-10, 10, z, 10, 10, z, 10, 20, z, -10, 20, z}, {0, 1, 2, 0, 2, 3}, 0, "WAY_0001");
        node++;
    }
    std::vector<int32_t> collision;
    if (city.wall) {
        // Runs from x = 200 to x = -200 so that its left side, the front, looks towards -y and the
        // rider's start.
        map.wall("CPV_wall", 200, RIDER_WALL_Y, -200, RIDER_WALL_Y, 0, 10);
        collision.push_back(node++);
    }
    map.camera("CAM_00", {0, -40, 4}, {0, 0, 4});
    map.save("gl/map/map10.map");

    qxt_BinRecord way;
    way.way = 0;
    // List 5 is the collision list. It names the wall but not the pad, and stays empty without a
    // wall.
    way.lists[5] = collision;
    qxt_WriteFile("gl/map/map10.bin", qxt_BinFile({city.wayType}, {way}));
}
