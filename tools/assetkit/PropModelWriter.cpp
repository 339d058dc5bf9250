// PropModelWriter.cpp: props that block the rider, for the play-object tests.
#include "PropModelWriter.h"

#include "ChunkWriter.h"
#include "ModelDrawWriter.h"
#include "FileWrite.h"

#include <cstdint>
#include <vector>

bool qxt_WritePropModel(const std::string& path, int lastFrame, float half)
{
    // A static transform that leaves the vertices where they are.
    const std::vector<float> tm = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0};
    const float z0 = -5.0f, z1 = 10.0f;

    // The box walls, walked clockwise seen from above so the front of each
    // (to the left of its direction) faces out: triangles (A0, B1, B0) and
    // (A0, A1, B1) of the wall from corner A to corner B.
    const float corners[5][2] = {{half, half}, {half, -half}, {-half, -half}, {-half, half}, {half, half}};
    std::vector<float> box;
    std::vector<uint32_t> boxFaces;
    for (int i = 0; i < 4; i++) {
        const float ax = corners[i][0], ay = corners[i][1];
        const float bx = corners[i + 1][0], by = corners[i + 1][1];
        const uint32_t base = static_cast<uint32_t>(box.size() / 3);
        const float v[12] = {ax, ay, z0, bx, by, z0, bx, by, z1, ax, ay, z1};   // A0 B0 B1 A1
        box.insert(box.end(), v, v + 12);
        const uint32_t f[6] = {base, base + 2, base + 1, base, base + 3, base + 2};
        boxFaces.insert(boxFaces.end(), f, f + 6);
    }

    std::vector<float> verts;
    std::vector<uint32_t> faces;
    qxt_TriangleRow(2, -half, -half, 2 * half, 2 * half, 0.5f, verts, faces);

    ChunkWriter w;
    w.scene("prop", {0, static_cast<uint16_t>(static_cast<int16_t>(lastFrame)), 1});
    qxt_Mesh(w, "body", "", verts, faces, tm).mtlListOne(0);
    qxt_Normals(w);
    qxt_Mesh(w, "CPH_box", "", box, boxFaces, tm);
    qxt_Normals(w);
    qxt_Material(w, "m0", 0.6f, 0.4f, 0.2f);
    return w.save(path);
}
