// The head-up display drawn in one run of screen pictures (batched drawing
// on) draws what it draws picture by picture, pixel for pixel, and leaves GL
// as the picture-by-picture drawing leaves it: stage 1 of the demonstration
// city is ridden on the autopilot of the recorded rides until the rider is
// under way, and over that frame's world (its passes, cars and people, so
// the display's depth and blending meet a real frame) the display is drawn
// in fixed states picture by picture, in one run and picture by picture
// again. The display's words, its pictures' frames and its timers are put
// back before each drawing (the clock moves on far enough between them that
// every timed element steps each time), so the three drawings draw the same
// display. Each state must also show something the plain display does not,
// so every element compared is really drawn.
//
// The mini-map is also read as a player reads it, over a black frame: where
// the rider's dart points and where the destination's star sits, against
// the way the rider rides and where the destination lies, and its map
// image against the city's layout while the rider rides down a street.
#include "PlayFixture.h"

#include "CityLayout.h"
#include "FileWrite.h"
#include "RideAutopilot.h"

#include "DeliveryOrder.h"
#include "DeliveryQueue.h"
#include "Hud.h"
#include "People.h"
#include "PlayGlobals.h"
#include "Player.h"
#include "PlayScene.h"
#include "QXGL.h"
#include "QXModel.h"
#include "Services.h"
#include "Traffic.h"
#include "World.h"

#include "GLStateSnapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

const int kLeadInMax = 600;      // frames at most before the rider is under way
const float kUnderWay = 0.05f;   // the speed at which the ride stops
const int kLeadOut = 40;         // frames ridden on after that
const uint32_t kApart = 10000;   // ms between two drawings of one state

std::vector<unsigned char> ReadFrame()
{
    std::vector<unsigned char> px(640 * 480 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

// GL's state beyond the overlay switches of qxt_GLState that the display's
// pictures, texts and arrow touch: the current colour and material, the
// texture binding and environment, the depth function and the client
// arrays.
struct HudState {
    qxt_GLState base;
    float colour[4], ambient[4], diffuse[4], specular[4];
    GLint texture, env, depthFunc;
    GLboolean arrays[4];

    std::string Diff(const HudState& o) const
    {
        std::string d = base.Diff(o.base);
        if (std::memcmp(colour, o.colour, sizeof colour) != 0) d += " colour";
        if (std::memcmp(ambient, o.ambient, sizeof ambient) != 0) d += " ambient";
        if (std::memcmp(diffuse, o.diffuse, sizeof diffuse) != 0) d += " diffuse";
        if (std::memcmp(specular, o.specular, sizeof specular) != 0) d += " specular";
        if (texture != o.texture) d += " texture";
        if (env != o.env) d += " env";
        if (depthFunc != o.depthFunc) d += " depthFunc";
        if (std::memcmp(arrays, o.arrays, sizeof arrays) != 0) d += " arrays";
        return d;
    }
};

HudState ReadHudState()
{
    HudState s;
    s.base = qxt_TakeGLState();
    glGetFloatv(GL_CURRENT_COLOR, s.colour);
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, s.ambient);
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, s.diffuse);
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, s.specular);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &s.env);
    glGetIntegerv(GL_DEPTH_FUNC, &s.depthFunc);
    const GLenum arrays[4] = {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_COLOR_ARRAY};
    for (int i = 0; i < 4; i++) s.arrays[i] = glIsEnabled(arrays[i]);
    return s;
}

// Everything of the display that a DrawAll reads and steps: its words and
// its pictures' frames and skins.
struct HudWords {
    uint32_t valueHidden, scoreBurst, burstCount, burstFrame[HUD_BURST_COUNT], giftPhase, giftFrame, arrowMode,
        arrowFrame, markState, markLoops, markFrame, startMessage, wrongWay, wrongWayVoice, wrongWayVoiceSlot,
        hurryUp, hurryUpLoops, continuePhase;
    float arrowR, arrowG, arrowB, approach, lastDistance;
    int32_t hurryUpSecond, continueCount, exclamation, mission, bonusSeconds, bonusShown;
    std::vector<uint32_t> frames;
    std::vector<uint8_t> skins;
};

