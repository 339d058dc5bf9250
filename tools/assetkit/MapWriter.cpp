// MapWriter.cpp: map and placement files for tests.
#include "MapWriter.h"

#include <cstdio>
#include <cstring>

#include "QXMath.h"
#include "QXPlane.h"

// ---------------------------------------------------------------------------
// Local helpers
// ---------------------------------------------------------------------------

// A node transform of 17 floats: position, rotation axis (0, 0, 1) at 0
// degrees, scale 1.
static std::vector<float> IdentityTM(const MapWriter::Vec3& pos)
{
    // Every slot not set below stays 0, the rotation angle among them.
    std::vector<float> tm(17, 0.0f);
    tm[0] = pos[0];
    tm[1] = pos[1];
    tm[2] = pos[2];
    tm[5] = 1.0f;
    tm[10] = tm[11] = tm[12] = 1.0f;
    return tm;
}

// The bits of a float as a 32-bit word (camera settings are kept as words).
static uint32_t Bits(float f)
{
    uint32_t u;
    // Copies the bit pattern instead of converting the value: 1.0f comes out as 0x3F800000, where
    // a cast would give 1.
    std::memcpy(&u, &f, sizeof(u));
    return u;
}

// ---------------------------------------------------------------------------
// Collision records
// ---------------------------------------------------------------------------

// The engine's own face record of the triangle.
std::string qxt_PlaneRecord(const std::array<float, 3>& p0, const std::array<float, 3>& p1,
                            const std::array<float, 3>& p2)
{
    // MakeEquation normalises with the table square root, which holds
    // values once init_math has filled the tables (again with the same
    // values when a test filled them before).
    static bool tablesFilled = false;
    // Has to come before the first MakeEquation call; later calls skip it and reuse the filled
    // tables.
    if (!tablesFilled) {
        init_math();
        tablesFilled = true;
    }
    CQXPlane plane;
    plane.MakeEquation(CQXVector(p0[0], p0[1], p0[2]), CQXVector(p1[0], p1[1], p1[2]),
                       CQXVector(p2[0], p2[1], p2[2]));
    // The record is the object's memory as it stands, so any change to the members or layout of
    // CQXPlane changes what the map files hold.
    return std::string(reinterpret_cast<const char*>(&plane), sizeof(plane));
}

// ---------------------------------------------------------------------------
// Map files
// ---------------------------------------------------------------------------

MapWriter::MapWriter(const std::string& sceneName, std::vector<uint16_t> header)
{
    m_w.scene(sceneName, header);
}

// Writes into the node opened last, so mesh, camera and helper call it straight after opening
// theirs. Node and local transform get the same position and no rotation.
void MapWriter::NodeTransforms(const Vec3& pos)
{
    m_w.nodeTM(IdentityTM(pos)).localTM(IdentityTM(pos));
}

MapWriter& MapWriter::material(const std::string& name, const std::string& texture, float tileU,
                               float tileV, float transparency)
{
    m_w.material(name, transparency);
    // The texture chunk belongs to the material just written, hence the order. With an empty
    // texture name the tiling values go unused.
    if (!texture.empty())
        m_w.texture(texture, {0, 0, 0, tileU, tileV, 0});
    return *this;
}

MapWriter& MapWriter::mesh(const std::string& name, const std::vector<float>& xyz,
                           const std::vector<uint32_t>& faces, uint16_t mtlID,
                           const std::string& parent)
{
    // Texture vertices: the world x and y, so textures tile over the city.
    std::vector<float> uv;
    // Testing v + 2 rather than subtracting from size() keeps an empty list from wrapping round,
    // and skips an incomplete last vertex.
    for (size_t v = 0; v + 2 < xyz.size(); v += 3)
        uv.insert(uv.end(), {xyz[v], xyz[v + 1]});
    return mesh(name, xyz, faces, uv, mtlID, parent);
}

MapWriter& MapWriter::mesh(const std::string& name, const std::vector<float>& xyz,
                           const std::vector<uint32_t>& faces, const std::vector<float>& uv,
                           uint16_t mtlID, const std::string& parent)
{
    // Indices in faces must be below vn, because the collision loop uses them to point straight
    // into xyz.
    const uint32_t vn = (uint32_t)(xyz.size() / 3), fn = (uint32_t)(faces.size() / 3);
    m_w.mesh(name, parent);
    // The transform stays at the origin so that it does not move the vertices away from the
    // collision records, which are computed from the same xyz.
    NodeTransforms({0, 0, 0});
    m_w.mapInfo(vn, fn).vertices(xyz).faces(faces);
    // One collision record per face, in face order.
    m_w.begin(0xB020);
    for (uint32_t f = 0; f < fn; f++) {
        const float* p[3];
        // For faces {0, 1, 2, 0, 2, 3}, face 1 takes indices 0, 2 and 3, so its corners start at
        // floats 0, 6 and 9 of xyz.
        for (int k = 0; k < 3; k++)
            p[k] = &xyz[(size_t)faces[f * 3 + k] * 3];
        m_w.raw(qxt_PlaneRecord({p[0][0], p[0][1], p[0][2]}, {p[1][0], p[1][1], p[1][2]},
                                {p[2][0], p[2][1], p[2][2]}));
    }
    m_w.end();
    m_w.faceNormals().smoothNormals();
    // Three floats per vertex, the third 0. A vertex without a complete pair in uv gets 0, 0: with
    // 6 floats for 4 vertices, vertex 3 would need element 7 and falls back.
    std::vector<float> uvw;
    for (uint32_t v = 0; v < vn; v++)
        uvw.insert(uvw.end(), {2 * v + 1 < uv.size() ? uv[2 * v] : 0.0f,
                               2 * v + 1 < uv.size() ? uv[2 * v + 1] : 0.0f, 0.0f});
    m_w.tvertices(uvw).tfaces(faces);
    // Face numbers are stored in 16 bits, so they stay distinct only up to 65536 faces.
    std::vector<uint16_t> all;
    for (uint32_t f = 0; f < fn; f++)
        all.push_back((uint16_t)f);
    m_w.mtlList({mtlID}).faceMtl(mtlID, all);
    return *this;
}

