// ChunkWriter.cpp: writes files of the engine's chunk scheme for tests.
#include "ChunkWriter.h"

#include <cstring>

#include "FileWrite.h"

// ---------------------------------------------------------------------------
// Generic chunks
// ---------------------------------------------------------------------------

// Opens a chunk with a placeholder length.
ChunkWriter& ChunkWriter::begin(uint16_t id)
{
    // Taken before the id is appended, so size minus start later counts the 6-byte head as part of
    // the chunk's length.
    m_lastStart = m_bytes.size();
    m_open.push_back({id, m_bytes.size()});
    u16(id);
    // The zero reserves the four length bytes at start + 2 until endWithLength() patches them.
    return u32(0);
}

// Closes the innermost chunk with its real length.
ChunkWriter& ChunkWriter::end()
{
    // With nothing open, an extra end() in a chain changes no bytes, and back() is not called on
    // an empty stack.
    if (m_open.empty())
        return *this;
    // Children went into the same buffer after start, so the difference includes them. A chunk
    // with a 4-byte payload gets length 6 + 4 = 10.
    return endWithLength((uint32_t)(m_bytes.size() - m_open.back().start));
}

// Closes the innermost chunk with the given length.
ChunkWriter& ChunkWriter::endWithLength(uint32_t length)
{
    if (m_open.empty())
        return *this;
    // Copied out first, because pop_back() destroys the entry it comes from.
    size_t start = m_open.back().start;
    m_open.pop_back();
    // truncate() may have cut into this chunk's head. The length is patched only if all six head
    // bytes remain, but the chunk leaves the stack either way.
    if (start + 6 <= m_bytes.size())
        patchU32(start + 2, length);
    return *this;
}

// Each end() pops one entry, so the loop ends with an empty stack. Closing appends nothing, so the
// chunks closed here all end at the same offset.
ChunkWriter& ChunkWriter::endAll()
{
    while (!m_open.empty())
        end();
    return *this;
}

// A whole chunk around the payload.
ChunkWriter& ChunkWriter::leaf(uint16_t id, const std::string& payload)
{
    // The chunk lands inside whichever chunk is open, and that parent's length takes it in when it
    // is closed.
    begin(id);
    raw(payload);
    return end();
}

// A head that nothing closes.
ChunkWriter& ChunkWriter::head(uint16_t id, uint32_t length)
{
    // m_open is left alone, so bytes written next still belong to the enclosing chunk, and a later
    // end() closes that one.
    m_lastStart = m_bytes.size();
    u16(id);
    return u32(length);
}

// The chunk with the given id stays open. If no open chunk has it, the whole stack is closed and
// the next begin() starts at the top level.
ChunkWriter& ChunkWriter::closeTo(uint16_t id)
{
    while (!m_open.empty() && m_open.back().id != id)
        end();
    return *this;
}

ChunkWriter& ChunkWriter::u8(uint8_t v) { return raw(&v, 1); }
// The multi-byte writers copy the value as it lies in memory, so the file is little-endian because
// the host is.
ChunkWriter& ChunkWriter::u16(uint16_t v) { return raw(&v, 2); }
ChunkWriter& ChunkWriter::i16(int16_t v) { return raw(&v, 2); }
ChunkWriter& ChunkWriter::u32(uint32_t v) { return raw(&v, 4); }
ChunkWriter& ChunkWriter::f32(float v) { return raw(&v, 4); }
// The extra byte is the terminator that c_str() guarantees, so an empty string still writes one
// zero byte.
ChunkWriter& ChunkWriter::str(const std::string& s) { return raw(s.c_str(), s.size() + 1); }

ChunkWriter& ChunkWriter::raw(const void* data, size_t n)
{
    // An empty vector may answer a null data(), so nothing is appended when n is 0.
    if (n > 0)
        m_bytes.append(static_cast<const char*>(data), n);
    return *this;
}

