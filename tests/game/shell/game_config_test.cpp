// The settings store and its file "x.cfg": defaults, the byte layout of
// every field, short and damaged files, out-of-range values, saving that
// survives being killed at any moment, and reported save failures.
#include "AsNobody.h"
#include "ByteFields.h"
#include "GameConfig.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <limits>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>
#include <vector>

namespace {

// One field of the file: where it sits and where the store keeps it.
struct Field {
    size_t offset;
    size_t size;   // 1 or 4
    void* addr;
};

// The mode bits of a file (-1 when it is not there).
int ModeOf(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// Every field of the store in file order, with its offset as the file
// layout gives it (each field follows the one before without padding).
std::vector<Field> AllFields(CGameConfig& c)
{
    std::vector<Field> f;
    size_t off = 0;
    auto add = [&](void* p, size_t n) {
        f.push_back({off, n, p});
        off += n;
    };
    GameSettings_t& s = c.m_settings;
    for (uint32_t* w : {&s.attractSound, &s.volume, &s.difficulty, &s.showInstruction, &s.introLanguage,
                        &s.vibration, &s.freePlay, &s.coinMode, &s.startCredits, &s.continueCredits,
                        &s.totalCoins})
        add(w, 4);
    Calibration_t& k = c.m_calibration;
    for (uint8_t* b : {&k.steerLeft, &k.steerCentre, &k.steerRight, &k.brakeReleased, &k.brakeFull}) add(b, 1);
    add(&c.m_camera.fov, 4);
    add(&c.m_camera.targetLength, 4);
    add(&c.m_camera.eyeHeight, 4);
    add(&c.m_camera.targetHeight, 4);
    for (CharacterTuning_t& t : c.m_tuning)
        for (float* v : {&t.reserved0, &t.reserved1, &t.speedDecay, &t.kickDivisor, &t.brakeDivisor,
                         &t.steerSpeedTerm, &t.animThreshold, &t.topSpeed})
            add(v, 4);
    for (MotionTuning_t& m : c.m_motion)
        for (auto& group : m.group)
            for (float& v : group) add(&v, 4);
    return f;
}

// The field's value as the file stores it.
uint32_t FieldValue(const Field& f)
{
    if (f.size == 1) return *static_cast<uint8_t*>(f.addr);
    uint32_t v;
    std::memcpy(&v, f.addr, 4);
    return v;
}

void SetField(const Field& f, uint32_t v)
{
    if (f.size == 1)
        *static_cast<uint8_t*>(f.addr) = static_cast<uint8_t>(v);
    else
        std::memcpy(f.addr, &v, 4);
}

// A value for field i that no other field has and that is within range for
// the settings words (word i takes i, word 10 a large count) and for every
// other field (the camera's whole numbers, floats that are finite, above 0
// and below 180 with full mantissas, the smallest subnormals among them).
uint32_t DistinctValue(size_t i, unsigned seed = 0)
{
    if (i < 10) return static_cast<uint32_t>(i < 2 ? i : i % 2);
    if (i == 10) return 3000000000u + seed;
    if (i < 16) return static_cast<uint32_t>(0x10 * (i - 10) + seed) & 0xFF;
    if (i >= 17 && i < 20) return static_cast<uint32_t>(1000 * i + seed);
    if (i % 37 == 0) return static_cast<uint32_t>(i / 37);   // subnormals; none is a divisor
    return qxt_FloatBits(0.5f + static_cast<float>(i) * 0.37f + static_cast<float>(seed) * 0.011f);
}

// The sizes of the file's fields in order: eleven u32 settings words, five
// calibration bytes, the camera's f32 and three u32, 4 x 8 and 8 x 30 f32.
std::vector<size_t> FieldSizes()
{
    std::vector<size_t> sizes(11, 4);
    sizes.insert(sizes.end(), 5, 1);
    sizes.insert(sizes.end(), 4 + 32 + 240, 4);
    return sizes;
}

// The file image with every field set from value(i).
template <class F>
std::string MakeImage(F value)
{
    std::string bytes;
    size_t offset = 0;
    std::vector<size_t> sizes = FieldSizes();
    for (size_t i = 0; i < sizes.size(); i++) {
        if (sizes[i] == 1)
            qxt_PutU8(bytes, offset, static_cast<uint8_t>(value(i)));
        else
            qxt_PutU32(bytes, offset, value(i));
        offset += sizes[i];
    }
    return bytes;
}

// Runs fn in a child process of the same user, its stderr into errFile,
// for at most 10 s: answers fn's answer, or -1 when the child hung (it is
// then killed) or ended by a signal.
int RunInChild(const std::function<int()>& fn, const std::string& errFile)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        const int fd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (fd >= 0) {
            dup2(fd, 2);
            close(fd);
        }
        const int code = fn();
        std::fflush(nullptr);
        _exit(code);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The names in the working directory that begin with prefix.
std::vector<std::string> NamesStartingWith(const std::string& prefix)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator("."))
        if (e.path().filename().string().compare(0, prefix.size(), prefix) == 0)
            names.push_back(e.path().filename().string());
    return names;
}

// The file type bits of path itself (a link is not followed); 0 when it is
// not there.
mode_t KindOf(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// Makes a thing that is no regular file at path: a named pipe, a socket
// or (root only) a character device like the null device. False when it
// cannot be made here.
bool MakeNode(const std::string& path, mode_t kind)
{
    if (kind == S_IFIFO) return mkfifo(path.c_str(), 0666) == 0;
    if (kind == S_IFCHR) return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    if (kind == S_IFSOCK) {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr = {};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
        const bool ok = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        if (fd >= 0) close(fd);
        return ok;
    }
    return false;
}

class GameConfigTest : public TempDirTest {};

// The tests that need a user whom a file's mode stops.
class GameConfigAsUserTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        qxt_OpenToNobody(m_dir);
    }
};

}   // namespace

