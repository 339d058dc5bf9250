// Props.cpp: trees, pick-up items, street objects and landmarks.
//
// Each frame every table is walked against the rider: a prop near enough
// and inside the view is marked visible, props very near are tested
// against the rider's move through their collision planes, and a hit
// starts the prop's reaction (a shake, a fall, a flight) and requests its
// collision sound. Items are picked up on a hit and give their effect to
// the play scene. The items, street objects and landmarks of the layers in
// use are drawn in Frame; the near trees, sorted far to near, with the item
// effects and text in DrawNear, which also plays the requested sounds.
#include "Props.h"

#include "PlayGlobals.h"
#include "PlayModels.h"   // g_szPlayModels
#include "PlayScene.h"
#include "PlaySounds.h"   // the strike, tree and item slots
#include "ScreenPicture.h"
#include "Services.h"     // g_pModelControl, g_pObjControl, g_pOptControl, g_pSound
#include "SoundSlots.h"   // the named sound slots
#include "World.h"

#include "Lumeth.h"
#include "QXGL.h"
#include "QXMath.h"   // dsin, dcos, fastRandom
#include "QXModel.h"
#include "QXModelControl.h"
#include "QXObjControl.h"
#include "QXOptControl.h"

#include <algorithm>
#include <cstdio>

// ---- static tables -----------------------------------------------------------

// Every table's files lie under this directory.
const char g_szPropDirectory[] = "gl\\etc\\";

ModelEntry_t g_aTreeModels[PROPS_TREE_ROWS] = {
    {0, "TREE\\TREE01.QX3", 0.0f, nullptr},
    {1, "TREE\\TREE02.QX3", 0.0f, nullptr},
    {2, "TREE\\TREE03.QX3", 0.0f, nullptr},
    {3, "TREE\\TREE04.QX3", 0.0f, nullptr},
    {4, "TREE\\TREE05.QX3", 0.0f, nullptr},
    {5, "TREE\\TREE06.QX3", 0.0f, nullptr},
    {6, "TREE\\TREE07.QX3", 0.0f, nullptr},
    {7, "TREE\\TREE08.QX3", 0.0f, nullptr},
    {8, "TREE\\TREE09.QX3", 0.0f, nullptr},
    {9, "TREE\\TREE10.QX3", 0.0f, nullptr},
};

ModelEntry_t g_aItemModels[PROPS_ITEM_ROWS] = {
    {0, "ITEM\\CAN.QX3", 0.0f, nullptr},
    {1, "ITEM\\CLOCK01.QX3", 0.0f, nullptr},
    {2, "ITEM\\CLOCK02.QX3", 0.0f, nullptr},
    {3, "ITEM\\COIN.QX3", 0.0f, nullptr},
    {4, "ITEM\\DOLLAR.QX3", 0.0f, nullptr},
    {5, "ITEM\\SHUES.QX3", 0.0f, nullptr},
};

ModelEntry_t g_aStreetModels[PROPS_STREET_ROWS] = {
    {0, "WASTE\\WASTE01.QX3", 0.0f, nullptr},
    {1, "WASTE\\WASTE02.QX3", 0.0f, nullptr},
    {2, "BENCH\\BENCH01.QX3", 0.0f, nullptr},
    {3, "BENCH\\BENCH02.QX3", 0.0f, nullptr},
    {4, "BOX\\BOX_01.QX3", 0.0f, nullptr},
    {5, "BOX\\BOX_02.QX3", 0.0f, nullptr},
    {6, "BOX\\BOX_03.QX3", 0.0f, nullptr},
    {7, "BOX\\BOX_04.QX3", 0.0f, nullptr},
    {8, "BOX\\BOX_05.QX3", 0.0f, nullptr},
    {9, "BOX\\BOX_06.QX3", 0.0f, nullptr},
    {10, "POSTBOX\\POSTBOX.QX3", 0.0f, nullptr},
    {11, "FOUNTAIN\\FOUNTAIN01.QX3", 0.0f, nullptr},
    {12, "FOUNTAIN\\FOUNTAIN02.QX3", 0.0f, nullptr},
    {13, "BIRD\\BIRD02.QX3", 0.0f, nullptr},
    {14, "CONE\\CONE01.QX3", 0.0f, nullptr},
    {15, "TRAFFIC_SIGN\\TRAFFIC_SIGN_03.QX3", 0.0f, nullptr},
    {16, "TRAFFIC_SIGN\\TRAFFIC_SIGN_04.QX3", 0.0f, nullptr},
    {17, "TRAFFIC_SIGN\\TRAFFIC_SIGN_05.QX3", 0.0f, nullptr},
    {18, "TRAFFIC_SIGN\\TRAFFIC_SIGN_06.QX3", 0.0f, nullptr},
    {19, "TELEPHONE_BOOTH\\TELEPHONE_BOOTH01.QX3", 0.0f, nullptr},
    {20, "VENDING_MACHINE\\VENDING_MACHINE01.QX3", 0.0f, nullptr},
};

