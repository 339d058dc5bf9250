// People.cpp: passers-by, senders and receivers.
//
// Every frame each person's distance in x and y to the rider is stored and
// the person is stepped by its kind: a passer-by idles and runs off from a
// rider who comes too close; a sender calls the rider, and when the rider
// stops by its home (and no delivery is under way) builds the delivery
// order, pushes it into the queue and acts out the hand-over, starting the
// delivery as it walks away; the awaited receiver (the placement type the
// order names) acts out the taking of the parcel when the rider stops by
// its home, or walks off after a failed delivery. Animation states step
// one frame every 32 ms through the state's frame range of the person's
// model.
#include "People.h"

#include "DeliveryOrder.h"
#include "DeliveryQueue.h"
#include "PlayGlobals.h"
#include "PlayModels.h"   // g_szPlayModels
#include "PlayScene.h"
#include "PlaySounds.h"   // the voice sets and their lines
#include "ScreenPicture.h"
#include "Services.h"   // g_pModelControl, g_pObjControl, g_pSound
#include "World.h"

#include "Lumeth.h"
#include "QXGL.h"
#include "QXMath.h"   // dsin, dcos, fastRandom, fastsqrt
#include "QXModel.h"
#include "QXModelControl.h"
#include "QXObjControl.h"
#include "QXOption.h"

#include <cmath>

// ---- static tables -----------------------------------------------------------

// The people's models, one eighth of their file size.
ModelEntry_t g_aPeopleModels[PEOPLE_MODEL_COUNT] = {
    {0, "IM_01.QX3", 0.125f, nullptr},
    {1, "IM_02.QX3", 0.125f, nullptr},
    {2, "IM_03.QX3", 0.125f, nullptr},
    {3, "IM_04.QX3", 0.125f, nullptr},
    {4, "IM_05.QX3", 0.125f, nullptr},
    {5, "IM_06.QX3", 0.125f, nullptr},
    {6, "IM_07.QX3", 0.125f, nullptr},
    {7, "IM_08.QX3", 0.125f, nullptr},
    {8, "IM_09.QX3", 0.125f, nullptr},
    {9, "IM_10.QX3", 0.125f, nullptr},
    {10, "IM_11.QX3", 0.125f, nullptr},
    {11, "IM_12.QX3", 0.125f, nullptr},
    {12, "IM_13.QX3", 0.125f, nullptr},
    {13, "IM_14.QX3", 0.125f, nullptr},
    {14, "IM_15.QX3", 0.125f, nullptr},
    {15, "IM_16.QX3", 0.125f, nullptr},
    {16, "IM_17.QX3", 0.125f, nullptr},
    {17, "IM_18.QX3", 0.125f, nullptr},
};

// A row of type base + 10 x model + skin.
#define PEOPLE_ROW(base, kind, m, s)                                                 \
    {                                                                                \
        static_cast<uint16_t>((base) + 10 * (m) + (s)), nullptr, kind, m, s, nullptr \
    }
// The 55 model and skin pairs of passers-by and senders, in row order.
#define PEOPLE_PAIRS(base, kind)                                                                     \
    PEOPLE_ROW(base, kind, 0, 0), PEOPLE_ROW(base, kind, 0, 1), PEOPLE_ROW(base, kind, 0, 2),        \
        PEOPLE_ROW(base, kind, 0, 3), PEOPLE_ROW(base, kind, 0, 4), PEOPLE_ROW(base, kind, 1, 0),    \
        PEOPLE_ROW(base, kind, 1, 1), PEOPLE_ROW(base, kind, 2, 0), PEOPLE_ROW(base, kind, 2, 1),    \
        PEOPLE_ROW(base, kind, 2, 2), PEOPLE_ROW(base, kind, 2, 3), PEOPLE_ROW(base, kind, 2, 4),    \
        PEOPLE_ROW(base, kind, 2, 5), PEOPLE_ROW(base, kind, 2, 6), PEOPLE_ROW(base, kind, 2, 7),    \
        PEOPLE_ROW(base, kind, 2, 8), PEOPLE_ROW(base, kind, 3, 0), PEOPLE_ROW(base, kind, 3, 1),    \
        PEOPLE_ROW(base, kind, 4, 0), PEOPLE_ROW(base, kind, 4, 1), PEOPLE_ROW(base, kind, 5, 0),    \
        PEOPLE_ROW(base, kind, 6, 0), PEOPLE_ROW(base, kind, 6, 1), PEOPLE_ROW(base, kind, 7, 0),    \
        PEOPLE_ROW(base, kind, 7, 1), PEOPLE_ROW(base, kind, 8, 0), PEOPLE_ROW(base, kind, 8, 1),    \
        PEOPLE_ROW(base, kind, 9, 0), PEOPLE_ROW(base, kind, 10, 0), PEOPLE_ROW(base, kind, 10, 1),  \
        PEOPLE_ROW(base, kind, 10, 2), PEOPLE_ROW(base, kind, 10, 3), PEOPLE_ROW(base, kind, 10, 4), \
        PEOPLE_ROW(base, kind, 11, 0), PEOPLE_ROW(base, kind, 11, 1), PEOPLE_ROW(base, kind, 12, 0), \
        PEOPLE_ROW(base, kind, 12, 1), PEOPLE_ROW(base, kind, 12, 2), PEOPLE_ROW(base, kind, 12, 3), \
        PEOPLE_ROW(base, kind, 12, 4), PEOPLE_ROW(base, kind, 12, 5), PEOPLE_ROW(base, kind, 13, 0), \
        PEOPLE_ROW(base, kind, 14, 0), PEOPLE_ROW(base, kind, 14, 1), PEOPLE_ROW(base, kind, 14, 2), \
        PEOPLE_ROW(base, kind, 14, 3), PEOPLE_ROW(base, kind, 14, 4), PEOPLE_ROW(base, kind, 15, 0), \
        PEOPLE_ROW(base, kind, 15, 1), PEOPLE_ROW(base, kind, 15, 2), PEOPLE_ROW(base, kind, 15, 3), \
        PEOPLE_ROW(base, kind, 15, 4), PEOPLE_ROW(base, kind, 15, 5), PEOPLE_ROW(base, kind, 16, 0), \
        PEOPLE_ROW(base, kind, 16, 1)

