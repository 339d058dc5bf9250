// SelectScene.cpp: the character select screen's steps, pictures and sounds.
//
// The screen runs four steps: the character, its skin, the starting foot and
// leaving. In each of the first three LEFT SELECT and RIGHT SELECT change
// the choice and START (or the countdown running out) confirms it; a
// confirmed character or skin plays its picture's confirm animation before
// the next step. The arrows and the pedal are drawn in screen space, the
// character's background and its character or foot picture in the sprite
// camera's perspective view, then the countdown.
#include "SelectScene.h"

#include "GameFlow.h"        // g_pGameFlow (the lamps)
#include "Services.h"        // g_pFontNum, g_pDraw3D, g_pSound, g_pMusic
#include "ModelTable.h"      // ModelEntry_t, LoadModelTable, FreeModelTable
#include "SceneFrame.h"      // PictureLength, DrawLockedPicture
#include "ScenePictures.h"   // g_szScenePictures
#include "ScreenPicture.h"   // LoadScreenPicture
#include "SoundSlots.h"      // the named sound slots

#include "Dashen.h"
#include "Lumeth.h"
#include "QXEffDraw3D.h"
#include "QXFontEx.h"
#include "QXMath.h"   // fastRandom
#include "QXModel.h"
#include "Sarrik.h"   // g_bKeyExc

// ---- globals -------------------------------------------------------------

const char g_szSelectDirectory[] = "GL\\SELECT\\";
const char g_szSelectCharacterDirectory[] = "GL\\CHAR\\PLAYER\\";

// The row order is the character's number: CharacterRow() indexes this table, the two below it and
// g_SelectFrames alike, so a character moved in one has to be moved in all four.
ModelEntry_t g_SelectBackgrounds[SELECT_CHARACTERS] = {
    {0, "SELECT_MAN.QX3", 0.0f, nullptr},
    {1, "SELECT_GIRL.QX3", 0.0f, nullptr},
    {2, "SELECT_BLACK.QX3", 0.0f, nullptr},
    {3, "SELECT_BOY.QX3", 0.0f, nullptr},
};

ModelEntry_t g_SelectCharacters[SELECT_CHARACTERS] = {
    {0, "OBREND_SELECT.QX3", 0.0f, nullptr},
    {1, "MARISK_SELECT.QX3", 0.0f, nullptr},
    {2, "PIMLA_SELECT.QX3", 0.0f, nullptr},
    {3, "TOVIK_SELECT.QX3", 0.0f, nullptr},
};

ModelEntry_t g_SelectFeet[SELECT_CHARACTERS] = {
    {0, "SELECT_CMAN.QX3", 0.0f, nullptr},
    {1, "SELECT_CGIRL.QX3", 0.0f, nullptr},
    {2, "SELECT_CBLACK.QX3", 0.0f, nullptr},
    {3, "SELECT_CBOY.QX3", 0.0f, nullptr},
};

// The columns run idleEnd, confirmEnd, skinLoopEnd, skinLoopStart, so the skin loop's end stands
// before its start. Row 0 idles on 1..16, plays its confirm on to 30, runs on to 100 in the skin
// step and then goes back to 70.
const SelectFrames_t g_SelectFrames[SELECT_CHARACTERS] = {
    {16, 30, 100, 70},
    {31, 84, 115, 84},
    {20, 74, 106, 74},
    {29, 70, 101, 70},
};

// ---- constants -----------------------------------------------------------

static const int kSelectMusic = 2;
static const unsigned kOpenSound = SND_SELECT_OPEN;
static const unsigned kConfirmSound = SND_CONFIRM;
static const unsigned kMoveSound = SND_SELECT_MOVE;
static const uint32_t kPictureStepMs = 32;   // the pictures step at 32 ms or more
static const uint32_t kCountDownStepMs = 1000;
static const int32_t kCountDownStart = 10;
static const float kFootAngleStart = 132.0f;
static const float kFootAngleStep = 3.5f;      // per game frame
static const float kFootAngleRight = 120.0f;   // the foot picture turned to the right pedal
static const float kFootAngleLeft = 220.0f;    // ... and to the left one

