// ModelsEffects.cpp: the rider's effects: sparks, grass and the two dust
// trails.
//
// The spark and the grass play once at the rider, turned to face back
// along the heading (the model's front, -y, runs back from the rider): shards
// and blades fly out backwards and up, fall and shrink away over the
// frames. A dust trail draws puff i of its model at frame i with skin i,
// one behind the other: puff i is frame i's shape (larger and higher puff
// by puff) and skin i its colour (paler puff by puff), a soft cloud picture
// whose edge fades out. Sizes are in world units.
#include "ModelsFamily.h"
#include "ModelsKit.h"

#include "ChunkWriter.h"
#include "ImageWriters.h"
#include "PlayModels.h"   // g_szPlayModels

#include <cmath>

// A small deterministic spread in [-1, 1] for piece i and axis k.
static float Spread(int i, int k)
{
    const unsigned h = (unsigned)(i * 73856093) ^ (unsigned)(k * 19349663) ^ 0x5bd1e995u;
    return (float)((h >> 8) % 2001) / 1000.0f - 1.0f;
}

// Pieces thrown out backwards from the rider's wheel: each leaves at its own
// angle, arcs under its weight and shrinks to nothing by the last frame.
static bool WriteBurst(const std::string& path, int pieces, int lastFrame, bool grass)
{
    ChunkWriter w;
    const std::string stem = qxd_TextureStem(path);
    qxd_BeginModel(w, lastFrame, stem + "_0.tga");
    for (int i = 0; i < pieces; i++) {
        qxd_Mesh piece;
        if (grass) {
            piece.Quad(qxd_V(-0.12f, 0, 0), qxd_V(0.12f, 0, 0), qxd_V(0.05f, 0, 0.7f), qxd_V(-0.05f, 0, 0.7f),
                       i % 2 ? PAL_LEAF : PAL_GREEN, true);
            piece.Quad(qxd_V(0, -0.12f, 0), qxd_V(0, 0.12f, 0), qxd_V(0, 0.05f, 0.6f), qxd_V(0, -0.05f, 0.6f),
                       PAL_LEAF, true);
        } else {
            piece.Box(qxd_V(-0.06f, -0.25f, -0.06f), qxd_V(0.06f, 0.25f, 0.06f), i % 3 ? PAL_YELLOW : PAL_ORANGE);
        }
        const float side = Spread(i, 0) * 1.4f, back = 1.5f + Spread(i, 1) * 0.6f, up = 1.6f + Spread(i, 2) * 0.8f;
        const float spin = 360.0f * Spread(i, 3) * 2.0f;
        const std::string name = (grass ? "blade_" : "spark_") + std::to_string(i);
        piece.nodeAt = qxd_V(0, 0, 0.3f);
        piece.Write(w, name, "");
        qxd_MotionKeys(w, name, lastFrame, [=](float t) {
            const float d = 3.0f * t;
            const float z = 0.3f + up * d - 1.6f * d * d * 0.5f;
            const float size = 1.0f - t * t;
            const qxd_Frame s{{size, 0, 0, 0, size, 0, 0, 0, size}, qxd_Vec3()};
            return qxd_Translate(side * d, -back * d, z > 0.05f ? z : 0.05f) * qxd_RotZ(spin * t) * qxd_RotX(spin * t * 0.7f) *
                   s;
        });
    }
    qxd_Palette palette;
    palette.Set(PAL_YELLOW, qxd_RGB(255, 240, 120));
    palette.Set(PAL_ORANGE, qxd_RGB(255, 160, 40));
    return qxd_SaveModel(w, path, stem, {palette});
}

// A puff's picture: a soft cloud of three overlapping blobs in colour c,
// its edge fading out (alpha), the rest of the square cut away, so a puff
// reads as dust and never as a tile.
static std::string PuffTexture(qxd_Rgb c)
{
    const int n = 64;
    const float blobs[3][3] = {{0.5f, 0.42f, 0.34f}, {0.33f, 0.56f, 0.22f}, {0.66f, 0.58f, 0.24f}};
    std::string px;
    px.reserve((size_t)n * n * 4);
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++) {
            const float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
            float a = 0.0f;
            for (const auto& b : blobs) {
                const float d = std::sqrt((u - b[0]) * (u - b[0]) + (v - b[1]) * (v - b[1])) / b[2];
                a = std::fmax(a, std::fmin(1.0f, (1.0f - d) * 2.5f));
            }
            // A little darker underneath, as the ground's shade.
            const float shade = 0.8f + 0.2f * v;
            px.push_back((char)(uint8_t)(c.b * shade));
            px.push_back((char)(uint8_t)(c.g * shade));
            px.push_back((char)(uint8_t)(c.r * shade));
            px.push_back((char)(uint8_t)(a > 0.0f ? 200.0f * a : 0.0f));
        }
    return qxt_MakeTGA((unsigned)n, (unsigned)n, 32, px);
}

// A dust trail: frame i is puff i, growing and rising; skin i its colour.
// A puff is three crossed pictures (two upright across each other, one
// lying), so it shows as a cloud from behind, from the side and from above.
static bool WriteDust(const std::string& path, int puffs, qxd_Rgb colour)
{
    const int lastFrame = puffs;
    qxd_Mesh puff;
    const float r = 0.7f, h = 0.55f;   // half width and half height of a picture
    puff.QuadWhole(qxd_V(-r, 0, -h), qxd_V(r, 0, -h), qxd_V(r, 0, h), qxd_V(-r, 0, h), true);
    puff.QuadWhole(qxd_V(0, -r, -h), qxd_V(0, r, -h), qxd_V(0, r, h), qxd_V(0, -r, h), true);
    puff.QuadWhole(qxd_V(-r, -r, 0), qxd_V(r, -r, 0), qxd_V(r, r, 0), qxd_V(-r, r, 0), true);
    ChunkWriter w;
    const std::string stem = qxd_TextureStem(path);
    qxd_BeginModel(w, lastFrame, stem + "_0.tga");
    puff.nodeAt = qxd_V(0, 0, 0.4f);
    puff.Write(w, "puff", "");
    qxd_MotionKeys(w, "puff", lastFrame, [](float t) {
        const float size = 0.5f + 1.3f * t;
        const qxd_Frame s{{size, 0, 0, 0, size, 0, 0, 0, size}, qxd_Vec3()};
        return qxd_Translate(0, 0, 0.3f + 0.8f * t) * qxd_RotZ(80.0f * t) * s;
    });
    std::vector<std::string> textures;
    for (int k = 0; k <= puffs; k++) {
        const float pale = (float)k / (float)puffs;
        textures.push_back(PuffTexture(qxd_RGB(colour.r + (int)((240 - colour.r) * pale),
                                               colour.g + (int)((235 - colour.g) * pale),
                                               colour.b + (int)((225 - colour.b) * pale))));
    }
    return qxd_SaveModelTextures(w, path, stem, textures);
}

bool qxd_WriteEffects()
{
    return WriteBurst(qxd_TreePath(g_szPlayModels[PLAY_MODEL_SPARK]), 10, 14, false) &&
           WriteBurst(qxd_TreePath(g_szPlayModels[PLAY_MODEL_GRASS]), 12, 20, true) &&
           WriteDust(qxd_TreePath(g_szPlayModels[PLAY_MODEL_DUST1]), 10, qxd_RGB(150, 130, 105)) &&
           WriteDust(qxd_TreePath(g_szPlayModels[PLAY_MODEL_DUST2]), 10, qxd_RGB(170, 160, 140));
}