TEST_F(GameConfigTest, LayoutPutsEveryBlockWhereTheFileHasIt)
{
    CGameConfig c;
    std::vector<Field> f = AllFields(c);
    ASSERT_EQ(f.size(), FieldSizes().size());
    for (size_t i = 0; i < f.size(); i++) EXPECT_EQ(f[i].size, FieldSizes()[i]) << i;
    EXPECT_EQ(f[11].offset, 44u);    // calibration
    EXPECT_EQ(f[16].offset, 49u);    // camera
    EXPECT_EQ(f[20].offset, 65u);    // tuning
    EXPECT_EQ(f[52].offset, 193u);   // motion
    EXPECT_EQ(f.back().offset + 4, 1153u);
    EXPECT_EQ(static_cast<int>(CONFIG_FILE_SIZE), 1153);
}

TEST_F(GameConfigTest, StartsFromTheDefaultsWithoutAFile)
{
    CGameConfig* c = new CGameConfig;
    const GameSettings_t& s = *c->GetSettings();
    EXPECT_EQ(s.attractSound, 0u);
    EXPECT_EQ(s.volume, 80u);
    EXPECT_EQ(s.difficulty, 3u);
    EXPECT_EQ(s.showInstruction, 1u);
    EXPECT_EQ(s.introLanguage, 0u);
    EXPECT_EQ(s.vibration, 1u);
    EXPECT_EQ(s.freePlay, 0u);
    EXPECT_EQ(s.coinMode, 6u);
    EXPECT_EQ(s.startCredits, 0u);
    EXPECT_EQ(s.continueCredits, 0u);
    EXPECT_EQ(s.totalCoins, 0u);
    const Calibration_t& k = *c->GetCalibration();
    EXPECT_EQ(k.steerLeft, 0x00);
    EXPECT_EQ(k.steerCentre, 0x80);
    EXPECT_EQ(k.steerRight, 0xFF);
    EXPECT_EQ(k.brakeReleased, 0x00);
    EXPECT_EQ(k.brakeFull, 0xFF);
    EXPECT_EQ(c->GetCameraSetup()->fov, 72.0f);
    EXPECT_EQ(c->GetCameraSetup()->targetLength, 9u);
    EXPECT_EQ(c->GetCameraSetup()->eyeHeight, 2u);
    EXPECT_EQ(c->GetCameraSetup()->targetHeight, 5u);

    // A sample of the tuning tables, each written out here again.
    EXPECT_EQ(c->GetCharacterTuning(0)->speedDecay, 0.00009f);
    EXPECT_EQ(c->GetCharacterTuning(1)->brakeDivisor, 270000.0f);
    EXPECT_EQ(c->GetCharacterTuning(2)->animThreshold, 1.8f);
    EXPECT_EQ(c->GetCharacterTuning(3)->topSpeed, 0.079f);
    EXPECT_EQ(c->GetCharacterTuning(3)->kickDivisor, 800.0f);
    for (int ch = 0; ch < 4; ch++) {
        EXPECT_EQ(c->GetCharacterTuning(ch)->reserved0, 0.1f);
        EXPECT_EQ(c->GetCharacterTuning(ch)->reserved1, 100.0f);
    }
    EXPECT_EQ(c->GetMotionTuning(0, 0)->group[0][3], 47.0f);
    EXPECT_EQ(c->GetMotionTuning(0, 1)->group[2][1], 0.007f);
    EXPECT_EQ(c->GetMotionTuning(1, 0)->group[0][4], 0.4f);
    EXPECT_EQ(c->GetMotionTuning(2, 1)->group[1][1], 0.009f);
    EXPECT_EQ(c->GetMotionTuning(3, 1)->group[4][2], 0.7f);
    EXPECT_EQ(c->GetMotionTuning(3, 1)->group[1][3], 55.0f);
    for (int row = 0; row < 8; row++)
        for (int g = 0; g < 5; g++) {
            EXPECT_EQ(c->m_motion[row].group[g][0], 7.0f);
            EXPECT_EQ(c->m_motion[row].group[g][5], 1.0f);
        }
    EXPECT_EQ(std::memcmp(c->m_tuning, g_DefaultCharacterTuning, sizeof c->m_tuning), 0);
    EXPECT_EQ(std::memcmp(c->m_motion, g_DefaultMotionTuning, sizeof c->m_motion), 0);
    EXPECT_EQ(c->m_pFile, nullptr);
    EXPECT_FALSE(std::filesystem::exists("x.cfg"));

    // The destructor's save makes the whole file.
    delete c;
    EXPECT_EQ(ReadFile("x.cfg").size(), 1153u);
}

TEST_F(GameConfigTest, LoadTakesEveryFieldFromItsOffset)
{
    WriteFile("x.cfg", MakeImage([](size_t i) { return DistinctValue(i); }));
    CGameConfig c;
    std::vector<Field> f = AllFields(c);
    for (size_t i = 0; i < f.size(); i++)
        EXPECT_EQ(FieldValue(f[i]), DistinctValue(i) & (f[i].size == 1 ? 0xFFu : 0xFFFFFFFFu))
            << "field " << i << " at offset " << f[i].offset;
}

TEST_F(GameConfigTest, SaveWritesEveryFieldAtItsOffset)
{
    CGameConfig c;
    std::vector<Field> f = AllFields(c);
    for (size_t i = 0; i < f.size(); i++) SetField(f[i], DistinctValue(i, 7));
    c.Save();
    std::string bytes = ReadFile("x.cfg");
    ASSERT_EQ(bytes.size(), 1153u);
    for (size_t i = 0; i < f.size(); i++) {
        uint32_t got = f[i].size == 1 ? qxt_GetU8(bytes, f[i].offset) : qxt_GetU32(bytes, f[i].offset);
        EXPECT_EQ(got, FieldValue(f[i])) << "field " << i << " at offset " << f[i].offset;
    }
    EXPECT_FALSE(std::filesystem::exists("x.cfg.tmp"));
}

TEST_F(GameConfigTest, SaveThenLoadGivesEveryFieldBackBitForBit)
{
    CGameConfig a;
    std::vector<Field> fa = AllFields(a);
    for (size_t i = 0; i < fa.size(); i++) SetField(fa[i], DistinctValue(i, 3));
    a.Save();

    CGameConfig b;
    std::vector<Field> fb = AllFields(b);
    for (size_t i = 0; i < fa.size(); i++) EXPECT_EQ(FieldValue(fb[i]), FieldValue(fa[i])) << "field " << i;

    // Saving what was loaded gives the same bytes again.
    std::string first = ReadFile("x.cfg");
    b.Save();
    EXPECT_EQ(ReadFile("x.cfg"), first);
}