ModelEntry_t g_aLandmarkModels[PROPS_LANDMARK_ROWS] = {
    {0, "LIGHT\\LIGHT02.QX3", 0.0f, nullptr},
    {1, "FLAG\\FLAG05.QX3", 0.0f, nullptr},
    {2, "FLAG\\FLAG06.QX3", 0.0f, nullptr},
    {3, "FLOWER_BED\\FLOWER_BED01.QX3", 0.0f, nullptr},
    {4, "FLOWER_BED\\FLOWER_BED02.QX3", 0.0f, nullptr},
    {5, "FLOWER_BED\\FLOWER_BED03.QX3", 0.0f, nullptr},
    {6, "FLOWER_BED\\FLOWER_BED04.QX3", 0.0f, nullptr},
    {7, "TOWER_CLOCK\\TOWER_CLOCK01.QX3", 0.0f, nullptr},
    {8, "TOWER_CLOCK\\TOWER_CLOCK02.QX3", 0.0f, nullptr},
    {9, "TRAFFIC_SIGN\\TRAFFIC_SIGN_01.QX3", 0.0f, nullptr},
    {10, "TRAFFIC_SIGN\\TRAFFIC_SIGN_02.QX3", 0.0f, nullptr},
    {11, "STORE\\STORE_01.QX3", 0.0f, nullptr},
    {12, "BARRICADE\\BARRICADE01.QX3", 0.0f, nullptr},
};

// A row of option type t whose model is row m of its table, skin 0.
#define PROP_ROW(t, m)                                                           \
    {                                                                            \
        t, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}, m, 0, nullptr \
    }

OptObjectRow_t<Prop_t> g_aTreeRows[PROPS_TREE_ROWS] = {
    PROP_ROW(40, 0),
    PROP_ROW(41, 1),
    PROP_ROW(42, 2),
    PROP_ROW(43, 3),
    PROP_ROW(44, 4),
    PROP_ROW(45, 5),
    PROP_ROW(46, 6),
    PROP_ROW(47, 7),
    PROP_ROW(48, 8),
    PROP_ROW(49, 9),
};

OptObjectRow_t<Prop_t> g_aItemRows[PROPS_ITEM_ROWS] = {
    PROP_ROW(8010, 0),
    PROP_ROW(8020, 1),
    PROP_ROW(8040, 2),
    PROP_ROW(8050, 3),
    PROP_ROW(8060, 4),
    PROP_ROW(8070, 5),
};

OptObjectRow_t<Prop_t> g_aStreetRows[PROPS_STREET_ROWS] = {
    PROP_ROW(20, 0),
    PROP_ROW(21, 1),
    PROP_ROW(80, 2),
    PROP_ROW(81, 3),
    PROP_ROW(90, 4),
    PROP_ROW(91, 5),
    PROP_ROW(92, 6),
    PROP_ROW(93, 7),
    PROP_ROW(94, 8),
    PROP_ROW(95, 9),
    PROP_ROW(30, 10),
    PROP_ROW(210, 11),
    PROP_ROW(211, 12),
    PROP_ROW(221, 13),
    PROP_ROW(230, 14),
    PROP_ROW(162, 15),
    PROP_ROW(163, 16),
    PROP_ROW(164, 17),
    PROP_ROW(165, 18),
    PROP_ROW(10, 19),
    PROP_ROW(150, 20),
};

OptObjectRow_t<Prop_t> g_aLandmarkRows[PROPS_LANDMARK_ROWS] = {
    PROP_ROW(1, 0),
    PROP_ROW(104, 1),
    PROP_ROW(105, 2),
    PROP_ROW(110, 3),
    PROP_ROW(111, 4),
    PROP_ROW(112, 5),
    PROP_ROW(113, 6),
    PROP_ROW(140, 7),
    PROP_ROW(141, 8),
    PROP_ROW(160, 9),
    PROP_ROW(161, 10),
    PROP_ROW(180, 11),
    PROP_ROW(240, 12),
};

#undef PROP_ROW

ItemEffect_t g_aItemEffects[PROPS_ITEM_EFFECTS] = {
    {0, "item\\ef_can.qx3", 0, nullptr},
    {1, "item\\ef_clock01.qx3", 0, nullptr},
    {2, "item\\ef_clock02.qx3", 0, nullptr},
    {3, "item\\ef_coin.QX3", 0, nullptr},
    {4, "item\\ef_dollar.QX3", 0, nullptr},
    {5, "item\\ef_shues.QX3", 0, nullptr},
};

// ---- constants -------------------------------------------------------------------


