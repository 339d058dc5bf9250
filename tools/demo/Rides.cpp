// Rides.cpp: the recorded rides of the demonstration tree.
#include "DemoAssets.h"

// Not generated yet: the tree has none.
bool qxd_WriteRides()
{
    return true;
}
