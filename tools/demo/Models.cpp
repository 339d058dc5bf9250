// Models.cpp: the models of the demonstration tree.
#include "DemoAssets.h"
#include "ModelsFamily.h"

bool qxd_WriteModels()
{
    return qxd_WriteRiders() && qxd_WriteSelectCharacters() && qxd_WriteCars() && qxd_WritePeople() &&
           qxd_WritePeopleMarkers() && qxd_WriteProps() && qxd_WriteEffects() && qxd_WriteDirectionArrow();
}
