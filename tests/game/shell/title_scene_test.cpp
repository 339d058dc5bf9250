// title_scene_test.cpp: the logo, the title with its character parade and
// the press-start screen on the real GL context, sound and music libraries,
// driven frame by frame.
#include "SceneFixture.h"

#include "TitleScene.h"

#include "ModelTable.h"
#include "QXModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// Sizes the pictures are written at, so a drawn frame shows which it holds.
const float kBackSize = 100.0f, kWordSize = 60.0f, kCoinSize = 20.0f, kStartSize = 40.0f, kSubSize = 30.0f;

class TitleSceneTest : public SceneTest {
protected:
    void MakeTitle(int logoLength = 100, int backLength = 40, int subLength = 10)
    {
        ASSERT_TRUE(qxt_WriteScreenPicture("gl/title/logo.qx3", logoLength));
        ASSERT_TRUE(qxt_WriteScreenPicture("gl/title/title_back.qx3", backLength, 0, kBackSize));
        ASSERT_TRUE(qxt_WriteScreenPicture("gl/title/title_vantrel.qx3", backLength, 0, kWordSize));
        ASSERT_TRUE(qxt_WriteScreenPicture("gl/title/insert_coin.qx3", 7, 0, kCoinSize));
        ASSERT_TRUE(qxt_WriteScreenPicture("gl/title/push_start.qx3", 7, 0, kStartSize));
        for (const char* name : {"sub_obrend", "sub_marisk", "sub_pimla", "sub_tovik"})
            ASSERT_TRUE(qxt_WriteScreenPicture(std::string("gl/title/sub/") + name + ".qx3", subLength, 0, kSubSize));
        g_pGameFlow->LoadScenes(SCENE_TITLE);
        m_title = g_pTitle;
    }

    int Logo()
    {
        return Frame([this](uint32_t now) { return m_title->UpdateLogo(now); });
    }
    int Title()
    {
        return Frame([this](uint32_t now) { return m_title->UpdateTitle(now); });
    }
    int PressStart()
    {
        return Frame([this](uint32_t now) { return m_title->UpdatePressStart(now); });
    }

    // The sizes (window pixels, rounded) of the squares one title frame draws.
    std::set<int> DrawnSizes()
    {
        qxt_BeginFeedback();
        Title();
        bool ok = false;
        std::vector<qxt_FeedbackItem> items = qxt_EndFeedback(&ok);
        EXPECT_TRUE(ok);
        std::set<int> sizes;
        for (const qxt_FeedbackItem& item : items) {
            if (item.token != GL_POLYGON_TOKEN || item.vertices.empty()) continue;
            float lo = item.vertices[0].x, hi = lo;
            for (const qxt_FeedbackVertex& v : item.vertices) {
                lo = std::min(lo, v.x);
                hi = std::max(hi, v.x);
            }
            sizes.insert(static_cast<int>(std::lround(hi - lo)));
        }
        return sizes;
    }

    CTitleScene* m_title = nullptr;
};

// The logo plays its sound from the first frame, advances one frame per step
// of more than 32 ms (every third 16 ms frame), is done after its 101st step,
// fades out and answers 1 with its sound stopped.
TEST_F(TitleSceneTest, LogoPlaysOneFramePer48MsThenFadesOut)
{
    MakeTitle(100);
    m_title->ResetLogo();
    Logo();
    EXPECT_EQ(Playing(357), 1);
    EXPECT_EQ(m_title->m_pLogo->m_uiCurFrame, 1u);
    int frames = 1;
    while (!m_title->m_bLogoDone && frames < 1000) {
        const uint32_t before = m_title->m_pLogo->m_uiCurFrame;
        Logo();
        frames++;
        if (m_title->m_bLogoDone) break;
        EXPECT_EQ(m_title->m_pLogo->m_uiCurFrame, frames % 3 == 1 ? before + 1 : before) << "frame " << frames;
    }
    // Step 101 is frame 301 (steps at frames 1, 4, 7, ...).
    EXPECT_EQ(frames, 301);
    EXPECT_EQ(m_title->m_pLogo->m_uiCurFrame, 100u);
    EXPECT_EQ(g_pFade->m_sDirection, 1);
    const int fade = RunUntilDone([this](uint32_t now) { return m_title->UpdateLogo(now); }, 200);
    EXPECT_LE(fade, 200);
    EXPECT_GT(fade, 20) << "the fade to black takes its steps";
    EXPECT_EQ(Playing(357), 0);
}

