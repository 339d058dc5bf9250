// Tests of the ranking: where a score enters the five-entry table, the
// three-letter name entry driven by the scripted board (LEFT SELECT, RIGHT
// SELECT, START) with its sounds and its 20-second countdown, and the
// ranking screen's animation, read back from the real GL context.
#include "PlayObjectsFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class RankingTest : public PlayObjectsTest {
protected:
    void SetUp() override
    {
        PlayObjectsTest::SetUp();
        if (HasFatalFailure()) return;
        std::memcpy(m_saved, g_RankTable, sizeof(m_saved));
    }
    void TearDown() override
    {
        FinishScreen();
        std::memcpy(g_RankTable, m_saved, sizeof(m_saved));
        PlayObjectsTest::TearDown();
    }

    // The screens keep their state in module statics (offsets, paths,
    // timer), which a case may leave half way: the marked slot's entry is
    // ended and its screen run to its end, which sets it back at its start.
    void FinishScreen()
    {
        if (g_pRanking == nullptr) return;
        g_pRanking->m_bFinished = 1;
        for (int i = 0; i < 2000; i++) {
            m_now += 33;
            if (g_pRanking->Update(m_now) == 1) return;
        }
        ADD_FAILURE() << "the ranking screen did not end";
    }

    // One name-entry frame at m_now after the board's update.
    int Frame()
    {
        g_pIO->update();
        const int answer = g_pRanking->Update(m_now);
        m_now += m_step;
        return answer;
    }

    // The texts of one frame.
    std::vector<qxt_FontText> FrameTexts(int* answer = nullptr)
    {
        int a = 0;
        std::vector<qxt_FeedbackItem> items = Feedback([&] { a = Frame(); });
        if (answer) *answer = a;
        return qxt_FontTexts(items, *g_pFontText);
    }

    RankEntry_t m_saved[RANKING_SLOTS];
};

const uint8_t L = SARRIK_KEY_LSELECT, R = SARRIK_KEY_RSELECT, S = SARRIK_KEY_START;

}   // namespace

// The built-in table, best first.
TEST_F(RankingTest, DefaultsAreBestFirst)
{
    const uint32_t scores[5] = {1000000, 900000, 700000, 500000, 300000};
    for (uint32_t k = 0; k < RANKING_SLOTS; k++) {
        EXPECT_EQ(g_RankTable[k].score, scores[k]) << k;
        EXPECT_EQ(std::strlen(g_RankTable[k].name), 3u) << k;
        EXPECT_EQ(g_RankTable[k].name[3], '\0') << k;
    }
    EXPECT_STREQ(g_RankTable[3].name, "ONE");
    EXPECT_EQ(g_RankTable[3].mark, 1u);
    EXPECT_STREQ(g_RankTable[4].name, "ABC");
    EXPECT_EQ(g_RankTable[4].mark, 4u);
}

// A score takes the first slot (from the best) whose score is smaller; the
// entries from there down move down one slot and the last drops out; a tie
// enters nowhere.
TEST_F(RankingTest, TryInsertMovesTheLowerEntriesDown)
{
    MakeObjects();
    struct Case {
        uint32_t score;
        int answer;
        uint32_t slot;
    };
    const Case cases[] = {
        {300000, 0, 0},
        {299999, 0, 0},
        {300001, 1, 4},
        {700000, 1, 3},
        {800000, 1, 2},
        {2000000, 1, 0},
    };
    const char empty[4] = {0, 0, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        std::memcpy(g_RankTable, m_saved, sizeof(m_saved));
        for (uint32_t k = 0; k < RANKING_SLOTS; k++) g_pRanking->m_bEntering[k] = 0;
        EXPECT_EQ(g_pRanking->TryInsert(2, 1, c.score, empty, 0), c.answer);
        for (uint32_t k = 0; k < RANKING_SLOTS; k++) {
            if (c.answer == 1 && k == c.slot) {
                EXPECT_EQ(g_RankTable[k].score, c.score);
                EXPECT_EQ(g_RankTable[k].character, 2u);
                EXPECT_EQ(g_RankTable[k].skin, 1u);
                EXPECT_EQ(g_RankTable[k].name[0], '\0');
                EXPECT_EQ(g_pRanking->m_bEntering[k], 1u);
                EXPECT_EQ(g_pRanking->m_nMarkedSlot, k);
            } else {
                const uint32_t from = (c.answer == 1 && k > c.slot) ? k - 1 : k;
                EXPECT_EQ(std::memcmp(&g_RankTable[k], &m_saved[from], sizeof(RankEntry_t)), 0) << k;
                EXPECT_EQ(g_pRanking->m_bEntering[k], 0u) << k;
            }
        }
    }
    // A new best keeps the old best as second: 2000000, 1000000, 900000,
    // 700000, 500000.
    std::memcpy(g_RankTable, m_saved, sizeof(m_saved));
    ASSERT_EQ(g_pRanking->TryInsert(0, 0, 2000000, empty, 0), 1);
    const uint32_t scores[RANKING_SLOTS] = {2000000, 1000000, 900000, 700000, 500000};
    for (uint32_t k = 0; k < RANKING_SLOTS; k++) EXPECT_EQ(g_RankTable[k].score, scores[k]) << k;
    // The play scene's call site offers an empty name and mark picture 0.
    std::memcpy(g_RankTable, m_saved, sizeof(m_saved));
    EXPECT_EQ(g_pRanking->OfferScore(1, 0, 950000), 1);
    EXPECT_EQ(g_pRanking->m_nMarkedSlot, 1u);
    EXPECT_EQ(g_RankTable[1].mark, 0u);
}

