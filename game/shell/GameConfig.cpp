// GameConfig.cpp: the settings store, its defaults and the file "x.cfg".
//
// The file is read whole into a buffer of its fixed size and taken apart by
// one bounded reader; it is written by building the same layout in a buffer
// and replacing the file with it in one step (temporary file, flushed to
// disk, renamed over the old one).
#include "GameConfig.h"

#include "PlatformPath.h"   // qxp_fopen, qxp_ResolveWritePath: x.cfg in any letter case

#include <fcntl.h>          // open for syncing the directory and testing write access
#include <sys/stat.h>       // lstat, fchmod: the link and the mode of the file replaced
#include <unistd.h>         // fsync, close, readlink, fchown

#include <cerrno>
#include <cmath>            // std::isfinite
#include <cstring>
#include <string>

// ---- globals -------------------------------------------------------------------

CGameConfig* g_pConfig = nullptr;

const GameSettings_t g_DefaultSettings = {
    0,    // attract sound all the time
    80,   // volume
    3,    // difficulty (shown 4)
    1,    // show instruction
    0,    // English
    1,    // vibration on
    0,    // free play off
    6,    // coin mode
    0,    // 1 credit to start
    0,    // 1 credit to continue
    0,    // total coins
};

const Calibration_t g_DefaultCalibration = {0x00, 0x80, 0xFF, 0x00, 0xFF};

const CameraSetup_t g_DefaultCameraSetup = {72.0f, 9, 2, 5};

const CharacterTuning_t g_DefaultCharacterTuning[4] = {
    {0.1f, 100.0f, 0.00009f, 1000.0f, 200000.0f, 50.0f, 1.348f, 0.078f},   // 0 Obrend
    {0.1f, 100.0f, 0.00011f, 900.0f, 270000.0f, 45.0f, 1.39f, 0.081f},   // 1 Marisk
    {0.1f, 100.0f, 0.00007f, 1100.0f, 180000.0f, 55.0f, 1.8f, 0.075f},   // 2 Pimla
    {0.1f, 100.0f, 0.00012f, 800.0f, 240000.0f, 40.0f, 1.36f, 0.079f},   // 3 Tovik
};

const MotionTuning_t g_DefaultMotionTuning[8] = {
    // row 0: character 0, left foot
    {{{7.0f, 0.6f, 0.7f, 47.0f, 0.35f, 1.0f},
      {7.0f, 0.07f, 0.9f, 45.0f, 0.35f, 1.0f},
      {7.0f, 0.06f, 1.3f, 45.0f, 0.35f, 1.0f},
      {7.0f, 0.07f, 1.0f, 45.0f, 0.35f, 1.0f},
      {7.0f, 0.6f, 0.7f, 30.0f, 0.25f, 1.0f}}},
    // row 1: character 0, right foot
    {{{7.0f, 0.6f, 0.7f, 50.0f, 0.35f, 1.0f},
      {7.0f, 0.01f, 1.0f, 45.0f, 0.35f, 1.0f},
      {7.0f, 0.007f, 1.0f, 45.0f, 0.4f, 1.0f},
      {7.0f, 0.006f, 1.2f, 45.0f, 0.35f, 1.0f},
      {7.0f, 0.05f, 0.6f, 35.0f, 0.25f, 1.0f}}},
    // row 2: character 1, left foot
    {{{7.0f, 0.08f, 0.9f, 53.0f, 0.4f, 1.0f},
      {7.0f, 0.02f, 1.0f, 40.0f, 0.35f, 1.0f},
      {7.0f, 0.01f, 1.1f, 45.0f, 0.35f, 1.0f},
      {7.0f, 0.05f, 1.2f, 45.0f, 0.4f, 1.0f},
      {7.0f, 0.5f, 0.8f, 30.0f, 0.35f, 1.0f}}},
    // row 3: character 1, right foot
    {{{7.0f, 0.4f, 0.5f, 45.0f, 0.35f, 1.0f},
      {7.0f, 0.008f, 0.9f, 48.0f, 0.35f, 1.0f},
      {7.0f, 0.03f, 0.9f, 50.0f, 0.35f, 1.0f},
      {7.0f, 0.02f, 0.9f, 55.0f, 0.35f, 1.0f},
      {7.0f, 0.3f, 0.6f, 30.0f, 0.35f, 1.0f}}},
    // row 4: character 2, left foot
    {{{7.0f, 0.2f, 0.6f, 48.0f, 0.35f, 1.0f},
      {7.0f, 0.03f, 1.2f, 43.0f, 0.35f, 1.0f},
      {7.0f, 0.04f, 1.1f, 45.0f, 0.35f, 1.0f},
      {7.0f, 0.02f, 1.2f, 45.0f, 0.35f, 1.0f},
      {7.0f, 0.1f, 0.5f, 30.0f, 0.35f, 1.0f}}},
    // row 5: character 2, right foot
    {{{7.0f, 0.3f, 0.4f, 35.0f, 0.35f, 1.0f},
      {7.0f, 0.009f, 1.0f, 50.0f, 0.35f, 1.0f},
      {7.0f, 0.07f, 0.9f, 45.0f, 0.35f, 1.0f},
      {7.0f, 0.06f, 1.0f, 50.0f, 0.35f, 1.0f},
      {7.0f, 0.3f, 0.4f, 35.0f, 0.35f, 1.0f}}},
    // row 6: character 3, left foot
    {{{7.0f, 0.2f, 0.7f, 50.0f, 0.35f, 1.0f},
      {7.0f, 0.03f, 1.2f, 50.0f, 0.35f, 1.0f},
      {7.0f, 0.02f, 1.2f, 45.0f, 0.35f, 1.0f},
      {7.0f, 0.01f, 1.2f, 48.0f, 0.35f, 1.0f},
      {7.0f, 0.5f, 0.6f, 30.0f, 0.35f, 1.0f}}},
    // row 7: character 3, right foot
    {{{7.0f, 0.1f, 0.6f, 50.0f, 0.35f, 1.0f},
      {7.0f, 0.07f, 0.9f, 55.0f, 0.35f, 1.0f},
      {7.0f, 0.03f, 1.2f, 50.0f, 0.35f, 1.0f},
      {7.0f, 0.02f, 1.2f, 50.0f, 0.35f, 1.0f},
      {7.0f, 0.3f, 0.7f, 35.0f, 0.35f, 1.0f}}},
};

