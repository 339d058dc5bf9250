// select_scene_test.cpp: the character select screen on the real GL context,
// sound and music libraries, its choices made frame by frame with scripted
// LEFT SELECT, RIGHT SELECT and START presses or left to the countdown.
#include "SceneFixture.h"
#include "TextureFontCapture.h"

#include "SelectScene.h"

#include "ModelTable.h"
#include "QXModel.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const uint8_t kStart = SARRIK_KEY_START, kLeft = SARRIK_KEY_LSELECT, kRight = SARRIK_KEY_RSELECT;

class SelectSceneTest : public SceneTest {
protected:
    // Arrows and pedal of 70 frames; per character a background of 270
    // frames with four skins (skin base 0 or 2, plus the skin), a character
    // picture of charLength frames and a foot picture of 30, both with two.
    void MakeSelect(int charLength = 130)
    {
        for (const char* name : {"select_tarrow", "select_barrow", "select_pedallr"})
            ASSERT_TRUE(qxt_WriteScreenPicture(std::string("gl/select/") + name + ".qx3", 70));
        for (const char* name : {"select_man", "select_girl", "select_black", "select_boy"})
            ASSERT_TRUE(qxt_WriteScreenPicture(std::string("gl/select/") + name + ".qx3", 270, 3));
        for (const char* name : {"obrend_select", "marisk_select", "pimla_select", "tovik_select"})
            ASSERT_TRUE(qxt_WriteScreenPicture(std::string("gl/char/player/") + name + ".qx3", charLength, 1));
        for (const char* name : {"select_cman", "select_cgirl", "select_cblack", "select_cboy"})
            ASSERT_TRUE(qxt_WriteScreenPicture(std::string("gl/select/") + name + ".qx3", 30, 1));
        g_pGameFlow->LoadScenes(SCENE_SELECT);
        m_select = g_pSelect;
        m_select->Reset();
    }

    int Select()
    {
        return Frame([this](uint32_t now) { return m_select->Update(now); });
    }

    // Frames until the step is reached (at most limit); answers whether it was.
    bool UntilStep(uint32_t step, int limit = 2000)
    {
        for (int n = 0; n < limit && m_select->m_nStep != step; n++)
            if (Select()) return m_select->m_nStep == step;
        return m_select->m_nStep == step;
    }

    // One frame with a button going down in it.
    int Press(uint8_t button)
    {
        Script({button});
        return Select();
    }

    // Every sound of the screen stopped, so the next start shows.
    static void SilenceAll()
    {
        for (unsigned slot : {2u, 3u, 4u, 7u, 8u, 9u, 10u, 11u, 352u, 353u}) Silence(slot);
    }

    // The slots from first to last that play.
    static std::vector<unsigned> PlayingIn(unsigned first, unsigned last)
    {
        std::vector<unsigned> slots;
        for (unsigned s = first; s <= last; s++)
            if (Playing(s)) slots.push_back(s);
        return slots;
    }

    // The lamp masks the board was sent since the script started.
    static std::vector<uint8_t> LampsSent()
    {
        std::vector<uint8_t> masks;
        for (const SarrikOutput_t& out : qxp_SarrikOutputLog())
            if (out.kind == SARRIK_OUT_LAMPS) masks.push_back(out.value);
        return masks;
    }

    CSelectScene* m_select = nullptr;
};

