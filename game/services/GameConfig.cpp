// GameConfig.cpp: the settings store, its defaults and the file "x.cfg".
//
// The file is read whole into a buffer of its fixed size and taken apart by
// one bounded reader; it is written by building the same layout in a buffer
// and replacing the file with it in one step (temporary file, flushed to
// disk, renamed over the old one).
#include "GameConfig.h"

#include "PlatformPath.h"   // qxp_ResolveWritePath: x.cfg in any letter case

#include <dirent.h>     // readdir: the leftovers of killed saves
#include <fcntl.h>      // open without waiting, for syncing the directory and testing write access
#include <sys/file.h>   // flock: a save's new file is its own until renamed
#include <sys/stat.h>   // lstat, fchmod: the link, the kind and the mode of the file replaced
#include <unistd.h>     // fsync, close, readlink, fchown, mkostemp

#include <algorithm>   // std::min, std::max
#include <cerrno>
#include <cmath>     // std::isfinite
#include <cstdarg>   // the message lines
#include <cstdlib>   // mkostemp
#include <cstring>
#include <string>
#include <vector>

// ---- globals -------------------------------------------------------------------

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
    {0.1f, 100.0f, 0.00011f, 900.0f, 270000.0f, 45.0f, 1.39f, 0.081f},     // 1 Marisk
    {0.1f, 100.0f, 0.00007f, 1100.0f, 180000.0f, 55.0f, 1.8f, 0.075f},     // 2 Pimla
    {0.1f, 100.0f, 0.00012f, 800.0f, 240000.0f, 40.0f, 1.36f, 0.079f},     // 3 Tovik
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
static const FloatRange_t kAmount = {0.0f, kHuge, false};   // nothing below 0 means anything
static const FloatRange_t kDivisor = {0.0f, kHuge, true};   // only above 0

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

// The last component of a path.
static std::string BaseOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What a file that is not a regular file is, for messages.
static const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "no regular file";
}

// How messages name the settings file: "x.cfg", and when that is a
// symbolic link the file it leads to as well.
static std::string ConfigLabel(const std::string& target)
{
    std::string name;
    struct stat st;
    if (!qxp_ResolveWritePath("x.cfg", name) || lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return "x.cfg";
    return "x.cfg (a link to \"" + target + "\")";
}

// One line about the settings file on stderr: its label, then the text.
static void Say(const std::string& label, const char* format, ...) __attribute__((format(printf, 2, 3)));
static void Say(const std::string& label, const char* format, ...)
{
    std::fprintf(stderr, "%s: ", label.c_str());
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

// One line about the settings file as a string: its label, then the text.
static std::string Line(const std::string& label, const char* format, ...) __attribute__((format(printf, 2, 3)));
static std::string Line(const std::string& label, const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return label + ": " + text;
}

// The line of a save that did not reach the disk.
static std::string SaveFailure(const std::string& label, const char* step, const std::string& file, int err)
{
    return Line(label, "settings not saved: %s \"%s\" failed: %s", step, file.c_str(), std::strerror(err));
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
        const std::string dir = DirectoryOf(target);
        target = link[0] == '/' || dir == "." ? std::string(link) : dir + "/" + link;
    }
}

// True for the names of the new files saves of target write: its name
// with ".tmp" (the name older saves used) or ".tmp." and six characters.
static bool IsTempName(const std::string& name, const std::string& base)
{
    const std::string stem = base + ".tmp";
    if (name.compare(0, stem.size(), stem) != 0) return false;
    return name.size() == stem.size() || (name.size() == stem.size() + 7 && name[stem.size()] == '.');
}

// Removes the new files that killed saves left beside target. A save
// holds its new file locked from making it until it is renamed, so a file
// another program holds locked is being written and stays; nothing but a
// regular file is removed, and only the very file that was locked.
static void RemoveStaleTemps(const std::string& target)
{
    const std::string dir = DirectoryOf(target);
    const std::string base = BaseOf(target);
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    std::vector<std::string> names;
    while (struct dirent* e = readdir(d))
        if (IsTempName(e->d_name, base)) names.push_back(e->d_name);
    closedir(d);
    for (const std::string& name : names) {
        const std::string path = dir + "/" + name;
        const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held, now;
        if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            lstat(path.c_str(), &now) == 0 && now.st_dev == held.st_dev && now.st_ino == held.st_ino)
            unlink(path.c_str());
        close(fd);
    }
}