TEST_F(GameConfigTest, ShortFileKeepsItsTailDefaults)
{
    CGameConfig defaults;   // no file yet
    std::vector<Field> d = AllFields(defaults);
    const std::string full = MakeImage([](size_t i) { return DistinctValue(i); });
    // Cut at nothing, inside block A, at a block edge, inside the camera's
    // float, inside block D and one byte short of the end: a field cut in
    // two keeps its default too.
    for (size_t length : {0u, 22u, 49u, 51u, 100u, 1152u}) {
        SCOPED_TRACE(length);
        WriteFile("x.cfg", full.substr(0, length));
        testing::internal::CaptureStderr();
        CGameConfig c;
        std::string err = testing::internal::GetCapturedStderr();
        std::vector<Field> f = AllFields(c);
        for (size_t i = 0; i < f.size(); i++) {
            if (f[i].offset + f[i].size <= length) {
                EXPECT_EQ(FieldValue(f[i]), DistinctValue(i) & (f[i].size == 1 ? 0xFFu : 0xFFFFFFFFu))
                    << "field " << i;
            } else {
                EXPECT_EQ(FieldValue(f[i]), FieldValue(d[i])) << "field " << i << " keeps its default";
            }
        }
        if (length > 0) {
            EXPECT_NE(err.find("x.cfg: only"), std::string::npos) << err;
        }
    }
}

TEST_F(GameConfigTest, LongerFileIsReadForItsFirst1153Bytes)
{
    std::string bytes = MakeImage([](size_t i) { return DistinctValue(i); }) + std::string(5000, '\x7F');
    WriteFile("x.cfg", bytes);
    CGameConfig c;
    EXPECT_EQ(c.GetSettings()->totalCoins, 3000000000u);
    EXPECT_EQ(qxt_FloatBits(c.m_motion[7].group[4][5]), qxt_GetU32(bytes, 1149));
}

TEST_F(GameConfigTest, EmptyFileLoadsTheDefaultsAndSaysSo)
{
    WriteFile("x.cfg", "");
    testing::internal::CaptureStderr();
    CGameConfig* c = new CGameConfig;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("x.cfg: the file is empty"), std::string::npos) << err;
    EXPECT_EQ(c->GetSettings()->volume, 80u);
    delete c;
    EXPECT_EQ(ReadFile("x.cfg").size(), 1153u);
}

// A float of blocks C to E that is no finite number or lies outside what
// its field can mean loads as its default with a message; one inside, at
// the edges of its range, is taken bit for bit.
TEST_F(GameConfigTest, FloatThatCannotBeItsFieldLoadsAsItsDefault)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float tiny = std::numeric_limits<float>::denorm_min();
    struct Case {
        const char* what;
        size_t offset;
        std::vector<float> bad;
        std::vector<float> good;
    };
    const size_t row1 = 65 + 32;         // block D, character 1
    const size_t row6 = 193 + 6 * 120;   // block E, row 6
    const Case cases[] = {
        {"field of view", 49, {nan, inf, -inf, 0.0f, -0.0f, -72.0f, 180.0f, 1e30f}, {tiny, 0.5f, 179.0f}},
        {"tuning word 0", row1, {nan, -inf, 2e9f, -2e9f}, {-5.0f, -0.0f, 1e9f}},
        {"speed decay", row1 + 8, {nan, inf, -0.001f, 1e20f}, {0.0f, -0.0f, 1e9f}},
        {"kick divisor", row1 + 12, {nan, inf, 0.0f, -0.0f, -900.0f, 3e38f}, {tiny, 1e9f}},
        {"brake divisor", row1 + 16, {nan, -inf, 0.0f, -1.0f}, {0.25f}},
        {"steering speed term", row1 + 20, {nan, inf, -45.0f}, {0.0f, 45.0f}},
        {"animation threshold", row1 + 24, {nan, -1.0f, 1e10f}, {0.0f, 2.5f}},
        {"top speed", row1 + 28, {nan, inf, -0.08f, 1e12f}, {0.0f, 0.2f}},
        {"velocity factor", row6 + 2 * 24, {nan, inf, -7.0f, 1e10f}, {0.0f, 9.0f}},
        {"fall value", row6 + 4 * 24 + 4, {nan, -inf, 1e15f}, {-0.5f, 0.5f}},
        {"jump-up value", row6 + 2 * 24 + 8, {nan, inf, -5e9f}, {-1.0f, 2.0f}},
        {"flying length", row6 + 3 * 24 + 12, {nan, inf, -1.0f, 3e9f}, {0.0f, 60.0f, 1e9f}},
        {"flying ratio", row6 + 16, {nan, inf}, {-0.25f, 0.5f}},
        {"motion word 5", row6 + 4 * 24 + 20, {nan, -inf}, {0.0f, 3.0f}},
    };
    CGameConfig defaults;
    const std::vector<Field> d = AllFields(defaults);
    const std::string base = MakeImage([](size_t i) { return DistinctValue(i); });
    for (const Case& k : cases) {
        size_t field = 0;
        while (d[field].offset != k.offset) field++;
        for (bool good : {false, true}) {
            for (float v : good ? k.good : k.bad) {
                SCOPED_TRACE(testing::Message() << k.what << " = " << v);
                std::string bytes = base;
                qxt_PutF32(bytes, k.offset, v);
                WriteFile("x.cfg", bytes);
                testing::internal::CaptureStderr();
                CGameConfig c;
                const std::string err = testing::internal::GetCapturedStderr();
                const std::vector<Field> f = AllFields(c);
                if (good) {
                    EXPECT_EQ(FieldValue(f[field]), qxt_FloatBits(v));
                    EXPECT_EQ(err, "");
                } else {
                    EXPECT_EQ(FieldValue(f[field]), FieldValue(d[field]));
                    EXPECT_NE(err.find(std::string("x.cfg: ") + k.what), std::string::npos) << err;
                    EXPECT_NE(err.find("cannot be"), std::string::npos) << err;
                }
                // The fields around it are taken as they are.
                EXPECT_EQ(FieldValue(f[field - 1]), DistinctValue(field - 1));
                EXPECT_EQ(FieldValue(f[field + 1]), DistinctValue(field + 1));
            }
        }
    }
}

