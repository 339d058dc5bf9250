// Ranking.cpp: the ranking table, TryInsert and the animated name entry.
//
// Each slot has its own ranking screen: a title picture whose frame drives
// the animation, and a portrait and a mark picture per row, all drawn at the
// title's frame. While a name is entered the title stays on its frame; then
// it runs to its end while the rows' texts slide along their offset paths:
// the new entry's row slides out to the left and back in at its rank, the
// other rows slide in one after another from alternating sides.
#include "Ranking.h"

#include <cstdio>

#include "PlayText.h"        // DrawPlayText
#include "ScreenPicture.h"   // LoadScreenPicture
#include "Services.h"        // g_pFontText, g_pDraw3D, g_pSound
#include "SoundSlots.h"      // the named sound slots

#include "Lumeth.h"
#include "QXEffDraw3D.h"
#include "QXGL.h"
#include "QXModel.h"
#include "Sarrik.h"   // g_bKeyExc

// ---- constants -------------------------------------------------------------

static const uint32_t kRankSoundLetter = SND_RANK_LETTER;     // a letter changed
static const uint32_t kRankSoundConfirm = SND_RANK_CONFIRM;   // a letter confirmed
static const uint32_t kRankFrameMs = 32;                      // the title steps every more than this
static const uint32_t kRankSecondMs = 1000;                   // one second of the countdown

// The marked row slides while the title's frame is at most this, and shows
// its entry height while the frame is at most kRankEntryHeightFrames.
static const uint32_t kRankMarkedLastFrame = 17;
static const uint32_t kRankEntryHeightFrames = 8;
// The four other rows, in ascending slot order, slide while the title's
// frame lies in [first, first + 8]; each shows once the frame passes first.
static const uint32_t kRankOtherFirstFrame[4] = {17, 21, 25, 29};
static const uint32_t kRankOtherFrames = 8;

static const uint32_t kRankMarkedPathPairs = 18;   // the start offset and 17 steps
static const uint32_t kRankOtherPathPairs = 9;

// Where the texts stand (x of the score and the name; the current letter).
static const int kRankScoreX = 190;
static const int kRankNameX = 410;
static const int kRankLetterX = 285;
static const int kRankLetterY = 62;

// Picture files of each slot's screen (under "gl\ranking\", in this case).
static const char* const kRankScreenPrefix[RANKING_SLOTS] = {"1ST", "2ND", "3RD", "4st", "5ST"};

// Row heights of each slot's screen: the marked row's entry height (its
// rank height after frame 8 is in kRankMarkedHeight), the others fixed.
static const int kRankBaseHeight[RANKING_SLOTS][RANKING_SLOTS] = {
    {281, 235, 177, 119, 61},
    {290, 280, 177, 119, 61},
    {290, 235, 278, 119, 61},
    {290, 235, 177, 277, 61},
    {290, 235, 177, 119, 276},
};
static const int kRankMarkedHeight[RANKING_SLOTS] = {205, 147, 89, 31, -26};

// The marked row's path (the same on every screen: its rank height puts it
// on its row): out to the left at the entry height, then back in at its rank.
static const float kRankMarkedPath[kRankMarkedPathPairs][2] = {
    {-0.3f, -63.0f},
    {-82.7f, -63.0f},
    {-165.1f, -63.0f},
    {-247.4f, -63.0f},
    {-329.8f, -63.0f},
    {-412.2f, -63.0f},
    {-494.5f, -63.0f},
    {-576.9f, -63.0f},
    {-659.3f, -63.0f},
    {-659.3f, 80.3f},
    {-576.9f, 80.3f},
    {-494.4f, 80.3f},
    {-412.0f, 80.3f},
    {-329.6f, 80.3f},
    {-247.2f, 80.3f},
    {-164.8f, 80.3f},
    {-82.4f, 80.3f},
    {0.1f, 80.3f},
};