// Makes this save's own new file beside path: a name no other file has
// (made with O_EXCL), locked against the start-up cleanup of any program
// before anything is written to it. Answers its descriptor, or -1 (errno
// set); the name goes into temp.
static int MakeTempFile(const std::string& path, std::string& temp)
{
    for (int attempt = 0; attempt < 8; attempt++) {
        std::string name = path + ".tmp.XXXXXX";
        const int fd = mkostemp(&name[0], O_CLOEXEC);
        if (fd < 0) return -1;
        struct stat st;
        if (flock(fd, LOCK_EX) != 0 || fstat(fd, &st) != 0) {
            const int err = errno;
            unlink(name.c_str());
            close(fd);
            errno = err;
            return -1;
        }
        // A cleanup that locked the file in the moment before this save
        // did has removed it: another name.
        if (st.st_nlink == 0) {
            close(fd);
            continue;
        }
        temp = name;
        return fd;
    }
    errno = EEXIST;
    return -1;
}

// Takes the value of one float in range; anything else is reported and
// gives way to the default.
static void CheckFloat(const std::string& label, float& v, float def, const FloatRange_t& range, const char* name,
                       int row)
{
    const bool above = range.loOpen ? v > range.lo : v >= range.lo;
    if (std::isfinite(v) && above && v <= range.hi) return;
    if (row >= 0)
        Say(label, "%s of row %d is %g, which it cannot be; using %g", name, row, static_cast<double>(v),
            static_cast<double>(def));
    else
        Say(label, "%s is %g, which it cannot be; using %g", name, static_cast<double>(v), static_cast<double>(def));
    v = def;
}

CGameConfig::CGameConfig() : m_pFile(nullptr), m_bKeepFile(false), m_lastImage()
{
    Load();
}

// The test mode's save has just run at every close; when it failed, this
// one fails the same way on the same values, and saying it again would
// tell nothing new.
CGameConfig::~CGameConfig()
{
    SaveOnce(true);
}

// How many bytes past the layout a message shows.
static const size_t kExtraShown = 16;

