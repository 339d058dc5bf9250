// ScreenPictureWriter.cpp: animated screen pictures for the front-end tests.
#include "ScreenPictureWriter.h"

#include "ChunkWriter.h"
#include "ImageWriters.h"
#include "ModelDrawWriter.h"
#include "FileWrite.h"

#include <cstdint>
#include <vector>

bool qxt_WriteScreenPicture(const std::string& path, int lastFrame, int skins, float size)
{
    // A static transform that leaves the vertices where they are.
    const std::vector<float> tm = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0};
    // Two triangles of the square, counter-clockwise seen from -y.
    const float h = size / 2.0f;
    const std::vector<float> verts = {-h, 0, -h, h, 0, -h, h, 0, h, -h, 0, h};
    const std::vector<uint32_t> faces = {0, 1, 2, 0, 2, 3};
    ChunkWriter w;
    w.scene("picture", {0, static_cast<uint16_t>(static_cast<int16_t>(lastFrame)), 1});
    qxt_Mesh(w, "picture", "", verts, faces, tm).faceMtl(0, {0}).faceMtl(1, {1}).mtlList({0, 1});
    qxt_Normals(w);
    qxt_Material(w, "m0", 1, 0, 0, 1);
    qxt_Material(w, "m1", 0, 1, 0, 1);
    if (!w.save(path)) return false;
    if (skins <= 0) return true;

    const size_t dot = path.find_last_of('.');
    const std::string stem = dot == std::string::npos ? path : path.substr(0, dot);
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string text;
    for (int s = 1; s <= skins; s++) {
        text += "*QX_FILE {\n*QX_COUNT 2\n";
        for (int m = 0; m < 2; m++) {
            const std::string texture = "skin" + std::to_string(s) + "_" + std::to_string(m) + ".tga";
            const std::string pixels(2 * 2 * 3, static_cast<char>(40 * s + m));
            if (!qxt_WriteFile(folder + texture, qxt_MakeTGA(2, 2, 24, pixels))) return false;
            text += "*QX_MATERIAL m" + std::to_string(m) + " *QX_TEXTURE " + texture + "\n";
        }
        text += "}\n";
    }
    return qxt_WriteFile(stem + ".skin", text);
}