std::vector<CQXModel*> Pictures(CHud* h)
{
    return {h->m_pScorePanel, h->m_pValuePanel, h->m_pGear, h->m_pScoreBurst, h->m_pSpeedBar,
            h->m_pMapRider, h->m_pMapTarget, h->m_pArrow, h->m_pGiftLeft, h->m_pGiftRight,
            h->m_pInfo, h->m_pWrongWaySign, h->m_pExclamationPic, h->m_pMissionPic, h->m_pHurryUpSign};
}

HudWords TakeWords(CHud* h)
{
    HudWords w;
    w.valueHidden = h->m_bValueHidden;
    w.scoreBurst = h->m_bScoreBurst;
    w.burstCount = h->m_nBurstCount;
    std::memcpy(w.burstFrame, h->m_nBurstFrame, sizeof w.burstFrame);
    w.giftPhase = h->m_nGiftPhase;
    w.giftFrame = h->m_nGiftFrame;
    w.arrowMode = h->m_nArrowMode;
    w.arrowFrame = h->m_nArrowFrame;
    w.markState = h->m_nMarkState;
    w.markLoops = h->m_nMarkLoops;
    w.markFrame = h->m_nMarkFrame;
    w.startMessage = h->m_bStartMessage;
    w.wrongWay = h->m_bWrongWay;
    w.wrongWayVoice = h->m_bWrongWayVoice;
    w.wrongWayVoiceSlot = h->m_nWrongWayVoiceSlot;
    w.hurryUp = h->m_bHurryUp;
    w.hurryUpLoops = h->m_nHurryUpLoops;
    w.continuePhase = h->m_nContinuePhase;
    w.arrowR = h->m_fArrowR;
    w.arrowG = h->m_fArrowG;
    w.arrowB = h->m_fArrowB;
    w.approach = h->m_fApproachDistance;
    w.lastDistance = h->m_fLastDistance;
    w.hurryUpSecond = h->m_nHurryUpSecond;
    w.continueCount = h->m_nContinueCount;
    w.exclamation = h->m_nExclamation;
    w.mission = h->m_nMission;
    w.bonusSeconds = h->m_nBonusSeconds;
    w.bonusShown = h->m_nBonusShown;
    for (CQXModel* m : Pictures(h)) {
        w.frames.push_back(m != nullptr ? m->m_uiCurFrame : 0);
        w.skins.push_back(m != nullptr ? m->m_ucSkinIndex : 0);
    }
    return w;
}

void PutWords(CHud* h, const HudWords& w)
{
    h->m_bValueHidden = w.valueHidden;
    h->m_bScoreBurst = w.scoreBurst;
    h->m_nBurstCount = w.burstCount;
    std::memcpy(h->m_nBurstFrame, w.burstFrame, sizeof w.burstFrame);
    h->m_nGiftPhase = w.giftPhase;
    h->m_nGiftFrame = w.giftFrame;
    h->m_nArrowMode = w.arrowMode;
    h->m_nArrowFrame = w.arrowFrame;
    h->m_nMarkState = w.markState;
    h->m_nMarkLoops = w.markLoops;
    h->m_nMarkFrame = w.markFrame;
    h->m_bStartMessage = w.startMessage;
    h->m_bWrongWay = w.wrongWay;
    h->m_bWrongWayVoice = w.wrongWayVoice;
    h->m_nWrongWayVoiceSlot = w.wrongWayVoiceSlot;
    h->m_bHurryUp = w.hurryUp;
    h->m_nHurryUpLoops = w.hurryUpLoops;
    h->m_nContinuePhase = w.continuePhase;
    h->m_fArrowR = w.arrowR;
    h->m_fArrowG = w.arrowG;
    h->m_fArrowB = w.arrowB;
    h->m_fApproachDistance = w.approach;
    h->m_fLastDistance = w.lastDistance;
    h->m_nHurryUpSecond = w.hurryUpSecond;
    h->m_nContinueCount = w.continueCount;
    h->m_nExclamation = w.exclamation;
    h->m_nMission = w.mission;
    h->m_nBonusSeconds = w.bonusSeconds;
    h->m_nBonusShown = w.bonusShown;
    const std::vector<CQXModel*> pictures = Pictures(h);
    for (size_t i = 0; i < pictures.size(); i++) {
        if (pictures[i] == nullptr) continue;
        pictures[i]->m_uiCurFrame = w.frames[i];
        pictures[i]->m_ucSkinIndex = w.skins[i];
    }
}

