// make_seeds.cpp: writes the seed corpus of every fuzz target.
//
//     qx_fuzz_seeds <directory>
//
// makes <directory>/<target>/ for each fuzz target and fills it with small
// well-formed files made by the test kit's fixture writers (and, for the packed
// 2D image, the converted frame sequence and the settings file, by the
// program's own writers), so each fuzzer starts from inputs that reach deep
// into its reader.
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "AniWriter.h"
#include "AnimationKeys.h"
#include "CamWriter.h"
#include "ChunkWriter.h"
#include "GameConfig.h"
#include "HistoryWriter.h"
#include "ImageWriters.h"
#include "MapWriter.h"
#include "Mp3Fixture.h"
#include "QXAniFramesFile.h"
#include "QXImage2D.h"
#include "SceneMapWriter.h"
#include "FileWrite.h"
#include "WavWriter.h"

namespace {

std::string g_root;
int g_failures = 0;

// Writes one seed file.
void Seed(const std::string& target, const std::string& name, const std::string& bytes)
{
    if (!qxt_WriteFile(g_root + "/" + target + "/" + name, bytes)) {
        std::fprintf(stderr, "cannot write the seed %s/%s\n", target.c_str(), name.c_str());
        g_failures++;
    }
}

// A model with one of every kind of record.
std::string Model(bool storedNormals)
{
    std::vector<uint16_t> header = { 0, 30, 1, 0, 0, 0, 0, 0, 0, 0, 1 };
    if (storedNormals)
        header[5] = header[7] = 1;
    ChunkWriter w;
    w.scene("Scene", header)
        .mesh("Box01", "Scene Root")
        .nodeTM(std::vector<float>(17, 1.0f))
        .localTM(std::vector<float>(17, 1.0f))
        .pivotOffset(std::vector<float>(16, 0.5f))
        .geometry({ 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0 }, { 0, 1, 2, 1, 3, 2 })
        .faceMtl(0, { 0, 1 })
        .mtlList({ 0 });
    if (storedNormals)
        w.faceNormals({ 0, 0, 1, 0, 0, 1 }).smoothNormals(std::vector<float>(12, 0.5f));
    else
        w.faceNormals().smoothNormals();
    w.tvertices({ 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0 })
        .tfaces({ 0, 1, 2, 1, 3, 2 })
        .offsets({ { "Bip01", 1, 2, 3 } })
        .animation("Anim")
        .keys(0xA010, std::vector<POS_s>{ { 0, 1, 2, 3 }, { 10, 4, 5, 6 } })
        .keys(0xA011, std::vector<POS_BEZIER_s>{ { 0, 1, 2, 3, 0, 0, 0, 0, 0, 0 } })
        .keys(0xA012, std::vector<POS_TCB_s>{ { 0, 1, 2, 3, 0, 0, 0 } })
        .keys(0xA020, std::vector<QUAT_s>{ { 0, 0, 0, 0, 1 } })
        .keys(0xA030, std::vector<SCL_s>{ { 0, 1, 1, 1 } })
        .keys(0xA080, std::vector<FOV_s>{ { 0, 45 } })
        .sampled("Sam")
        .keys(0xA210, std::vector<POS_s>{ { 0, 1, 1, 1 } })
        .keys(0xA220, std::vector<QUAT_s>{ { 0, 0, 0, 0, 1 } })
        .keys(0xA230, std::vector<SCL_s>{ { 0, 1, 1, 1 } })
        .camera("Camera01")
        .settingNum(1, 0)
        .settings({ 0, 0, 0, 0, 0, 0, 0 })
        .clip(1, 100)
        .cameraType(1)
        .rollAngle(0)
        .keys(0xA070, std::vector<ROLL_s>{ { 0, 1 } })
        .helper("Dummy01", "Box01")
        .helperType(1)
        .bbox(std::vector<float>(9, 1.0f));
    w.material("Wood", 0.25f).texture("maps\\wood.tga").textureAni({ { 0, 0.1f, 0.2f } });
    w.material("Stone").texture("stone.tga");
    return w.bytes();
}

// A small city: textured ground and way nodes, walls, a start camera and an
// animated helper.
std::string City()
{
    MapWriter map("City");
    map.material("road", "maps\\road.tga", 4, 4)
        .material("wall", "wall.tga")
        .material("glass", std::string(), 1, 1, 0.5f)
        .way(1, 0, 0, 100, 20, 0, 0)
        .way(2, 100, 0, 200, 20, 0, 0)
        .ground("GRP_park", 0, 20, 50, 60, 0.5f, 0)
        .wall("CPV_wall", 0, 20, 100, 20, 0, 10, 1)
        .wall("ALP_window", 10, 60, 20, 60, 2, 4, 2)
        .camera("CAM_start", { 5, 10, 2 }, { 50, 10, 2 })
        .helper("PAR_sign", { 30, 30, 0 })
        .animation("SignAnim", { { 0, 30, 30, 0 }, { 20, 30, 30, 5 } },
                   { { 0, { 0, 0, 1, 0 } }, { 20, { 0, 0, 1, 90 } } },
                   { { 0, 1, 1, 1 } });
    return map.bytes();
}

// A map mesh whose face and smooth normals are stored in the file.
std::string StoredNormalsMap()
{
    ChunkWriter w;
    w.scene("S", { 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0 })
        .mesh("CPV_tri", "Scene Root")
        .mapInfo(3, 1)
        .vertices({ 0, 0, 0, 1, 0, 0, 0, 1, 0 })
        .faces({ 0, 1, 2 })
        .begin(0xB020)
        .raw(qxt_PlaneRecord({ 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }))
        .end()
        .faceNormals({ 0, 0, 1 })
        .smoothNormals({ 0, 0, 1, 0, 0, 1, 0, 0, 1 });
    return w.bytes();
}

// Placements: a helper of linked objects and one record at the top.
std::string Placements()
{
    OptWriter opt("Option", "HEADER0123456789");
    opt.place(1, { 10, 5, 0 }, 3, { 0, 1, 0 }, 100)
        .place(2, { 20, 5, 0 }, 0, { 1, 0, 0 }, 200, 100, 1, 7)
        .place(2, { 30, 5, 0 }, 0, { 1, 0, 0 }, 201, 200, 2, 8);
    std::string bytes = opt.bytes();
    ChunkWriter top;
    top.placement(9, { 1, 2, 3 }, 4, { 5, 6, 7 }, 8, 9, 10, 11);
    return bytes + top.bytes();
}

// A packed 2D image written by the engine itself.
std::string Image2D(unsigned channels, unsigned char compress)
{
    std::string pixels = qxt_Pattern(8 * 4 * channels, channels + compress);
    RGBImage_t image = { (uint16_t)channels, 8, 4, (uint8_t*)&pixels[0] };
    CQXImage2D writer;
    const std::string tmp = g_root + "/image2d.tmp";
    std::string bytes;
    if (writer.Save(tmp.c_str(), &image, compress) != 0 || !qxt_ReadFile(tmp, bytes)) {
        std::fprintf(stderr, "cannot write a packed 2D image seed\n");
        g_failures++;
    }
    std::remove(tmp.c_str());
    return bytes;
}

// Two camera scripts: one of three keys, one of a single key.
std::string CameraScripts()
{
    CamWriter cam;
    cam.script("intro", "TRUE", { 0, 0, 0 },
               { { 0, { 10, 0, 5 }, { 0, 0, 0 } }, { 1, { 1, 0, 0 }, { 0, 1, 0 } },
                 { 2, { 0, 1, 0 }, { 1, 0, 0 } } })
        .script("still", "FALSE", { 5, 5, 5 }, { { 0, { 1, 2, 3 }, { 4, 5, 6 } } });
    return cam.text();
}

// Binary visibility records of the seed map's ways (nodes 0, 1, 3, 4) and
// walls (2, 5).
std::string BinVisibility()
{
    qxt_BinRecord r0{ 0, { { { 1, 3 }, { 4 }, { 2 }, { 5 }, { 2 }, { 2, 5 } } } };
    qxt_BinRecord r1{ 3, { { { 0, 4 }, {}, { 5 }, {}, {}, { 5 } } } };
    qxt_BinRecord r2{ 4, { { {}, {}, {}, {}, {}, {} } } };
    return qxt_BinFile({ 1, 2, 1, 3 }, { r0, r1, r2 });
}

// The same records in the text form.
const char* const kMspVisibility =
    "*QX_MAIN_WAY WAY_0001\n"
    "  *QX_SUB_WAY_NEAR { WAY_0002 WAY_0003 }\n"
    "  *QX_SUB_WAY_FAR { WAY_0004 }\n"
    "  *QX_SUB_SOLID_NEAR { CPV_wall } *QX_SUB_SOLID_FAR { CPV_back }\n"
    "  *QX_SUB_ALPHA { CPV_wall }\n"
    "  *QX_SUB_COL { CPV_wall CPV_back }\n"
    "*QX_SUB_END x\n"
    "*QX_MAIN_WAY WAY_0003\n"
    "  *QX_SUB_COL { CPV_back }\n"
    "*QX_SUB_END y\n";

// Skins of the seed model's materials "body" and "glass".
const char* const kSkins =
    "*QX_FILE {\n"
    "  *QX_COUNT 2\n"
    "  *QX_MATERIAL body *QX_TEXTURE Image\\taxi2.tga\n"
    "  *QX_MATERIAL glass *QX_TEXTURE Image\\glass2.tga\n"
    "}\n"
    "*QX_FILE ( *QX_COUNT 1 *QX_MATERIAL body *QX_TEXTURE Image/taxi3.tga )\n";

// An MDN list of both kinds: the model types (the fuzz target's working
// directory holds car.QX3), items that use them and ways of the items.
const char* const kMdnList =
    "*QX_MDN_MODEL_TYPE { x\n"
    "  1 car car.QX3\n"
    "  2 tree tree.QX3\n"
    "}\n"
    "*QX_MDN_MDN_TYPE { x\n"
    "0 itemA 1 2 3 4 5 6 7 100 200 0 90 0 0 1 lbl car.QX3\n"
    "0 itemB 0 0 0 1 0 0 0 -300 50 0 0 0 0 1 lbl tree.QX3\n"
    "}\n"
    "*QX_MDN_WAY WAY_0001 { 1 0 99 -1 2 }\n"
    "*QX_MDN_WAY WAY_0002 { }\n";

// A recording: pedalling, then the brake held.
std::string Recording()
{
    return qxt_HisBytes({ { 200, 1, 0, 0, 140, 0, 1 }, { 0, 0, 200, 1, 120, 0, 3 }, { 0, 0, 0, 0, 128, 255, 40 } });
}

// A sine tone of n frames.
std::vector<int16_t> Tone(size_t frames, int channels, int rate)
{
    return qxt_ToneSamples(frames, channels, 440.0, rate, 8000);
}

// An MP3 clip encoded by lame, or nothing when lame is missing.
std::string Mp3(int channels, int rate)
{
    const std::string tmp = g_root + "/clip.tmp.mp3";
    std::string bytes;
    if (!qxt_WriteMp3(tmp, Tone(1152 * 3, channels, rate), channels, rate) || !qxt_ReadFile(tmp, bytes)) {
        std::fprintf(stderr, "cannot write an MP3 seed (is lame installed?)\n");
        g_failures++;
    }
    std::remove(tmp.c_str());
    return bytes;
}

// A frame sequence of two 3 x 2 frames, written by the test kit.
std::string AniFile()
{
    ChunkWriter w;
    qxt_AniFile(w, 2, 3, 2, qxt_Pattern(2 * 3 * 2 * 4));
    return w.bytes();
}

// A frame sequence converted by the engine from raw frames.
std::string ConvertedAni(const std::string& raw)
{
    std::string bytes;
    if (!qxt_WriteFile(QX_ANI_RAW_FILE, raw)) {
        g_failures++;
        return bytes;
    }
    char out[] = "converted.tmp";
    CQXAniFramesFile file;
    if (file.Convert(out) != 1 || !qxt_ReadFile(out, bytes)) {
        std::fprintf(stderr, "cannot convert a frame-sequence seed\n");
        g_failures++;
    }
    std::remove(out);
    std::remove(QX_ANI_RAW_FILE);
    return bytes;
}

// Settings files saved by the game's settings store: the defaults, and
// settings changed in every block.
std::vector<std::string> SettingsFiles()
{
    std::vector<std::string> files;
    for (int changed = 0; changed < 2; changed++) {
        std::remove("x.cfg");
        {
            CGameConfig config;
            if (changed) {
                config.GetSettings()->difficulty = 5;
                config.GetSettings()->totalCoins = 1234;
                config.GetCalibration()->steerLeft = 10;
                config.GetCameraSetup()->fov = 60.0f;
                config.GetCharacterTuning(2)->topSpeed = 3.5f;
                config.GetMotionTuning(3, 1)->group[4][2] = 0.25f;
            }
            config.Save();
        }
        std::string bytes;
        if (!qxt_ReadFile("x.cfg", bytes)) {
            std::fprintf(stderr, "cannot write a settings seed\n");
            g_failures++;
        }
        files.push_back(bytes);
    }
    std::remove("x.cfg");
    return files;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed directory>\n", argv[0]);
        return 2;
    }
    g_root = argv[1];
    qxt_MakeDirs(g_root);

