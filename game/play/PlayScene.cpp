// PlayScene.cpp: the play scene's objects, its per-game reset and the run starts.
//
// The constructor makes every play object and publishes it in its global
// pointer; the destructor deletes them in the reverse order. ResetGame
// takes the play time and the delivery time base from the difficulty; each
// run starts with a fade-in, every play object reset on the map the world
// has just selected and the run's words cleared. The shared rider and
// camera state of the play module and its small free functions are here
// too.
#include "PlayScene.h"

#include "DeliveryOrder.h"
#include "DeliveryQueue.h"
#include "GameConfig.h"   // g_pConfig: the difficulty
#include "Hud.h"
#include "InputHistory.h"
#include "People.h"
#include "Player.h"
#include "PlayerEffect.h"
#include "Props.h"
#include "Ranking.h"
#include "Services.h"     // g_pFade, g_pModelControl, g_pObjControl, g_pFrameTimer, g_pSound
#include "SoundSlots.h"   // the named sound slots
#include "Traffic.h"
#include "TriggerCars.h"
#include "World.h"

#include "Lumeth.h"
#include "QXEffFade.h"
#include "QXMath.h"   // fastsqrt
#include "QXModelControl.h"
#include "QXObjControl.h"

// ---- globals -------------------------------------------------------------

CDeliveryQueue* g_pDeliveryQueue = nullptr;
CWorld* g_pWorld = nullptr;
CTriggerCars* g_pTriggerCars = nullptr;
CTraffic* g_pTraffic = nullptr;
CPeople* g_pPeople = nullptr;
CProps* g_pProps = nullptr;
CPlayer* g_pPlayer = nullptr;
CRanking* g_pRanking = nullptr;
CHud* g_pHud = nullptr;

CPlayScene* g_pPlayScene = nullptr;
CPlayerEffect* g_pPlayerEffect = nullptr;

const char g_szHowToHistoryFile[] = "history\\howtogame.his";
const char g_szDemoHistoryFile[] = "history\\demogame.his";

CQXVector g_vPlayerPos;
CQXVector g_vPlayerDir;
CQXVector g_vCameraEye;
CQXVector g_vCameraTarget;
float g_fSpeed = 0.0f;
float g_fHeading = 0.0f;
uint32_t g_bFreeze = 0;

CQXVector g_vCameraOffset;
CQXVector g_vPrevPlayerPos;
int32_t g_nTargetHeight = 5;
int32_t g_nEyeHeight = 2;
float g_fCameraFollow = 0.1f;

// ---- constants -----------------------------------------------------------

static const uint32_t kQueueCapacity = 34;   // orders a run keeps
static const uint32_t kCarsPerRow = 5;       // moving cars of each traffic row
static const uint32_t kCarQueueLength = 7;   // cars a road holds
static const int32_t kFirstStageTrack = 7;   // stage music: tracks 7, 8, 9 in turn
static const int32_t kValueDivisor = 100;    // delivery value / 100 = seconds
static const int32_t kTargetStage1 = 1500000;
static const int32_t kTargetStage2 = 2000000;
static const int kDemoCharacter = 3;                        // the demonstrations ride Tovik,
static const int kDemoSkin = 0;                             //   skin 0,
static const int kDemoFoot = 1;                             //   on the right foot
static const int kDemoStartPoint = 4;                       // the demonstration game's start point
static const unsigned kBonusCountSound = SND_BONUS_COUNT;   // looping while a trick bonus counts in
static const unsigned kFountainSound = SND_FOUNTAIN;        // looping near a fountain

// Play time and delivery time base (seconds) by difficulty 0..7.
struct DifficultyTimes_t {
    int32_t playTime;
    int32_t deliveryBase;
};
static const DifficultyTimes_t kDifficultyTimes[8] = {
    {80, 40},
    {75, 35},
    {70, 30},
    {65, 25},
    {60, 20},
    {55, 20},
    {50, 20},
    {45, 20},
};

// ---- construction ------------------------------------------------------------

