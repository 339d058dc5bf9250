// Rides.cpp: the recorded inputs of the attract cycle's two runs.
//
// The how-to run (map 0) and the demonstration game (map 1) replay the
// board's input bytes from "history\howtogame.his" and
// "history\demogame.his". They are recorded here by riding: the game itself
// runs in this process, headless (the offscreen video driver, the dummy
// audio driver, a counter that moves 16 ms a frame), on the tree written so
// far, in a scratch directory of its own that links the tree's folders (so
// its x.cfg and the engine's folder never land in the tree). Each run is
// started as the attract cycle starts it, and before every frame a small
// autopilot puts the next sample into the run's player, where the run takes
// it from: pedal strokes in turn, the brake before sharp turns (and after
// the how-to run's brake panels), and the wheel steering the rider along a
// route over the map's streets, crossing to crossing down the middle of
// the streets (the layout the road network's lanes and the buildings are
// laid out from). What the runs took is what the files hold, one record a frame.
//
// Before the recording, and whenever the city is not there to ride in, the
// files hold a plain ride: the pedals in turn and the wheel swinging gently
// about its centre.
#include "CityLayout.h"   // the streets of the maps
#include "DemoAssets.h"
#include "DemoKit.h"   // qxd_TreePath

#include "FileWrite.h"       // qxt_WriteFile, qxt_MakeDirs
#include "HistoryWriter.h"   // qxt_HisBytes
#include "RideAutopilot.h"   // qxd_Autopilot, qxd_AutopilotSample

#include "Boot.h"             // g_nBootState, BOOT_GAME
#include "GameFlow.h"         // g_pGameFlow, the attract states
#include "InputHistory.h"     // CInputHistory, HISTORY_MAX_FRAMES
#include "MainWindow.h"       // StartGame, FrameTick, g_hWnd
#include "PlayGlobals.h"      // g_vPlayerPos, g_fHeading, g_fSpeed
#include "PlayScene.h"        // g_pPlayScene, the recordings' files
#include "QXModelControl.h"   // the rider's jump flags
#include "World.h"            // g_pWorld

#include "PlatformCounter.h"
#include "PlatformKeys.h"
#include "PlatformMessageQueue.h"
#include "PlatformPath.h"   // qxp_ResolvePath
#include "PlatformWindow.h"
#include "SarrikScript.h"

#include <GL/gl.h>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// types

namespace {

// The two runs: file, attract state, map.
struct Run {
    const char* path;
    uint32_t attractState;
    bool howTo;
};

}   // namespace

// ---------------------------------------------------------------------------
// constants

static const Run kRuns[] = {
    {g_szHowToHistoryFile, ATTRACT_HOWTO_RUN, true},
    {g_szDemoHistoryFile, ATTRACT_DEMO_GAME, false},
};

// The wheel's factory centre, and how far the autopilot turns it at most.
static const int kWheelCentre = 0x80;
static const int kWheelReach = 0x7F;
// Frames the autopilot gives itself to take up a heading error.
static const float kSteerFrames = 8.0f;
// The demonstrations' rider's steering speed term (the default tuning).
static const float kSteerSpeedTerm = 40.0f;
// Strength of a pedal stroke.
static const uint8_t kStroke = 200;
// Map units ahead on the route that the rider steers at.
static const float kLookAhead = 40.0f;
// The speed the autopilot keeps on straight road, and before a sharp turn;
// the demonstrations' rider's kick divisor (the default tuning).
static const float kCruise = 0.12f;
static const float kTurnSpeed = 0.07f;
static const float kKickDivisor = 800.0f;
// A turn ahead sharper than this (degrees) within kTurnRange map units is
// taken at kTurnSpeed.
static const float kSharpTurn = 50.0f;
static const float kTurnRange = 160.0f;
// The how-to run's brake panels show after these samples; the autopilot
// brakes for kBrakeFrames after each.
static const uint32_t kBrakePanels[] = {240, 870};
static const uint32_t kBrakeFrames = 90;

// The map whose streets carry the stage 1 roads (the demonstration game's).
static const char kCityProbe[] = "GL\\MAP\\map10.map";

// ---------------------------------------------------------------------------
// helpers

