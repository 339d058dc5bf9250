// City.cpp: the three city maps of the demonstration tree.
//
// Every map is made from its street layout (CityLayout): the crossing and
// street tiles are its way nodes (the ground the rider rides on and the key
// of each visibility record), level or sloping with the streets; sidewalks
// and the open ground between streets and buildings are drawn over and
// under them; the buildings are collision boxes with window and shop
// textures and a roof, and the raised road and its ramps have parapets
// (collision walls) along their sides. A visibility record per way node
// lists what is drawn near and far and which walls the movement control
// slides along there. Beside each map: its camera scripts (one
// intro per start point) and its placement layers (CityPlaces.cpp). The
// sky and the train models and the map textures are written here too.
#include "DemoAssets.h"

#include "CityLayout.h"
#include "CityPlaces.h"
#include "DemoKit.h"   // qxd_TreePath

#include "CamWriter.h"
#include "ChunkWriter.h"
#include "FileWrite.h"
#include "ImageWriters.h"   // qxt_MakeTGA
#include "MapWriter.h"
#include "ModelDrawWriter.h"
#include "SceneMapWriter.h"   // qxt_BinFile, qxt_PlaceNode

#include "World.h"   // the map files, the sky and the train the game loads

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// ---- constants -------------------------------------------------------------------

static const float kNearRange = 1300.0f;       // way and solid nodes drawn in the near pass
static const float kFarRange = 1800.0f;        // and in the far pass
static const float kCollisionRange = 520.0f;   // walls the record's collision walk tests
static const float kFloor = 36.0f;             // height of the shop floor
static const float kWindow = 32.0f;            // one window a texture tile
static const int kStartPoints = 8;             // start cameras and intro scripts per map
// The way type of the streets and crossings: paved and smooth, so the wheel
// keeps its centring there (the game shakes it on way types 0 and 3 and on
// the grass of way type 1, and plays the grass sounds on 1).
static const int32_t kPavedWay = 2;

// Materials of every map, in this order.
enum {
    MTL_ROAD_EW,
    MTL_ROAD_NS,
    MTL_CROSSING,
    MTL_SIDEWALK,
    MTL_RAIL,
    MTL_FENCE,
    MTL_WALL0,
    MTL_SHOP0 = MTL_WALL0 + 4,
    MTL_RAMP = MTL_SHOP0 + 4,
    MTL_COUNT
};


// ---- textures --------------------------------------------------------------------

