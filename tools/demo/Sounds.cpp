// Sounds.cpp: the sound table's WAV files of the demonstration tree.
#include "DemoAssets.h"

// Not generated yet: the tree has none.
bool qxd_WriteSounds()
{
    return true;
}
