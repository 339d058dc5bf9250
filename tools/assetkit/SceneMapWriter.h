// SceneMapWriter.h: what scene-map tests add to the map writer: node
// transforms of the node written last, and ".bin" visibility files.
//
//     MapWriter map;
//     map.way(1, 0, 0, 100, 100, 0);
//     qxt_PlaceNode(map, { 50, 50, 0 });            // node position (50, 50, 0)
//     map.save("gl/map/city.map");
//     qxt_WriteFile("gl/map/city.bin", qxt_BinFile({ 7 }, { { 0, { { 0 }, {}, {}, {}, {}, { 0 } } } }));
#ifndef QX_TEST_SCENEMAPWRITER_H
#define QX_TEST_SCENEMAPWRITER_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "MapWriter.h"

// One record of a binary visibility file: the way node and its six lists
// (way near, way far, solid near, solid far, alpha, collision).
struct qxt_BinRecord {
    int32_t way;
    std::array<std::vector<int32_t>, 6> lists;
};

// The bytes of a ".bin" file: the way-type count and types, the record
// count and the records.
std::string qxt_BinFile(const std::vector<int32_t>& wayTypes,
                        const std::vector<qxt_BinRecord>& records);

// A node transform of 17 floats: position, rotation axis and angle in
// degrees, scale.
std::vector<float> qxt_NodeTM(const std::array<float, 3>& pos,
                              const std::array<float, 3>& axis = {0, 0, 1}, float angle = 0.0f,
                              const std::array<float, 3>& scale = {1, 1, 1});

// The identity pivot offset, or a translation by t.
std::vector<float> qxt_PivotTranslate(const std::array<float, 3>& t = {0, 0, 0});

// Gives the node written last its position (node transform 0x4020 at pos,
// read over the one the map writer wrote) and an identity pivot offset,
// keeping its identity local transform: its faces stay where the writer
// put them while the collision filters see it at pos.
void qxt_PlaceNode(MapWriter& map, const std::array<float, 3>& pos);

// Gives the node written last the node transform, local transform and
// pivot offset given.
void qxt_NodeTransforms(MapWriter& map, const std::vector<float>& nodeTM,
                        const std::vector<float>& localTM, const std::vector<float>& pivot);

#endif