namespace {

// A 24-bit image drawn pixel by pixel, rows from the bottom.
struct Image {
    unsigned w, h;
    std::string px;
    Image(unsigned width, unsigned height) : w(width), h(height), px(width * height * 3, '\0') {}
    void Set(unsigned x, unsigned y, int r, int g, int b)
    {
        if (x >= w || y >= h) return;
        const size_t k = (static_cast<size_t>(y) * w + x) * 3;
        px[k] = static_cast<char>(b < 0 ? 0 : b > 255 ? 255
                                                      : b);
        px[k + 1] = static_cast<char>(g < 0 ? 0 : g > 255 ? 255
                                                          : g);
        px[k + 2] = static_cast<char>(r < 0 ? 0 : r > 255 ? 255
                                                          : r);
    }
    void Fill(unsigned x0, unsigned y0, unsigned x1, unsigned y1, int r, int g, int b)
    {
        for (unsigned y = y0; y < y1; y++)
            for (unsigned x = x0; x < x1; x++) Set(x, y, r, g, b);
    }
};

// Small fixed noise so flat colours look like material.
int Noise(unsigned x, unsigned y, unsigned seed)
{
    uint32_t v = x * 374761393u + y * 668265263u + seed * 2246822519u;
    v = (v ^ (v >> 13)) * 1274126177u;
    return static_cast<int>((v >> 24) % 17) - 8;
}

Image Asphalt(unsigned w, unsigned h, unsigned seed)
{
    Image im(w, h);
    for (unsigned y = 0; y < h; y++)
        for (unsigned x = 0; x < w; x++) {
            const int n = Noise(x, y, seed);
            im.Set(x, y, 72 + n, 72 + n, 78 + n);
        }
    return im;
}

// The street texture: u along the street (one tile 64 units), v across the
// whole width from sidewalk to sidewalk; a dashed yellow middle line and a
// white line at each kerb.
Image RoadTexture(bool alongX)
{
    const unsigned n = 64;
    Image im = Asphalt(alongX ? n : 2 * n, alongX ? 2 * n : n, 3);
    const float width = 2 * (QXD_STREET_HALF + QXD_SIDEWALK);
    for (unsigned a = 0; a < n; a++) {           // along
        for (unsigned c = 0; c < 2 * n; c++) {   // across
            const float v = (static_cast<float>(c) + 0.5f) / (2 * n) * width - width / 2;
            int r = -1, g = 0, b = 0;
            if (std::fabs(v) < 1.5f && a < n / 2) {
                r = 230;
                g = 190;
                b = 40;
            }
            if (std::fabs(std::fabs(v) - (QXD_STREET_HALF - 3.0f)) < 1.2f) {
                r = 220;
                g = 220;
                b = 220;
            }
            if (r < 0) continue;
            if (alongX) im.Set(a, c, r, g, b);
            else im.Set(c, a, r, g, b);
        }
    }
    return im;
}

// A crossing: asphalt with a zebra crossing over each street that meets it.
Image CrossingTexture()
{
    const unsigned n = 128;
    Image im = Asphalt(n, n, 5);
    const float size = 2 * (QXD_STREET_HALF + QXD_SIDEWALK), edge = QXD_SIDEWALK;
    for (unsigned y = 0; y < n; y++)
        for (unsigned x = 0; x < n; x++) {
            const float u = (x + 0.5f) / n * size, v = (y + 0.5f) / n * size;
            const bool bandX = (u > edge + 2 && u < edge + 12) || (u < size - edge - 2 && u > size - edge - 12);
            const bool bandY = (v > edge + 2 && v < edge + 12) || (v < size - edge - 2 && v > size - edge - 12);
            const bool inX = v > edge + 14 && v<size - edge - 14, inY = u> edge + 14 && u < size - edge - 14;
            if ((bandX && inX && static_cast<int>(v / 5) % 2 == 0) ||
                (bandY && inY && static_cast<int>(u / 5) % 2 == 0))
                im.Set(x, y, 225, 225, 225);
        }
    return im;
}

Image SidewalkTexture()
{
    Image im(64, 64);
    for (unsigned y = 0; y < 64; y++)
        for (unsigned x = 0; x < 64; x++) {
            const int n = Noise(x, y, 9) / 2;
            const bool joint = x % 32 == 0 || y % 32 == 0;
            const int c = joint ? 120 : 178 + n;
            im.Set(x, y, c, c - 4, c - 10);
        }
    return im;
}

// Wall colours of the four building styles.
const int kWallColours[4][3] = {{196, 170, 140}, {150, 150, 158}, {170, 98, 80}, {214, 206, 180}};

// One window per tile: the wall colour around a glass pane with a sill.
Image WallTexture(int style)
{
    const int* c = kWallColours[style];
    Image im(64, 64);
    for (unsigned y = 0; y < 64; y++)
        for (unsigned x = 0; x < 64; x++) {
            const int n = Noise(x, y, 11 + style) / 2;
            im.Set(x, y, c[0] + n, c[1] + n, c[2] + n);
        }
    im.Fill(14, 16, 50, 54, 235, 235, 230);              // frame
    im.Fill(17, 19, 47, 51, 60 + 10 * style, 90, 130);   // glass
    im.Fill(31, 19, 33, 51, 235, 235, 230);              // mullion
    for (unsigned y = 36; y < 51; y++)                   // sky in the glass
        for (unsigned x = 17; x < 47; x++)
            if ((x + y) % 9 == 0) im.Set(x, y, 140, 170, 200);
    im.Fill(12, 12, 52, 16, 120, 110, 100);   // sill
    return im;
}

// The shop floor: a door and a shop window under an awning stripe.
Image ShopTexture(int style)
{
    const int* c = kWallColours[style];
    Image im(64, 64);
    for (unsigned y = 0; y < 64; y++)
        for (unsigned x = 0; x < 64; x++) {
            const int n = Noise(x, y, 21 + style) / 2;
            im.Set(x, y, c[0] - 30 + n, c[1] - 30 + n, c[2] - 30 + n);
        }
    im.Fill(6, 0, 22, 44, 90, 60, 40);       // door
    im.Fill(19, 20, 21, 24, 220, 200, 80);   // handle
    im.Fill(28, 10, 60, 44, 50, 80, 110);    // shop window
    im.Fill(29, 11, 59, 43, 80, 120, 150);
    static const int kAwnings[4][3] = {{180, 40, 40}, {40, 120, 60}, {40, 70, 160}, {200, 140, 30}};
    for (unsigned x = 0; x < 64; x++)
        im.Fill(x, 50, x + 1, 58, (x / 8) % 2 ? 240 : kAwnings[style][0], (x / 8) % 2 ? 240 : kAwnings[style][1],
                (x / 8) % 2 ? 240 : kAwnings[style][2]);
    return im;
}

Image PlainTexture(int r, int g, int b, unsigned seed)
{
    Image im(64, 64);
    for (unsigned y = 0; y < 64; y++)
        for (unsigned x = 0; x < 64; x++) {
            const int n = Noise(x, y, seed);
            im.Set(x, y, r + n, g + n, b + n);
        }
    return im;
}

Image MakeRoadEW(int) { return RoadTexture(true); }
Image MakeRoadNS(int) { return RoadTexture(false); }
Image MakeCrossing(int) { return CrossingTexture(); }
Image MakeSidewalk(int) { return SidewalkTexture(); }
Image MakeRail(int) { return PlainTexture(110, 92, 74, 33); }
Image MakeFence(int) { return PlainTexture(150, 150, 146, 35); }

// Yellow and black chevrons.
Image MakeRamp(int)
{
    Image im(64, 64);
    for (unsigned y = 0; y < 64; y++)
        for (unsigned x = 0; x < 64; x++) {
            const bool band = ((x + (y > 32 ? 64 - y : y)) / 16) % 2 == 0;
            im.Set(x, y, band ? 235 : 30, band ? 190 : 30, band ? 30 : 30);
        }
    return im;
}

bool WriteTextures()
{
    struct {
        const char* name;
        Image image;
    } files[] = {
        {"road_ew.tga", MakeRoadEW(0)},
        {"road_ns.tga", MakeRoadNS(0)},
        {"crossing.tga", MakeCrossing(0)},
        {"sidewalk.tga", MakeSidewalk(0)},
        {"railbed.tga", MakeRail(0)},
        {"fence.tga", MakeFence(0)},
        {"wall0.tga", WallTexture(0)},
        {"wall1.tga", WallTexture(1)},
        {"wall2.tga", WallTexture(2)},
        {"wall3.tga", WallTexture(3)},
        {"shop0.tga", ShopTexture(0)},
        {"shop1.tga", ShopTexture(1)},
        {"shop2.tga", ShopTexture(2)},
        {"shop3.tga", ShopTexture(3)},
        {"ramp.tga", MakeRamp(0)},
    };
    for (auto& f : files) {
        // A map's textures lie in the "Image" folder beside it.
        const std::string path = qxd_TreePath(g_szMapDirectory) + "Image/" + f.name;
        if (!qxt_WriteFile(path, qxt_MakeTGA(f.image.w, f.image.h, 24, f.image.px))) {
            std::fprintf(stderr, "%s: cannot write the file\n", path.c_str());
            return false;
        }
    }
    return true;
}

const char* const kMaterialTextures[MTL_COUNT] = {
    "road_ew.tga",
    "road_ns.tga",
    "crossing.tga",
    "sidewalk.tga",
    "railbed.tga",
    "fence.tga",
    "wall0.tga",
    "wall1.tga",
    "wall2.tga",
    "wall3.tga",
    "shop0.tga",
    "shop1.tga",
    "shop2.tga",
    "shop3.tga",
    "ramp.tga",
};

// ---- the map -------------------------------------------------------------------

// What a node of the map is for, to build the visibility records.
enum NodeRole { ROLE_WAY,
                ROLE_RAMP,
                ROLE_SOLID,
                ROLE_WALL,
                ROLE_OTHER };

struct NodeInfo {
    int index;
    float x, y;
    NodeRole role;
};

// Builds one map node by node, keeping each node's index and role. The
// meshes are held until WriteMeshes, which writes them material by
// material (in the order they were made within each material): the map's
// passes draw the nodes of one material that follow one another in one
// batch, and ground, kerbs and walls of one street meet, so made street by
// street every piece would open a batch of its own.
class CityMap {
public:
    MapWriter map;
    std::vector<NodeInfo> nodes;
    int next = 0;
    int ways = 0;

