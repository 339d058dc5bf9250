// Tests of the head-up display, frame by frame with given times on the real
// GL context: the texts it draws (read back from feedback mode), the frames
// and skins of its pictures, its timed elements and sounds, the requests
// the play scene writes into its words, and the screens the play scene
// asks for (continue, game over, how-to panels).
#include "PlayObjectsFixture.h"

#include "QXEffDraw2D.h"

#include <gtest/gtest.h>

namespace {

class HudTest : public PlayObjectsTest {
protected:
    void SetUp() override
    {
        PlayObjectsTest::SetUp();
        if (HasFatalFailure()) return;
        OpenSounds({13, 15, 24, 25, 26, 354});
        MakeObjects();
        s = g_pPlayScene;
        s->StartStage1();
        h = g_pHud;
        ASSERT_NE(h, nullptr);
        h->m_bStartMessage = 0;
        g_vPlayerPos = CQXVector(0.0f, 0.0f, 0.0f);
    }

    // One DrawAll at m_now; the clock moves on by m_step.
    void Frame()
    {
        h->DrawAll(m_now);
        m_now += m_step;
    }

    // The texts of one DrawAll in font.
    std::vector<qxt_FontText> FrameTexts(CQXFontEx* font)
    {
        std::vector<qxt_FeedbackItem> items = Feedback([&] { Frame(); });
        return qxt_FontTexts(items, *font);
    }

    // An order at (x, y) pushed and its delivery started by the play scene.
    void Deliver(float x, float y, float value = 2500.5f)
    {
        DeliveryOrder_t o;
        o.receiver = 1;
        o.destination = CQXVector(x, y, 0.0f);
        o.value = value;
        o.side = 1;
        o.senderPicture = 2;
        g_pDeliveryQueue->Push(o);
        s->StartDelivery();
        g_pPlayer->m_nDeliveryState = PLAYER_CARRYING;
    }

    static void ExpectText(const std::vector<qxt_FontText>& texts, int x, int y, const std::string& text, int width,
                           float r, float g, float b)
    {
        const qxt_FontText* t = qxt_FontTextAt(texts, x, y);
        ASSERT_NE(t, nullptr) << text << " at " << x << ", " << y;
        EXPECT_EQ(t->text, text);
        EXPECT_EQ(t->width, width) << text;
        EXPECT_NEAR(t->r, r, 1e-3) << text;
        EXPECT_NEAR(t->g, g, 1e-3) << text;
        EXPECT_NEAR(t->b, b, 1e-3) << text;
    }

    CPlayScene* s = nullptr;
    CHud* h = nullptr;
};

}   // namespace

// Reset puts every element at its start.
TEST_F(HudTest, ResetStartsEveryElement)
{
    h->m_nMission = 1;
    h->m_nArrowMode = 3;
    h->m_nContinueCount = 4;
    h->Reset();
    EXPECT_EQ(h->m_bValueHidden, 1u);
    EXPECT_EQ(h->m_bStartMessage, 1u);
    EXPECT_EQ(h->m_nMission, -1);
    EXPECT_EQ(h->m_nExclamation, -1);
    EXPECT_EQ(h->m_nArrowMode, 0u);
    EXPECT_EQ(h->m_nMarkFrame, 20u);
    EXPECT_FLOAT_EQ(h->m_fArrowR, 1.0f);
    EXPECT_FLOAT_EQ(h->m_fArrowG, 1.0f);
    EXPECT_FLOAT_EQ(h->m_fArrowB, 0.0f);
    EXPECT_EQ(h->m_nContinueCount, 15);
    EXPECT_EQ(h->m_nContinuePhase, 0u);
    EXPECT_EQ(h->m_nGiftPhase, 0u);
}