// Background frames: the character's (held at 90 at most), the skin's climb
// (185..206) and its loops per skin, the foot's loop, and the leaving end.
static const uint32_t kBackCharacterMax = 90;
static const uint32_t kBackSkinFirst = 185, kBackSkinClimbEnd = 206;
static const uint32_t kBackSkin0First = 207, kBackSkin0Last = 217;
static const uint32_t kBackSkin1First = 218, kBackSkin1Last = 228;
static const uint32_t kBackFootFirst = 231, kBackFootLast = 253;
static const uint32_t kBackLeavingEnd = 263;
// The bottom arrow starts its skin loops once the background reaches this.
static const uint32_t kBackArrowStart = 196;

// ---- process-wide step times ---------------------------------------------------

// The last step (ms) of each timed picture, kept between runs: no reset
// clears them, so a screen's first step comes when its period has passed
// since it last stepped, in whichever run that was.
struct SelectTimes_t {
    uint32_t picture = 0;
    // CountDown() is not called while a confirm animation plays, so this time can be over a second
    // old when the next step opens; the first tick then comes at once and 10 turns to 9.
    uint32_t countDown = 0;
};

static SelectTimes_t s_Times;

// ---- helpers ---------------------------------------------------------------

// Keeps a frame within first..last.
static void HoldWithin(uint32_t& frame, uint32_t first, uint32_t last)
{
    // The frame stops at last and does not wrap, so a counter that Update keeps raising stands on
    // last once it gets there. Held within 231..253, 228 becomes 231 and 254 becomes 253.
    if (frame < first) frame = first;
    if (frame > last) frame = last;
}

// ---- construction ------------------------------------------------------------

CSelectScene::CSelectScene()
    : m_pTopArrow(nullptr), m_pBottomArrow(nullptr), m_pPedal(nullptr), m_fFootAngle(kFootAngleStart),
      m_nSkinBase(0), m_nCharacter(0), m_nSkin(0), m_nFoot(1), m_nCountDown(kCountDownStart), m_bConfirmed(0),
      m_nBackFrame(0), m_nCharFrame(0), m_nStep(SELECT_CHARACTER), m_nDirection(1), m_bMusic(0),
      m_nPendingSounds(SELECT_SOUND_OPEN)
{
    m_pTopArrow = LoadScreenPicture(g_szScenePictures[SCENE_PIC_SELECT_TOP_ARROW], -1, -1);
    m_pBottomArrow = LoadScreenPicture(g_szScenePictures[SCENE_PIC_SELECT_BOTTOM_ARROW], -1, -1);
    m_pPedal = LoadScreenPicture(g_szScenePictures[SCENE_PIC_SELECT_PEDAL], -1, -1);
    // The tables are globals, not members, and the destructor frees them, so a second scene object
    // would lose its models with the first.
    LoadModelTable(g_SelectBackgrounds, SELECT_CHARACTERS, g_szSelectDirectory);
    LoadModelTable(g_SelectCharacters, SELECT_CHARACTERS, g_szSelectCharacterDirectory);
    LoadModelTable(g_SelectFeet, SELECT_CHARACTERS, g_szSelectDirectory);
}

CSelectScene::~CSelectScene()
{
    delete m_pTopArrow;
    delete m_pBottomArrow;
    delete m_pPedal;
    FreeModelTable(g_SelectBackgrounds, SELECT_CHARACTERS);
    FreeModelTable(g_SelectCharacters, SELECT_CHARACTERS);
    FreeModelTable(g_SelectFeet, SELECT_CHARACTERS);
}