// The camera's whole numbers are lengths the game takes as signed 32-bit
// values: any above that loads as its default.
TEST_F(GameConfigTest, CameraLengthBeyondASignedWordLoadsAsItsDefault)
{
    const struct {
        size_t offset;
        const char* what;
        uint32_t def;
    } words[] = {{53, "camera target length", 9}, {57, "eye height", 2}, {61, "target height", 5}};
    for (const auto& w : words) {
        for (uint32_t v : {0u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
            SCOPED_TRACE(testing::Message() << w.what << " = " << v);
            std::string bytes = MakeImage([](size_t i) { return DistinctValue(i); });
            qxt_PutU32(bytes, w.offset, v);
            WriteFile("x.cfg", bytes);
            testing::internal::CaptureStderr();
            CGameConfig c;
            const std::string err = testing::internal::GetCapturedStderr();
            uint32_t got;
            std::memcpy(&got, reinterpret_cast<const uint8_t*>(c.GetCameraSetup()) + (w.offset - 49), 4);
            if (v <= 0x7FFFFFFFu) {
                EXPECT_EQ(got, v);
                EXPECT_EQ(err, "");
            } else {
                EXPECT_EQ(got, w.def);
                EXPECT_NE(err.find(w.what), std::string::npos) << err;
            }
        }
    }
}

TEST_F(GameConfigTest, OutOfRangeSettingLoadsAsItsDefault)
{
    struct Case {
        size_t word;
        uint32_t largest;   // the last valid value
        uint32_t def;
    };
    const Case cases[] = {{0, 2, 0}, {1, 100, 80}, {2, 7, 3}, {3, 1, 1}, {4, 2, 0}, {5, 1, 1}, {6, 1, 0}, {7, 21, 6}, {8, 15, 0}, {9, 15, 0}};
    for (const Case& k : cases) {
        for (uint32_t v : {k.largest, k.largest + 1, 0xFFFFFFFFu}) {
            SCOPED_TRACE(testing::Message() << "word " << k.word << " = " << v);
            std::string bytes = MakeImage([](size_t i) { return DistinctValue(i); });
            qxt_PutU32(bytes, 4 * k.word, v);
            WriteFile("x.cfg", bytes);
            testing::internal::CaptureStderr();
            CGameConfig c;
            std::string err = testing::internal::GetCapturedStderr();
            uint32_t got;
            std::memcpy(&got, reinterpret_cast<const uint8_t*>(c.GetSettings()) + 4 * k.word, 4);
            if (v <= k.largest) {
                EXPECT_EQ(got, v);
                EXPECT_EQ(err, "");
            } else {
                EXPECT_EQ(got, k.def);
                EXPECT_NE(err.find("out of range"), std::string::npos) << err;
            }
            // The other fields are taken as they are.
            EXPECT_EQ(c.GetSettings()->totalCoins, 3000000000u);
            EXPECT_EQ(c.GetCalibration()->steerCentre, 0x20);
        }
    }

    // Any coin count is a count.
    std::string bytes = MakeImage([](size_t i) { return DistinctValue(i); });
    qxt_PutU32(bytes, 40, 0xFFFFFFFFu);
    WriteFile("x.cfg", bytes);
    CGameConfig c;
    EXPECT_EQ(c.GetSettings()->totalCoins, 0xFFFFFFFFu);
}

TEST_F(GameConfigTest, AccessorsPointAtTheRowsInPlace)
{
    CGameConfig c;
    EXPECT_EQ(c.GetSettings(), &c.m_settings);
    EXPECT_EQ(c.GetCalibration(), &c.m_calibration);
    EXPECT_EQ(c.GetCameraSetup(), &c.m_camera);
    EXPECT_EQ(c.GetMotionTuning(3, 1), &c.m_motion[7]);
    EXPECT_EQ(c.GetMotionTuning(0, 1), &c.m_motion[1]);
    for (int ch = 0; ch < 4; ch++) {
        EXPECT_EQ(c.GetCharacterTuning(ch), &c.m_tuning[ch]);
        for (int foot = 0; foot < 2; foot++) EXPECT_EQ(c.GetMotionTuning(ch, foot) - c.m_motion, ch * 2 + foot);
    }

    // A write through a pointer reaches the file at the next save.
    c.GetMotionTuning(2, 1)->group[3][2] = 9.5f;
    c.GetSettings()->totalCoins = 41;
    c.Save();
    std::string bytes = ReadFile("x.cfg");
    EXPECT_EQ(qxt_GetF32(bytes, 193 + 5 * 120 + (3 * 6 + 2) * 4), 9.5f);
    EXPECT_EQ(qxt_GetU32(bytes, 40), 41u);
}

TEST_F(GameConfigTest, SaveReplacesTheFileOfAnyLetterCase)
{
    WriteFile("X.CFG", MakeImage([](size_t i) { return DistinctValue(i); }));
    CGameConfig c;
    EXPECT_EQ(c.GetSettings()->totalCoins, 3000000000u);
    c.GetSettings()->totalCoins = 5;
    c.Save();
    EXPECT_FALSE(std::filesystem::exists("x.cfg"));
    EXPECT_EQ(qxt_GetU32(ReadFile("X.CFG"), 40), 5u);
    EXPECT_FALSE(std::filesystem::exists("X.CFG.tmp"));
}

TEST_F(GameConfigTest, FailingSaveIsReportedAndKeepsTheValues)
{
    // A directory where the file should be: it cannot be replaced (even by
    // root), and reading it gives the defaults.
    MakeDir("x.cfg/inside");
    CGameConfig c;
    EXPECT_EQ(c.GetSettings()->volume, 80u);
    c.GetSettings()->totalCoins = 17;
    c.GetCalibration()->steerCentre = 0x7A;
    testing::internal::CaptureStderr();
    c.Save();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("x.cfg: settings not saved"), std::string::npos) << err;
    EXPECT_EQ(c.GetSettings()->totalCoins, 17u);
    EXPECT_EQ(c.GetCalibration()->steerCentre, 0x7A);
    EXPECT_EQ(c.m_pFile, nullptr);
    EXPECT_TRUE(std::filesystem::is_directory("x.cfg/inside"));
    EXPECT_FALSE(std::filesystem::exists("x.cfg.tmp"));
    std::filesystem::remove_all("x.cfg");
}

