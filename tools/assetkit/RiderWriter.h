// RiderWriter.h: the rider's files for tests: its eight foot models, the
// four effect models and a small stage-1 map to ride on.
//
//     qxt_WriteRiderModels();                       // gl/char/player/*_lf.QX3, *_rf.QX3
//     qxt_WriteEffectModels(6);                      // gl/effect/*.qx3, six frames long
//     qxt_RiderMap city;
//     city.wayType = 1;                              // grass
//     city.pad = "CPV_JP1_pad";                      // a pad of the second kind ahead
//     qxt_WriteRiderMap(city);                       // gl/map/map10.map and .bin
//
// Every model is one triangle facing up from its origin along +x and +y,
// in a white material: a left-foot rider model RIDER_LEFT_SIZE units wide,
// a right-foot one RIDER_RIGHT_SIZE units (before the rider's scale), so
// a drawing shows which foot model was drawn. The map is a level way
// square of 400 x 400 at height 0 around the origin with one start camera
// at (0, -40, 4) looking along +y: the rider starts at the origin with
// heading 180 and rides towards +y.
#ifndef QX_TEST_RIDERWRITER_H
#define QX_TEST_RIDERWRITER_H

#include <string>

const float RIDER_LEFT_SIZE = 10.0f;
const float RIDER_RIGHT_SIZE = 20.0f;
const int RIDER_MODEL_FRAMES = 1100;   // past every frame of the rider's animation rows
const float RIDER_PAD_Z = 1.5f;        // height of the jump pad
const float RIDER_WALL_Y = 60.0f;      // the wall's line

// One triangle model of the given size and last frame at path.
void qxt_WriteTriangleModel(const std::string& path, float size, int lastFrame);

// The eight rider models under "gl/char/player/".
void qxt_WriteRiderModels();

// The spark, grass and two dust models under "gl/effect/", each lastFrame long.
void qxt_WriteEffectModels(int lastFrame);

// What the stage-1 map holds besides its way.
struct qxt_RiderMap {
    int wayType = 0;     // way type of the map's one visibility record
    std::string pad;     // a jump pad node from (-10, 10) to (10, 20) at RIDER_PAD_Z
                         // under the way ("CPV_JP0_pad" first kind, "CPV_JP1_pad"
                         // second kind); none when empty
    bool wall = false;   // a wall across y = RIDER_WALL_Y facing the start
};

// "gl/map/map10.map" and its ".bin" visibility file.
void qxt_WriteRiderMap(const qxt_RiderMap& city);

#endif