static const float kViewRange = 300.0f;       // items, street objects, landmarks: visible
static const float kTreeViewRange = 500.0f;   // trees: visible and stored as near
static const float kBoxSoundRange = 50.0f;    // box 95 sounds when the rider comes this near
static const float kLandmarkNear = 100.0f;    // landmarks: full detail
static const float kTreeNear = 300.0f;        // trees: full detail
static const float kCollideRange = 20.0f;     // items, street objects, landmarks: collision test
static const float kTreeCollideRange = 10.0f;
static const float kSoundResetRange = 900.0f;   // box 95 ready to sound again past 300, within this
static const uint32_t kFramePeriod = 32;        // ms per animation frame ("more than 32 ms")
static const uint32_t kShakePeriod = 33;        // ms per frame of a shake ("33 ms or more")
static const uint32_t kEffectLoopFrame = 52;    // can and shoes effects loop back to this frame
static const int kBirdModel = 13;               // street-object model index of the bird
static const int kFountainModel1 = 11;          // and of the two fountains
static const int kFountainModel2 = 12;
static const int kBoxSoundType = 95;
static const unsigned kBoxSound = SND_BOX;
static const unsigned kBirdSound = PROPS_BIRD_SOUND;
static const unsigned kFountainSound = PROPS_FOUNTAIN_SOUND;
static const long kBirdVolume = -1000;       // hundredths of a dB
static const float kVolumePerUnit = -7.0f;   // voice and engine volume: hundredths of dB per unit
static const float kSilence = -10000.0f;
static const float kFlySpeedAdd = 0.1f;   // a flight starts at the rider's last distance + this
static const float kFlyDrag = 0.01f;      // and slows by this per frame
static const float kSlowHit92 = 1.0f;     // box 92 stands a hit slower than this,
static const float kSlowHit93 = 0.5f;     //   box 93 one slower than this
static const float kTreeSoftHit = 1.0f;   // tree hits up to this distance sound soft
static const float kCanBonus = 0.03f;     // speed bonuses of the can and the shoes
static const float kShoesBonus = 0.05f;
static const int32_t kClock1Seconds = 5;
static const int32_t kClock2Seconds = 10;
static const int32_t kCoinPoints = 5000;
static const int32_t kDollarPoints = 12000;
static const int32_t kCarrying = 1;   // the rider's delivery state while carrying

// Item kinds, also the rows of the item effect table and the text skins.
enum ItemKind_e { ITEM_CAN = 0,
                  ITEM_CLOCK1,
                  ITEM_CLOCK2,
                  ITEM_COIN,
                  ITEM_DOLLAR,
                  ITEM_SHOES };

// The sounds of each collision sound bit (0: none), lowest bit first.
struct CollisionSound_t {
    uint32_t bit;
    unsigned sound1;
    unsigned sound2;
};
static const unsigned kStrike = SND_STRIKE_FIRST;   // a prop struck: kStrike + n
static const CollisionSound_t kCollisionSounds[] = {
    {0x2, kStrike + 5, 0},
    {0x10, kStrike + 9, kStrike + 10},
    {0x20, kStrike + 12, kStrike + 13},
    {0x40, kStrike + 14, kStrike + 15},
    {0x80, kStrike + 16, kStrike + 17},
    {0x100, kStrike + 12, kStrike + 13},
    {0x200, 0, 0},
    {0x400, kStrike + 7, 0},
    {0x800, kStrike + 6, 0},
    {0x1000, kStrike + 0, 0},
    {0x2000, kStrike + 4, 0},
    {0x4000, kStrike + 2, 0},
    {0x8000, kStrike + 3, 0},
    {0x10000, kStrike + 1, 0},
    {0x20000, SND_TREE_BRUSH, 0},
    {0x40000, SND_TREE_HIT, 0},
    {0x80000, SND_ITEM_FIRST + 2, 0},
    {0x100000, SND_ITEM_FIRST + 1, 0},
    {0x200000, SND_ITEM_FIRST + 0, 0},
};

// The last steps (ms) of the timed elements, kept between runs: no reset
// clears them, so a run's first step comes when the period has passed
// since the last one, in whichever run that was.
struct PropTimes_t {
    uint32_t bird = 0;       // the bird's last counted second
    uint32_t itemText = 0;   // the item text's last frame
};

static PropTimes_t s_Times;

// ---- helpers -----------------------------------------------------------------------

// The rider lies strictly inside the square of half size r around p.
static bool IsNear(const CQXVector& p, float r)
{
    return p.x - r < g_vPlayerPos.x && g_vPlayerPos.x < p.x + r &&
           p.y - r < g_vPlayerPos.y && g_vPlayerPos.y < p.y + r;
}

