// Ranking.h: the five-entry ranking and its three-letter name entry.
//
// The ranking lives in memory only: it starts from built-in defaults at
// every program start and keeps the entries made in one game for the
// following games. When a game ends because the continue countdown ran out,
// the play scene offers the score; a score that beats an entry takes its
// place, moving it and those below down one slot, and the player then enters three letters with LEFT SELECT, RIGHT
// SELECT and START on the animated ranking screen of that slot (one screen
// per slot: a title picture, five portraits and five marks under
// "gl\ranking\"), within a 20-second countdown.
#ifndef RANKING_H
#define RANKING_H

#include <cstdint>
#include <string>

// ---- types ---------------------------------------------------------------

// Entries of the ranking.
const uint32_t RANKING_SLOTS = 5;
// Letters of a name (the name keeps a terminating zero after them).
const uint32_t RANKING_NAME_LETTERS = 3;
// Seconds the player has to enter a name.
const int32_t RANKING_ENTRY_SECONDS = 20;

// The pictures of one slot's screen: its title picture, and the portrait
// and the mark of each of its five rows.
enum RankPicture_e { RANK_PIC_TITLE,
                     RANK_PIC_PORTRAIT,
                     RANK_PIC_MARK };

// The path of a picture of slot k's screen (row 0 to 4 for portraits and
// marks; the title has none), as the ranking loads it.
std::string RankScreenPath(uint32_t k, RankPicture_e picture, uint32_t row = 0);

// One entry of the ranking (best first in the table).
struct RankEntry_t {
    uint32_t character;   // character 0..3
    uint32_t skin;        // skin 0 or 1
    uint32_t score;       // the score
    char name[4];         // three letters and a terminating zero
    uint32_t mark;        // skin of the row's mark picture (0 for entries made by the game)
};
static_assert(sizeof(RankEntry_t) == 20, "a ranking entry is 20 bytes");

// Bits of the pending-sound word.
enum {
    RANKING_SOUND_LETTER = 1,   // a letter changed: sound 355
    RANKING_SOUND_CONFIRM = 2   // a letter confirmed: sound 356
};

// ---- the ranking -------------------------------------------------------------

class CRanking {
public:
    // Loads the pictures of the five ranking screens.
    CRanking();
    // Deletes them.
    ~CRanking();

    // Puts the entry into the first slot (from the best) whose score is
    // smaller, the entries from there down moving down one slot (the last
    // drops out), and marks that slot for the name entry:
    // 1 when a slot was taken, 0 (nothing changed) otherwise.
    int TryInsert(uint32_t character, uint32_t skin, uint32_t score, const char name[4], uint32_t mark);
    // The score of a game that ended, offered as the play scene offers it:
    // an empty name (entered afterwards) and mark picture 0.
    int OfferScore(uint32_t character, uint32_t skin, uint32_t score);
    // Starts the name entry of the marked slot: countdown 20, no pending
    // sounds, not finished.
    void StartNameEntry();
    // One name-entry frame at t (ms): countdown, the marked slot's screen,
    // the pending sounds. 1 when the entry and its screen have ended.
    int Update(uint32_t t);
    // The screen of the marked slot at t: letters while entering, then the
    // rows' animation. 1 when the screen has ended.
    int EnterName(uint32_t t);

    uint32_t m_bEntering[RANKING_SLOTS];   // 1 while the slot's name is being entered
    uint32_t m_nMarkedSlot;                // slot of the new entry, 0..4
    uint32_t m_nPendingSounds;             // RANKING_SOUND_* bits, played by Update
    int32_t m_nCountdown;                  // seconds left to enter the name
    uint32_t m_bFinished;                  // 1 once the name is complete or the time is up

private:
    CRanking(const CRanking&);
    CRanking& operator=(const CRanking&);
};

// ---- globals -------------------------------------------------------------

// The ranking, best first; the built-in defaults at program start.
extern RankEntry_t g_RankTable[RANKING_SLOTS];

#endif