    Seed("qx3_fuzz", "computed-normals.qx3", Model(false));
    Seed("qx3_fuzz", "stored-normals.qx3", Model(true));

    Seed("map_fuzz", "city.map", City());
    Seed("map_fuzz", "stored-normals.map", StoredNormalsMap());

    Seed("opt_fuzz", "city.opt", Placements());

    Seed("tga_fuzz", "rgba.tga", qxt_MakeTGA(4, 4, 32, qxt_Pattern(64)));
    Seed("tga_fuzz", "rgb.tga", qxt_MakeTGA(4, 2, 24, qxt_Pattern(24), 3));
    Seed("tga_fuzz", "grey.tga", qxt_MakeTGA(2, 2, 8, qxt_Pattern(4)));

    Seed("bmp_fuzz", "rgb.bmp", qxt_MakeBMP(3, 2, 24, qxt_Pattern(18)));
    Seed("bmp_fuzz", "palette.bmp", qxt_MakeBMP(5, 2, 8, std::string("\0\1\2\3\0\1\2\3\0\1", 10),
                                               qxt_Pattern(16), 4));

    Seed("sgi_fuzz", "rgb-rle.rgb", qxt_MakeSGI(4, 2, 3, qxt_Pattern(24), true));
    Seed("sgi_fuzz", "rgba.rgb", qxt_MakeSGI(2, 2, 4, qxt_Pattern(16), false));
    Seed("sgi_fuzz", "grey-rle.rgb", qxt_MakeSGI(8, 1, 1, std::string("aaaaabcd"), true));