CPlayScene::CPlayScene()
    : m_bIntroWalk(0), m_bTimeCountdown(0), m_bTimeOver(0), m_nPlayTime(0), m_nValueDivisor(0),
      m_nDeliveryTimeBase(0), m_nDeliveryTimeReduction(0), m_nTimeLeft(0),
      m_bDeliveryCountdown(0), m_nDeliverySeconds(0), m_bTally(0), m_nTargetScore(0),
      m_nPendingScore(0), m_nScore(0), m_nPendingTimeBonus(0), m_nPendingTrickBonus(0),
      m_nDeliveries(0), m_nOptionLayer(0), m_nSteerBarMode(0), m_nSteerBarStep(0),
      m_fLastDistance(0.0f), m_nStartTime(0), m_fTotalDistance(0.0f), m_bSpeedBonus(0),
      m_fSpeedBonus(0.0f), m_nSpeedBonusSeconds(0), m_nVoiceKind(0), m_nVoicePhase(0),
      m_nContinues(0), m_pHowToHistory(nullptr), m_pDemoHistory(nullptr), m_nHowToPhase(0),
      m_nHowToPanel(0), m_nDemoPhase(0), m_nPlayState(0), m_bMusicPlaying(0),
      m_nMusicTrack(kFirstStageTrack), m_nPlayResult(0), m_nStageIndex(0)
{
    Create();
}

CPlayScene::~CPlayScene()
{
    Destroy();
}

// A recorded-input player with its file loaded. The player is made even
// when its file cannot be read: it then plays 2400 idle frames.
static CInputHistory* LoadInputHistory(const char* path)
{
    CInputHistory* history = new CInputHistory;
    history->Load(path);
    return history;
}

// Every play object, in the order the others rely on.
void CPlayScene::Create()
{
    g_pDeliveryQueue = new CDeliveryQueue(kQueueCapacity);
    g_pWorld = new CWorld;
    g_pTriggerCars = new CTriggerCars;
    g_pTraffic = new CTraffic(kCarsPerRow, kCarQueueLength);
    g_pPeople = new CPeople;
    g_pProps = new CProps;
    g_pPlayer = new CPlayer;
    g_pRanking = new CRanking;
    g_pHud = new CHud;
    m_pHowToHistory = LoadInputHistory(g_szHowToHistoryFile);
    m_pDemoHistory = LoadInputHistory(g_szDemoHistoryFile);
}

// Deletes the play objects, last made first.
void CPlayScene::Destroy()
{
    delete m_pDemoHistory;
    m_pDemoHistory = nullptr;
    delete m_pHowToHistory;
    m_pHowToHistory = nullptr;
    delete g_pHud;
    g_pHud = nullptr;
    delete g_pRanking;
    g_pRanking = nullptr;
    delete g_pPlayer;
    g_pPlayer = nullptr;
    delete g_pProps;
    g_pProps = nullptr;
    delete g_pPeople;
    g_pPeople = nullptr;
    delete g_pTraffic;
    g_pTraffic = nullptr;
    delete g_pTriggerCars;
    g_pTriggerCars = nullptr;
    delete g_pWorld;
    g_pWorld = nullptr;
    delete g_pDeliveryQueue;
    g_pDeliveryQueue = nullptr;
}

void MakePlayScene()
{
    FreePlayScene();
    g_pPlayScene = new CPlayScene;
}

void FreePlayScene()
{
    delete g_pPlayScene;
    g_pPlayScene = nullptr;
}

void MakePlayerEffect()
{
    FreePlayerEffect();
    g_pPlayerEffect = new CPlayerEffect;
}

void FreePlayerEffect()
{
    delete g_pPlayerEffect;
    g_pPlayerEffect = nullptr;
}

// ---- per game ------------------------------------------------------------------

// Times of the difficulty (one above 7 keeps the last ones); phases cleared.
void CPlayScene::ResetGame()
{
    uint32_t d = g_pConfig != nullptr ? g_pConfig->GetSettings()->difficulty
                                      : g_DefaultSettings.difficulty;
    if (d <= 7) {
        m_nPlayTime = kDifficultyTimes[d].playTime;
        m_nValueDivisor = kValueDivisor;
        m_nDeliveryTimeBase = kDifficultyTimes[d].deliveryBase;
    }
    m_nHowToPhase = 0;
    m_nDemoPhase = 0;
    m_nPlayState = PLAYSTATE_PLAY;
    m_nPlayResult = 0;
    m_nContinues = 0;
}

// ---- run starts ------------------------------------------------------------------