// At a close the test mode saves, then the store's destructor saves the
// same values again: a failure is said once. Saves the game asks for (a
// coin, the test mode) each say theirs, and a close after values changed
// says it again, for the values it could not save.
TEST_F(GameConfigTest, AFailingSaveIsSaidOncePerClose)
{
    MakeDir("x.cfg/inside");   // a directory: never replaced
    auto count = [](const std::string& err) {
        size_t n = 0;
        for (size_t at = err.find("settings not saved"); at != std::string::npos;
             at = err.find("settings not saved", at + 1))
            n++;
        return n;
    };
    const struct {
        const char* what;
        int saves;          // saves before the close (the test mode's is the last)
        bool changeAfter;   // a value changes after the last of them
        size_t said;
    } cases[] = {
        {"the close alone", 1, false, 1},
        {"a coin, then the close", 2, false, 2},
        {"a value changed after the test mode's save", 1, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CGameConfig* config = new CGameConfig;
        testing::internal::CaptureStderr();
        for (int i = 0; i < c.saves; i++) {
            config->GetSettings()->totalCoins += 1;
            config->Save();
        }
        if (c.changeAfter) config->GetSettings()->totalCoins += 1;
        delete config;
        EXPECT_EQ(count(testing::internal::GetCapturedStderr()), c.said);
    }
    std::filesystem::remove_all("x.cfg");
}

// A file that is there but cannot be read (mode 000, for a user it stops)
// is no missing file: the defaults are taken, the reason is reported and
// the file is never saved over, not even by the destructor.
TEST_F(GameConfigAsUserTest, UnreadableFileIsReportedAndNeverSavedOver)
{
    std::string bytes = MakeImage([](size_t i) { return DistinctValue(i); });
    qxt_PutU32(bytes, 40, 4321);
    WriteFile("x.cfg", bytes);
    chmod("x.cfg", 0000);
    const int code = qxt_RunAsNobody(
        [] {
            CGameConfig* c = new CGameConfig;
            const bool defaults = c->GetSettings()->totalCoins == 0 && c->GetSettings()->volume == 80;
            c->GetSettings()->totalCoins = 1;   // a coin: saved at once
            c->Save();
            delete c;
            return defaults ? 0 : 1;
        },
        "err.txt");
    chmod("x.cfg", 0644);
    EXPECT_EQ(code, 0) << "the store did not run on the defaults";
    EXPECT_EQ(ReadFile("x.cfg"), bytes);
    EXPECT_EQ(qxt_GetU32(ReadFile("x.cfg"), 40), 4321u);
    EXPECT_FALSE(std::filesystem::exists("x.cfg.tmp"));
    const std::string err = ReadFile("err.txt");
    EXPECT_NE(err.find("x.cfg: cannot be read: Permission denied"), std::string::npos) << err;
    EXPECT_NE(err.find("x.cfg: settings not saved"), std::string::npos) << err;
}

// A read-only file (mode 0444, for a user it stops) is read, and each save
// says it cannot be written and leaves the file, its contents and its mode
// as they are.
TEST_F(GameConfigAsUserTest, ReadOnlyFileIsReportedAndLeftAsItIs)
{
    std::string bytes = MakeImage([](size_t i) { return DistinctValue(i); });
    qxt_PutU32(bytes, 40, 4321);
    WriteFile("x.cfg", bytes);
    chmod("x.cfg", 0444);
    const int code = qxt_RunAsNobody(
        [] {
            CGameConfig c;
            const bool loaded = c.GetSettings()->totalCoins == 4321;
            c.GetSettings()->totalCoins = 4322;
            c.Save();
            return loaded ? 0 : 1;
        },
        "err.txt");
    EXPECT_EQ(code, 0) << "the file was not read";
    EXPECT_EQ(ModeOf("x.cfg"), 0444);
    EXPECT_EQ(ReadFile("x.cfg"), bytes);
    EXPECT_FALSE(std::filesystem::exists("x.cfg.tmp"));
    const std::string err = ReadFile("err.txt");
    EXPECT_NE(err.find("x.cfg: settings not saved: writing \"x.cfg\" failed: Permission denied"), std::string::npos)
        << err;
    chmod("x.cfg", 0644);
}

// A file the saving user may write keeps its mode when it is replaced.
TEST_F(GameConfigTest, ReplacedFileKeepsItsMode)
{
    WriteFile("x.cfg", MakeImage([](size_t i) { return DistinctValue(i); }));
    chmod("x.cfg", 0600);
    {
        CGameConfig c;
        c.GetSettings()->totalCoins = 12;
    }
    EXPECT_EQ(qxt_GetU32(ReadFile("x.cfg"), 40), 12u);
    EXPECT_EQ(ModeOf("x.cfg"), 0600);
}

// x.cfg as a symbolic link (relative, through a second link, and absolute):
// loaded through it and saved through it, to the file it names; the links
// stay links.
TEST_F(GameConfigTest, SaveGoesThroughASymbolicLinkToItsTarget)
{
    for (int kind = 0; kind < 3; kind++) {
        SCOPED_TRACE(kind);
        std::filesystem::remove_all("store");
        std::filesystem::remove("x.cfg");
        std::filesystem::remove("hop");
        std::string bytes = MakeImage([](size_t i) { return DistinctValue(i); });
        qxt_PutU32(bytes, 40, 500);
        WriteFile("store/settings.bin", bytes);
        if (kind == 0) {
            std::filesystem::create_symlink("store/settings.bin", "x.cfg");
        } else if (kind == 1) {
            std::filesystem::create_symlink("settings.bin", "store/link");
            std::filesystem::create_symlink("store/link", "x.cfg");
        } else {
            std::filesystem::create_symlink(m_dir + "/store/settings.bin", "x.cfg");
        }
        {
            CGameConfig c;
            EXPECT_EQ(c.GetSettings()->totalCoins, 500u);
            c.GetSettings()->totalCoins = 501;
        }
        EXPECT_TRUE(std::filesystem::is_symlink("x.cfg"));
        if (kind == 1) {
            EXPECT_TRUE(std::filesystem::is_symlink("store/link"));
        }
        EXPECT_EQ(qxt_GetU32(ReadFile("store/settings.bin"), 40), 501u);
        EXPECT_FALSE(std::filesystem::exists("x.cfg.tmp"));
        EXPECT_FALSE(std::filesystem::exists("store/settings.bin.tmp"));
    }
    // A link whose file is not there yet: the first save makes that file.
    std::filesystem::remove("x.cfg");
    std::filesystem::remove_all("store");
    MakeDir("store");
    std::filesystem::create_symlink("store/new.bin", "x.cfg");
    testing::internal::CaptureStderr();
    {
        CGameConfig c;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(std::filesystem::is_symlink("x.cfg"));
    EXPECT_EQ(ReadFile("store/new.bin").size(), 1153u);
}

// A new file a killed save left beside x.cfg (or beside the file a link
// names) is cleared at the next start; x.cfg itself is what it was.
TEST_F(GameConfigTest, StaleNewFileOfAKilledSaveIsClearedAtStart)
{
    std::string bytes = MakeImage([](size_t i) { return DistinctValue(i); });
    WriteFile("x.cfg", bytes);
    WriteFile("x.cfg.tmp", bytes.substr(0, 300));
    {
        CGameConfig c;
        EXPECT_FALSE(std::filesystem::exists("x.cfg.tmp"));
        EXPECT_EQ(c.GetSettings()->totalCoins, 3000000000u);
    }
    std::filesystem::remove("x.cfg");
    WriteFile("store/s.bin", bytes);
    WriteFile("store/s.bin.tmp", "partial");
    std::filesystem::create_symlink("store/s.bin", "x.cfg");
    CGameConfig c;
    EXPECT_FALSE(std::filesystem::exists("store/s.bin.tmp"));
    EXPECT_EQ(c.GetSettings()->totalCoins, 3000000000u);
}

// A save killed at any moment leaves x.cfg whole: the old contents or the
// new, never a short or mixed file. A child saves in a loop, each time with
// every field derived from one counter; it is killed at random moments and
// the file on disk must then load as one consistent generation.
TEST_F(GameConfigTest, KilledSaveNeverLeavesADamagedFile)
{
    auto fill = [](CGameConfig& c, uint32_t n) {
        c.m_settings.totalCoins = n;
        c.m_calibration.steerCentre = static_cast<uint8_t>(n);
        c.m_camera.targetLength = n;
        for (CharacterTuning_t& t : c.m_tuning) t.topSpeed = static_cast<float>(n);
        for (MotionTuning_t& m : c.m_motion)
            for (auto& g : m.group)
                for (float& v : g) v = static_cast<float>(n);
    };
    {
        CGameConfig first;
        fill(first, 1);
        first.Save();
    }

    std::mt19937 rng(12345);
    uint32_t lastSeen = 1;
    int advanced = 0;
    for (int round = 0; round < 40; round++) {
        // Each child starts above what is on disk, so every save changes it.
        uint32_t base = lastSeen + 1;
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            CGameConfig c;
            for (uint32_t n = base;; n++) {
                fill(c, n);
                c.Save();
            }
        }
        usleep(std::uniform_int_distribution<int>(200, 20000)(rng));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));

        std::string bytes = ReadFile("x.cfg");
        ASSERT_EQ(bytes.size(), 1153u) << "round " << round;
        CGameConfig c;
        uint32_t n = c.m_settings.totalCoins;
        ASSERT_GE(n, lastSeen) << "round " << round;
        EXPECT_EQ(c.m_calibration.steerCentre, static_cast<uint8_t>(n));
        EXPECT_EQ(c.m_camera.targetLength, n);
        EXPECT_EQ(c.m_tuning[3].topSpeed, static_cast<float>(n));
        EXPECT_EQ(c.m_motion[7].group[4][5], static_cast<float>(n)) << "round " << round;
        EXPECT_EQ(c.m_settings.volume, 80u);
        if (n > lastSeen) advanced++;
        lastSeen = n;
    }
    // The children did get saves through.
    EXPECT_GT(advanced, 0);
}