// Without any input each step confirms once its countdown has gone from 10
// below 0 (about 11 s each), choosing character 0, skin 0 and the right
// foot; the countdown starts again at 10 for every step, the music plays
// until the screen answers 1.
TEST_F(SelectSceneTest, CountdownsConfirmEveryStepWithTheDefaults)
{
    MakeSelect();
    int frames = 0, answer = 0;
    uint32_t step = SELECT_CHARACTER;
    std::vector<int32_t> countAtStepStart = {m_select->m_nCountDown};
    std::vector<int> confirmFrames;
    uint32_t confirmed = 0;
    while (!answer && frames < 5000) {
        answer = Select();
        frames++;
        if (!answer) {
            EXPECT_EQ(MusicRunning(2), 1);
        }
        if (m_select->m_nStep != step) {
            step = m_select->m_nStep;
            countAtStepStart.push_back(m_select->m_nCountDown);
            if (step == SELECT_LEAVING) confirmFrames.push_back(frames);
        }
        if (m_select->m_bConfirmed && !confirmed) confirmFrames.push_back(frames);
        confirmed = m_select->m_bConfirmed;
    }
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(m_select->GetSelectedCharacter(), 0);
    EXPECT_EQ(m_select->GetSelectedSkin(), 0);
    EXPECT_EQ(m_select->GetSelectedFoot(), 1);
    ASSERT_EQ(countAtStepStart.size(), 4u);
    EXPECT_EQ(countAtStepStart[0], 10);
    EXPECT_EQ(countAtStepStart[1], 10);
    EXPECT_EQ(countAtStepStart[2], 10);
    ASSERT_EQ(confirmFrames.size(), 3u);
    // The first second runs at once (the countdown time is process-wide),
    // then one every 63 frames of 16 ms: 10 below 0 at frame 1 + 10 x 63.
    EXPECT_EQ(confirmFrames[0], 631);
    // Each later step's countdown runs about 11 s after its step began.
    for (size_t i = 1; i < confirmFrames.size(); i++) {
        EXPECT_GT(confirmFrames[i] - confirmFrames[i - 1], 10 * 63) << i;
        EXPECT_LT(confirmFrames[i] - confirmFrames[i - 1], 12 * 63 + 200) << i;
    }
    EXPECT_EQ(MusicRunning(2), 0);
}

// LEFT from character 0 gives 3 and RIGHT from 3 gives 0, each with the
// move sound and the background started again.
TEST_F(SelectSceneTest, SelectorsWrapAroundTheFourCharacters)
{
    MakeSelect();
    Select();
    struct Case {
        uint8_t button;
        uint32_t character, direction;
    };
    for (const Case& c : {Case{kLeft, 3, 0}, Case{kLeft, 2, 0}, Case{kRight, 3, 1}, Case{kRight, 0, 1},
                          Case{kRight, 1, 1}}) {
        SilenceAll();
        Select();
        Press(c.button);
        EXPECT_EQ(m_select->m_nCharacter, c.character);
        EXPECT_EQ(m_select->m_nDirection, c.direction);
        EXPECT_EQ(m_select->m_nBackFrame, 0u);
        EXPECT_EQ(Playing(352), 1);
    }
}

// The first frame plays slot 4; a character confirm plays one slot of 7 to
// 11 and slot 353 in the same frame; a skin confirm one slot of 2 or 3 and
// slot 353; the foot's changes and its confirm sound at once.
TEST_F(SelectSceneTest, SoundsOfTheFirstFrameAndOfEachConfirm)
{
    MakeSelect();
    Select();
    EXPECT_EQ(Playing(4), 1);
    SilenceAll();
    Select();
    Press(kStart);
    EXPECT_EQ(PlayingIn(7, 11).size(), 1u);
    EXPECT_EQ(Playing(353), 1);
    EXPECT_TRUE(PlayingIn(2, 3).empty());
    ASSERT_TRUE(UntilStep(SELECT_SKIN));
    SilenceAll();
    Press(kStart);
    EXPECT_EQ(PlayingIn(2, 3).size(), 1u);
    EXPECT_EQ(Playing(353), 1);
    EXPECT_TRUE(PlayingIn(7, 11).empty());
    ASSERT_TRUE(UntilStep(SELECT_FOOT));
    SilenceAll();
    Press(kLeft);
    EXPECT_EQ(Playing(352), 1);
    SilenceAll();
    Press(kStart);
    EXPECT_EQ(Playing(353), 1);
    EXPECT_EQ(m_select->m_nStep, static_cast<uint32_t>(SELECT_LEAVING));
}

