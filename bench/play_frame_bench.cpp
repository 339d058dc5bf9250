// play_frame_bench: what a stage frame on the demonstration city costs,
// against drawing the same frame's visible geometry with plain GL arrays.
//
// The demonstration tree is written once into a temporary directory; each
// run links it into a scratch working directory of its own and makes the
// play scene there on a hidden 640 x 480 GL context with the engine set-up
// the game runs (InitEngine: the maths tables, the texture cache, the fonts,
// the fade, the 2.5D overlay) and the globals the game flow makes
// (settings, sound, music, the I/O board, the movement control).
//
// The ride: stage 1 as a game plays it (trigger cars, traffic, people,
// props and the head-up display all run), from a fixed start point, the
// intro walk skipped. At the start of a run it is ridden once with the
// demonstration generator's autopilot (tools/demo/RideAutopilot.h), which
// steers along the streets of whatever city the generator wrote, and its
// input samples are recorded; every repetition then replays them: the
// frames until the rider is under way untimed, then kFrames frames, each
// with its sample in the board's input bytes, the frame the game runs (the
// clear, CPlayScene::UpdatePlay) and a glFinish, so the GL work is counted.
//
// A frame's time is split into its drawing (the time spent inside the GL
// calls that draw or wait for drawing: glCallList(s), glDrawArrays,
// glDrawElements, the EXT draw, glEnd, glClear, glFlush, glFinish; this
// program defines those names itself and forwards to GL, so the engine's
// libraries call through them) and its own work (the rest: movement,
// collision, the play objects' updates, the engine's culling and state).
//
// The floor: every kCaptureEvery-th frame is run in GL feedback mode
// instead (not timed as a play frame), which hands back every triangle the
// frame drew as it reached the window, after clipping, with its lit colour
// and texture coordinate. Right after, those triangles are drawn as they
// are with one glDrawArrays over interleaved arrays (window coordinates
// under an orthographic projection, depth test on, one texture bound), after
// the same clear and before a glFinish: the least that drawing the frame's
// visible geometry costs. The floor frames sit among the play frames, so
// the machine's load falls on both alike.
//
// The rasteriser's thread count changes the ratio, so the program runs
// itself once per count (1 and 4) with LP_NUM_THREADS set (Mesa's
// llvmpipe reads it when the context is made); with LP_NUM_THREADS already
// set it runs that count alone. Each run prints its thread count and GL
// renderer first; per repetition, the median and 99th percentile of the
// frame, its work and its drawing, and of the floor, the median time in
// glFinish and of drawing calls per frame, the floor's triangles and the
// ratio of the medians; then the mean number of cars (traffic and trigger
// cars), people and props drawn per frame and the frames in which the rider
// did not move; its last line is the ratio over all repetitions (the median
// of theirs). QX_BENCH_TREE names a tree already written (the tree is then
// not written, e.g. for a profile). Run with SDL_VIDEODRIVER=offscreen
// SDL_AUDIODRIVER=dummy where there is no display.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/glext.h>
#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchTree.h"
#include "DemoAssets.h"
#include "RideAutopilot.h"

#include "Services.h"         // ServicesMake, the shared objects
#include "Dashen.h"
#include "GameConfig.h"
#include "GameFlow.h"
#include "InputHistory.h"
#include "Lumeth.h"
#include "PlatformGL.h"
#include "People.h"
#include "PlayGlobals.h"
#include "Player.h"
#include "PlayScene.h"
#include "Props.h"
#include "QXCameraWalk.h"
#include "QXGL.h"
#include "QXMath.h"
#include "Sarrik.h"
#include "SarrikScript.h"
#include "Traffic.h"
#include "TriggerCars.h"
#include "World.h"