// ---- types ---------------------------------------------------------------------

// One word of block A, in file order, with its largest valid value.
struct SettingWord_t {
    const char* name;
    uint32_t GameSettings_t::*word;
    uint32_t max;
};

// Later screens index their option tables with these words, so each is
// held to the values its option list has.
static const SettingWord_t s_settingWords[11] = {
    {"attract sound", &GameSettings_t::attractSound, 2},
    {"volume", &GameSettings_t::volume, 100},
    {"difficulty", &GameSettings_t::difficulty, 7},
    {"show instruction", &GameSettings_t::showInstruction, 1},
    {"intro language", &GameSettings_t::introLanguage, 2},
    {"vibration", &GameSettings_t::vibration, 1},
    {"free play", &GameSettings_t::freePlay, 1},
    {"coin mode", &GameSettings_t::coinMode, 21},
    {"credits to start", &GameSettings_t::startCredits, 15},
    {"credits to continue", &GameSettings_t::continueCredits, 15},
    {"total coins", &GameSettings_t::totalCoins, 0xFFFFFFFFu},
};

// What a float of blocks C to E can mean: the closed range lo..hi, or with
// loOpen the range above lo (a divisor, a field of view). No field means
// anything beyond kHuge: it lies far above every value the game is tuned
// with and keeps a value the game truncates well inside an int.
struct FloatRange_t {
    float lo;
    float hi;
    bool loOpen;
};

static const float kHuge = 1.0e9f;
static const FloatRange_t kAnyValue = {-kHuge, kHuge, false};
static const FloatRange_t kAmount = {0.0f, kHuge, false};     // nothing below 0 means anything
static const FloatRange_t kDivisor = {0.0f, kHuge, true};     // only above 0

// The field of view in degrees: above 0 and below 180.
static const FloatRange_t kFieldOfView = {0.0f, 179.99f, true};