// Inside the current map's view.
static bool InView(const CQXVector& p)
{
    return g_pWorld != nullptr && g_pWorld->IsVisible(p) != 0;
}

// The end frame of a model; 0 without one.
static uint32_t ModelLength(const CQXModel* model)
{
    if (model == nullptr) return 0;
    int length = model->GetLength();
    return length > 0 ? static_cast<uint32_t>(length) : 0;
}

// The play scene's distance moved in the last frame.
static float LastDistance()
{
    return g_pPlayScene != nullptr ? g_pPlayScene->m_fLastDistance : 0.0f;
}

// The highest option layer walked: the play scene's layer, -1 (none)
// above 5.
static int TopLayer()
{
    int layer = g_pPlayScene != nullptr ? g_pPlayScene->m_nOptionLayer : 0;
    return layer < PLACEMENT_LAYER_MAX ? layer : -1;
}

// Plays a sound once.
static void PlayOnce(unsigned slot)
{
    if (g_pSound != nullptr) g_pSound->playSound(slot, 0);
}

// Heading from the rider towards a point.
static float HeadingFromRider(const CQXVector& p)
{
    if (g_pObjControl == nullptr) return 0.0f;
    g_pObjControl->SetPosition(g_vPlayerPos, p);
    return g_pObjControl->GetRotZDegree();
}

// Calls step for every record of the lists of layers top .. 0 of a row.
template <class Step>
static void WalkLayers(OptObjectRow_t<Prop_t>& row, int top, Step step)
{
    for (int L = top; L >= 0; L--) {
        ObjectList_t<Prop_t>* list = row.lists[L];
        if (list == nullptr) continue;
        for (uint32_t i = 0; i < list->count; i++) step(list->records[i]);
    }
}

// ---- life cycle ----------------------------------------------------------------------

CProps::CProps()
    : m_uiSoundFlags(0), m_uiBirdWait(0), m_uiBirdCounter(0), m_uiNearTreeCount(0),
      m_bItemText(0), m_uiItemTextSkin(0), m_pItemText(nullptr)
{
    LoadModelTable(g_aTreeModels, PROPS_TREE_ROWS, g_szPropDirectory);
    LoadModelTable(g_aItemModels, PROPS_ITEM_ROWS, g_szPropDirectory);
    LoadModelTable(g_aStreetModels, PROPS_STREET_ROWS, g_szPropDirectory);
    LoadModelTable(g_aLandmarkModels, PROPS_LANDMARK_ROWS, g_szPropDirectory);
    char path[260];
    for (uint32_t i = 0; i < PROPS_ITEM_EFFECTS; i++) {
        ItemEffect_t& effect = g_aItemEffects[i];
        snprintf(path, sizeof(path), "%s%s", g_szPropDirectory, effect.file);
        delete effect.model;
        effect.model = LoadScreenPicture(path, -1, -1);
        effect.active = 0;
    }
    m_pItemText = LoadScreenPicture(g_szPlayModels[PLAY_MODEL_ITEM_TEXT], 0, 0);
}

CProps::~CProps()
{
    FreePropSets(g_aTreeRows, PROPS_TREE_ROWS);
    FreePropSets(g_aItemRows, PROPS_ITEM_ROWS);
    FreePropSets(g_aStreetRows, PROPS_STREET_ROWS);
    FreePropSets(g_aLandmarkRows, PROPS_LANDMARK_ROWS);
    FreeModelTable(g_aTreeModels, PROPS_TREE_ROWS);
    FreeModelTable(g_aItemModels, PROPS_ITEM_ROWS);
    FreeModelTable(g_aStreetModels, PROPS_STREET_ROWS);
    FreeModelTable(g_aLandmarkModels, PROPS_LANDMARK_ROWS);
    for (uint32_t i = 0; i < PROPS_ITEM_EFFECTS; i++) {
        delete g_aItemEffects[i].model;
        g_aItemEffects[i].model = nullptr;
        g_aItemEffects[i].active = 0;
    }
    delete m_pItemText;
    m_pItemText = nullptr;
}

// Lists built anew from the current map's layers; effects, sounds and text cleared.
void CProps::Reset()
{
    FreePropSets(g_aTreeRows, PROPS_TREE_ROWS);
    FreePropSets(g_aItemRows, PROPS_ITEM_ROWS);
    FreePropSets(g_aStreetRows, PROPS_STREET_ROWS);
    FreePropSets(g_aLandmarkRows, PROPS_LANDMARK_ROWS);
    if (g_pWorld != nullptr) {
        uint32_t layers = 0;
        CQXOption* options = g_pWorld->GetOptionLayers(&layers);
        BuildPropSets(g_aTreeRows, g_aTreeModels, options, layers, PROPS_TREE_ROWS);
        BuildPropSets(g_aItemRows, g_aItemModels, options, layers, PROPS_ITEM_ROWS);
        BuildPropSets(g_aStreetRows, g_aStreetModels, options, layers, PROPS_STREET_ROWS);
        BuildPropSets(g_aLandmarkRows, g_aLandmarkModels, options, layers, PROPS_LANDMARK_ROWS);
    }
    for (uint32_t i = 0; i < PROPS_ITEM_EFFECTS; i++) g_aItemEffects[i].active = 0;
    m_uiSoundFlags = 0;
    m_uiBirdWait = 0;
    m_uiBirdCounter = 0;
    m_bItemText = 0;
    m_uiItemTextSkin = 0;
    if (m_pItemText != nullptr) m_pItemText->m_uiCurFrame = 0;
}