namespace {

const int kFrames = 1200;          // frames timed per repetition (19.2 s of play)
const int kLeadInMax = 600;        // frames at most before the rider is under way
const float kUnderWay = 0.05f;     // the speed from which the ride is timed
const int kCaptureEvery = 10;      // one floor frame after every 9 play frames
const int kProbeFrames = 600;      // frames of the short rides that choose the start point
const uint32_t kStepMs = 16;       // one frame tick

using Clock = std::chrono::steady_clock;

// ---- time spent inside the GL drawing calls ------------------------------------

double s_drawSeconds = 0.0;     // summed since the frame began
double s_finishSeconds = 0.0;   // of which in glFinish (waiting for the rasteriser)
int s_drawCalls = 0;            // drawing calls since the frame began

struct DrawTimer {
    Clock::time_point start = Clock::now();
    ~DrawTimer()
    {
        s_drawSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        s_drawCalls++;
    }
};

template <typename F>
F Real(const char* name)
{
    void* p = dlsym(RTLD_NEXT, name);
    if (p == nullptr) {
        std::fprintf(stderr, "play_frame_bench: no GL function %s\n", name);
        std::abort();
    }
    return reinterpret_cast<F>(p);
}

PFNGLDRAWARRAYSEXTPROC s_realDrawArraysEXT = nullptr;

void APIENTRY TimedDrawArraysEXT(GLenum mode, GLint first, GLsizei count)
{
    DrawTimer t;
    s_realDrawArraysEXT(mode, first, count);
}

}  // namespace

// The engine's libraries resolve these names to the program's own
// definitions (the program exports its symbols), which time the call.
extern "C" {
void APIENTRY glCallList(GLuint list)
{
    static auto real = Real<void(APIENTRY*)(GLuint)>("glCallList");
    DrawTimer t;
    real(list);
}
void APIENTRY glCallLists(GLsizei n, GLenum type, const GLvoid* lists)
{
    static auto real = Real<void(APIENTRY*)(GLsizei, GLenum, const GLvoid*)>("glCallLists");
    DrawTimer t;
    real(n, type, lists);
}
void APIENTRY glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    static auto real = Real<void(APIENTRY*)(GLenum, GLint, GLsizei)>("glDrawArrays");
    DrawTimer t;
    real(mode, first, count);
}
void APIENTRY glDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices)
{
    static auto real = Real<void(APIENTRY*)(GLenum, GLsizei, GLenum, const GLvoid*)>("glDrawElements");
    DrawTimer t;
    real(mode, count, type, indices);
}
void APIENTRY glEnd()
{
    static auto real = Real<void(APIENTRY*)()>("glEnd");
    DrawTimer t;
    real();
}
void APIENTRY glClear(GLbitfield mask)
{
    static auto real = Real<void(APIENTRY*)(GLbitfield)>("glClear");
    DrawTimer t;
    real(mask);
}
void APIENTRY glFlush()
{
    static auto real = Real<void(APIENTRY*)()>("glFlush");
    DrawTimer t;
    real();
}
void APIENTRY glFinish()
{
    static auto real = Real<void(APIENTRY*)()>("glFinish");
    const Clock::time_point start = Clock::now();
    {
        DrawTimer t;
        real();
    }
    s_finishSeconds += std::chrono::duration<double>(Clock::now() - start).count();
}
}