// Fade-in, the play objects reset on the selected map, the run's words cleared.
void CPlayScene::StartCommon()
{
    if (g_pFade != nullptr) g_pFade->QxFadeInit(0, 0.1f, 1, 1);

    g_pTriggerCars->Reset();
    g_pTraffic->Reset();
    g_pPeople->Reset();
    g_pProps->Reset();
    g_pPlayer->Reset();
    g_pHud->Reset();
    g_pDeliveryQueue->Reset();

    m_nPlayState = PLAYSTATE_PLAY;
    m_nPlayResult = 0;
    m_bMusicPlaying = 0;
    m_bIntroWalk = 1;
    m_bTimeCountdown = 0;
    m_bTimeOver = 0;
    m_nDeliveryTimeReduction = 0;
    m_nTimeLeft = m_nPlayTime;
    m_bDeliveryCountdown = 0;
    m_nDeliverySeconds = 0;

    m_nPendingScore = 0;
    m_nScore = 0;
    m_nPendingTimeBonus = 0;
    m_nPendingTrickBonus = 0;
    m_nDeliveries = 0;
    m_nOptionLayer = 0;
    m_nSteerBarMode = 0;
    m_nSteerBarStep = 0;
    m_fLastDistance = 0.0f;
    m_fTotalDistance = 0.0f;
    m_bSpeedBonus = 0;
    m_fSpeedBonus = 0.0f;
    m_nSpeedBonusSeconds = 0;
    m_nVoiceKind = PLAYVOICE_NONE;
    m_nVoicePhase = 0;
    m_nStartTime = g_pFrameTimer != nullptr ? g_pFrameTimer->m_nMs : 0;
}

// The recorded how-to run on map 0.
void CPlayScene::StartHowToDemo()
{
    SetSelectedChoices(kDemoCharacter, kDemoSkin, kDemoFoot);
    m_nStageIndex = PLAYSTAGE_HOWTO;
    g_pWorld->SelectMap0();
    StartCommon();
    g_pHud->m_bStartMessage = 0;
    m_pHowToHistory->Rewind();
    m_nHowToPhase = 0;
    m_nHowToPanel = 0;
    m_bTimeCountdown = 1;
}

// The recorded demonstration game on map 1, start point 4.
void CPlayScene::StartDemoGame()
{
    SetSelectedChoices(kDemoCharacter, kDemoSkin, kDemoFoot);
    m_nStageIndex = PLAYSTAGE_1;
    g_pWorld->SelectMap1();
    StartCommon();
    g_pWorld->SetupStartAt(kDemoStartPoint);
    g_pHud->m_bStartMessage = 0;
    m_pDemoHistory->Rewind();
    m_nDemoPhase = 0;
    m_bTimeCountdown = 1;
}

// Stage 1 on map 1.
void CPlayScene::StartStage1()
{
    m_nStageIndex = PLAYSTAGE_1;
    g_pWorld->SelectMap1();
    m_nTargetScore = kTargetStage1;
    StartCommon();
}

// Stage 2 on map 2 with its trains.
void CPlayScene::StartStage2()
{
    m_nStageIndex = PLAYSTAGE_2;
    g_pWorld->SelectMap2();
    m_nTargetScore = kTargetStage2;
    StartCommon();
}

// ---- distances -------------------------------------------------------------------

// Straight distance from the rider to a point.
float CPlayScene::DistanceToPlayer(const CQXVector& p)
{
    float dx = p.x - g_vPlayerPos.x;
    float dy = p.y - g_vPlayerPos.y;
    float dz = p.z - g_vPlayerPos.z;
    return fastsqrt(dx * dx + dy * dy + dz * dz);
}

// ---- free functions of the play module -------------------------------------------

uint32_t SetFlagBits(uint32_t* flags, uint32_t bits)
{
    if (flags != nullptr) *flags |= bits;
    return bits;
}

// The current order, none while there is no delivery queue (before the
// play scene is made).
static DeliveryOrder_t* CurrentOrder()
{
    return g_pDeliveryQueue != nullptr ? g_pDeliveryQueue->GetCurrentOrder() : nullptr;
}

float GetDestinationHeading()
{
    DeliveryOrder_t* order = CurrentOrder();
    if (order == nullptr || g_pObjControl == nullptr) return 0.0f;
    g_pObjControl->SetPosition(order->destination, g_vPlayerPos);
    return g_pObjControl->GetRotZDegree();
}

CQXVector GetDestination()
{
    DeliveryOrder_t* order = CurrentOrder();
    return order != nullptr ? order->destination : CQXVector(0.0f, 0.0f, 0.0f);
}

float GetDestinationDistance()
{
    DeliveryOrder_t* order = CurrentOrder();
    return order != nullptr ? CPlayScene::DistanceToPlayer(order->destination) : 0.0f;
}

void SetPlayerRecoil(int code)
{
    if (g_pModelControl != nullptr) g_pModelControl->SetCollisionDirection(static_cast<char>(code));
}

void StopPlayLoopSounds()
{
    if (g_pSound == nullptr) return;
    g_pSound->stopSound(kBonusCountSound);
    g_pSound->stopSound(kFountainSound);
}