// Puts back the start values the constructor sets, so a new member needs its line in both places.
// s_Times is left as it is, and the foot pictures need no reset because StepFoot sets their frame
// itself.
void CSelectScene::Reset()
{
    m_pTopArrow->m_uiCurFrame = 0;
    m_pBottomArrow->m_uiCurFrame = 0;
    m_pPedal->m_uiCurFrame = 0;
    m_fFootAngle = kFootAngleStart;
    m_nCharacter = 0;
    m_nSkin = 0;
    m_nFoot = 1;
    m_nCountDown = kCountDownStart;
    m_nSkinBase = 0;
    m_bConfirmed = 0;
    m_nBackFrame = 0;
    m_nCharFrame = 0;
    m_nStep = SELECT_CHARACTER;
    m_nDirection = 1;
    m_bMusic = 0;
    m_nPendingSounds = SELECT_SOUND_OPEN;
}

// ---- the choices ---------------------------------------------------------------

uint32_t CSelectScene::CharacterRow() const
{
    return m_nCharacter < SELECT_CHARACTERS ? m_nCharacter : 0;
}

uint32_t CSelectScene::SkinIndex() const
{
    return m_nSkin < SELECT_SKINS ? m_nSkin : 0;
}

int CSelectScene::GetSelectedCharacter() const
{
    return static_cast<int>(CharacterRow());
}

int CSelectScene::GetSelectedSkin() const
{
    return static_cast<int>(SkinIndex());
}

int CSelectScene::GetSelectedFoot() const
{
    return m_nFoot <= 1 ? static_cast<int>(m_nFoot) : 1;
}

void CSelectScene::SetSelectedFoot(int foot)
{
    if (foot == 0 || foot == 1) m_nFoot = static_cast<uint32_t>(foot);
}

// ---- countdown and sounds ----------------------------------------------------------

int CSelectScene::CountDown(uint32_t now)
{
    // Unsigned subtraction gives the right distance even when the millisecond counter has wrapped
    // past 0 since the last tick.
    if (now - s_Times.countDown < kCountDownStepMs) return 0;
    s_Times.countDown = now;
    m_nCountDown--;
    // The countdown has run out only below 0, so from 10 it takes eleven ticks: ten down to 0 and
    // one more to -1.
    return m_nCountDown < 0 ? 1 : 0;
}

void CSelectScene::PlayPendingSounds()
{
    if (m_nPendingSounds & SELECT_SOUND_OPEN) g_pSound->playSound(kOpenSound, 0);
    if (m_nPendingSounds & SELECT_SOUND_CHARACTER)
        g_pSound->playSound(static_cast<unsigned>(fastRandom(SND_CHARACTER_CALL_FIRST, SND_CHARACTER_CALL_END)), 0);
    if (m_nPendingSounds & SELECT_SOUND_SKIN)
        g_pSound->playSound(static_cast<unsigned>(fastRandom(SND_SKIN_CALL_FIRST, SND_SKIN_CALL_END)), 0);
    if (m_nPendingSounds & SELECT_SOUND_CONFIRM) g_pSound->playSound(kConfirmSound, 0);
    if (m_nPendingSounds & SELECT_SOUND_MOVE) g_pSound->playSound(kMoveSound, 0);
    m_nPendingSounds = 0;
}

int CSelectScene::Confirm(uint32_t now)
{
    if (g_bKeyExc & SARRIK_KEY_START) return 1;
    return CountDown(now);
}

// ---- the frame -------------------------------------------------------------------

int CSelectScene::Update(uint32_t now)
{
    if (!m_bMusic) {
        m_bMusic = 1;
        g_pMusic->play(kSelectMusic);
    }
    // The counters run on freely here, before the step; the step then holds them in its own range
    // and Draw shows the result. Held after drawing, a frame past the range would be seen once.
    m_nBackFrame++;

    if (now - s_Times.picture >= kPictureStepMs) {
        s_Times.picture = now;
        m_pTopArrow->m_uiCurFrame++;
        m_pBottomArrow->m_uiCurFrame++;
        m_nCharFrame++;
        // The foot's frame lives in the shared model, not in the scene. StepFoot overwrites it in
        // the same update, so it is in the leaving step that this advance counts: there it plays
        // the foot's last movement.
        if (CQXModel* foot = g_SelectFeet[CharacterRow()].model) foot->m_uiCurFrame++;
    }

    int done = 0;
    switch (m_nStep) {
    case SELECT_CHARACTER:
        StepCharacter(now);
        break;
    case SELECT_SKIN:
        StepSkin(now);
        break;
    case SELECT_FOOT:
        StepFoot(now);
        break;
    default:
        done = StepLeaving(now);
        break;
    }

    Draw();
    PlayPendingSounds();
    return done;
}

