// PlayerEffect.h: the effects drawn at the rider.
//
// CPlayerEffect (one object, g_pPlayerEffect, made by the game flow while
// the loading screen shows) draws a spark when the rider lands from a jump,
// grass thrown up while riding on grass ground and a dust trail behind the
// rider while braking. Any part of the play scene switches an effect on by
// OR-ing its bit into m_nFlags with SetFlagBits; an effect clears its bits
// when its animation ends. The play frame draws the effects after the
// head-up display.
//
// The dust is two trails of puffs drawn one after another: the first grows
// puff by puff to the dust model's length and then runs out from its
// start; once it has reached full length the second one grows behind it.
// In a dust model the puff number is both the frame and the skin.
#ifndef PLAYER_EFFECT_H
#define PLAYER_EFFECT_H

#include <cstdint>

class CQXModel;

// ---- constants ---------------------------------------------------------------

// Bits of CPlayerEffect::m_nFlags.
enum PlayerEffectBit_e : uint32_t {
    PLAYER_EFFECT_SPARK = 0x1,   // landing from a jump
    PLAYER_EFFECT_GRASS = 0x2,   // riding on grass ground
    PLAYER_EFFECT_DUST = 0x4     // braking while moving
};

// ---- the effects -----------------------------------------------------------------

class CPlayerEffect {
public:
    // Pointers null, then the four models loaded.
    CPlayerEffect();
    // Deletes the four models.
    ~CPlayerEffect();

    // Flags 0, the single models at frame 0, both trails empty.
    void Reset();
    // Draws the effects whose bits are set.
    void Frame(uint32_t t);
    // The spark or the grass at the rider; past the model's length the
    // frame returns to 0 and bits are cleared.
    void DrawSingle(CQXModel* model, uint32_t bits);
    // The first dust trail: its puffs, then one step every more than 20 ms.
    void DrawDustTrail1(uint32_t t);
    // The second dust trail.
    void DrawDustTrail2(uint32_t t);
    // The puffs first .. end - 1 of a dust model behind the rider.
    void DrawPuffs(CQXModel* model, uint32_t first, uint32_t end);
    // One step of a trail: its end puff grows to the model's length, then
    // its first puff follows; 1 when the trail ended (both back to 0 and
    // the effect bits cleared).
    int StepTrail(CQXModel* model, uint32_t& first, uint32_t& end, int& grewPast);

    // ---- the words, in this order ----
    uint32_t m_nFlags;        // PlayerEffectBit_e
    CQXModel* m_pSpark;       // "gl\effect\spark.qx3"
    CQXModel* m_pGrass;       // "gl\effect\grass.qx3"
    CQXModel* m_pDust1;       // "gl\effect\dust_01.qx3", the first dust trail
    CQXModel* m_pDust2;       // "gl\effect\dust_02.qx3", the second dust trail
    uint32_t m_nDustPhase;    // 0 the first trail only, 1 both trails
    uint32_t m_nDust1First;   // first trail: first puff
    uint32_t m_nDust1End;     // first trail: end puff (exclusive)
    uint32_t m_bDust1Full;    // first trail has reached full length
    uint32_t m_nDust2First;   // second trail: first puff
    uint32_t m_nDust2End;     // second trail: end puff (exclusive)
    uint32_t m_bDust2Done;    // second trail has finished

private:
    CPlayerEffect(const CPlayerEffect&);   // owns its models: never copied
    CPlayerEffect& operator=(const CPlayerEffect&);
};

#endif