PeopleRow_t g_aPasserRows[PEOPLE_PASSER_ROWS] = {PEOPLE_PAIRS(1000, PERSON_PASSER)};
PeopleRow_t g_aSenderRows[PEOPLE_SENDER_ROWS] = {PEOPLE_PAIRS(1500, PERSON_SENDER)};

// Receivers 9001 .. 9036: all model 17, skin 0.
#define RECEIVER_ROW(n)                                                             \
    {                                                                               \
        static_cast<uint16_t>(9000 + (n)), nullptr, PERSON_RECEIVER, 17, 0, nullptr \
    }
PeopleRow_t g_aReceiverRows[PEOPLE_RECEIVER_ROWS] = {
    RECEIVER_ROW(1),
    RECEIVER_ROW(2),
    RECEIVER_ROW(3),
    RECEIVER_ROW(4),
    RECEIVER_ROW(5),
    RECEIVER_ROW(6),
    RECEIVER_ROW(7),
    RECEIVER_ROW(8),
    RECEIVER_ROW(9),
    RECEIVER_ROW(10),
    RECEIVER_ROW(11),
    RECEIVER_ROW(12),
    RECEIVER_ROW(13),
    RECEIVER_ROW(14),
    RECEIVER_ROW(15),
    RECEIVER_ROW(16),
    RECEIVER_ROW(17),
    RECEIVER_ROW(18),
    RECEIVER_ROW(19),
    RECEIVER_ROW(20),
    RECEIVER_ROW(21),
    RECEIVER_ROW(22),
    RECEIVER_ROW(23),
    RECEIVER_ROW(24),
    RECEIVER_ROW(25),
    RECEIVER_ROW(26),
    RECEIVER_ROW(27),
    RECEIVER_ROW(28),
    RECEIVER_ROW(29),
    RECEIVER_ROW(30),
    RECEIVER_ROW(31),
    RECEIVER_ROW(32),
    RECEIVER_ROW(33),
    RECEIVER_ROW(34),
    RECEIVER_ROW(35),
    RECEIVER_ROW(36),
};

#undef RECEIVER_ROW
#undef PEOPLE_PAIRS
#undef PEOPLE_ROW

// Voice set by model index (the lines of a set: PeopleVoiceLine_e).
const uint32_t g_aVoiceBase[PEOPLE_MODEL_COUNT] = {
    SND_VOICE_MAN,
    SND_VOICE_MAN,
    SND_VOICE_YOUNG_MAN,
    SND_VOICE_MAN,
    SND_VOICE_YOUNG_MAN,
    SND_VOICE_WOMAN,
    SND_VOICE_TEENS_BOY,
    SND_VOICE_YOUNG_MAN,
    SND_VOICE_TEENS_GIRL,
    SND_VOICE_YOUNG_MAN,
    SND_VOICE_WOMAN,
    SND_VOICE_YOUNG_WOMAN,
    SND_VOICE_TEENS_GIRL,
    SND_VOICE_MAN,
    SND_VOICE_YOUNG_WOMAN,
    SND_VOICE_TEENS_BOY,
    SND_VOICE_WOMAN,
    SND_VOICE_MAN,
};

// The 11 state ranges of a model: idle, face, walk (2 and 3), run (4 and
// 5) loop; the hand-over parts 6, 7, 8 (and 9) and the dodge run once.
#define PEOPLE_ANIM(i0, i1, f0, f1, w0, w1, r0, r1, a0, a1, b0, b1, c0, c1, d0, d1)     \
    {                                                                                   \
        {0, i0, i1, 2, 0}, {1, f0, f1, 2, 0}, {2, w0, w1, 2, 0}, {3, w0, w1, 2, 0},     \
            {4, r0, r1, 2, 0}, {5, r0, r1, 2, 0}, {6, a0, a1, 0, 0}, {7, b0, b1, 0, 0}, \
            {8, c0, c1, 0, 0}, {9, c0, c1, 0, 0}, { 10, d0, d1, 0, 0 }                  \
    }

static const PeopleAnimRange_t kAnimIM01[PEOPLE_STATE_COUNT] =
    PEOPLE_ANIM(0, 24, 24, 87, 89, 109, 116, 132, 134, 161, 162, 170, 170, 200, 201, 212);
static const PeopleAnimRange_t kAnimIM02[PEOPLE_STATE_COUNT] =
    PEOPLE_ANIM(0, 40, 41, 66, 68, 88, 90, 108, 111, 138, 139, 145, 146, 176, 177, 188);
static const PeopleAnimRange_t kAnimIM03[PEOPLE_STATE_COUNT] =
    PEOPLE_ANIM(0, 40, 41, 66, 67, 87, 92, 110, 111, 138, 139, 147, 147, 177, 179, 189);
static const PeopleAnimRange_t kAnimIM04[PEOPLE_STATE_COUNT] =
    PEOPLE_ANIM(0, 40, 41, 70, 73, 93, 99, 117, 118, 145, 146, 154, 154, 184, 185, 195);
static const PeopleAnimRange_t kAnimIM05[PEOPLE_STATE_COUNT] =
    PEOPLE_ANIM(0, 40, 41, 94, 96, 117, 123, 141, 142, 169, 170, 178, 178, 208, 209, 219);
static const PeopleAnimRange_t kAnimIM06[PEOPLE_STATE_COUNT] =
    PEOPLE_ANIM(0, 40, 41, 73, 75, 95, 101, 119, 121, 148, 149, 157, 157, 187, 188, 198);
static const PeopleAnimRange_t kAnimIM07[PEOPLE_STATE_COUNT] =
    PEOPLE_ANIM(0, 40, 41, 93, 96, 116, 122, 140, 141, 168, 169, 177, 177, 207, 208, 218);
static const PeopleAnimRange_t kAnimIM08[PEOPLE_STATE_COUNT] =
    PEOPLE_ANIM(0, 40, 41, 83, 85, 105, 111, 129, 130, 157, 158, 166, 166, 196, 197, 207);
static const PeopleAnimRange_t kAnimIM09[PEOPLE_STATE_COUNT] =   // also IM_10 and IM_18
    PEOPLE_ANIM(0, 40, 41, 90, 92, 112, 118, 136, 137, 164, 165, 173, 173, 203, 204, 214);
