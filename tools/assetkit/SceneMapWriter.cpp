// SceneMapWriter.cpp: node transforms and visibility files for scene-map tests.
#include "SceneMapWriter.h"

#include <cstring>

// Appends a little-endian 32-bit integer.
static void PutI32(std::string& out, int32_t v)
{
    char b[4];
    std::memcpy(b, &v, 4);
    out.append(b, 4);
}

std::string qxt_BinFile(const std::vector<int32_t>& wayTypes,
                        const std::vector<qxt_BinRecord>& records)
{
    std::string out;
    PutI32(out, (int32_t)wayTypes.size());
    for (int32_t t : wayTypes)
        PutI32(out, t);
    PutI32(out, (int32_t)records.size());
    for (const qxt_BinRecord& rec : records) {
        // All six list lengths come before the first list's contents, so the two loops can't be
        // merged. The header's example gives 12 integers, or 48 bytes: 1, 7, 1, then way 0,
        // lengths 1 0 0 0 0 1, and the two entries 0 0.
        PutI32(out, rec.way);
        for (const std::vector<int32_t>& list : rec.lists)
            PutI32(out, (int32_t)list.size());
        for (const std::vector<int32_t>& list : rec.lists)
            for (int32_t v : list)
                PutI32(out, v);
    }
    return out;
}

std::vector<float> qxt_NodeTM(const std::array<float, 3>& pos, const std::array<float, 3>& axis,
                              float angle, const std::array<float, 3>& scale)
{
    // Slots 7 to 9 and 13 to 16 stay zero; the scale starts at slot 10, not directly behind the
    // angle in slot 6.
    std::vector<float> tm(17, 0.0f);
    for (int i = 0; i < 3; i++) {
        tm[i] = pos[i];
        tm[3 + i] = axis[i];
        tm[10 + i] = scale[i];
    }
    tm[6] = angle;
    return tm;
}

std::vector<float> qxt_PivotTranslate(const std::array<float, 3>& t)
{
    std::vector<float> m(16, 0.0f);
    m[0] = m[5] = m[10] = m[15] = 1.0f;
    // The translation sits in elements 12 to 14, the last group of four, with the ones on the
    // diagonal.
    m[12] = t[0];
    m[13] = t[1];
    m[14] = t[2];
    return m;
}

void qxt_PlaceNode(MapWriter& map, const std::array<float, 3>& pos)
{
    // Works on the chunk stream's latest node, so call it before writing the next one.
    map.chunks().nodeTM(qxt_NodeTM(pos)).pivotOffset(qxt_PivotTranslate());
}

void qxt_NodeTransforms(MapWriter& map, const std::vector<float>& nodeTM,
                        const std::vector<float>& localTM, const std::vector<float>& pivot)
{
    map.chunks().nodeTM(nodeTM).localTM(localTM).pivotOffset(pivot);
}
