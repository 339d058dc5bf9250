// People.h: passers-by, senders and receivers of the current map.
//
// CPeople (one instance, g_pPeople, made by the play scene) animates every
// person placed on the map's layer 0. Passers-by idle, and run off when the
// rider comes too close. Senders call the rider; one who stops near a
// sender's home gets a parcel: the sender builds a delivery order, pushes
// it into the delivery queue and, once it walks away, starts the delivery
// (CPlayScene::StartDelivery); after its one hand-over a sender is a
// passer-by until the next run. The receiver the order names (the awaited
// type) takes the parcel when the rider stops at its home: it grades the
// delivery on arrival and completes it during the hand-over; after a
// failed delivery (CancelDelivery) it walks off. The people are drawn with
// their shadows; waiting senders show a gift and their send zone, the
// awaited receiver its receive zone. Three voices (call, startle, talk)
// follow their speaker's distance.
#ifndef PEOPLE_H
#define PEOPLE_H

#include "ModelTable.h"
#include "PlacementSets.h"
#include "QXVector.h"

#include <cstdint>

class CQXModel;

// ---- constants -----------------------------------------------------------

const uint32_t PEOPLE_MODEL_COUNT = 18;        // "IM_01.QX3" .. "IM_18.QX3"
const uint32_t PEOPLE_PASSER_ROWS = 55;        // option types 1000 + 10 x model + skin
const uint32_t PEOPLE_SENDER_ROWS = 55;        // option types 1500 + 10 x model + skin
const uint32_t PEOPLE_RECEIVER_ROWS = 36;      // option types 9001 .. 9036
const uint32_t PEOPLE_STATE_COUNT = 11;        // animation states 0 .. 10
const uint32_t PEOPLE_NO_TYPE = 0xFFFFFFFFu;   // awaitedType while no receiver is awaited
const uint32_t PEOPLE_FIRST_RECEIVER = 9001;   // receiver number = type - this

// States of a person.
enum PersonState_e {
    PERSON_IDLE = 0,
    PERSON_FACE = 1,      // facing the rider
    PERSON_TO_SPOT = 2,   // walking to the hand-over spot
    PERSON_AWAY = 3,      // walking away
    PERSON_RUN = 4,       // running off (passers-by)
    PERSON_HOME = 5,      // walking home
    PERSON_HAND_2 = 6,    // second part of a hand-over
    PERSON_HAND_3 = 7,    // third part
    PERSON_HAND_1 = 8,    // first part
    PERSON_HAND_4 = 9,    // last part
    PERSON_DODGE = 10     // stepping aside
};

// Kinds of a person (Pedestrian_t::kind).
enum PersonKind_e { PERSON_PASSER = 0,
                    PERSON_SENDER = 1,
                    PERSON_RECEIVER = 2 };

// ---- types ---------------------------------------------------------------

// The animation range of one state of a model.
struct PeopleAnimRange_t {
    uint32_t state;   // 0 .. 10
    uint32_t start;   // first frame
    uint32_t end;     // last frame
    uint32_t mode;    // 0 once, 2 loop (3 backwards; any other never ends)
    uint32_t spare;   // 0
};

// ---- the people -------------------------------------------------------------

class CPeople {
public:
    // Load.
    CPeople();
    // Free.
    ~CPeople();

    // The send zone, receive zone, gift and shadow models and the people's
    // model table.
    void Load();
    // The three tables' lists, the four models and the model table.
    void Free();
    // Per run: the three tables built anew from the map's layer 0; voices,
    // partners and the awaited receiver cleared.
    void Reset();
    // Updates everybody (unless the rider is frozen), draws them and sets
    // the voice volumes.
    void Frame(uint32_t now);
    // Draws every row's visible people, each row in its skin.
    void DrawRows();
    // Gifts and send zones while no receiver is awaited, the receive zone
    // of the awaited receiver.
    void DrawMarkers(uint32_t now);
    // The talk partner's reaction line of a voice kind 1 .. 4: 1 while it
    // plays, 0 once it has ended.
    int PlayTalkVoice(int kind);
    // A delivery failed: the awaited receiver walks off.
    void CancelDelivery();