static const PeopleAnimRange_t kAnimIM11[PEOPLE_STATE_COUNT] =
    PEOPLE_ANIM(0, 25, 26, 66, 68, 88, 95, 119, 121, 148, 149, 157, 157, 187, 188, 198);
static const PeopleAnimRange_t kAnimIM12[PEOPLE_STATE_COUNT] =
    PEOPLE_ANIM(0, 40, 41, 81, 83, 103, 110, 134, 136, 163, 164, 172, 172, 202, 203, 213);
static const PeopleAnimRange_t kAnimIM13[PEOPLE_STATE_COUNT] =
    PEOPLE_ANIM(0, 40, 41, 73, 76, 96, 102, 120, 121, 148, 149, 157, 157, 187, 188, 198);
static const PeopleAnimRange_t kAnimIM14[PEOPLE_STATE_COUNT] =
    PEOPLE_ANIM(0, 40, 41, 84, 86, 106, 113, 131, 133, 160, 161, 168, 168, 198, 199, 209);
static const PeopleAnimRange_t kAnimIM15[PEOPLE_STATE_COUNT] =
    PEOPLE_ANIM(0, 40, 41, 74, 76, 96, 103, 121, 123, 150, 151, 159, 159, 189, 190, 200);
static const PeopleAnimRange_t kAnimIM16[PEOPLE_STATE_COUNT] =
    PEOPLE_ANIM(0, 40, 41, 70, 72, 92, 99, 117, 119, 146, 147, 155, 155, 185, 186, 196);
static const PeopleAnimRange_t kAnimIM17[PEOPLE_STATE_COUNT] =
    PEOPLE_ANIM(0, 30, 32, 72, 75, 95, 102, 120, 122, 149, 150, 158, 158, 188, 189, 199);

#undef PEOPLE_ANIM

const PeopleAnimRange_t* const g_aPeopleAnimRanges[PEOPLE_MODEL_COUNT] = {
    kAnimIM01,
    kAnimIM02,
    kAnimIM03,
    kAnimIM04,
    kAnimIM05,
    kAnimIM06,
    kAnimIM07,
    kAnimIM08,
    kAnimIM09,
    kAnimIM09,
    kAnimIM11,
    kAnimIM12,
    kAnimIM13,
    kAnimIM14,
    kAnimIM15,
    kAnimIM16,
    kAnimIM17,
    kAnimIM09,
};

// ---- constants -------------------------------------------------------------------

const char g_szPeopleDirectory[] = "gl\\char\\man\\";

static const uint32_t kFirstVoiceBase = SND_VOICE_MAN;   // the voice base of a run's start
static const float kPasserRange = 200.0f;                // passers-by: active and kept away from home
static const float kActiveRange = 300.0f;                // senders and the awaited receiver: active
static const float kNearRange = 400.0f;                  // near: markers show
static const float kAwakeRange = 30.0f;                  // passers-by animate, senders call
static const float kStartleRange = 5.0f;                 // passers-by run off
static const float kDodgeRange = 4.0f;                   // senders and receivers step aside
static const float kHomeRange = 20.0f;                   // the rider stops this near a home for a hand-over
static const float kLeaveRange = 10.0f;                  // a sender starts the delivery this far from the rider
static const float kStoppedBelow = 0.1f;                 // the rider counts as stopped below this move
static const float kRunSpeed = 0.5f;
static const float kWalkSpeed = 0.25f;
static const float kHomeSpeed = 0.3f;
static const float kDodgeSpeed = -0.3f;
static const float kRunTurn = 50.0f;   // a startled passer-by runs off at this angle
static const float kDodgeTurn = 90.0f;
static const float kSpotDistance = 3.5f;    // hand-over spots beside the rider
static const float kStepsPerUnit = 4.0f;    // steps of 0.25 to the spot
static const int32_t kAnimateSteps = 8;     // the rider's hand-over animation starts this near
static const int32_t kAnimPeriod = 32;      // ms per animation frame
static const uint32_t kMarkerPeriod = 32;   // ms per gift and zone frame
static const float kShadowLift = 0.2f;      // people stand a little above the ground
static const int kIdleDelayMin = 2000;      // ms an idle passer-by waits between loops
static const int kIdleDelayMax = 5000;
static const float kVolumePerUnit = -7.0f;   // voice volume: hundredths of dB per unit
static const long kSilence = -10000;
static const uint32_t kRiderFree = 0;   // the rider's delivery state: free
static const uint32_t kGiftIn = 1;      // head-up display gift phases: the gift comes in,
static const uint32_t kGiftWait = 2;    //   waits for the hand-over,
static const uint32_t kGiftShow = 3;    //   is handed over,
static const uint32_t kGiftDone = 6;    //   is delivered

// Talk lines of voice kinds 1 .. 4: [first, end) above the voice base.
static const uint32_t kTalkLines[4][2] = {
    {PEOPLE_LINE_TALK1, PEOPLE_LINE_TALK2},
    {PEOPLE_LINE_TALK2, PEOPLE_LINE_TALK3},
    {PEOPLE_LINE_TALK3, PEOPLE_LINE_TALK4},
    {PEOPLE_LINE_TALK4, PEOPLE_LINE_TALK_END},
};

// ---- helpers -----------------------------------------------------------------------

// Distance in x and y.
static float FlatDistance(const CQXVector& a, const CQXVector& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    return fastsqrt(dx * dx + dy * dy);
}

// 1 inside the current map's view.
static uint32_t InViewOf(const CQXVector& p)
{
    return g_pWorld != nullptr && g_pWorld->IsVisible(p) != 0 ? 1 : 0;
}

// Heading from one point towards another.
static float HeadingTo(const CQXVector& from, const CQXVector& to)
{
    if (g_pObjControl == nullptr) return 0.0f;
    g_pObjControl->SetPosition(from, to);
    return g_pObjControl->GetRotZDegree();
}

// The person turns to a point.
static void Face(Pedestrian_t& p, const CQXVector& point)
{
    p.rotation.z = HeadingTo(p.position, point);
}