// The scene's numbers the display shows.
struct SceneNumbers {
    int32_t score, pending, timeLeft, deliverySeconds;
    uint32_t countdown;
    float lastDistance;
};

SceneNumbers TakeNumbers()
{
    const CPlayScene* s = g_pPlayScene;
    return {s->m_nScore, s->m_nPendingScore, s->m_nTimeLeft, s->m_nDeliverySeconds, s->m_bDeliveryCountdown,
            s->m_fLastDistance};
}

void PutNumbers(const SceneNumbers& n)
{
    CPlayScene* s = g_pPlayScene;
    s->m_nScore = n.score;
    s->m_nPendingScore = n.pending;
    s->m_nTimeLeft = n.timeLeft;
    s->m_nDeliverySeconds = n.deliverySeconds;
    s->m_bDeliveryCountdown = n.countdown;
    s->m_fLastDistance = n.lastDistance;
}

// One drawn frame: its pixels and the state the display left.
struct Drawn {
    std::vector<unsigned char> px;
    HudState state;
};

// A state of the display: what it sets on the display and the scene.
struct HudCase {
    const char* name;
    std::function<void(CHud*, CPlayScene*)> set;
};

}   // namespace

class CityHud : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(qxt_LinkDemoTree(QX_DEMO_TREE)) << "no demonstration tree at " << QX_DEMO_TREE;
        MakeProgramObjects(SERVICES_ENGINE);
        MakeScene(false);
        RideUnderWay();
    }

    void TearDown() override
    {
        qx_SetBatchedDrawing(1);
        PlayTest::TearDown();
    }

    // Stage 1 from its first start point on the autopilot until the rider
    // is under way, and some frames on, so the world, the traffic and the
    // people are those of a frame of play.
    void RideUnderWay()
    {
        g_pPlayScene->StartStage1();
        g_pWorld->SetupStartAt(0);
        g_pPlayScene->m_bIntroWalk = 0;
        g_pPlayScene->m_bTimeCountdown = 1;
        g_pPlayer->UnlockInput();
        int after = -1;
        for (int f = 0; f < kLeadInMax + kLeadOut && after < kLeadOut; f++) {
            RideOn(1);
            if (after >= 0 || g_pPlayScene->m_fLastDistance > kUnderWay) after++;
        }
        ASSERT_GE(after, kLeadOut) << "the rider never got under way";
        g_pHud->Reset();
        g_pHud->m_bStartMessage = 0;
        m_numbers = TakeNumbers();
    }

    // Frames of play on the autopilot, 16 ms apart.
    void RideOn(int frames)
    {
        const int map = static_cast<int>(g_pWorld->m_nCurrentMap);
        for (int f = 0; f < frames; f++, m_clock += 16) {
            const qxt_HisRecord r = qxd_AutopilotSample(m_pilot, map, false, m_sample++);
            g_bLAccelDif = r.lDif;
            g_bLAccel = r.lStep;
            g_bRAccelDif = r.rDif;
            g_bRAccel = r.rStep;
            g_bHandle = r.handle;
            g_bBrake = r.brake;
            qxu_LoopStart();
            g_pPlayScene->UpdatePlay(m_clock);
            qxu_LoopEnd(m_dc);
        }
    }

    // An order whose destination lies ahead of the rider within the
    // mini-map's window, its delivery started and carried.
    void Deliver(CPlayScene* s, float dx, float dy)
    {
        g_pDeliveryQueue->Reset();
        DeliveryOrder_t o;
        o.receiver = 1;
        o.destination = CQXVector(g_vPlayerPos.x + dx, g_vPlayerPos.y + dy, 0.0f);
        o.value = 1234.5f;
        o.side = 0;
        o.senderPicture = 1;
        g_pDeliveryQueue->Push(o);
        s->StartDelivery();
        g_pPlayer->m_nDeliveryState = PLAYER_CARRYING;
    }

    // The frame's world, cars and people under its camera, then the
    // display at t with batched drawing of the display on or off.
    Drawn DrawFrame(bool batched, uint32_t t)
    {
        const CQXVector eye = g_vCameraEye;
        g_vCameraEye.z -= g_vCameraOffset.z;   // the world adds it as it draws
        qxu_LoopStart();
        qxu_LookAt(g_vCameraEye.x, g_vCameraEye.y, g_vCameraEye.z, g_vCameraTarget.x, g_vCameraTarget.y,
                   g_vCameraTarget.z, 0.0, 0.0, 1.0);
        g_pWorld->Draw();
        g_pTraffic->DrawRows();
        g_pPeople->DrawRows();
        g_vCameraEye = eye;
        if (m_offState) {
            glDisable(GL_CULL_FACE);
            glDisable(GL_TEXTURE_2D);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
            glEnable(GL_LIGHTING);
        }
        qx_SetBatchedDrawing(batched ? 1 : 0);
        g_pHud->DrawAll(t);
        qx_SetBatchedDrawing(1);
        Drawn d;
        d.state = ReadHudState();
        d.px = ReadFrame();
        return d;
    }

    // The display of case c drawn picture by picture, in one run and
    // picture by picture again, from the same words each time.
    void Compare(const HudCase& c, const std::vector<unsigned char>* plain)
    {
        SCOPED_TRACE(c.name);
        g_pHud->Reset();
        g_pHud->m_bStartMessage = 0;
        g_pDeliveryQueue->Reset();
        g_pPlayer->m_nDeliveryState = 0;
        PutNumbers(m_numbers);
        c.set(g_pHud, g_pPlayScene);
        const HudWords words = TakeWords(g_pHud);
        const SceneNumbers numbers = TakeNumbers();
        const int rider = g_pPlayer->m_nDeliveryState;
        Drawn d[3];
        for (int k = 0; k < 3; k++) {
            PutWords(g_pHud, words);
            PutNumbers(numbers);
            g_pPlayer->m_nDeliveryState = rider;
            m_clock += kApart;
            d[k] = DrawFrame(k == 1, m_clock);
        }
        ExpectSame(d[0].px, d[1].px, "one by one and in a run");
        ExpectSame(d[2].px, d[1].px, "one by one again and in a run");
        EXPECT_EQ(d[0].state.Diff(d[1].state), "");
        EXPECT_EQ(d[2].state.Diff(d[1].state), "");
        if (plain != nullptr) {
            EXPECT_NE(d[0].px, *plain) << "the state shows nothing of its own";
        }
        m_last = d[1].px;
    }

    static void ExpectSame(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, const char* what)
    {
        size_t differ = 0, firstAt = 0;
        for (size_t k = 0; k < a.size(); k += 4)
            if (std::memcmp(&a[k], &b[k], 4) != 0 && differ++ == 0) firstAt = k / 4;
        EXPECT_EQ(differ, 0u) << what << ": " << differ << " pixels differ, the first at (" << firstAt % 640 << ", "
                              << firstAt / 640 << ")";
    }

    // The plain display (score, time and speed) and then each case.
    void CompareAll(const std::vector<HudCase>& cases)
    {
        Compare({"plain", [](CHud*, CPlayScene*) {}}, nullptr);
        const std::vector<unsigned char> plain = m_last;
        for (const HudCase& c : cases) Compare(c, &plain);
    }

    // The display's states of the tests.
    std::vector<HudCase> PanelCases();
    std::vector<HudCase> GiftCases();
    std::vector<HudCase> SignCases();

    uint32_t m_clock = 100000;
    qxd_Autopilot m_pilot;
    uint32_t m_sample = 0;
    // The display meets culling and 2D texturing off, the texture
    // environment replacing and lighting on (as a world drawn otherwise
    // might leave them), not as the pictures' drawing leaves them.
    bool m_offState = false;
    SceneNumbers m_numbers{};
    std::vector<unsigned char> m_last;
};


