// PlacementSets.cpp: building and freeing the live records of the play objects.
//
// A fill takes the option's placement record of a row's type and makes one
// live record per placement: position, second vector, link type, link
// index and extra word of placement i go to record i. Trigger cars also
// take the position of the placement they link to as their target, and
// trigger cars and props get collision planes of their own at their
// position and rotation. Moving cars are a fixed pool per row, each with a
// path ring and planes, put back to free at every run start.
#include "PlacementSets.h"

#include "QXMath.h"   // fastRandom
#include "QXModelPlane.h"
#include "QXOption.h"

#include <cstring>

// ---- path ring -------------------------------------------------------------------

// Empties the ring.
void PathRing_t::Clear()
{
    head = 0;
    tail = capacity - 1;
    count = 0;
}

// Appends a point at the tail.
int PathRing_t::Push(const PathPoint_t& point)
{
    if (count >= capacity || points == nullptr) return 0;
    tail = (tail + 1 >= capacity) ? 0 : tail + 1;
    points[tail] = point;
    count++;
    return 1;
}

// Drops the oldest point.
int PathRing_t::Pop()
{
    if (count == 0) return 0;
    head = (head + 1 >= capacity) ? 0 : head + 1;
    count--;
    return 1;
}

// ---- helpers -----------------------------------------------------------------------

// The position of placement index of a type in an option; false when the
// type is missing there or the index lies outside its placements.
static bool GetLinkedPosition(CQXOption* option, uint32_t linkType, uint32_t linkIndex,
                              CQXVector& out)
{
    if (linkType == PLACEMENT_NO_LINK || linkType > 0xFFFFu) return false;
    QX_OPT_POS_t* linked = option->GetTypePosition(static_cast<unsigned short>(linkType));
    if (linked == nullptr || linkIndex >= linked->count) return false;
    out = linked->pos[linkIndex];
    return true;
}

// A placement's extra word read as a 32-bit float.
static float ExtraAsFloat(uint32_t word)
{
    float f;
    std::memcpy(&f, &word, sizeof(f));
    return f;
}

// Deletes a trigger-car or prop list with each record's planes.
template <class T>
static void FreePlanedList(ObjectList_t<T>* list)
{
    if (list == nullptr) return;
    for (uint32_t i = 0; i < list->count; i++) {
        delete list->records[i].plane;
        list->records[i].plane = nullptr;
    }
    delete list;
}

// ---- fills -----------------------------------------------------------------------------

// One trigger car per placement of the type. A link whose placement is not
// in the option leaves the car without link (it never pulls out).
int FillTriggerCarList(ObjectList_t<TriggerCar_t>* list, CQXOption* option, uint16_t type,
                       uint32_t modelIndex, CQXModel* model)
{
    QX_OPT_POS_t* placed = option->GetTypePosition(type);
    if (placed == nullptr) return 0;
    list->Resize(placed->count);
    for (uint32_t i = 0; i < placed->count; i++) {
        TriggerCar_t& car = list->records[i];
        car.linkType = placed->linkType[i];
        car.linkIndex = placed->linkIndex[i];
        car.target = CQXVector(0.0f, 0.0f, 0.0f);
        if (car.linkType != PLACEMENT_NO_LINK &&
            !GetLinkedPosition(option, car.linkType, car.linkIndex, car.target)) {
            car.linkType = PLACEMENT_NO_LINK;
            car.linkIndex = PLACEMENT_NO_LINK;
        }
        car.type = type;
        car.visible = 0;
        car.position = placed->pos[i];
        car.rotation = placed->vector[i];
        car.animTime = 0;
        car.frame = 0;
        car.started = 0;
        car.direction = 0;
        car.home = placed->pos[i];
        car.pathTarget = CQXVector(0.0f, 0.0f, 0.0f);
        car.stepsLeft = 0;
        car.lodLevel = 0;
        car.modelIndex = modelIndex;
        car.model = model;
        car.plane = new CQXModelPlane;
        car.plane->CreateModel(model, car.position, car.rotation);
    }
    return 1;
}