// ---- per frame -------------------------------------------------------------------------

// Every table against the rider, then the items, street objects and landmarks drawn.
void CProps::Frame(uint32_t t)
{
    m_vSavedPos = g_vPlayerPos;
    m_vSavedDir = g_vPlayerDir;
    m_uiNearTreeCount = 0;

    UpdateItems(t);
    UpdateStreetObjects(t);
    UpdateLandmarks();
    UpdateTrees();

    DrawTable(g_aItemRows, PROPS_ITEM_ROWS);
    DrawTable(g_aStreetRows, PROPS_STREET_ROWS);
    DrawTable(g_aLandmarkRows, PROPS_LANDMARK_ROWS);
}

// Items near and in view animate; a hit picks them up.
void CProps::UpdateItems(uint32_t t)
{
    const int top = TopLayer();
    for (uint32_t r = 0; r < PROPS_ITEM_ROWS; r++) {
        WalkLayers(g_aItemRows[r], top, [&](Prop_t& item) {
            item.visible = 0;
            if (!item.present || !IsNear(item.position, kViewRange) || !InView(item.position))
                return;
            item.visible = 1;
            if (t - item.animTime > kFramePeriod) {
                item.animTime = t;
                item.frame++;
                if (item.frame > ModelLength(item.model)) item.frame = 0;
            }
            if (IsNear(item.position, kCollideRange) && CollidePlayer(item) != 0 &&
                ApplyItem(item) == 1)
                RestorePlayer();
        });
    }
}

// Street objects: view, the box sound, collisions, the bird, reactions and
// the fountains.
void CProps::UpdateStreetObjects(uint32_t t)
{
    const int top = TopLayer();
    for (uint32_t r = 0; r < PROPS_STREET_ROWS; r++) {
        WalkLayers(g_aStreetRows[r], top, [&](Prop_t& prop) {
            prop.visible = 0;
            if (prop.present) {
                if (IsNear(prop.position, kViewRange)) {
                    if (InView(prop.position)) {
                        prop.visible = 1;
                        if (prop.type == static_cast<uint32_t>(kBoxSoundType) &&
                            IsNear(prop.position, kBoxSoundRange) && !prop.soundPlayed) {
                            PlayOnce(kBoxSound);
                            prop.soundPlayed = 1;
                        }
                        if (IsNear(prop.position, kCollideRange)) CollidePlayer(prop);
                        if (prop.modelIndex == static_cast<uint32_t>(kBirdModel)) BirdStep(t);
                    }
                } else if (IsNear(prop.position, kSoundResetRange) && prop.soundPlayed) {
                    prop.soundPlayed = 0;
                    prop.frame = 0;
                }
                ReactionStep(prop, t);
            }
            if (prop.modelIndex == static_cast<uint32_t>(kFountainModel1) ||
                prop.modelIndex == static_cast<uint32_t>(kFountainModel2))
                FountainStep(prop);
        });
    }
}

// Landmarks always stand: far detail in view, full detail near, collisions very near.
void CProps::UpdateLandmarks()
{
    const int top = TopLayer();
    for (uint32_t r = 0; r < PROPS_LANDMARK_ROWS; r++) {
        WalkLayers(g_aLandmarkRows[r], top, [&](Prop_t& mark) {
            mark.visible = 0;
            if (!IsNear(mark.position, kViewRange) || !InView(mark.position)) return;
            mark.visible = 1;
            mark.lodLevel = 1;
            if (!IsNear(mark.position, kLandmarkNear)) return;
            mark.lodLevel = 0;
            if (IsNear(mark.position, kCollideRange))
                CollidePlayer(mark);
            else
                mark.hit = 0;
        });
    }
}

