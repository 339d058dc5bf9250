// lumeth_open_bench.cpp: how long the sound-effect library takes to open its
// 460-slot table, with no sound files present and with every named file
// present (short files), on the dummy audio driver.
#include "Lumeth.h"

#include <benchmark/benchmark.h>

#include <unistd.h>   // chdir, mkdtemp

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Makes a fresh working directory under the temporary directory and enters it.
std::string EnterTempDir()
{
    const char* base = getenv("TMPDIR");
    std::string tmpl = std::string(base ? base : "/tmp") + "/lumeth_bench_XXXXXX";
    char* dir = mkdtemp(&tmpl[0]);
    if (!dir || chdir(dir) != 0) std::abort();
    return dir;
}

// Writes a 0.1 s stereo 16-bit WAV at every named slot path.
void WriteAllSounds()
{
    const uint32_t bytes = 2205 * 4;
    std::string wav = "RIFF";
    auto put32 = [&wav](uint32_t v) { for (int i = 0; i < 4; ++i) wav += static_cast<char>(v >> (8 * i)); };
    put32(36 + bytes);
    wav += "WAVEfmt ";
    put32(16);
    const unsigned char fmt[16] = {1, 0, 2, 0, 0x22, 0x56, 0, 0, 0x88, 0x58, 1, 0, 4, 0, 16, 0};
    wav.append(reinterpret_cast<const char*>(fmt), 16);
    wav += "data";
    put32(bytes);
    wav.append(bytes, '\x10');
    for (unsigned i = 0; i < LUMETH_SLOT_COUNT; ++i) {
        if (!g_SoundTable[i].pszPath) continue;
        std::string p = g_SoundTable[i].pszPath;
        for (char& c : p)
            if (c == '\\') c = '/';
        std::filesystem::create_directories(std::filesystem::path(p).parent_path());
        std::ofstream(p, std::ios::binary) << wav;
    }
}

// openManager and closeManager with nothing on disk.
void BM_OpenNoFiles(benchmark::State& state)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string dir = EnterTempDir();
    Lumeth sound;
    for (auto _ : state) {
        sound.openManager(nullptr);
        sound.closeManager();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OpenNoFiles)->Unit(benchmark::kMillisecond);

// openManager and closeManager with all 375 files present.
void BM_OpenAllFiles(benchmark::State& state)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string dir = EnterTempDir();
    WriteAllSounds();
    Lumeth sound;
    for (auto _ : state) {
        sound.openManager(nullptr);
        sound.closeManager();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OpenAllFiles)->Unit(benchmark::kMillisecond);

}   // namespace