std::vector<HudCase> CityHud::PanelCases()
{
    return {
        {"score and value panels",
         [](CHud* h, CPlayScene* s) {
             s->m_nScore = 7654321;
             s->m_nPendingScore = 123456;
             h->m_bValueHidden = 0;
             h->m_pValuePanel->m_uiCurFrame = 16;
         }},
        {"score burst",
         [](CHud* h, CPlayScene*) {
             h->m_bScoreBurst = 1;
             h->m_nBurstCount = 6;
             for (uint32_t i = 0; i < 6; i++) h->m_nBurstFrame[i] = 2 * i + 1;
         }},
        {"speed bar slow", [](CHud*, CPlayScene* s) { s->m_fLastDistance = 0.12f; }},
        {"speed bar half", [](CHud*, CPlayScene* s) { s->m_fLastDistance = 0.5f; }},
        {"speed bar full", [](CHud*, CPlayScene* s) { s->m_fLastDistance = 1.5f; }},
        {"bonus and delivery seconds",
         [](CHud* h, CPlayScene* s) {
             h->m_nBonusSeconds = 5;
             s->m_bDeliveryCountdown = 1;
             s->m_nDeliverySeconds = 23;
         }},
    };
}

std::vector<HudCase> CityHud::GiftCases()
{
    struct Phase {
        const char* name;
        uint32_t phase, frame;
    };
    static const Phase phases[] = {
        {"gift in", HUD_GIFT_IN, 6},
        {"gift waits", HUD_GIFT_WAIT, 14},
        {"gift shown", HUD_GIFT_SHOW, 30},
        {"gift with distance", HUD_GIFT_DISTANCE, 47},
        {"gift failed", HUD_GIFT_FAILED, 60},
        {"gift done", HUD_GIFT_DONE, 90},
    };
    std::vector<HudCase> cases;
    for (const Phase& p : phases) {
        cases.push_back({p.name, [this, p](CHud* h, CPlayScene* s) {
                             Deliver(s, 600.0f, 900.0f);
                             h->m_nArrowMode = HUD_ARROW_OFF;
                             h->m_nGiftPhase = p.phase;
                             h->m_nGiftFrame = p.frame;
                         }});
    }
    return cases;
}

