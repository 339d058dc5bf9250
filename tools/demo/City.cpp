// City.cpp: the three city maps of the demonstration tree.
#include "DemoAssets.h"

// Not generated yet: the tree has none.
bool qxd_WriteCity()
{
    return true;
}