// A whole choice by the buttons: Tovik (LEFT from Obrend), skin 1, left
// foot. The pictures show the choice: the background's skin is the skin
// base (2 once the skin is confirmed) plus the skin, the character's and
// the foot picture's the skin; the foot picture turns to 220 degrees.
TEST_F(SelectSceneTest, ButtonsChooseCharacterSkinAndFoot)
{
    MakeSelect();
    Select();
    Press(kLeft);
    Select();
    Press(kStart);
    EXPECT_EQ(m_select->m_bConfirmed, 1u);
    ASSERT_TRUE(UntilStep(SELECT_SKIN));
    Select();
    EXPECT_EQ(m_select->m_nBackFrame, 185u);
    Press(kRight);
    EXPECT_EQ(m_select->m_nSkin, 1u);
    EXPECT_EQ(m_select->m_nBackFrame, 207u);
    Select();
    EXPECT_EQ(m_select->m_nBackFrame, 218u) << "skin 1 holds its background within 218..228";
    CQXModel* back = g_SelectBackgrounds[3].model;
    EXPECT_EQ(back->m_ucSkinIndex, 1u);
    EXPECT_EQ(g_SelectCharacters[3].model->m_ucSkinIndex, 1u);
    Select();
    Press(kStart);
    EXPECT_EQ(m_select->m_nSkinBase, 2u);
    EXPECT_EQ(back->m_ucSkinIndex, 3u);
    ASSERT_TRUE(UntilStep(SELECT_FOOT));
    Select();
    Press(kLeft);
    for (int n = 0; n < 40; n++) Select();
    EXPECT_FLOAT_EQ(m_select->m_fFootAngle, 220.0f);
    EXPECT_EQ(g_SelectFeet[3].model->m_uiCurFrame, 1u);
    EXPECT_EQ(g_SelectFeet[3].model->m_ucSkinIndex, 1u);
    EXPECT_EQ(m_select->m_pPedal->m_uiCurFrame, 30u);
    Press(kStart);
    int left = 0;
    for (; left < 300 && !Select(); left++) {
    }
    EXPECT_LT(left, 300);
    EXPECT_EQ(m_select->GetSelectedCharacter(), 3);
    EXPECT_EQ(m_select->GetSelectedSkin(), 1);
    EXPECT_EQ(m_select->GetSelectedFoot(), 0);
}

// The right foot turns the foot picture down to 120 degrees; after a change
// from the left the pedal runs through 31..40, then shows 0..10 and stays.
TEST_F(SelectSceneTest, PedalRunsBackAfterAChangeToTheRightFoot)
{
    MakeSelect();
    Select();
    Press(kStart);
    ASSERT_TRUE(UntilStep(SELECT_SKIN));
    Press(kStart);
    ASSERT_TRUE(UntilStep(SELECT_FOOT));
    Press(kLeft);
    for (int n = 0; n < 40; n++) Select();
    ASSERT_EQ(m_select->m_pPedal->m_uiCurFrame, 30u);
    Press(kRight);
    std::vector<uint32_t> pedal;
    for (int n = 0; n < 20; n++) {
        Select();
        pedal.push_back(m_select->m_pPedal->m_uiCurFrame);
    }
    EXPECT_EQ(pedal, (std::vector<uint32_t>{32, 34, 36, 38, 40, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10, 10, 10}));
    for (int n = 0; n < 40; n++) Select();
    EXPECT_FLOAT_EQ(m_select->m_fFootAngle, 120.0f);
    EXPECT_EQ(g_SelectFeet[0].model->m_uiCurFrame, 16u);
}

// While leaving, START and the selectors change nothing and both lamps are
// off; before, the lamps blink.
TEST_F(SelectSceneTest, LeavingIgnoresTheButtonsWithTheLampsOff)
{
    MakeSelect();
    Script(std::vector<uint8_t>(80, 0));
    for (int n = 0; n < 60; n++) Select();
    const std::vector<uint8_t> blinking = LampsSent();
    EXPECT_NE(std::find(blinking.begin(), blinking.end(), 3), blinking.end()) << "START and SELECT lamps on";
    Press(kStart);
    ASSERT_TRUE(UntilStep(SELECT_SKIN));
    Press(kStart);
    ASSERT_TRUE(UntilStep(SELECT_FOOT));
    Press(kStart);
    ASSERT_EQ(m_select->m_nStep, static_cast<uint32_t>(SELECT_LEAVING));
    Select();
    Script({kLeft, 0, kRight, 0, kStart, 0, kLeft | kRight, 0});
    for (int n = 0; n < 8; n++) {
        Select();
        EXPECT_EQ(m_select->m_nFoot, 1u);
        EXPECT_EQ(m_select->m_nCharacter, 0u);
        EXPECT_EQ(m_select->m_nSkin, 0u);
        EXPECT_EQ(m_select->m_nStep, static_cast<uint32_t>(SELECT_LEAVING));
    }
    for (uint8_t mask : LampsSent()) EXPECT_EQ(mask & 3, 0);
    int frames = 0;
    while (frames < 300 && !Select()) frames++;
    EXPECT_LT(frames, 300);
    EXPECT_GT(m_select->m_nBackFrame, 263u);
}

