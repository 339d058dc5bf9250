// ModelsFamily.h: the parts of the models family of the demonstration tree.
//
// qxd_WriteModels (Models.cpp) runs them in this order; each writes its
// files relative to the tree's root and answers false after a stderr line
// naming the file that failed.
#ifndef QX_DEMO_MODELSFAMILY_H
#define QX_DEMO_MODELSFAMILY_H

bool qxd_WriteRiders();             // the eight foot models of the four riders, two skins each
bool qxd_WriteSelectCharacters();   // the select screen's characters and foot models
bool qxd_WriteCars();               // the seven car kinds with their skins
bool qxd_WritePeople();             // the eighteen people with their state ranges and skins
bool qxd_WritePeopleMarkers();      // the people's shadow, the zone markers and the gift
bool qxd_WriteProps();              // trees, items, street objects and landmarks
bool qxd_WriteEffects();            // the rider's sparks, grass and dust trails
bool qxd_WriteDirectionArrow();     // the head-up display's direction arrow over the rider

#endif
