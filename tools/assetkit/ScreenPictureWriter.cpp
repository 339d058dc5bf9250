// ScreenPictureWriter.cpp: animated screen pictures for the front-end tests.
#include "ScreenPictureWriter.h"

#include "ChunkWriter.h"
#include "ImageWriters.h"
#include "ModelDrawWriter.h"
#include "FileWrite.h"

#include "AnimationKeys.h"

#include <cmath>
#include <cstdint>
#include <cstddef>
#include <cstdio>
#include <vector>

bool qxt_WriteScreenPicture(const std::string& path, int lastFrame, int skins, float size)
{
    // A static transform that leaves the vertices where they are.
    const std::vector<float> tm = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0};
    // Two triangles of the square, counter-clockwise seen from -y.
    const float h = size / 2.0f;
    // Order is lower left, lower right, upper right, upper left; a size of 16 puts them at -8 and
    // 8.
    const std::vector<float> verts = {-h, 0, -h, h, 0, -h, h, 0, h, -h, 0, h};
    const std::vector<uint32_t> faces = {0, 1, 2, 0, 2, 3};
    ChunkWriter w;
    w.scene("picture", {0, static_cast<uint16_t>(static_cast<int16_t>(lastFrame)), 1});
    // Each triangle gets its own material, so both textures of a skin have a face to show on.
    qxt_Mesh(w, "picture", "", verts, faces, tm).faceMtl(0, {0}).faceMtl(1, {1}).mtlList({0, 1});
    qxt_Normals(w);
    qxt_Material(w, "m0", 1, 0, 0, 1);
    qxt_Material(w, "m1", 0, 1, 0, 1);
    if (!w.save(path)) return false;
    // Zero or a negative count means no skin file, which still counts as success.
    if (skins <= 0) return true;

    const size_t dot = path.find_last_of('.');
    const std::string stem = dot == std::string::npos ? path : path.substr(0, dot);
    const size_t slash = path.find_last_of('/');
    // Keeps the trailing slash, so that a texture name can be appended directly; a path without a
    // slash leaves the folder empty and the textures go to the working directory.
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string text;
    for (int s = 1; s <= skins; s++) {
        text += "*QX_FILE {\n*QX_COUNT 2\n";
        for (int m = 0; m < 2; m++) {
            const std::string texture = "skin" + std::to_string(s) + "_" + std::to_string(m) + ".tga";
            // Twelve equal bytes make a 2 x 2 picture of one grey. The value tells skins and
            // materials apart: skin 1 uses 40 and 41, skin 2 uses 80 and 81. Just the low byte is
            // kept, so skin 7 starts at 280 - 256 = 24.
            const std::string pixels(2 * 2 * 3, static_cast<char>(40 * s + m));
            // A failure here leaves the model and the textures written so far on disk, without a
            // skin file.
            if (!qxt_WriteFile(folder + texture, qxt_MakeTGA(2, 2, 24, pixels))) return false;
            text += "*QX_MATERIAL m" + std::to_string(m) + " *QX_TEXTURE " + texture + "\n";
        }
        text += "}\n";
    }
    return qxt_WriteFile(stem + ".skin", text);
}

// ---- pictures of many quads ----------------------------------------------