// A step along the heading, then onto the way below.
static void WalkAndGround(Pedestrian_t& p)
{
    WalkStep(p);
    if (g_pModelControl != nullptr && g_pModelControl->GetHeightWay(p.position))
        p.rotation.x = g_pModelControl->GetShadowLookUp(p.position, p.rotation.z);
}

// Steps aside, away from the rider's line.
static void Dodge(Pedestrian_t& p)
{
    p.state = PERSON_DODGE;
    p.speed = kDodgeSpeed;
    const float a = HeadingTo(g_vPlayerPos, p.position);
    p.rotation.z = a < g_fHeading ? g_fHeading + kDodgeTurn : g_fHeading - kDodgeTurn;
}

// The play scene's distance moved in the last frame.
static float Moved()
{
    return g_pPlayScene != nullptr ? g_pPlayScene->m_fLastDistance : 0.0f;
}

// The rider is in a jump.
static bool RiderJumps()
{
    return g_pModelControl != nullptr && g_pModelControl->GetFlagJump() != 0;
}

// The walk home (a sender or receiver back home faces the rider) and the
// step aside, the same for senders and receivers.
static void WalkHomeOrDodge(Pedestrian_t& p)
{
    if (p.state == PERSON_HOME && static_cast<int>(FlatDistance(p.position, p.home)) == 0)
        p.state = PERSON_FACE;
    else
        WalkAndGround(p);
}

// An idle, facing or running sender or receiver: steps aside from a rider
// moving close; else answers true when it is ready for its hand-over; else
// faces the rider.
static bool IdleReady(Pedestrian_t& p, bool ready)
{
    if (p.distance < kDodgeRange && Moved() != 0.0f) {
        Dodge(p);
        return false;
    }
    if (ready) return true;
    p.state = PERSON_FACE;
    Face(p, g_vPlayerPos);
    return false;
}

// 1 while a slot plays (0 without sound).
static uint32_t IsPlaying(uint32_t slot)
{
    return g_pSound != nullptr && g_pSound->isPlaySound(slot) ? 1 : 0;
}

// Plays a slot once.
static void PlayOnce(uint32_t slot)
{
    if (g_pSound != nullptr) g_pSound->playSound(slot, 0);
}

// The range of the person's state (the idle range for a state past the table).
static const PeopleAnimRange_t& RangeOf(const Pedestrian_t& p, const PeopleAnimRange_t* ranges)
{
    return ranges[p.state < PEOPLE_STATE_COUNT ? p.state : static_cast<uint32_t>(PERSON_IDLE)];
}

// The end frame of a model; 0 without one.
static uint32_t ModelLength(const CQXModel* model)
{
    if (model == nullptr) return 0;
    int length = model->GetLength();
    return length > 0 ? static_cast<uint32_t>(length) : 0;
}

// A receiver's exit point: the placement it links to, else its home.
static CQXVector ExitPoint(const Pedestrian_t& p)
{
    CQXVector exit;
    if (!GetPlacementPosition(p.linkType, p.linkIndex, exit)) exit = p.home;
    return exit;
}

// The receiver number a sender's link names; false unless it is a receiver
// placement (9001 .. 9036) present in layer 0.
static bool LinkedReceiver(const Pedestrian_t& p, CQXVector* destination)
{
    if (p.linkType < PEOPLE_FIRST_RECEIVER ||
        p.linkType >= PEOPLE_FIRST_RECEIVER + PEOPLE_RECEIVER_ROWS)
        return false;
    CQXVector at;
    if (!GetPlacementPosition(p.linkType, p.linkIndex, at)) return false;
    if (destination != nullptr) *destination = at;
    return true;
}

// Draws a marker model at a point at its frame.
static void DrawMarker(CQXModel* model, const CQXVector& at, uint32_t frame)
{
    if (model == nullptr) return;
    qx_PushMatrix();
    qx_Translate(at.x, at.y, at.z);
    model->m_uiCurFrame = frame;
    model->Draw();
    qx_PopMatrix();
}

// A zone's frame: + 1 every more than 32 ms, back to 0 past the end frame.
static void StepZone(Pedestrian_t& p, const CQXModel* zone, uint32_t now)
{
    if (now - p.zoneTime > kMarkerPeriod) {
        p.zoneTime = now;
        p.zoneFrame++;
        if (p.zoneFrame > ModelLength(zone)) p.zoneFrame = 0;
    }
}

// ---- free functions -------------------------------------------------------------------

int AnimAdvance(Pedestrian_t& p, const PeopleAnimRange_t& range)
{
    switch (range.mode) {
    case 0:
    case 2:
        if (p.frame < range.start || p.frame >= range.end) {
            if (range.mode == 2) p.frame = range.start;
            return 1;
        }
        p.frame++;
        return 0;
    case 3:
        if (p.frame > range.start || p.frame <= range.end) return 1;
        p.frame--;
        return 0;
    default:
        return 0;
    }
}

int AnimStep(Pedestrian_t& p, const PeopleAnimRange_t& range, uint32_t now)
{
    if (p.state != p.prevState) {
        p.prevState = p.state;
        p.frame = range.start;
        p.animTime = now;
        return AnimAdvance(p, range);
    }
    // Signed: an idle passer-by's next step may lie in the future.
    if (static_cast<int32_t>(now - p.animTime) < kAnimPeriod) return 0;
    p.animTime = now;
    return AnimAdvance(p, range);
}

void WalkStep(Pedestrian_t& p)
{
    p.position.x += dsin(p.rotation.z) * p.speed;
    p.position.y -= dcos(p.rotation.z) * p.speed;
}

uint32_t ChooseHandOverSpot(Pedestrian_t& p)
{
    const float g = g_fHeading + 90.0f;
    const CQXVector side(-dsin(g) * kSpotDistance, dcos(g) * kSpotDistance, 0.0f);
    const CQXVector p1(g_vPlayerPos.x + side.x, g_vPlayerPos.y + side.y, g_vPlayerPos.z);
    const CQXVector p2(g_vPlayerPos.x - side.x, g_vPlayerPos.y - side.y, g_vPlayerPos.z);
    if (FlatDistance(p1, p.home) <= FlatDistance(p2, p.home)) {
        p.target = p1;
        return 1;
    }
    p.target = p2;
    return 0;
}

