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
// The floors: every kCaptureEvery-th frame is run in GL feedback mode
// instead (not timed as a play frame), in the walk's order (opaque
// geometry not drawn nearest first), which hands back every triangle the
// frame drew as it reached the window, after clipping, with its lit colour
// and texture coordinate; each draw of the frame marks the GL state it
// draws under with a pass-through token. Right after, the same triangles
// are drawn three ways, each after the same clear and before a glFinish,
// in turn first (window coordinates under an orthographic projection):
// - plain: as they are, with one glDrawArrays under one 128 x 128 texture
//   filtered GL_LINEAR, depth tested, nothing blended (a reference: the
//   frame's own textures are mipmapped and filtered trilinear);
// - fair: in the frame's order, each under its own draw's texture (so its
//   own filter), texture mode, blending, alpha test and depth test, one
//   glDrawArrays per change, with the clip w, so that they are sampled
//   with the perspective the frame drew them with;
// - least: the fair floor's draws with the opaque ones (depth tested and
//   written, and not blended or of alpha 1 in every fragment) first,
//   nearest first, each one's triangles nearest first and unblended, then
//   the others in their order.
// The floor frames sit among the play frames, so the machine's load falls
// on both alike. The frame before each floor frame is drawn untimed inside
// a GL_SAMPLES_PASSED query, and each floor once more after it is timed:
// the fragments that pass the depth test per frame count what the order
// lets through to be textured and written before nearer ones cover it,
// and unlike the times they come out the same on every run.
//
// The rasteriser's thread count changes the ratio, so the program runs
// itself once per count (1 and 4) with LP_NUM_THREADS set (Mesa's
// llvmpipe reads it when the context is made); with LP_NUM_THREADS already
// set it runs that count alone. Each run prints its thread count and GL
// renderer first; per repetition, the median and 99th percentile of the
// frame, its work and its drawing, the median time in glFinish and of
// drawing calls per frame, each floor's median and the ratio of the
// medians, the floor's triangles and draws; then the mean number of cars
// (traffic and trigger cars), people and props drawn per frame and the
// frames in which the rider did not move; then the CPU time the
// rasteriser's threads spent per play frame and per floor (medians, read
// from the kernel's count for each llvmpipe thread between frames), which
// compares the rasterising work alone, whatever of it overlapped the main
// thread; then the fragments that passed the depth test per play frame
// and per floor (means over all repetitions); then one line per floor
// with its ratio over all repetitions (the median of theirs, and their
// range), and last the ratios play/fair and play/least with the thread
// count.
// QX_BENCH_TREE names a tree already written (the tree is then not
// written, e.g. for a profile); QX_BENCH_WALK_ORDER plays the frames in
// the walk's order too, for comparing. Run with SDL_VIDEODRIVER=offscreen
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

#include "Services.h"   // ServicesMake, the shared objects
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
#include "QXTexture.h"   // qxh_Draw_TexOpaque
#include "Sarrik.h"
#include "SarrikScript.h"
#include "Traffic.h"
#include "TriggerCars.h"
#include "World.h"

