// Lumeth.h: the sound-effect library.
//
// The game's sound effects and voices sit in a fixed table of 460 slots,
// each naming one WAV file. openManager opens the audio output and loads
// every named file whole; afterwards the game plays, loops, stops, mutes
// and sets the volume of slots by number. The output and the loaded sounds
// are state of the library, one set per process however many Lumeth objects
// there are; an object holds only its mute flag.
#ifndef LUMETH_H
#define LUMETH_H

#include "SoundClip.h"
#include "SoundDevice.h"
#include "SoundTable.h"
#include "WaveReader.h"

#include <cstdint>

class Lumeth {
public:
    int32_t m_nLock;   // non-zero: playSound of this object does nothing

    // Lock 0; opens nothing.
    Lumeth();
    // Lock 0, then openManager(hWnd).
    explicit Lumeth(void* hWnd);
    // closeManager.
    ~Lumeth();
    // Copies the lock flag.
    Lumeth& operator=(const Lumeth& other);

    // Opens the audio output and loads every slot that names a file.
    // Answers 0, or E_FAIL when no sound device opened; the sounds are
    // loaded either way.
    long openManager(void* hWnd);

    // Frees every loaded sound, then releases the audio output.
    void closeManager();

    // Stores the mute flag; non-zero makes playSound of this object do nothing.
    void lock(int flag);

    // Sets a slot's volume in hundredths of a decibel, clamped to -10000..0.
    void setVolume(unsigned int slot, long level);

    // Restarts a slot from its beginning, looping when loop is non-zero.
    void playSound(unsigned int slot, int loop);

    // 1 while the slot's sound plays, else 0.
    int isPlaySound(unsigned int slot);

    // Stops a slot, keeping its position.
    void stopSound(unsigned int slot);

    // Stops every loaded slot.
    void stopSoundAll();

private:
    // Loads every slot that names a file.
    void openSounds();
    // Frees every loaded sound and clears its slot.
    void closeSounds();
};

#endif