// An angle folded into -180 to 180 degrees.
static float Fold(float a)
{
    while (a > 180.0f) a -= 360.0f;
    while (a < -180.0f) a += 360.0f;
    return a;
}

// The heading (degrees, as the rider's) of travel from a towards b: the
// rider moves along (sin h, -cos h).
static float HeadingTowards(float ax, float ay, float bx, float by)
{
    return static_cast<float>(std::atan2(bx - ax, -(by - ay)) * 180.0 / M_PI);
}

// The pedals in turn: the left foot's step on frames 0 and 1 of every
// eight, the right foot's on frames 4 and 5.
static void Stroke(qxt_HisRecord& r, int frame, uint8_t strength = kStroke)
{
    if (frame % 8 < 2) {
        r.lDif = strength;
        r.lStep = 1;
    } else if (frame % 8 >= 4 && frame % 8 < 6) {
        r.rDif = strength;
        r.rStep = 1;
    }
}

// The plain ride: the pedals in turn, the wheel swinging gently.
static std::vector<qxt_HisRecord> PlainRide()
{
    std::vector<qxt_HisRecord> records;
    for (uint32_t f = 0; f < HISTORY_MAX_FRAMES; f++) {
        const int swing = static_cast<int>(std::lrint(10.0 * std::sin(2.0 * M_PI * f / 900.0)));
        qxt_HisRecord r = {0, 0, 0, 0, static_cast<uint8_t>(kWheelCentre + swing), 0, 0};
        Stroke(r, static_cast<int>(f));
        records.push_back(r);
    }
    return records;
}

// A route over the map's streets from the rider at (x, y) along its
// heading: crossing to crossing down the middle of the streets, going on
// straight or turning by a fixed pattern. Round the block, every crossing
// is a left turn where one is there: the how-to run starts at a random
// start point, and the left turns keep its replayed wheel on the streets
// from all of them.
static std::vector<qxd_RoutePoint> StreetRoute(int map, float x, float y, float heading, int crossings, bool roundTheBlock)
{
    const qxd_City& c = qxd_CityOf(map);
    const float hx = static_cast<float>(std::sin(heading * M_PI / 180.0));
    const float hy = static_cast<float>(-std::cos(heading * M_PI / 180.0));
    std::vector<qxd_RoutePoint> route;
    route.push_back({x, y});
    // The street the rider is on, and the crossing ahead of it.
    int ahead = -1, behind = -1;
    float best = 1e30f;
    for (const qxd_Street& st : c.streets) {
        const qxd_Crossing& a = c.crossings[st.a];
        float dx, dy;
        const float len = qxd_StreetLength(c, st, &dx, &dy);
        const float t = std::fmax(0.0f, std::fmin(len, (x - a.x) * dx + (y - a.y) * dy));
        const float d = std::hypot(x - a.x - dx * t, y - a.y - dy * t);
        const float along = dx * hx + dy * hy;
        if (std::fabs(along) < 0.7f || d >= best) continue;
        best = d;
        ahead = along > 0 ? st.b : st.a;
        behind = along > 0 ? st.a : st.b;
    }
    if (ahead < 0) return route;
    // Straight on twice, then a turn, the turns going left and right in turn.
    static const int kPattern[] = {0, 0, 1, 0, -1, 0, 0, -1, 0, 1};
    for (int n = 0; n < crossings; n++) {
        const qxd_Crossing& at = c.crossings[ahead];
        route.push_back({at.x, at.y});
        const qxd_Crossing& from = c.crossings[behind];
        const float ix = at.x - from.x, iy = at.y - from.y, il = std::hypot(ix, iy);
        // The ways on, by their turn: straight the smallest, left the most
        // to the left (counter-clockwise), right the most to the right.
        int straight = -1, left = -1, right = -1;
        float straightTurn = 1e9f, leftTurn = 30.0f, rightTurn = -30.0f;
        for (const qxd_Street& st : c.streets) {
            if (st.a != ahead && st.b != ahead) continue;
            const int to = st.a == ahead ? st.b : st.a;
            if (to == behind) continue;
            const float ox = c.crossings[to].x - at.x, oy = c.crossings[to].y - at.y, ol = std::hypot(ox, oy);
            const float turn = static_cast<float>(
                std::atan2((ix * oy - iy * ox) / (il * ol), (ix * ox + iy * oy) / (il * ol)) * 180.0 / M_PI);
            if (std::fabs(turn) < straightTurn && std::fabs(turn) < 30.0f) {
                straightTurn = std::fabs(turn);
                straight = to;
            }
            if (turn > leftTurn) {
                leftTurn = turn;
                left = to;
            }
            if (turn < rightTurn) {
                rightTurn = turn;
                right = to;
            }
        }
        const int want = roundTheBlock ? 1 : kPattern[n % (sizeof kPattern / sizeof kPattern[0])];
        const int choices[] = {want > 0 ? left : want < 0 ? right
                                                          : straight,
                               straight, left, right};
        int next = -1;
        for (int to : choices)
            if (to >= 0) {
                next = to;
                break;
            }
        if (next < 0) break;
        behind = ahead;
        ahead = next;
    }
    return route;
}

