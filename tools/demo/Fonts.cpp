// Fonts.cpp: the grid font and the three texture fonts of the demonstration tree.
#include "DemoAssets.h"

// Not generated yet: the tree has none.
bool qxd_WriteFonts()
{
    return true;
}
