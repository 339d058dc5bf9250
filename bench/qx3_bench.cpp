// qx3_bench: what parsing a QX3 model costs on top of reading its file.
//
// A generated 100 000-face mesh (a 250 x 200 grid of quads with texture
// vertices and faces) is written once with the test kit's chunk writer,
// then loaded by CQX3D, against reading the same file into memory. Two
// models: normals stored in the file, and normals computed by the reader.
// The last two lines printed are the ratios BM_LoadQX3 / BM_ReadFile of
// the same argument (real time, the least over repetitions: the least read
// of the file is what reading it costs, the rest is the machine's load).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "ChunkWriter.h"
#include "QX3D.h"

namespace {

const int kQuadsX = 250, kQuadsY = 200;   // 2 x 250 x 200 = 100 000 faces

// Writes the grid model; stored: normals in the file (header words 5, 7 = 1).
std::string WriteGrid(bool stored)
{
    std::vector<float> v, tv, fn, sn;
    for (int y = 0; y <= kQuadsY; y++)
        for (int x = 0; x <= kQuadsX; x++) {
            v.insert(v.end(), {(float)x, (float)y, (float)((x * 7 + y * 3) % 5) * 0.1f});
            tv.insert(tv.end(), {(float)x / kQuadsX, (float)y / kQuadsY, 0.0f});
            sn.insert(sn.end(), {0.0f, 0.0f, 1.0f});
        }
    std::vector<uint32_t> f;
    for (int y = 0; y < kQuadsY; y++)
        for (int x = 0; x < kQuadsX; x++) {
            uint32_t a = (uint32_t)(y * (kQuadsX + 1) + x), b = a + 1, c = a + kQuadsX + 1, d = c + 1;
            f.insert(f.end(), {a, b, d, a, d, c});
            fn.insert(fn.end(), {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f});
        }
    uint16_t word = stored ? 1 : 0;
    ChunkWriter w;
    w.scene("Grid", {0, 0, 1, 0, 0, word, 0, word})
        .mesh("Grid01")
        .geometry(v, f)
        .faceNormals(stored ? fn : std::vector<float>())
        .smoothNormals(stored ? sn : std::vector<float>())
        .tvertices(tv)
        .tfaces(f)
        .mtlListOne(0);
    std::string path = stored ? "qx3_bench_stored.qx3" : "qx3_bench_computed.qx3";
    w.save(path);
    return path;
}

// Reads the whole file into memory.
void BM_ReadFile(benchmark::State& state)
{
    std::string path = WriteGrid(state.range(0) != 0);
    std::vector<char> buffer;
    for (auto _ : state) {
        FILE* fp = std::fopen(path.c_str(), "rb");
        std::fseek(fp, 0, SEEK_END);
        long size = std::ftell(fp);
        std::fseek(fp, 0, SEEK_SET);
        buffer.resize((size_t)size);
        size_t got = std::fread(buffer.data(), 1, buffer.size(), fp);
        std::fclose(fp);
        benchmark::DoNotOptimize(got);
    }
    std::remove(path.c_str());
}

// Loads the file with the QX3 reader.
void BM_LoadQX3(benchmark::State& state)
{
    std::string path = WriteGrid(state.range(0) != 0);
    for (auto _ : state) {
        CQX3D model;
        bool ok = model.LoadFile(path.c_str());
        benchmark::DoNotOptimize(ok);
    }
    std::remove(path.c_str());
}

BENCHMARK(BM_ReadFile)->ArgName("stored")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadQX3)->ArgName("stored")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv,
                         {{"stored load/read", "BM_LoadQX3/stored:1", "BM_ReadFile/stored:1"},
                          {"computed load/read", "BM_LoadQX3/stored:0", "BM_ReadFile/stored:0"}},
                         true);
}