bool GetPlacementPosition(uint32_t type, uint32_t index, CQXVector& out)
{
    if (g_pWorld == nullptr || type > 0xFFFFu) return false;
    CQXOption* option = g_pWorld->GetBaseOption();
    if (option == nullptr) return false;
    QX_OPT_POS_t* placed = option->GetTypePosition(static_cast<unsigned short>(type));
    if (placed == nullptr || index >= placed->count) return false;
    out = placed->pos[index];
    return true;
}

long VoiceVolume(const CQXVector& speaker)
{
    float v = kVolumePerUnit * CPlayScene::DistanceToPlayer(speaker);
    if (v < static_cast<float>(kSilence)) return kSilence;
    return static_cast<long>(v);
}

// ---- life cycle ---------------------------------------------------------------------

CPeople::CPeople()
    : m_uiVoiceBase(kFirstVoiceBase), m_bTalkPlaying(0), m_uiTalkSlot(0), m_pPartner(nullptr),
      m_bCallPlaying(0), m_uiCallSlot(0), m_pCaller(nullptr), m_bStartlePlaying(0),
      m_uiStartleSlot(0), m_pStartled(nullptr), m_pSendZone(nullptr), m_pReceiveZone(nullptr),
      m_pGift(nullptr), m_pShadow(nullptr), m_uiAwaitedType(PEOPLE_NO_TYPE), m_bCancel(0)
{
    Load();
}

CPeople::~CPeople()
{
    Free();
}

// The four models and the people's model table.
void CPeople::Load()
{
    m_pSendZone = LoadScreenPicture(g_szPlayModels[PLAY_MODEL_SEND_ZONE], -1, -1);
    m_pReceiveZone = LoadScreenPicture(g_szPlayModels[PLAY_MODEL_RECEIVE_ZONE], -1, -1);
    m_pGift = LoadScreenPicture(g_szPlayModels[PLAY_MODEL_GIFT], 0, 0);
    m_pShadow = LoadScreenPicture(g_szPlayModels[PLAY_MODEL_SHADOW], -1, -1);
    LoadModelTable(g_aPeopleModels, PEOPLE_MODEL_COUNT, g_szPeopleDirectory);
}

// Lists first (their records point at the models), then the models.
void CPeople::Free()
{
    FreePedestrianSets(g_aPasserRows, PEOPLE_PASSER_ROWS);
    FreePedestrianSets(g_aSenderRows, PEOPLE_SENDER_ROWS);
    FreePedestrianSets(g_aReceiverRows, PEOPLE_RECEIVER_ROWS);
    m_pPartner = m_pCaller = m_pStartled = nullptr;
    delete m_pSendZone;
    m_pSendZone = nullptr;
    delete m_pReceiveZone;
    m_pReceiveZone = nullptr;
    delete m_pGift;
    m_pGift = nullptr;
    delete m_pShadow;
    m_pShadow = nullptr;
    FreeModelTable(g_aPeopleModels, PEOPLE_MODEL_COUNT);
}

// The three tables from the current map's layer 0; voices and the
// delivery state cleared.
void CPeople::Reset()
{
    FreePedestrianSets(g_aPasserRows, PEOPLE_PASSER_ROWS);
    FreePedestrianSets(g_aSenderRows, PEOPLE_SENDER_ROWS);
    FreePedestrianSets(g_aReceiverRows, PEOPLE_RECEIVER_ROWS);
    CQXOption* base = g_pWorld != nullptr ? g_pWorld->GetBaseOption() : nullptr;
    if (base != nullptr) {
        BuildPedestrianSets(g_aPasserRows, g_aPeopleModels, base, PEOPLE_PASSER_ROWS);
        BuildPedestrianSets(g_aSenderRows, g_aPeopleModels, base, PEOPLE_SENDER_ROWS);
        BuildPedestrianSets(g_aReceiverRows, g_aPeopleModels, base, PEOPLE_RECEIVER_ROWS);
    }
    // A sender whose link names no receiver placement of layer 0 could only
    // give an order nobody takes (with a receiver number outside the
    // receivers): it offers no parcel and lives as a passer-by.
    for (uint32_t r = 0; r < PEOPLE_SENDER_ROWS; r++) {
        ObjectList_t<Pedestrian_t>* list = g_aSenderRows[r].list;
        if (list == nullptr) continue;
        for (uint32_t i = 0; i < list->count; i++)
            if (!LinkedReceiver(list->records[i], nullptr)) list->records[i].kind = PERSON_PASSER;
    }
    m_uiVoiceBase = kFirstVoiceBase;
    m_bTalkPlaying = m_uiTalkSlot = 0;
    m_bCallPlaying = m_uiCallSlot = 0;
    m_bStartlePlaying = m_uiStartleSlot = 0;
    m_pPartner = m_pCaller = m_pStartled = nullptr;
    m_bCancel = 0;
    m_uiAwaitedType = PEOPLE_NO_TYPE;
}

void CPeople::CancelDelivery()
{
    m_bCancel = 1;
}

// ---- per frame ----------------------------------------------------------------------

void CPeople::Frame(uint32_t now)
{
    if (!g_bFreeze) UpdateAll(now);
    DrawRows();
    UpdateVoiceVolumes();
}

// Whether a list has a person to draw.
static bool AnyInView(const ObjectList_t<Pedestrian_t>* list)
{
    for (uint32_t i = 0; list != nullptr && i < list->count; i++)
        if (list->records[i].visible && list->records[i].model != nullptr) return true;
    return false;
}

// With batched drawing on, a row with nobody in view skips its skin: its
// model draws nothing until the next row of the model sets its own. The
// last row sets its skin all the same, so the frame leaves texturing and
// the bound texture as drawing every row's skin does.
void CPeople::DrawRows()
{
    const bool skip = qx_GetBatchedDrawing() != 0;
    for (uint32_t i = 0; i < PEOPLE_PASSER_ROWS; i++) {
        const PeopleRow_t& row = g_aPasserRows[i];
        CQXModel* model = g_aPeopleModels[row.modelIndex].model;
        if (skip && !AnyInView(row.list) && !AnyInView(g_aSenderRows[i].list)) continue;
        if (model != nullptr) model->SetTexture(static_cast<unsigned short>(row.skin));
        DrawList(row.list);
        DrawList(g_aSenderRows[i].list);   // the same model and skin
    }
    for (uint32_t i = 0; i < PEOPLE_RECEIVER_ROWS; i++) {
        const PeopleRow_t& row = g_aReceiverRows[i];
        CQXModel* model = g_aPeopleModels[row.modelIndex].model;
        if (skip && i + 1 < PEOPLE_RECEIVER_ROWS && !AnyInView(row.list)) continue;
        if (model != nullptr) model->SetTexture(static_cast<unsigned short>(row.skin));
        DrawList(row.list);
    }
}