namespace {

const int kFrames = 1200;        // frames timed per repetition (19.2 s of play)
const int kLeadInMax = 600;      // frames at most before the rider is under way
const float kUnderWay = 0.05f;   // the speed from which the ride is timed
const int kCaptureEvery = 10;    // of every 10 frames: 8 timed, 1 counted, 1 floor frame
const int kProbeFrames = 600;    // frames of the short rides that choose the start point
const uint32_t kStepMs = 16;     // one frame tick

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

// ---- fragments that pass the depth test -------------------------------------------

// Counts the samples that pass GL's depth test between Begin and End with a
// GL_SAMPLES_PASSED query; End answers -1 where GL has none.
class PassedSamples {
public:
    void Begin()
    {
        if (Ready()) m_begin(GL_SAMPLES_PASSED, m_query);
    }
    double End()
    {
        if (!Ready()) return -1.0;
        m_end(GL_SAMPLES_PASSED);
        GLuint n = 0;
        m_result(m_query, GL_QUERY_RESULT, &n);
        return (double)n;
    }

private:
    bool Ready()
    {
        if (!m_tried) {
            m_tried = true;
            auto gen = reinterpret_cast<PFNGLGENQUERIESPROC>(dlsym(RTLD_DEFAULT, "glGenQueries"));
            m_begin = reinterpret_cast<PFNGLBEGINQUERYPROC>(dlsym(RTLD_DEFAULT, "glBeginQuery"));
            m_end = reinterpret_cast<PFNGLENDQUERYPROC>(dlsym(RTLD_DEFAULT, "glEndQuery"));
            m_result = reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(dlsym(RTLD_DEFAULT, "glGetQueryObjectuiv"));
            if (gen != nullptr && m_begin != nullptr && m_end != nullptr && m_result != nullptr) {
                gen(1, &m_query);
                m_ready = m_query != 0;
            }
        }
        return m_ready;
    }

    bool m_tried = false;
    bool m_ready = false;
    GLuint m_query = 0;
    PFNGLBEGINQUERYPROC m_begin = nullptr;
    PFNGLENDQUERYPROC m_end = nullptr;
    PFNGLGETQUERYOBJECTUIVPROC m_result = nullptr;
};

// ---- each draw's own state, marked in the feedback frame --------------------------

// What decides how a draw's triangles are sampled, blended and tested.
struct DrawState {
    GLint texturing, texture, envMode;
    GLint blend, blendSrc, blendDst;
    GLint alphaTest, alphaFunc;
    GLfloat alphaRef;
    GLint depthTest, depthFunc, depthMask;
};

std::vector<DrawState> s_states;   // the feedback frame's states, in the order they were met
bool s_marking = false;            // a feedback frame runs: draws mark their state
bool s_inBegin = false;            // between glBegin and glEnd (no state can be read)

// Reads GL's state and hands its number to the feedback buffer as a
// pass-through token, ahead of the triangles drawn under it.
void MarkState()
{
    if (!s_marking || s_inBegin) return;
    DrawState st;
    std::memset(&st, 0, sizeof st);
    GLboolean mask = GL_FALSE;
    st.texturing = glIsEnabled(GL_TEXTURE_2D);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &st.texture);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &st.envMode);
    st.blend = glIsEnabled(GL_BLEND);
    glGetIntegerv(GL_BLEND_SRC, &st.blendSrc);
    glGetIntegerv(GL_BLEND_DST, &st.blendDst);
    st.alphaTest = glIsEnabled(GL_ALPHA_TEST);
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &st.alphaFunc);
    glGetFloatv(GL_ALPHA_TEST_REF, &st.alphaRef);
    st.depthTest = glIsEnabled(GL_DEPTH_TEST);
    glGetIntegerv(GL_DEPTH_FUNC, &st.depthFunc);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    st.depthMask = mask;
    if (s_states.empty() || std::memcmp(&st, &s_states.back(), sizeof st) != 0) s_states.push_back(st);
    glPassThrough((GLfloat)(s_states.size() - 1));
}

PFNGLDRAWARRAYSEXTPROC s_realDrawArraysEXT = nullptr;

void APIENTRY TimedDrawArraysEXT(GLenum mode, GLint first, GLsizei count)
{
    MarkState();
    DrawTimer t;
    s_realDrawArraysEXT(mode, first, count);
}

}   // namespace