// One person per placement of the type.
int FillPedestrianList(ObjectList_t<Pedestrian_t>* list, CQXOption* option, uint16_t type,
                       uint32_t kind, uint32_t modelIndex, CQXModel* model)
{
    QX_OPT_POS_t* placed = option->GetTypePosition(type);
    if (placed == nullptr) return 0;
    list->Resize(placed->count);
    for (uint32_t i = 0; i < placed->count; i++) {
        Pedestrian_t& p = list->records[i];
        p.linkType = placed->linkType[i];
        p.linkIndex = placed->linkIndex[i];
        p.type = type;
        p.serial = i;
        p.visible = 0;
        p.kind = kind;
        p.near = 0;
        p.busy = 0;
        p.prevState = 0;
        p.state = 0;
        p.animTime = 0;
        p.frame = 0;
        p.giftTime = 0;
        p.giftFrame = 0;
        p.zoneTime = 0;
        p.zoneFrame = 0;
        p.target = CQXVector(0.0f, 0.0f, 0.0f);
        p.position = placed->pos[i];
        p.rotation = placed->vector[i];
        p.picture = static_cast<uint32_t>(fastRandom(0, 18));
        p.calling = 0;
        p.home = placed->pos[i];
        p.homeRotation = placed->vector[i];
        p.homeDistance = 0.0f;
        p.distance = 0.0f;
        p.steps = 0;
        p.value = ExtraAsFloat(placed->extra[i]);
        p.speed = 0.1f;
        p.far = 0;
        p.modelIndex = modelIndex;
        p.model = model;
    }
    return 1;
}

// One prop per placement of the type.
int FillPropList(ObjectList_t<Prop_t>* list, CQXOption* option, uint16_t type,
                 uint32_t modelIndex, CQXModel* model)
{
    QX_OPT_POS_t* placed = option->GetTypePosition(type);
    if (placed == nullptr) return 0;
    list->Resize(placed->count);
    for (uint32_t i = 0; i < placed->count; i++) {
        Prop_t& prop = list->records[i];
        prop.type = type;
        prop.present = 1;
        prop.visible = 0;
        prop.hit = 0;
        prop.reacting = 0;
        prop.animTime = 0;
        prop.frame = 0;
        prop.position = placed->pos[i];
        prop.rotation = placed->vector[i];
        prop.speed = 0.1f;
        prop.soundPlayed = 0;
        prop.lodLevel = 0;
        prop.modelIndex = modelIndex;
        prop.model = model;
        prop.plane = new CQXModelPlane;
        prop.plane->CreateModel(model, prop.position, prop.rotation);
    }
    return 1;
}

// Every car's row fields, a ring of 10 points and planes at the origin.
void BuildTrafficCarList(ObjectList_t<TrafficCar_t>* list, const TrafficRow_t& row)
{
    for (uint32_t i = 0; i < list->count; i++) {
        TrafficCar_t& car = list->records[i];
        car.type = row.type;
        car.length = row.length;
        car.modelIndex = row.modelIndex;
        car.model = row.model;
        car.ring = new PathRing_t;
        car.ring->points = new PathPoint_t[PATH_RING_CAPACITY];
        car.ring->capacity = PATH_RING_CAPACITY;
        car.ring->Clear();
        car.plane = new CQXModelPlane;
        car.plane->CreateModel(car.model, CQXVector(0.0f, 0.0f, 0.0f), CQXVector(0.0f, 0.0f, 0.0f));
    }
}

// Every car free at the origin with an empty ring.
void ResetTrafficCarList(ObjectList_t<TrafficCar_t>* list)
{
    if (list == nullptr) return;
    for (uint32_t i = 0; i < list->count; i++) {
        TrafficCar_t& car = list->records[i];
        car.visible = 0;
        car.near = 0;
        car.hit = 0;
        car.animTime = 0;
        car.frame = 0;
        car.direction = CQXVector(0.0f, 0.0f, 0.0f);
        car.targetRotation = CQXVector(0.0f, 0.0f, 0.0f);
        car.position = CQXVector(0.0f, 0.0f, 0.0f);
        car.waypoint = CQXVector(0.0f, 0.0f, 0.0f);
        car.rotation = CQXVector(0.0f, 0.0f, 0.0f);
        car.waypointDistance = 0.0f;
        if (car.ring != nullptr) car.ring->Clear();
        car.gap = 0.0f;
        car.playerDistance = 0.0f;
        car.state = 0;
        car.cursor = nullptr;
        car.speed = 0.1f;
        car.lodLevel = 0;
        if (car.plane != nullptr) car.plane->UpdateModel(car.model, car.position, car.rotation);
    }
}

// ---- layered sets -------------------------------------------------------------------------

// The lists of every row, highest layer first, each made by fill from
// its layer (a layer without the row's type gives a null slot).
template <class T>
static void BuildLayeredSets(OptObjectRow_t<T>* rows, ModelEntry_t* models, CQXOption* layers,
                             uint32_t layerCount, uint32_t rowCount,
                             int (*fill)(ObjectList_t<T>*, CQXOption*, uint16_t, uint32_t, CQXModel*))
{
    if (rows == nullptr || models == nullptr || layers == nullptr) return;
    for (uint32_t r = 0; r < rowCount; r++) {
        OptObjectRow_t<T>& row = rows[r];
        row.model = models[row.modelIndex].model;
        if (layerCount < 1 || layerCount > PLACEMENT_LAYER_MAX) continue;
        for (int L = static_cast<int>(layerCount) - 1; L >= 0; L--) {
            ObjectList_t<T>* list = new ObjectList_t<T>;
            if (fill(list, &layers[L], row.type, row.modelIndex, row.model) == 0) {
                delete list;
                list = nullptr;
            }
            row.lists[L] = list;
        }
    }
}