    CityMap() : map("City")
    {
        for (int m = 0; m < MTL_COUNT; m++)
            map.material("mtl" + std::to_string(m), std::string("maps\\") + kMaterialTextures[m]);
    }

    // A mesh placed at (cx, cy) for the visibility and collision filters.
    void Mesh(const std::string& name, const std::vector<float>& xyz, const std::vector<uint32_t>& faces,
              const std::vector<float>& uv, int mtl, float cx, float cy, NodeRole role,
              const std::string& parent = "Scene Root")
    {
        pending.push_back({name, xyz, faces, uv, mtl, cx, cy, role, parent});
    }

    // The meshes made so far and those written.
    size_t Made() const { return pending.size() + nodes.size(); }

    // Writes the meshes made so far, material by material. A child (a
    // ramp) keeps its place right after its parent, as the map's node
    // list has children follow their parent.
    void WriteMeshes()
    {
        std::vector<std::vector<size_t>> groups;   // a top-level mesh, then its children
        std::map<std::string, size_t> groupOf;     // a mesh's name: its group
        for (size_t i = 0; i < pending.size(); i++) {
            const auto parent = groupOf.find(pending[i].parent);
            const size_t g = parent != groupOf.end() ? parent->second : groups.size();
            if (g == groups.size()) groups.emplace_back();
            groups[g].push_back(i);
            groupOf[pending[i].name] = g;
        }
        std::stable_sort(groups.begin(), groups.end(), [this](const std::vector<size_t>& a, const std::vector<size_t>& b) {
            return pending[a[0]].mtl < pending[b[0]].mtl;
        });
        for (const std::vector<size_t>& group : groups)
            for (size_t i : group) {
                const PendingMesh& m = pending[i];
                map.mesh(m.name, m.xyz, m.faces, m.uv, static_cast<uint16_t>(m.mtl), m.parent);
                qxt_PlaceNode(map, {m.cx, m.cy, QXD_GROUND_Z});
                nodes.push_back({next++, m.cx, m.cy, m.role});
            }
        pending.clear();
    }

    // A level rectangle, its texture given by the u and v of its corners.
    void Flat(const std::string& name, float x0, float y0, float x1, float y1, float z, int mtl,
              float u0, float v0, float u1, float v1, bool uAlongY, NodeRole role)
    {
        // With uAlongY the texture's u runs along y (its v along x).
        const std::vector<float> uv = uAlongY ? std::vector<float>{v0, u0, v0, u1, v1, u1, v1, u0}
                                              : std::vector<float>{u0, v0, u1, v0, u1, v1, u0, v1};
        Mesh(name, {x0, y0, z, x1, y0, z, x1, y1, z, x0, y1, z}, {0, 1, 2, 0, 2, 3}, uv, mtl,
             0.5f * (x0 + x1), 0.5f * (y0 + y1), role);
    }