// The eight fields of a block D row, in file order.
static const struct {
    const char* name;
    float CharacterTuning_t::*field;
    FloatRange_t range;
} s_tuningFields[8] = {
    {"tuning word 0", &CharacterTuning_t::reserved0, kAnyValue},
    {"tuning word 1", &CharacterTuning_t::reserved1, kAnyValue},
    {"speed decay", &CharacterTuning_t::speedDecay, kAmount},
    {"kick divisor", &CharacterTuning_t::kickDivisor, kDivisor},
    {"brake divisor", &CharacterTuning_t::brakeDivisor, kDivisor},
    {"steering speed term", &CharacterTuning_t::steerSpeedTerm, kAmount},
    {"animation threshold", &CharacterTuning_t::animThreshold, kAmount},
    {"top speed", &CharacterTuning_t::topSpeed, kAmount},
};

// The six values of a block E group, in file order.
static const struct {
    const char* name;
    FloatRange_t range;
} s_motionFields[6] = {
    {"velocity factor", kAmount},
    {"fall value", kAnyValue},
    {"jump-up value", kAnyValue},
    {"flying length", kAmount},
    {"flying ratio", kAnyValue},
    {"motion word 5", kAnyValue},
};

// The camera's three whole numbers are lengths the game takes as signed
// 32-bit values.
static const uint32_t kLargestCameraLength = 0x7FFFFFFFu;

// Takes little-endian fields from a buffer, never past its end. A field
// that does not fit whole is not read (the target keeps its value) and
// every later read fails too.
struct ConfigReader_t {
    const uint8_t* data;
    size_t size;
    size_t pos;

    // Answers the next n bytes, or null when fewer are left.
    const uint8_t* Take(size_t n)
    {
        if (n > size - pos) {
            pos = size;
            return nullptr;
        }
        const uint8_t* p = data + pos;
        pos += n;
        return p;
    }
    bool U8(uint8_t& v)
    {
        const uint8_t* p = Take(1);
        if (p) v = p[0];
        return p != nullptr;
    }
    bool U32(uint32_t& v)
    {
        const uint8_t* p = Take(4);
        if (p) v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        return p != nullptr;
    }
    bool F32(float& v)
    {
        uint32_t bits;
        if (!U32(bits)) return false;
        std::memcpy(&v, &bits, 4);
        return true;
    }
};

// Puts little-endian fields into the file image, never past its end.
struct ConfigWriter_t {
    uint8_t* data;
    size_t size;
    size_t pos;

    void U8(uint8_t v)
    {
        if (pos < size) data[pos++] = v;
    }
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; i++) U8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void F32(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
};

// ---- functions -----------------------------------------------------------------

// Reads or writes the five blocks in file order: one field list for both
// directions, so the two can never disagree about the layout.
template <class Io, class Config>
static void TransferBlocks(Io& io, Config& c)
{
    for (const SettingWord_t& w : s_settingWords) io.U32(c.m_settings.*w.word);
    io.U8(c.m_calibration.steerLeft);
    io.U8(c.m_calibration.steerCentre);
    io.U8(c.m_calibration.steerRight);
    io.U8(c.m_calibration.brakeReleased);
    io.U8(c.m_calibration.brakeFull);
    io.F32(c.m_camera.fov);
    io.U32(c.m_camera.targetLength);
    io.U32(c.m_camera.eyeHeight);
    io.U32(c.m_camera.targetHeight);
    for (auto& t : c.m_tuning) {
        io.F32(t.reserved0);
        io.F32(t.reserved1);
        io.F32(t.speedDecay);
        io.F32(t.kickDivisor);
        io.F32(t.brakeDivisor);
        io.F32(t.steerSpeedTerm);
        io.F32(t.animThreshold);
        io.F32(t.topSpeed);
    }
    for (auto& m : c.m_motion)
        for (auto& group : m.group)
            for (auto& v : group) io.F32(v);
}

// The directory part of a path ("." when it has none).
static std::string DirectoryOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Reports a save that did not reach the disk.
static void ReportSaveFailure(const char* step, const std::string& file, int err)
{
    std::fprintf(stderr, "x.cfg: settings not saved: %s \"%s\" failed: %s\n", step, file.c_str(),
                 std::strerror(err));
}

// The file a save replaces: x.cfg in any letter case and, when that is a
// symbolic link, the file at its end, so the link stays and the new
// contents reach the file it names. Answers false (errno set) when no
// such place can be found.
static bool SaveTarget(std::string& target)
{
    if (!qxp_ResolveWritePath("x.cfg", target)) {
        errno = ENOENT;
        return false;
    }
    for (int hops = 0;; hops++) {
        struct stat st;
        if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        if (hops == 40) {
            errno = ELOOP;
            return false;
        }
        char link[4096];
        const ssize_t n = readlink(target.c_str(), link, sizeof link - 1);
        if (n < 0) return false;
        link[n] = '\0';
        target = link[0] == '/' ? std::string(link) : DirectoryOf(target) + "/" + link;
    }
}