// The other rows slide in to x = 0 from the left (first and third other
// row) or from the right (second and fourth).
static const float kRankOtherPath[2][kRankOtherPathPairs][2] = {
    {{-658.7f, -9.32f}, {-576.4f, -9.32f}, {-494.0f, -9.32f}, {-411.7f, -9.32f}, {-329.4f, -9.32f}, {-247.0f, -9.32f}, {-164.7f, -9.32f}, {-82.3f, -9.32f}, {0.0f, -9.32f}},
    {{653.6f, -9.32f}, {571.9f, -9.32f}, {490.2f, -9.32f}, {408.5f, -9.32f}, {326.8f, -9.32f}, {245.1f, -9.32f}, {163.4f, -9.32f}, {81.7f, -9.32f}, {0.0f, -9.32f}},
};

// ---- types -----------------------------------------------------------------

// The screen of one marked slot: its pictures and its module state.
struct RankScreen_t {
    CQXModel* title;                            // drives the animation
    CQXModel* portrait[RANKING_SLOTS];          // skin: character x 2 + skin of the row's entry
    CQXModel* mark[RANKING_SLOTS];              // skin: the row's mark picture
    uint32_t initialised;                       // the marked row's offset has been set
    int offset[RANKING_SLOTS][2];               // (x, y) offset of each row's texts
    const float (*path[RANKING_SLOTS])[2];      // next pair of each row's path
    const float (*pathEnd[RANKING_SLOTS])[2];   // end of each row's path
    int baseHeight[RANKING_SLOTS];              // each row's height
    uint32_t animTime;                          // last step of the title (ms)
    char* letter;                               // letter being entered
    uint32_t confirmed;                         // letters confirmed
};

// ---- globals ---------------------------------------------------------------

RankEntry_t g_RankTable[RANKING_SLOTS] = {
    {0, 1, 1000000, "QXV", 0},
    {3, 0, 900000, "DRV", 0},
    {1, 0, 700000, "LMT", 0},
    {2, 1, 500000, "ONE", 1},
    {1, 1, 300000, "ABC", 4},
};

static RankScreen_t s_RankScreen[RANKING_SLOTS];
static uint32_t s_nRankSecondTime = 0;   // last second of the countdown (ms)

// ---- the screens -------------------------------------------------------------

// Every row's path back to its start: the marked row after its start
// offset, the others at their first pair.
static void RewindPaths(RankScreen_t& screen, uint32_t marked)
{
    uint32_t other = 0;
    for (uint32_t row = 0; row < RANKING_SLOTS; row++) {
        if (row == marked) {
            screen.path[row] = &kRankMarkedPath[1];
            screen.pathEnd[row] = &kRankMarkedPath[kRankMarkedPathPairs];
        } else {
            screen.path[row] = &kRankOtherPath[other % 2][0];
            screen.pathEnd[row] = &kRankOtherPath[other % 2][kRankOtherPathPairs];
            other++;
        }
    }
}

// Moves a row's texts one pair along its path; a path never steps past its
// last pair.
static void StepPath(RankScreen_t& screen, uint32_t row)
{
    if (screen.path[row] >= screen.pathEnd[row])
        return;
    screen.offset[row][0] = (int)(*screen.path[row])[0];
    screen.offset[row][1] = (int)(*screen.path[row])[1];
    screen.path[row]++;
}

static void SetMarkedStart(RankScreen_t& screen, uint32_t marked)
{
    screen.offset[marked][0] = (int)kRankMarkedPath[0][0];
    screen.offset[marked][1] = (int)kRankMarkedPath[0][1];
}

// The letter at p as the player sees it: a letter not yet chosen is 'A'.
static char ShownLetter(const char* p)
{
    return *p == '\0' ? 'A' : *p;
}

// ---- the ranking -------------------------------------------------------------

std::string RankScreenPath(uint32_t k, RankPicture_e picture, uint32_t row)
{
    char path[64];
    const char* prefix = kRankScreenPrefix[k % RANKING_SLOTS];
    if (picture == RANK_PIC_TITLE)
        std::snprintf(path, sizeof(path), "gl\\ranking\\%s.QX3", prefix);
    else
        std::snprintf(path, sizeof(path), "gl\\ranking\\%s_%c%u.QX3", prefix,
                      picture == RANK_PIC_PORTRAIT ? 'P' : 'L', row + 1);
    return path;
}