// The rider's place on the route: the segment it is on (advanced as it
// passes segment ends) and how far along it, 0 to 1.
static float Project(const std::vector<qxd_RoutePoint>& r, size_t& segment, float x, float y)
{
    for (;;) {
        const qxd_RoutePoint& a = r[segment];
        const qxd_RoutePoint& b = r[segment + 1];
        const float lx = b.x - a.x, ly = b.y - a.y;
        const float len2 = lx * lx + ly * ly;
        const float t = len2 > 0.0f ? ((x - a.x) * lx + (y - a.y) * ly) / len2 : 1.0f;
        if (t > 1.0f && segment + 2 < r.size()) {
            segment++;
            continue;
        }
        return std::max(0.0f, std::min(1.0f, t));
    }
}

// The point distance along the route from the place (segment, t).
static qxd_RoutePoint Ahead(const std::vector<qxd_RoutePoint>& r, size_t segment, float t, float distance)
{
    qxd_RoutePoint p = {r[segment].x + t * (r[segment + 1].x - r[segment].x),
                        r[segment].y + t * (r[segment + 1].y - r[segment].y)};
    for (size_t k = segment + 1; k < r.size(); k++) {
        const float d = std::hypot(r[k].x - p.x, r[k].y - p.y);
        if (d >= distance) {
            const float f = distance / d;
            return {p.x + f * (r[k].x - p.x), p.y + f * (r[k].y - p.y)};
        }
        distance -= d;
        p = r[k];
    }
    return p;
}

// Map units from the place (segment, t) to the next corner of the route
// that turns by more than kSharpTurn; a large number when none is near.
static float DistanceToTurn(const std::vector<qxd_RoutePoint>& r, size_t segment, float t)
{
    float covered = (1.0f - t) * std::hypot(r[segment + 1].x - r[segment].x, r[segment + 1].y - r[segment].y);
    for (size_t k = segment + 1; k + 1 < r.size() && covered < 10000.0f; k++) {
        const float a = HeadingTowards(r[k - 1].x, r[k - 1].y, r[k].x, r[k].y);
        const float b = HeadingTowards(r[k].x, r[k].y, r[k + 1].x, r[k + 1].y);
        if (std::fabs(Fold(b - a)) > kSharpTurn) return covered;
        covered += std::hypot(r[k + 1].x - r[k].x, r[k + 1].y - r[k].y);
    }
    return 1e30f;
}

// True while the rider is on a ramp or in the air: a pedal stroke there
// asks for a trick, and the trick the game picks is a random one, so the
// autopilot leaves the pedals alone until the rider has landed and a ride
// goes over a ramp the same way every time it is replayed.
static bool OnJump()
{
    return g_pModelControl != nullptr &&
           (g_pModelControl->GetFlagJump() != 0 || g_pModelControl->GetFlagJumpFlatForm() != 0);
}

