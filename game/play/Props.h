// Props.h: trees, pick-up items, street objects and landmarks of the streets.
//
// CProps (one instance, g_pProps, made by the play scene) owns everything
// that stands in the streets and is neither a car nor a person. It loads
// their models, builds their lists from the current map's placement layers
// at each run's start, tests them against the rider and reacts to hits:
// the rider slides off, the object shakes, falls over or flies away. Items
// give a speed bonus, seconds or points and show their effect and text on
// the screen. Collision sounds are requested as bits of a flag word during
// the update (SetFlagBits) and played at the end of DrawNear; the fountains
// and the bird keep their own ambient sounds. Trees near the rider are
// copied into a small array each frame and drawn from far to near.
//
// Distances to the rider are strict square tests in x and y (|dx| < r and
// |dy| < r), not circles.
#ifndef PROPS_H
#define PROPS_H

#include "ModelTable.h"
#include "PlacementSets.h"
#include "QXVector.h"
#include "SoundSlots.h"   // the named sound slots

#include <cstdint>

class CQXModel;

// ---- constants -----------------------------------------------------------

const uint32_t PROPS_TREE_ROWS = 10;       // option types 40..49
const uint32_t PROPS_ITEM_ROWS = 6;        // option types 8010..8070
const uint32_t PROPS_STREET_ROWS = 21;     // waste bins, benches, boxes, signs ...
const uint32_t PROPS_LANDMARK_ROWS = 13;   // lights, flags, flower beds, towers ...
const uint32_t PROPS_NEAR_TREE_MAX = 50;   // near trees drawn per frame, at most
const uint32_t PROPS_ITEM_EFFECTS = 6;     // one screen effect per item kind

const unsigned PROPS_FOUNTAIN_SOUND = SND_FOUNTAIN;   // looping near a fountain
const unsigned PROPS_BIRD_SOUND = SND_BIRD;           // now and then near the bird

// ---- types ---------------------------------------------------------------

// One screen effect of an item kind.
struct ItemEffect_t {
    uint32_t index;     // item kind 0..5
    const char* file;   // relative to "gl\etc\"
    uint32_t active;    // 1 while it runs
    CQXModel* model;    // null until loaded
};

// ---- the props ------------------------------------------------------------

class CProps {
public:
    // The two vectors and the near-tree records, then the four model
    // tables, the six item effects and the item text.
    CProps();
    // The placement lists, the model tables, the effect and text models.
    ~CProps();

    // Per run: every list built anew from the current map's option layers;
    // effects off, sound events, bird and item text cleared.
    void Reset();
    // Updates every table, then draws items, street objects and landmarks.
    void Frame(uint32_t t);
    // Near trees far to near, the item effects and text, then the sounds.
    void DrawNear(uint32_t t);

    // ---- update steps ----
    // Items: animation, pick-up.
    void UpdateItems(uint32_t t);
    // Street objects: visibility, box sound, collisions, bird, reactions,
    // fountains.
    void UpdateStreetObjects(uint32_t t);
    // Landmarks: visibility, detail level, collisions.
    void UpdateLandmarks();
    // Trees: visibility, detail level, collisions, the near array.
    void UpdateTrees();
    // The rider against a prop's planes; the result class (0 none).
    int CollidePlayer(Prop_t& prop);
    // The rider slides off a prop of this type, where the type asks for it.
    void SlideOff(uint32_t type, int code);
    // Requests the collision sound of a type.
    void RequestCollisionSound(uint32_t type);
    // The effect of a picked-up item; 1 for the six item types, else 0.
    int ApplyItem(Prop_t& prop);
    // The reaction of a standing street object to a hit.
    void ReactionStep(Prop_t& prop, uint32_t t);
    // The object flies away from the rider, one frame every period ms.
    void FlyAway(Prop_t& prop, uint32_t t, uint32_t period);
    // The bird's sound now and then.
    void BirdStep(uint32_t t);
    // The fountain sound by the rider's distance.
    void FountainStep(const Prop_t& prop);
    // The rider back at the position and arm saved at the frame's start.
    void RestorePlayer();
    // Draws the visible records of a table's walked lists.
    void DrawTable(OptObjectRow_t<Prop_t>* rows, uint32_t count);
    // Plays and clears every requested sound, lowest bit first.
    void PlaySoundEvents();

    // ---- fields, in this order ----
    uint32_t m_uiSoundFlags;                    // requested collision sounds (bits)
    uint32_t m_uiBirdWait;                      // seconds between bird calls
    uint32_t m_uiBirdCounter;                   // seconds counted towards the wait
    CQXVector m_vSavedPos;                      // g_vPlayerPos at the frame's start
    CQXVector m_vSavedDir;                      // g_vPlayerDir at the frame's start
    Prop_t m_aNearTrees[PROPS_NEAR_TREE_MAX];   // copies of this frame's near trees
    uint32_t m_uiNearTreeCount;                 // near trees stored
    uint32_t m_bItemText;                       // item text showing
    uint32_t m_uiItemTextSkin;                  // item kind of the text
    CQXModel* m_pItemText;                      // "gl\etc\item\i_text_ani.qx3"

private:
    CProps(const CProps&);   // owns its models: never copied
    CProps& operator=(const CProps&);
};

// ---- free functions --------------------------------------------------------

// Stops the fountain sound (the play scene's loop sounds stop).
void StopFountainSound();

// Draw order of near trees: true when a is farther from the rider than b
// (squared distance in x and y), so trees are drawn from far to near.
bool CompareTreeDistance(const Prop_t& a, const Prop_t& b);

// ---- static tables -----------------------------------------------------------

extern ModelEntry_t g_aTreeModels[PROPS_TREE_ROWS];
extern ModelEntry_t g_aItemModels[PROPS_ITEM_ROWS];
extern ModelEntry_t g_aStreetModels[PROPS_STREET_ROWS];
extern ModelEntry_t g_aLandmarkModels[PROPS_LANDMARK_ROWS];
extern const char g_szPropDirectory[];   // the folder of the four tables' files and the item effects
extern OptObjectRow_t<Prop_t> g_aTreeRows[PROPS_TREE_ROWS];
extern OptObjectRow_t<Prop_t> g_aItemRows[PROPS_ITEM_ROWS];
extern OptObjectRow_t<Prop_t> g_aStreetRows[PROPS_STREET_ROWS];
extern OptObjectRow_t<Prop_t> g_aLandmarkRows[PROPS_LANDMARK_ROWS];
extern ItemEffect_t g_aItemEffects[PROPS_ITEM_EFFECTS];

#endif
