// ScreensMiniMap.cpp: the head-up display's maps of the two stages.
//
// The display draws a stage's map under a window of 120 x 200 pixels at
// (510, 135), 13 world units to a pixel, the rider at the window's middle,
// and at half opacity over the city behind it (the texture colours are
// multiplied by (1, 1, 1, 0.5)). So the map is painted for contrast, not
// for looks: the roadways near white, a black line along every kerb, the
// blocks dark, so that at half strength over a bright sky or a dark street
// the streets still stand out as bright lines. The streets come from the
// city's own layout, the same the maps and their collision are made from.
#include "ScreensKit.h"

#include "HudPictures.h"   // g_szHudPictures

#include "CityLayout.h"

#include "FileWrite.h"
#include "ImageWriters.h"   // qxt_MakeTGA

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The world rectangle the display shows of a stage's map: x 0 to 5500 and
// y from yOffset up 3400.
const float kWorldWidth = 5500.0f;
const float kWorldHeight = 3400.0f;
const unsigned kTexels = 512;

struct Texel {
    uint8_t r, g, b;
};

const Texel kRoad = {250, 250, 235};
const Texel kKerb = {0, 0, 0};
const Texel kBuilding = {28, 30, 48};
const Texel kOpen = {62, 64, 78};   // sidewalks, yards, the railway

bool WriteStageMap(int map, const std::string& path, float yOffset)
{
    const std::vector<qxd_Building> buildings = qxd_CityBuildings(map);
    const unsigned n = kTexels;
    std::vector<uint8_t> road(n * n, 0);
    for (unsigned y = 0; y < n; y++)
        for (unsigned x = 0; x < n; x++) {
            const float wx = (x + 0.5f) / n * kWorldWidth, wy = yOffset + (y + 0.5f) / n * kWorldHeight;
            road[y * n + x] = qxd_OnRoadway(map, wx, wy) ? 1 : 0;
        }
    std::string px;
    px.reserve(n * n * 3);
    for (unsigned y = 0; y < n; y++)
        for (unsigned x = 0; x < n; x++) {
            Texel t;
            if (road[y * n + x] != 0) {
                t = kRoad;
            } else {
                // Off the roadway next to it: the kerb line.
                bool kerb = false;
                for (int dy = -1; dy <= 1 && !kerb; dy++)
                    for (int dx = -1; dx <= 1 && !kerb; dx++) {
                        const int nx = (int)x + dx, ny = (int)y + dy;
                        kerb = nx >= 0 && ny >= 0 && nx < (int)n && ny < (int)n && road[ny * n + nx] != 0;
                    }
                const float wx = (x + 0.5f) / n * kWorldWidth, wy = yOffset + (y + 0.5f) / n * kWorldHeight;
                t = kerb ? kKerb : qxd_InBuilding(buildings, wx, wy) ? kBuilding
                                                                     : kOpen;
            }
            px.push_back((char)t.b);
            px.push_back((char)t.g);
            px.push_back((char)t.r);
        }
    if (!qxt_WriteFile(path, qxt_MakeTGA(n, n, 24, px))) {
        std::fprintf(stderr, "%s: cannot write the file\n", path.c_str());
        return false;
    }
    return true;
}

}   // namespace

bool qxd_WriteStageMaps()
{
    // Stage 1 is map 1, shown from y 3200 up; stage 2 is map 2, from 0.
    return WriteStageMap(1, qxd_TreePath(g_szHudPictures[HUD_PIC_MAP_STAGE1]), 3200.0f) &&
           WriteStageMap(2, qxd_TreePath(g_szHudPictures[HUD_PIC_MAP_STAGE2]), 0.0f);
}