// Takes the value of one float in range; anything else is reported and
// gives way to the default.
static void CheckFloat(float& v, float def, const FloatRange_t& range, const char* name, int row)
{
    const bool above = range.loOpen ? v > range.lo : v >= range.lo;
    if (std::isfinite(v) && above && v <= range.hi) return;
    if (row >= 0)
        std::fprintf(stderr, "x.cfg: %s of row %d is %g, which it cannot be; using %g\n", name, row,
                     static_cast<double>(v), static_cast<double>(def));
    else
        std::fprintf(stderr, "x.cfg: %s is %g, which it cannot be; using %g\n", name, static_cast<double>(v),
                     static_cast<double>(def));
    v = def;
}

CGameConfig::CGameConfig() : m_pFile(nullptr), m_bKeepFile(false)
{
    Load();
}

CGameConfig::~CGameConfig()
{
    Save();
}

void CGameConfig::Load()
{
    m_settings = g_DefaultSettings;
    m_calibration = g_DefaultCalibration;
    m_camera = g_DefaultCameraSetup;
    for (int i = 0; i < 4; i++) m_tuning[i] = g_DefaultCharacterTuning[i];
    for (int i = 0; i < 8; i++) m_motion[i] = g_DefaultMotionTuning[i];
    m_bKeepFile = false;

    // A save killed before its rename leaves its new file beside x.cfg;
    // x.cfg itself is whole, and the leftover goes.
    std::string target;
    if (SaveTarget(target)) std::remove((target + ".tmp").c_str());

    errno = 0;
    m_pFile = qxp_fopen("x.cfg", "rb");
    if (!m_pFile) {
        // Only a missing file means there is none yet: the first Save makes
        // it. A file that is there but cannot be read is never saved over.
        if (errno != ENOENT) {
            m_bKeepFile = true;
            std::fprintf(stderr, "x.cfg: cannot be read: %s; running on the defaults, the file is left as it is\n",
                         std::strerror(errno));
        }
        return;
    }
    uint8_t image[CONFIG_FILE_SIZE];
    size_t got = 0;
    while (got < sizeof image) {
        size_t n = std::fread(image + got, 1, sizeof image - got, m_pFile);
        if (n == 0) break;
        got += n;
    }
    const int readError = std::ferror(m_pFile) ? (errno != 0 ? errno : EIO) : 0;
    std::fclose(m_pFile);
    m_pFile = nullptr;
    if (readError != 0) {
        // A directory, or a disk that fails: nothing of it is taken.
        m_bKeepFile = true;
        std::fprintf(stderr, "x.cfg: cannot be read: %s; running on the defaults, the file is left as it is\n",
                     std::strerror(readError));
        return;
    }

    ConfigReader_t reader = {image, got, 0};
    TransferBlocks(reader, *this);
    if (got == 0)
        std::fprintf(stderr, "x.cfg: the file is empty; using the defaults\n");
    else if (got < CONFIG_FILE_SIZE)
        std::fprintf(stderr, "x.cfg: only %zu of %d bytes; the rest keeps its defaults\n", got,
                     static_cast<int>(CONFIG_FILE_SIZE));

    for (const SettingWord_t& w : s_settingWords) {
        uint32_t& v = m_settings.*w.word;
        if (v > w.max) {
            uint32_t def = g_DefaultSettings.*w.word;
            std::fprintf(stderr, "x.cfg: %s %u is out of range (0 to %u); using %u\n", w.name, v, w.max, def);
            v = def;
        }
    }

    CheckFloat(m_camera.fov, g_DefaultCameraSetup.fov, kFieldOfView, "field of view", -1);
    const struct {
        const char* name;
        uint32_t CameraSetup_t::*word;
    } cameraWords[3] = {{"camera target length", &CameraSetup_t::targetLength},
                        {"eye height", &CameraSetup_t::eyeHeight},
                        {"target height", &CameraSetup_t::targetHeight}};
    for (const auto& w : cameraWords) {
        uint32_t& v = m_camera.*w.word;
        if (v > kLargestCameraLength) {
            const uint32_t def = g_DefaultCameraSetup.*w.word;
            std::fprintf(stderr, "x.cfg: %s %u is out of range (0 to %u); using %u\n", w.name, v,
                         kLargestCameraLength, def);
            v = def;
        }
    }
    for (int row = 0; row < 4; row++)
        for (const auto& f : s_tuningFields)
            CheckFloat(m_tuning[row].*f.field, g_DefaultCharacterTuning[row].*f.field, f.range, f.name, row);
    for (int row = 0; row < 8; row++)
        for (int g = 0; g < 5; g++)
            for (int i = 0; i < 6; i++)
                CheckFloat(m_motion[row].group[g][i], g_DefaultMotionTuning[row].group[g][i],
                           s_motionFields[i].range, s_motionFields[i].name, row);
}

