// model_draw_bench: what the node walk and the per-draw expansion cost on
// top of drawing the same triangles with plain GL vertex arrays.
//
// A generated 50 000-face model (one mesh, a 250 x 100 grid of quads under
// one untextured material) is written with the test kit's chunk writer,
// loaded and set up once, then drawn on a hidden 640 x 480 GL context
// through CQXModel::Draw, against one glDrawArrays call over the same
// triangles expanded once beforehand. Every iteration ends with glFinish so
// the GL work is counted. The last line printed is the ratio BM_ModelDraw /
// BM_PlainArrays (real time, the median over repetitions). Run with SDL_VIDEODRIVER=offscreen where there is no display.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "ChunkWriter.h"
#include "PlatformGL.h"
#include "qx3dModel.h"

namespace {

const int kQuadsX = 250, kQuadsY = 100;   // 2 x 250 x 100 = 50 000 faces

// The grid: vertices and faces in the square -0.9 to 0.9.
void Grid(std::vector<float>& v, std::vector<uint32_t>& f)
{
    for (int y = 0; y <= kQuadsY; y++)
        for (int x = 0; x <= kQuadsX; x++)
            v.insert(v.end(), {-0.9f + 1.8f * (float)x / kQuadsX, -0.9f + 1.8f * (float)y / kQuadsY,
                               (float)((x * 7 + y * 3) % 5) * 0.01f});
    for (int y = 0; y < kQuadsY; y++)
        for (int x = 0; x < kQuadsX; x++) {
            uint32_t a = (uint32_t)(y * (kQuadsX + 1) + x), b = a + 1, c = a + kQuadsX + 1, d = c + 1;
            f.insert(f.end(), {a, b, d, a, d, c});
        }
}

// The hidden window with its GL context, opened once for the whole run.
HDC Context()
{
    static HDC dc = nullptr;
    static bool tried = false;
    if (!tried) {
        tried = true;
        dc = qxp_GLOpen(640, 480, QXP_GL_HIDDEN);
        if (dc != nullptr) {
            init_math();
            qx_Game_init();
            glViewport(0, 0, 640, 480);
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
        }
    }
    return dc;
}

// Through the model: the node walk, the expansion into the global scratch
// arrays and the draw.
void BM_ModelDraw(benchmark::State& state)
{
    if (Context() == nullptr) {
        state.SkipWithError(qxp_GLError());
        return;
    }
    std::vector<float> v;
    std::vector<uint32_t> f;
    Grid(v, f);
    ChunkWriter::Material m;
    m.name = "grey";
    ChunkWriter w;
    w.scene("Grid").mesh("Grid01", "Scene Root").localTM({0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0}).pivotOffset({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}).geometry(v, f).mtlList({0}).faceNormals().smoothNormals();
    w.material(m);
    const std::string path = "model_draw_bench.qx3";
    w.save(path);
    CQXModel model;
    bool ok = model.LoadFile(path.c_str());
    std::remove(path.c_str());
    if (!ok) {
        state.SkipWithError("the generated model did not load");
        return;
    }
    model.Init();
    for (auto _ : state) {
        model.Draw();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)(f.size() / 3));
}

// Plain GL: the same triangles expanded once, one glDrawArrays per draw.
void BM_PlainArrays(benchmark::State& state)
{
    if (Context() == nullptr) {
        state.SkipWithError(qxp_GLError());
        return;
    }
    std::vector<float> v;
    std::vector<uint32_t> f;
    Grid(v, f);
    std::vector<float> pos, nor;
    pos.reserve(f.size() * 3);
    nor.reserve(f.size() * 3);
    for (uint32_t i : f) {
        pos.insert(pos.end(), {v[i * 3], v[i * 3 + 1], v[i * 3 + 2]});
        nor.insert(nor.end(), {0.0f, 0.0f, 1.0f});
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
    for (auto _ : state) {
        glVertexPointer(3, GL_FLOAT, 0, pos.data());
        glNormalPointer(GL_FLOAT, 0, nor.data());
        glDrawArrays(GL_TRIANGLES, 0, (GLsizei)f.size());
        glFinish();
    }
    glEnable(GL_TEXTURE_2D);
    state.SetItemsProcessed(state.iterations() * (int64_t)(f.size() / 3));
}

BENCHMARK(BM_ModelDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainArrays)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, {{"model/plain", "BM_ModelDraw", "BM_PlainArrays"}});
}