// Unlike str(), this adds no terminator.
ChunkWriter& ChunkWriter::raw(const std::string& bytes) { return raw(bytes.data(), bytes.size()); }

// The array writers put no count in front; callers whose chunk needs one write it first.
ChunkWriter& ChunkWriter::floats(const std::vector<float>& v)
{
    return raw(v.data(), v.size() * sizeof(float));
}

ChunkWriter& ChunkWriter::u16s(const std::vector<uint16_t>& v)
{
    return raw(v.data(), v.size() * sizeof(uint16_t));
}

ChunkWriter& ChunkWriter::u32s(const std::vector<uint32_t>& v)
{
    return raw(v.data(), v.size() * sizeof(uint32_t));
}

// ---------------------------------------------------------------------------
// QX3 scene and nodes
// ---------------------------------------------------------------------------

ChunkWriter& ChunkWriter::scene(const std::string& name, std::vector<uint16_t> header)
{
    // Longer headers are cut to eleven words as well. The vector came by value, so the caller's
    // copy keeps its size.
    header.resize(11, 0);
    // Left open on purpose: closeTo(0x3D3D) in the node and material calls looks for this chunk so
    // that theirs become its children.
    begin(0x3D3D);
    str(name);
    return u16s(header);
}

// Opens a node chunk at the scene level with its node header.
ChunkWriter& ChunkWriter::mesh(const std::string& name, const std::string& parent,
                               uint32_t headerValue, uint32_t children)
{
    // Closes the previous node, which makes the new one its sibling and not its child. The new
    // node chunk stays open after its header, ready for geometry and other children.
    closeTo(0x3D3D);
    begin(0x4000);
    return nodeHeader(0, name, parent, headerValue, children);
}

ChunkWriter& ChunkWriter::camera(const std::string& name, const std::string& parent)
{
    // Same steps as mesh(), with the header value and children count left at 0.
    closeTo(0x3D3D);
    begin(0x4002);
    return nodeHeader(2, name, parent);
}

ChunkWriter& ChunkWriter::helper(const std::string& name, const std::string& parent)
{
    closeTo(0x3D3D);
    begin(0x4004);
    return nodeHeader(4, name, parent);
}

ChunkWriter& ChunkWriter::nodeHeader(uint16_t type, const std::string& name,
                                     const std::string& parent, uint32_t headerValue,
                                     uint32_t children)
{
    // The header is a closed child of the node just opened. For the name "Box01" and no parent its
    // length is 6 + 2 + 6 + 1 + 4 + 4 = 23.
    begin(0x4010);
    u16(type).str(name).str(parent).u32(headerValue).u32(children);
    return end();
}

// The vector's size is not checked: 17 floats give a chunk of 6 + 68 = 74 bytes, and fewer give a
// shorter one.
ChunkWriter& ChunkWriter::nodeTM(const std::vector<float>& tm17) { return begin(0x4020).floats(tm17).end(); }
ChunkWriter& ChunkWriter::localTM(const std::vector<float>& tm17) { return begin(0x4030).floats(tm17).end(); }
ChunkWriter& ChunkWriter::pivotOffset(const std::vector<float>& m16) { return begin(0x4040).floats(m16).end(); }

// ---------------------------------------------------------------------------
// Meshes
// ---------------------------------------------------------------------------

ChunkWriter& ChunkWriter::info(uint32_t vertices, uint32_t faces, uint8_t skinned, uint8_t second,
                               uint32_t infoValue)
{
    // infoValue is the last parameter but the first value in the file. The payload is three u32
    // and two flag bytes, 14 bytes.
    begin(0xB000);
    u32(infoValue).u32(vertices).u32(faces).u8(skinned).u8(second);
    return end();
}

ChunkWriter& ChunkWriter::vertices(const std::vector<float>& xyz) { return begin(0xB010).floats(xyz).end(); }
ChunkWriter& ChunkWriter::faces(const std::vector<uint32_t>& idx) { return begin(0xB030).u32s(idx).end(); }