    Seed("jpeg_fuzz", "rgb.jpg", qxt_MakeJPEG(8, 8, 3, qxt_Pattern(192)));
    Seed("jpeg_fuzz", "grey.jpg", qxt_MakeJPEG(16, 8, 1, qxt_Pattern(128), 50));

    Seed("image2d_fuzz", "rgb-raw.2d", Image2D(3, 0));
    Seed("image2d_fuzz", "rgba-rle.2d", Image2D(4, 1));

    Seed("cam_fuzz", "scripts.cam", CameraScripts());

    Seed("bin_fuzz", "city.bin", BinVisibility());
    Seed("msp_fuzz", "city.msp", kMspVisibility);

    Seed("skin_fuzz", "taxi.skin", kSkins);
    Seed("mdn_fuzz", "city.mdn", kMdnList);

    Seed("his_fuzz", "pedal.his", Recording());

    Seed("wav_fuzz", "stereo16.wav", qxt_Wav16(Tone(64, 2, 22050), 2, 22050));
    Seed("wav_fuzz", "mono8.wav", qxt_Wav8(std::vector<uint8_t>(50, 0x90), 1, 11025));
    {
        qxt_WavOptions o;
        o.channels = 1;
        o.rate = 44100;
        o.dataFirst = true;
        o.chunksBefore = qxt_RiffChunk("LIST", "INFOabc");
        o.fmtSize = 18;
        Seed("wav_fuzz", "odd-layout.wav", qxt_WavBytes(o, qxt_SampleBytes16(Tone(33, 1, 44100))));
    }

