// PlayWorldWriter.cpp: the three small city maps of the play world for tests.
#include "PlayWorldWriter.h"

#include "CamWriter.h"
#include "MapWriter.h"
#include "SceneMapWriter.h"
#include "FileWrite.h"

#include <cstdio>

// ---- functions -----------------------------------------------------------

void qxt_WritePlayMap(const std::string& stem, int cameras, int scripts, int keys)
{
    MapWriter map;
    map.way(1, -200, -200, 200, 200, 0);
    // Cameras stand 10 apart along x and look along +y: number 2 is at (20, -40, 4) and aims at
    // (20, 0, 4).
    for (int n = 0; n < cameras; n++) {
        char name[16];
        std::snprintf(name, sizeof(name), "CAM_%02d", n);
        map.camera(name, {10.0f * n, -40, 4}, {10.0f * n, 0, 4});
    }
    map.save("gl/map/" + stem + ".map");

    qxt_BinRecord way;
    way.way = 0;
    qxt_WriteFile("gl/map/" + stem + ".bin", qxt_BinFile({0}, {way}));

    CamWriter cam;
    for (int s = 0; s < scripts; s++) {
        std::vector<CamWriter::Key> k;
        // The first key is added whatever keys says, so 0 and 1 both give one key; 3 gives keys
        // numbered 0, 1 and 2.
        k.push_back({0, {0, -30, 20}, {0, 0, 0}});
        for (int i = 1; i < keys; i++) k.push_back({i, {1, 0, 0}, {0, 0, 0}});
        cam.script("intro" + std::to_string(s), "FALSE", {0, 0, 0}, k);
    }
    cam.save("gl/map/" + stem + ".cam");
}

void qxt_WritePlayOption(const std::string& name, const std::vector<qxt_Placement>& placements)
{
    // An empty list still produces a file, holding just the opened chunks. The attribute is 0 for
    // each placement.
    OptWriter opt;
    for (const qxt_Placement& p : placements)
        opt.place(p.type, p.pos, 0, p.second, p.id, p.linkID, p.linkType, p.extra);
    opt.save("gl/map/" + name + ".opt");
}

void qxt_WritePlayWorld(int cameras, int scripts)
{
    const struct {
        const char* stem;
        int layers;
    } maps[] = {{"map00", 1}, {"map10", 6}, {"map20", 5}};
    for (const auto& m : maps) {
        qxt_WritePlayMap(m.stem, cameras, scripts);
        const std::string base(m.stem, 4);   // "map0", "map1", "map2"
        // The layer number replaces the last digit of the stem, so map10 with 6 layers yields
        // map10 to map15. It is also the x of the single placement, which tells the layers apart:
        // map13 has its own at (3, 0, 0).
        for (int layer = 0; layer < m.layers; layer++)
            qxt_WritePlayOption(base + std::to_string(layer), {{40, {(float)layer, 0, 0}}});
    }
}
