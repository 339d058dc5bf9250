// PlayWorldWriter.h: the three small city maps of the play world for tests.
//
// Writes, under "gl/map/" of the working directory, the files the world
// loads for one map: "<stem>.map" (a level way square of 400 x 400 at
// height 0 around the origin with `cameras` start cameras "CAM_0n", camera
// n standing at (10 n, -40, 4) and looking along +y, so its start lies at
// (10 n, 0, 0) with heading 180), its ".bin" visibility file with one way
// record, and "<stem>.cam" with `scripts` intro scripts of `keys` keys each
// (key 0 at (0, -30, 20) looking at the origin, then steps of (1, 0, 0)).
//
//     qxt_WritePlayMap("map10", 6, 6);
//     qxt_WritePlayOption("map10", { { 40, { 5, 5, 0 } } });   // "map10.opt"
#ifndef QX_TEST_PLAYWORLDWRITER_H
#define QX_TEST_PLAYWORLDWRITER_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One placement of an option file.
struct qxt_Placement {
    uint16_t type;
    std::array<float, 3> pos;
    std::array<float, 3> second = {0, 0, 0};
    uint32_t id = 0;
    uint32_t linkID = 0;
    uint32_t linkType = 0xFFFFFFFFu;
    uint32_t extra = 0;
};

// The map, its visibility file and its camera scripts.
void qxt_WritePlayMap(const std::string& stem, int cameras, int scripts, int keys = 3);

// "gl/map/<name>.opt" with the placements.
void qxt_WritePlayOption(const std::string& name, const std::vector<qxt_Placement>& placements);

// The map files of all three maps (map00, map10, map20) with their option
// layers, each layer holding one tree (type 40) at (layer, 0, 0).
void qxt_WritePlayWorld(int cameras = 6, int scripts = 6);

#endif