// Trees of layer 0: the first 50 near ones in view are copied for DrawNear.
void CProps::UpdateTrees()
{
    for (uint32_t r = 0; r < PROPS_TREE_ROWS; r++) {
        WalkLayers(g_aTreeRows[r], 0, [&](Prop_t& tree) {
            tree.visible = 0;
            if (!IsNear(tree.position, kTreeViewRange) || !InView(tree.position)) return;
            if (m_uiNearTreeCount < PROPS_NEAR_TREE_MAX)
                m_aNearTrees[m_uiNearTreeCount++] = tree;   // with last frame's detail level
            tree.visible = 1;
            tree.lodLevel = 1;
            if (!IsNear(tree.position, kTreeNear)) return;
            tree.lodLevel = 0;
            if (IsNear(tree.position, kTreeCollideRange))
                CollidePlayer(tree);
            else
                tree.hit = 0;
        });
    }
}

// ---- collisions ----------------------------------------------------------------------------

// The rider's last move against the prop's planes.
int CProps::CollidePlayer(Prop_t& prop)
{
    if (g_pModelControl == nullptr || g_pOptControl == nullptr || prop.plane == nullptr) return 0;
    CQXVector previous, current;
    g_pModelControl->GetTarget(previous, current);
    g_pOptControl->UpdateInitilize();
    OPTControl_Init_t init = {prop.plane, &current, &previous};
    g_pOptControl->CheckCollision(&init);
    int code = g_pOptControl->GetCollision();
    if (code != 0) {
        SlideOff(prop.type, code);
        if (!prop.hit) RequestCollisionSound(prop.type);
        prop.hit = 1;
    }
    return code;
}

// Solid types push the rider along their face; boxes 92 and 93 only at
// low speed (faster hits knock them away).
void CProps::SlideOff(uint32_t type, int code)
{
    bool slide = false;
    switch (type) {
    case 10:
    case 21:
    case 80:
    case 81:
    case 94:
    case 95:
    case 110:
    case 111:
    case 112:
    case 113:
    case 140:
    case 141:
    case 150:
    case 180:
    case 240:
        slide = true;
        break;
    case 92:
        slide = LastDistance() < kSlowHit92;
        break;
    case 93:
        slide = LastDistance() < kSlowHit93;
        break;
    default:
        slide = (type >= 40 && type <= 49);
        break;
    }
    if (!slide || g_pModelControl == nullptr || g_pOptControl == nullptr) return;
    OPTColSliding_t* hit = g_pOptControl->GetCollisionSlide();
    if (hit == nullptr) return;
    CQXVector push = hit->push;
    int along = static_cast<int>(g_vPlayerDir.DotProduct(push));
    g_pModelControl->SetCollisionSlide(along >= 0 ? 1 : 0, push);
    SetPlayerRecoil(code);
}

// The sound bit of a type.
void CProps::RequestCollisionSound(uint32_t type)
{
    uint32_t bit = 0;
    switch (type) {
    case 80:
    case 81: bit = 0x2; break;
    case 90: bit = 0x10; break;
    case 91: bit = 0x20; break;
    case 92: bit = 0x40; break;
    case 93: bit = 0x80; break;
    case 94: bit = 0x100; break;
    case 95: bit = 0x200; break;
    case 180: bit = 0x400; break;
    case 10: bit = 0x800; break;
    case 150: bit = 0x1000; break;
    case 230: bit = 0x2000; break;
    case 20:
    case 30: bit = 0x4000; break;
    case 21: bit = 0x8000; break;
    case 162:
    case 163:
    case 164:
    case 165:
    case 240: bit = 0x10000; break;
    case 8010:
    case 8070: bit = 0x80000; break;
    case 8020:
    case 8040: bit = 0x100000; break;
    case 8050:
    case 8060: bit = 0x200000; break;
    default:
        if (type >= 40 && type <= 49) bit = LastDistance() <= kTreeSoftHit ? 0x20000 : 0x40000;
        break;
    }
    if (bit != 0) SetFlagBits(&m_uiSoundFlags, bit);
}

// ---- items -------------------------------------------------------------------------------

// The item is gone, its effect and text show, and the play scene gets its gift.
int CProps::ApplyItem(Prop_t& item)
{
    int kind;
    switch (item.type) {
    case 8010: kind = ITEM_CAN; break;
    case 8020: kind = ITEM_CLOCK1; break;
    case 8040: kind = ITEM_CLOCK2; break;
    case 8050: kind = ITEM_COIN; break;
    case 8060: kind = ITEM_DOLLAR; break;
    case 8070: kind = ITEM_SHOES; break;
    default: return 0;
    }
    item.present = 0;
    g_aItemEffects[kind].active = 1;
    m_bItemText = 1;
    m_uiItemTextSkin = static_cast<uint32_t>(kind);

    CPlayScene* scene = g_pPlayScene;
    switch (kind) {
    case ITEM_CAN:
    case ITEM_SHOES: {
        // One speed bonus at a time: the other's effect ends at once.
        ItemEffect_t& other = g_aItemEffects[kind == ITEM_CAN ? ITEM_SHOES : ITEM_CAN];
        other.active = 0;
        if (other.model != nullptr) other.model->m_uiCurFrame = 0;
        if (scene != nullptr) scene->StartSpeedBonus(kind == ITEM_CAN ? kCanBonus : kShoesBonus);
        break;
    }
    case ITEM_CLOCK1:
        if (scene != nullptr) scene->AddTimeBonus(kClock1Seconds);
        break;
    case ITEM_CLOCK2:
        if (scene != nullptr) scene->AddTimeBonus(kClock2Seconds);
        break;
    default: {
        // Points ride with a carried delivery and are lost if it fails.
        int32_t points = kind == ITEM_COIN ? kCoinPoints : kDollarPoints;
        if (scene == nullptr) break;
        if (GetRiderState() == kCarrying)
            scene->m_nPendingScore += points;
        else
            scene->m_nScore += points;
        break;
    }
    }
    return 1;
}

