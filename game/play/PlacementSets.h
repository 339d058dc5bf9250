// PlacementSets.h: the play objects' live records built from placement layers.
//
// The play objects never read placement files themselves. Each keeps a
// static table of rows that pair an option type of the placement files with
// a model of its model table; the set builders below turn the placements of
// the current map (the QX_OPT_POS_t records of CQXOption) into lists of
// live records for those rows: trigger cars, people, props and items, and
// moving cars (a fixed pool per row). The builders run at each run's start
// (the owner's reset, after the world selected the map); the owner frees
// the previous run's lists first.
//
// A placement type missing on a layer gives a null list slot, never an
// empty list, and every user skips a null slot.
#ifndef PLACEMENT_SETS_H
#define PLACEMENT_SETS_H

#include "ModelTable.h"
#include "QXVector.h"

#include <cstdint>

class CQXModel;
class CQXModelPlane;
class CQXOption;

// ---- constants -----------------------------------------------------------

const int PLACEMENT_LAYER_MAX = 6;                // option layers of a row, 0..5
const uint32_t PLACEMENT_NO_LINK = 0xFFFFFFFFu;   // link type of a placement without link
const uint32_t PATH_RING_CAPACITY = 10;           // points of a moving car's path ring

// ---- lists -----------------------------------------------------------------

// The live records of one row (and layer): an array made with array new
// (its element count in front) and freed the same way.
template <class T>
struct ObjectList_t {
    T* records = nullptr;   // count constructed records
    uint32_t count = 0;     // number of records

    ObjectList_t() {}
    ~ObjectList_t() { delete[] records; }

    // Replaces the array by one of n constructed records, copying the first
    // min(old count, n) records (pointers held in them pass to the copies).
    void Resize(uint32_t n)
    {
        T* fresh = (n != 0) ? new T[n] : nullptr;
        uint32_t keep = (count < n) ? count : n;
        for (uint32_t i = 0; i < keep; i++) fresh[i] = records[i];
        delete[] records;
        records = fresh;
        count = n;
    }

private:
    ObjectList_t(const ObjectList_t&);   // owns its array: never copied
    ObjectList_t& operator=(const ObjectList_t&);
};

// One point of a moving car's path: the waypoint passed, the new waypoint
// and the two ends of the gate at it (only x and y of the ends are used).
struct PathPoint_t {
    CQXVector from;
    CQXVector to;
    CQXVector gateEnd1;
    CQXVector gateEnd2;
    uint32_t flag = 0;
};

// A ring of path points; empty with head 0 and tail capacity - 1.
struct PathRing_t {
    PathPoint_t* points = nullptr;            // capacity points, owned
    uint32_t head = 0;                        // index of the oldest point
    uint32_t tail = PATH_RING_CAPACITY - 1;   // index of the newest point
    uint32_t capacity = PATH_RING_CAPACITY;
    uint32_t count = 0;

    // Empties the ring.
    void Clear();
    // Appends a point at the tail; 0 (nothing stored) when the ring is full.
    int Push(const PathPoint_t& point);
    // Drops the oldest point; 0 when the ring is empty.
    int Pop();
};

// ---- live records ------------------------------------------------------------

// A parked car that pulls out when the rider comes close.
struct TriggerCar_t {
    uint32_t linkType = PLACEMENT_NO_LINK;    // linked placement's type (no link: PLACEMENT_NO_LINK)
    uint32_t linkIndex = PLACEMENT_NO_LINK;   // its index in that type's record
    CQXVector target;                         // the linked placement's position
    uint32_t type = 0;                        // the row's option type
    uint32_t visible = 0;
    CQXVector position;
    CQXVector rotation;      // degrees about x, y and z (z the heading)
    uint32_t animTime = 0;   // ms of the last wheel step
    uint32_t frame = 0;
    uint32_t started = 0;
    uint32_t direction = 0;   // 1 forward, 2 reverse
    CQXVector home;           // the placement position
    CQXVector pathTarget;
    uint32_t stepsLeft = 0;
    uint32_t lodLevel = 0;
    uint32_t modelIndex = 0;
    CQXModel* model = nullptr;
    CQXModelPlane* plane = nullptr;   // collision planes; owned, freed by the set's free
};

// A person: passer-by, sender or receiver.
struct Pedestrian_t {
    uint32_t linkType = PLACEMENT_NO_LINK;
    uint32_t linkIndex = PLACEMENT_NO_LINK;
    uint32_t type = 0;     // the row's option type
    uint32_t serial = 0;   // index in its list
    uint32_t visible = 0;
    uint32_t kind = 0;   // 0 passer-by, 1 sender, 2 receiver
    uint32_t near = 0;
    uint32_t busy = 0;
    uint32_t prevState = 0;
    uint32_t state = 0;
    uint32_t animTime = 0;
    uint32_t frame = 0;
    uint32_t giftTime = 0;
    uint32_t giftFrame = 0;
    uint32_t zoneTime = 0;
    uint32_t zoneFrame = 0;
    CQXVector target;
    CQXVector position;
    CQXVector rotation;     // x pitch, z heading
    uint32_t picture = 0;   // 0..17
    uint32_t calling = 0;
    CQXVector home;
    CQXVector homeRotation;
    float homeDistance = 0.0f;
    float distance = 0.0f;
    int32_t steps = 0;
    float value = 0.0f;   // the placement's extra word as a float
    float speed = 0.1f;
    uint32_t far = 0;
    uint32_t modelIndex = 0;
    CQXModel* model = nullptr;
};