// The score in three groups, the carried value on the value panel, whose
// frame runs up while a delivery is carried and down when it is hidden;
// frames past the panel's offset table keep its last offset.
TEST_F(HudTest, ScoreAndCarriedValue)
{
    s->m_nScore = 1234567;
    Deliver(5000, 0);   // value 2500.5: 250050 pending
    ASSERT_EQ(s->m_nPendingScore, 250050);
    EXPECT_EQ(h->m_bValueHidden, 0u);
    const float blue[3] = {0.125f, 0.3945f, 0.9922f};

    std::vector<qxt_FontText> t = FrameTexts(g_pFontNum);   // panel frame 1: y = 64 - 9.3924 -> 54
    EXPECT_EQ(h->m_pValuePanel->m_uiCurFrame, 1u);
    ExpectText(t, 58, 416, "012", 22, 1, 0, 0);
    ExpectText(t, 137, 416, "345", 22, 1, 0, 0);
    ExpectText(t, 215, 420, "67", 15, 1, 0, 0);
    ExpectText(t, 79, 54 + 362, "2500", 17, blue[0], blue[1], blue[2]);
    ExpectText(t, 164, 54 + 365, "50", 12, blue[0], blue[1], blue[2]);

    for (int i = 0; i < 11; i++) Frame();
    t = FrameTexts(g_pFontNum);   // frame 13: 64 - 28.1306 -> 35
    EXPECT_EQ(h->m_pValuePanel->m_uiCurFrame, 13u);
    ExpectText(t, 79, 35 + 362, "2500", 17, blue[0], blue[1], blue[2]);

    for (int i = 0; i < 40; i++) Frame();
    EXPECT_EQ(h->m_pValuePanel->m_uiCurFrame, 40u);   // its last frame, past the table
    t = FrameTexts(g_pFontNum);                       // offset of frame 28: 64 - 63.7042 -> 0
    ExpectText(t, 79, 362, "2500", 17, blue[0], blue[1], blue[2]);
    ExpectText(t, 164, 365, "50", 12, blue[0], blue[1], blue[2]);

    h->m_bValueHidden = 1;
    Frame();
    Frame();
    EXPECT_EQ(h->m_pValuePanel->m_uiCurFrame, 38u);
}

// Time left, the gear stepping every 120 ms and looping, the speed bar and
// speed from the distance of the last frame.
TEST_F(HudTest, TimeAndSpeed)
{
    s->m_nTimeLeft = 75;
    s->m_fLastDistance = 1.5f;
    std::vector<qxt_FeedbackItem> items = Feedback([&] { Frame(); });
    ExpectText(qxt_FontTexts(items, *g_pFontNum), 480, 395, "075", 57, 1.0f, 0.8471f, 0.1294f);
    const std::vector<qxt_FontText> digits = qxt_FontTexts(items, *g_pFontDigit);
    ExpectText(digits, 50, 28, "060", 16, 1, 1, 1);
    EXPECT_EQ(qxt_FontTextAt(digits, 50, 28)->height, 32);
    EXPECT_EQ(h->m_pSpeedBar->m_uiCurFrame, 50u);   // 90 capped at its last frame
    s->m_fLastDistance = 0.5f;
    Frame();
    EXPECT_EQ(h->m_pSpeedBar->m_uiCurFrame, 30u);
    EXPECT_EQ(PicturesOfSize(items, 23), (std::vector<std::pair<float, float>>{{545.0f, 422.0f}}));

    const uint32_t gear = h->m_pGear->m_uiCurFrame;
    m_step = 60;
    Frame();
    Frame();
    Frame();   // 120 ms after the last step
    EXPECT_EQ(h->m_pGear->m_uiCurFrame, (gear + 1) % 4);
    m_step = 120;
    for (int i = 0; i < 5; i++) Frame();                   // the first comes 60 ms after the last step
    EXPECT_EQ(h->m_pGear->m_uiCurFrame, (gear + 1) % 4);   // four steps of a 0..3 loop
}