// The autopilot's next sample for the rider as it stands (RideAutopilot.h).
qxt_HisRecord qxd_AutopilotSample(qxd_Autopilot& a, int map, bool howTo, uint32_t sample)
{
    const float x = g_vPlayerPos.x, y = g_vPlayerPos.y;
    if (!a.started) {
        a.started = true;
        a.holdHeading = g_fHeading;
        a.route = StreetRoute(map, x, y, g_fHeading, 80, howTo);
        if (a.route.size() < 2) a.route.clear();
    }
    const int f = a.frame++;
    bool braking = false;
    if (howTo)
        for (uint32_t at : kBrakePanels) braking = braking || (sample >= at && sample < at + kBrakeFrames);

    float want = a.holdHeading;
    float speedWanted = kCruise;
    if (!a.route.empty()) {
        const float t = Project(a.route, a.along, x, y);
        const qxd_RoutePoint target = Ahead(a.route, a.along, t, kLookAhead);
        want = HeadingTowards(x, y, target.x, target.y);
        if (DistanceToTurn(a.route, a.along, t) < kTurnRange) speedWanted = kTurnSpeed;
    }

    // The wheel: the heading grows by the wheel's offset below its centre
    // over (speed x 100 + the speed term) each frame; the error is taken up
    // over kSteerFrames.
    const float error = Fold(want - g_fHeading);
    const float gain = (g_fSpeed * 100.0f + kSteerSpeedTerm) / kSteerFrames;
    int offset = static_cast<int>(std::lrint(-error * gain));
    if (offset > kWheelReach) offset = kWheelReach;
    if (offset < -kWheelReach) offset = -kWheelReach;

    qxt_HisRecord r = {0, 0, 0, 0, static_cast<uint8_t>(kWheelCentre + offset), 0, 0};
    if (braking || g_fSpeed > speedWanted + 0.02f) {
        r.brake = 0xFF;
    } else if (g_fSpeed < speedWanted && !OnJump()) {
        // A stroke adds its strength over the kick divisor to the speed.
        const long strength = std::lrint((speedWanted - g_fSpeed) * kKickDivisor);
        if (strength >= 8) Stroke(r, f, static_cast<uint8_t>(std::min(200L, strength)));
    }
    return r;
}

// Writes the records of a run.
static bool WriteRide(const char* file, const std::vector<qxt_HisRecord>& records)
{
    const std::string path = qxd_TreePath(file);
    if (qxt_WriteFile(path, qxt_HisBytes(records))) return true;
    std::fprintf(stderr, "make-demo-assets: cannot write \"%s\"\n", path.c_str());
    return false;
}

// The game in this process, frame by frame.
namespace {
struct InProcessGame {
    bool quit = false;

    // Every waiting message dispatched; a quit message ends the program.
    void Pump()
    {
        qxp_Msg msg;
        while (qxp_PeekWindowMessage(msg, false)) {
            qxp_PeekMessage(msg, true);
            if (msg.message == WM_QUIT) {
                quit = true;
                return;
            }
            qxp_DispatchMessage(msg);
        }
    }

    // One pass of the loop 16 ms after the last frame.
    void Frame()
    {
        Pump();
        qxp_AdvanceTestCounter(16);
        FrameTick();
    }

    // Escape closes the window and the program takes itself down.
    void Close()
    {
        qxp_PushKeyEvent(QXP_KEY_ESCAPE, true);
        qxp_PushKeyEvent(QXP_KEY_ESCAPE, false);
        for (int i = 0; i < 10 && !quit; i++) Pump();
        if (g_hWnd) qxp_DestroyWindow(g_hWnd);
        qxp_Msg msg;
        while (qxp_PeekMessage(msg, true)) {
        }
        qxp_SarrikEndScript();
        qxp_UseRealCounter();
    }
};
}   // namespace