// A tree, item, street object or landmark.
struct Prop_t {
    uint32_t type = 0;      // the row's option type
    uint32_t present = 1;   // 1 standing, 0 gone
    uint32_t visible = 0;
    uint32_t hit = 0;
    uint32_t reacting = 0;
    uint32_t animTime = 0;
    uint32_t frame = 0;
    CQXVector position;
    CQXVector rotation;   // z the heading
    float speed = 0.1f;
    uint32_t soundPlayed = 0;
    uint32_t lodLevel = 0;
    uint32_t modelIndex = 0;
    CQXModel* model = nullptr;
    CQXModelPlane* plane = nullptr;   // collision planes; owned, freed by the set's free
};

// A moving car of the traffic pool.
struct TrafficCar_t {
    uint32_t type = 0;   // the row's option type
    uint32_t visible = 0;
    uint32_t near = 0;
    uint32_t hit = 0;
    uint32_t animTime = 0;
    uint32_t frame = 0;
    float length = 0.0f;   // the row's car length
    CQXVector direction;
    CQXVector targetRotation;   // x pitch, z heading, degrees
    CQXVector position;
    CQXVector waypoint;
    CQXVector rotation;   // x pitch, z heading, degrees
    float waypointDistance = 0.0f;
    PathRing_t* ring = nullptr;   // owned, freed by the set's free
    float gap = 0.0f;
    float playerDistance = 0.0f;
    uint32_t state = 0;   // 0 free
    float speed = 0.1f;
    const float* cursor = nullptr;   // into a point list
    uint32_t lodLevel = 0;
    uint32_t modelIndex = 0;
    CQXModel* model = nullptr;
    CQXModelPlane* plane = nullptr;   // owned, freed by the set's free
};

// ---- row records ----------------------------------------------------------------

// A row of trigger cars or props: one list per option layer.
template <class T>
struct OptObjectRow_t {
    uint16_t type;                                 // option type
    ObjectList_t<T>* lists[PLACEMENT_LAYER_MAX];   // per layer 0..5; null: none
    uint16_t modelIndex;                           // into the owner's model table
    uint16_t skin;
    CQXModel* model;   // filled by the builder
};

// A row of people: one list from layer 0.
struct PeopleRow_t {
    uint16_t type;                      // option type
    ObjectList_t<Pedestrian_t>* list;   // null: no placement of the type
    uint16_t kind;                      // 0 passer-by, 1 sender, 2 receiver
    uint16_t modelIndex;
    uint32_t skin;
    CQXModel* model;   // filled by the builder
};

// A row of moving cars: a fixed pool.
struct TrafficRow_t {
    uint32_t type;                      // option type
    ObjectList_t<TrafficCar_t>* list;   // the pool
    uint32_t modelIndex;
    float length;   // car length
    uint32_t skin;
    CQXModel* model;   // filled by the builder
};

// ---- set builders --------------------------------------------------------------------

// Trigger-car lists of every row from the layers 0 .. layerCount - 1 (a
// layer count outside 1..6 leaves the rows as they are).
void BuildTriggerCarSets(OptObjectRow_t<TriggerCar_t>* rows, ModelEntry_t* models,
                         CQXOption* layers, uint32_t layerCount, uint32_t rowCount);
// Deletes the six layer lists of every row (each car's planes first).
void FreeTriggerCarSets(OptObjectRow_t<TriggerCar_t>* rows, uint32_t rowCount);

// Prop lists of every row from the layers 0 .. layerCount - 1.
void BuildPropSets(OptObjectRow_t<Prop_t>* rows, ModelEntry_t* models, CQXOption* layers,
                   uint32_t layerCount, uint32_t rowCount);
// Deletes the six layer lists of every row (each prop's planes first).
void FreePropSets(OptObjectRow_t<Prop_t>* rows, uint32_t rowCount);

// People lists of every row from one option (the map's layer 0).
void BuildPedestrianSets(PeopleRow_t* rows, ModelEntry_t* models, CQXOption* option,
                         uint32_t rowCount);
// Deletes every row's list.
void FreePedestrianSets(PeopleRow_t* rows, uint32_t rowCount);

// A pool of carsPerRow free cars for every row.
void BuildTrafficCarSets(TrafficRow_t* rows, ModelEntry_t* models, uint32_t carsPerRow,
                         uint32_t rowCount);
// Every car of every row free again.
void ResetTrafficCarSets(TrafficRow_t* rows, uint32_t rowCount);
// Deletes every row's pool (each car's ring, then its planes).
void FreeTrafficCarSets(TrafficRow_t* rows, uint32_t rowCount);

// ---- fills (used by the builders) ----------------------------------------------------

// Fills a list from the option's placements of a type; 0 when the option
// has none of that type (the list is left as it is).
int FillTriggerCarList(ObjectList_t<TriggerCar_t>* list, CQXOption* option, uint16_t type,
                       uint32_t modelIndex, CQXModel* model);
int FillPedestrianList(ObjectList_t<Pedestrian_t>* list, CQXOption* option, uint16_t type,
                       uint32_t kind, uint32_t modelIndex, CQXModel* model);
int FillPropList(ObjectList_t<Prop_t>* list, CQXOption* option, uint16_t type,
                 uint32_t modelIndex, CQXModel* model);
// Sets every car's row fields and gives it a ring and planes.
void BuildTrafficCarList(ObjectList_t<TrafficCar_t>* list, const TrafficRow_t& row);
// Every car of the list free at the origin.
void ResetTrafficCarList(ObjectList_t<TrafficCar_t>* list);

#endif
