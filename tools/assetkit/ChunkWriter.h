// ChunkWriter.h: writes files of the engine's chunk scheme for tests.
//
// Every chunk is a u16 id and a u32 length that counts the 6-byte head, the
// payload and all children. The writer keeps a stack of open chunks and
// back-patches each length when the chunk is closed, so fixtures are written
// top-down as they read:
//
//     ChunkWriter w;
//     w.scene("box", {}).mesh("Box01")
//         .geometry({0,0,0, 1,0,0, 0,1,0}, {0,1,2})
//         .faceNormals().smoothNormals()
//      .material("wood").texture("maps\\wood.tga");
//     w.save("gl/box.QX3");
//
// Node and material calls (mesh, camera, helper, material) close whatever is
// open down to the scene chunk first, so the chunks of one node follow its
// node call. The generic calls (begin, end, leaf, u16, str, ...) write any
// chunk, and the damaging ones (endWithLength, head, truncate) write wrong
// lengths and cut files on purpose.
#ifndef QX_TEST_CHUNKWRITER_H
#define QX_TEST_CHUNKWRITER_H

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class ChunkWriter {
public:
    // The fields of a material chunk (0xC010).
    struct Material {
        std::string name;
        float ambient[3] = {0.1f, 0.1f, 0.1f};
        float diffuse[3] = {0.8f, 0.8f, 0.8f};
        float specular[3] = {1.0f, 1.0f, 1.0f};
        float shininess = 0.25f;
        float transparency = 0.0f;   // the reader keeps 1 - transparency
        int16_t twoSide = 0;
    };
    // One skin offset of chunk 0xB300.
    struct Offset {
        std::string bone;
        float x, y, z;
    };

    // ---- generic chunks ----

    // Opens a chunk (its length is written when it is closed).
    ChunkWriter& begin(uint16_t id);
    // Closes the innermost open chunk with its real length.
    ChunkWriter& end();
    // Closes it with the given length instead (a wrong one on purpose).
    ChunkWriter& endWithLength(uint32_t length);
    // Closes every open chunk.
    ChunkWriter& endAll();
    // A whole chunk with the given payload bytes and no children.
    ChunkWriter& leaf(uint16_t id, const std::string& payload = std::string());
    // A bare chunk head with any length, not tracked (nothing to close).
    ChunkWriter& head(uint16_t id, uint32_t length);
    // Closes open chunks until the innermost one has the given id (or none
    // is open).
    ChunkWriter& closeTo(uint16_t id);

    // Payload values, little-endian, appended where the writer stands.
    ChunkWriter& u8(uint8_t v);
    ChunkWriter& u16(uint16_t v);
    ChunkWriter& i16(int16_t v);
    ChunkWriter& u32(uint32_t v);
    ChunkWriter& f32(float v);
    // A NUL-terminated string.
    ChunkWriter& str(const std::string& s);
    ChunkWriter& raw(const void* data, size_t n);
    ChunkWriter& raw(const std::string& bytes);
    ChunkWriter& floats(const std::vector<float>& v);
    ChunkWriter& u16s(const std::vector<uint16_t>& v);
    ChunkWriter& u32s(const std::vector<uint32_t>& v);

    // ---- QX3 scene and nodes ----

    // Opens the scene chunk 0x3D3D: name, then the eleven header words
    // (missing words are 0).
    ChunkWriter& scene(const std::string& name, std::vector<uint16_t> header = {});
    // Open a mesh (0x4000), camera (0x4002) or helper (0x4004) with its node
    // header 0x4010 (type 0, 2 or 4, name, parent, header value, children).
    ChunkWriter& mesh(const std::string& name, const std::string& parent = std::string(),
                      uint32_t headerValue = 0, uint32_t children = 0);
    ChunkWriter& camera(const std::string& name, const std::string& parent = std::string());
    ChunkWriter& helper(const std::string& name, const std::string& parent = std::string());
    // A node header chunk 0x4010 with any values.
    ChunkWriter& nodeHeader(uint16_t type, const std::string& name, const std::string& parent,
                            uint32_t headerValue = 0, uint32_t children = 0);
    ChunkWriter& nodeTM(const std::vector<float>& tm17);       // 0x4020
    ChunkWriter& localTM(const std::vector<float>& tm17);      // 0x4030
    ChunkWriter& pivotOffset(const std::vector<float>& m16);   // 0x4040

    // ---- meshes ----

    // 0xB000: info, vertex count, face count, skinned flag, second flag.
    ChunkWriter& info(uint32_t vertices, uint32_t faces, uint8_t skinned = 0, uint8_t second = 0,
                      uint32_t infoValue = 0);
    ChunkWriter& vertices(const std::vector<float>& xyz);   // 0xB010
    ChunkWriter& faces(const std::vector<uint32_t>& idx);   // 0xB030
    // info + vertices + faces, counts taken from the arrays.
    ChunkWriter& geometry(const std::vector<float>& xyz, const std::vector<uint32_t>& idx);
    // 0xB040: material id, n, n face indices.
    ChunkWriter& faceMtl(uint16_t mtlID, const std::vector<uint16_t>& faceIdx);
    // 0xB050: n ids (n > 0).
    ChunkWriter& mtlList(const std::vector<uint16_t>& ids);
    // 0xB050 with n = 0 and the one id.
    ChunkWriter& mtlListOne(uint16_t id);
    // 0xB060 (0xB090 with id): the payload as given (empty: to be computed).
    ChunkWriter& faceNormals(const std::vector<float>& n = {}, uint16_t id = 0xB060);
    ChunkWriter& tvertices(const std::vector<float>& uvw);   // 0xB070: u32 n, n x 3 floats
    ChunkWriter& tfaces(const std::vector<uint32_t>& idx);   // 0xB080
    // 0xB100: the payload as given (empty: to be computed).
    ChunkWriter& smoothNormals(const std::vector<float>& n = {});
    ChunkWriter& offsets(const std::vector<Offset>& entries);   // 0xB300

    // ---- animation ----

    ChunkWriter& animation(const std::string& name);   // 0xA000
    ChunkWriter& sampled(const std::string& name);     // 0xA200
    // A key chunk: u16 n, then n raw key records (POS_s, QUAT_s, ...).
    template <class K>
    ChunkWriter& keys(uint16_t id, const std::vector<K>& k)
    {
        begin(id);
        u16((uint16_t)k.size());
        raw(k.data(), k.size() * sizeof(K));
        return end();
    }

    // ---- cameras and helpers ----

    ChunkWriter& settingNum(uint32_t n, uint32_t value = 0);     // 0x7080
    ChunkWriter& settings(const std::vector<uint32_t>& words);   // 0x7030, 7 words each
    ChunkWriter& clip(float nearClip, float farClip);            // 0x7040
    ChunkWriter& cameraType(uint32_t type);                      // 0x7060
    ChunkWriter& rollAngle(float roll);                          // 0x7090
    ChunkWriter& helperType(uint16_t type);                      // 0x5000
    ChunkWriter& bbox(const std::vector<float>& box9);           // 0x5010

    // ---- materials ----

    // A new material (0xC010) at the scene level.
    ChunkWriter& material(const Material& m);
    ChunkWriter& material(const std::string& name, float transparency = 0.0f);
    // 0xC030: texture name and six floats of texture-map info.
    ChunkWriter& texture(const std::string& name,
                         const std::vector<float>& info6 = {0, 0, 0, 1, 1, 0});
    // 0xC031: u32 n and three arrays of n floats, from n entries of three.
    ChunkWriter& textureAni(const std::vector<std::vector<float>>& entries);

    // ---- map and placement files ----

    // Map 0xB000 (13 bytes): info, vertex count, face count, skinned flag.
    ChunkWriter& mapInfo(uint32_t vertices, uint32_t faces, uint8_t skinned = 0,
                         uint32_t infoValue = 0);
    // Map 0xB020: one 124-byte plane record (31 floats) per face.
    ChunkWriter& planes(const std::vector<float>& floats31PerFace);
    // Placement 0x5020 (46 bytes).
    ChunkWriter& placement(uint16_t type, const std::vector<float>& pos3, uint32_t attribute,
                           const std::vector<float>& second3, uint32_t id, uint32_t linkID,
                           uint32_t linkType, uint32_t last);

    // ---- output ----

    // Bytes written so far (open chunks stay open).
    size_t size() const { return m_bytes.size(); }
    // Cuts the bytes to n (a file that ends early).
    ChunkWriter& truncate(size_t n);
    // Overwrites a 32-bit value at offset (for lengths patched by hand).
    ChunkWriter& patchU32(size_t offset, uint32_t v);
    // Offset of the last chunk begun (its id; the length is 2 bytes on).
    size_t lastStart() const { return m_lastStart; }
    // Closes every open chunk and answers the file's bytes.
    std::string bytes();
    // Closes every open chunk and writes the file (directories made).
    bool save(const std::string& path);

private:
    struct Open {
        uint16_t id;
        size_t start;
    };
    std::string m_bytes;
    std::vector<Open> m_open;
    size_t m_lastStart = 0;
};

#endif
