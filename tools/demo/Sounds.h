// Sounds.h: the demonstration tree's sounds, as samples.
#ifndef QX_DEMO_SOUNDS_H
#define QX_DEMO_SOUNDS_H

#include <cstdint>
#include <vector>

// The sound of slot `slot` of the sound table: mono 16-bit samples at the
// sound device's rate. The slots the game plays looping are whole loops.
std::vector<int16_t> qxd_SoundSamples(unsigned slot);

#endif