// START also ends the logo (when a caller lets it through).
TEST_F(TitleSceneTest, StartEndsTheLogo)
{
    MakeTitle(100);
    m_title->ResetLogo();
    Logo();
    Script({SARRIK_KEY_START});
    Logo();
    EXPECT_EQ(m_title->m_bLogoDone, 1u);
    EXPECT_EQ(m_title->m_pLogo->m_uiCurFrame, 100u);
    EXPECT_LE(RunUntilDone([this](uint32_t now) { return m_title->UpdateLogo(now); }, 200), 200);
}

// The title starts its music at once, advances its background one frame per
// 32 ms (every second frame), sounds the title call once as the background
// reaches frame 30, and parades the characters only once the background has
// ended; each character's five copies start 2, 5, 9, 14 and 20 ticks of
// 30 ms in; after the fourth character the title fades out and answers 1
// with its music stopped.
TEST_F(TitleSceneTest, TitleParadesFourCharactersAfterItsBackground)
{
    MakeTitle(100, 40, 10);
    m_title->ResetTitle();
    int frames = 0, answer = 0, firstParade = 0, callFrame = 0, calls = 0;
    std::vector<int> copyStarts;
    std::vector<uint32_t> characters;
    uint32_t copies = 0;
    while (!answer && frames < 2000) {
        const uint32_t backBefore = m_title->m_pBack->m_uiCurFrame;
        answer = Title();
        frames++;
        // The title word is drawn at the background's frame before this frame's step.
        EXPECT_EQ(m_title->m_pTitleWord->m_uiCurFrame, backBefore);
        if (frames == 1) {
            EXPECT_EQ(MusicRunning(0), 1);
        }
        if (Playing(0)) {
            callFrame = static_cast<int>(m_title->m_pBack->m_uiCurFrame);
            calls++;
            Silence(0);
        }
        if (!m_title->m_bBackDone) {
            EXPECT_EQ(m_title->m_pBack->m_uiCurFrame, static_cast<uint32_t>((frames + 1) / 2));
            EXPECT_EQ(m_title->m_nSubCopies, 0u);
        } else if (!firstParade) {
            firstParade = frames + 1;   // the parade runs from the next frame on
        }
        if (m_title->m_nSubCopies != copies) {
            if (m_title->m_nSubCopies > copies && characters.size() == 1)
                copyStarts.push_back(frames - firstParade);
            copies = m_title->m_nSubCopies;
        }
        if (characters.empty() || characters.back() != m_title->m_nSubCharacter)
            characters.push_back(m_title->m_nSubCharacter);
    }
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(callFrame, 30);
    // The background's 41st step (frame 81) holds it on its end.
    EXPECT_EQ(firstParade, 82);
    // Ticks 2, 5, 9, 14 and 20 fall 2, 8, 16, 26 and 38 frames after the first.
    EXPECT_EQ(copyStarts, (std::vector<int>{2, 8, 16, 26, 38}));
    EXPECT_EQ(characters, (std::vector<uint32_t>{0, 1, 2, 3, 0}));
    EXPECT_EQ(MusicRunning(0), 0);
    EXPECT_EQ(m_title->m_bLeaving, 1u);
}

