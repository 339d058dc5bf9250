// Music.h: the demonstration tree's music clips, as samples.
#ifndef QX_DEMO_MUSIC_H
#define QX_DEMO_MUSIC_H

#include <cstdint>
#include <vector>

// The loop of music clip `clip` (0 to 10): interleaved stereo 16-bit
// samples at the sound device's rate, exactly one loop long.
std::vector<int16_t> qxd_MusicSamples(unsigned clip);

#endif