// The engine's libraries resolve these names to the program's own
// definitions (the program exports its symbols), which time the call.
extern "C" {
// A list may set state and draw: its state is marked before and after it.
void APIENTRY glCallList(GLuint list)
{
    static auto real = Real<void(APIENTRY*)(GLuint)>("glCallList");
    MarkState();
    {
        DrawTimer t;
        real(list);
    }
    MarkState();
}
void APIENTRY glCallLists(GLsizei n, GLenum type, const GLvoid* lists)
{
    static auto real = Real<void(APIENTRY*)(GLsizei, GLenum, const GLvoid*)>("glCallLists");
    MarkState();
    {
        DrawTimer t;
        real(n, type, lists);
    }
    MarkState();
}
void APIENTRY glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    static auto real = Real<void(APIENTRY*)(GLenum, GLint, GLsizei)>("glDrawArrays");
    MarkState();
    DrawTimer t;
    real(mode, first, count);
}
void APIENTRY glDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices)
{
    static auto real = Real<void(APIENTRY*)(GLenum, GLsizei, GLenum, const GLvoid*)>("glDrawElements");
    MarkState();
    DrawTimer t;
    real(mode, count, type, indices);
}
void APIENTRY glBegin(GLenum mode)
{
    static auto real = Real<void(APIENTRY*)(GLenum)>("glBegin");
    MarkState();
    s_inBegin = true;
    real(mode);
}
void APIENTRY glEnd()
{
    static auto real = Real<void(APIENTRY*)()>("glEnd");
    s_inBegin = false;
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
    if (std::getenv("QX_BENCH_WALK_ORDER") != nullptr) qx_SetNearestFirst(0);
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

// One vertex as GL_4D_COLOR_TEXTURE feedback gives it: window x y z, the
// clip w, the lit colour and the texture coordinate.
struct FeedbackVertex {
    float x, y, z, w;
    float r, g, b, a;
    float s, t, p, q;
};
static_assert(sizeof(FeedbackVertex) == 12 * sizeof(float), "feedback vertex layout");
const GLint kVertexFloats = 12;

std::vector<GLfloat> s_feedback(size_t(1) << 24);

// The triangles of a feedback buffer of n floats (polygons as fans; points,
// lines and bitmaps skipped), and per triangle the number of the state it
// was drawn under (the last pass-through token before it).
void Triangles(GLint n, std::vector<FeedbackVertex>& out, std::vector<uint32_t>& state)
{
    out.clear();
    state.clear();
    const GLfloat* f = s_feedback.data();
    GLint i = 0;
    uint32_t current = 0;
    auto vertex = [&](GLint at) {
        FeedbackVertex v;
        std::memcpy(&v, f + at, sizeof v);
        return v;
    };
    while (i < n) {
        const GLfloat token = f[i++];
        if (token == GL_POLYGON_TOKEN) {
            const GLint count = (GLint)f[i++];
            if (i + count * kVertexFloats > n) break;
            for (GLint k = 1; k + 1 < count; k++) {
                out.push_back(vertex(i));
                out.push_back(vertex(i + k * kVertexFloats));
                out.push_back(vertex(i + (k + 1) * kVertexFloats));
                state.push_back(current);
            }
            i += count * kVertexFloats;
        } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                   token == GL_COPY_PIXEL_TOKEN) {
            i += kVertexFloats;
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            i += 2 * kVertexFloats;
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            if (i < n) current = (uint32_t)f[i];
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

// A run of triangles drawn under one state: one draw.
struct Draw {
    uint32_t first = 0, count = 0;   // in vertices
    DrawState state{};
    bool opaque = false;   // every fragment replaces the pixel it wins
};

// The floors of one feedback frame: the triangles in the window's
// homogeneous coordinates (x, y and z times the clip w, and w, so that they
// are interpolated with the perspective the frame drew them with), as the
// frame drew them and with the opaque draws nearest first.
struct Floors {
    std::vector<FeedbackVertex> fair, least;
    std::vector<Draw> fairDraws, leastDraws;
    std::vector<float> nearest;   // per triangle of fair: its nearest window z
};

// True when the texture's every texel is of alpha 1 (asked once per texture).
bool TextureOpaque(GLint texture)
{
    static std::vector<std::pair<GLint, bool>> known;
    for (const auto& k : known)
        if (k.first == texture) return k.second;
    const bool opaque = texture != 0 && qxh_Draw_TexOpaque((unsigned)texture);
    known.push_back({texture, opaque});
    return opaque;
}

// True when the draw's fragments replace what they win and nothing else:
// depth tested and written, and either not blended or blended by source
// alpha with every fragment of alpha 1 (which the alpha test then passes).
bool OpaqueDraw(const Draw& d, const std::vector<FeedbackVertex>& v)
{
    const DrawState& st = d.state;
    if (!st.depthTest || !st.depthMask) return false;
    if (!st.blend && !st.alphaTest) return true;
    if (st.blend && (st.blendSrc != GL_SRC_ALPHA || st.blendDst != GL_ONE_MINUS_SRC_ALPHA)) return false;
    if (st.alphaTest && !(st.alphaFunc == GL_ALWAYS || (st.alphaFunc == GL_GREATER && st.alphaRef < 1.0f) ||
                          (st.alphaFunc == GL_GEQUAL && st.alphaRef <= 1.0f)))
        return false;
    if (st.texturing && !(st.envMode == GL_MODULATE || st.envMode == GL_REPLACE)) return false;
    if (st.texturing && !TextureOpaque(st.texture)) return false;
    if (st.texturing && st.envMode == GL_REPLACE) return true;
    for (uint32_t i = d.first; i < d.first + d.count; i++)
        if (v[i].a != 1.0f) return false;
    return true;
}

float NearestZ(const FeedbackVertex* t)
{
    return std::min(t[0].z, std::min(t[1].z, t[2].z));
}

// The fair and the least floor of the frame's triangles.
void MakeFloors(const std::vector<FeedbackVertex>& tris, const std::vector<uint32_t>& state, Floors& out)
{
    out.fair.clear();
    out.fairDraws.clear();
    out.nearest.clear();
    for (size_t t = 0; t < state.size(); t++) {
        const DrawState& st = s_states[std::min<size_t>(state[t], s_states.size() - 1)];
        if (out.fairDraws.empty() || std::memcmp(&st, &out.fairDraws.back().state, sizeof st) != 0) {
            Draw d;
            d.first = (uint32_t)out.fair.size();
            d.state = st;
            out.fairDraws.push_back(d);
        }
        out.nearest.push_back(NearestZ(&tris[t * 3]));
        for (int k = 0; k < 3; k++) {
            FeedbackVertex v = tris[t * 3 + k];
            const float w = v.w > 0.0f ? v.w : 1.0f;
            v.x *= w;
            v.y *= w;
            v.z *= w;
            v.w = w;
            out.fair.push_back(v);
        }
        out.fairDraws.back().count += 3;
    }
    for (Draw& d : out.fairDraws) d.opaque = OpaqueDraw(d, out.fair);

    // The least: the opaque draws nearest first, each one's triangles
    // nearest first, then the others in their order.
    std::vector<std::pair<float, size_t>> opaque;
    for (size_t i = 0; i < out.fairDraws.size(); i++) {
        const Draw& d = out.fairDraws[i];
        if (!d.opaque) continue;
        float z = 1.0f;
        for (uint32_t v = d.first; v < d.first + d.count; v += 3) z = std::min(z, out.nearest[v / 3]);
        opaque.push_back({z, i});
    }
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const std::pair<float, size_t>& a, const std::pair<float, size_t>& b) { return a.first < b.first; });
    out.least.clear();
    out.leastDraws.clear();
    std::vector<std::pair<float, uint32_t>> order;
    for (const auto& o : opaque) {
        const Draw& d = out.fairDraws[o.second];
        order.clear();
        for (uint32_t v = d.first; v < d.first + d.count; v += 3) order.push_back({out.nearest[v / 3], v});
        std::stable_sort(order.begin(), order.end(),
                         [](const std::pair<float, uint32_t>& a, const std::pair<float, uint32_t>& b) { return a.first < b.first; });
        Draw n = d;
        n.first = (uint32_t)out.least.size();
        n.state.blend = 0;
        n.state.alphaTest = 0;
        for (const auto& t : order) out.least.insert(out.least.end(), &out.fair[t.second], &out.fair[t.second] + 3);
        out.leastDraws.push_back(n);
    }
    for (const Draw& d : out.fairDraws) {
        if (d.opaque) continue;
        Draw n = d;
        n.first = (uint32_t)out.least.size();
        out.least.insert(out.least.end(), out.fair.begin() + d.first, out.fair.begin() + d.first + d.count);
        out.leastDraws.push_back(n);
    }
}

void SetEnabled(GLenum cap, GLint on)
{
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}

void ApplyState(const DrawState& st)
{
    SetEnabled(GL_TEXTURE_2D, st.texturing);
    glBindTexture(GL_TEXTURE_2D, (GLuint)st.texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, st.envMode);
    SetEnabled(GL_BLEND, st.blend);
    glBlendFunc((GLenum)st.blendSrc, (GLenum)st.blendDst);
    SetEnabled(GL_ALPHA_TEST, st.alphaTest);
    glAlphaFunc((GLenum)st.alphaFunc, st.alphaRef);
    SetEnabled(GL_DEPTH_TEST, st.depthTest);
    glDepthFunc((GLenum)st.depthFunc);
    glDepthMask(st.depthMask ? GL_TRUE : GL_FALSE);
}

// Times draw() between the clear and glFinish, under the window's
// projection (window z 0..1 stays as it is); the game's GL state is kept
// around it. Answers the seconds.
template <typename DrawFn>
double TimeFloor(DrawFn draw)
{
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, 640.0, 0.0, 480.0, 0.0, -1.0);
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
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glFinish();

    const Clock::time_point start = Clock::now();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw();
    glFinish();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopClientAttrib();
    glPopAttrib();
    return seconds;
}