namespace {

// ---- the demonstration tree and the play scene ----------------------------------

// The tree, the context, the globals and the play scene, made once; an
// empty answer when all is there, else what failed.
std::string Setup()
{
    static std::string error = "not set up";
    static bool tried = false;
    if (tried) return error;
    tried = true;
    error = qxb_EnterDemoTree("play_frame_bench");
    if (!error.empty()) return error;

    HDC dc = qxp_GLOpen(640, 480, QXP_GL_HIDDEN);
    if (dc == nullptr) return error = std::string("no GL context: ") + qxp_GLError();
    glViewport(0, 0, 640, 480);
    // The program's shared objects, made through its own services.
    ServicesMake(SERVICES_ENGINE);
    if (qx_glDrawArraysEXT != nullptr) {
        s_realDrawArraysEXT = qx_glDrawArraysEXT;
        qx_glDrawArraysEXT = TimedDrawArraysEXT;
    }
    ServicesMake(SERVICE_SETTINGS | SERVICE_DEVICES);
    g_pIO->openInterface();
    qxp_SarrikRunScript({});
    MakeGameFlow();
    g_bFreeze = 0;
    g_pGameFlow->LoadScenes(SCENE_PLAY);
    g_pPlayScene->ResetGame();
    return error = "";
}

// One input sample: the board's input bytes.
struct Sample {
    uint8_t lDif, lStep, rDif, rStep, handle, brake;
};

// The sample into the board's input bytes, as the demonstrations do.
void Feed(const Sample& s)
{
    g_bLAccelDif = s.lDif;
    g_bLAccel = s.lStep;
    g_bRAccelDif = s.rDif;
    g_bRAccel = s.rStep;
    g_bHandle = s.handle;
    g_bBrake = s.brake;
}

// ---- what a frame shows ------------------------------------------------------------

// The play objects drawn in the frame just run, counted as their drawing
// picks them: visible records with a model.
struct Shown {
    int cars = 0, people = 0, props = 0;
};

template <typename T>
int Visible(const ObjectList_t<T>* list)
{
    int n = 0;
    for (uint32_t i = 0; list != nullptr && i < list->count; i++)
        n += list->records[i].visible != 0 && list->records[i].model != nullptr;
    return n;
}

// A row's visible records in the layers from top down to 0.
template <typename T>
int VisibleInLayers(const OptObjectRow_t<T>& row, int top)
{
    int n = 0;
    for (int L = std::min(top, PLACEMENT_LAYER_MAX - 1); L >= 0; L--) n += Visible(row.lists[L]);
    return n;
}

Shown CountShown()
{
    Shown s;
    const int top = g_pPlayScene != nullptr ? (int)g_pPlayScene->m_nOptionLayer : 0;
    for (uint32_t r = 0; r < TRAFFIC_ROW_COUNT; r++)
        if (g_aTrafficRows[r].model != nullptr) {
            const ObjectList_t<TrafficCar_t>* list = g_aTrafficRows[r].list;
            for (uint32_t i = 0; list != nullptr && i < list->count; i++) s.cars += list->records[i].visible != 0;
        }
    for (uint32_t r = 0; r < TRIGGER_CAR_ROW_COUNT; r++) {
        const OptObjectRow_t<TriggerCar_t>& row = g_aTriggerCarRows[r];
        for (int L = std::min(top, PLACEMENT_LAYER_MAX - 1); row.model != nullptr && L >= 0; L--) {
            const ObjectList_t<TriggerCar_t>* list = row.lists[L];
            for (uint32_t i = 0; list != nullptr && i < list->count; i++) s.cars += list->records[i].visible != 0;
        }
    }
    for (uint32_t r = 0; r < PEOPLE_PASSER_ROWS; r++) s.people += Visible(g_aPasserRows[r].list);
    for (uint32_t r = 0; r < PEOPLE_SENDER_ROWS; r++) s.people += Visible(g_aSenderRows[r].list);
    for (uint32_t r = 0; r < PEOPLE_RECEIVER_ROWS; r++) s.people += Visible(g_aReceiverRows[r].list);
    for (uint32_t r = 0; r < PROPS_ITEM_ROWS; r++) s.props += VisibleInLayers(g_aItemRows[r], top);
    for (uint32_t r = 0; r < PROPS_STREET_ROWS; r++) s.props += VisibleInLayers(g_aStreetRows[r], top);
    for (uint32_t r = 0; r < PROPS_LANDMARK_ROWS; r++) s.props += VisibleInLayers(g_aLandmarkRows[r], top);
    // Of the trees in view, the first PROPS_NEAR_TREE_MAX are drawn.
    int trees = 0;
    for (uint32_t r = 0; r < PROPS_TREE_ROWS; r++) trees += Visible(g_aTreeRows[r].lists[0]);
    s.props += std::min(trees, (int)PROPS_NEAR_TREE_MAX);
    return s;
}

// Stage 1 from start point start, the intro walk skipped, the clock
// counting down.
void StartRide(int start)
{
    CPlayScene* s = g_pPlayScene;
    s->StartStage1();
    if (g_pWorld != nullptr) g_pWorld->SetupStartAt(start);
    s->m_bIntroWalk = 0;
    s->m_bTimeCountdown = 1;
    g_pPlayer->UnlockInput();
}

// The recorded ride: its start point, its samples and the frame from which
// it is timed.
struct Ride {
    int start = 0;
    std::vector<Sample> samples;
    int timedFrom = 0;
};

// Rides stage 1 from start with the autopilot for at most frames frames
// after the lead-in (the frames until the rider is under way), recording
// the samples; shown gets the sum of what the frames after the lead-in
// showed.
Ride RideWithAutopilot(int start, int frames, Shown& shown)
{
    Ride ride;
    ride.start = start;
    StartRide(start);
    const int map = g_pWorld != nullptr ? (int)g_pWorld->m_nCurrentMap : 1;
    qxd_Autopilot pilot;
    uint32_t now = 100000;
    for (int i = 0; i < kLeadInMax + frames; i++, now += kStepMs) {
        const qxt_HisRecord r = qxd_AutopilotSample(pilot, map, false, (uint32_t)i);
        const Sample s = {r.lDif, r.lStep, r.rDif, r.rStep, r.handle, r.brake};
        ride.samples.push_back(s);
        Feed(s);
        qxu_LoopStart();
        g_pPlayScene->UpdatePlay(now);
        if (ride.timedFrom == 0 && g_fSpeed >= kUnderWay) {
            ride.timedFrom = i + 1;
        } else if (ride.timedFrom > 0) {
            const Shown f = CountShown();
            shown.cars += f.cars;
            shown.people += f.people;
            shown.props += f.props;
            if (i + 1 == ride.timedFrom + frames) break;
        }
    }
    if (ride.timedFrom == 0) ride.timedFrom = kLeadInMax;
    glFinish();
    return ride;
}

// The ride of the benchmark, made once: every start point of the map is
// tried on a short ride (nothing of its frames is drawn to the window, so
// the rasteriser only runs the geometry), and the one that shows the most
// cars and people is ridden again for kFrames frames and recorded.
const Ride& RecordedRide()
{
    static Ride ride;
    if (!ride.samples.empty()) return ride;
    StartRide(0);
    const WorldMap_t& wm = g_aWorldMaps[g_pWorld != nullptr ? g_pWorld->m_nCurrentMap : 1];
    const int starts = wm.walk != nullptr ? wm.walk->GetCameraLength() : 1;
    int best = 0, bestScore = -1;
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    for (int start = 0; start < starts; start++) {
        Shown shown;
        RideWithAutopilot(start, kProbeFrames, shown);
        const int score = shown.cars + shown.people;
        if (score > bestScore) {
            best = start;
            bestScore = score;
        }
    }
    glDisable(GL_SCISSOR_TEST);
    Shown shown;
    ride = RideWithAutopilot(best, kFrames, shown);
    std::printf("the ride: stage 1 from start point %d of %d, timed from frame %d\n", best, starts, ride.timedFrom);
    return ride;
}

// ---- the floor ---------------------------------------------------------------------

// One vertex as GL_3D_COLOR_TEXTURE feedback gives it.
struct FeedbackVertex {
    float x, y, z;
    float r, g, b, a;
    float s, t, p, q;
};
static_assert(sizeof(FeedbackVertex) == 11 * sizeof(float), "feedback vertex layout");

std::vector<GLfloat> s_feedback(size_t(1) << 24);

// The triangles of a feedback buffer of n floats (polygons as fans; points,
// lines, bitmaps and pass-through tokens skipped).
void Triangles(GLint n, std::vector<FeedbackVertex>& out)
{
    out.clear();
    const GLfloat* f = s_feedback.data();
    GLint i = 0;
    auto vertex = [&](GLint at) {
        FeedbackVertex v;
        std::memcpy(&v, f + at, sizeof v);
        return v;
    };
    while (i < n) {
        const GLfloat token = f[i++];
        if (token == GL_POLYGON_TOKEN) {
            const GLint count = (GLint)f[i++];
            if (i + count * 11 > n) break;
            for (GLint k = 1; k + 1 < count; k++) {
                out.push_back(vertex(i));
                out.push_back(vertex(i + k * 11));
                out.push_back(vertex(i + (k + 1) * 11));
            }
            i += count * 11;
        } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                   token == GL_COPY_PIXEL_TOKEN) {
            i += 11;
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            i += 22;
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            i += 1;
        } else {
            break;
        }
    }
}

