// CarModelWriter.cpp: small car models for the trigger-car and traffic tests.
#include "CarModelWriter.h"

#include "ChunkWriter.h"
#include "ModelDrawWriter.h"

#include <cstdio>
#include <vector>

// The static transform of a node at the origin, no turn, unit scale.
static std::vector<float> OriginTM()
{
    std::vector<float> tm(17, 0.0f);
    tm[5] = 1.0f;                      // rotation axis +z, angle 0
    tm[10] = tm[11] = tm[12] = 1.0f;   // scale
    return tm;
}

// Appends the quad a, b, c, d (counter-clockwise seen from its front) as
// two triangles.
static void Quad(std::vector<float>& verts, std::vector<uint32_t>& faces, const float* a, const float* b,
                 const float* c, const float* d)
{
    const float* corners[6] = {a, b, c, a, c, d};
    for (const float* p : corners) {
        faces.push_back(static_cast<uint32_t>(verts.size() / 3));
        verts.insert(verts.end(), p, p + 3);
    }
}

bool qxt_WriteCarModel(const std::string& path, float hw, float hl, float h, uint16_t lastFrame)
{
    // Corners: bottom 0..3, top 4..7, counter-clockwise seen from above.
    const float c[8][3] = {{-hw, -hl, 0}, {hw, -hl, 0}, {hw, hl, 0}, {-hw, hl, 0}, {-hw, -hl, h}, {hw, -hl, h}, {hw, hl, h}, {-hw, hl, h}};
    std::vector<float> boxVerts;
    std::vector<uint32_t> boxFaces;
    Quad(boxVerts, boxFaces, c[4], c[5], c[6], c[7]);   // roof, facing +z
    Quad(boxVerts, boxFaces, c[0], c[3], c[2], c[1]);   // floor, facing -z
    Quad(boxVerts, boxFaces, c[0], c[1], c[5], c[4]);   // front, facing -y
    Quad(boxVerts, boxFaces, c[1], c[2], c[6], c[5]);   // right, facing +x
    Quad(boxVerts, boxFaces, c[2], c[3], c[7], c[6]);   // back, facing +y
    Quad(boxVerts, boxFaces, c[3], c[0], c[4], c[7]);   // left, facing -x

    std::vector<float> roofVerts;
    std::vector<uint32_t> roofFaces;
    Quad(roofVerts, roofFaces, c[4], c[5], c[6], c[7]);

    ChunkWriter w;
    std::vector<uint16_t> header(11, 0);
    header[1] = lastFrame;
    w.scene("car", header);
    qxt_Material(w, "paint", 0.9f, 0.2f, 0.2f);
    qxt_Mesh(w, "body", "", roofVerts, roofFaces, OriginTM()).mtlListOne(0);
    qxt_Normals(w);
    qxt_Mesh(w, "CPH_body", "", boxVerts, boxFaces, OriginTM());
    qxt_Normals(w);
    return w.save(path);
}

bool qxt_WriteCarModels()
{
    bool ok = true;
    for (int k = 0; k < 7; k++) {
        char path[64];
        snprintf(path, sizeof(path), "gl/car/CAR_%02d.QX3", k + 1);
        ok = qxt_WriteCarModel(path, 3.0f, 6.0f, 4.0f, static_cast<uint16_t>(k + 2)) && ok;
    }
    return ok;
}