namespace {

// Twice the signed area of triangle (a, b, c) of the x, z pairs in p.
float Turn(const std::vector<float>& p, uint32_t a, uint32_t b, uint32_t c)
{
    // Positive when a, b, c run counter-clockwise with x right and z up: (0, 0), (1, 0), (0, 1)
    // gives 1, twice the area of 0.5. Zero means the three lie on one line.
    return (p[2 * b] - p[2 * a]) * (p[2 * c + 1] - p[2 * a + 1]) -
           (p[2 * b + 1] - p[2 * a + 1]) * (p[2 * c] - p[2 * a]);
}

// The triangles of a simple polygon (x, z pairs), by cutting off ears: a
// fan from the first corner would cover ground outside a shape that is not
// convex (a star, an arrow with its shaft). A convex polygon comes out as
// that fan. Each triangle keeps the polygon's own winding.
std::vector<uint32_t> PolygonFaces(const std::vector<float>& p)
{
    const uint32_t n = static_cast<uint32_t>(p.size() / 2);
    std::vector<uint32_t> left, faces;
    for (uint32_t k = 0; k < n; k++) left.push_back(k);
    float area = 0.0f;
    for (uint32_t k = 0; k < n; k++) area += p[2 * k] * p[2 * ((k + 1) % n) + 1] - p[2 * ((k + 1) % n)] * p[2 * k + 1];
    // The sum above is twice the outline's signed area, negative for a clockwise one. Multiplying
    // each Turn by this sign lets the same tests serve both windings.
    const float sense = area < 0.0f ? -1.0f : 1.0f;
    while (left.size() > 3) {
        const size_t m = left.size();
        size_t ear = m;
        // Starts at corner 1 and tries corner 0 last (i = m wraps to 0). On a convex outline
        // corner 1 is therefore cut each time, which yields the fan (0, 1, 2), (0, 2, 3) and so
        // on.
        for (size_t i = 1; i <= m && ear == m; i++) {
            const uint32_t a = left[i - 1], b = left[i % m], c = left[(i + 1) % m];
            // A corner that bends inwards or lies on a straight line can't be an ear.
            if (sense * Turn(p, a, b, c) <= 0.0f) continue;
            bool empty = true;
            for (uint32_t k : left) {
                if (k == a || k == b || k == c) continue;
                // A corner on the triangle's border counts as inside, because of >= 0, and blocks
                // the ear as well.
                if (sense * Turn(p, a, b, k) >= 0.0f && sense * Turn(p, b, c, k) >= 0.0f &&
                    sense * Turn(p, c, a, k) >= 0.0f)
                    empty = false;
            }
            if (empty) ear = i % m;
        }
        if (ear == m) break;   // no ear (a degenerate outline): the rest as a fan
        // Adding m before subtracting 1 keeps the unsigned index from wrapping below zero when the
        // ear is corner 0. Previous, ear, next is the outline's own order, which preserves the
        // winding.
        faces.insert(faces.end(), {left[(ear + m - 1) % m], left[ear], left[(ear + 1) % m]});
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(ear));
    }
    // Normally three corners are left and this adds the last triangle, making n - 2 for n corners.
    // With fewer than three corners it adds nothing.
    for (size_t k = 1; k + 1 < left.size(); k++) faces.insert(faces.end(), {left[0], left[k], left[k + 1]});
    return faces;
}

}   // namespace

void qxt_ShowQuad(qxt_PictureQuad& q, int first, int last)
{
    // Visibility is made of scale keys, so growth keys set earlier are lost; moves and turns stay.
    // Frames 5 to 9 give the keys (4, 0), (5, 1), (9, 1), (10, 0), which confine the change to the
    // step between neighbouring frames. A quad shown from frame 0 needs no leading zero key.
    q.scales.clear();
    if (first > 0) q.scales.push_back({first - 1, 0.0f});
    q.scales.push_back({first, 1.0f});
    q.scales.push_back({last, 1.0f});
    q.scales.push_back({last + 1, 0.0f});
}

