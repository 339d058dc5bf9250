// InputHistory.h: the recorded-input player of the demonstrations.
//
// The attract cycle replays cabinet input recorded in ".his" files: a u32
// record count, then that many 8-byte records, each the six input bytes of
// one sample and how many frames more it is held. CInputHistory reads such a
// file whole and hands out one sample per frame; the play scene writes the
// sample into the I/O board's input bytes just before the world updates.
// A playback lasts at most HISTORY_MAX_FRAMES frames.
#ifndef INPUT_HISTORY_H
#define INPUT_HISTORY_H

#include <cstdint>

class CQXByteReader;

// ---- types ---------------------------------------------------------------

// Frames a playback lasts at most (38.4 s at the 16 ms frame tick).
const uint32_t HISTORY_MAX_FRAMES = 2400;

// One recorded sample (8 bytes in the file, little-endian).
#pragma pack(push, 1)
struct HistoryRecord_t {
    uint8_t lAccelDif;   // left pedal stroke strength (g_bLAccelDif)
    uint8_t lAccel;      // left pedal step (g_bLAccel)
    uint8_t rAccelDif;   // right pedal stroke strength (g_bRAccelDif)
    uint8_t rAccel;      // right pedal step (g_bRAccel)
    uint8_t handle;      // wheel position (g_bHandle)
    uint8_t brake;       // brake position (g_bBrake)
    uint16_t repeat;     // the record is held for repeat + 1 frames
};
#pragma pack(pop)
static_assert(sizeof(HistoryRecord_t) == 8, "a .his record is 8 bytes");

// ---- the player ------------------------------------------------------------

class CInputHistory {
public:
    // No file, no records.
    CInputHistory();
    // Frees the record array.
    ~CInputHistory();

    // Reads a ".his" file: 1 loaded; 0 when it cannot be opened or has no
    // record count (a message says which), the player then holds no
    // records. A file that holds fewer records than it announces keeps its
    // complete records (a message says so); bytes past the records the
    // count announces are reported and not read.
    int Load(const char* path);
    // Back to the first sample; a player without records gets
    // HISTORY_MAX_FRAMES stand-in records: pedals idle, brake released, the
    // wheel centred.
    void Rewind();
    // The next sample's six bytes into out (left as they were past the last
    // record): 1 when a sample was given, 0 once the playback has lasted
    // HISTORY_MAX_FRAMES frames.
    int GetNext(uint8_t out[6]);

    CQXByteReader* m_pFile;        // the file while Load reads it, null otherwise
    uint32_t m_uiFrame;            // frames handed out since the rewind
    HistoryRecord_t* m_pRecords;   // the records, owned; null when none
    uint32_t m_uiRepeat;           // frames the current record has been held
    uint32_t m_uiIndex;            // the current record
    uint32_t m_uiCount;            // records in the array

private:
    // Frees the records; the player then holds none.
    void FreeRecords();

    CInputHistory(const CInputHistory&);
    CInputHistory& operator=(const CInputHistory&);
};

#endif
