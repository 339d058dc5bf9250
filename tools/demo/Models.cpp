// Models.cpp: the models of the demonstration tree.
#include "DemoAssets.h"

// Not generated yet: the tree has none.
bool qxd_WriteModels()
{
    return true;
}