void CSelectScene::StepCharacter(uint32_t now)
{
    if (m_nBackFrame > kBackCharacterMax) m_nBackFrame = kBackCharacterMax;
    uint32_t& top = m_pTopArrow->m_uiCurFrame;
    // Direction 1 loops the arrow through 21..41 and direction 0 through 0..20: with direction 1 a
    // frame of 42 goes back to 21, with direction 0 a frame of 21 goes back to 0.
    if (m_nDirection == 1) {
        if (top < 21 || top > 41) top = 21;
    } else {
        if (top > 20) top = 0;
    }
    m_pBottomArrow->m_uiCurFrame = 0;

    if (!m_bConfirmed) {
        if (Confirm(now)) {
            m_nCountDown = kCountDownStart;
            m_bConfirmed = 1;
            m_nDirection = 1;
            m_nPendingSounds |= SELECT_SOUND_CHARACTER | SELECT_SOUND_CONFIRM;
        } else if (g_bKeyExc & SARRIK_KEY_LSELECT) {
            m_nDirection = 0;
            m_nBackFrame = 0;
            m_nPendingSounds |= SELECT_SOUND_MOVE;
            // Adding 4 - 1 instead of taking 1 away keeps the unsigned value from going below 0:
            // character 0 becomes (0 + 4 - 1) % 4 = 3.
            m_nCharacter = (CharacterRow() + SELECT_CHARACTERS - 1) % SELECT_CHARACTERS;
        } else if (g_bKeyExc & SARRIK_KEY_RSELECT) {
            m_nDirection = 1;
            m_nBackFrame = 0;
            m_nPendingSounds |= SELECT_SOUND_MOVE;
            m_nCharacter = (CharacterRow() + 1) % SELECT_CHARACTERS;
        }
        // Tested after the keys, so the limit is that of the character now chosen: at frame 25 a
        // change from row 1 (idle to 31) to row 0 (idle to 16) goes back to frame 1.
        if (m_nCharFrame > g_SelectFrames[CharacterRow()].idleEnd) m_nCharFrame = 1;
        g_pGameFlow->BlinkStartLamp(now, 1);
        g_pGameFlow->BlinkSelectLamp(now, 1);
    } else if (m_nCharFrame > g_SelectFrames[CharacterRow()].confirmEnd) {
        // Cleared before the step changes; left at 1, the skin step would count as confirmed
        // without asking. The picture's frame is kept, so row 0 enters the skin step at 31 and
        // plays on from there.
        m_bConfirmed = 0;
        m_nStep = SELECT_SKIN;
    }
}