// Passers-by and senders row by row, then the receivers.
void CPeople::UpdateAll(uint32_t now)
{
    for (uint32_t i = 0; i < PEOPLE_PASSER_ROWS; i++) {
        UpdateList(g_aPasserRows[i].list, g_aPeopleAnimRanges[g_aPasserRows[i].modelIndex], now);
        UpdateList(g_aSenderRows[i].list, g_aPeopleAnimRanges[g_aSenderRows[i].modelIndex], now);
    }
    for (uint32_t i = 0; i < PEOPLE_RECEIVER_ROWS; i++)
        UpdateList(g_aReceiverRows[i].list, g_aPeopleAnimRanges[g_aReceiverRows[i].modelIndex],
                   now);
}

void CPeople::UpdateList(ObjectList_t<Pedestrian_t>* list, const PeopleAnimRange_t* ranges,
                         uint32_t now)
{
    if (list == nullptr) return;
    for (uint32_t i = 0; i < list->count; i++) {
        Pedestrian_t& p = list->records[i];
        p.distance = FlatDistance(p.position, g_vPlayerPos);
        switch (p.kind) {
        case PERSON_PASSER: UpdatePasserBy(p, ranges, now); break;
        case PERSON_SENDER: UpdateSender(p, ranges, now); break;
        case PERSON_RECEIVER: UpdateReceiver(p, ranges, now); break;
        default: break;
        }
    }
}

void CPeople::UpdatePasserBy(Pedestrian_t& p, const PeopleAnimRange_t* ranges, uint32_t now)
{
    if (p.distance >= kPasserRange) {
        p.visible = 0;
        const bool homeNear = fabsf(p.home.x - g_vPlayerPos.x) < kPasserRange &&
                              fabsf(p.home.y - g_vPlayerPos.y) < kPasserRange;
        if (!homeNear) {
            p.prevState = p.state = PERSON_IDLE;
            p.animTime = 0;
            p.frame = 0;
            p.position = p.home;
            p.rotation = p.homeRotation;
        }
        return;
    }
    p.visible = InViewOf(p.position);
    if (p.distance >= kAwakeRange && p.state != PERSON_RUN) {
        p.far = 1;
        return;
    }
    p.far = 0;
    if (p.distance < kStartleRange && p.state != PERSON_RUN) {
        p.state = PERSON_RUN;
        p.speed = kRunSpeed;
        const float a = HeadingTo(g_vPlayerPos, p.position);
        p.rotation.z = a < g_fHeading ? g_fHeading - kRunTurn : g_fHeading + kRunTurn;
        PlayStartleVoice(p);
    }
    if (p.state == PERSON_RUN) {
        WalkStep(p);
        if (g_pModelControl == nullptr || !g_pModelControl->GetHeightWay(p.position)) {
            // Ran off the ground: gone until the rider is far away.
            p.visible = 0;
            p.position = CQXVector(0.0f, 0.0f, 0.0f);
        } else {
            p.rotation.x = g_pModelControl->GetShadowLookUp(p.position, p.rotation.z);
        }
    }
    if (AnimStep(p, RangeOf(p, ranges), now)) {
        if (p.state == PERSON_IDLE)
            p.animTime = now + static_cast<uint32_t>(fastRandom(kIdleDelayMin, kIdleDelayMax));
        else
            p.state = PERSON_IDLE;
    }
}

void CPeople::UpdateSender(Pedestrian_t& p, const PeopleAnimRange_t* ranges, uint32_t now)
{
    if (p.distance >= kActiveRange) {
        p.visible = 0;
        return;
    }
    p.visible = InViewOf(p.position);
    p.homeDistance = CPlayScene::DistanceToPlayer(p.home);
    if (GetRiderState() == static_cast<int32_t>(kRiderFree) && p.distance < kAwakeRange &&
        p.kind == PERSON_SENDER && p.calling == 0)
        PlayCallVoice(p);
    p.near = p.distance < kNearRange ? 1 : 0;
    p.calling = p.distance < kAwakeRange ? 1 : 0;

    switch (p.state) {
    case PERSON_HAND_1:
        SetHudGiftPhase(kGiftWait);
        [[fallthrough]];   // the balloon shows in every part of the hand-over
    case PERSON_HAND_2:
    case PERSON_HAND_3:
    case PERSON_HAND_4:
        if (g_pDeliveryQueue != nullptr) g_pDeliveryQueue->DrawBalloon();
        break;
    case PERSON_AWAY:
        if (p.distance > kLeaveRange) {
            m_uiAwaitedType = p.linkType;
            if (g_pPlayScene != nullptr) {
                g_pPlayScene->StartDelivery();
                g_pPlayScene->EndHandOver();
            }
            p.busy = 0;
            p.state = PERSON_IDLE;
            p.kind = PERSON_PASSER;   // one parcel per run
        } else {
            WalkAndGround(p);
        }
        break;
    case PERSON_TO_SPOT:
        if (p.steps < kAnimateSteps) {
            StartHandOverAnimation();
            m_uiVoiceBase = g_aVoiceBase[p.modelIndex % PEOPLE_MODEL_COUNT];
        }
        if (p.steps > 0) {
            p.steps--;
            WalkAndGround(p);
        } else {
            SetHudGiftPhase(kGiftIn);
            Face(p, g_vPlayerPos);
            p.state = PERSON_HAND_1;
        }
        break;
    case PERSON_HOME:
    case PERSON_DODGE:
        WalkHomeOrDodge(p);
        break;
    default:   // idle, facing, running
        const bool ready = p.homeDistance < kHomeRange && m_uiAwaitedType == PEOPLE_NO_TYPE && !RiderJumps() &&
                           Moved() < kStoppedBelow && GetRiderState() == static_cast<int32_t>(kRiderFree);
        if (IdleReady(p, ready)) StartSenderHandOver(p);
        break;
    }

    if (!AnimStep(p, RangeOf(p, ranges), now)) return;
    switch (p.state) {
    case PERSON_HAND_3: p.state = PERSON_HAND_4; break;
    case PERSON_HAND_2:
        SetHudGiftPhase(kGiftShow);
        p.state = PERSON_HAND_3;
        break;
    case PERSON_HAND_1: p.state = PERSON_HAND_2; break;
    case PERSON_HAND_4:
        p.rotation.z += 180.0f;
        p.state = PERSON_AWAY;
        p.speed = kWalkSpeed;
        break;
    case PERSON_DODGE:
        if (FlatDistance(p.position, p.home) > kHomeRange) {
            Face(p, p.home);
            p.state = PERSON_HOME;
            p.speed = kHomeSpeed;
        } else {
            p.state = PERSON_FACE;
        }
        break;
    default: break;
    }
}

