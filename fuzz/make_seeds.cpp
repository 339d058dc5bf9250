// make_seeds.cpp: writes the seed corpus of every fuzz target.
//
//     qx_fuzz_seeds <directory>
//
// makes <directory>/<target>/ for each fuzz target and fills it with small
// well-formed files made by the test kit's fixture writers (and, for the packed
// 2D image, the converted frame sequence and the settings file, by the
// program's own writers), so each fuzzer starts from inputs that reach deep
// into its reader. The map, visibility and placement targets also get the
// first city of the demonstration tree, files of the size the game loads.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "AniWriter.h"
#include "AnimationKeys.h"
#include "CamWriter.h"
#include "DemoAssets.h"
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

// A grid of n x n squares (two faces each) in the x-y plane, one unit a
// square, lifted by the wave height at each vertex; xyz and faces get it.
void Grid(int n, float wave, std::vector<float>& xyz, std::vector<uint32_t>& faces)
{
    for (int y = 0; y <= n; y++)
        for (int x = 0; x <= n; x++)
            xyz.insert(xyz.end(), { (float)x, (float)y, wave * (float)((x * 7 + y * 3) % 5) });
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++) {
            const uint32_t a = (uint32_t)(y * (n + 1) + x), b = a + 1, c = a + (uint32_t)(n + 1), d = c + 1;
            faces.insert(faces.end(), { a, b, d, a, d, c });
        }
}

// A model of more than 64 KiB (the byte reader maps it): a textured grid
// of 2048 faces under a group node, a level-of-detail copy, a collision
// box and a skinned mesh with its bone, keyed and sampled animation.
std::string LargeModel()
{
    std::vector<float> xyz, uvw;
    std::vector<uint32_t> faces;
    Grid(32, 0.25f, xyz, faces);
    for (size_t i = 0; i < xyz.size(); i += 3)
        uvw.insert(uvw.end(), { xyz[i] / 32.0f, xyz[i + 1] / 32.0f, 0 });
    std::vector<float> tm = { 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0 };
    std::vector<float> pivot = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    ChunkWriter w;
    w.scene("Large", { 0, 40, 1, 0, 0, 0, 0, 0, 0, 0, 0 });
    w.helper("GRP_root", "Scene Root").nodeTM(tm).localTM(tm).pivotOffset(pivot);
    w.mesh("ground", "GRP_root", 0, 0).nodeTM(tm).localTM(tm).pivotOffset(pivot).geometry(xyz, faces).faceNormals().smoothNormals().tvertices(uvw).tfaces(faces).mtlList({ 0 }).animation("Wave").keys(0xA010, std::vector<POS_s>{ { 0, 0, 0, 0 }, { 40, 0, 0, 5 } }).keys(0xA020, std::vector<QUAT_s>{ { 0, 0, 0, 0, 1 }, { 20, 0.7f, 0, 0, 0.7f } });
    w.mesh("LOD_ground", "Scene Root").nodeTM(tm).localTM(tm).pivotOffset(pivot).geometry({ 0, 0, 0, 32, 0, 0, 32, 32, 0, 0, 32, 0 }, { 0, 1, 2, 0, 2, 3 }).faceNormals().smoothNormals().mtlListOne(1);
    w.mesh("CPH_box", "Scene Root").nodeTM(tm).localTM(tm).pivotOffset(pivot).geometry({ 0, 0, 0, 4, 0, 0, 4, 4, 0, 0, 4, 0, 0, 0, 4, 4, 0, 4, 4, 4, 4, 0, 4, 4 }, { 0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7 }).faceNormals().smoothNormals();
    w.helper("Bip01", "Scene Root").nodeTM(tm).localTM(tm).pivotOffset(pivot).sampled("Walk").keys(0xA210, std::vector<POS_s>{ { 0, 0, 0, 0 }, { 1, 0, 0, 1 }, { 2, 0, 1, 1 } }).keys(0xA220, std::vector<QUAT_s>{ { 0, 0, 0, 0, 1 } }).keys(0xA230, std::vector<SCL_s>{ { 0, 1, 1, 1 } });
    w.mesh("skin", "Scene Root").nodeTM(tm).localTM(tm).pivotOffset(pivot).info(3, 1, 1).vertices({ 0, 0, 0, 1, 0, 0, 0, 1, 0 }).faces({ 0, 1, 2 }).faceNormals().smoothNormals().offsets({ { "Bip01", 0, 0, 0 }, { "Bip01", 1, 0, 0 }, { "nobody", 0, 1, 0 } });
    w.material("grass").texture("maps\\grass.tga", { 0, 0, 0, 2, 2, 0 });
    w.material("rock");
    return w.bytes();
}