// The delivery seconds show while the countdown runs; the hurry-up sign
// comes with sound 13 at 15, 10 and 5 seconds for three loops of its
// picture, once per mark; a stopped countdown stops it.
TEST_F(HudTest, DeliverySecondsAndHurryUp)
{
    Deliver(5000, 0);
    s->m_nDeliverySeconds = 16;
    ExpectText(FrameTexts(g_pFontNum), 360, 335, "16", 30, 0, 1, 0);
    EXPECT_EQ(h->m_bHurryUp, 0u);

    s->m_nDeliverySeconds = 15;
    std::vector<qxt_FeedbackItem> items = Feedback([&] { Frame(); });
    EXPECT_EQ(h->m_bHurryUp, 1u);
    EXPECT_EQ(g_pSound->isPlaySound(13), 1);
    EXPECT_EQ(PicturesOfSize(items, 48).size(), 1u);
    // Three loops of frames 0..4, then off, and not again at 15.
    int frames = 1;
    while (h->m_bHurryUp == 1 && frames < 100) {
        Frame();
        frames++;
    }
    EXPECT_EQ(frames, 15);
    g_pSound->stopSound(13);
    for (int i = 0; i < 20; i++) Frame();
    EXPECT_EQ(h->m_bHurryUp, 0u);
    EXPECT_EQ(g_pSound->isPlaySound(13), 0);
    s->m_nDeliverySeconds = 10;
    Frame();
    EXPECT_EQ(h->m_bHurryUp, 1u);
    EXPECT_EQ(g_pSound->isPlaySound(13), 1);

    s->m_bDeliveryCountdown = 0;
    items = Feedback([&] { Frame(); });
    EXPECT_EQ(h->m_bHurryUp, 0u);
    EXPECT_EQ(g_pSound->isPlaySound(13), 0);
    EXPECT_TRUE(PicturesOfSize(items, 48).empty());
    EXPECT_EQ(qxt_FontTextAt(qxt_FontTexts(items, *g_pFontNum), 360, 335), nullptr);

    // A new delivery may bring it at 15 again.
    Deliver(5000, 0);
    s->m_nDeliverySeconds = 15;
    Frame();
    EXPECT_EQ(h->m_bHurryUp, 1u);
}

// The arrow's colour mode follows the distance, and fewer than 6 delivery
// seconds turn it red whatever the distance; its colour steps by 0.01.
TEST_F(HudTest, ArrowColourByDistanceAndTime)
{
    Deliver(2000, 0);
    EXPECT_EQ(h->m_nArrowMode, 1u);
    s->m_nDeliverySeconds = 30;
    struct Case {
        float distance;
        int32_t seconds;
        uint32_t mode;
    };
    const Case cases[] = {{2000, 30, 1}, {1400, 30, 1}, {900, 30, 2}, {700, 30, 3}, {2000, 30, 3}, {2000, 5, 4}, {100, 5, 4}, {1200, 6, 1}};
    for (const Case& c : cases) {
        g_pDeliveryQueue->GetCurrentOrder()->destination = CQXVector(c.distance, 0, 0);
        s->m_nDeliverySeconds = c.seconds;
        Frame();
        EXPECT_EQ(h->m_nArrowMode, c.mode) << c.distance << " " << c.seconds;
    }
    h->m_fArrowR = 0.5f;
    h->m_fArrowG = 0.5f;
    h->m_nArrowFrame = 20;
    s->m_nDeliverySeconds = 3;
    Frame();
    Frame();
    EXPECT_NEAR(h->m_fArrowR, 0.52f, 1e-4);
    EXPECT_NEAR(h->m_fArrowG, 0.48f, 1e-4);
    EXPECT_EQ(h->m_nArrowFrame, 0u);   // 20, 21, then back to 0
    for (int i = 0; i < 60; i++) Frame();
    EXPECT_FLOAT_EQ(h->m_fArrowR, 1.0f);
    EXPECT_FLOAT_EQ(h->m_fArrowG, 0.0f);
    EXPECT_FLOAT_EQ(h->m_fArrowB, 0.0f);

    // The target mark: near the destination it circles the rider three
    // times (frames 21..40), then marks the destination from frame 30.
    h->ResetArrow();
    h->m_nArrowMode = 1;
    g_pDeliveryQueue->GetCurrentOrder()->destination = CQXVector(200, 0, 0);
    m_step = 33;
    m_now += 100;   // the mark's last step (of the cases above) well past
    Frame();
    EXPECT_EQ(h->m_nMarkState, 1u);
    EXPECT_EQ(h->m_nMarkFrame, 21u);   // from the reset's 20
    int frames = 0;
    while (h->m_nMarkState == 1 && frames < 500) {
        Frame();
        frames++;
    }
    EXPECT_EQ(h->m_nMarkState, 2u);
    EXPECT_EQ(frames, 20 + 2 * 20);   // to 40, two loops of 21..40, then the third loop
    EXPECT_EQ(h->m_nMarkFrame, 30u);
    m_step = 42;
    for (int i = 0; i < 23; i++) Frame();   // 31..51 and past it (the first is 33 ms on)
    EXPECT_EQ(h->m_nMarkState, 3u);
    m_step = 33;
    for (int i = 0; i < 24; i++) Frame();
    EXPECT_EQ(h->m_nMarkState, 3u);
    EXPECT_GE(h->m_nMarkFrame, 51u);
    EXPECT_LE(h->m_nMarkFrame, 75u);
    ResetHudArrow();
    EXPECT_EQ(h->m_nArrowMode, 0u);
}