void CGameConfig::Save()
{
    if (m_bKeepFile) {
        std::fprintf(stderr, "x.cfg: settings not saved: the file could not be read at start and is left as it is\n");
        return;
    }
    uint8_t image[CONFIG_FILE_SIZE];
    ConfigWriter_t writer = {image, sizeof image, 0};
    TransferBlocks(writer, *this);

    std::string path;
    if (!SaveTarget(path)) {
        ReportSaveFailure("finding", "x.cfg", errno);
        return;
    }
    // A file this user may not write stays as it is: replacing it through
    // its directory would throw away its read-only mode.
    struct stat old;
    const bool exists = stat(path.c_str(), &old) == 0;
    if (exists && S_ISREG(old.st_mode)) {
        const int fd = open(path.c_str(), O_WRONLY);
        if (fd < 0) {
            ReportSaveFailure("writing", path, errno);
            return;
        }
        close(fd);
    }
    // The new contents go to a file beside x.cfg and replace it only once
    // they are on the disk whole: a power cut at any moment leaves the old
    // file or the new one.
    std::string temp = path + ".tmp";
    m_pFile = std::fopen(temp.c_str(), "wb");
    if (!m_pFile) {
        ReportSaveFailure("creating", temp, errno);
        return;
    }
    // The new file keeps the mode and owner of the one it replaces.
    // (Only root may give the file to its old owner; another user's save
    // leaves it the user's own, as the user's own file it replaced was.)
    if (exists && S_ISREG(old.st_mode)) {
        if (geteuid() == 0 && fchown(fileno(m_pFile), old.st_uid, old.st_gid) != 0)
            std::fprintf(stderr, "x.cfg: the new file keeps its new owner: %s\n", std::strerror(errno));
        if (fchmod(fileno(m_pFile), old.st_mode & 07777) != 0)
            std::fprintf(stderr, "x.cfg: the new file keeps its new mode: %s\n", std::strerror(errno));
    }
    const char* step = nullptr;
    int err = 0;
    if (std::fwrite(image, 1, sizeof image, m_pFile) != sizeof image || std::fflush(m_pFile) != 0)
        step = "writing";
    else if (fsync(fileno(m_pFile)) != 0)
        step = "flushing";
    if (step) err = errno;
    if (std::fclose(m_pFile) != 0 && !step) {
        step = "closing";
        err = errno;
    }
    m_pFile = nullptr;
    if (!step && std::rename(temp.c_str(), path.c_str()) != 0) {
        step = "renaming";
        err = errno;
    }
    if (step) {
        ReportSaveFailure(step, temp, err);
        std::remove(temp.c_str());
        return;
    }
    // The rename itself reaches the disk with the directory.
    std::string dir = DirectoryOf(path);
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0 || fsync(fd) != 0)
        std::fprintf(stderr, "x.cfg: saved, but syncing the directory \"%s\" failed: %s\n", dir.c_str(),
                     std::strerror(errno));
    if (fd >= 0) close(fd);
}

GameSettings_t* CGameConfig::GetSettings()
{
    return &m_settings;
}

Calibration_t* CGameConfig::GetCalibration()
{
    return &m_calibration;
}

CameraSetup_t* CGameConfig::GetCameraSetup()
{
    return &m_camera;
}

CharacterTuning_t* CGameConfig::GetCharacterTuning(int character)
{
    return &m_tuning[character];
}

MotionTuning_t* CGameConfig::GetMotionTuning(int character, int foot)
{
    return &m_motion[character * 2 + foot];
}