// The order, the voice and the walk to the hand-over spot.
void CPeople::StartSenderHandOver(Pedestrian_t& p)
{
    DeliveryOrder_t order;
    order.receiver = p.linkType - PEOPLE_FIRST_RECEIVER;
    LinkedReceiver(p, &order.destination);
    order.value = p.value;
    order.side = ChooseHandOverSpot(p);
    order.senderPicture = p.picture;
    order.delivered = 0;
    if (g_pDeliveryQueue != nullptr) g_pDeliveryQueue->Push(order);

    m_uiVoiceBase = g_aVoiceBase[p.modelIndex % PEOPLE_MODEL_COUNT];
    StopCallVoice();
    if (g_pPlayScene != nullptr) g_pPlayScene->GradeDelivery();
    m_pPartner = &p;

    Face(p, p.target);
    p.steps = static_cast<int32_t>(kStepsPerUnit * FlatDistance(p.position, p.target));
    p.busy = 1;
    p.state = PERSON_TO_SPOT;
    p.speed = kWalkSpeed;
}

void CPeople::UpdateReceiver(Pedestrian_t& p, const PeopleAnimRange_t* ranges, uint32_t now)
{
    if (p.type != m_uiAwaitedType) return;
    if (p.distance >= kActiveRange) {
        p.visible = 0;
        if (m_bCancel) {
            // Failed far from the rider: straight back home.
            m_bCancel = 0;
            m_uiAwaitedType = PEOPLE_NO_TYPE;
            p.busy = 0;
            p.state = PERSON_IDLE;
            p.position = p.home;
        }
        return;
    }
    DeliveryOrder_t* order = g_pDeliveryQueue->GetCurrentOrder();
    if (order != nullptr) order->destination = p.position;
    p.visible = InViewOf(p.position);
    p.near = p.distance < kNearRange ? 1 : 0;
    if (m_bCancel) {
        m_bCancel = 0;
        p.state = PERSON_AWAY;
        p.speed = kWalkSpeed;
        p.target = ExitPoint(p);
        Face(p, p.target);
    }

    switch (p.state) {
    case PERSON_HAND_1:
    case PERSON_HAND_2:
    case PERSON_HAND_3:
    case PERSON_HAND_4:
        break;
    case PERSON_AWAY:
        if (static_cast<int>(FlatDistance(p.position, p.target)) == 0) {
            m_uiAwaitedType = PEOPLE_NO_TYPE;
            p.visible = 0;
            p.busy = 0;
            p.state = PERSON_IDLE;
            p.position = p.home;
        } else {
            WalkAndGround(p);
        }
        break;
    case PERSON_TO_SPOT:
        if (p.steps < kAnimateSteps) StartHandOverAnimation();
        if (p.steps > 0) {
            p.steps--;
            WalkAndGround(p);
        } else {
            Face(p, g_vPlayerPos);
            p.state = PERSON_HAND_1;
        }
        break;
    case PERSON_HOME:
    case PERSON_DODGE:
        WalkHomeOrDodge(p);
        break;
    default:   // idle, facing, running
        const bool ready = !RiderJumps() && CPlayScene::DistanceToPlayer(p.home) < kHomeRange && Moved() < kStoppedBelow;
        if (IdleReady(p, ready)) StartReceiverHandOver(p);
        break;
    }

    if (!AnimStep(p, RangeOf(p, ranges), now)) return;
    switch (p.state) {
    case PERSON_HAND_3: p.state = PERSON_HAND_4; break;
    case PERSON_HAND_2:
        if (g_pPlayScene != nullptr) g_pPlayScene->CompleteDelivery();
        p.state = PERSON_HAND_3;
        break;
    case PERSON_HAND_1:
        SetHudGiftPhase(kGiftDone);
        p.state = PERSON_HAND_2;
        break;
    case PERSON_HAND_4:
        p.state = PERSON_AWAY;
        p.speed = kWalkSpeed;
        p.target = ExitPoint(p);
        Face(p, p.target);
        if (g_pPlayScene != nullptr) g_pPlayScene->EndHandOver();
        break;
    case PERSON_DODGE:
        if (FlatDistance(p.position, p.home) > kHomeRange) {
            Face(p, p.home);
            p.state = PERSON_HOME;
            p.speed = kHomeSpeed;
        } else {
            p.state = PERSON_FACE;
        }
        break;
    default: break;
    }
}

// The rider stopped at the awaited receiver: grading and the walk to the spot.
void CPeople::StartReceiverHandOver(Pedestrian_t& p)
{
    const uint32_t side = ChooseHandOverSpot(p);
    DeliveryOrder_t* order = g_pDeliveryQueue->GetCurrentOrder();
    if (order != nullptr) order->side = side;
    m_uiVoiceBase = g_aVoiceBase[p.modelIndex % PEOPLE_MODEL_COUNT];
    ResetHudArrow();
    if (g_pPlayScene != nullptr) g_pPlayScene->GradeDelivery();
    m_pPartner = &p;
    Face(p, p.target);
    p.steps = static_cast<int32_t>(kStepsPerUnit * FlatDistance(p.position, p.target));
    p.busy = 1;
    p.state = PERSON_TO_SPOT;
    p.speed = kWalkSpeed;
}