// The gift picture of the current order (its side's model, the sender's
// skin) runs by its phase; the distance shows while its frame is 43..53.
TEST_F(HudTest, GiftPictureByPhase)
{
    Deliver(321.7f, 0);
    m_step = 21;
    SetHudGiftPhase(1);
    for (int i = 0; i < 15; i++) Frame();
    EXPECT_EQ(h->m_nGiftFrame, 10u);
    h->m_nGiftPhase = 2;
    for (int i = 0; i < 11; i++) Frame();
    EXPECT_EQ(h->m_nGiftFrame, 10u);   // 11..20, then back to 10
    h->m_nGiftPhase = 3;
    for (int i = 0; i < 40; i++) Frame();
    EXPECT_EQ(h->m_nGiftFrame, 43u);
    h->m_nGiftPhase = 4;
    std::vector<qxt_FeedbackItem> items = Feedback([&] { Frame(); });
    EXPECT_EQ(h->m_nGiftFrame, 44u);
    EXPECT_EQ(PicturesOfSize(items, 34), (std::vector<std::pair<float, float>>{{320.0f, 240.0f}}));
    EXPECT_EQ(h->m_pGiftRight->m_ucSkinIndex, 2u);
    ExpectText(qxt_FontTexts(items, *g_pFontText), 480, 30, "321m", 20, 1, 1, 1);
    for (int i = 0; i < 10; i++) Frame();
    EXPECT_EQ(h->m_nGiftFrame, 43u);
    h->m_nGiftPhase = 5;
    Frame();
    EXPECT_EQ(h->m_nGiftFrame, 53u);
    items = Feedback([&] { Frame(); });
    EXPECT_TRUE(qxt_FontTexts(items, *g_pFontText).empty());
    int frames = 0;
    while (h->m_nGiftPhase != 0 && frames < 100) {
        Frame();
        frames++;
    }
    EXPECT_EQ(frames, 20);   // 55..73, ending at 74
    EXPECT_EQ(h->m_nGiftFrame, 0u);
    // Without an order nothing is drawn, whatever the phase.
    g_pDeliveryQueue->Reset();
    h->m_nGiftPhase = 4;
    EXPECT_TRUE(PicturesOfSize(Feedback([&] { Frame(); }), 34).empty());
}

// Riding more than 100 units away from the nearest point since the last
// approach shows the wrong-way sign and plays one narration line; coming
// nearer takes the sign away.
TEST_F(HudTest, WrongWaySignAndNarration)
{
    Deliver(1000, 0);
    Frame();
    for (int i = 1; i <= 2; i++) {
        g_vPlayerPos = CQXVector(-60.0f * i, 0, 0);
        Frame();
        EXPECT_EQ(h->m_bWrongWay, 0u) << i;
    }
    g_vPlayerPos = CQXVector(-180, 0, 0);
    std::vector<qxt_FeedbackItem> items = Feedback([&] { Frame(); });
    EXPECT_EQ(h->m_bWrongWay, 1u);
    ASSERT_EQ(h->m_bWrongWayVoice, 1u);
    const uint32_t slot = h->m_nWrongWayVoiceSlot;
    EXPECT_TRUE(slot >= 24 && slot <= 26) << slot;
    EXPECT_EQ(g_pSound->isPlaySound(slot), 1);
    EXPECT_EQ(PicturesOfSize(items, 42).size(), 1u);
    g_pSound->stopSound(slot);
    g_vPlayerPos = CQXVector(-240, 0, 0);
    Frame();
    EXPECT_EQ(g_pSound->isPlaySound(slot), 0);   // played once
    g_vPlayerPos = CQXVector(-230, 0, 0);
    items = Feedback([&] { Frame(); });
    EXPECT_EQ(h->m_bWrongWay, 0u);
    EXPECT_EQ(h->m_bWrongWayVoice, 0u);
    EXPECT_TRUE(PicturesOfSize(items, 42).empty());
    // Only while carrying.
    g_pPlayer->m_nDeliveryState = PLAYER_FREE;
    g_vPlayerPos = CQXVector(-900, 0, 0);
    Frame();
    EXPECT_EQ(h->m_bWrongWay, 0u);
}