// What is no regular file (a named pipe, a device, a socket; itself or at
// the end of a link) is never opened in a way that waits, never read and
// never saved over: the store says what it is, runs on the defaults and
// leaves it as it is. Each case runs in a child that may take 10 s; a
// start blocked in its open is killed and fails the case. The thing is
// there at start, or appears between the start and the save.
TEST_F(GameConfigTest, WhatIsNoRegularFileIsReportedAndNeverSavedOver)
{
    const struct {
        const char* what;
        mode_t kind;
    } kinds[] = {{"a named pipe", S_IFIFO}, {"a character device", S_IFCHR}, {"a socket", S_IFSOCK}};
    MakeDir("nodes");
    for (const auto& k : kinds) {
        for (bool link : {false, true}) {
            for (bool atStart : {true, false}) {
                SCOPED_TRACE(testing::Message() << k.what << (link ? " through a link" : "")
                                                << (atStart ? ", there at start" : ", made after the start"));
                std::filesystem::remove("x.cfg");
                std::filesystem::remove("nodes/thing");
                const std::string node = link ? "nodes/thing" : "x.cfg";
                if (k.kind == S_IFCHR && !qxt_RunningAsRoot()) continue;   // only root makes devices
                auto make = [&] { return MakeNode(node, k.kind) && (!link || symlink("nodes/thing", "x.cfg") == 0); };
                if (atStart) {
                    ASSERT_TRUE(make());
                }
                const int code = RunInChild(
                    [&] {
                        CGameConfig c;
                        const bool defaults = c.GetSettings()->volume == 80;
                        if (!atStart && !make()) return 2;
                        c.GetSettings()->totalCoins = 9;
                        c.Save();
                        return defaults ? 0 : 1;
                    },
                    "err.txt");
                EXPECT_EQ(code, 0) << "-1: the store hung or crashed";
                EXPECT_EQ(KindOf(node), k.kind) << "saved over";
                if (link) {
                    EXPECT_EQ(KindOf("x.cfg"), static_cast<mode_t>(S_IFLNK));
                }
                const std::string err = ReadFile("err.txt");
                const std::string label = link ? "x.cfg (a link to \"nodes/thing\")" : "x.cfg";
                if (atStart) {
                    EXPECT_NE(err.find(label + ": cannot be read: it is " + k.what + ", not a regular file; running on "
                                                                                     "the defaults, the file is left as it is\n"),
                              std::string::npos)
                        << err;
                    EXPECT_NE(err.find(label + ": settings not saved: the file could not be read at start"),
                              std::string::npos)
                        << err;
                } else {
                    EXPECT_NE(err.find(label + ": settings not saved: \"" + node + "\" is " + k.what +
                                       ", not a regular file\n"),
                              std::string::npos)
                        << err;
                }
                EXPECT_TRUE(NamesStartingWith("x.cfg.").empty());
            }
        }
    }
    std::filesystem::remove("x.cfg");
}