// Three letters chosen with the select buttons and confirmed with START:
// a letter not yet chosen shows as 'A', LEFT at 'A' gives 'Z', RIGHT at 'Z'
// gives 'A'; every change and every confirmation is heard in its frame.
TEST_F(RankingTest, NameEntryWithTheButtons)
{
    OpenSounds({355, 356});
    MakeObjects();
    ASSERT_EQ(g_pRanking->OfferScore(3, 0, 2000000), 1);
    g_pRanking->StartNameEntry();
    EXPECT_EQ(g_pRanking->m_nCountdown, 20);

    struct Step {
        uint8_t button;
        char shown;   // the letter drawn at (285, 62) in this frame
        int letterSound;
        int confirmSound;
    };
    const Step steps[] = {
        {0, 'A', 0, 0}, {R, 'B', 1, 0}, {0, 'B', 0, 0}, {R, 'C', 1, 0}, {S, 'C', 0, 1},   // C
        {0, 'A', 0, 0},
        {L, 'Z', 1, 0},
        {S, 'Z', 0, 1},   // Z
        {L, 'Z', 1, 0},
        {R, 'A', 1, 0},
        {0, 'A', 0, 0},
        {S, 'A', 0, 1},   // A
    };
    std::vector<uint8_t> buttons;
    for (const Step& s : steps) buttons.push_back(s.button);
    Script(buttons);
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(n++);
        g_pSound->stopSound(355);
        g_pSound->stopSound(356);
        const std::vector<qxt_FontText> texts = FrameTexts();
        const qxt_FontText* letter = qxt_FontTextAt(texts, 285, 62);
        ASSERT_NE(letter, nullptr);
        EXPECT_EQ(letter->text, std::string(1, s.shown));
        EXPECT_EQ(letter->width, 70);
        EXPECT_EQ(g_pSound->isPlaySound(355), s.letterSound);
        EXPECT_EQ(g_pSound->isPlaySound(356), s.confirmSound);
        EXPECT_EQ(g_pRanking->m_nPendingSounds, 0u);
    }
    EXPECT_STREQ(g_RankTable[0].name, "CZA");
    EXPECT_EQ(g_RankTable[0].name[3], '\0');
    EXPECT_EQ(g_pRanking->m_bFinished, 1u);
    EXPECT_EQ(g_pRanking->m_bEntering[0], 0u);
    // No letter is drawn once the name is complete.
    Script({R});
    EXPECT_EQ(qxt_FontTextAt(FrameTexts(), 285, 62), nullptr);
    EXPECT_STREQ(g_RankTable[0].name, "CZA");
}