// A character picture shorter than its skin loop (or missing) still ends
// the skin step once its confirm has been given.
TEST_F(SelectSceneTest, SkinStepEndsWithAShortCharacterPicture)
{
    MakeSelect(50);
    Select();
    Press(kStart);
    ASSERT_TRUE(UntilStep(SELECT_SKIN, 200));
    Press(kStart);
    EXPECT_TRUE(UntilStep(SELECT_FOOT, 200));
}

// Choices written out of range by a caller read as the defaults and the
// screen runs on them without reading past its tables.
TEST_F(SelectSceneTest, ChoicesOutOfRangeReadAsTheDefaults)
{
    MakeSelect();
    m_select->m_nCharacter = 7;
    m_select->m_nSkin = 5;
    m_select->m_nFoot = 9;
    EXPECT_EQ(m_select->GetSelectedCharacter(), 0);
    EXPECT_EQ(m_select->GetSelectedSkin(), 0);
    EXPECT_EQ(m_select->GetSelectedFoot(), 1);
    for (int n = 0; n < 10; n++) Select();
    Press(kRight);
    EXPECT_EQ(m_select->m_nCharacter, 1u);
    m_select->SetSelectedFoot(0);
    EXPECT_EQ(m_select->GetSelectedFoot(), 0);
    m_select->SetSelectedFoot(2);
    EXPECT_EQ(m_select->GetSelectedFoot(), 0);
}

// The countdown is drawn in the outlined digits, yellow, 25 pixels high, at
// the top right.
TEST_F(SelectSceneTest, CountdownIsDrawnAtTheTopRight)
{
    MakeSelect();
    Select();
    qxt_BeginFeedback();
    Select();
    bool ok = false;
    const std::vector<qxt_FontText> lines = qxt_FontTexts(qxt_EndFeedback(&ok), *g_pFontNum);
    ASSERT_TRUE(ok);
    const qxt_FontText* line = qxt_FontTextAt(lines, 584, 445);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text, std::to_string(m_select->m_nCountDown));
    EXPECT_EQ(line->height, 25);
    EXPECT_NEAR(line->r, 1.0f, 1e-3);
    EXPECT_NEAR(line->g, 0.8471f, 1e-3);
    EXPECT_NEAR(line->b, 0.1294f, 1e-3);
}

// A countdown run out on the foot step is below 0 while the screen leaves;
// it is drawn as 0 (the digits have no minus sign).
TEST_F(SelectSceneTest, CountdownRunOutIsDrawnAsZero)
{
    MakeSelect();
    ASSERT_TRUE(UntilStep(SELECT_LEAVING, 5000));
    ASSERT_EQ(m_select->m_nCountDown, -1);
    qxt_BeginFeedback();
    EXPECT_EQ(Select(), 0);
    bool ok = false;
    const std::vector<qxt_FontText> lines = qxt_FontTexts(qxt_EndFeedback(&ok), *g_pFontNum);
    ASSERT_TRUE(ok);
    const qxt_FontText* line = qxt_FontTextAt(lines, 584, 445);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text, "0");
}

// The countdown steps once per 1000 ms and answers 1 only when it goes below 0.
TEST_F(SelectSceneTest, CountDownStepsOncePerSecond)
{
    MakeSelect();
    const uint32_t t = 500000;
    m_select->m_nCountDown = 1;
    EXPECT_EQ(m_select->CountDown(t), 0);
    EXPECT_EQ(m_select->m_nCountDown, 0);
    EXPECT_EQ(m_select->CountDown(t + 999), 0);
    EXPECT_EQ(m_select->m_nCountDown, 0);
    EXPECT_EQ(m_select->CountDown(t + 1000), 1);
    EXPECT_EQ(m_select->m_nCountDown, -1);
}

// Missing pictures are reported; the screen still runs through its steps.
TEST_F(SelectSceneTest, MissingPicturesAreReportedAndTheScreenStillEnds)
{
    MessageCapture messages;
    g_pGameFlow->LoadScenes(SCENE_SELECT);
    m_select = g_pSelect;
    int missing = 0;
    for (const std::string& t : messages.Texts())
        if (t.find("Can't open File") != std::string::npos) missing++;
    EXPECT_EQ(missing, 15);
    m_select->Reset();
    std::vector<uint8_t> presses(3000, 0);
    for (size_t i = 0; i < presses.size(); i += 100) presses[i] = kStart;
    Script(presses);
    int frames = 0;
    while (frames < 3000 && !Select()) frames++;
    EXPECT_LT(frames, 3000);
}

}   // namespace
