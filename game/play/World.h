// World.h: the three city maps of the game, their placement layers, sky and trains.
//
// CWorld (one instance, g_pWorld, made by the play scene) loads the three
// maps with their option layers and intro camera scripts, the sky model
// and the train model. Before each run the play scene selects a map and
// the world places the rider and the chase camera at one of the map's
// start points; every play frame it hands the camera and rider position to
// the scene map and draws sky, map, the trains (map 2) and the map's alpha
// pass. It also tells the other play objects which placement layers the
// current map has, whether a point is inside the view and the way type
// under the rider.
//
// The loaders' results are not tested: a missing map, option, camera or
// model file leaves whatever the engine's loader made of it (and its
// message), and the game carries on.
#ifndef WORLD_H
#define WORLD_H

#include "QXOption.h"   // the static option arrays
#include "QXVector.h"
#include "SoundSlots.h"   // the named sound slots

#include <cstdint>

class CQXCameraWalk;
class CQXModel;
class CQXSceneMap;

// ---- constants -----------------------------------------------------------

const int WORLD_MAP_COUNT = 3;              // map 0 how-to run, 1 stage 1, 2 stage 2
const int WORLD_TRAIN_COUNT = 2;            // trains of map 2
const int WORLD_LAYER_MAX = 6;              // option layers of a map, at most
const int WORLD_TRAIN_SOUND = SND_TRAINS;   // the trains' looping sound slot

// ---- types ---------------------------------------------------------------

// The files of one map, each joined to "GL\MAP\".
struct MapFiles_t {
    const char* map;                        // the map file
    const char* camera;                     // the intro camera scripts
    const char* options[WORLD_LAYER_MAX];   // option layers, layer 0 first; null past the last
};

// One loaded map.
struct WorldMap_t {
    CQXSceneMap* map;      // owned by the world
    CQXCameraWalk* walk;   // owned by the world
    CQXOption* options;    // first of the map's layer array (static)
    uint32_t layerCount;   // 1, 6 or 5
};

// One train of map 2 on its built-in path of x, y, z points ended by an x
// of exactly 0.0.
struct Train_t {
    CQXVector* start;      // the path's first point; owned by the world
    CQXVector* position;   // where the train is drawn; owned by the world
    float heading;         // degrees, taken once at the reset
    const float* cursor;   // the next point to take
    const float* path;     // the path's first point
};

// ---- the world --------------------------------------------------------------

class CWorld {
public:
    // Load.
    CWorld();
    // Free.
    ~CWorld();

    // Loads the three maps with their option layers and camera scripts, the
    // trains' vectors, the sky and the train model.
    void Load();
    // Deletes the sky and train models, the train vectors and each map's
    // scene map and camera walk (the option arrays are static).
    void Free();

    // Map 0 at a random start point.
    void SelectMap0();
    // Map 1 at a random start point.
    void SelectMap1();
    // Map 2 at a random start point; the trains reset.
    void SelectMap2();
    // The current map's start point index when 0 <= index < its script
    // count, else a random one.
    int SetupStartAt(int index);
    // The current map at a random start point.
    int SetupStartRandom();
    // Places rider and camera at start point index of a map; answers
    // CQXCameraWalk::RenderBegin.
    int SetupStart(CQXSceneMap* map, CQXCameraWalk* walk, int index);

    // The current map's option layers and their count.
    CQXOption* GetOptionLayers(uint32_t* count);
    // The current map's layer 0 (people always use it).
    CQXOption* GetBaseOption();
    // 1 when the point is inside the current map's culling frustum, else 0.
    int IsVisible(CQXVector point);
    // The way type of the current map's visibility record.
    int GetWayType();

    // One step of the intro camera walk; non-zero when the walk is over.
    int PlayIntroCamera();
    // The per-frame update and drawing: sky, map, trains, alpha pass.
    void Draw();
    // The sky around the rider.
    void DrawSky();
    // True when the sky drawn after the map's opaque passes leaves the
    // frame as drawn before them.
    bool SkyAfterMapSame(CQXSceneMap* map);
    // Moves and draws the trains and sets their sound.
    void DrawTrains();
    // The trains back at the start of their paths.
    void ResetTrains();

    CQXModel* m_pSky;         // "GL\MAP\MEDIA\SKY.QX3"
    CQXModel* m_pTrain;       // "GL\MAP\MEDIA\TRAIN.QX3", drawn for both trains
    uint32_t m_nCurrentMap;   // 0, 1 or 2

private:
    CWorld(const CWorld&);   // owns the maps: never copied
    CWorld& operator=(const CWorld&);
};

// ---- static tables ------------------------------------------------------------

extern const char g_szMapDirectory[];   // every file of g_aMapFiles lies here
extern const char g_szSkyFile[];        // the sky model
extern const char g_szTrainFile[];      // the train model
extern const MapFiles_t g_aMapFiles[WORLD_MAP_COUNT];
extern WorldMap_t g_aWorldMaps[WORLD_MAP_COUNT];
extern CQXOption g_aMap0Options[1];
extern CQXOption g_aMap1Options[6];
extern CQXOption g_aMap2Options[5];
extern Train_t g_aTrains[WORLD_TRAIN_COUNT];

// The two train paths: x, y, z points 2.0 apart, each ended by an x of 0.0.
const int WORLD_TRAIN1_POINTS = 494;
const int WORLD_TRAIN2_POINTS = 493;
extern const float* const g_aTrain1Path;
extern const float* const g_aTrain2Path;

#endif
