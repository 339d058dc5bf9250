// Screens.cpp: the screen pictures of the demonstration tree.
#include "DemoAssets.h"

// Not generated yet: the tree has none.
bool qxd_WriteScreens()
{
    return true;
}