void CSelectScene::StepSkin(uint32_t now)
{
    // The character step leaves this frame at 90 or less, so the skin step jumps to 185, climbs to
    // 206 and then enters the range of the chosen skin, where it stops on 217 or 228.
    if (m_nBackFrame < kBackSkinFirst) {
        m_nBackFrame = kBackSkinFirst;
    } else if (m_nBackFrame > kBackSkinClimbEnd) {
        if (SkinIndex() == 0)
            HoldWithin(m_nBackFrame, kBackSkin0First, kBackSkin0Last);
        else
            HoldWithin(m_nBackFrame, kBackSkin1First, kBackSkin1Last);
    }
    HoldWithin(m_pTopArrow->m_uiCurFrame, 42, 53);
    uint32_t& bottom = m_pBottomArrow->m_uiCurFrame;
    // The bottom arrow waits on 0 until the background reaches 196, then plays up to 10 once. Past
    // 10 it loops by direction, 32..52 for right and 11..31 for left, so with direction 1 frame 11
    // becomes 32.
    if (m_nBackFrame < kBackArrowStart) {
        bottom = 0;
    } else if (bottom > 10) {
        if (m_nDirection == 1) {
            if (bottom < 32 || bottom > 52) bottom = 32;
        } else {
            if (bottom < 11 || bottom > 31) bottom = 11;
        }
    }

    const SelectFrames_t& frames = g_SelectFrames[CharacterRow()];
    if (!m_bConfirmed) {
        if (Confirm(now)) {
            m_nCountDown = kCountDownStart;
            m_nPendingSounds |= SELECT_SOUND_SKIN | SELECT_SOUND_CONFIRM;
            // Draw adds the skin to this to pick the background's texture: 0 and 1 while choosing,
            // 2 and 3 once confirmed, so skin 1 goes from texture 1 to 3.
            m_nSkinBase = 2;
            m_bConfirmed = 1;
            m_nDirection = 1;
        } else if (g_bKeyExc & (SARRIK_KEY_LSELECT | SARRIK_KEY_RSELECT)) {
            m_nPendingSounds |= SELECT_SOUND_MOVE;
            m_nSkin = SkinIndex() ^ 1;
            m_nDirection = (g_bKeyExc & SARRIK_KEY_LSELECT) ? 0 : 1;
            // 207 is past the climb and past 196, so the background replays only the skin's part
            // and the bottom arrow keeps its loop. For skin 1 the next update lifts 208 to 218.
            m_nBackFrame = kBackSkin0First;
        }
        if (m_nCharFrame > frames.skinLoopEnd) m_nCharFrame = frames.skinLoopStart;
        g_pGameFlow->BlinkStartLamp(now, 1);
        g_pGameFlow->BlinkSelectLamp(now, 1);
    } else if (m_nCharFrame >= PictureLength(g_SelectCharacters[CharacterRow()].model)) {
        // Reached or passed: a picture shorter than its confirm animation
        // (or missing) must not keep the screen here for ever.
        m_bConfirmed = 0;
        m_nStep = SELECT_FOOT;
    }
}

void CSelectScene::StepFoot(uint32_t now)
{
    HoldWithin(m_pBottomArrow->m_uiCurFrame, 53, 64);
    HoldWithin(m_nBackFrame, kBackFootFirst, kBackFootLast);

    CQXModel* foot = g_SelectFeet[CharacterRow()].model;
    uint32_t footFrame;
    uint32_t& pedal = m_pPedal->m_uiCurFrame;
    if (m_nFoot == 1) {
        m_fFootAngle -= kFootAngleStep;
        // At 3.5 degrees a frame the opening turn from 132 takes four frames: 128.5, 125, 121.5,
        // then 118 is held at 120. Frame 14 shows while the foot turns and 16 once it has arrived.
        if (m_fFootAngle < kFootAngleRight) {
            m_fFootAngle = kFootAngleRight;
            footFrame = 16;
        } else {
            footFrame = 14;
        }
        // After a change from the left the pedal runs quickly through 31..40,
        // then shows 0..10 and stays on 10.
        pedal++;
        // From the left pedal's 30 the frames shown are 32, 34, 36, 38, 40, then 0 and on to 10,
        // since 31..39 is raised twice in one update. A change made while the pedal stands on
        // 11..29 goes straight to 10.
        if (pedal >= 11 && pedal <= 30)
            pedal = 10;
        else if (pedal >= 31 && pedal <= 39)
            pedal++;
        else if (pedal == 40)
            pedal = 10;
        else if (pedal > 40)
            pedal = 0;
    } else {
        m_fFootAngle += kFootAngleStep;
        if (m_fFootAngle > kFootAngleLeft) {
            m_fFootAngle = kFootAngleLeft;
            footFrame = 1;
        } else {
            footFrame = 0;
        }
        pedal++;
        if (pedal > 30) pedal = 30;
    }
    if (foot) foot->m_uiCurFrame = footFrame;

    if (Confirm(now)) {
        m_nStep = SELECT_LEAVING;
        g_pSound->playSound(kConfirmSound, 0);
    } else if (g_bKeyExc & SARRIK_KEY_LSELECT) {
        // The keys name a side and do not toggle, so LEFT SELECT on the left foot changes nothing
        // but still sounds.
        m_nFoot = 0;
        g_pSound->playSound(kMoveSound, 0);
    } else if (g_bKeyExc & SARRIK_KEY_RSELECT) {
        m_nFoot = 1;
        g_pSound->playSound(kMoveSound, 0);
    }
    g_pGameFlow->BlinkStartLamp(now, 1);
    g_pGameFlow->BlinkSelectLamp(now, 1);
}