    Seed("mp3_fuzz", "stereo.mp3", Mp3(2, 22050));
    Seed("mp3_fuzz", "mono44.mp3", Mp3(1, 44100));

    const std::string raw = qxt_MakeAniRaw(2, 4, 3, qxt_Pattern(2 * 4 * 3 * 4));
    Seed("ani_fuzz", "kit.ani", AniFile());
    Seed("aniraw_fuzz", "frames.raw", raw);
    Seed("aniraw_fuzz", "flat.raw", qxt_MakeAniRaw(1, 8, 8, std::string(8 * 8 * 4, 'x')));

    // The settings store and the converter work in the working directory:
    // they run in a directory of their own under the seeds.
    char here[4096];
    const std::string work = g_root + "/work.tmp";
    if (getcwd(here, sizeof(here)) == nullptr || !qxt_MakeDirs(work) || chdir(work.c_str()) != 0) {
        std::fprintf(stderr, "cannot enter %s\n", work.c_str());
        return 1;
    }
    const std::vector<std::string> settings = SettingsFiles();
    const std::string converted = ConvertedAni(raw);
    if (chdir(here) != 0)
        return 1;
    rmdir(work.c_str());
    Seed("ani_fuzz", "converted.ani", converted);
    Seed("cfg_fuzz", "defaults.cfg", settings[0]);
    Seed("cfg_fuzz", "changed.cfg", settings[1]);

    return g_failures == 0 ? 0 : 1;
}