// ---- drawing --------------------------------------------------------------------------

void CPeople::DrawList(ObjectList_t<Pedestrian_t>* list)
{
    if (list == nullptr) return;
    for (uint32_t i = 0; i < list->count; i++) {
        Pedestrian_t& p = list->records[i];
        if (!p.visible || p.model == nullptr) continue;
        qx_PushMatrix();
        qx_Translate(p.position.x, p.position.y, p.position.z + kShadowLift);
        qx_PushMatrix();
        // Far people turn with the rider, so their far level faces it.
        qx_Rotate(p.far ? g_fHeading + 180.0f : p.rotation.z, 0.0f, 0.0f, 1.0f);
        p.model->SetLodLevel(static_cast<unsigned char>(p.far));
        p.model->m_uiCurFrame = p.frame;
        p.model->Draw();
        qx_PopMatrix();
        qx_Rotate(-p.rotation.x, 1.0f, 0.0f, 0.0f);
        if (m_pShadow != nullptr) m_pShadow->Draw();
        qx_PopMatrix();
    }
}

void CPeople::DrawMarkers(uint32_t now)
{
    if (m_uiAwaitedType == PEOPLE_NO_TYPE) {
        const bool riderFree = GetRiderState() == static_cast<int32_t>(kRiderFree);
        for (uint32_t r = 0; r < PEOPLE_SENDER_ROWS; r++) {
            ObjectList_t<Pedestrian_t>* list = g_aSenderRows[r].list;
            if (list == nullptr) continue;
            for (uint32_t i = 0; i < list->count; i++) {
                Pedestrian_t& p = list->records[i];
                if (!p.visible || p.kind != PERSON_SENDER || !p.near || p.busy) continue;
                if (m_pGift != nullptr) {
                    if (now - p.giftTime >= kMarkerPeriod) {
                        p.giftTime = now;
                        p.giftFrame++;
                        if (p.giftFrame >= ModelLength(m_pGift)) p.giftFrame = 0;
                    }
                    qx_PushMatrix();
                    qx_Translate(p.position.x, p.position.y, p.position.z);
                    qx_Rotate(g_fHeading + 180.0f, 0.0f, 0.0f, 1.0f);
                    m_pGift->SetTexture(static_cast<unsigned short>(p.picture));
                    m_pGift->m_uiCurFrame = p.giftFrame;
                    m_pGift->Draw();
                    qx_PopMatrix();
                }
                if (p.distance < kNearRange && riderFree) {
                    StepZone(p, m_pSendZone, now);
                    DrawMarker(m_pSendZone, p.home, p.zoneFrame);
                }
            }
        }
    }
    for (uint32_t r = 0; r < PEOPLE_RECEIVER_ROWS; r++) {
        ObjectList_t<Pedestrian_t>* list = g_aReceiverRows[r].list;
        if (list == nullptr) continue;
        for (uint32_t i = 0; i < list->count; i++) {
            Pedestrian_t& p = list->records[i];
            if (!p.visible || !p.near || p.busy) continue;
            StepZone(p, m_pReceiveZone, now);
            DrawMarker(m_pReceiveZone, p.home, p.zoneFrame);
        }
    }
}

// ---- voices ---------------------------------------------------------------------------

void CPeople::PlayCallVoice(Pedestrian_t& caller)
{
    if (m_bCallPlaying) m_bCallPlaying = IsPlaying(m_uiCallSlot);
    if (m_bCallPlaying) return;
    m_bCallPlaying = 1;
    m_uiCallSlot = g_aVoiceBase[caller.modelIndex % PEOPLE_MODEL_COUNT] +
                   static_cast<uint32_t>(fastRandom(PEOPLE_LINE_CALL_FIRST, PEOPLE_LINE_CALL_END));
    m_pCaller = &caller;
    PlayOnce(m_uiCallSlot);
}

void CPeople::PlayStartleVoice(Pedestrian_t& person)
{
    if (m_bStartlePlaying) m_bStartlePlaying = IsPlaying(m_uiStartleSlot);
    if (m_bStartlePlaying) return;
    m_bStartlePlaying = 1;
    m_uiStartleSlot = g_aVoiceBase[person.modelIndex % PEOPLE_MODEL_COUNT] +
                      static_cast<uint32_t>(fastRandom(PEOPLE_LINE_STARTLE_FIRST, PEOPLE_LINE_STARTLE_END));
    m_pStartled = &person;
    PlayOnce(m_uiStartleSlot);
}

void CPeople::StopCallVoice()
{
    if (m_bCallPlaying != 1) return;
    m_bCallPlaying = 0;
    if (g_pSound != nullptr) g_pSound->stopSound(m_uiCallSlot);
}

int CPeople::PlayTalkVoice(int kind)
{
    if (m_bTalkPlaying == 0) {
        // Only the four delivery kinds have lines; any other has ended at once.
        if (kind < 1 || kind > 4) return 0;
        m_bTalkPlaying = 1;
        const uint32_t* lines = kTalkLines[kind - 1];
        m_uiTalkSlot = m_uiVoiceBase + static_cast<uint32_t>(fastRandom(lines[0], lines[1]));
        PlayOnce(m_uiTalkSlot);
        return 1;
    }
    m_bTalkPlaying = IsPlaying(m_uiTalkSlot);
    return static_cast<int>(m_bTalkPlaying);
}

void CPeople::UpdateVoiceVolumes()
{
    if (g_pSound == nullptr) return;
    struct Voice_t {
        uint32_t playing;
        uint32_t slot;
        const Pedestrian_t* speaker;
    };
    const Voice_t voices[3] = {
        {m_bCallPlaying, m_uiCallSlot, m_pCaller},
        {m_bStartlePlaying, m_uiStartleSlot, m_pStartled},
        {m_bTalkPlaying, m_uiTalkSlot, m_pPartner},
    };
    for (const Voice_t& v : voices) {
        if (!v.playing || v.speaker == nullptr) continue;
        long volume = VoiceVolume(v.speaker->position);
        if (volume > kSilence) g_pSound->setVolume(v.slot, volume);
    }
}