GLuint FloorTexture()
{
    static GLuint tex = 0;
    if (tex != 0) return tex;
    std::vector<uint8_t> pixels(128 * 128 * 4);
    for (size_t i = 0; i < pixels.size(); i++) pixels[i] = (uint8_t)((i * 37) ^ (i >> 7));
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 128, 128, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return tex;
}

// Draws the triangles as they are: the clear, one glDrawArrays, glFinish.
// The game's GL state is kept around it.
void DrawFloor(const std::vector<FeedbackVertex>& tris)
{
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, 640.0, 0.0, 480.0, 0.0, -1.0);   // window z 0..1 stays as it is
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, 640, 480);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, FloorTexture());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glFinish();

    const Clock::time_point start = Clock::now();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!tris.empty()) {
        glVertexPointer(3, GL_FLOAT, sizeof(FeedbackVertex), &tris[0].x);
        glColorPointer(4, GL_FLOAT, sizeof(FeedbackVertex), &tris[0].r);
        glTexCoordPointer(4, GL_FLOAT, sizeof(FeedbackVertex), &tris[0].s);
        glDrawArrays(GL_TRIANGLES, 0, (GLsizei)tris.size());
    }
    glFinish();
    s_drawSeconds = std::chrono::duration<double>(Clock::now() - start).count();

    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopClientAttrib();
    glPopAttrib();
}