// A city of more than 64 KiB (the byte reader maps it): the small city's
// ways and walls, then a hilly park of 512 faces.
std::string LargeCity()
{
    std::vector<float> xyz;
    std::vector<uint32_t> faces;
    Grid(16, 0.5f, xyz, faces);
    for (size_t i = 0; i < xyz.size(); i += 3) {
        xyz[i] = xyz[i] * 10.0f - 40.0f;
        xyz[i + 1] = xyz[i + 1] * 10.0f - 40.0f;
    }
    MapWriter map("Large");
    map.material("road", "maps\\road.tga", 4, 4)
        .material("grass", "grass.tga", 2, 2)
        .way(1, 0, 0, 100, 100, 0)
        .way(2, 100, 0, 200, 100, 0)
        .wall("CPV_wall", 0, 50, 100, 50, 0, 10)
        .way(3, 200, 0, 300, 100, 0)
        .way(4, 300, 0, 400, 100, 5)
        .wall("CPV_back", 200, 90, 300, 90, 0, 10)
        .mesh("GRP_park", xyz, faces, 1)
        .wall("CPA_UP_ramp", 10, 10, 30, 10, 0, 3)
        .wall("CPV_JP1_jump", 150, 20, 170, 20, 0, 2)
        .wall("CPH_2_fence", 0, 0, 0, 100, 0, 4)
        .wall("ALP_LV2_glass", 50, 0, 60, 0, 0, 5, 1)
        .camera("CAM_start", { 5, 10, 2 }, { 50, 10, 2 })
        .helper("PAR_sign", { 30, 30, 0 });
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

// Placements of many types and links, some to types or ids that are not
// there, and types past the last one a group can have.
std::string ManyPlacements()
{
    OptWriter opt("Option", "HEADER0123456789");
    for (uint32_t i = 0; i < 40; i++)
        opt.place((uint16_t)(i % 7 * 1000 + 3), { (float)i, 5, 0 }, i, { 0, 1, 0 }, 100 + i,
                  i > 0 ? 99 + i : 0xFFFFFFFFu, i % 3 == 0 ? 0xFFFFFFFFu : (i - 1) % 7 * 1000 + 3, i);
    opt.place(9999, { 1, 1, 1 }, 0, { 0, 0, 1 }, 7, 100, 3, 0)
        .place(10000, { 2, 2, 2 }, 0, { 0, 0, 1 }, 8, 7, 9999, 0)
        .place(65535, { 3, 3, 3 }, 0, { 0, 0, 1 }, 9, 8, 10000, 0)
        .place(5, { 4, 4, 4 }, 0, { 0, 0, 1 }, 10, 12345, 5, 0);
    return opt.bytes();
}

// The bytes, and copies of them lengthened by unknown trailing bytes so
// that their sizes meet each remainder of 5 once.
std::vector<std::string> SizedForEachEnding(const std::string& bytes)
{
    std::vector<std::string> all;
    for (size_t extra = 0; extra < 5; extra++)
        all.push_back(bytes + std::string(extra, '\0'));
    return all;
}

// Two camera scripts: one of three keys, one of a single key.
std::string CameraScripts()
{
    CamWriter cam;
    cam.script("intro", "TRUE", { 0, 0, 0 },
               { { 0, { 10, 0, 5 }, { 0, 0, 0 } }, { 1, { 1, 0, 0 }, { 0, 1, 0 } }, { 2, { 0, 1, 0 }, { 1, 0, 0 } } })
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

// The whole of a file, or "" when it cannot be read.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The first city of the demonstration tree, written in the working
// directory by the generator: its map, visibility and placement files.
bool RealSizeCity(std::string& map, std::string& bin, std::string& opt)
{
    if (!qxd_WriteCity())
        return false;
    map = Slurp("gl/map/map00.map");
    bin = Slurp("gl/map/map00.bin");
    opt = Slurp("gl/map/map00.opt");
    std::error_code ignored;
    std::filesystem::remove_all("gl", ignored);
    return !map.empty() && !bin.empty() && !opt.empty();
}

}   // namespace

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
    Seed("qx3_fuzz", "large.qx3", LargeModel());
    Seed("model_fuzz", "computed-normals.qx3", Model(false));
    Seed("model_fuzz", "stored-normals.qx3", Model(true));
    Seed("model_fuzz", "large.qx3", LargeModel());

    Seed("map_fuzz", "city.map", City());
    Seed("map_fuzz", "stored-normals.map", StoredNormalsMap());
    Seed("map_fuzz", "large.map", LargeCity());
    Seed("scenemap_fuzz", "city.map", City());
    Seed("scenemap_fuzz", "stored-normals.map", StoredNormalsMap());
    Seed("scenemap_fuzz", "large.map", LargeCity());

    Seed("opt_fuzz", "city.opt", Placements());
    Seed("option_fuzz", "city.opt", Placements());
    Seed("option_fuzz", "many.opt", ManyPlacements());

    Seed("tga_fuzz", "rgba.tga", qxt_MakeTGA(4, 4, 32, qxt_Pattern(64)));
    Seed("tga_fuzz", "rgb.tga", qxt_MakeTGA(4, 2, 24, qxt_Pattern(24), 3));
    Seed("tga_fuzz", "grey.tga", qxt_MakeTGA(2, 2, 8, qxt_Pattern(4)));

    Seed("bmp_fuzz", "rgb.bmp", qxt_MakeBMP(3, 2, 24, qxt_Pattern(18)));
    Seed("bmp_fuzz", "palette.bmp", qxt_MakeBMP(5, 2, 8, std::string("\0\1\2\3\0\1\2\3\0\1", 10), qxt_Pattern(16), 4));

    Seed("sgi_fuzz", "rgb-rle.rgb", qxt_MakeSGI(4, 2, 3, qxt_Pattern(24), true));
    Seed("sgi_fuzz", "rgba.rgb", qxt_MakeSGI(2, 2, 4, qxt_Pattern(16), false));
    Seed("sgi_fuzz", "grey-rle.rgb", qxt_MakeSGI(8, 1, 1, std::string("aaaaabcd"), true));

    Seed("jpeg_fuzz", "rgb.jpg", qxt_MakeJPEG(8, 8, 3, qxt_Pattern(192)));
    Seed("jpeg_fuzz", "grey.jpg", qxt_MakeJPEG(16, 8, 1, qxt_Pattern(128), 50));
    Seed("jpeg_fuzz", "progressive.jpg", qxt_MakeJPEG(24, 16, 3, qxt_Pattern(24 * 16 * 3), 80, true));

    // The texture target picks the ending by the input's size (size % 5:
    // TGA, BMP, SGI, JPEG, unknown), so every seed goes in under each.
    const std::vector<std::string> textures = {
        qxt_MakeTGA(4, 4, 32, qxt_Pattern(64)),
        qxt_MakeTGA(128, 128, 32, qxt_Pattern(128 * 128 * 4)),   // mapped: over 64 KiB
        qxt_MakeTGA(2, 2, 8, qxt_Pattern(4)),
        qxt_MakeBMP(3, 2, 24, qxt_Pattern(18)),
        qxt_MakeBMP(5, 2, 8, std::string("\0\1\2\3\0\1\2\3\0\1", 10), qxt_Pattern(16), 4),
        qxt_MakeSGI(4, 2, 3, qxt_Pattern(24), true),
        qxt_MakeSGI(2, 2, 4, qxt_Pattern(16), false),
        qxt_MakeJPEG(8, 8, 3, qxt_Pattern(192)),
        qxt_MakeJPEG(16, 8, 1, qxt_Pattern(128), 50),
        qxt_MakeJPEG(24, 16, 3, qxt_Pattern(24 * 16 * 3), 80, true),
    };
    for (size_t i = 0; i < textures.size(); i++)
        for (const std::string& bytes : SizedForEachEnding(textures[i]))
            Seed("texture_fuzz", "image" + std::to_string(i) + "-" + std::to_string(bytes.size() % 5), bytes);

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
    Seed("mp3_fuzz", "tagged.mp3",
         qxt_Id3v2Tag({ { "TIT2", "Stage 1" }, { "TPE1", "Dorvane" } }, 32) + Mp3(2, 22050));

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
    std::string cityMap, cityBin, cityOpt;
    if (!RealSizeCity(cityMap, cityBin, cityOpt)) {
        std::fprintf(stderr, "cannot write the demonstration city\n");
        g_failures++;
    }
    if (chdir(here) != 0)
        return 1;
    std::error_code ignored;
    std::filesystem::remove_all(work, ignored);
    Seed("map_fuzz", "demo.map", cityMap);
    Seed("scenemap_fuzz", "demo.map", cityMap);
    Seed("bin_fuzz", "demo.bin", cityBin);
    Seed("opt_fuzz", "demo.opt", cityOpt);
    Seed("option_fuzz", "demo.opt", cityOpt);
    Seed("ani_fuzz", "converted.ani", converted);
    Seed("cfg_fuzz", "defaults.cfg", settings[0]);
    Seed("cfg_fuzz", "changed.cfg", settings[1]);

    return g_failures == 0 ? 0 : 1;
}