// Root may write any file, but a file without a write bit is read-only for
// root too: it is read, each save says it is read-only, and its contents
// and mode stay, alone or at the end of a link.
TEST_F(GameConfigTest, FileWithoutAWriteBitIsNeverReplacedByRootEither)
{
    if (!qxt_RunningAsRoot()) GTEST_SKIP() << "for a user the mode stops, see GameConfigAsUserTest";
    const struct {
        int mode;
        bool link;
    } cases[] = {{0444, false}, {0400, false}, {0000, false}, {0555, false}, {0444, true}};
    MakeDir("store");
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << k.mode << (k.link ? " through a link" : ""));
        std::filesystem::remove("x.cfg");
        const std::string file = k.link ? "store/ro.bin" : "x.cfg";
        std::string bytes = MakeImage([](size_t i) { return DistinctValue(i); });
        qxt_PutU32(bytes, 40, 4321);
        WriteFile(file, bytes);
        chmod(file.c_str(), static_cast<mode_t>(k.mode));
        if (k.link) {
            ASSERT_EQ(symlink("store/ro.bin", "x.cfg"), 0);
        }
        testing::internal::CaptureStderr();
        {
            CGameConfig c;
            EXPECT_EQ(c.GetSettings()->totalCoins, 4321u);
            c.GetSettings()->totalCoins = 4322;
            c.Save();
        }   // and the destructor's save, which fails as this one did and says nothing more
        const std::string err = testing::internal::GetCapturedStderr();
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", k.mode);
        const std::string line = std::string(k.link ? "x.cfg (a link to \"store/ro.bin\")" : "x.cfg") +
                                 ": settings not saved: \"" + file + "\" is read-only (mode " + mode + ")\n";
        EXPECT_EQ(err, line);
        EXPECT_EQ(ModeOf(file), k.mode);
        EXPECT_EQ(ReadFile(file), bytes);
        EXPECT_TRUE(NamesStartingWith("x.cfg.").empty());
        chmod(file.c_str(), 0644);
    }
    // One write bit is enough: the file is replaced and keeps its mode.
    std::filesystem::remove("x.cfg");
    WriteFile("x.cfg", MakeImage([](size_t i) { return DistinctValue(i); }));
    chmod("x.cfg", 0464);
    {
        CGameConfig c;
        c.GetSettings()->totalCoins = 12;
    }
    EXPECT_EQ(qxt_GetU32(ReadFile("x.cfg"), 40), 12u);
    EXPECT_EQ(ModeOf("x.cfg"), 0464);
}

// Bytes past the layout are said at load, with how many there are and
// what the first of them are; the next save writes the settings alone.
TEST_F(GameConfigTest, BytesPastTheLayoutAreReportedAndTheNextSaveDropsThem)
{
    std::string first16;
    for (int i = 0; i < 16; i++) first16 += static_cast<char>(i);
    const struct {
        std::string extra;
        const char* said;
    } cases[] = {
        {"\xAB", "1 byte past the 1153 of the settings (from byte 1153: ab) is no setting; not read, and the next "
                 "save leaves it out"},
        {first16, "16 bytes past the 1153 of the settings (from byte 1153: 00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d "
                  "0e 0f) are no settings; not read, and the next save leaves them out"},
        {first16 + "Z", "17 bytes past the 1153 of the settings (from byte 1153: 00 01 02 03 04 05 06 07 08 09 0a 0b "
                        "0c 0d 0e 0f ...) are no settings; not read, and the next save leaves them out"},
        {std::string(5000, '\x7F'), "5000 bytes past the 1153 of the settings (from byte 1153: 7f 7f 7f 7f 7f 7f 7f 7f "
                                    "7f 7f 7f 7f 7f 7f 7f 7f ...) are no settings; not read, and the next save leaves "
                                    "them out"},
    };
    const std::string settings = MakeImage([](size_t i) { return DistinctValue(i); });
    for (const auto& k : cases) {
        SCOPED_TRACE(k.extra.size());
        WriteFile("x.cfg", settings + k.extra);
        testing::internal::CaptureStderr();
        CGameConfig c;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string("x.cfg: ") + k.said + "\n");
        EXPECT_EQ(c.GetSettings()->totalCoins, 3000000000u);
        c.Save();
        EXPECT_EQ(ReadFile("x.cfg"), settings);
    }
}

// Every message about x.cfg, when it is a symbolic link, names the file
// the link leads to as well (through two links: the last one).
TEST_F(GameConfigTest, MessagesNameTheFileALinkLeadsTo)
{
    const std::string settings = MakeImage([](size_t i) { return DistinctValue(i); });
    std::string badVolume = settings;
    qxt_PutU32(badVolume, 4, 101);
    const struct {
        const char* what;
        std::string bytes;
        const char* said;
    } cases[] = {
        {"empty", "", "the file is empty; using the defaults"},
        {"short", settings.substr(0, 100), "only 100 of 1153 bytes; the rest keeps its defaults"},
        {"long", settings + "\x01", "1 byte past the 1153 of the settings"},
        {"out of range", badVolume, "volume 101 is out of range (0 to 100); using 80"},
    };
    MakeDir("store");
    std::filesystem::create_symlink("s.bin", "store/hop");
    std::filesystem::create_symlink("store/hop", "x.cfg");
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        WriteFile("store/s.bin", k.bytes);
        testing::internal::CaptureStderr();
        {
            CGameConfig c;
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find(std::string("x.cfg (a link to \"store/s.bin\"): ") + k.said), 0u) << err;
        EXPECT_EQ(ReadFile("store/s.bin").size(), 1153u);
        EXPECT_TRUE(std::filesystem::is_symlink("x.cfg"));
    }
}