// The mini-map shows only while the rider carries, in stages 1 and 2; it
// draws its frame image over its window and leaves the viewport as it was.
TEST_F(HudTest, MiniMapOnlyWhileCarryingInTheStages)
{
    const std::vector<int> viewport = {0, 0, 640, 480};
    auto windowQuads = [&]() {
        int n = 0;
        for (const qxt_Quad& q : qxt_FeedbackQuads(Feedback([&] { Frame(); }))) {
            float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
            for (const qxt_FeedbackVertex& v : q.v) {
                x0 = std::fmin(x0, v.x);
                x1 = std::fmax(x1, v.x);
                y0 = std::fmin(y0, v.y);
                y1 = std::fmax(y1, v.y);
            }
            if (std::fabs(x0 - 510) < 0.5f && std::fabs(x1 - 630) < 0.5f && std::fabs(y0 - 135) < 0.5f &&
                std::fabs(y1 - 335) < 0.5f)
                n++;
        }
        return n;
    };
    EXPECT_EQ(windowQuads(), 0);   // carrying nothing
    Deliver(100, 50);
    EXPECT_EQ(windowQuads(), 1);   // stage 1, from the first frame on
    std::vector<int> vp(4);
    glGetIntegerv(GL_VIEWPORT, vp.data());
    EXPECT_EQ(vp, viewport);
    s->m_nStageIndex = PLAYSTAGE_2;
    EXPECT_EQ(windowQuads(), 1);
    s->m_nStageIndex = PLAYSTAGE_HOWTO;
    EXPECT_EQ(windowQuads(), 0);

    // What it draws: the stage's own map image (stage 1 red, stage 2 blue),
    // half transparent, placed by the rider's position (13 world units a
    // pixel; stage 1 measured from y 3200). The frame image, drawn over the
    // whole window, is left out so the map image can be seen.
    const std::string red = [] {
        std::string p;
        for (int i = 0; i < 64; i++) p += std::string("\x00\x00\xff", 3);
        return p;
    }();
    const std::string blue = [] {
        std::string p;
        for (int i = 0; i < 64; i++) p += std::string("\xff\x00\x00", 3);
        return p;
    }();
    WriteFile("gl/minimap/minimap_01.tga", qxt_MakeTGA(8, 8, 24, red));
    WriteFile("gl/minimap/minimap_02.tga", qxt_MakeTGA(8, 8, 24, blue));
    // The play scene made again: its head-up display loads the two images.
    s = MakeScene(false);
    s->StartStage1();
    h = g_pHud;
    ASSERT_NE(h, nullptr);
    Deliver(100, 50);
    h->m_pMapFrame->DeleteTex();
    delete h->m_pMapFrame;
    h->m_pMapFrame = nullptr;
    h->m_bStartMessage = 0;
    struct Case {
        uint32_t stage;
        float x, y;
        bool drawn;
        float x0, y0;   // the image's lower left corner inside the window
        int r, b;       // the colour inside the window, half over black
    } cases[] = {
        {PLAYSTAGE_2, 0.0f, 0.0f, true, 570, 235, 0, 128},
        {PLAYSTAGE_2, 130.0f, 260.0f, true, 560, 215, 0, 128},
        {PLAYSTAGE_1, 0.0f, 3200.0f, true, 570, 235, 128, 0},
        {PLAYSTAGE_1, 130.0f, 3460.0f, true, 560, 215, 128, 0},
        {PLAYSTAGE_1, 0.0f, 0.0f, false, 0, 0, 0, 0},   // the image lies outside the window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " at " << c.x << ", " << c.y);
        s->m_nStageIndex = c.stage;
        g_vPlayerPos = CQXVector(c.x, c.y, 0.0f);
        int images = 0;
        for (const qxt_Quad& q : qxt_FeedbackQuads(Feedback([&] { Frame(); }))) {
            if (std::fabs(q.a() - 0.5f) > 1e-3f) continue;
            float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
            for (const qxt_FeedbackVertex& v : q.v) {
                x0 = std::fmin(x0, v.x);
                x1 = std::fmax(x1, v.x);
                y0 = std::fmin(y0, v.y);
                y1 = std::fmax(y1, v.y);
            }
            images++;
            EXPECT_NEAR(x0, c.x0, 0.5f);
            EXPECT_NEAR(y0, c.y0, 0.5f);
            EXPECT_NEAR(x1, 630.0f, 0.5f);   // cut at the window's edges
            EXPECT_NEAR(y1, 335.0f, 0.5f);
        }
        EXPECT_EQ(images, c.drawn ? 1 : 0);
        if (!c.drawn) continue;
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_BLEND);   // as the game runs
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        Frame();
        glDisable(GL_BLEND);
        const qxt_Pixel px = qxt_ReadPixel(600, 300);
        EXPECT_NEAR(px.r, c.r, 3);
        EXPECT_NEAR(px.g, 0, 3);
        EXPECT_NEAR(px.b, c.b, 3);
    }
}