void CGameConfig::Load()
{
    m_settings = g_DefaultSettings;
    m_calibration = g_DefaultCalibration;
    m_camera = g_DefaultCameraSetup;
    for (int i = 0; i < 4; i++) m_tuning[i] = g_DefaultCharacterTuning[i];
    for (int i = 0; i < 8; i++) m_motion[i] = g_DefaultMotionTuning[i];
    m_bKeepFile = false;

    std::string target;
    const bool found = SaveTarget(target);
    const std::string label = found ? ConfigLabel(target) : "x.cfg";
    // Only a missing file means there is none yet: the first Save makes
    // it. A file that is there but cannot be read is never saved over.
    auto unreadable = [&](const std::string& why) {
        m_bKeepFile = true;
        Say(label, "cannot be read: %s; running on the defaults, the file is left as it is", why.c_str());
    };
    if (!found) {
        if (errno != ENOENT) unreadable(std::strerror(errno));
        return;
    }
    // A save killed before its rename leaves its new file beside x.cfg;
    // x.cfg itself is whole, and the leftover goes.
    RemoveStaleTemps(target);

    // Only a regular file is opened: a named pipe or a device would block
    // the start in its open or hand over something that is no settings. The
    // open itself does not wait either, and what it opened is looked at
    // again before anything is read.
    struct stat st;
    if (stat(target.c_str(), &st) != 0) {
        if (errno != ENOENT) unreadable(std::strerror(errno));
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        unreadable(std::string("it is ") + KindOf(st.st_mode) + ", not a regular file");
        return;
    }
    const int fd = open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        unreadable(std::strerror(errno));
        return;
    }
    if (fstat(fd, &st) != 0) {
        const int err = errno;
        close(fd);
        unreadable(std::strerror(err));
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        unreadable(std::string("it is ") + KindOf(st.st_mode) + ", not a regular file");
        return;
    }
    m_pFile = fdopen(fd, "rb");
    if (!m_pFile) {
        const int err = errno;
        close(fd);
        unreadable(std::strerror(err));
        return;
    }
    // The layout, and a few bytes past it to say what they are.
    uint8_t image[CONFIG_FILE_SIZE + kExtraShown];
    size_t got = 0;
    errno = 0;
    while (got < sizeof image) {
        size_t n = std::fread(image + got, 1, sizeof image - got, m_pFile);
        if (n == 0) break;
        got += n;
    }
    const int readError = std::ferror(m_pFile) ? (errno != 0 ? errno : EIO) : 0;
    std::fclose(m_pFile);
    m_pFile = nullptr;
    if (readError != 0) {
        // A disk that fails: nothing of it is taken.
        unreadable(std::strerror(readError));
        return;
    }

    const size_t taken = std::min<size_t>(got, CONFIG_FILE_SIZE);
    ConfigReader_t reader = {image, taken, 0};
    TransferBlocks(reader, *this);
    if (got == 0) {
        Say(label, "the file is empty; using the defaults");
    } else if (got < CONFIG_FILE_SIZE) {
        Say(label, "only %zu of %d bytes; the rest keeps its defaults", got, static_cast<int>(CONFIG_FILE_SIZE));
    } else if (got > CONFIG_FILE_SIZE) {
        // The settings are the first 1153 bytes; what follows is no part of
        // them, and a save writes the settings alone.
        const uint64_t size = std::max<uint64_t>(static_cast<uint64_t>(st.st_size), got);
        std::string shown;
        char hex[4];
        for (size_t i = CONFIG_FILE_SIZE; i < got; i++) {
            std::snprintf(hex, sizeof hex, "%s%02x", shown.empty() ? "" : " ", image[i]);
            shown += hex;
        }
        if (size > got) shown += " ...";
        const uint64_t extra = size - CONFIG_FILE_SIZE;
        Say(label, "%llu %s past the %d of the settings (from byte %d: %s) %s; not read, and the next save leaves %s out",
            static_cast<unsigned long long>(extra), extra == 1 ? "byte" : "bytes", static_cast<int>(CONFIG_FILE_SIZE),
            static_cast<int>(CONFIG_FILE_SIZE), shown.c_str(), extra == 1 ? "is no setting" : "are no settings",
            extra == 1 ? "it" : "them");
    }

    for (const SettingWord_t& w : s_settingWords) {
        uint32_t& v = m_settings.*w.word;
        if (v > w.max) {
            uint32_t def = g_DefaultSettings.*w.word;
            Say(label, "%s %u is out of range (0 to %u); using %u", w.name, v, w.max, def);
            v = def;
        }
    }

    CheckFloat(label, m_camera.fov, g_DefaultCameraSetup.fov, kFieldOfView, "field of view", -1);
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
            Say(label, "%s %u is out of range (0 to %u); using %u", w.name, v, kLargestCameraLength, def);
            v = def;
        }
    }
    for (int row = 0; row < 4; row++)
        for (const auto& f : s_tuningFields)
            CheckFloat(label, m_tuning[row].*f.field, g_DefaultCharacterTuning[row].*f.field, f.range, f.name, row);
    for (int row = 0; row < 8; row++)
        for (int g = 0; g < 5; g++)
            for (int i = 0; i < 6; i++)
                CheckFloat(label, m_motion[row].group[g][i], g_DefaultMotionTuning[row].group[g][i],
                           s_motionFields[i].range, s_motionFields[i].name, row);
}

// The mode a new file gets from this process: 0666 less the umask.
static mode_t NewFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

void CGameConfig::Save()
{
    SaveOnce(false);
}

void CGameConfig::SaveOnce(bool quietRepeat)
{
    uint8_t image[CONFIG_FILE_SIZE];
    ConfigWriter_t writer = {image, sizeof image, 0};
    TransferBlocks(writer, *this);
    const std::string failure = Write(image);
    if (!failure.empty() &&
        !(quietRepeat && failure == m_sLastFailure && std::memcmp(image, m_lastImage, sizeof image) == 0))
        std::fprintf(stderr, "%s\n", failure.c_str());
    m_sLastFailure = failure;
    std::memcpy(m_lastImage, image, sizeof image);
}