std::vector<HudCase> CityHud::SignCases()
{
    return {
        {"arrow far with the mini-map",
         [this](CHud* h, CPlayScene* s) {
             Deliver(s, 1200.0f, 900.0f);
             h->m_nMarkState = 0;
         }},
        {"arrow with its mark at the destination",
         [this](CHud* h, CPlayScene* s) {
             Deliver(s, 40.0f, 120.0f);
             h->m_nMarkState = 3;
             h->m_nMarkFrame = 60;
             h->m_nArrowMode = HUD_ARROW_NEAR;
             h->m_nArrowFrame = 9;
         }},
        {"wrong way and hurry-up",
         [this](CHud* h, CPlayScene* s) {
             Deliver(s, 700.0f, 500.0f);
             const float dd = GetDestinationDistance();
             h->m_fLastDistance = dd - 1.0f;
             h->m_fApproachDistance = dd - 300.0f;
             h->m_bWrongWayVoice = 1;
             h->m_nWrongWayVoiceSlot = 0;
             s->m_bDeliveryCountdown = 1;
             s->m_nDeliverySeconds = 10;
         }},
        {"start message",
         [](CHud* h, CPlayScene*) {
             h->m_bStartMessage = 1;
             h->m_pInfo->m_uiCurFrame = 12;
         }},
        {"mission",
         [](CHud* h, CPlayScene*) {
             h->m_nMission = 1;
             h->m_pMissionPic->m_uiCurFrame = 8;
         }},
        {"exclamation",
         [](CHud* h, CPlayScene*) {
             h->m_nExclamation = 0;
             h->m_pExclamationPic->m_uiCurFrame = 5;
         }},
    };
}