// ---- reactions -------------------------------------------------------------------------------

// What a standing street object does after a hit, by type.
void CProps::ReactionStep(Prop_t& prop, uint32_t t)
{
    const uint32_t length = ModelLength(prop.model);
    switch (prop.type) {
    case 10:
    case 21:
    case 80:
    case 81:
    case 150:
        // One shake per hit.
        if (prop.hit && t - prop.animTime >= kShakePeriod) {
            prop.animTime = t;
            prop.frame++;
            if (prop.frame > length) {
                prop.hit = 0;
                prop.frame = 0;
            }
        }
        break;
    case 20:
    case 30:
    case 90:
        FlyAway(prop, t, kFramePeriod);
        break;
    case 91:
    case 230:
        FlyAway(prop, t, 0);
        break;
    case 92:
    case 93:
        if (prop.hit && !prop.reacting &&
            LastDistance() < (prop.type == 92 ? kSlowHit92 : kSlowHit93)) {
            prop.hit = 0;   // too slow: the rider slid off, the box stands
            break;
        }
        FlyAway(prop, t, 0);
        break;
    case 95:
        if (prop.soundPlayed && prop.frame < length) prop.frame++;
        break;
    case 162:
    case 163:
    case 164:
    case 165:
        // A sign falls over away from the rider.
        if (!prop.hit) break;
        if (!prop.reacting) {
            prop.reacting = 1;
            prop.rotation.z = HeadingFromRider(prop.position);
        }
        if (t - prop.animTime > kFramePeriod) {
            prop.animTime = t;
            prop.frame++;
            if (prop.frame > length) prop.present = 0;
        }
        RestorePlayer();
        break;
    case 210:
    case 211:
    case 221:
        if (t - prop.animTime >= kShakePeriod) {
            prop.animTime = t;
            prop.frame++;
            if (prop.frame > length) prop.frame = 0;
        }
        break;
    default:
        break;
    }
}

// Flies away from the rider, slowing down, until its animation has run out.
void CProps::FlyAway(Prop_t& prop, uint32_t t, uint32_t period)
{
    if (!prop.hit) return;
    if (!prop.reacting) {
        prop.reacting = 1;
        prop.speed = LastDistance() + kFlySpeedAdd;
        prop.rotation.z = HeadingFromRider(prop.position);
    }
    prop.position.x += dsin(prop.rotation.z) * prop.speed;
    prop.position.y -= dcos(prop.rotation.z) * prop.speed;
    prop.speed -= kFlyDrag;
    if (prop.speed < 0.0f) prop.speed = 0.0f;
    if (t - prop.animTime > period) {
        prop.animTime = t;
        prop.frame++;
        if (prop.frame > ModelLength(prop.model)) prop.present = 0;
    }
    RestorePlayer();
}

// Counts seconds while the bird is quiet and calls after a random wait.
void CProps::BirdStep(uint32_t t)
{
    if (g_pSound == nullptr) return;
    if (g_pSound->isPlaySound(kBirdSound) || t - s_Times.bird <= 1000) return;
    s_Times.bird = t;
    m_uiBirdCounter++;
    if (m_uiBirdCounter > m_uiBirdWait) {
        m_uiBirdCounter = 0;
        m_uiBirdWait = static_cast<uint32_t>(fastRandom(0, 10));
        g_pSound->setVolume(kBirdSound, kBirdVolume);
        g_pSound->playSound(kBirdSound, 0);
    }
}

// The fountain sound follows the distance; out of earshot it stops.
void CProps::FountainStep(const Prop_t& prop)
{
    if (g_pSound == nullptr) return;
    float v = kVolumePerUnit * CPlayScene::DistanceToPlayer(prop.position);
    if (v > kSilence) {
        g_pSound->setVolume(kFountainSound, static_cast<long>(v));
        if (!g_pSound->isPlaySound(kFountainSound)) g_pSound->playSound(kFountainSound, 1);
    } else {
        g_pSound->stopSound(kFountainSound);
    }
}