CRanking::CRanking()
    : m_nMarkedSlot(0), m_nPendingSounds(0), m_nCountdown(RANKING_ENTRY_SECONDS), m_bFinished(0)
{
    for (uint32_t k = 0; k < RANKING_SLOTS; k++) {
        m_bEntering[k] = 0;
        RankScreen_t& screen = s_RankScreen[k];
        screen.title = LoadScreenPicture(RankScreenPath(k, RANK_PIC_TITLE).c_str(), -1, -1);
        for (uint32_t i = 0; i < RANKING_SLOTS; i++) {
            screen.portrait[i] = LoadScreenPicture(RankScreenPath(k, RANK_PIC_PORTRAIT, i).c_str(), 0, 0);
            screen.mark[i] = LoadScreenPicture(RankScreenPath(k, RANK_PIC_MARK, i).c_str(), 0, 0);
            screen.baseHeight[i] = kRankBaseHeight[k][i];
        }
        RewindPaths(screen, k);
        screen.letter = g_RankTable[k].name;
        screen.confirmed = 0;
    }
}

CRanking::~CRanking()
{
    for (uint32_t k = 0; k < RANKING_SLOTS; k++) {
        RankScreen_t& screen = s_RankScreen[k];
        delete screen.title;
        screen.title = nullptr;
        for (uint32_t i = 0; i < RANKING_SLOTS; i++) {
            delete screen.portrait[i];
            delete screen.mark[i];
            screen.portrait[i] = nullptr;
            screen.mark[i] = nullptr;
        }
    }
}

// Scores are compared unsigned from the best slot down; a tie does not
// enter. The entries from the slot taken down move down one slot, so no
// score is lost but the last one.
int CRanking::TryInsert(uint32_t character, uint32_t skin, uint32_t score, const char name[4], uint32_t mark)
{
    for (uint32_t k = 0; k < RANKING_SLOTS; k++) {
        if (g_RankTable[k].score < score) {
            for (uint32_t i = RANKING_SLOTS - 1; i > k; i--) g_RankTable[i] = g_RankTable[i - 1];
            RankEntry_t& entry = g_RankTable[k];
            entry.character = character;
            entry.skin = skin;
            entry.score = score;
            for (int i = 0; i < 4; i++) entry.name[i] = name[i];
            entry.name[RANKING_NAME_LETTERS] = '\0';
            entry.mark = mark;
            m_nMarkedSlot = k;
            m_bEntering[k] = 1;
            return 1;
        }
    }
    return 0;
}

int CRanking::OfferScore(uint32_t character, uint32_t skin, uint32_t score)
{
    const char name[4] = {0, 0, 0, 0};
    return TryInsert(character, skin, score, name, 0);
}

void CRanking::StartNameEntry()
{
    m_nCountdown = RANKING_ENTRY_SECONDS;
    m_nPendingSounds = 0;
    m_bFinished = 0;
}

int CRanking::Update(uint32_t t)
{
    if (m_bFinished == 0 && (uint32_t)(t - s_nRankSecondTime) >= kRankSecondMs) {
        s_nRankSecondTime = t;
        m_nCountdown--;
        if (m_nCountdown < 0)
            m_bFinished = 1;
    }
    const int answer = EnterName(t);
    if (m_nPendingSounds & RANKING_SOUND_LETTER) {
        if (g_pSound != nullptr) g_pSound->playSound(kRankSoundLetter, 0);
        m_nPendingSounds &= ~(uint32_t)RANKING_SOUND_LETTER;
    }
    if (m_nPendingSounds & RANKING_SOUND_CONFIRM) {
        if (g_pSound != nullptr) g_pSound->playSound(kRankSoundConfirm, 0);
        m_nPendingSounds &= ~(uint32_t)RANKING_SOUND_CONFIRM;
    }
    return answer;
}