// Writes image as x.cfg; answers the line saying why it was not saved, or
// an empty string. Other lines (a kept owner or mode) go out at once.
std::string CGameConfig::Write(const uint8_t (&image)[CONFIG_FILE_SIZE])
{
    std::string path;
    const bool found = SaveTarget(path);
    const std::string label = found ? ConfigLabel(path) : "x.cfg";
    if (m_bKeepFile)
        return Line(label, "settings not saved: the file could not be read at start and is left as it is");
    if (!found) {
        return SaveFailure(label, "finding", "x.cfg", errno);
    }
    // Only a regular file is replaced: a rename over a device node, a
    // named pipe or a directory would put a file in its place.
    struct stat old;
    const bool exists = lstat(path.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        return SaveFailure(label, "finding", path, errno);
    }
    if (exists && !S_ISREG(old.st_mode)) {
        return Line(label, "settings not saved: \"%s\" is %s, not a regular file", path.c_str(),
                    KindOf(old.st_mode));
    }
    if (exists) {
        // A file this user may not write stays as it is: replacing it
        // through its directory would throw away its read-only mode.
        const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            return SaveFailure(label, "writing", path, errno);
        }
        close(fd);
        // Root may write any file; a file without a write bit stays
        // read-only for root too.
        if ((old.st_mode & 0222) == 0) {
            return Line(label, "settings not saved: \"%s\" is read-only (mode %04o)", path.c_str(),
                        static_cast<unsigned>(old.st_mode & 07777));
        }
    }
    // The new contents go to a file of this save's own beside x.cfg and
    // replace it only once they are on the disk whole: a power cut at any
    // moment leaves the old file or the new one, and two programs saving
    // the same file never write into one new file.
    std::string temp;
    const int fd = MakeTempFile(path, temp);
    if (fd < 0) {
        return SaveFailure(label, "creating", path + ".tmp.XXXXXX", errno);
    }
    // The new file keeps the mode and owner of the one it replaces, or
    // gets the mode any new file of this process would get.
    // (Only root may give the file to its old owner; another user's save
    // leaves it the user's own, as the user's own file it replaced was.)
    if (exists) {
        if (geteuid() == 0 && fchown(fd, old.st_uid, old.st_gid) != 0)
            Say(label, "the new file keeps its new owner: %s", std::strerror(errno));
        if (fchmod(fd, old.st_mode & 07777) != 0) Say(label, "the new file keeps its new mode: %s", std::strerror(errno));
    } else if (fchmod(fd, NewFileMode()) != 0) {
        Say(label, "the new file keeps its new mode: %s", std::strerror(errno));
    }
    m_pFile = fdopen(fd, "wb");
    if (!m_pFile) {
        const int err = errno;
        unlink(temp.c_str());
        close(fd);
        return SaveFailure(label, "creating", temp, err);
    }
    const char* step = nullptr;
    int err = 0;
    if (std::fwrite(image, 1, sizeof image, m_pFile) != sizeof image || std::fflush(m_pFile) != 0)
        step = "writing";
    else if (fsync(fileno(m_pFile)) != 0)
        step = "flushing";
    // Renamed while it is still locked, so no cleanup takes it for a
    // leftover in between.
    else if (std::rename(temp.c_str(), path.c_str()) != 0)
        step = "renaming";
    if (step) {
        err = errno;
        unlink(temp.c_str());
    }
    if (std::fclose(m_pFile) != 0 && !step) {
        step = "closing";
        err = errno;
    }
    m_pFile = nullptr;
    if (step) {
        return SaveFailure(label, step, temp, err);
    }
    // The rename itself reaches the disk with the directory.
    std::string dir = DirectoryOf(path);
    int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0 || fsync(dfd) != 0)
        Say(label, "saved, but syncing the directory \"%s\" failed: %s", dir.c_str(), std::strerror(errno));
    if (dfd >= 0) close(dfd);
    return std::string();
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
