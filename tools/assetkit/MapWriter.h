// MapWriter.h: map (".map") and placement (".opt") files for tests.
//
// Both build on ChunkWriter's chunk nesting. A MapWriter opens the scene
// chunk and adds whole map nodes to it, so a test can lay out a small city
// in a few lines:
//
//     MapWriter map;
//     map.material("road", "maps\\road.tga")
//        .way(1, 0, 0, 100, 20, 0, 0)             // WAY_0001: ground, material 0
//        .wall("CPV_wall", 0, 20, 100, 20, 0, 10, 0)
//        .camera("CAM_start", { 5, 10, 2 }, { 50, 10, 2 });
//     map.save("gl/map/city.map");
//
//     OptWriter opt;
//     opt.place(3, { 10, 5, 0 }, 0, { 0, 1, 0 }, 100);
//     opt.save("gl/map/city.opt");
//
// Every mesh is written as map files store it: identity transforms (its
// vertices are in world space), the 13-byte count chunk, vertices and faces,
// one 124-byte collision record per face made by the engine's own
// CQXPlane::MakeEquation (so collision code sees what a real map holds),
// texture vertices, face and smooth normals to be computed, and the
// material of all its faces. Users of MapWriter link the engine core.
#ifndef QX_TEST_MAPWRITER_H
#define QX_TEST_MAPWRITER_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "AnimationKeys.h"
#include "ChunkWriter.h"

class CQXPlane;

// The collision record of the triangle p0, p1, p2 as a map file stores it
// (124 bytes, made by CQXPlane::MakeEquation; the first call fills the
// maths tables with init_math).
std::string qxt_PlaneRecord(const std::array<float, 3>& p0, const std::array<float, 3>& p1,
                            const std::array<float, 3>& p2);

class MapWriter {
public:
    using Vec3 = std::array<float, 3>;

    // Opens the scene chunk. Header words 5 and 7 are 0 by default: smooth
    // and face normals are computed by the reader.
    explicit MapWriter(const std::string& sceneName = "City", std::vector<uint16_t> header = {});

    // The writer underneath, for any chunk the calls below do not make
    // (it stands inside the node or material written last).
    ChunkWriter& chunks() { return m_w; }

    // A material (0xC010) and, when texture is not empty, its texture map
    // (0xC030) with the U and V tiling. Materials are numbered from 0 in
    // the order they are written.
    MapWriter& material(const std::string& name, const std::string& texture = std::string(),
                        float tileU = 1.0f, float tileV = 1.0f, float transparency = 0.0f);

    // A mesh node of any triangles (xyz: 3 floats per vertex, faces: 3
    // indices per face), all faces of material mtlID.
    MapWriter& mesh(const std::string& name, const std::vector<float>& xyz,
                    const std::vector<uint32_t>& faces, uint16_t mtlID = 0,
                    const std::string& parent = "Scene Root");
    // The same with texture coordinates of its own: uv holds u and v of
    // every vertex (walls and roofs, whose texture does not follow x and y).
    MapWriter& mesh(const std::string& name, const std::vector<float>& xyz,
                    const std::vector<uint32_t>& faces, const std::vector<float>& uv,
                    uint16_t mtlID, const std::string& parent = "Scene Root");
    // A level rectangle from (x0, y0) to (x1, y1) at height z: two faces
    // facing up.
    MapWriter& ground(const std::string& name, float x0, float y0, float x1, float y1, float z,
                      uint16_t mtlID = 0);
    // A way node: ground named "WAY_" and the number in four digits.
    MapWriter& way(int number, float x0, float y0, float x1, float y1, float z,
                   uint16_t mtlID = 0);
    // A vertical rectangle over the segment (x0, y0)-(x1, y1) from height z0
    // to z1: two faces, their front to the left of the segment's direction.
    MapWriter& wall(const std::string& name, float x0, float y0, float x1, float y1, float z0,
                    float z1, uint16_t mtlID = 0);
    // A camera node at eye looking at target: node transform at the eye,
    // one setting (frame 0, eye, target), clip distances and type 0.
    MapWriter& camera(const std::string& name, const Vec3& eye, const Vec3& target,
                      float nearClip = 1.0f, float farClip = 1000.0f);
    // A helper node placed at pos.
    MapWriter& helper(const std::string& name, const Vec3& pos,
                      const std::string& parent = "Scene Root");
    // Keyed animation of the node written last: one 0xAFFF chunk with the
    // name and the position, rotation and scale keys given (empty: none).
    MapWriter& animation(const std::string& name, const std::vector<POS_s>& pos,
                         const std::vector<ROT_s>& rot = {}, const std::vector<SCL_s>& scl = {});

    // Closes every chunk and answers the bytes / writes the file.
    std::string bytes() { return m_w.bytes(); }
    bool save(const std::string& path) { return m_w.save(path); }

private:
    // Node header chunk and identity transforms of a node just opened.
    void NodeTransforms(const Vec3& pos);

    ChunkWriter m_w;
};

class OptWriter {
public:
    using Vec3 = std::array<float, 3>;

    // Opens the scene chunk (name and 16 header bytes) and one helper chunk
    // 0x4004 the placements go into.
    explicit OptWriter(const std::string& sceneName = "Option",
                       const std::string& header16 = std::string(16, '\0'));

    ChunkWriter& chunks() { return m_w; }

    // One placement (0x5020). linkType 0xFFFFFFFF: no link.
    OptWriter& place(uint16_t type, const Vec3& pos, uint32_t attribute = 0,
                     const Vec3& second = {0, 0, 0}, uint32_t id = 0, uint32_t linkID = 0,
                     uint32_t linkType = 0xFFFFFFFFu, uint32_t last = 0);

    std::string bytes() { return m_w.bytes(); }
    bool save(const std::string& path) { return m_w.save(path); }

private:
    ChunkWriter m_w;
};

#endif
