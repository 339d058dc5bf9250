// Dashen.h: the music library and its umbrella header.
//
// The game's background music is a fixed table of 11 MP3 clips, opened at
// start-up and then played, stopped and rewound by clip number. A clip that
// reaches its end posts WM_GRAPHNOTIFY to the game window's queue; the
// window procedure answers it with handleGraphEvent, which starts every
// running clip that ended over from the beginning, so clips loop. Several
// clips may play at once. The clips are state of the library, one set per
// process; a Dashen object holds only its lock flag.
#ifndef QX_DASHEN_H
#define QX_DASHEN_H

#include "MusicClip.h"

#include <cstdint>

class Dashen {
public:
    int32_t m_nLock;   // non-zero: play does nothing

    // Lock 0; opens nothing.
    Dashen();
    // Closes every clip.
    ~Dashen();
    // Copies the lock flag.
    Dashen& operator=(const Dashen& other);

    // Opens every clip of the table with the window to notify. Answers 0
    // when all opened, else the failure code of the first clip that did
    // not (those clips stay silent).
    int32_t openInterfaces(void* hWnd);
    // Closes and frees every clip.
    void closeInterfaces();
    // Drains every clip's events (the answer to WM_GRAPHNOTIFY); answers 0.
    int32_t handleGraphEvent();
    // Stores the lock flag.
    void lock(int flag);
    // Unless locked, runs a clip (0 to 10) from its current position.
    void play(int clip);
    // Stops a clip (0 to 10) and rewinds it to 0, locked or not.
    void stop(int clip);
    // stop for every clip.
    void stopAll();
};

#endif