// The saved position and arm back into the shared state and the control.
void CProps::RestorePlayer()
{
    g_vPlayerPos = m_vSavedPos;
    g_vPlayerDir = m_vSavedDir;
    if (g_pModelControl != nullptr) g_pModelControl->Set(g_vPlayerDir, g_vPlayerPos);
}

// ---- drawing ---------------------------------------------------------------------------------

// Each row's visible records, placed and turned by their rotation.
void CProps::DrawTable(OptObjectRow_t<Prop_t>* rows, uint32_t count)
{
    const int top = TopLayer();
    for (uint32_t r = 0; r < count; r++) {
        if (rows[r].model != nullptr) rows[r].model->SetTexture(0);
        WalkLayers(rows[r], top, [&](Prop_t& prop) {
            if (!prop.visible || prop.model == nullptr) return;
            DrawPlacedModel(prop.model, prop.position, prop.rotation, prop.lodLevel, prop.frame);
        });
    }
}

// The near trees from far to near, the item effects and text, the sounds.
void CProps::DrawNear(uint32_t t)
{
    if (m_uiNearTreeCount > 0) {
        std::sort(m_aNearTrees, m_aNearTrees + m_uiNearTreeCount, CompareTreeDistance);
        CQXModel* current = nullptr;
        for (uint32_t i = 0; i < m_uiNearTreeCount; i++) {
            Prop_t& tree = m_aNearTrees[i];
            if (tree.model == nullptr) continue;
            if (tree.model != current) {
                current = tree.model;
                current->SetTexture(0);
            }
            qx_PushMatrix();
            qx_Translate(tree.position.x, tree.position.y, tree.position.z);
            // Far trees turn with the rider, so their flat far level faces it.
            qx_Rotate(tree.lodLevel == 1 ? g_fHeading + 180.0f : tree.rotation.z, 0.0f, 0.0f, 1.0f);
            tree.model->SetLodLevel(static_cast<unsigned char>(tree.lodLevel));
            tree.model->Draw();
            qx_PopMatrix();
        }
        m_uiNearTreeCount = 0;
    }

    for (uint32_t i = 0; i < PROPS_ITEM_EFFECTS; i++) {
        ItemEffect_t& effect = g_aItemEffects[i];
        if (!effect.active || effect.model == nullptr) continue;
        CQXModel* model = effect.model;
        const uint32_t length = ModelLength(model);
        model->m_uiCurFrame++;
        if (i == ITEM_CAN || i == ITEM_SHOES) {
            // Loops its tail while the speed bonus lasts.
            if (model->m_uiCurFrame > length) model->m_uiCurFrame = kEffectLoopFrame;
            if (g_pPlayScene == nullptr || g_pPlayScene->m_fSpeedBonus == 0.0f) {
                model->m_uiCurFrame = 0;
                effect.active = 0;
            }
        } else if (model->m_uiCurFrame > length) {
            model->m_uiCurFrame = 0;
            effect.active = 0;
        }
        if (effect.active) DrawScreenPicture(model, 320.0f, 240.0f);
    }

    if (m_bItemText && m_pItemText != nullptr) {
        if (t - s_Times.itemText > kFramePeriod) {
            s_Times.itemText = t;
            m_pItemText->m_uiCurFrame++;
            if (m_pItemText->m_uiCurFrame > ModelLength(m_pItemText)) {
                m_bItemText = 0;
                m_pItemText->m_uiCurFrame = 0;
            }
        }
        if (m_bItemText) {
            m_pItemText->SetTexture(static_cast<unsigned short>(m_uiItemTextSkin));
            DrawScreenPicture(m_pItemText, 320.0f, 240.0f);
        }
    }

    PlaySoundEvents();
}

// Each requested bit's sounds, lowest bit first; the bits are cleared.
void CProps::PlaySoundEvents()
{
    for (const CollisionSound_t& s : kCollisionSounds) {
        if ((m_uiSoundFlags & s.bit) == 0) continue;
        if (s.sound1 != 0) PlayOnce(s.sound1);
        if (s.sound2 != 0) PlayOnce(s.sound2);
        m_uiSoundFlags &= ~s.bit;
    }
}

// ---- free functions ------------------------------------------------------------------------

void StopFountainSound()
{
    if (g_pSound != nullptr) g_pSound->stopSound(kFountainSound);
}

bool CompareTreeDistance(const Prop_t& a, const Prop_t& b)
{
    const float ax = a.position.x - g_vPlayerPos.x, ay = a.position.y - g_vPlayerPos.y;
    const float bx = b.position.x - g_vPlayerPos.x, by = b.position.y - g_vPlayerPos.y;
    return ax * ax + ay * ay > bx * bx + by * by;
}