bool qxt_WritePicture(const std::string& path, const qxt_Picture& picture)
{
    const std::vector<float> tm = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0};
    ChunkWriter w;
    w.scene("picture", {0, static_cast<uint16_t>(static_cast<int16_t>(picture.lastFrame)), 1});
    for (size_t i = 0; i < picture.quads.size(); i++) {
        const qxt_PictureQuad& q = picture.quads[i];
        char name[16];
        // The index makes the name unique, and the animation node below uses the same name to
        // refer to this mesh.
        std::snprintf(name, sizeof name, "q%03u", static_cast<unsigned>(i));
        std::vector<float> verts;
        std::vector<uint32_t> faces;
        std::vector<float> uvw;
        // A polygon takes precedence over width and height. Its texture coordinates are all zero
        // but still written, one per vertex, to match the faces.
        if (!q.polygon.empty()) {
            const size_t n = q.polygon.size() / 2;
            for (size_t k = 0; k < n; k++) {
                verts.insert(verts.end(), {q.polygon[2 * k], 0.0f, q.polygon[2 * k + 1]});
                uvw.insert(uvw.end(), {0.0f, 0.0f, 0.0f});
            }
            if (q.edgesOnly) {
                for (size_t k = 0; k < n; k++) {
                    // The modulo closes the outline: a square gives (0, 1, 1), (1, 2, 2), (2, 3,
                    // 3), (3, 0, 0).
                    const uint32_t b = static_cast<uint32_t>((k + 1) % n);
                    faces.insert(faces.end(), {static_cast<uint32_t>(k), b, b});
                }
            } else {
                faces = PolygonFaces(q.polygon);
            }
        } else {
            const float hw = q.width / 2.0f, hh = q.height / 2.0f;
            // The corners and the texture coordinates below share one order, lower left first and
            // then counter-clockwise; change both together.
            verts = {-hw, 0, -hh, hw, 0, -hh, hw, 0, hh, -hw, 0, hh};
            faces = {0, 1, 2, 0, 2, 3};
            uvw = {q.u0, q.v0, 0, q.u1, q.v0, 0, q.u1, q.v1, 0, q.u0, q.v1, 0};
        }
        std::vector<float> local = tm;
        local[0] = q.x;
        local[1] = q.y;
        local[2] = q.z;
        local[3] = q.turnAxis[0];
        local[4] = q.turnAxis[1];
        local[5] = q.turnAxis[2];
        local[6] = -q.turnAngle;   // the renderer turns by the angle about the negated axis
        std::vector<uint16_t> faceList;
        for (size_t f = 0; f < faces.size() / 3; f++) faceList.push_back(static_cast<uint16_t>(f));
        // Quad i uses material index i for all its faces. This holds because the second loop
        // writes one material per quad in the same order.
        qxt_Mesh(w, name, "", verts, faces, local).faceMtl(static_cast<uint16_t>(i), faceList);
        w.mtlList({static_cast<uint16_t>(i)});
        // Each vertex has exactly one texture coordinate, so the vertex faces serve as texture
        // faces too.
        w.tvertices(uvw).tfaces(faces);
        qxt_Normals(w);
        // Without any keys no animation node is written, and the quad rests on its local transform
        // alone.
        if (!q.moves.empty() || !q.scales.empty() || !q.turns.empty()) {
            w.begin(0xAFFF).animation(name);
            if (!q.moves.empty()) {
                std::vector<POS_s> keys;
                for (const qxt_QuadMove& m : q.moves)
                    keys.push_back({static_cast<uint32_t>(m.frame), m.x, m.y, m.z});
                w.keys(0xA010, keys);
            } else {
                // A still quad that grows or turns keeps its place.
                std::vector<POS_s> keys = {{0, q.x, q.y, q.z}};
                w.keys(0xA010, keys);
            }
            if (!q.turns.empty()) {
                std::vector<QUAT_s> keys;
                for (const qxt_QuadValue& t : q.turns) {
                    // About the y axis; the renderer turns by the negated axis.
                    const float half = -t.value * 3.14159265f / 360.0f;
                    keys.push_back({static_cast<uint32_t>(t.frame), 0.0f, std::sin(half), 0.0f, std::cos(half)});
                }
                w.keys(0xA020, keys);
            }
            if (!q.scales.empty()) {
                std::vector<SCL_s> keys;
                for (const qxt_QuadValue& v : q.scales)
                    keys.push_back({static_cast<uint32_t>(v.frame), v.value, v.value, v.value});
                w.keys(0xA030, keys);
            }
            w.end();
        }
    }
    for (size_t i = 0; i < picture.quads.size(); i++) {
        const qxt_PictureQuad& q = picture.quads[i];
        char name[16];
        std::snprintf(name, sizeof name, "m%03u", static_cast<unsigned>(i));
        ChunkWriter::Material m;
        m.name = name;
        // A texture makes the quad's own colour and alpha irrelevant: the material is then white
        // and opaque. Otherwise alpha is inverted, 0.25 becoming a transparency of 0.75.
        for (int k = 0; k < 3; k++) m.diffuse[k] = q.texture.empty() ? q.colour[k] : 1.0f;
        m.transparency = q.texture.empty() ? 1.0f - q.colour[3] : 0.0f;
        m.twoSide = 1;
        w.material(m);
        if (!q.texture.empty()) w.texture(q.texture);
    }
    if (!w.save(path)) return false;
    if (picture.skins.empty()) return true;

    const size_t dot = path.find_last_of('.');
    const std::string stem = dot == std::string::npos ? path : path.substr(0, dot);
    std::string text;
    for (const std::vector<std::string>& skin : picture.skins) {
        // Collected apart from the text because the count has to stand before the pairs. The skin
        // {"a.tga", "", "b.tga"} yields a count of 2, with m000 and m002. Names beyond the last
        // quad are ignored.
        std::string pairs;
        int count = 0;
        for (size_t i = 0; i < skin.size() && i < picture.quads.size(); i++) {
            if (skin[i].empty()) continue;
            char name[16];
            std::snprintf(name, sizeof name, "m%03u", static_cast<unsigned>(i));
            pairs += std::string("*QX_MATERIAL ") + name + " *QX_TEXTURE image\\" + skin[i] + "\n";
            count++;
        }
        // Written even with a count of 0, so the skins after an empty one keep their numbers.
        text += "*QX_FILE {\n*QX_COUNT " + std::to_string(count) + "\n" + pairs + "}\n";
    }
    return qxt_WriteFile(stem + ".skin", text);
}