ChunkWriter& ChunkWriter::geometry(const std::vector<float>& xyz, const std::vector<uint32_t>& idx)
{
    // Three floats make a vertex and three indices a face, so 9 floats and 3 indices announce 3
    // vertices and 1 face. Leftover values are written but not counted.
    info((uint32_t)(xyz.size() / 3), (uint32_t)(idx.size() / 3));
    vertices(xyz);
    return faces(idx);
}

ChunkWriter& ChunkWriter::faceMtl(uint16_t mtlID, const std::vector<uint16_t>& faceIdx)
{
    begin(0xB040);
    // The count is a signed 16-bit value, so it stays positive for lists of up to 32767 faces.
    u16(mtlID).i16((int16_t)faceIdx.size()).u16s(faceIdx);
    return end();
}

ChunkWriter& ChunkWriter::mtlList(const std::vector<uint16_t>& ids)
{
    // An empty list writes a count of 0 with no id after it, which differs from mtlListOne(),
    // where an id follows the 0.
    return begin(0xB050).u16((uint16_t)ids.size()).u16s(ids).end();
}

ChunkWriter& ChunkWriter::mtlListOne(uint16_t id) { return begin(0xB050).u16(0).u16(id).end(); }

ChunkWriter& ChunkWriter::faceNormals(const std::vector<float>& n, uint16_t id)
{
    // With an empty vector the chunk is a bare 6-byte head.
    return begin(id).floats(n).end();
}

ChunkWriter& ChunkWriter::tvertices(const std::vector<float>& uvw)
{
    // The count is in vertices, not floats: 6 floats give n = 2 and a chunk of 6 + 4 + 24 = 34
    // bytes.
    return begin(0xB070).u32((uint32_t)(uvw.size() / 3)).floats(uvw).end();
}

ChunkWriter& ChunkWriter::tfaces(const std::vector<uint32_t>& idx) { return begin(0xB080).u32s(idx).end(); }

ChunkWriter& ChunkWriter::smoothNormals(const std::vector<float>& n) { return begin(0xB100).floats(n).end(); }

ChunkWriter& ChunkWriter::offsets(const std::vector<Offset>& entries)
{
    // Entries vary in size, each taking the bone name, its terminator and 12 bytes, so they can
    // only be read in sequence.
    begin(0xB300);
    u32((uint32_t)entries.size());
    for (const Offset& e : entries)
        str(e.bone).f32(e.x).f32(e.y).f32(e.z);
    return end();
}

// ---------------------------------------------------------------------------
// Animation, cameras, helpers
// ---------------------------------------------------------------------------

ChunkWriter& ChunkWriter::animation(const std::string& name) { return begin(0xA000).str(name).end(); }
ChunkWriter& ChunkWriter::sampled(const std::string& name) { return begin(0xA200).str(name).end(); }

ChunkWriter& ChunkWriter::settingNum(uint32_t n, uint32_t value) { return begin(0x7080).u32(n).u32(value).end(); }
ChunkWriter& ChunkWriter::settings(const std::vector<uint32_t>& words) { return begin(0x7030).u32s(words).end(); }
ChunkWriter& ChunkWriter::clip(float nearClip, float farClip) { return begin(0x7040).f32(nearClip).f32(farClip).end(); }
ChunkWriter& ChunkWriter::cameraType(uint32_t type) { return begin(0x7060).u32(type).end(); }
ChunkWriter& ChunkWriter::rollAngle(float roll) { return begin(0x7090).f32(roll).end(); }
ChunkWriter& ChunkWriter::helperType(uint16_t type) { return begin(0x5000).u16(type).end(); }
ChunkWriter& ChunkWriter::bbox(const std::vector<float>& box9) { return begin(0x5010).floats(box9).end(); }

// ---------------------------------------------------------------------------
// Materials
// ---------------------------------------------------------------------------