// Deletes the six layer lists of every row.
template <class T>
static void FreeLayeredSets(OptObjectRow_t<T>* rows, uint32_t rowCount)
{
    if (rows == nullptr) return;
    for (uint32_t r = 0; r < rowCount; r++)
        for (int L = 0; L < PLACEMENT_LAYER_MAX; L++) {
            FreePlanedList(rows[r].lists[L]);
            rows[r].lists[L] = nullptr;
        }
}

// Trigger-car lists of every row.
void BuildTriggerCarSets(OptObjectRow_t<TriggerCar_t>* rows, ModelEntry_t* models,
                         CQXOption* layers, uint32_t layerCount, uint32_t rowCount)
{
    BuildLayeredSets(rows, models, layers, layerCount, rowCount, FillTriggerCarList);
}

// Deletes the trigger-car lists of every row.
void FreeTriggerCarSets(OptObjectRow_t<TriggerCar_t>* rows, uint32_t rowCount)
{
    FreeLayeredSets(rows, rowCount);
}

// Prop lists of every row.
void BuildPropSets(OptObjectRow_t<Prop_t>* rows, ModelEntry_t* models, CQXOption* layers,
                   uint32_t layerCount, uint32_t rowCount)
{
    BuildLayeredSets(rows, models, layers, layerCount, rowCount, FillPropList);
}

// Deletes the prop lists of every row.
void FreePropSets(OptObjectRow_t<Prop_t>* rows, uint32_t rowCount)
{
    FreeLayeredSets(rows, rowCount);
}

// ---- people ------------------------------------------------------------------------------

// People lists of every row from one option.
void BuildPedestrianSets(PeopleRow_t* rows, ModelEntry_t* models, CQXOption* option,
                         uint32_t rowCount)
{
    if (rows == nullptr || models == nullptr || option == nullptr) return;
    for (uint32_t r = 0; r < rowCount; r++) {
        PeopleRow_t& row = rows[r];
        ObjectList_t<Pedestrian_t>* list = new ObjectList_t<Pedestrian_t>;
        row.model = models[row.modelIndex].model;
        if (FillPedestrianList(list, option, row.type, row.kind, row.modelIndex, row.model) == 0) {
            delete list;
            list = nullptr;
        }
        row.list = list;
    }
}

// Deletes every row's list.
void FreePedestrianSets(PeopleRow_t* rows, uint32_t rowCount)
{
    if (rows == nullptr) return;
    for (uint32_t r = 0; r < rowCount; r++) {
        delete rows[r].list;
        rows[r].list = nullptr;
    }
}

// ---- moving cars ----------------------------------------------------------------------------

// A pool of carsPerRow free cars for every row.
void BuildTrafficCarSets(TrafficRow_t* rows, ModelEntry_t* models, uint32_t carsPerRow,
                         uint32_t rowCount)
{
    if (rows == nullptr || models == nullptr) return;
    for (uint32_t r = 0; r < rowCount; r++) {
        TrafficRow_t& row = rows[r];
        ObjectList_t<TrafficCar_t>* list = new ObjectList_t<TrafficCar_t>;
        row.model = models[row.modelIndex].model;
        list->Resize(carsPerRow);
        BuildTrafficCarList(list, row);
        ResetTrafficCarList(list);
        row.list = list;
    }
}

// Every car of every row free again.
void ResetTrafficCarSets(TrafficRow_t* rows, uint32_t rowCount)
{
    if (rows == nullptr) return;
    for (uint32_t r = 0; r < rowCount; r++) ResetTrafficCarList(rows[r].list);
}

// Deletes every row's pool: each car's ring array and ring, then its planes.
void FreeTrafficCarSets(TrafficRow_t* rows, uint32_t rowCount)
{
    if (rows == nullptr) return;
    for (uint32_t r = 0; r < rowCount; r++) {
        ObjectList_t<TrafficCar_t>* list = rows[r].list;
        if (list == nullptr) continue;
        for (uint32_t i = 0; i < list->count; i++) {
            TrafficCar_t& car = list->records[i];
            if (car.ring != nullptr) delete[] car.ring->points;
            delete car.ring;
            car.ring = nullptr;
            delete car.plane;
            car.plane = nullptr;
        }
        delete list;
        rows[r].list = nullptr;
    }
}