    // The walls of a box from z0 to z1 over a footprint given counter-
    // clockwise seen from above, facing out (walked clockwise, the front of
    // each wall to the left of its direction). With roof, a lid at z1 in
    // one plain texel of the wall texture (one node less a building).
    void Box(const std::string& name, const float corner[4][2], float z0, float z1, int mtl, float tileU,
             float tileV, NodeRole role, bool roof = false)
    {
        // Clockwise: the corners backwards.
        const float c[5][2] = {{corner[0][0], corner[0][1]}, {corner[3][0], corner[3][1]}, {corner[2][0], corner[2][1]}, {corner[1][0], corner[1][1]}, {corner[0][0], corner[0][1]}};
        std::vector<float> xyz, uv;
        std::vector<uint32_t> faces;
        for (int i = 0; i < 4; i++) {
            const float ax = c[i][0], ay = c[i][1], bx = c[i + 1][0], by = c[i + 1][1];
            const float len = std::hypot(bx - ax, by - ay);
            const uint32_t base = static_cast<uint32_t>(xyz.size() / 3);
            const float v[12] = {ax, ay, z0, bx, by, z0, bx, by, z1, ax, ay, z1};
            xyz.insert(xyz.end(), v, v + 12);
            const float u1 = std::round(len / tileU), v1 = (z1 - z0) / tileV;
            const float t[8] = {0, 0, u1 < 1 ? 1 : u1, 0, u1 < 1 ? 1 : u1, v1, 0, v1};
            uv.insert(uv.end(), t, t + 8);
            const uint32_t f[6] = {base, base + 2, base + 1, base, base + 3, base + 2};
            faces.insert(faces.end(), f, f + 6);
        }
        if (roof) {
            const uint32_t base = static_cast<uint32_t>(xyz.size() / 3);
            for (int k = 0; k < 4; k++) xyz.insert(xyz.end(), {corner[k][0], corner[k][1], z1});
            for (int k = 0; k < 4; k++) uv.insert(uv.end(), {0.1f, 0.93f});
            const uint32_t f[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
            faces.insert(faces.end(), f, f + 6);
        }
        float cx = 0.0f, cy = 0.0f;
        for (int k = 0; k < 4; k++) {
            cx += 0.25f * corner[k][0];
            cy += 0.25f * corner[k][1];
        }
        Mesh(name, xyz, faces, uv, mtl, cx, cy, role);
    }

    // A level or sloping quad (corners counter-clockwise from above, each
    // with its height and texture place).
    void Quad(const std::string& name, const float p[4][3], const float t[4][2], int mtl, NodeRole role)
    {
        std::vector<float> xyz, uv;
        for (int k = 0; k < 4; k++) {
            xyz.insert(xyz.end(), {p[k][0], p[k][1], p[k][2]});
            uv.insert(uv.end(), {t[k][0], t[k][1]});
        }
        Mesh(name, xyz, {0, 1, 2, 0, 2, 3}, uv, mtl, 0.25f * (p[0][0] + p[1][0] + p[2][0] + p[3][0]),
             0.25f * (p[0][1] + p[1][1] + p[2][1] + p[3][1]), role);
    }

private:
    // A mesh made and not yet written.
    struct PendingMesh {
        std::string name;
        std::vector<float> xyz;
        std::vector<uint32_t> faces;
        std::vector<float> uv;
        int mtl;
        float cx, cy;
        NodeRole role;
        std::string parent;
    };
    std::vector<PendingMesh> pending;
};

std::string Numbered(const char* prefix, int n)
{
    char name[32];
    std::snprintf(name, sizeof(name), "%s%04d", prefix, n);
    return name;
}

// A jump ramp on the way tile written last (its child, so the ground probe
// finds it under the rider): rising along the direction (dx, dy) from
// (x, y) to kRampHeight, then dropping back to the street; "JP1" ramps
// throw the rider higher than "JP0" ones.
void WriteRamp(CityMap& c, int n, const qxd_Ramp& r)
{
    const float x = r.x, y = r.y, dx = r.dx, dy = r.dy;
    const bool high = r.high != 0;
    const float z = QXD_GROUND_Z, w = QXD_RAMP_HALF_WIDTH, L = QXD_RAMP_LENGTH, h = QXD_RAMP_HEIGHT;
    const float sx = -dy * w, sy = dx * w;   // across the ramp
    const float ex = x + dx * L, ey = y + dy * L;
    // 0, 1: foot corners; 2, 3: top corners; 4, 5: the top's feet.
    const std::vector<float> xyz = {x - sx, y - sy, z + 0.3f, x + sx, y + sy, z + 0.3f, ex + sx, ey + sy, z + h,
                                    ex - sx, ey - sy, z + h, ex + sx, ey + sy, z, ex - sx, ey - sy, z};
    // The slope facing up, its two sides and the drop at its end facing out.
    std::vector<uint32_t> faces = {0, 2, 1, 0, 3, 2, 1, 2, 4, 0, 5, 3, 3, 4, 2, 3, 5, 4};
    const bool ccw = dx * sy - dy * sx > 0;   // the slope's winding seen from above
    if (!ccw)
        for (size_t f = 0; f < faces.size(); f += 3) std::swap(faces[f + 1], faces[f + 2]);
    const std::vector<float> uv = {0, 0, 1, 0, 1, L / 32, 0, L / 32, 1, L / 32 + 0.3f, 0, L / 32 + 0.3f};
    const std::string parent = Numbered("WAY_", c.ways);
    c.Mesh(Numbered(high ? "CPV_JP1_" : "CPV_JP0_", n), xyz, faces, uv, MTL_RAMP, x + 0.5f * dx * L,
           y + 0.5f * dy * L, ROLE_RAMP, parent);
}

// The street pieces a way tile covers at most, along the street.
const float kPiece = 240.0f;
// How high the raised road's and the ramps' parapets stand over the street.
const float kParapet = 9.0f;

// A thin wall from (ax, ay) to (bx, by), its foot on the ground and its top
// kParapet over the street heights za and zb at its two ends: a closed box
// (walls facing out and a top), so it stops the rider from either side.
void Parapet(CityMap& c, int n, float ax, float ay, float az, float bx, float by, float bz)
{
    const float len = std::hypot(bx - ax, by - ay);
    if (len < 1.0f) return;
    const float nx = -(by - ay) / len * 1.5f, ny = (bx - ax) / len * 1.5f;
    const float g = QXD_GROUND_Z;
    // Corners counter-clockwise from above: a-n, b-n, b+n, a+n (n to the left).
    const float q[4][2] = {{ax - nx, ay - ny}, {bx - nx, by - ny}, {bx + nx, by + ny}, {ax + nx, ay + ny}};
    const float top[4] = {az + kParapet, bz + kParapet, bz + kParapet, az + kParapet};
    std::vector<float> xyz, uv;
    std::vector<uint32_t> faces;
    for (int i = 0; i < 4; i++) {
        const int j = (i + 3) % 4;   // walking clockwise: i to i - 1
        const uint32_t base = static_cast<uint32_t>(xyz.size() / 3);
        xyz.insert(xyz.end(), {q[i][0], q[i][1], g, q[j][0], q[j][1], g, q[j][0], q[j][1], top[j], q[i][0], q[i][1],
                               top[i]});
        const float u1 = std::fmax(1.0f, std::round(std::hypot(q[j][0] - q[i][0], q[j][1] - q[i][1]) / 32.0f));
        uv.insert(uv.end(), {0, 0, u1, 0, u1, (top[j] - g) / 32.0f, 0, (top[i] - g) / 32.0f});
        const uint32_t f[6] = {base, base + 2, base + 1, base, base + 3, base + 2};
        faces.insert(faces.end(), f, f + 6);
    }
    const uint32_t base = static_cast<uint32_t>(xyz.size() / 3);
    for (int k = 0; k < 4; k++) {
        xyz.insert(xyz.end(), {q[k][0], q[k][1], top[k]});
        uv.insert(uv.end(), {0.1f, 0.1f});
    }
    const uint32_t f[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    faces.insert(faces.end(), f, f + 6);
    c.Mesh(Numbered("CPV_P", n), xyz, faces, uv, MTL_FENCE, 0.5f * (ax + bx), 0.5f * (ay + by), ROLE_WALL);
}

// The ground: a way tile over every crossing (level at its height, square
// to the city's frame) and over every street between them (split into
// pieces, sloping where its ends differ in height), the jump ramps on
// them, the sidewalks along the kerbs, parapets along the raised road and
// its ramps, and the open ground left between the streets and buildings.
void WriteGround(CityMap& c, int map, const qxd_City& city)
{
    const float h = QXD_STREET_HALF, s = QXD_SIDEWALK, w = h + s;
    const float ux = city.ux, uy = city.uy, vx = -city.uy, vy = city.ux;
    int parapets = 0;
    for (const qxd_Crossing& k : city.crossings) {
        const float p[4][3] = {{k.x - w * ux - w * vx, k.y - w * uy - w * vy, k.z},
                               {k.x + w * ux - w * vx, k.y + w * uy - w * vy, k.z},
                               {k.x + w * ux + w * vx, k.y + w * uy + w * vy, k.z},
                               {k.x - w * ux + w * vx, k.y - w * uy + w * vy, k.z}};
        const float t[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        c.Quad(Numbered("WAY_", ++c.ways), p, t, MTL_CROSSING, ROLE_WAY);
        // A raised crossing is walled on every side no street leaves by.
        if (k.z > QXD_GROUND_Z + 1.0f) {
            const int self = static_cast<int>(&k - city.crossings.data());
            for (int side = 0; side < 4; side++) {
                const float sx = side == 0 ? ux : side == 1 ? vx
                                              : side == 2   ? -ux
                                                            : -vx;
                const float sy = side == 0 ? uy : side == 1 ? vy
                                              : side == 2   ? -uy
                                                            : -vy;
                bool open = false;
                for (const qxd_Street& st : city.streets) {
                    if (st.a != self && st.b != self) continue;
                    const qxd_Crossing& o = city.crossings[st.a == self ? st.b : st.a];
                    const float d = std::hypot(o.x - k.x, o.y - k.y);
                    open = open || ((o.x - k.x) * sx + (o.y - k.y) * sy) / d > 0.7f;
                }
                if (open) continue;
                const float cx = k.x + w * sx, cy = k.y + w * sy, ax = -sy * w, ay = sx * w;
                Parapet(c, ++parapets, cx - ax, cy - ay, k.z, cx + ax, cy + ay, k.z);
            }
        }
    }
    const std::vector<qxd_Ramp> ramps = qxd_CityRamps(map);
    int rampCount = 0, walks = 0;
    for (size_t n = 0; n < city.streets.size(); n++) {
        const qxd_Street& st = city.streets[n];
        const qxd_Crossing &a = city.crossings[st.a], &b = city.crossings[st.b];
        float dx, dy;
        const float len = qxd_StreetLength(city, st, &dx, &dy);
        if (len <= 2 * w) continue;
        const float rx = dy, ry = -dx;   // to the right of a -> b
        const int pieces = static_cast<int>(std::ceil((len - 2 * w) / kPiece));
        const bool raised = !qxd_StreetLevel(city, st);
        for (int k = 0; k < pieces; k++) {
            const float f0 = static_cast<float>(k) / pieces, f1 = static_cast<float>(k + 1) / pieces;
            const float s0 = w + (len - 2 * w) * f0, s1 = w + (len - 2 * w) * f1;
            const float z0 = a.z + (b.z - a.z) * f0, z1 = a.z + (b.z - a.z) * f1;
            const float x0 = a.x + dx * s0, y0 = a.y + dy * s0, x1 = a.x + dx * s1, y1 = a.y + dy * s1;
            const float p[4][3] = {{x0 - rx * w, y0 - ry * w, z0}, {x0 + rx * w, y0 + ry * w, z0}, {x1 + rx * w, y1 + ry * w, z1}, {x1 - rx * w, y1 - ry * w, z1}};
            // The road texture: u along the street (a tile 64 long), v across.
            const float t[4][2] = {{s0 / 64, 1}, {s0 / 64, 0}, {s1 / 64, 0}, {s1 / 64, 1}};
            // Counter-clockwise from above: the corners go left, right, right, left.
            const float q[4][3] = {{p[1][0], p[1][1], p[1][2]}, {p[2][0], p[2][1], p[2][2]}, {p[3][0], p[3][1], p[3][2]}, {p[0][0], p[0][1], p[0][2]}};
            const float tq[4][2] = {{t[1][0], t[1][1]}, {t[2][0], t[2][1]}, {t[3][0], t[3][1]}, {t[0][0], t[0][1]}};
            c.Quad(Numbered("WAY_", ++c.ways), q, tq, MTL_ROAD_EW, ROLE_WAY);
            for (const qxd_Ramp& r : ramps) {
                const float at = (r.x - a.x) * dx + (r.y - a.y) * dy;
                if (r.street == static_cast<int>(n) && at >= s0 && at + QXD_RAMP_LENGTH <= s1)
                    WriteRamp(c, ++rampCount, r);
            }
            // The sidewalks: a strip along each kerb, just over the way tile
            // (the rider stands 0.2 over it, so higher would hide its deck).
            for (int side = -1; side <= 1; side += 2) {
                const float i0 = side * h, o0 = side * w;
                const float e[4][3] = {{x0 + rx * i0, y0 + ry * i0, z0 + 0.1f}, {x0 + rx * o0, y0 + ry * o0, z0 + 0.1f}, {x1 + rx * o0, y1 + ry * o0, z1 + 0.1f}, {x1 + rx * i0, y1 + ry * i0, z1 + 0.1f}};
                const float te[4][2] = {{s0 / 32, 0}, {s0 / 32, s / 32}, {s1 / 32, s / 32}, {s1 / 32, 0}};
                if (side > 0) {
                    c.Quad(Numbered("SWK_", ++walks), e, te, MTL_SIDEWALK, ROLE_SOLID);
                } else {
                    const float er[4][3] = {{e[3][0], e[3][1], e[3][2]}, {e[2][0], e[2][1], e[2][2]}, {e[1][0], e[1][1], e[1][2]}, {e[0][0], e[0][1], e[0][2]}};
                    const float ter[4][2] = {{te[3][0], te[3][1]}, {te[2][0], te[2][1]}, {te[1][0], te[1][1]}, {te[0][0], te[0][1]}};
                    c.Quad(Numbered("SWK_", ++walks), er, ter, MTL_SIDEWALK, ROLE_SOLID);
                }
                if (raised)
                    Parapet(c, ++parapets, x0 + rx * o0, y0 + ry * o0, z0, x1 + rx * o0, y1 + ry * o0, z1);
            }
        }
    }
    // The open ground, just under the streets so they show over it.
    int lots = 0;
    for (const qxd_Lot& l : qxd_CityLots(map)) {
        float p[4][3], t[4][2];
        for (int k = 0; k < 4; k++) {
            p[k][0] = l.corner[k][0];
            p[k][1] = l.corner[k][1];
            p[k][2] = QXD_GROUND_Z - 0.3f;
            t[k][0] = l.corner[k][0] / 32;
            t[k][1] = l.corner[k][1] / 32;
        }
        c.Quad(Numbered("LOT_", ++lots), p, t, MTL_SIDEWALK, ROLE_SOLID);
    }
}

// The buildings: shop floor and upper floors (collision walls both) and a roof.
void WriteBuildings(CityMap& c, const std::vector<qxd_Building>& buildings)
{
    const float z = QXD_GROUND_Z;
    int n = 0;
    for (const qxd_Building& b : buildings) {
        ++n;
        c.Box(Numbered("CPV_S", n), b.corner, z, z + kFloor, MTL_SHOP0 + b.style, 64.0f, kFloor, ROLE_WALL);
        c.Box(Numbered("CPV_B", n), b.corner, z + kFloor, z + b.height, MTL_WALL0 + b.style, kWindow, kWindow,
              ROLE_WALL, true);
    }
}

// Map 2's railway: the track bed east of the city behind a low wall.
void WriteRailway(CityMap& c, const qxd_City& city)
{
    const float fx = city.railX;
    const float y0 = city.edge[1], y1 = city.edge[3];
    const float x1 = fx + 1400.0f;
    for (float y = y0; y < y1; y += 400.0f)
        for (float x = fx; x < x1; x += 400.0f)
            c.Flat(Numbered("RAIL", static_cast<int>(c.Made())), x, y, x + 400.0f,
                   std::fmin(y + 400.0f, y1), QXD_RAIL_Z, MTL_RAIL, x / 64, y / 64, (x + 400) / 64,
                   (y + 400) / 64, false, ROLE_SOLID);
    int n = 0;
    for (float y = y0; y < y1; y += 300.0f) {
        const float f[4][2] = {{fx, y}, {fx + 6.0f, y}, {fx + 6.0f, std::fmin(y + 300.0f, y1)}, {fx, std::fmin(y + 300.0f, y1)}};
        c.Box(Numbered("CPV_F", ++n), f, QXD_RAIL_Z, QXD_GROUND_Z + 22.0f, MTL_FENCE, 32.0f, 32.0f, ROLE_WALL);
    }
}

// One visibility record per way node.
std::string VisibilityFile(const CityMap& c)
{
    std::vector<qxt_BinRecord> records;
    std::vector<int32_t> types;
    for (const NodeInfo& w : c.nodes) {
        if (w.role != ROLE_WAY) continue;   // one record per way tile
        qxt_BinRecord r;
        r.way = w.index;
        for (const NodeInfo& n : c.nodes) {
            const float d = std::fmax(std::fabs(n.x - w.x), std::fabs(n.y - w.y));
            if (n.role == ROLE_WAY || n.role == ROLE_RAMP) {
                if (d < kNearRange) r.lists[0].push_back(n.index);
                if (d < kFarRange) r.lists[1].push_back(n.index);
            } else if (n.role == ROLE_SOLID || n.role == ROLE_WALL) {
                if (d < kNearRange) r.lists[2].push_back(n.index);
                if (d < kFarRange && d >= kNearRange * 0.5f) r.lists[3].push_back(n.index);
            }
            // The ramps stand in the street like walls: the chase camera's
            // arm test walks this list, so an arm swung into a ramp's side
            // or its drop pulls the camera in instead of into the block.
            if ((n.role == ROLE_WALL || n.role == ROLE_RAMP) && d < kCollisionRange)
                r.lists[5].push_back(n.index);
        }
        records.push_back(r);
        types.push_back(kPavedWay);
    }
    return qxt_BinFile(types, records);
}

// A QX3 model of boxes of one colour each, for the sky and the train.
struct ModelBox {
    float x0, y0, z0, x1, y1, z1;
    int inward;   // 1: faces seen from inside
    float r, g, b;
};

bool WriteBoxModel(const std::string& path, const std::vector<ModelBox>& boxes)
{
    const std::vector<float> tm = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0};
    ChunkWriter w;
    w.scene("model", {0, 0, 1});
    for (size_t k = 0; k < boxes.size(); k++) {
        const ModelBox& b = boxes[k];
        const float v[8][3] = {{b.x0, b.y0, b.z0}, {b.x1, b.y0, b.z0}, {b.x1, b.y1, b.z0}, {b.x0, b.y1, b.z0}, {b.x0, b.y0, b.z1}, {b.x1, b.y0, b.z1}, {b.x1, b.y1, b.z1}, {b.x0, b.y1, b.z1}};
        std::vector<float> verts;
        for (const auto& p : v) verts.insert(verts.end(), p, p + 3);
        // Counter-clockwise seen from outside.
        std::vector<uint32_t> faces = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                       1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
        if (b.inward)
            for (size_t f = 0; f < faces.size(); f += 3) std::swap(faces[f + 1], faces[f + 2]);
        qxt_Mesh(w, "box" + std::to_string(k), "", verts, faces, tm).mtlListOne(static_cast<uint16_t>(k));
        qxt_Normals(w);
    }
    for (size_t k = 0; k < boxes.size(); k++)
        qxt_Material(w, "m" + std::to_string(k), boxes[k].r, boxes[k].g, boxes[k].b);
    if (!w.save(path)) {
        std::fprintf(stderr, "%s: cannot write the file\n", path.c_str());
        return false;
    }
    return true;
}

// The sky: a ball around the rider, its faces seen from inside, one band
// of latitude a mesh in a colour of its own, hazy at the horizon and deeper
// blue overhead, closed below the horizon in the grey of the pavement (so
// where the map draws no ground, under a building or behind the near
// rectangle, that shows and not the cleared screen). Every corner lies
// kSkyRadius from the rider, so with the eye a chase camera's arm or an
// intro's height away the whole ball stays inside the projection's far
// plane (2000); a box of the same reach has its corners up to 1.7 times as
// far, and the far plane cuts them away as holes in the sky over the streets.
const float kSkyRadius = 1800.0f;

bool WriteSkyDome(const std::string& path)
{
    static const int kSectors = 32;
    // Band edges in degrees of elevation, and the band colours bottom up.
    static const float kRings[] = {-90.0f, -8.0f, 4.0f, 14.0f, 28.0f, 46.0f, 68.0f, 90.0f};
    static const float kColours[][3] = {{0.60f, 0.60f, 0.58f}, {0.76f, 0.84f, 0.94f}, {0.68f, 0.80f, 0.95f}, {0.60f, 0.75f, 0.95f}, {0.55f, 0.72f, 0.95f}, {0.50f, 0.67f, 0.94f}, {0.45f, 0.62f, 0.92f}};
    const int bands = static_cast<int>(sizeof(kRings) / sizeof(kRings[0])) - 1;
    const std::vector<float> tm = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0};
    const float deg = 3.14159265f / 180.0f;
    auto point = [&](float elevation, int sector, std::vector<float>& out) {
        const float a = 2.0f * 3.14159265f * static_cast<float>(sector % kSectors) / kSectors;
        const float c = std::cos(elevation * deg) * kSkyRadius;
        out.insert(out.end(), {c * std::cos(a), c * std::sin(a), std::sin(elevation * deg) * kSkyRadius});
    };
    ChunkWriter w;
    w.scene("model", {0, 0, 1});
    for (int b = 0; b < bands; b++) {
        std::vector<float> verts;
        for (int j = 0; j <= kSectors; j++) point(kRings[b], j, verts);
        for (int j = 0; j <= kSectors; j++) point(kRings[b + 1], j, verts);
        std::vector<uint32_t> faces;
        const uint32_t up = kSectors + 1;
        for (uint32_t j = 0; j < static_cast<uint32_t>(kSectors); j++) {
            const uint32_t quad[2][3] = {{j, j + 1, up + j + 1}, {j, up + j + 1, up + j}};
            for (const auto& f : quad) {
                // Turned to face the centre: counter-clockwise seen from inside.
                const float* p0 = &verts[f[0] * 3];
                const float* p1 = &verts[f[1] * 3];
                const float* p2 = &verts[f[2] * 3];
                const float ux = p1[0] - p0[0], uy = p1[1] - p0[1], uz = p1[2] - p0[2];
                const float vx = p2[0] - p0[0], vy = p2[1] - p0[1], vz = p2[2] - p0[2];
                const float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
                const float out = nx * (p0[0] + p1[0] + p2[0]) + ny * (p0[1] + p1[1] + p2[1]) +
                                  nz * (p0[2] + p1[2] + p2[2]);
                if (std::fabs(nx) + std::fabs(ny) + std::fabs(nz) < 1e-3f) continue;   // at a pole
                if (out > 0.0f)
                    faces.insert(faces.end(), {f[0], f[2], f[1]});
                else
                    faces.insert(faces.end(), {f[0], f[1], f[2]});
            }
        }
        qxt_Mesh(w, "sky" + std::to_string(b), "", verts, faces, tm).mtlListOne(static_cast<uint16_t>(b));
        qxt_Normals(w);
    }
    for (int b = 0; b < bands; b++)
        qxt_Material(w, "sky" + std::to_string(b), kColours[b][0], kColours[b][1], kColours[b][2]);
    if (!w.save(path)) {
        std::fprintf(stderr, "%s: cannot write the file\n", path.c_str());
        return false;
    }
    return true;
}

bool WriteSkyAndTrain()
{
    const bool sky = WriteSkyDome(qxd_TreePath(g_szSkyFile));
    // The train: two carriages along the y axis with a darker roof.
    const bool train = WriteBoxModel(qxd_TreePath(g_szTrainFile),
                                     {{-9, -60, 0, 9, -2, 22, 0, 0.75f, 0.15f, 0.12f},
                                      {-9, 2, 0, 9, 60, 22, 0, 0.75f, 0.15f, 0.12f},
                                      {-8, -59, 22, 8, 59, 25, 0, 0.3f, 0.3f, 0.32f}});
    return sky && train;
}

// Start cameras and the intro scripts: one per start point.
void WriteStarts(CityMap& c, int map, CamWriter& cam)
{
    const std::vector<qxd_StartPoint> starts = qxd_CityStarts(map, kStartPoints);
    for (size_t n = 0; n < starts.size(); n++) {
        const qxd_StartPoint& s = starts[n];
        // The start camera stands level behind the rider: the game takes
        // the rider's heading from the angle between the camera's line of
        // sight and the map's y axis, measured in space, so a camera above
        // its target would turn the rider off the street's line (by up to
        // about 30 degrees on a street running along y). The ride's own
        // camera heights come from the settings, not from this camera.
        const std::array<float, 3> target = {s.x, s.y, QXD_GROUND_Z + 4.0f};
        const std::array<float, 3> start = {s.x - 60.0f * s.dx, s.y - 60.0f * s.dy, target[2]};
        char name[16];
        std::snprintf(name, sizeof(name), "CAM_%02d", static_cast<int>(n));
        c.map.camera(name, start, target, 1.0f, 2000.0f);
        // The intro ends where the chase camera starts: up behind the rider.
        const std::array<float, 3> eye = {start[0], start[1], QXD_GROUND_Z + 40.0f};
        c.nodes.push_back({c.next++, s.x, s.y, ROLE_OTHER});

        // The intro: from high over the street, coming down behind the rider
        // (within the street's length of it, so never through a building).
        const int keys = 120;
        const float bx = s.x - 100.0f * s.dx, by = s.y - 100.0f * s.dy;
        const float bz = QXD_GROUND_Z + 520.0f;
        std::vector<CamWriter::Key> k;
        k.push_back({0, {bx, by, bz}, {s.x, s.y, QXD_GROUND_Z}});
        for (int i = 1; i < keys; i++)
            k.push_back({i,
                         {(eye[0] - bx) / (keys - 2), (eye[1] - by) / (keys - 2), (eye[2] - bz) / (keys - 2)},
                         {0, 0, 4.0f / (keys - 2)}});
        cam.script("start" + std::to_string(n), "FALSE", {s.x, s.y, QXD_GROUND_Z}, k);
    }
}

bool WriteMap(int map)
{
    const qxd_City& city = qxd_CityOf(map);
    CityMap c;
    WriteGround(c, map, city);
    WriteBuildings(c, qxd_CityBuildings(map));
    if (city.railX > 0) WriteRailway(c, city);
    c.WriteMeshes();
    CamWriter cam;
    WriteStarts(c, map, cam);

    // The map's visibility records lie beside it, under its name with ".bin".
    const MapFiles_t& files = g_aMapFiles[map];
    const std::string path = qxd_TreePath(g_szMapDirectory, files.map);
    const std::string bin = path.substr(0, path.rfind('.')) + ".bin";
    if (!c.map.save(path) || !qxt_WriteFile(bin, VisibilityFile(c)) ||
        !cam.save(qxd_TreePath(g_szMapDirectory, files.camera))) {
        std::fprintf(stderr, "%s: cannot write the map's files\n", path.c_str());
        return false;
    }
    return qxd_WriteCityPlaces(map);
}

}   // namespace

// ---- entry point ------------------------------------------------------------------

bool qxd_WriteCity()
{
    if (!WriteTextures() || !WriteSkyAndTrain()) return false;
    for (int map = 0; map < QXD_CITY_MAPS; map++)
        if (!WriteMap(map)) return false;
    return true;
}