int CSelectScene::StepLeaving(uint32_t now)
{
    if (CQXModel* foot = g_SelectFeet[CharacterRow()].model) {
        const uint32_t last = m_nFoot == 1 ? 28 : 13;
        // The background waits on 253 until the foot's last movement is over, at frame 28 for the
        // right foot and 13 for the left. Then it runs through 254..263, and 264 ends the screen.
        // With no foot picture it runs on without waiting.
        if (foot->m_uiCurFrame < last) m_nBackFrame = kBackFootLast;
        if (foot->m_uiCurFrame > last) foot->m_uiCurFrame = last;
    }
    if (m_nBackFrame > kBackLeavingEnd) {
        g_pMusic->stop(kSelectMusic);
        return 1;
    }
    g_pGameFlow->BlinkStartLamp(now, 0);
    g_pGameFlow->BlinkSelectLamp(now, 0);
    return 0;
}

// ---- drawing -----------------------------------------------------------------------

void CSelectScene::Draw()
{
    const uint32_t c = CharacterRow();

    g_pDraw3D->SetModeLock(0);
    DrawLockedPicture(m_pTopArrow, 327.0f, 70.0f, 229.0f);
    DrawLockedPicture(m_pBottomArrow, 327.0f, 70.0f, 229.0f);
    m_pPedal->SetTexture(0);
    DrawLockedPicture(m_pPedal, 336.0f, 70.0f, 243.0f);
    g_pDraw3D->SetModeUnLock(0);

    g_pDraw3D->SetModeLock(1);
    if (CQXModel* back = g_SelectBackgrounds[c].model) {
        back->SetTexture(static_cast<unsigned short>(m_nSkinBase + SkinIndex()));
        back->m_uiCurFrame = m_nBackFrame;
        DrawLockedPicture(back, 5.535f, 20.0f, -10.701f);
    }
    // At exactly 231 neither picture is drawn: the foot step's first update lifts the background
    // to 231, and from 232 on the foot shows in place of the character.
    if (m_nBackFrame < kBackFootFirst) {
        if (CQXModel* character = g_SelectCharacters[c].model) {
            character->SetTexture(static_cast<unsigned short>(SkinIndex()));
            character->m_uiCurFrame = m_nCharFrame;
            qx_PushMatrix();
            g_pDraw3D->SetTranslate(25.0f, -305.0f, -30.0f);
            g_pDraw3D->SetRotate3D(-60.0f, 0.0f, 0.0f, 1.0f);
            character->Draw();
            qx_PopMatrix();
        }
    } else if (m_nBackFrame > kBackFootFirst) {
        if (CQXModel* foot = g_SelectFeet[c].model) {
            foot->SetTexture(static_cast<unsigned short>(SkinIndex()));
            qx_PushMatrix();
            g_pDraw3D->SetTranslate(34.0f, -290.0f, -35.0f);
            g_pDraw3D->SetRotate3D(m_fFootAngle, 0.0f, 0.0f, 1.0f);
            foot->Draw();
            qx_PopMatrix();
        }
    }
    g_pDraw3D->SetModeUnLock(1);

    g_pFontNum->SetTexture();
    g_pFontNum->SetColorFG(1.0f, 0.8471f, 0.1294f, 1.0f);
    g_pFontNum->SetSize(25, 25);
    g_pFontNum->SetGap(20);
    g_pFontNum->SetOutLineGap(3);
    // Once run out the countdown stands below 0 while the screen leaves; the
    // digits have no minus sign, so it shows 0.
    g_pFontNum->DrawString(584, 445, "%d", m_nCountDown < 0 ? 0 : m_nCountDown);
}