// The bonus seconds show as "+n" and go after more than three seconds;
// mission and exclamation pictures show their skin until they run out.
TEST_F(HudTest, BonusMissionAndExclamation)
{
    g_pHud->m_nBonusSeconds = 10;
    g_pHud->m_nMission = 1;
    SetHudExclamation(1);
    m_step = 500;
    std::vector<qxt_FeedbackItem> items = Feedback([&] { Frame(); });
    ExpectText(qxt_FontTexts(items, *g_pFontText), 400, 340, "+10", 35, 1, 0, 0);
    EXPECT_EQ(h->m_pMissionPic->m_ucSkinIndex, 1u);
    EXPECT_EQ(h->m_pExclamationPic->m_ucSkinIndex, 1u);
    EXPECT_EQ(PicturesOfSize(items, 46).size(), 1u);
    EXPECT_EQ(PicturesOfSize(items, 44).size(), 1u);
    int frames = 1;
    while (h->m_nBonusSeconds != 0 && frames < 100) {
        Frame();
        frames++;
    }
    EXPECT_GE(frames, 7);
    EXPECT_LE(frames, 9);
    EXPECT_EQ(h->m_nMission, -1);   // 6 steps of more than 48 ms
    EXPECT_EQ(h->m_nExclamation, -1);
    EXPECT_EQ(h->m_pMissionPic->m_uiCurFrame, 0u);
}

// The stage-start message shows the intro-language skin until it runs out.
TEST_F(HudTest, StartMessageInTheIntroLanguage)
{
    g_pConfig->GetSettings()->introLanguage = 2;
    h->Reset();
    int frames = 0;
    while (h->m_bStartMessage != 0 && frames < 100) {
        Frame();
        frames++;
    }
    EXPECT_EQ(frames, 7);
    EXPECT_EQ(h->m_pInfo->m_ucSkinIndex, 2u);
    EXPECT_EQ(h->m_pInfo->m_uiCurFrame, 0u);
    h->Reset();
    g_pHud->m_bStartMessage = 0;
    EXPECT_TRUE(PicturesOfSize(Feedback([&] { Frame(); }), 40).empty());
}

// The continue countdown starts at 15, loses a second each second and at
// each select press (sound 354), starts again at 15 on a coin, changes
// colour at 11 and at 6, and after 0 the picture runs out.
TEST_F(HudTest, ContinueCountdown)
{
    h->ResetContinue();
    m_step = 21;
    std::vector<qxt_FontText> t = qxt_FontTexts(Feedback([&] { h->DrawContinue(m_now); m_now += m_step; }),
                                                *g_pFontNum);
    ExpectText(t, 280, 150, "15", 40, 0, 1, 0);
    while (h->m_nContinuePhase == 0) {
        h->DrawContinue(m_now);
        m_now += m_step;
    }
    // The first counting frame takes its second (the second timer is older).
    h->DrawContinue(m_now);
    m_now += m_step;
    EXPECT_EQ(h->m_nContinueCount, 14);
    qxp_SarrikRunScript({SarrikInput_t(), {}});
    std::vector<SarrikInput_t> presses;
    for (int i = 0; i < 3; i++) {
        SarrikInput_t p;
        p.buttons = i % 2 == 0 ? SARRIK_KEY_LSELECT : SARRIK_KEY_RSELECT;
        presses.push_back(p);
        presses.push_back(SarrikInput_t());
    }
    qxp_SarrikRunScript(presses);
    for (int i = 0; i < 6; i++) {
        g_pSound->stopSound(354);
        g_pIO->update();
        h->DrawContinue(m_now);
        m_now += m_step;
        if (i % 2 == 0) {
            EXPECT_EQ(g_pSound->isPlaySound(354), 1) << i;
        }
    }
    EXPECT_EQ(h->m_nContinueCount, 11);
    t = qxt_FontTexts(Feedback([&] { h->DrawContinue(m_now); m_now += m_step; }), *g_pFontNum);
    ExpectText(t, 280, 150, "11", 40, 1, 1, 0);

    m_flow.coinSeen = 1;
    h->DrawContinue(m_now);
    m_now += m_step;
    m_flow.coinSeen = 0;
    EXPECT_EQ(h->m_nContinueCount, 15);
    h->m_nContinueCount = 6;
    t = qxt_FontTexts(Feedback([&] { h->DrawContinue(m_now); m_now += m_step; }), *g_pFontNum);
    ExpectText(t, 280, 150, "06", 40, 1, 0, 0);

    m_step = 1000;
    int answer = 0, frames = 0;
    while (answer == 0 && frames < 200) {
        answer = h->DrawContinue(m_now);
        m_now += m_step;
        frames++;
    }
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(h->m_nContinuePhase, 2u);
    EXPECT_GT(h->m_pContinuePic->m_uiCurFrame, 40u);
}