// ---- measuring ------------------------------------------------------------------------

double Percentile(std::vector<double> v, double p)
{
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    size_t i = (size_t)(p * (double)(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

std::vector<double> s_ratios;        // play / floor medians, one per repetition
size_t s_floorTriangles = 0;         // triangles of the last floor frame
double s_shown[3] = {0, 0, 0};       // cars, people, props summed over the timed frames
long s_shownFrames = 0;              // frames counted in s_shown
long s_standing = 0;                 // timed frames in which the rider did not move

// One repetition: stage 1 on the recorded ride, kFrames frames timed.
void BM_PlayFrame(benchmark::State& state)
{
    const std::string error = Setup();
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const Ride& ride = RecordedRide();
    std::vector<double> frame, work, draw, finish, floor, calls;
    std::vector<FeedbackVertex> tris;
    for (auto _ : state) {
        CPlayScene* s = g_pPlayScene;
        StartRide(ride.start);
        uint32_t now = 100000;
        for (int i = 0; i < ride.timedFrom; i++, now += kStepMs) {
            Feed(ride.samples[(size_t)i]);
            qxu_LoopStart();
            s->UpdatePlay(now);
        }
        glFinish();
        for (int i = ride.timedFrom; i < (int)ride.samples.size(); i++, now += kStepMs) {
            Feed(ride.samples[(size_t)i]);
            const CQXVector before = g_vPlayerPos;
            if ((i - ride.timedFrom) % kCaptureEvery == kCaptureEvery - 1) {
                glFeedbackBuffer((GLsizei)s_feedback.size(), GL_3D_COLOR_TEXTURE, s_feedback.data());
                glRenderMode(GL_FEEDBACK);
                qxu_LoopStart();
                s->UpdatePlay(now);
                const GLint n = glRenderMode(GL_RENDER);
                if (n < 0) {
                    state.SkipWithError("the feedback buffer overflowed");
                    return;
                }
                Triangles(n, tris);
                s_floorTriangles = tris.size() / 3;
                DrawFloor(tris);
                floor.push_back(s_drawSeconds);
            } else {
                s_drawSeconds = 0.0;
                s_finishSeconds = 0.0;
                s_drawCalls = 0;
                const Clock::time_point start = Clock::now();
                qxu_LoopStart();
                s->UpdatePlay(now);
                glFinish();
                const double total = std::chrono::duration<double>(Clock::now() - start).count();
                frame.push_back(total);
                draw.push_back(s_drawSeconds);
                finish.push_back(s_finishSeconds);
                calls.push_back((double)s_drawCalls);
                work.push_back(total - s_drawSeconds);
            }
            const Shown shown = CountShown();
            s_shown[0] += shown.cars;
            s_shown[1] += shown.people;
            s_shown[2] += shown.props;
            s_shownFrames++;
            if (g_vPlayerPos.x == before.x && g_vPlayerPos.y == before.y) s_standing++;
        }
        double sum = 0.0;
        for (double f : frame) sum += f;
        state.SetIterationTime(frame.empty() ? 0.0 : sum / (double)frame.size());
    }
    const double ms = 1000.0;
    state.counters["frame_med_ms"] = Percentile(frame, 0.5) * ms;
    state.counters["frame_p99_ms"] = Percentile(frame, 0.99) * ms;
    state.counters["work_med_ms"] = Percentile(work, 0.5) * ms;
    state.counters["work_p99_ms"] = Percentile(work, 0.99) * ms;
    state.counters["draw_med_ms"] = Percentile(draw, 0.5) * ms;
    state.counters["draw_p99_ms"] = Percentile(draw, 0.99) * ms;
    state.counters["finish_med_ms"] = Percentile(finish, 0.5) * ms;
    state.counters["draw_calls"] = Percentile(calls, 0.5);
    state.counters["floor_med_ms"] = Percentile(floor, 0.5) * ms;
    state.counters["floor_p99_ms"] = Percentile(floor, 0.99) * ms;
    state.counters["floor_tris"] = (double)s_floorTriangles;
    const double ratio = Percentile(frame, 0.5) / Percentile(floor, 0.5);
    state.counters["play/floor"] = ratio;
    s_ratios.push_back(ratio);
}

BENCHMARK(BM_PlayFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// One run at the thread count LP_NUM_THREADS gives.
int RunOnce(int argc, char** argv)
{
    std::printf("LP_NUM_THREADS=%s (the rasteriser's threads)\n", std::getenv("LP_NUM_THREADS"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const std::string error = Setup();
    if (error.empty()) std::printf("GL renderer: %s\n", (const char*)glGetString(GL_RENDERER));
    std::fflush(stdout);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (s_shownFrames > 0)
        std::printf("drawn per frame: %.1f cars, %.1f people, %.1f props; the rider stood still in %ld of %ld frames\n",
                    s_shown[0] / (double)s_shownFrames, s_shown[1] / (double)s_shownFrames,
                    s_shown[2] / (double)s_shownFrames, s_standing, s_shownFrames);
    if (!s_ratios.empty()) std::printf("ratio play/floor = %.2f\n", Percentile(s_ratios, 0.5));
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (std::getenv("LP_NUM_THREADS") != nullptr) return RunOnce(argc, argv);

    // The tree once for both runs, unless one is given.
    std::string tree;
    if (std::getenv("QX_BENCH_TREE") == nullptr) {
        const std::string error = qxb_WriteBenchTree("play_frame_bench", tree);
        if (!error.empty()) {
            std::fprintf(stderr, "play_frame_bench: %s\n", error.c_str());
            return 1;
        }
        setenv("QX_BENCH_TREE", tree.c_str(), 1);
    }
    int status = 0;
    for (const char* threads : {"1", "4"}) {
        std::fflush(stdout);
        const pid_t child = fork();
        if (child < 0) return 1;
        if (child == 0) {
            setenv("LP_NUM_THREADS", threads, 1);
            execv("/proc/self/exe", argv);
            _exit(127);
        }
        int st = 0;
        if (waitpid(child, &st, 0) != child || !WIFEXITED(st) || WEXITSTATUS(st) != 0) status = 1;
    }
    return status;
}