// The prompt: insert coin while a start cannot be paid (start price 2 with
// 1 credit), push start once it can (2 credits, or free play).
TEST_F(TitleSceneTest, PromptShowsWhetherAStartCanBePaid)
{
    MakeTitle();
    m_title->ResetTitle();
    Settings()->startCredits = 1;
    struct Case {
        int credits;
        uint32_t freePlay;
        bool pushStart;
    };
    for (const Case& c : {Case{1, 0, false}, Case{2, 0, true}, Case{0, 1, true}}) {
        SCOPED_TRACE(c.credits);
        g_nCredits = c.credits;
        Settings()->freePlay = c.freePlay;
        const std::set<int> sizes = DrawnSizes();
        EXPECT_TRUE(sizes.count(static_cast<int>(kBackSize)));
        EXPECT_TRUE(sizes.count(static_cast<int>(kWordSize)));
        EXPECT_EQ(sizes.count(static_cast<int>(kStartSize)), c.pushStart ? 1u : 0u);
        EXPECT_EQ(sizes.count(static_cast<int>(kCoinSize)), c.pushStart ? 0u : 1u);
    }
}

// The prompts loop over their frames while the background holds its end.
TEST_F(TitleSceneTest, PromptsLoopTheirFrames)
{
    MakeTitle(100, 40);
    m_title->ResetTitle();
    std::set<uint32_t> seen;
    for (int n = 0; n < 40; n++) {
        Title();
        seen.insert(m_title->m_pInsertCoin->m_uiCurFrame);
        EXPECT_LE(m_title->m_pInsertCoin->m_uiCurFrame, 7u);
        EXPECT_LE(m_title->m_pPushStart->m_uiCurFrame, 7u);
    }
    EXPECT_EQ(seen, (std::set<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
}

// A background that ends on frame 30 sounds the title call once, not at
// every step that holds it there.
TEST_F(TitleSceneTest, TitleCallSoundsOnceWhenTheBackgroundEndsOnIt)
{
    MakeTitle(100, 30);
    m_title->ResetTitle();
    int calls = 0;
    for (int n = 0; n < 200; n++) {
        Title();
        if (Playing(0)) {
            calls++;
            Silence(0);
        }
    }
    EXPECT_EQ(calls, 1);
}

// Press start holds the title's last frame and answers non-zero once the fade
// begun by the paid start has covered the screen.
TEST_F(TitleSceneTest, PressStartFadesToBlack)
{
    MakeTitle(100, 40);
    m_title->ResetTitle();
    Title();
    m_title->BeginPressStart();
    int frames = 0, answer = 0;
    while (!answer && frames < 200) {
        answer = PressStart();
        frames++;
        EXPECT_EQ(m_title->m_pBack->m_uiCurFrame, 40u);
        EXPECT_EQ(m_title->m_pTitleWord->m_uiCurFrame, 40u);
    }
    EXPECT_NE(answer, 0);
    EXPECT_GT(frames, 20);
    EXPECT_GE(g_pFade->m_fAlpha, 1.0f);
}

// Without any picture file each missing file is reported and the logo and
// the title (with an empty parade) still end.
TEST_F(TitleSceneTest, MissingPicturesAreReportedAndTheScreensStillEnd)
{
    MessageCapture messages;
    g_pGameFlow->LoadScenes(SCENE_TITLE);
    m_title = g_pTitle;
    const std::vector<std::string> texts = messages.Texts();
    for (const char* file : {"LOGO.QX3", "TITLE_BACK.QX3", "TITLE_VANTREL.QX3", "INSERT_COIN.QX3", "PUSH_START.QX3",
                             "sub_obrend.QX3", "sub_marisk.QX3", "sub_pimla.QX3", "sub_tovik.QX3"}) {
        const bool found = std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
            return t.find(file) != std::string::npos && t.find("Can't open File") != std::string::npos;
        });
        EXPECT_TRUE(found) << file;
    }
    m_title->Reset();
    EXPECT_LE(RunUntilDone([this](uint32_t now) { return m_title->UpdateLogo(now); }, 200), 200);
    EXPECT_LE(RunUntilDone([this](uint32_t now) { return m_title->UpdateTitle(now); }, 200), 200);
}

}   // namespace
