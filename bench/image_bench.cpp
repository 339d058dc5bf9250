// Decode time of a 1024 x 1024 JPEG and TGA through the engine's image
// loaders, against libjpeg's own decode of the same JPEG.
//
// The files are made once in a temporary directory. BM_DecodeRatio times
// both decoders in the same iterations and reports engine / libjpeg as the
// counters "jpeg_ratio" and "tga_ratio" (1.0 = as fast as libjpeg alone).
#include "QXImageJPG.h"
#include "QXImageTGA.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>   // before jpeglib.h, which uses FILE and size_t
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <unistd.h>

// ---------------------------------------------------------------------------
// fixture files

static const unsigned kSide = 1024;

// A picture with gradients and fine detail, rows top first, RGB.
static std::vector<unsigned char> MakePicture()
{
    std::vector<unsigned char> px(static_cast<size_t>(kSide) * kSide * 3);
    for (unsigned y = 0; y < kSide; ++y)
        for (unsigned x = 0; x < kSide; ++x) {
            unsigned char* p = &px[(static_cast<size_t>(y) * kSide + x) * 3];
            p[0] = static_cast<unsigned char>(x / 4);
            p[1] = static_cast<unsigned char>(y / 4);
            p[2] = static_cast<unsigned char>(((x ^ y) & 0x3F) * 4);
        }
    return px;
}

// Writes the JPEG (quality 90) and the 32-bit TGA of the picture.
static bool WriteFiles(const std::string& jpg, const std::string& tga)
{
    std::vector<unsigned char> px = MakePicture();
    FILE* f = std::fopen(jpg.c_str(), "wb");
    if (!f) return false;
    struct jpeg_compress_struct c;
    struct jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = kSide;
    c.image_height = kSide;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < kSide) {
        JSAMPROW row = &px[static_cast<size_t>(c.next_scanline) * kSide * 3];
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(f);

    f = std::fopen(tga.c_str(), "wb");
    if (!f) return false;
    unsigned char head[18] = {0, 0, 2};
    head[12] = head[14] = kSide & 0xFF;
    head[13] = head[15] = kSide >> 8;
    head[16] = 32;
    head[17] = 8;
    std::fwrite(head, 1, sizeof head, f);
    std::vector<unsigned char> bgra(static_cast<size_t>(kSide) * kSide * 4);
    for (size_t i = 0; i < static_cast<size_t>(kSide) * kSide; ++i) {
        bgra[4 * i] = px[3 * i + 2];
        bgra[4 * i + 1] = px[3 * i + 1];
        bgra[4 * i + 2] = px[3 * i];
        bgra[4 * i + 3] = 255;
    }
    bool ok = std::fwrite(bgra.data(), 1, bgra.size(), f) == bgra.size();
    return std::fclose(f) == 0 && ok;
}

// The two files, made on first use and removed at exit.
struct Files {
    std::string dir, jpg, tga;
    bool ok = false;
    Files()
    {
        const char* base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/qximagebench.XXXXXX";
        if (!mkdtemp(&tmpl[0])) return;
        dir = tmpl;
        jpg = dir + "/picture.jpg";
        tga = dir + "/picture.tga";
        ok = WriteFiles(jpg, tga);
    }
    ~Files()
    {
        std::remove(jpg.c_str());
        std::remove(tga.c_str());
        rmdir(dir.c_str());
    }
};

static Files& TheFiles()
{
    static Files files;
    return files;
}

// ---------------------------------------------------------------------------
// decoders

// libjpeg alone: the file decoded into one buffer, scanline by scanline.
static bool LibjpegDecode(const std::string& path, std::vector<unsigned char>& out)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    struct jpeg_decompress_struct d;
    struct jpeg_error_mgr err;
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_stdio_src(&d, f);
    jpeg_read_header(&d, TRUE);
    jpeg_start_decompress(&d);
    const size_t row = static_cast<size_t>(d.output_width) * d.output_components;
    out.resize(row * d.output_height);
    while (d.output_scanline < d.output_height) {
        JSAMPROW p = &out[row * d.output_scanline];
        jpeg_read_scanlines(&d, &p, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    std::fclose(f);
    return true;
}

// The engine's JPEG loader.
static bool EngineJPEG(const std::string& path)
{
    CQXImageJPG img;
    return img.Load(path.c_str()) == 0;
}

// The engine's TGA loader.
static bool EngineTGA(const std::string& path)
{
    CQXImageTGA img;
    return img.Load(path.c_str()) == 0;
}

// ---------------------------------------------------------------------------
// benchmarks

static void BM_LibjpegDecode(benchmark::State& state)
{
    if (!TheFiles().ok) return state.SkipWithError("cannot write the picture files");
    std::vector<unsigned char> out;
    for (auto _ : state) benchmark::DoNotOptimize(LibjpegDecode(TheFiles().jpg, out));
}
BENCHMARK(BM_LibjpegDecode)->Unit(benchmark::kMillisecond);

static void BM_EngineJPEG(benchmark::State& state)
{
    if (!TheFiles().ok) return state.SkipWithError("cannot write the picture files");
    for (auto _ : state)
        if (!EngineJPEG(TheFiles().jpg)) return state.SkipWithError("the engine did not load the JPEG");
}
BENCHMARK(BM_EngineJPEG)->Unit(benchmark::kMillisecond);

static void BM_EngineTGA(benchmark::State& state)
{
    if (!TheFiles().ok) return state.SkipWithError("cannot write the picture files");
    for (auto _ : state)
        if (!EngineTGA(TheFiles().tga)) return state.SkipWithError("the engine did not load the TGA");
}
BENCHMARK(BM_EngineTGA)->Unit(benchmark::kMillisecond);

// Both in the same iterations, so the ratio sees the same machine state.
static void BM_DecodeRatio(benchmark::State& state)
{
    if (!TheFiles().ok) return state.SkipWithError("cannot write the picture files");
    typedef std::chrono::steady_clock Clock;
    std::vector<unsigned char> out;
    double lib = 0, jpg = 0, tga = 0;
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        LibjpegDecode(TheFiles().jpg, out);
        Clock::time_point t1 = Clock::now();
        EngineJPEG(TheFiles().jpg);
        Clock::time_point t2 = Clock::now();
        EngineTGA(TheFiles().tga);
        Clock::time_point t3 = Clock::now();
        lib += std::chrono::duration<double>(t1 - t0).count();
        jpg += std::chrono::duration<double>(t2 - t1).count();
        tga += std::chrono::duration<double>(t3 - t2).count();
    }
    if (lib > 0) {
        state.counters["jpeg_ratio"] = jpg / lib;
        state.counters["tga_ratio"] = tga / lib;
    }
}
BENCHMARK(BM_DecodeRatio)->Unit(benchmark::kMillisecond);
