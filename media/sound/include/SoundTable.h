// SoundTable.h: the sound-effect library's table of sound slots.
//
// 460 slots in slot order, each naming one WAV file (or none) and holding
// the sound loaded from it. The paths are fixed in the library; the game
// only ever passes slot numbers.
#ifndef LUMETH_SOUND_TABLE_H
#define LUMETH_SOUND_TABLE_H

#include <cstdint>

class CSoundClip;

// Number of sound slots; slot numbers run from 0 to LUMETH_SLOT_COUNT - 1.
enum { LUMETH_SLOT_COUNT = 460 };

// One slot of the table.
struct SoundSlot_t {
    uint32_t nSlot;        // slot number, equal to its position in the table
    const char* pszPath;   // WAV path relative to the working directory, NULL for an empty slot
    CSoundClip* pClip;     // the sound loaded from it, NULL while not loaded
};

extern SoundSlot_t g_SoundTable[LUMETH_SLOT_COUNT];

#endif
