// PlayerEffect.cpp: the spark, grass and dust effects at the rider.
//
// The spark and the grass are single animated models played once at the
// rider, turned to face back along the heading. A dust trail draws puffs
// first .. end - 1 of its model behind the rider, spaced along the heading
// by the rider's speed as a share of the top speed and rising puff by puff;
// every more than 20 ms its end puff grows until the model's length is
// reached, after which its first puff follows it out.
#include "PlayerEffect.h"

#include "PlayGlobals.h"   // g_vPlayerPos, g_fHeading, g_fSpeed, GetSelectedCharacter

#include "GameConfig.h"   // g_pConfig: the top speed
#include "PlayModels.h"   // g_szPlayModels
#include "Services.h"     // g_pTextureData

#include "QXGL.h"
#include "QXMath.h"   // dsin, dcos
#include "QXModel.h"

#include <cmath>

// ---- constants ---------------------------------------------------------------------


static const float kFaceBack = 180.0f;     // the effects face back along the heading
static const float kPuffSpacing = 0.3f;    // puff spacing at the top speed
static const float kPuffRise = 0.06f;      // each puff this much above the one before
static const uint32_t kTrailStepMs = 20;   // a trail steps every more than this
static const uint32_t kAllEffects = PLAYER_EFFECT_SPARK | PLAYER_EFFECT_GRASS | PLAYER_EFFECT_DUST;

// ---- helpers -----------------------------------------------------------------------

// A model from path with the shared texture cache; the dust models take
// their textures from their skins and keep their materials.
static CQXModel* LoadEffectModel(const char* path, bool dust)
{
    CQXModel* model = new CQXModel;
    model->SetTextureClassData(g_pTextureData);
    if (dust) {
        model->InitTexInclude(0);
        model->SetIsMtlAttr(0);
    }
    model->LoadFile(path);
    model->Init();
    return model;
}

// A model's length in frames, never below 0.
static uint32_t ModelLength(const CQXModel* model)
{
    const int length = model->GetLength();
    return length > 0 ? (uint32_t)length : 0u;
}

// ---- construction ---------------------------------------------------------------

CPlayerEffect::CPlayerEffect()
    : m_nFlags(0), m_pSpark(nullptr), m_pGrass(nullptr), m_pDust1(nullptr), m_pDust2(nullptr),
      m_nDustPhase(0), m_nDust1First(0), m_nDust1End(0), m_bDust1Full(0), m_nDust2First(0),
      m_nDust2End(0), m_bDust2Done(0)
{
    m_pSpark = LoadEffectModel(g_szPlayModels[PLAY_MODEL_SPARK], false);
    m_pGrass = LoadEffectModel(g_szPlayModels[PLAY_MODEL_GRASS], false);
    m_pDust1 = LoadEffectModel(g_szPlayModels[PLAY_MODEL_DUST1], true);
    m_pDust2 = LoadEffectModel(g_szPlayModels[PLAY_MODEL_DUST2], true);
}

CPlayerEffect::~CPlayerEffect()
{
    delete m_pSpark;
    delete m_pGrass;
    delete m_pDust1;
    delete m_pDust2;
}

void CPlayerEffect::Reset()
{
    m_nFlags = 0;
    m_pSpark->m_uiCurFrame = 0;
    m_pGrass->m_uiCurFrame = 0;
    m_pDust1->m_uiCurFrame = 0;
    m_nDustPhase = 0;
    m_nDust1First = m_nDust1End = m_bDust1Full = 0;
    m_nDust2First = m_nDust2End = m_bDust2Done = 0;
}

// ---- the frame ---------------------------------------------------------------------

