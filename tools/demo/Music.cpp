// Music.cpp: the music table's MP3 clips of the demonstration tree.
#include "DemoAssets.h"

// Not generated yet: the tree has none.
bool qxd_WriteMusic()
{
    return true;
}