// Rides both runs in the game and answers what each took, frame by frame.
static bool RecordRides(std::vector<qxt_HisRecord> rides[2])
{
    InProcessGame game;
    qxp_SetTestCounter(5000, 1000);
    qxp_SarrikRunScript({});
    if (StartGame() != 1) return false;
    // Nothing of the frames is looked at: every pixel is cut away, so the
    // software renderer only runs the geometry.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    game.Pump();
    for (int i = 0; i < 3000 && g_nBootState != BOOT_GAME; i++) game.Frame();
    bool ok = g_nBootState == BOOT_GAME && g_pGameFlow != nullptr && g_pPlayScene != nullptr;

    for (int k = 0; ok && k < 2; k++) {
        const Run& run = kRuns[k];
        g_pGameFlow->m_nAttractState = run.attractState;
        g_pGameFlow->m_nDemoToggle = run.howTo ? 1 : 0;
        if (run.howTo) g_pPlayScene->StartHowToDemo();
        else g_pPlayScene->StartDemoGame();
        CInputHistory* player = run.howTo ? g_pPlayScene->m_pHowToHistory : g_pPlayScene->m_pDemoHistory;
        if (player == nullptr || player->m_pRecords == nullptr || player->m_uiCount < HISTORY_MAX_FRAMES) {
            ok = false;
            break;
        }
        rides[k] = PlainRide();
        qxd_Autopilot pilot;
        const int map = g_pWorld != nullptr ? static_cast<int>(g_pWorld->m_nCurrentMap) : 0;
        for (int i = 0; i < 4000 && g_pGameFlow->m_nAttractState == run.attractState; i++) {
            const uint32_t at = player->m_uiIndex;
            if (at < HISTORY_MAX_FRAMES && player->m_uiFrame < HISTORY_MAX_FRAMES) {
                const qxt_HisRecord r = qxd_AutopilotSample(pilot, map, run.howTo, at);
                HistoryRecord_t& slot = player->m_pRecords[at];
                slot = {r.lDif, r.lStep, r.rDif, r.rStep, r.handle, r.brake, 0};
                rides[k][at] = r;
            }
            game.Frame();
        }
    }
    game.Close();
    return ok;
}

// A scratch directory holding a link to each entry of the working
// directory's tree; answers its path, empty when it could not be made.
static std::string MakeScratchRun(const std::string& tree)
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/qx-demo-rides-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr) return "";
    const std::string dir = buf.data();
    DIR* d = opendir(tree.c_str());
    if (d == nullptr) return dir;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        if (symlink((tree + "/" + name).c_str(), (dir + "/" + name).c_str()) != 0) {
            closedir(d);
            return "";
        }
    }
    closedir(d);
    return dir;
}

// Removes a directory and everything in it (links are removed, never followed).
static void RemoveTree(const std::string& dir)
{
    DIR* d = opendir(dir.c_str());
    if (d != nullptr) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            const std::string path = dir + "/" + name;
            if (e->d_type == DT_DIR) RemoveTree(path);
            else unlink(path.c_str());
        }
        closedir(d);
    }
    rmdir(dir.c_str());
}

// ---------------------------------------------------------------------------
// functions

bool qxd_WriteRides()
{
    // The plain rides first: the runs load their files when the game starts.
    const std::vector<qxt_HisRecord> plain = PlainRide();
    for (const Run& run : kRuns)
        if (!WriteRide(run.path, plain)) return false;
    std::string city;
    if (!qxp_ResolvePath(kCityProbe, city)) return true;   // nothing to ride in yet

    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return false;
    const std::string tree = cwd;
    const std::string scratch = MakeScratchRun(tree);
    if (scratch.empty() || chdir(scratch.c_str()) != 0) {
        std::fprintf(stderr, "make-demo-assets: no scratch directory to record the rides in\n");
        if (!scratch.empty()) RemoveTree(scratch);
        return false;
    }
    // Headless: the game's window on the offscreen driver, its sound on the dummy one.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // What the game says while it rides goes to a file of the scratch
    // directory: the generator's own lines stay readable.
    std::fflush(stderr);
    const int savedErr = dup(2);
    const int log = open("rides.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (log >= 0) dup2(log, 2);
    std::vector<qxt_HisRecord> rides[2];
    const bool recorded = RecordRides(rides);
    std::fflush(stderr);
    if (savedErr >= 0) dup2(savedErr, 2);
    if (savedErr >= 0) close(savedErr);
    if (log >= 0) close(log);
    if (chdir(tree.c_str()) != 0) return false;
    RemoveTree(scratch);
    if (!recorded) {
        std::fprintf(stderr, "make-demo-assets: the rides could not be recorded; the plain rides stay\n");
        return true;
    }
    for (int k = 0; k < 2; k++)
        if (!WriteRide(kRuns[k].path, rides[k])) return false;
    return true;
}
