// map_load_bench: what loading each demonstration city map costs on top of
// reading its files.
//
// The demonstration tree is written once into a temporary directory (or
// QX_BENCH_TREE names one already written) and linked into a scratch
// working directory, with a hidden 640 x 480 GL context current (the load
// makes display lists and textures). BM_LoadMap loads map 0, 1 or 2 as the
// world does at start-up: the scene map (CQXSceneMap::LoadFile, Init(1),
// which reads the visibility file), each option layer (LoadFile, Init) and
// the intro camera scripts; deleting them is not timed. Its counters split
// the time into the map file, Init(1), the option layers and the camera
// scripts, and give the least load of the repetition (least_ms). BM_ReadFiles
// reads into memory every file that the map's load opened (this program
// defines fopen itself, so the engine's opens are seen, and keeps their
// names during a first load), whole, each with open, read and close (with
// fopen and fclose GCC warns that they do not match, fopen being this
// program's own); least_ms is its least read.
//
// The last lines printed are the ratios load / read, one per map, then the
// three maps together (each of the least time of an iteration over all the
// repetitions: the least read of the files is what reading them costs, the
// rest is the machine's load).
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "BenchTree.h"
#include "DemoAssets.h"

#include "PlatformGL.h"
#include "QXCameraWalk.h"
#include "QXGL.h"
#include "QXMath.h"
#include "QXOption.h"
#include "QXSceneMap.h"

namespace {

using Clock = std::chrono::steady_clock;

// The files of one map as the world names them.
struct MapSet {
    const char* map;
    const char* camera;
    std::vector<const char*> options;
};

const MapSet kMaps[3] = {
    {"GL\\MAP\\map00.map", "GL\\MAP\\map00.cam", {"GL\\MAP\\map00.opt"}},
    {"GL\\MAP\\map10.map", "GL\\MAP\\map10.cam", {"GL\\MAP\\map10.opt", "GL\\MAP\\map11.opt", "GL\\MAP\\map12.opt", "GL\\MAP\\map13.opt", "GL\\MAP\\map14.opt", "GL\\MAP\\map15.opt"}},
    {"GL\\MAP\\map20.map", "GL\\MAP\\map20.cam", {"GL\\MAP\\map20.opt", "GL\\MAP\\map21.opt", "GL\\MAP\\map22.opt", "GL\\MAP\\map23.opt", "GL\\MAP\\map24.opt"}},
};

bool s_recording = false;         // fopen keeps the names it opens for reading
std::set<std::string> s_opened;   // those names

}   // namespace

// The engine's libraries resolve fopen to this definition (the program
// exports its symbols); it keeps the name while a first load runs.
extern "C" FILE* fopen(const char* path, const char* mode)
{
    static auto real = reinterpret_cast<FILE* (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "fopen"));
    FILE* f = real(path, mode);
    if (s_recording && f != nullptr && mode != nullptr && mode[0] == 'r') s_opened.insert(path);
    return f;
}

namespace {

// The tree and the context, made once; an empty answer when all is there.
std::string Setup()
{
    static std::string error = "not set up";
    static bool tried = false;
    if (tried) return error;
    tried = true;
    error = qxb_EnterDemoTree("map_load_bench");
    if (!error.empty()) return error;
    HDC dc = qxp_GLOpen(640, 480, QXP_GL_HIDDEN);
    if (dc == nullptr) return error = std::string("no GL context: ") + qxp_GLError();
    init_math();
    qx_Game_init();
    return error = "";
}

// One map as the world loads it.
struct LoadedMap {
    CQXSceneMap* map = nullptr;
    std::vector<CQXOption*> options;
    CQXCameraWalk* walk = nullptr;

    double parts[4] = {};   // seconds in the map file, Init(1), the options, the camera scripts

    void Load(const MapSet& set)
    {
        Clock::time_point t0 = Clock::now();
        map = new CQXSceneMap;
        map->m_pTextureData = nullptr;   // the world's shared texture cache is null at start-up
        map->LoadFile(set.map);
        Clock::time_point t1 = Clock::now();
        map->Init(1);
        Clock::time_point t2 = Clock::now();
        for (const char* path : set.options) {
            CQXOption* o = new CQXOption;
            o->LoadFile(path);
            o->Init();
            options.push_back(o);
        }
        Clock::time_point t3 = Clock::now();
        walk = new CQXCameraWalk;
        walk->Load(set.camera);
        Clock::time_point t4 = Clock::now();
        parts[0] = std::chrono::duration<double>(t1 - t0).count();
        parts[1] = std::chrono::duration<double>(t2 - t1).count();
        parts[2] = std::chrono::duration<double>(t3 - t2).count();
        parts[3] = std::chrono::duration<double>(t4 - t3).count();
    }