// The plain floor: the triangles as they are in one glDrawArrays, under one
// texture filtered GL_LINEAR, depth tested, nothing blended.
double PlainFloor(const std::vector<FeedbackVertex>& tris)
{
    return TimeFloor([&] {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, FloorTexture());
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        if (tris.empty()) return;
        glVertexPointer(3, GL_FLOAT, sizeof(FeedbackVertex), &tris[0].x);
        glColorPointer(4, GL_FLOAT, sizeof(FeedbackVertex), &tris[0].r);
        glTexCoordPointer(4, GL_FLOAT, sizeof(FeedbackVertex), &tris[0].s);
        glDrawArrays(GL_TRIANGLES, 0, (GLsizei)tris.size());
    });
}

// Draws under their own states: one glDrawArrays per draw.
double DrawsFloor(const std::vector<FeedbackVertex>& v, const std::vector<Draw>& draws)
{
    return TimeFloor([&] {
        if (v.empty()) return;
        glVertexPointer(4, GL_FLOAT, sizeof(FeedbackVertex), &v[0].x);
        glColorPointer(4, GL_FLOAT, sizeof(FeedbackVertex), &v[0].r);
        glTexCoordPointer(4, GL_FLOAT, sizeof(FeedbackVertex), &v[0].s);
        for (const Draw& d : draws) {
            ApplyState(d.state);
            glDrawArrays(GL_TRIANGLES, (GLint)d.first, (GLsizei)d.count);
        }
    });
}