TEST_F(CityHud, PanelsBurstAndSpeedBarDrawTheSameInOneRun)
{
    CompareAll(PanelCases());
}

TEST_F(CityHud, GiftPhasesDrawTheSameInOneRun)
{
    CompareAll(GiftCases());
}

TEST_F(CityHud, ArrowSignsAndMiniMapDrawTheSameInOneRun)
{
    CompareAll(SignCases());
}

// What the pictures' drawing changes of culling, texturing and the texture
// environment is put back for the texts and pictures after them, and the
// run draws unlit as each picture does alone.
TEST_F(CityHud, EveryStateDrawsTheSameOverAnotherWorldState)
{
    m_offState = true;
    std::vector<HudCase> cases = PanelCases();
    for (const std::vector<HudCase>& more : {GiftCases(), SignCases()})
        cases.insert(cases.end(), more.begin(), more.end());
    CompareAll(cases);
}

// ---- the mini-map read as a player reads it ---------------------------------------

namespace {

// The mini-map's window on the screen (from the lower-left corner) and its
// centre, where the rider's dart is drawn; 13 world units to a pixel; the
// stage 1 map image starts 3200 up.
const int kWindowX = 510, kWindowY = 135, kWindowW = 120, kWindowH = 200;
const float kCentreX = 570.0f, kCentreY = 235.0f;
const float kUnitsPerPixel = 13.0f;
const float kStage1Offset = 3200.0f;

bool IsDart(const unsigned char* p)
{
    return p[0] > 170 && p[1] > 130 && p[2] < 110;
}

bool IsStar(const unsigned char* p)
{
    return p[0] > 150 && p[1] < 100 && p[2] < 100;
}

// A roadway of the map: at half opacity over black its near-white is
// about 125 a channel, the blocks below 30.
bool Bright(const std::vector<unsigned char>& px, int x, int y)
{
    const unsigned char* p = &px[(y * 640 + x) * 4];
    return p[0] + p[1] + p[2] > 3 * 70;
}

// Degrees from a to b, -180 to 180.
float Turn(float a, float b)
{
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

// Where a mark of the mini-map points, read from its pixels as a player
// reads it: from the middle of its colour to its farthest pixel, the tip.
// A mark with one tip has nothing as far out in any other direction:
// offReach is the farthest reach more than 45 degrees off the tip, as a
// share of the tip's.
struct MarkRead {
    int pixels = 0;
    float x = 0.0f, y = 0.0f;   // the middle, from the window's centre (x right, y up)
    float tipAngle = 0.0f;      // degrees, 0 right, 90 up
    float offReach = 0.0f;
};

MarkRead ReadMark(const std::vector<unsigned char>& px, bool (*is)(const unsigned char*))
{
    std::vector<std::pair<int, int>> in;
    for (int y = kWindowY; y < kWindowY + kWindowH; y++)
        for (int x = kWindowX; x < kWindowX + kWindowW; x++)
            if (is(&px[(y * 640 + x) * 4])) in.emplace_back(x, y);
    MarkRead m;
    m.pixels = static_cast<int>(in.size());
    if (in.empty()) return m;
    double sx = 0, sy = 0;
    for (const auto& p : in) {
        sx += p.first;
        sy += p.second;
    }
    const float cx = static_cast<float>(sx / in.size()), cy = static_cast<float>(sy / in.size());
    m.x = cx - kCentreX;
    m.y = cy - kCentreY;
    float tip = -1.0f;
    for (const auto& p : in) {
        const float d = std::hypot(p.first - cx, p.second - cy);
        if (d > tip) {
            tip = d;
            m.tipAngle = std::atan2(p.second - cy, p.first - cx) * 57.29578f;
        }
    }
    for (const auto& p : in) {
        const float a = std::atan2(p.second - cy, p.first - cx) * 57.29578f;
        if (std::fabs(Turn(m.tipAngle, a)) > 45.0f)
            m.offReach = std::max(m.offReach, std::hypot(p.first - cx, p.second - cy) / tip);
    }
    return m;
}

// The way the rider rides at heading h, (sin h, -cos h), as an angle on a
// map whose right is +x and up +y.
float MotionAngle(float h)
{
    return std::atan2(-std::cos(h / 57.29578f), std::sin(h / 57.29578f)) * 57.29578f;
}

}   // namespace

class CityMiniMap : public CityHud {
protected:
    // The display over a black frame with only the mini-map in its window:
    // an order carried whose destination lies (dx, dy) from the rider, the
    // rider at heading h (put back after). No other element is on.
    std::vector<unsigned char> DrawMiniMap(float h, float dx, float dy)
    {
        g_pHud->Reset();
        g_pHud->m_bStartMessage = 0;
        Deliver(g_pPlayScene, dx, dy);
        g_pHud->m_nArrowMode = HUD_ARROW_OFF;
        g_pHud->m_nGiftPhase = HUD_GIFT_OFF;
        g_pHud->m_fLastDistance = g_pHud->m_fApproachDistance = 1e9f;   // no wrong way
        const float heading = g_fHeading;
        g_fHeading = h;
        m_clock += kApart;
        qxu_LoopStart();
        float clear[4];
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearColor(clear[0], clear[1], clear[2], clear[3]);
        g_pHud->DrawAll(m_clock);
        std::vector<unsigned char> px = ReadFrame();
        g_fHeading = heading;
        // Back to riding with nothing carried.
        g_pDeliveryQueue->Reset();
        g_pPlayer->m_nDeliveryState = 0;
        g_pPlayScene->m_bDeliveryCountdown = 0;
        return px;
    }
};

// The dart at the window's centre has one tip, and it points the way the
// rider rides: (sin h, -cos h) for heading h, on the map's right +x and up
// +y. The destination far off leaves the window to the dart.
TEST_F(CityMiniMap, TheDartPointsTheWayTheRiderRides)
{
    for (const float h : {0.0f, 90.0f, 180.0f, 270.0f, 36.6f, 143.9f, 225.0f, 343.9f}) {
        SCOPED_TRACE("heading " + std::to_string(h));
        const MarkRead dart = ReadMark(DrawMiniMap(h, 5000.0f, 5000.0f), IsDart);
        ASSERT_GT(dart.pixels, 60) << "no dart";
        EXPECT_LT(std::hypot(dart.x, dart.y), 6.0f) << "the dart is not at the window's centre";
        EXPECT_NEAR(Turn(MotionAngle(h), dart.tipAngle), 0.0f, 10.0f)
            << "the dart points at " << dart.tipAngle << " degrees, the rider rides at " << MotionAngle(h);
        EXPECT_LT(dart.offReach, 0.85f) << "the dart reaches as far off its tip";
    }
}

// The destination's star sits where the destination lies from the rider,
// 13 world units to a pixel: east to the right, north up, whatever way the
// rider heads.
TEST_F(CityMiniMap, TheStarSitsWhereTheDestinationLies)
{
    const struct {
        const char* name;
        float dx, dy, h;
    } cases[] = {
        {"east", 520.0f, 0.0f, 0.0f},
        {"north", 0.0f, 780.0f, 90.0f},
        {"west", -520.0f, 0.0f, 180.0f},
        {"south", 0.0f, -780.0f, 270.0f},
        {"north-east", 390.0f, 650.0f, 36.6f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MarkRead star = ReadMark(DrawMiniMap(c.h, c.dx, c.dy), IsStar);
        ASSERT_GT(star.pixels, 30) << "no star";
        EXPECT_NEAR(star.x, c.dx / kUnitsPerPixel, 2.0f);
        EXPECT_NEAR(star.y, c.dy / kUnitsPerPixel, 2.0f);
    }
}

// Ridden a few seconds down the streets of stage 1, the map under the
// window is the city around the rider (its roadways bright, its blocks
// dark, pixel by pixel against the city's layout), the rider rides the way
// (sin h, -cos h) its heading says, and the dart points along the street
// it rides: the map's roadway runs on ahead of the dart's tip.
TEST_F(CityMiniMap, RiddenDownAStreetTheDartRunsAlongTheMapsStreet)
{
    const int map = static_cast<int>(g_pWorld->m_nCurrentMap);
    ASSERT_EQ(map, 1) << "stage 1 rides map 1, the map image's city";
    const std::vector<qxd_Building> buildings = qxd_CityBuildings(map);
    int straight = 0;
    for (int leg = 0; leg < 8; leg++) {
        const CQXVector from = g_vPlayerPos;
        const float h0 = g_fHeading;
        RideOn(30);
        const float dx = g_vPlayerPos.x - from.x, dy = g_vPlayerPos.y - from.y;
        if (std::fabs(Turn(h0, g_fHeading)) > 2.0f || std::hypot(dx, dy) < 20.0f) continue;   // turning
        straight++;
        SCOPED_TRACE("leg " + std::to_string(leg) + " at (" + std::to_string(g_vPlayerPos.x) + ", " +
                     std::to_string(g_vPlayerPos.y) + ") heading " + std::to_string(g_fHeading));
        const float ridden = std::atan2(dy, dx) * 57.29578f;
        EXPECT_NEAR(Turn(MotionAngle(g_fHeading), ridden), 0.0f, 3.0f) << "the heading is not the way ridden";
        EXPECT_TRUE(qxd_OnRoadway(map, g_vPlayerPos.x, g_vPlayerPos.y)) << "the ride left the roadway";

        const std::vector<unsigned char> px = DrawMiniMap(g_fHeading, 5000.0f, 5000.0f);
        const MarkRead dart = ReadMark(px, IsDart);
        EXPECT_NEAR(Turn(ridden, dart.tipAngle), 0.0f, 10.0f) << "the dart points off the way ridden";

        // The map against the city, away from the dart: a pixel a pixel or
        // more inside a roadway must be bright, one inside a block dark.
        int agree = 0, compared = 0;
        for (int y = kWindowY + 8; y < kWindowY + kWindowH - 8; y++)
            for (int x = kWindowX + 8; x < kWindowX + kWindowW - 8; x++) {
                const float u = x + 0.5f - kCentreX, v = y + 0.5f - kCentreY;
                if (std::hypot(u, v) < 28.0f) continue;
                const float wx = g_vPlayerPos.x + u * kUnitsPerPixel, wy = g_vPlayerPos.y + v * kUnitsPerPixel;
                if (wx < 0.0f || wx > 5500.0f || wy < kStage1Offset || wy > kStage1Offset + 3400.0f) continue;
                const float e = kUnitsPerPixel;
                const bool road = qxd_OnRoadway(map, wx, wy) && qxd_OnRoadway(map, wx - e, wy) &&
                                  qxd_OnRoadway(map, wx + e, wy) && qxd_OnRoadway(map, wx, wy - e) &&
                                  qxd_OnRoadway(map, wx, wy + e);
                if (!road && !qxd_InBuilding(buildings, wx, wy, 20.0f)) continue;
                compared++;
                agree += Bright(px, x, y) == road;
            }
        ASSERT_GT(compared, 2000);
        EXPECT_GT(static_cast<float>(agree) / compared, 0.97f) << agree << " of " << compared << " pixels agree";

        // The roadway ahead of the tip, on the image, along the dart (a
        // pixel to either side of the line will do: the rider keeps to a
        // lane of the street).
        int ahead = 0, bright = 0;
        for (float r = 28.0f; r <= 44.0f; r += 1.0f) {   // past the dart's outline
            const float x = kCentreX + r * std::cos(dart.tipAngle / 57.29578f);
            const float y = kCentreY + r * std::sin(dart.tipAngle / 57.29578f);
            if (g_vPlayerPos.y + (y - kCentreY) * kUnitsPerPixel > kStage1Offset + 3400.0f) break;   // past the image
            ahead++;
            bool near = false;
            for (int j = -1; j <= 1 && !near; j++)
                for (int i = -1; i <= 1 && !near; i++) near = Bright(px, static_cast<int>(x) + i, static_cast<int>(y) + j);
            bright += near;
        }
        EXPECT_GE(bright, ahead * 4 / 5) << "the map's street does not run on ahead of the dart";
    }
    EXPECT_GE(straight, 3) << "too few straight legs";
}