// When the countdown ends after one letter, the name keeps that letter and
// two zero bytes (a letter shown but not chosen is not written).
TEST_F(RankingTest, CountdownEndsTheEntry)
{
    MakeObjects();
    ASSERT_EQ(g_pRanking->OfferScore(0, 0, 400000), 1);
    ASSERT_EQ(g_pRanking->m_nMarkedSlot, 4u);
    g_pRanking->StartNameEntry();
    Script({R, S});
    Frame();
    Frame();
    EXPECT_EQ(g_RankTable[4].name[0], 'B');
    Script({});
    m_step = 1000;
    int frames = 0;
    while (g_pRanking->m_bFinished == 0 && frames < 30) {
        Frame();
        frames++;
    }
    EXPECT_EQ(g_pRanking->m_bFinished, 1u);
    EXPECT_LT(g_pRanking->m_nCountdown, 0);
    EXPECT_GE(frames, 18);
    EXPECT_EQ(std::memcmp(g_RankTable[4].name, "B\0\0\0", 4), 0);
    EXPECT_EQ(g_pRanking->m_bEntering[4], 0u);
}

// After the entry the title runs one frame per more than 32 ms; the new
// row slides out and back in at its rank, the other rows slide in one by
// one; past the title's last frame the screen ends.
TEST_F(RankingTest, ScreenAnimationAfterTheEntry)
{
    MakeObjects();
    ASSERT_EQ(g_pRanking->OfferScore(1, 1, 2000000), 1);
    g_pRanking->StartNameEntry();
    // While entering, the title stays on frame 0 and the row shows at its
    // entry height (281) with the first offset of its path (0, -63).
    std::vector<qxt_FontText> texts = FrameTexts();
    const qxt_FontText* row = qxt_FindFontText(texts, "2000000");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->x, 190);
    EXPECT_EQ(row->y, 281 - 63);
    EXPECT_EQ(row->width, 40);
    EXPECT_EQ(qxt_FindFontText(texts, "1000000"), nullptr);   // the other rows wait
    Script({S, 0, S, 0, S});
    for (int i = 0; i < 5; i++) Frame();
    ASSERT_EQ(g_pRanking->m_bFinished, 1u);

    m_step = 33;
    std::vector<std::vector<qxt_FontText>> byFrame(kRankingPictureLastFrame + 2);
    int answer = 0;
    int frames = 0;
    while (answer == 0 && frames < 200) {
        std::vector<qxt_FontText> t = FrameTexts(&answer);
        frames++;
        // Frame number of the title after this call: one per step.
        if (answer == 0 && frames <= kRankingPictureLastFrame) byFrame[frames] = t;
    }
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(frames, kRankingPictureLastFrame + 1);
    // Frame 17: the new row at its rank (205) with the last offset (0, 80).
    const qxt_FontText* marked = qxt_FindFontText(byFrame[17], "2000000");
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(marked->x, 190);
    EXPECT_EQ(marked->y, 205 + 80);
    const qxt_FontText* name = qxt_FontTextAt(byFrame[17], 410, 285);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text, "AAA");
    // The other rows (the old entries, moved down one slot): each visible
    // once the frame passes its first bound, at x 0 and y -9 after its nine
    // steps.
    const char* scores[4] = {"1000000", "900000", "700000", "500000"};
    const int heights[4] = {235, 177, 119, 61};
    const int firsts[4] = {17, 21, 25, 29};
    for (int j = 0; j < 4; j++) {
        SCOPED_TRACE(scores[j]);
        EXPECT_EQ(qxt_FindFontText(byFrame[firsts[j]], scores[j]), nullptr);
        const qxt_FontText* settled = qxt_FindFontText(byFrame[firsts[j] + 8], scores[j]);
        ASSERT_NE(settled, nullptr);
        EXPECT_EQ(settled->x, 190);
        EXPECT_EQ(settled->y, heights[j] - 9);
        const qxt_FontText* later = qxt_FindFontText(byFrame[kRankingPictureLastFrame], scores[j]);
        ASSERT_NE(later, nullptr);
        EXPECT_EQ(later->x, 190);
        EXPECT_EQ(later->y, heights[j] - 9);
    }
    // The screen can run again: its paths start over.
    ASSERT_EQ(g_pRanking->OfferScore(1, 1, 3000000), 1);
    g_pRanking->StartNameEntry();
    texts = FrameTexts();
    row = qxt_FindFontText(texts, "3000000");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->x, 190);
    EXPECT_EQ(row->y, 281 - 63);
}
