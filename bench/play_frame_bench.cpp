// play_frame_bench: what a stage frame on the demonstration city costs,
// against drawing the same frame's visible geometry with plain GL arrays.
//
// The demonstration tree is written once into a temporary directory and
// linked into a scratch working directory; the play scene is made there on
// a hidden 640 x 480 GL context with the globals the game flow makes (maths
// tables, settings, sound, music, the I/O board, the fade, the movement
// control). Each repetition starts stage 1 at the demonstration ride's
// start point, skips the intro walk, and rides kFrames frames on the
// recorded demonstration ride ("history\demogame.his"): each frame one
// sample goes into the board's input bytes, then the frame the game runs
// (the clear, CPlayScene::UpdatePlay) and a glFinish, so the GL work is
// counted. Trigger cars, traffic, people, props and the head-up display all
// run as in a stage.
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
// Reports, per repetition: median and 99th percentile of the frame, its
// work and its drawing, and of the floor; the median time in glFinish and
// of drawing calls per frame; the floor's triangles; the ratio of the
// medians. The
// last line printed is the ratio over all repetitions (the median of
// theirs). QX_BENCH_TREE names a tree already written (the tree is
// then not written, e.g. for a profile). Run with SDL_VIDEODRIVER=offscreen
// SDL_AUDIODRIVER=dummy where there is no display.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/glext.h>
#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>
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

#include "Boot.h"
#include "Dashen.h"
#include "GameConfig.h"
#include "GameFlow.h"
#include "InputHistory.h"
#include "Lumeth.h"
#include "MainWindow.h"
#include "PlatformGL.h"
#include "PlayObjects.h"
#include "PlayScene.h"
#include "QXEffFade.h"
#include "QXGL.h"
#include "QXMath.h"
#include "Sarrik.h"
#include "SarrikScript.h"
#include "World.h"

namespace {

const int kFrames = 1200;          // frames ridden per repetition (19.2 s of play)
const int kCaptureEvery = 10;      // one floor frame after every 9 play frames
const int kDemoStartPoint = 4;     // where the recorded demonstration ride starts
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
    init_math();
    qx_Game_init();
    if (qx_glDrawArraysEXT != nullptr) {
        s_realDrawArraysEXT = qx_glDrawArraysEXT;
        qx_glDrawArraysEXT = TimedDrawArraysEXT;
    }
    g_pConfig = new CGameConfig;
    g_pSound = new Lumeth;
    g_pMusic = new Dashen;
    g_pIO = new Sarrik;
    g_pIO->openInterface();
    qxp_SarrikRunScript({});
    g_pFade = new CQXEffFade;
    g_pGameFlow = new CGameFlow;
    g_bFreeze = 0;
    g_pPlayScene = new CPlayScene;
    g_pPlayScene->ResetGame();
    return error = "";
}

// The recorded ride's samples, kFrames of them (the rest at rest).
std::vector<std::array<uint8_t, 6>> Ride()
{
    CInputHistory history;
    history.Load("history\\demogame.his");
    history.Rewind();
    std::vector<std::array<uint8_t, 6>> samples;
    std::array<uint8_t, 6> s = {0, 0, 0, 0, 0x80, 0};
    for (int i = 0; i < kFrames; i++) {
        history.GetNext(s.data());
        samples.push_back(s);
    }
    return samples;
}

// The sample into the board's input bytes, as the demonstrations do.
void Feed(const std::array<uint8_t, 6>& s)
{
    g_bLAccelDif = s[0];
    g_bLAccel = s[1];
    g_bRAccelDif = s[2];
    g_bRAccel = s[3];
    g_bHandle = s[4];
    g_bBrake = s[5];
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

// One repetition: stage 1 ridden on the recorded ride, kFrames frames.
void BM_PlayFrame(benchmark::State& state)
{
    const std::string error = Setup();
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::vector<std::array<uint8_t, 6>> ride = Ride();
    std::vector<double> frame, work, draw, finish, floor, calls;
    std::vector<FeedbackVertex> tris;
    for (auto _ : state) {
        CPlayScene* s = g_pPlayScene;
        s->StartStage1();
        if (g_pWorld != nullptr) g_pWorld->SetupStartAt(kDemoStartPoint);
        s->m_bIntroWalk = 0;
        s->m_bTimeCountdown = 1;
        PlayerUnlockInput();
        uint32_t now = 100000;
        for (int i = 0; i < kFrames; i++, now += kStepMs) {
            Feed(ride[(size_t)i]);
            if (i % kCaptureEvery == kCaptureEvery - 1) {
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
                continue;
            }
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
        double sum = 0.0;
        for (double f : frame) sum += f;
        state.SetIterationTime(sum / (double)frame.size());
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

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!s_ratios.empty()) std::printf("ratio play/floor = %.2f\n", Percentile(s_ratios, 0.5));
    return 0;
}