ChunkWriter& ChunkWriter::material(const Material& m)
{
    // Closes an open node first. The material chunk itself is closed before returning, so a
    // texture() that follows is written after it at the scene level, not inside it.
    closeTo(0x3D3D);
    begin(0xC010);
    str(m.name);
    // sizeof gives 12 here because these members are true arrays, not pointers.
    raw(m.ambient, sizeof(m.ambient)).raw(m.diffuse, sizeof(m.diffuse)).raw(m.specular, sizeof(m.specular));
    f32(m.shininess).f32(m.transparency).i16(m.twoSide);
    return end();
}

ChunkWriter& ChunkWriter::material(const std::string& name, float transparency)
{
    // Colours, shininess and twoSide keep the defaults set in Material.
    Material m;
    m.name = name;
    m.transparency = transparency;
    return material(m);
}

ChunkWriter& ChunkWriter::texture(const std::string& name, const std::vector<float>& info6)
{
    return begin(0xC030).str(name).floats(info6).end();
}

ChunkWriter& ChunkWriter::textureAni(const std::vector<std::vector<float>>& entries)
{
    // The entries are written column by column: {a0, a1, a2} and {b0, b1, b2} come out as a0 b0 a1
    // b1 a2 b2. A value missing from a short entry becomes 0.
    begin(0xC031);
    u32((uint32_t)entries.size());
    for (int k = 0; k < 3; k++)
        for (const std::vector<float>& e : entries)
            f32(e.size() > (size_t)k ? e[k] : 0.0f);
    return end();
}

// ---------------------------------------------------------------------------
// Map and placement files
// ---------------------------------------------------------------------------

ChunkWriter& ChunkWriter::mapInfo(uint32_t vertices, uint32_t faces, uint8_t skinned, uint32_t infoValue)
{
    // Shares its id with info() but writes a single flag byte, so the two layouts differ by one
    // byte and are not interchangeable.
    return begin(0xB000).u32(infoValue).u32(vertices).u32(faces).u8(skinned).end();
}

ChunkWriter& ChunkWriter::planes(const std::vector<float>& floats31PerFace)
{
    return begin(0xB020).floats(floats31PerFace).end();
}

ChunkWriter& ChunkWriter::placement(uint16_t type, const std::vector<float>& pos3, uint32_t attribute,
                                    const std::vector<float>& second3, uint32_t id, uint32_t linkID,
                                    uint32_t linkType, uint32_t last)
{
    // The payload adds up to 2 + 12 + 4 + 12 + 16 = 46 bytes whatever the vectors hold: missing
    // coordinates become 0 and extra ones are ignored.
    begin(0x5020);
    u16(type);
    for (int i = 0; i < 3; i++)
        f32(pos3.size() > (size_t)i ? pos3[i] : 0.0f);
    u32(attribute);
    for (int i = 0; i < 3; i++)
        f32(second3.size() > (size_t)i ? second3[i] : 0.0f);
    u32(id).u32(linkID).u32(linkType).u32(last);
    return end();
}

// ---------------------------------------------------------------------------
// Output
// ---------------------------------------------------------------------------

ChunkWriter& ChunkWriter::truncate(size_t n)
{
    // Never grows the buffer. Open chunks stay on the stack, so save() would patch them to the
    // shortened size; call endAll() first to keep the full lengths in a cut file.
    if (n < m_bytes.size())
        m_bytes.resize(n);
    return *this;
}

ChunkWriter& ChunkWriter::patchU32(size_t offset, uint32_t v)
{
    // All four bytes must lie inside the buffer, otherwise nothing is written.
    if (offset + 4 <= m_bytes.size())
        std::memcpy(&m_bytes[offset], &v, 4);
    return *this;
}

std::string ChunkWriter::bytes()
{
    // Closing is permanent: a second call answers the same bytes, but chunks begun afterwards
    // start at the top level.
    endAll();
    return m_bytes;
}

bool ChunkWriter::save(const std::string& path)
{
    return qxt_WriteFile(path, bytes());
}