namespace {

// Sets every block of the store from one number n: each file that has
// been saved whole shows the same n throughout.
void FillGeneration(CGameConfig& c, uint32_t n)
{
    c.m_settings.totalCoins = n;
    c.m_calibration.steerCentre = static_cast<uint8_t>(n);
    c.m_camera.targetLength = n;
    for (CharacterTuning_t& t : c.m_tuning) t.topSpeed = static_cast<float>(n % 100000);
    for (MotionTuning_t& m : c.m_motion)
        for (auto& g : m.group)
            for (float& v : g) v = static_cast<float>(n % 100000);
}

// True when the store holds one generation of FillGeneration whole.
bool IsOneGeneration(const CGameConfig& c)
{
    const uint32_t n = c.m_settings.totalCoins;
    return c.m_calibration.steerCentre == static_cast<uint8_t>(n) && c.m_camera.targetLength == n &&
           c.m_tuning[0].topSpeed == static_cast<float>(n % 100000) &&
           c.m_motion[7].group[4][5] == static_cast<float>(n % 100000);
}

}   // namespace

// Two programs saving one x.cfg (through links from two directories, or
// by hand in one) each write a new file of their own: the file on disk is
// always one program's whole save, never empty or mixed, and every save
// gets through. The start-up of a third program meanwhile (each load here)
// removes none of their new files.
TEST_F(GameConfigTest, TwoProgramsSavingOneFileNeverMixOrLoseASave)
{
    {
        CGameConfig c;
        FillGeneration(c, 1);
    }
    std::vector<pid_t> savers;
    for (uint32_t base : {1000000u, 2000000u}) {
        std::fflush(nullptr);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const std::string errFile = "err" + std::to_string(base) + ".txt";
            const int fd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            dup2(fd, 2);
            close(fd);
            CGameConfig* c = new CGameConfig;
            for (uint32_t n = base; n < base + 300; n++) {
                FillGeneration(*c, n);
                c->Save();
            }
            std::fflush(nullptr);
            _exit(0);   // no destructor: exactly 300 saves
        }
        savers.push_back(pid);
    }
    int reads = 0;
    int bad = 0;
    for (bool running = true; running;) {
        running = false;
        for (pid_t pid : savers)
            if (kill(pid, 0) == 0 && waitpid(pid, nullptr, WNOHANG) == 0) running = true;
        testing::internal::CaptureStderr();
        CGameConfig* c = new CGameConfig;
        const std::string err = testing::internal::GetCapturedStderr();
        if (!err.empty() || !IsOneGeneration(*c)) {
            if (bad++ < 5) ADD_FAILURE() << "read " << reads << ": " << err;
        }
        reads++;
        c->m_bKeepFile = true;   // this reader saves nothing
        testing::internal::CaptureStderr();
        delete c;
        testing::internal::GetCapturedStderr();
    }
    for (pid_t pid : savers) waitpid(pid, nullptr, 0);
    EXPECT_EQ(bad, 0) << "of " << reads << " reads";
    EXPECT_EQ(ReadFile("err1000000.txt"), "");
    EXPECT_EQ(ReadFile("err2000000.txt"), "");
    CGameConfig last;
    EXPECT_TRUE(IsOneGeneration(last));
    EXPECT_TRUE(last.m_settings.totalCoins == 1000299u || last.m_settings.totalCoins == 2000299u)
        << last.m_settings.totalCoins;
    EXPECT_TRUE(NamesStartingWith("x.cfg.").empty());
}

// The start-up's cleanup removes the new files killed saves left, but a
// new file another program holds locked (it is being written) stays, as
// does anything else of a like name; a save writes into none of them.
TEST_F(GameConfigTest, StartUpCleanupLeavesANewFileAnotherProgramIsWriting)
{
    const std::string settings = MakeImage([](size_t i) { return DistinctValue(i); });
    WriteFile("x.cfg", settings);
    const struct {
        const char* name;
        bool locked;   // another program holds it
        bool stays;
    } files[] = {
        {"x.cfg.tmp", true, true},
        {"x.cfg.tmp.live01", true, true},
        {"x.cfg.tmp.dead01", false, false},
        {"x.cfg.tmp.dead02", false, false},
        {"x.cfg.tmp.longer1", false, true},
        {"x.cfg.tmpA", false, true},
        {"x.cfg.bak", false, true},
    };
    std::vector<int> held;
    for (const auto& f : files) {
        WriteFile(f.name, std::string("partial ") + f.name);
        if (f.locked) {
            // A lock of another open file is as another program's.
            const int fd = open(f.name, O_RDONLY);
            ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
            held.push_back(fd);
        }
    }
    MakeDir("x.cfg.tmp.dir001");
    {
        CGameConfig c;
        EXPECT_EQ(c.GetSettings()->totalCoins, 3000000000u);
        for (const auto& f : files) EXPECT_EQ(std::filesystem::exists(f.name), f.stays) << f.name;
        EXPECT_TRUE(std::filesystem::is_directory("x.cfg.tmp.dir001"));
        c.GetSettings()->totalCoins = 77;
        c.Save();
    }
    EXPECT_EQ(qxt_GetU32(ReadFile("x.cfg"), 40), 77u);
    for (const auto& f : files)
        if (f.stays) {
            EXPECT_EQ(ReadFile(f.name), std::string("partial ") + f.name);
        }
    for (int fd : held) close(fd);
    // Let go, the first start after removes them.
    {
        CGameConfig again;
    }
    EXPECT_FALSE(std::filesystem::exists("x.cfg.tmp"));
    EXPECT_FALSE(std::filesystem::exists("x.cfg.tmp.live01"));
    std::filesystem::remove("x.cfg.tmp.dir001");
}