// ---- measuring ------------------------------------------------------------------------

double Percentile(std::vector<double> v, double p)
{
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    size_t i = (size_t)(p * (double)(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// The CPU seconds the rasteriser's threads (llvmpipe names them
// "llvmpipe-N") have run so far; 0 when there are none. Read between
// frames, when the rasteriser is idle, so that a frame's (or a floor's)
// difference is the rasterising work it took, whatever of it overlapped
// the main thread or waited for a core.
double RasteriserSeconds()
{
    static std::vector<std::string> files;   // schedstat of each thread, found once
    static bool found = false;
    if (!found) {
        found = true;
        if (DIR* dir = opendir("/proc/self/task")) {
            while (const dirent* e = readdir(dir)) {
                if (e->d_name[0] == '.') continue;
                const std::string task = std::string("/proc/self/task/") + e->d_name;
                char comm[32] = {0};
                if (FILE* f = std::fopen((task + "/comm").c_str(), "r")) {
                    if (std::fgets(comm, sizeof comm, f) == nullptr) comm[0] = 0;
                    std::fclose(f);
                }
                if (std::strncmp(comm, "llvmpipe-", 9) == 0) files.push_back(task + "/schedstat");
            }
            closedir(dir);
        }
    }
    double seconds = 0.0;
    for (const std::string& file : files)
        if (FILE* f = std::fopen(file.c_str(), "r")) {
            unsigned long long ns = 0;   // the first field: nanoseconds on a CPU
            if (std::fscanf(f, "%llu", &ns) == 1) seconds += (double)ns * 1e-9;
            std::fclose(f);
        }
    return seconds;
}

// Play / floor medians, one per repetition, of the plain, fair and least floors.
std::vector<double> s_ratios[3];
std::vector<double> s_floorMs[3];   // the floors' medians, one per repetition
const char* const kFloorNames[3] = {"plain", "fair", "least"};
std::vector<double> s_rasterPlay, s_rasterFloor[3];   // the rasteriser's CPU seconds per frame, over all repetitions
std::vector<double> s_passedPlay, s_passedFloor[3];   // fragments passing the depth test per frame, likewise
size_t s_floorTriangles = 0;       // triangles of the last floor frame
size_t s_floorDraws[2] = {0, 0};   // draws of the last fair floor, of them opaque
double s_shown[3] = {0, 0, 0};     // cars, people, props summed over the timed frames
long s_shownFrames = 0;            // frames counted in s_shown
long s_standing = 0;               // timed frames in which the rider did not move

// One repetition: stage 1 on the recorded ride, kFrames frames timed.
void BM_PlayFrame(benchmark::State& state)
{
    const std::string error = Setup();
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const Ride& ride = RecordedRide();
    std::vector<double> frame, work, draw, finish, floor[3], calls;
    std::vector<FeedbackVertex> tris;
    std::vector<uint32_t> triStates;
    Floors floors;
    PassedSamples passed;
    int captures = 0;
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
                glFeedbackBuffer((GLsizei)s_feedback.size(), GL_4D_COLOR_TEXTURE, s_feedback.data());
                glRenderMode(GL_FEEDBACK);
                s_states.clear();
                s_marking = true;
                // The floors draw the frame's triangles in the walk's order,
                // as the game drew them before it drew opaque geometry
                // nearest first.
                const int nearestFirst = qx_GetNearestFirst();
                qx_SetNearestFirst(0);
                qxu_LoopStart();
                s->UpdatePlay(now);
                qx_SetNearestFirst(nearestFirst);
                s_marking = false;
                const GLint n = glRenderMode(GL_RENDER);
                if (n < 0) {
                    state.SkipWithError("the feedback buffer overflowed");
                    return;
                }
                Triangles(n, tris, triStates);
                s_floorTriangles = tris.size() / 3;
                if (s_states.empty()) s_states.push_back(DrawState{});
                MakeFloors(tris, triStates, floors);
                s_floorDraws[0] = floors.fairDraws.size();
                s_floorDraws[1] = 0;
                for (const Draw& d : floors.fairDraws) s_floorDraws[1] += d.opaque;
                // The three floors in turn, each first once in three.
                for (int k = 0; k < 3; k++) {
                    const int which = (captures + k) % 3;
                    const double rasterBefore = RasteriserSeconds();
                    const double t = which == 0   ? PlainFloor(tris)
                                     : which == 1 ? DrawsFloor(floors.fair, floors.fairDraws)
                                                  : DrawsFloor(floors.least, floors.leastDraws);
                    floor[which].push_back(t);
                    s_rasterFloor[which].push_back(RasteriserSeconds() - rasterBefore);
                }
                // Each floor once more, untimed, counting its fragments.
                for (int k = 0; k < 3; k++) {
                    passed.Begin();
                    if (k == 0)
                        PlainFloor(tris);
                    else
                        DrawsFloor(k == 1 ? floors.fair : floors.least, k == 1 ? floors.fairDraws : floors.leastDraws);
                    const double n = passed.End();
                    if (n >= 0.0) s_passedFloor[k].push_back(n);
                }
                captures++;
            } else if ((i - ride.timedFrom) % kCaptureEvery == kCaptureEvery - 2) {
                // Untimed: an active query may change how GL draws.
                passed.Begin();
                qxu_LoopStart();
                s->UpdatePlay(now);
                const double n = passed.End();
                if (n >= 0.0) s_passedPlay.push_back(n);
            } else {
                s_drawSeconds = 0.0;
                s_finishSeconds = 0.0;
                s_drawCalls = 0;
                const double rasterBefore = RasteriserSeconds();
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
                s_rasterPlay.push_back(RasteriserSeconds() - rasterBefore);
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
    state.counters["floor_tris"] = (double)s_floorTriangles;
    state.counters["fair_draws"] = (double)s_floorDraws[0];
    state.counters["fair_opaque_draws"] = (double)s_floorDraws[1];
    for (int k = 0; k < 3; k++) {
        const std::string name = kFloorNames[k];
        state.counters[name + "_med_ms"] = Percentile(floor[k], 0.5) * ms;
        const double ratio = Percentile(frame, 0.5) / Percentile(floor[k], 0.5);
        state.counters["play/" + name] = ratio;
        s_ratios[k].push_back(ratio);
        s_floorMs[k].push_back(Percentile(floor[k], 0.5) * ms);
    }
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
    // What the rasteriser's threads worked per frame (medians over all
    // frames): play against the floors without what the main thread adds.
    if (!s_rasterPlay.empty() && Percentile(s_rasterPlay, 0.5) > 0.0) {
        const double play = Percentile(s_rasterPlay, 0.5);
        std::printf("rasteriser CPU per frame: play %.2f ms", play * 1000.0);
        for (int k = 0; k < 3; k++)
            if (Percentile(s_rasterFloor[k], 0.5) > 0.0)
                std::printf(", %s %.2f ms (play/%s %.2f)", kFloorNames[k], Percentile(s_rasterFloor[k], 0.5) * 1000.0,
                            kFloorNames[k], play / Percentile(s_rasterFloor[k], 0.5));
        std::printf("\n");
    }
    // What the order let through the depth test per frame.
    auto mean = [](const std::vector<double>& v) {
        double sum = 0.0;
        for (double x : v) sum += x;
        return v.empty() ? 0.0 : sum / (double)v.size();
    };
    if (!s_passedPlay.empty() && mean(s_passedPlay) > 0.0) {
        const double play = mean(s_passedPlay);
        std::printf("fragments passing the depth test per frame: play %.0fk", play / 1000.0);
        for (int k = 0; k < 3; k++)
            if (mean(s_passedFloor[k]) > 0.0)
                std::printf(", %s %.0fk (play/%s %.2f)", kFloorNames[k], mean(s_passedFloor[k]) / 1000.0, kFloorNames[k],
                            play / mean(s_passedFloor[k]));
        std::printf("\n");
    }
    // The floors, then the two ratios last, each the median over the
    // repetitions (with their range).
    const char* threads = std::getenv("LP_NUM_THREADS");
    for (int k = 0; k < 3 && !s_ratios[k].empty(); k++) {
        const auto r = std::minmax_element(s_ratios[k].begin(), s_ratios[k].end());
        std::printf("floor %s: %.2f ms; ratio play/%s = %.2f (%.2f to %.2f over %zu)\n", kFloorNames[k],
                    Percentile(s_floorMs[k], 0.5), kFloorNames[k], Percentile(s_ratios[k], 0.5), *r.first, *r.second,
                    s_ratios[k].size());
    }
    for (int k = 1; k < 3 && !s_ratios[k].empty(); k++)
        std::printf("ratio play/%s = %.2f at %s rasteriser threads\n", kFloorNames[k], Percentile(s_ratios[k], 0.5),
                    threads != nullptr ? threads : "?");
    std::fflush(stdout);
    return 0;
}

}   // namespace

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