int CRanking::EnterName(uint32_t t)
{
    const uint32_t k = m_nMarkedSlot < RANKING_SLOTS ? m_nMarkedSlot : 0;
    RankScreen_t& screen = s_RankScreen[k];
    CQXModel* title = screen.title;

    // 1. The marked row starts at the first pair of its path.
    if (screen.initialised == 0) {
        screen.initialised = 1;
        SetMarkedStart(screen, k);
    }

    // 2. After the entry: the title runs to its end, the rows slide.
    if (m_bEntering[k] == 0 && (uint32_t)(t - screen.animTime) > kRankFrameMs) {
        screen.animTime = t;
        title->m_uiCurFrame++;
        const int length = title->GetLength();
        if ((int64_t)title->m_uiCurFrame > (int64_t)length) {
            title->m_uiCurFrame = 0;
            RewindPaths(screen, k);
            SetMarkedStart(screen, k);
            return 1;
        }
        const uint32_t frame = title->m_uiCurFrame;
        uint32_t other = 0;
        for (uint32_t row = 0; row < RANKING_SLOTS; row++) {
            if (row == k) {
                if (frame <= kRankMarkedLastFrame) StepPath(screen, row);
            } else {
                const uint32_t first = kRankOtherFirstFrame[other++];
                if (frame >= first && frame <= first + kRankOtherFrames) StepPath(screen, row);
            }
        }
    }
    const uint32_t frame = title->m_uiCurFrame;

    // 3. The marked row's height.
    screen.baseHeight[k] = frame <= kRankEntryHeightFrames ? kRankBaseHeight[k][k] : kRankMarkedHeight[k];

    // 4. The pictures, all at the title's frame.
    if (g_pDraw3D != nullptr) {
        g_pDraw3D->SetModeLock(0);
        qx_PushMatrix();
        g_pDraw3D->SetTranslate(320.0f, SCREEN_PICTURE_DEPTH, 240.0f);
        title->Draw();
        for (uint32_t i = 0; i < RANKING_SLOTS; i++) {
            const RankEntry_t& entry = g_RankTable[i];
            screen.portrait[i]->m_uiCurFrame = frame;
            screen.portrait[i]->SetTexture((unsigned short)(entry.character * 2 + entry.skin));
            screen.portrait[i]->Draw();
            screen.mark[i]->m_uiCurFrame = frame;
            screen.mark[i]->SetTexture((unsigned short)entry.mark);
            screen.mark[i]->Draw();
        }
        qx_PopMatrix();
        g_pDraw3D->SetModeUnLock(0);
    }

    // 5. The letters.
    if (m_bEntering[k] != 0) {
        char* letter = screen.letter;
        char shown = ShownLetter(letter);
        if (g_bKeyExc & SARRIK_KEY_LSELECT) {
            shown = (char)(shown - 1);
            m_nPendingSounds |= RANKING_SOUND_LETTER;
        } else if (g_bKeyExc & SARRIK_KEY_RSELECT) {
            shown = (char)(shown + 1);
            m_nPendingSounds |= RANKING_SOUND_LETTER;
        }
        if (shown < 'A') shown = 'Z';
        if (shown > 'Z') shown = 'A';
        if (shown != ShownLetter(letter)) *letter = shown;
        const PlayTextStyle_t letterLook = {1.0f, 1.0f, 1.0f, 1.0f, 70, 70, 0, PLAY_TEXT_STYLE_KEEP};
        DrawPlayText(g_pFontText, letterLook, kRankLetterX, kRankLetterY, "%c", shown);
        if (g_bKeyExc & SARRIK_KEY_START) {
            m_nPendingSounds |= RANKING_SOUND_CONFIRM;
            *letter = shown;
            screen.confirmed++;
            if (screen.confirmed >= RANKING_NAME_LETTERS)
                m_bFinished = 1;
            else
                screen.letter = letter + 1;
        }
        if (m_bFinished != 0) {
            screen.confirmed = 0;
            screen.letter = g_RankTable[k].name;
            m_bEntering[k] = 0;
        }
    }

    // 6. The rows' scores and names.
    const PlayTextStyle_t rowLook = {1.0f, 1.0f, 1.0f, 1.0f, 40, 40, 25, PLAY_TEXT_STYLE_KEEP};
    uint32_t other = 0;
    for (uint32_t row = 0; row < RANKING_SLOTS; row++) {
        if (row != k && frame <= kRankOtherFirstFrame[other++])
            continue;
        const int x = screen.offset[row][0];
        const int y = screen.baseHeight[row] + screen.offset[row][1];
        DrawPlayText(g_pFontText, rowLook, kRankScoreX + x, y, "%d", (int)g_RankTable[row].score);
        DrawPlayText(g_pFontText, rowLook, kRankNameX + x, y, "%s", g_RankTable[row].name);
    }
    return 0;
}