    // ---- steps ----
    // Every list in row order, each person by its kind.
    void UpdateAll(uint32_t now);
    // Distances of a list's people, then their update.
    void UpdateList(ObjectList_t<Pedestrian_t>* list, const PeopleAnimRange_t* ranges,
                    uint32_t now);
    void UpdatePasserBy(Pedestrian_t& p, const PeopleAnimRange_t* ranges, uint32_t now);
    void UpdateSender(Pedestrian_t& p, const PeopleAnimRange_t* ranges, uint32_t now);
    void UpdateReceiver(Pedestrian_t& p, const PeopleAnimRange_t* ranges, uint32_t now);
    // A sender builds the order and starts the hand-over.
    void StartSenderHandOver(Pedestrian_t& p);
    // The awaited receiver meets the rider.
    void StartReceiverHandOver(Pedestrian_t& p);
    // Draws a list's visible people with their shadows.
    void DrawList(ObjectList_t<Pedestrian_t>* list);

    // ---- voices ----
    void PlayCallVoice(Pedestrian_t& caller);
    void PlayStartleVoice(Pedestrian_t& person);
    void StopCallVoice();
    // Every playing voice's volume by its speaker's distance.
    void UpdateVoiceVolumes();

    // ---- fields, in this order ----
    uint32_t m_uiVoiceBase;    // voice-set base slot of the current talk partner
    uint32_t m_bTalkPlaying;   // talk voice (reaction lines)
    uint32_t m_uiTalkSlot;
    Pedestrian_t* m_pPartner;   // sender or receiver of the current hand-over
    uint32_t m_bCallPlaying;    // call voice
    uint32_t m_uiCallSlot;
    Pedestrian_t* m_pCaller;
    uint32_t m_bStartlePlaying;   // startle voice
    uint32_t m_uiStartleSlot;
    Pedestrian_t* m_pStartled;
    CQXModel* m_pSendZone;      // "gl\etc\zone\sendzone.qx3"
    CQXModel* m_pReceiveZone;   // "gl\etc\zone\receivezone.qx3"
    CQXModel* m_pGift;          // "gl\mission\gift\gift.qx3"
    CQXModel* m_pShadow;        // "gl\char\man\shadow.qx3"
    uint32_t m_uiAwaitedType;   // option type of the awaited receiver; PEOPLE_NO_TYPE
    uint32_t m_bCancel;         // a delivery failed; the awaited receiver has not reacted

private:
    CPeople(const CPeople&);   // owns its models: never copied
    CPeople& operator=(const CPeople&);
};

// ---- free functions ----------------------------------------------------------

// One animation step of a person in the range of its state; 1 when the
// range is done.
int AnimStep(Pedestrian_t& p, const PeopleAnimRange_t& range, uint32_t now);
// Advances the frame by the range's mode; 1 when the range is done.
int AnimAdvance(Pedestrian_t& p, const PeopleAnimRange_t& range);
// x += sin(heading) x speed, y -= cos(heading) x speed.
void WalkStep(Pedestrian_t& p);
// Picks the hand-over spot beside the rider nearer to the person's home as
// its target: 1 for the spot on the rider's one side (also on a tie), 0 for
// the other.
uint32_t ChooseHandOverSpot(Pedestrian_t& p);
// Position of placement index of a type in the current map's layer 0;
// false when there is none.
bool GetPlacementPosition(uint32_t type, uint32_t index, CQXVector& out);
// -(7 x distance from the rider) hundredths of a dB, floored at -10000.
long VoiceVolume(const CQXVector& speaker);

// ---- static tables -----------------------------------------------------------

extern ModelEntry_t g_aPeopleModels[PEOPLE_MODEL_COUNT];
extern const char g_szPeopleDirectory[];   // the folder of the people's model files
extern PeopleRow_t g_aPasserRows[PEOPLE_PASSER_ROWS];
extern PeopleRow_t g_aSenderRows[PEOPLE_SENDER_ROWS];
extern PeopleRow_t g_aReceiverRows[PEOPLE_RECEIVER_ROWS];
extern const uint32_t g_aVoiceBase[PEOPLE_MODEL_COUNT];
// The 11 state ranges of each model index (IM_09, IM_10 and IM_18 share one).
extern const PeopleAnimRange_t* const g_aPeopleAnimRanges[PEOPLE_MODEL_COUNT];

#endif