// The game-over picture plays sound 15 as it starts and answers 1 once it
// has run out; a how-to panel answers 1 each time it has run out.
TEST_F(HudTest, GameOverAndHowToPanels)
{
    m_step = 33;
    int answer = 0, frames = 0;
    while (answer == 0 && frames < 100) {
        answer = g_pHud->DrawGameOver(m_now);
        if (frames == 0) {
            EXPECT_EQ(g_pSound->isPlaySound(15), 1);
        }
        m_now += m_step;
        frames++;
    }
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(frames, 11);
    EXPECT_EQ(g_pHud->DrawGameOver(m_now), 1);

    for (uint32_t brake = 0; brake <= 1; brake++) {
        frames = 0;
        answer = 0;
        std::vector<qxt_FeedbackItem> items = Feedback([&] { h->DrawHowToPanel(brake, m_now); });
        EXPECT_EQ(PicturesOfSize(items, brake ? 38.0f : 36.0f),
                  (std::vector<std::pair<float, float>>{{500.0f, 190.0f}}));
        m_now += m_step;
        while (answer == 0 && frames < 100) {
            answer = h->DrawHowToPanel(brake, m_now);
            m_now += m_step;
            frames++;
        }
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(frames, 6);
        CQXModel* panel = brake ? h->m_pPanelBrake : h->m_pPanelAccel;
        EXPECT_EQ(panel->m_uiCurFrame, 0u);
    }
}


// The direction arrow stands 9.3 above the rider, wherever the rider is.
TEST_F(HudTest, TheArrowStandsAboveTheRider)
{
    Deliver(2000, 0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-100, 100, -100, 100, -100, 100);   // world x, y on the window, z in the depth
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    for (const CQXVector& pos : {CQXVector(3, -4, 10), CQXVector(-40, 25, -6.5f)}) {
        SCOPED_TRACE(testing::Message() << pos.x << " " << pos.y << " " << pos.z);
        g_vPlayerPos = pos;
        float lo = 1e9f, hi = -1e9f, xlo = 1e9f, xhi = -1e9f, ylo = 1e9f, yhi = -1e9f;
        int near = 0;
        for (const qxt_FeedbackItem& it : Feedback([&] { Frame(); })) {
            for (const qxt_FeedbackVertex& v : it.vertices) {
                const float x = v.x / 3.2f - 100.0f, y = v.y / 2.4f - 100.0f, z = (0.5f - v.z) * 200.0f;
                if (std::fabs(x - pos.x) > 6.0f || std::fabs(y - pos.y) > 6.0f || std::fabs(z - pos.z) > 20.0f)
                    continue;
                near++;
                lo = std::fmin(lo, z);
                hi = std::fmax(hi, z);
                xlo = std::fmin(xlo, x);
                xhi = std::fmax(xhi, x);
                ylo = std::fmin(ylo, y);
                yhi = std::fmax(yhi, y);
            }
        }
        ASSERT_GT(near, 0) << "the arrow is drawn at the rider";
        EXPECT_NEAR((lo + hi) / 2.0f, pos.z + 9.3f, 0.05f);
        EXPECT_NEAR((xlo + xhi) / 2.0f, pos.x, 0.1f);
        EXPECT_NEAR((ylo + yhi) / 2.0f, pos.y, 0.1f);
    }
}