    void Free()
    {
        delete map;
        for (CQXOption* o : options) delete o;
        delete walk;
        map = nullptr;
        options.clear();
        walk = nullptr;
    }
};

std::map<int, std::vector<std::string>> s_files;      // the files each map's load opens
std::map<std::string, std::vector<double>> s_means;   // the least seconds of a load or read, one per repetition

std::string Key(const char* what, int m)
{
    return std::string(what) + std::to_string(m);
}

void BM_LoadMap(benchmark::State& state)
{
    const std::string error = Setup();
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const int m = (int)state.range(0);
    if (s_files.find(m) == s_files.end()) {
        s_opened.clear();
        s_recording = true;
        LoadedMap first;
        first.Load(kMaps[m]);
        first.Free();
        s_recording = false;
        s_files[m].assign(s_opened.begin(), s_opened.end());
    }
    double seconds = 0.0, least = 1e30;
    double parts[4] = {};
    for (auto _ : state) {
        LoadedMap loaded;
        const Clock::time_point start = Clock::now();
        loaded.Load(kMaps[m]);
        const double t = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(t);
        seconds += t;
        least = std::min(least, t);
        for (int i = 0; i < 4; i++) parts[i] += loaded.parts[i];
        loaded.Free();
    }
    const double n = (double)state.iterations();
    state.counters["files"] = (double)s_files[m].size();
    state.counters["load_ms"] = seconds / n * 1000.0;
    state.counters["least_ms"] = least * 1000.0;
    state.counters["map_ms"] = parts[0] / n * 1000.0;
    state.counters["init_ms"] = parts[1] / n * 1000.0;
    state.counters["options_ms"] = parts[2] / n * 1000.0;
    state.counters["camera_ms"] = parts[3] / n * 1000.0;
    s_means[Key("load", m)].push_back(least);
}

void BM_ReadFiles(benchmark::State& state)
{
    const std::string error = Setup();
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const int m = (int)state.range(0);
    if (s_files.find(m) == s_files.end()) {
        state.SkipWithError("run BM_LoadMap of the same map first");
        return;
    }
    std::vector<char> buffer;
    double seconds = 0.0, least = 1e30;
    size_t bytes = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        bytes = 0;
        for (const std::string& path : s_files[m]) {
            const int fd = open(path.c_str(), O_RDONLY);
            if (fd < 0) continue;
            struct stat st;
            if (fstat(fd, &st) == 0) {
                buffer.resize((size_t)st.st_size);
                for (size_t got = 0; got < buffer.size();) {
                    const ssize_t n = read(fd, buffer.data() + got, buffer.size() - got);
                    if (n <= 0) break;
                    got += (size_t)n;
                    bytes += (size_t)n;
                }
            }
            close(fd);
        }
        benchmark::DoNotOptimize(bytes);
        const double t = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(t);
        seconds += t;
        least = std::min(least, t);
    }
    state.counters["files"] = (double)s_files[m].size();
    state.counters["MB"] = (double)bytes / 1e6;
    state.counters["read_ms"] = seconds / (double)state.iterations() * 1000.0;
    state.counters["least_ms"] = least * 1000.0;
    s_means[Key("read", m)].push_back(least);
}

BENCHMARK(BM_LoadMap)->ArgName("map")->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFiles)->ArgName("map")->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond);

double Least(const std::vector<double>& v)
{
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

}   // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    double load = 0.0, read = 0.0;
    for (int m = 0; m < 3; m++) {
        const double l = Least(s_means[Key("load", m)]), r = Least(s_means[Key("read", m)]);
        if (l <= 0.0 || r <= 0.0) continue;
        std::printf("ratio load/read map %d = %.2f\n", m, l / r);
        load += l;
        read += r;
    }
    if (read > 0.0) std::printf("ratio load/read = %.2f\n", load / read);
    return 0;
}
