// ModelDrawWriter.cpp: pieces of QX3 model fixtures for the drawing tests.
#include "ModelDrawWriter.h"

std::vector<float> qxt_Identity16()
{
    // Being symmetric, the matrix reads the same by rows or by columns. It has 16 floats, unlike
    // the 17-float transforms passed as tm.
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

void qxt_TriangleRow(unsigned n, float x0, float y0, float w, float h, float z, std::vector<float>& verts,
                     std::vector<uint32_t>& faces)
{
    // With n at 0 this avoids a division by zero, and the loop then adds nothing.
    const float step = n > 0 ? w / (float)n : w;
    for (unsigned i = 0; i < n; i++) {
        // Counted from what verts already holds, so rows can be appended to one another: after 18
        // floats, the next triangle uses indices 6, 7 and 8.
        const uint32_t base = (uint32_t)(verts.size() / 3);
        const float x = x0 + step * (float)i;
        // Each base covers nine tenths of its step, leaving a gap to the next triangle. With x0 =
        // 0, w = 10 and n = 5, the first spans 0 to 1.8 with its tip at 0.9, and the second starts
        // at 2.
        const float corners[9] = {x, y0, z, x + step * 0.9f, y0, z, x + step * 0.45f, y0 + h, z};
        verts.insert(verts.end(), corners, corners + 9);
        faces.push_back(base);
        faces.push_back(base + 1);
        faces.push_back(base + 2);
    }
}

ChunkWriter& qxt_Mesh(ChunkWriter& w, const std::string& name, const std::string& parent,
                      const std::vector<float>& verts, const std::vector<uint32_t>& faces,
                      const std::vector<float>& tm, uint8_t skinned, uint8_t second)
{
    w.mesh(name, parent.empty() ? std::string("Scene Root") : parent)
        .localTM(tm)
        .pivotOffset(qxt_Identity16())
        .info((uint32_t)(verts.size() / 3), (uint32_t)(faces.size() / 3), skinned, second)
        .vertices(verts)
        .faces(faces);
    return w;
}

ChunkWriter& qxt_Normals(ChunkWriter& w)
{
    return w.faceNormals().smoothNormals();
}

ChunkWriter& qxt_Helper(ChunkWriter& w, const std::string& name, const std::string& parent,
                        const std::vector<float>& tm)
{
    return w.helper(name, parent.empty() ? std::string("Scene Root") : parent)
        .localTM(tm)
        .pivotOffset(qxt_Identity16());
}

ChunkWriter& qxt_Material(ChunkWriter& w, const std::string& name, float r, float g, float b, int16_t twoSide)
{
    // Fields not set here keep the defaults of ChunkWriter::Material.
    ChunkWriter::Material m;
    m.name = name;
    m.diffuse[0] = r;
    m.diffuse[1] = g;
    m.diffuse[2] = b;
    m.twoSide = twoSide;
    return w.material(m);
}