void CPlayerEffect::Frame(uint32_t t)
{
    if (m_nFlags & PLAYER_EFFECT_SPARK) DrawSingle(m_pSpark, PLAYER_EFFECT_SPARK);
    // The grass ends a spark still running with it.
    if (m_nFlags & PLAYER_EFFECT_GRASS) DrawSingle(m_pGrass, PLAYER_EFFECT_SPARK | PLAYER_EFFECT_GRASS);
    if (!(m_nFlags & PLAYER_EFFECT_DUST)) return;
    switch (m_nDustPhase) {
    case 1:
        DrawDustTrail2(t);
        if (m_bDust2Done) {
            m_nDustPhase = 0;
            m_bDust2Done = 0;
        }
        [[fallthrough]];   // then the first trail as in phase 0
    case 0:
        DrawDustTrail1(t);
        if (m_bDust1Full) {
            m_nDustPhase = 1;
            m_bDust1Full = 0;
        }
        break;
    default:
        break;
    }
}

void CPlayerEffect::DrawSingle(CQXModel* model, uint32_t bits)
{
    qx_PushMatrix();
    qx_Translate(g_vPlayerPos.x, g_vPlayerPos.y, g_vPlayerPos.z);
    qx_Rotate(g_fHeading + kFaceBack, 0.0f, 0.0f, 1.0f);
    model->Draw();
    qx_PopMatrix();
    if (++model->m_uiCurFrame > ModelLength(model)) {
        model->m_uiCurFrame = 0;
        m_nFlags &= ~bits;
    }
}

void CPlayerEffect::DrawPuffs(CQXModel* model, uint32_t first, uint32_t end)
{
    // The spacing: the speed as a share of the selected character's top
    // speed (none at a top speed that is not above 0).
    int character = GetSelectedCharacter();
    if (character < 0 || character > 3) character = 0;
    const float top = g_pConfig->GetCharacterTuning(character)->topSpeed;
    float share = top > 0.0f ? g_fSpeed / top : 0.0f;
    if (!std::isfinite(share)) share = 0.0f;
    const float k = share * kPuffSpacing;
    const float s = dsin(g_fHeading);
    const float c = dcos(g_fHeading);
    float z = g_vPlayerPos.z;
    for (uint32_t i = first; i < end; i++) {
        const float d = (float)i * k;
        z += kPuffRise;
        model->SetTexture((unsigned short)i);
        model->m_uiCurFrame = i;
        qx_PushMatrix();
        qx_Translate(g_vPlayerPos.x - d * s, g_vPlayerPos.y + d * c, z);
        qx_Rotate(g_fHeading + kFaceBack, 0.0f, 0.0f, 1.0f);
        model->Draw();
        qx_PopMatrix();
    }
}

int CPlayerEffect::StepTrail(CQXModel* model, uint32_t& first, uint32_t& end, int& grewPast)
{
    const uint32_t length = ModelLength(model);
    grewPast = 0;
    if (++end > length) {
        end = length;
        first++;
        grewPast = 1;
    }
    if (first >= length) {
        first = 0;
        end = 0;
        m_nFlags &= ~kAllEffects;
        return 1;
    }
    return 0;
}

void CPlayerEffect::DrawDustTrail1(uint32_t t)
{
    // The time of this trail's last step.
    static uint32_t s_nStepTime = 0;
    DrawPuffs(m_pDust1, m_nDust1First, m_nDust1End);
    if ((uint32_t)(t - s_nStepTime) <= kTrailStepMs) return;
    s_nStepTime = t;
    int grewPast = 0;
    StepTrail(m_pDust1, m_nDust1First, m_nDust1End, grewPast);
    if (grewPast) m_bDust1Full = 1;
}

void CPlayerEffect::DrawDustTrail2(uint32_t t)
{
    // The time of this trail's last step.
    static uint32_t s_nStepTime = 0;
    DrawPuffs(m_pDust2, m_nDust2First, m_nDust2End);
    if ((uint32_t)(t - s_nStepTime) <= kTrailStepMs) return;
    s_nStepTime = t;
    int grewPast = 0;
    if (StepTrail(m_pDust2, m_nDust2First, m_nDust2End, grewPast)) m_bDust2Done = 1;
}