MapWriter& MapWriter::ground(const std::string& name, float x0, float y0, float x1, float y1,
                             float z, uint16_t mtlID)
{
    // Counter-clockwise seen from above: the faces' normals point up.
    float lx = x0 < x1 ? x0 : x1, hx = x0 < x1 ? x1 : x0;
    // Sorting both axes makes the winding independent of which opposite corners the caller names;
    // with just one axis reversed, the faces would otherwise turn clockwise and point down.
    float ly = y0 < y1 ? y0 : y1, hy = y0 < y1 ? y1 : y0;
    return mesh(name, {lx, ly, z, hx, ly, z, hx, hy, z, lx, hy, z}, {0, 1, 2, 0, 2, 3}, mtlID);
}

MapWriter& MapWriter::way(int number, float x0, float y0, float x1, float y1, float z,
                          uint16_t mtlID)
{
    // Four digits are a minimum: 7 gives WAY_0007 and 12345 gives WAY_12345. The buffer fits the
    // longest 32-bit int, 4 + 11 characters and the terminator.
    char name[16];
    std::snprintf(name, sizeof(name), "WAY_%04d", number);
    return ground(name, x0, y0, x1, y1, z, mtlID);
}

MapWriter& MapWriter::wall(const std::string& name, float x0, float y0, float x1, float y1,
                           float z0, float z1, uint16_t mtlID)
{
    // The endpoints are not sorted, since their order chooses the front. From (0, 0) to (10, 0)
    // with z1 above z0, face 0, 2, 1 has its normal along +y; swapping the ends turns it to -y.
    return mesh(name, {x0, y0, z0, x1, y1, z0, x1, y1, z1, x0, y0, z1}, {0, 2, 1, 0, 3, 2},
                mtlID);
}

MapWriter& MapWriter::camera(const std::string& name, const Vec3& eye, const Vec3& target,
                             float nearClip, float farClip)
{
    // The transform carries only the eye position; the viewing direction comes from the target in
    // the settings. The frame number is a plain integer word, while the six coordinates beside it
    // are float bits.
    m_w.camera(name, "Scene Root");
    NodeTransforms(eye);
    m_w.settingNum(1)
        .settings({0, Bits(eye[0]), Bits(eye[1]), Bits(eye[2]), Bits(target[0]), Bits(target[1]),
                   Bits(target[2])})
        .clip(nearClip, farClip)
        .cameraType(0);
    return *this;
}

MapWriter& MapWriter::helper(const std::string& name, const Vec3& pos, const std::string& parent)
{
    m_w.helper(name, parent);
    NodeTransforms(pos);
    return *this;
}

MapWriter& MapWriter::animation(const std::string& name, const std::vector<POS_s>& pos,
                                const std::vector<ROT_s>& rot, const std::vector<SCL_s>& scl)
{
    // The chunk stays open while the key tracks are added and must be ended here, or whatever is
    // written next would nest inside it. A track without keys is left out entirely.
    m_w.begin(0xAFFF).animation(name);
    if (!pos.empty())
        m_w.keys(0xA010, pos);
    if (!rot.empty())
        m_w.keys(0xA020, rot);
    if (!scl.empty())
        m_w.keys(0xA030, scl);
    m_w.end();
    return *this;
}

// ---------------------------------------------------------------------------
// Placement files
// ---------------------------------------------------------------------------

OptWriter::OptWriter(const std::string& sceneName, const std::string& header16)
{
    std::string header = header16;
    // Pads a short header with zeros and cuts a long one, so the chunks that follow start at the
    // same distance from the name.
    header.resize(16, '\0');
    // Both chunks are left open on purpose: each place call adds to the inner one, and bytes or
    // save closes them.
    m_w.begin(0x3D3D).str(sceneName).raw(header).begin(0x4004);
}

OptWriter& OptWriter::place(uint16_t type, const Vec3& pos, uint32_t attribute, const Vec3& second,
                            uint32_t id, uint32_t linkID, uint32_t linkType, uint32_t last)
{
    m_w.placement(type, {pos[0], pos[1], pos[2]}, attribute, {second[0], second[1], second[2]},
                  id, linkID, linkType, last);
    return *this;
}
