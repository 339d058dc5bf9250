// TestMode.cpp: the operator test mode's pages, its two copies of the
// general settings and its store into the settings file.
//
// Every page runs as one step of Update: the cursor is wrapped into the
// page's items, the page's menu lines are drawn (the line under the cursor
// in red), the page's values are drawn beside them (yellow while copy B
// differs from copy A, that is edited and not yet saved) and START acts on
// the item under the cursor.
#include "TestMode.h"

#include "Boot.h"            // DrawGridText, g_nBootState
#include "Services.h"        // g_pFont, g_pTextureData, g_pDraw3D, g_pIO, g_pMusic, g_pMixer
#include "ScenePictures.h"   // g_szScenePictures

#include "Dashen.h"
#include "Mirolt.h"
#include "QXEffDraw3D.h"
#include "QXFont.h"
#include "QXGL.h"   // qx_Color4f, qx_PushMatrix, qx_PopMatrix
#include "QXModel.h"
#include "Sarrik.h"

#include <cstdio>
#include <string>

// ---- globals -------------------------------------------------------------

CTestMode* g_pTestMode = nullptr;

// The test timer: set on the test mode's first frame ever; the all-lamps
// sequence and the vibration test time themselves by it.
static uint32_t s_nTestTimer = 0;
static bool s_bTestTimerSet = false;

// ---- constants -----------------------------------------------------------

// The factory settings words (the total coin count is never among them).
static const GameSettings_t s_Factory = {0, 80, 3, 1, 0, 1, 0, 6, 0, 0, 0};

static const uint32_t kLampStepMs = 3000;   // each lamp of the all-lamps sequence
static const uint32_t kVibrationTickMs = 1000;
static const uint32_t kVibrationTicks = 2;   // the test ends past this many ticks
static const uint8_t kVibrationTest = 15;    // the test pulse
static const uint8_t kVibrationRest = 3;
static const int kMusicVolume = 2;             // the clip played while the volume is set
// This equals what SetWaveVolume(80) works out: 80 * 65535 / 100 = 52428 = 0xCCCC. The two have to
// agree, or the sound would change when the sound page is left with the factory volume saved.
static const uint32_t kWaveFactory = 0xCCCC;   // 80 % of the full wave volume

// Menu lines.
static const TestMenuItem_t s_MainMenu[] = {
    {TEST_MENU_CAPTION, 320, 440, "MAIN MENU", 1, 25},
    {0, 320, 375, "I/O CHECK", 1, 20},
    {1, 320, 350, "LAMP CHECK", 1, 20},
    {2, 320, 325, "SCREEN CHECK", 1, 20},
    {3, 320, 300, "COLOR CHECK", 1, 20},
    {4, 320, 275, "SOUND OPTIONS", 1, 20},
    {5, 320, 250, "GAME OPTIONS", 1, 20},
    {6, 320, 225, "COIN OPTIONS", 1, 20},
    {7, 320, 200, "CALIBRATION", 1, 20},
    {8, 320, 175, "BOOKKEEPING", 1, 20},
    {9, 320, 150, "ALL FACTORY SETTINGS", 1, 20},
    {10, 320, 125, "GAME MODE", 1, 20},
    {TEST_MENU_CAPTION, 0, 50, "PRESS LEFT/RIGHT=SELECT ITEM", 0, 20},
    {TEST_MENU_CAPTION, 0, 25, "PRESS START BUTTON=DO CHECK", 0, 20},
};

// This page has no items: the select keys are themselves under test here, and START leaves.
static const TestMenuItem_t s_IoCheck[] = {
    {TEST_MENU_CAPTION, 320, 440, "I/O CHECK", 1, 25},
    {TEST_MENU_CAPTION, 100, 375, "ACCELERATOR", 0, 20},
    {TEST_MENU_CAPTION, 100, 350, "STEERING WHEEL", 0, 20},
    {TEST_MENU_CAPTION, 100, 310, "BRAKE", 0, 20},
    {TEST_MENU_CAPTION, 100, 225, "LEFT SELECT", 0, 20},
    {TEST_MENU_CAPTION, 100, 200, "RIGHT SELECT", 0, 20},
    {TEST_MENU_CAPTION, 100, 150, "SERVICE", 0, 20},
    {TEST_MENU_CAPTION, 100, 125, "TEST", 0, 20},
    {TEST_MENU_CAPTION, 0, 25, "PRESS START BUTTON=EXIT", 0, 20},
};

// The item numbers 0 to 3 are also the lamps' bit numbers: LampCheck lights 1 << cursor, so LEFT
// FOOT, item 2, is lamp bit 4. Items 4 and 5 have branches of their own there.
static const TestMenuItem_t s_LampCheck[] = {
    {TEST_MENU_CAPTION, 320, 440, "LAMP CHECK", 1, 25},
    {0, 100, 375, "START", 0, 20},
    {1, 100, 350, "SELECT", 0, 20},
    {2, 100, 325, "LEFT FOOT", 0, 20},
    {3, 100, 300, "RIGHT FOOT", 0, 20},
    {4, 100, 250, "ALL", 0, 20},
    {5, 100, 225, "EXIT", 0, 20},
    {TEST_MENU_CAPTION, 0, 50, "PRESS LEFT/RIGHT=SELECT OPTION", 0, 20},
    {TEST_MENU_CAPTION, 0, 25, "PRESS START BUTTON=MODIFY SETTING", 0, 20},
};

static const TestMenuItem_t s_ScreenCheck[] = {
    {TEST_MENU_CAPTION, 320, 440, "SCREEN CHECK", 1, 25},
    {TEST_MENU_CAPTION, 0, 25, "PRESS START BUTTON=EXIT", 0, 20},
};

static const TestMenuItem_t s_ColorCheck[] = {
    {TEST_MENU_CAPTION, 320, 440, "COLOR CHECK", 1, 25},
    {TEST_MENU_CAPTION, 0, 25, "PRESS START BUTTON=EXIT", 0, 20},
};

// The item numbers are the switch cases of the page's method, and the highest one is the limit it
// passes to WrapCursor. A new item needs its line here, its case and the raised limit.
static const TestMenuItem_t s_SoundOptions[] = {
    {TEST_MENU_CAPTION, 320, 440, "SOUND OPTIONS", 1, 25},
    {TEST_MENU_CAPTION, 100, 375, "SOUND OUTPUT", 0, 20},
    {TEST_MENU_CAPTION, 340, 375, "STEREO ONLY", 0, 20},
    {0, 100, 350, "SOUND IN ATTRACT MODE", 0, 20},
    {1, 100, 300, "VOLUME SETTING", 0, 20},
    {2, 100, 200, "FACTORY SETTING", 0, 20},
    {3, 100, 175, "SAVE AND EXIT", 0, 20},
    {4, 100, 150, "EXIT", 0, 20},
    {TEST_MENU_CAPTION, 0, 50, "PRESS LEFT/RIGHT=SELECT OPTION", 0, 20},
    {TEST_MENU_CAPTION, 0, 25, "PRESS START BUTTON=MODIFY SETTING", 0, 20},
};

static const TestMenuItem_t s_GameOptions[] = {
    {TEST_MENU_CAPTION, 320, 440, "GAME OPTIONS", 1, 25},
    {0, 100, 375, "DIFFICULTY LEVEL", 0, 20},
    {1, 100, 350, "SHOW INSTRUCTION", 0, 20},
    {2, 100, 325, "INTRO LANGUAGE", 0, 20},
    {3, 100, 300, "VIBRATION", 0, 20},
    {4, 100, 200, "FACTORY SETTING", 0, 20},
    {5, 100, 175, "SAVE AND EXIT", 0, 20},
    {6, 100, 150, "EXIT", 0, 20},
    {TEST_MENU_CAPTION, 0, 50, "PRESS LEFT/RIGHT=SELECT OPTION", 0, 20},
    {TEST_MENU_CAPTION, 0, 25, "PRESS START BUTTON=MODIFY SETTING", 0, 20},
};

static const TestMenuItem_t s_CoinOptions[] = {
    {TEST_MENU_CAPTION, 320, 440, "COIN OPTIONS", 1, 25},
    {0, 100, 375, "FREE PLAY", 0, 20},
    {1, 100, 325, "COIN SLOT1", 0, 20},
    {2, 100, 275, "START", 0, 20},
    {3, 100, 250, "CONTINUE", 0, 20},
    {4, 100, 200, "FACTORY SETTING", 0, 20},
    {5, 100, 175, "SAVE AND EXIT", 0, 20},
    {6, 100, 150, "EXIT", 0, 20},
    {TEST_MENU_CAPTION, 0, 50, "PRESS LEFT/RIGHT=SELECT OPTION", 0, 20},
    {TEST_MENU_CAPTION, 0, 25, "PRESS START BUTTON=MODIFY SETTING", 0, 20},
};

static const TestMenuItem_t s_Calibration[] = {
    {TEST_MENU_CAPTION, 320, 440, "CALIBRATION", 1, 25},
    {0, 100, 375, "STEERING WHEEL", 0, 20},
    {1, 100, 335, "BRAKE", 0, 20},
    {2, 100, 200, "FACTORY SETTING", 0, 20},
    {3, 100, 175, "SAVE AND EXIT", 0, 20},
    {4, 100, 150, "EXIT", 0, 20},
    {TEST_MENU_CAPTION, 0, 50, "PRESS LEFT/RIGHT=SELECT OPTION", 0, 20},
    {TEST_MENU_CAPTION, 0, 25, "PRESS START BUTTON=MODIFY SETTING", 0, 20},
};

static const TestMenuItem_t s_Bookkeeping[] = {
    {TEST_MENU_CAPTION, 320, 440, "BOOKEEPING", 1, 25},
    {TEST_MENU_CAPTION, 100, 375, "TOTAL COINS", 0, 20},
    {0, 100, 225, "CLEAR COIN", 0, 20},
    {1, 100, 200, "EXIT", 0, 20},
    {TEST_MENU_CAPTION, 0, 50, "PRESS LEFT/RIGHT=SELECT OPTION", 0, 20},
    {TEST_MENU_CAPTION, 0, 25, "PRESS START BUTTON=MODIFY SETTING", 0, 20},
};

// Number of lines of a table.
#define MENU_LINES(table) static_cast<int>(sizeof(table) / sizeof((table)[0]))

// Option texts, indexed by the setting's value.
static const char* const s_AttractTexts[] = {"ALL THE TIME", "ONCE EVERY 4 CYCLES", "COMPLETELY OFF"};
static const char* const s_DifficultyTexts[] = {"1/EASIEST", "2/VERY EASY", "3/EASY", "4/MEDIUM",
                                                "5/MEDIUM HARD", "6/HARD", "7/VERY HARD", "8/HARDEST"};
static const char* const s_OffOnTexts[] = {"OFF", "ON"};
static const char* const s_LanguageTexts[] = {"ENGLISH", "KOREA", "JAPAN"};
// Entries 0 to 6 give 7 - n credits for a coin, and entries 7 to 21 take n - 5 coins for a credit:
// 6 is one for one, 7 is two coins. CoinOptions steps through them with the limit 22, which has to
// match the length of this list.
static const char* const s_CoinModeTexts[] = {
    "1 COIN 7 CREDITS", "1 COIN 6 CREDITS", "1 COIN 5 CREDITS", "1 COIN 4 CREDITS",
    "1 COIN 3 CREDITS", "1 COIN 2 CREDITS", "1 COIN 1 CREDITS", "2 COINS 1 CREDIT",
    "3 COINS 1 CREDIT", "4 COINS 1 CREDIT", "5 COINS 1 CREDIT", "6 COINS 1 CREDIT",
    "7 COINS 1 CREDIT", "8 COINS 1 CREDIT", "9 COINS 1 CREDIT", "10 COINS 1 CREDIT",
    "11 COINS 1 CREDIT", "12 COINS 1 CREDIT", "13 COINS 1 CREDIT", "14 COINS 1 CREDIT",
    "15 COINS 1 CREDIT", "16 COINS 1 CREDIT"};

#define OPTION_COUNT(texts) static_cast<uint32_t>(sizeof(texts) / sizeof((texts)[0]))

// The settings words each options page edits (its FACTORY SETTING, SAVE AND
// EXIT and EXIT act on these only).
typedef uint32_t GameSettings_t::*SettingsWord_t;
static const SettingsWord_t s_SoundWords[] = {&GameSettings_t::attractSound, &GameSettings_t::volume};
static const SettingsWord_t s_GameWords[] = {&GameSettings_t::difficulty, &GameSettings_t::showInstruction,
                                             &GameSettings_t::introLanguage, &GameSettings_t::vibration};
// totalCoins stands in none of the three lists, so no options page changes the coin count when it
// restores, saves or drops its edits.
static const SettingsWord_t s_CoinWords[] = {&GameSettings_t::freePlay, &GameSettings_t::coinMode,
                                             &GameSettings_t::startCredits, &GameSettings_t::continueCredits};

#define WORD_COUNT(words) static_cast<int>(sizeof(words) / sizeof((words)[0]))

// ---- helpers -------------------------------------------------------------

// The grid font's colour.
static void FontColor(float r, float g, float b)
{
    g_pFont->fontColor(r, g, b);
}

// A value of a page at (x, y): yellow while edited (copy B is not copy A).
static void DrawValue(int x, int y, const char* text, bool edited)
{
    // The font keeps its colour from call to call. DrawMenuItems and this function both put white
    // back when they are done, so the next text starts from white.
    if (edited) FontColor(1.0f, 1.0f, 0.0f);
    DrawGridText(x, y, text, 0, 20);
    if (edited) FontColor(1.0f, 1.0f, 1.0f);
}

// The option text of value; a stored value past its list (the settings
// file is taken as it stands) is shown as its number instead of reading
// past the table.
static void DrawOption(int x, int y, const char* const* texts, uint32_t count, uint32_t value, bool edited)
{
    // Room for the longest value, 4294967295, which takes 11 characters with its ending zero.
    char number[16];
    const char* text = texts[0];
    if (value < count) {
        text = texts[value];
    } else {
        std::snprintf(number, sizeof(number), "%u", value);
        text = number;
    }
    DrawValue(x, y, text, edited);
}

// The next value of a setting: one on, back to 0 once it reaches limit
// (a value already at or past it included).
static uint32_t StepValue(uint32_t value, uint32_t limit)
{
    // limit is the number of values and must be at least 1; at 0, limit - 1 would wrap to the
    // largest number. With limit 3 the values go 0, 1, 2, 0, and a stored 7 goes to 0.
    return value >= limit - 1 ? 0 : value + 1;
}

// Copies a page's settings words from one copy into another.
static void CopyWords(GameSettings_t& to, const GameSettings_t& from, const SettingsWord_t* words, int count)
{
    // Words that are not listed keep their value in the target, which is how a page saves or drops
    // its own edits without touching another page's.
    for (int i = 0; i < count; i++) to.*words[i] = from.*words[i];
}

// Sets the mixer's wave volume to a percentage of full.
static void SetWaveVolume(uint32_t percent)
{
    // 100 gives 65535, the full volume, and the division drops the fraction. The product fits 32
    // bits up to 65537 percent.
    if (g_pMixer) g_pMixer->setWaveVolume(percent * 65535 / 100);
}

// ---- construction --------------------------------------------------------

CTestMode::CTestMode()
    : m_nSteerPhase(0), m_bySteerCommand(0), m_nSteerCount(0),
      m_bySteerLeft(g_DefaultCalibration.steerLeft), m_bySteerCentre(g_DefaultCalibration.steerCentre),
      m_bySteerRight(g_DefaultCalibration.steerRight), m_nBrakePhase(0), m_nBrakeCount(0),
      m_byBrakeReleased(g_DefaultCalibration.brakeReleased), m_byBrakeFull(g_DefaultCalibration.brakeFull),
      m_pGauge(nullptr), m_bMusic(0), m_szVolume(), m_Stored(s_Factory), m_Edit(s_Factory), m_bLampOn(0),
      m_nLampStep(0), m_nLampMask(0), m_bVibration(0), m_nVibrationTicks(0), m_nCursor(0), m_nState(0)
{
    // The list above has already set the factory settings and the default calibration, so these
    // stand when LoadFromConfig finds no g_pConfig.
    Load();
}

// At shutdown the store keeps what is already in the settings file where
// the test mode has nothing newer: the coins counted since the operator
// last left the test mode (unless it runs now), and the readings of a
// calibration that was cut short (its working readings are then only half
// measured).
CTestMode::~CTestMode()
{
    m_ScreenPicture.DeleteTex();
    m_ColorPicture.DeleteTex();
    delete m_pGauge;
    m_pGauge = nullptr;

    if (!g_pConfig) return;
    // This points into the configuration itself, which StoreToConfig overwrites below; its values
    // have to be taken over before that call.
    const Calibration_t* stored = g_pConfig->GetCalibration();
    if (g_nBootState != BOOT_TEST_MODE) m_Stored.totalCoins = g_pConfig->GetSettings()->totalCoins;
    if (m_nSteerPhase != STEER_DONE) {
        m_bySteerLeft = stored->steerLeft;
        m_bySteerCentre = stored->steerCentre;
        m_bySteerRight = stored->steerRight;
    }
    // The state is tested along with the phase, because the phase also stands at 0 when no brake
    // run was begun; the working readings are then the loaded ones and may be stored.
    if (m_nState == TEST_BRAKE_CALIBRATION && m_nBrakePhase != BRAKE_DONE) {
        m_byBrakeReleased = stored->brakeReleased;
        m_byBrakeFull = stored->brakeFull;
    }
    // This writes copy A, so edits that were never saved on their page are lost here.
    StoreToConfig();
}

void CTestMode::Load()
{
    m_pGauge = new CQXModel;
    m_pGauge->SetTextureClassData(g_pTextureData);
    m_pGauge->LoadFile(g_szScenePictures[SCENE_PIC_TEST_GAUGE]);
    m_pGauge->InitTexInclude(0);
    m_pGauge->SetIsMtlAttr(0);
    m_pGauge->Init();

    // The table's paths are const; these copies give LoadTex characters it may write to.
    std::string screen = g_szScenePictures[SCENE_PIC_TEST_SCREEN];
    std::string rgb = g_szScenePictures[SCENE_PIC_TEST_COLOURS];
    m_ScreenPicture.LoadTex(&screen[0]);
    m_ColorPicture.LoadTex(&rgb[0]);

    LoadFromConfig();
}

// ---- the settings --------------------------------------------------------

void CTestMode::LoadFromConfig()
{
    if (!g_pConfig) return;
    m_Stored = *g_pConfig->GetSettings();
    // Both copies start equal, so nothing is drawn yellow until a value is edited.
    m_Edit = m_Stored;
    const Calibration_t* c = g_pConfig->GetCalibration();
    m_bySteerLeft = c->steerLeft;
    m_bySteerCentre = c->steerCentre;
    m_bySteerRight = c->steerRight;
    m_byBrakeReleased = c->brakeReleased;
    m_byBrakeFull = c->brakeFull;
}

void CTestMode::StoreToConfig()
{
    if (!g_pConfig) return;
    *g_pConfig->GetSettings() = m_Stored;
    // The calibration goes into the configuration before Save, or the file would keep the older
    // readings. GAME MODE and the destructor come here; SAVE AND EXIT on an options page changes
    // only copy A in memory.
    PutCalibration(g_pConfig->GetCalibration());
    g_pConfig->Save();
}

void CTestMode::PutCalibration(Calibration_t* c) const
{
    c->steerLeft = m_bySteerLeft;
    c->steerCentre = m_bySteerCentre;
    c->steerRight = m_bySteerRight;
    c->brakeReleased = m_byBrakeReleased;
    c->brakeFull = m_byBrakeFull;
}

// Starts both runs over from their first phase. For the brake only the phase and the count go
// back; the readings last measured stay as they are.
void CTestMode::ResetCalibration()
{
    ResetSteeringCalibration();
    m_nBrakePhase = 0;
    m_nBrakeCount = 0;
}

// ---- drawing -------------------------------------------------------------

void CTestMode::DrawMenuItems(const TestMenuItem_t* table, int count, int cursor)
{
    for (int i = 0; i < count; i++) {
        const TestMenuItem_t& line = table[i];
        // Only a line whose item equals the cursor turns red, so a page with items wraps the
        // cursor before it draws; with the cursor out of range no item would be marked in that
        // frame.
        if (line.item == cursor) FontColor(1.0f, 0.0f, 0.0f);
        DrawGridText(line.x, line.y, line.text, line.format, line.size);
        FontColor(1.0f, 1.0f, 1.0f);
    }
}

// Update moves the cursor by one without a limit, and the pages with items bring it back here.
// With last at 4, 5 becomes 0 and -1 becomes 4. A cursor brought along from a longer menu also
// lands on 0.
void CTestMode::WrapCursor(int last)
{
    if (m_nCursor > last) m_nCursor = 0;
    if (m_nCursor < 0) m_nCursor = last;
}

// The gauge is a screen picture: drawn through the screen camera in its
// orthographic pixel space, its frame the reading to show.
void CTestMode::DrawGauge(float x, float depth, float y, unsigned short skin, uint8_t frame)
{
    if (!g_pDraw3D || !m_pGauge) return;
    g_pDraw3D->SetModeLock(0);
    qx_PushMatrix();
    g_pDraw3D->SetTranslate(x, depth, y);
    m_pGauge->SetTexture(skin);
    // The byte reading is the frame number itself, so a steering value of 128 shows frame 128.
    m_pGauge->m_uiCurFrame = frame;
    m_pGauge->Draw();
    qx_PopMatrix();
    g_pDraw3D->SetModeUnLock(0);
}

// ---- the frame -----------------------------------------------------------

int CTestMode::Update(uint32_t now)
{
    if (!s_bTestTimerSet) {
        s_nTestTimer = now;
        s_bTestTimerSet = true;
    }
    // The cursor moves before the page runs, whichever page it is; both keys in one frame cancel
    // out.
    if (g_bKeyExc & SARRIK_KEY_LSELECT) m_nCursor--;
    if (g_bKeyExc & SARRIK_KEY_RSELECT) m_nCursor++;
    const int start = (g_bKeyExc & SARRIK_KEY_START) ? 1 : 0;

    int leave = 0;
    // One page runs per frame. The pages draw their values first and act on START after that, so a
    // changed setting or page shows from the next frame on.
    switch (m_nState) {
    case TEST_MAIN_MENU: leave = MainMenu(start); break;
    case TEST_IO_CHECK: IoCheck(start); break;
    case TEST_LAMP_CHECK: LampCheck(now, start); break;
    // The two picture pages share one method; the last argument is the main menu item to come back
    // to.
    case TEST_SCREEN_CHECK:
        PictureCheck(m_ScreenPicture, s_ScreenCheck, MENU_LINES(s_ScreenCheck), start, 2);
        break;
    case TEST_COLOR_CHECK:
        PictureCheck(m_ColorPicture, s_ColorCheck, MENU_LINES(s_ColorCheck), start, 3);
        break;
    case TEST_SOUND_OPTIONS: SoundOptions(start); break;
    case TEST_GAME_OPTIONS: GameOptions(now, start); break;
    case TEST_COIN_OPTIONS: CoinOptions(start); break;
    case TEST_CALIBRATION: Calibration(start); break;
    case TEST_STEERING_CALIBRATION:
    case TEST_BRAKE_CALIBRATION: CalibrationRun(start); break;
    case TEST_BOOKKEEPING: Bookkeeping(start); break;
    // An unknown state falls back to the main menu, and only the version text is drawn in that
    // frame.
    default: m_nState = TEST_MAIN_MENU; break;
    }

    DrawGridText(640, 0, "VER:A+", 2, 20);
    return leave;
}

// ---- the pages -----------------------------------------------------------

int CTestMode::MainMenu(int start)
{
    WrapCursor(10);
    DrawMenuItems(s_MainMenu, MENU_LINES(s_MainMenu), m_nCursor);
    if (!start) return 0;
    switch (m_nCursor) {
    // The I/O and picture pages have no items, so the cursor goes in as it is; they set it
    // themselves when they return.
    case 0: m_nState = TEST_IO_CHECK; break;
    case 1:
        m_nState = TEST_LAMP_CHECK;
        m_nCursor = 0;
        break;
    case 2: m_nState = TEST_SCREEN_CHECK; break;
    case 3: m_nState = TEST_COLOR_CHECK; break;
    case 4:
        m_nState = TEST_SOUND_OPTIONS;
        m_nCursor = 0;
        break;
    case 5:
        m_nState = TEST_GAME_OPTIONS;
        m_nCursor = 0;
        break;
    case 6:
        m_nState = TEST_COIN_OPTIONS;
        m_nCursor = 0;
        break;
    case 7:
        m_nState = TEST_CALIBRATION;
        m_nCursor = 0;
        break;
    // The cursor comes in as 8 and WrapCursor(1) turns it into 0, so the page opens on CLEAR COIN.
    case 8: m_nState = TEST_BOOKKEEPING; break;
    case 9: {
        // Factory settings in both copies; the coin count is bookkeeping.
        const uint32_t storedCoins = m_Stored.totalCoins, editCoins = m_Edit.totalCoins;
        // The whole struct is copied, coin count included, which is why the counts are taken out
        // above and put back below. With both copies changed the options pages show no edits, and
        // GAME MODE writes the result to the file. The calibration is not touched.
        m_Stored = s_Factory;
        m_Edit = s_Factory;
        m_Stored.totalCoins = storedCoins;
        m_Edit.totalCoins = editCoins;
        // The factory volume is heard at once, as the sound page's own
        // factory setting does.
        if (g_pMixer) g_pMixer->setWaveVolume(kWaveFactory);
        break;
    }
    case 10:
        // This is the one item that makes Update return 1; copy A and the calibration go to the
        // settings file first.
        StoreToConfig();
        return 1;
    default: break;
    }
    return 0;
}

void CTestMode::IoCheck(int start)
{
    DrawMenuItems(s_IoCheck, MENU_LINES(s_IoCheck), m_nCursor);

    // The pedal ends are drawn a little narrower than the other values.
    g_pFont->fontSetFormat(0);
    g_pFont->fontSize(20);
    g_pFont->fontSetGap(18);
    g_pFont->fontDrawString(320, 375, "LEFT:0x%02x", g_bLAccelEnd);
    g_pFont->fontDrawString(455, 375, "RIGHT:0x%02x", g_bRAccelEnd);
    char text[16];
    std::snprintf(text, sizeof(text), "%d", g_bHandle);
    DrawGridText(520, 350, text, 0, 20);
    std::snprintf(text, sizeof(text), "%d", g_bBrake);
    DrawGridText(520, 310, text, 0, 20);

    static const struct {
        uint8_t bit;
        int y;
    } held[] = {{SARRIK_KEY_LSELECT, 225}, {SARRIK_KEY_RSELECT, 200}, {SARRIK_KEY_SERVICE, 150}, {SARRIK_KEY_TEST, 125}};
    // g_bKeyImm gives the keys held now, where the cursor and START use g_bKeyExc, so a line stays
    // ON as long as its button is down. START has no line, because it leaves the page.
    for (const auto& h : held) DrawGridText(480, h.y, (g_bKeyImm & h.bit) ? "ON" : "OFF", 0, 20);

    DrawGauge(450.0f, 60.0f, 363.0f, 0, g_bHandle);
    DrawGauge(450.0f, 60.0f, 323.0f, 1, g_bBrake);

    if (start) {
        m_nState = TEST_MAIN_MENU;
        // Trying LEFT SELECT and RIGHT SELECT here has moved the cursor with nothing to wrap it,
        // so it is set to 0, the I/O CHECK item.
        m_nCursor = 0;
    }
}

void CTestMode::LampCheck(uint32_t now, int start)
{
    WrapCursor(5);
    DrawMenuItems(s_LampCheck, MENU_LINES(s_LampCheck), m_nCursor);
    static const struct {
        uint32_t bit;
        int y;
    } lines[] = {{1, 375}, {2, 350}, {4, 325}, {8, 300}, {16, 250}};
    // The mask holds one bit at a time, so at most one line reads ON. The lines are drawn before
    // START is handled and show the state the last frame left.
    for (const auto& l : lines)
        DrawGridText(480, l.y, ((m_nLampMask & l.bit) && m_bLampOn == 1) ? "ON" : "OFF", 0, 20);

    // START is applied before the cursor's row is looked at, so if the cursor has moved in the
    // same frame, the new row's own reset to off wins.
    if (start) m_bLampOn = m_bLampOn ? 0 : 1;

    if (m_nCursor >= 0 && m_nCursor <= 3) {
        const uint32_t lamp = 1u << m_nCursor;
        // The mask remembers the row of the last frame. Another value here means the cursor has
        // moved, and the new lamp stays off until START lights it.
        if (m_nLampMask != lamp) {
            m_nLampMask = lamp;
            m_bLampOn = 0;
        }
        g_pIO->lamp(static_cast<uint8_t>(m_bLampOn ? lamp : 0));
    } else if (m_nCursor == 4) {
        // 16 only marks the ALL row and is not sent to the lamps: the output is 1 << m_nLampStep,
        // so 1, 2, 4 and 8 in turn, each for a little over 3000 ms.
        if (m_nLampMask != 16) {
            m_nLampMask = 16;
            m_bLampOn = 0;
            m_nLampStep = 0;
            s_nTestTimer = now;
        }
        if (m_bLampOn) {
            g_pIO->lamp(static_cast<uint8_t>(1u << m_nLampStep));
            if (now - s_nTestTimer > kLampStepMs) {
                s_nTestTimer = now;
                m_nLampStep = (m_nLampStep + 1) % 4;
            }
        } else {
            m_nLampStep = 0;
            g_pIO->lamp(0);
            // While the sequence is off the timer is kept at now, so the first lamp gets its full
            // time once START turns it on.
            s_nTestTimer = now;
        }
    } else {
        m_nLampMask = 0;
        // The lamps go out as soon as the cursor reaches EXIT, before START leaves the page.
        g_pIO->lamp(0);
        if (start) {
            m_nState = TEST_MAIN_MENU;
            m_nCursor = 1;
            m_bLampOn = 0;
            m_nLampMask = 0;
        }
    }
}

void CTestMode::PictureCheck(CQXEffDraw2D& picture, const TestMenuItem_t* table, int count, int start, int cursor)
{
    // The picture is drawn in the current colour, which the texts leave.
    qx_Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    // Drawn first, as it covers the whole 640 by 480 screen; the menu lines go on top of it.
    picture.Draw(0, 0, 640, 480);
    DrawMenuItems(table, count, -1);
    if (start) {
        m_nState = TEST_MAIN_MENU;
        m_nCursor = cursor;
    }
}

void CTestMode::SoundOptions(int start)
{
    WrapCursor(4);
    DrawMenuItems(s_SoundOptions, MENU_LINES(s_SoundOptions), m_nCursor);
    DrawOption(340, 325, s_AttractTexts, OPTION_COUNT(s_AttractTexts), m_Edit.attractSound,
               m_Edit.attractSound != m_Stored.attractSound);
    std::snprintf(m_szVolume, sizeof(m_szVolume), "%d%s", static_cast<int>(m_Edit.volume),
                  m_Edit.volume == 0 ? "(MUTE)" : m_Edit.volume == 100 ? "(MAX)"
                                                                       : "");
    DrawValue(340, 300, m_szVolume, m_Edit.volume != m_Stored.volume);

    // The music plays while the volume is being set, to be heard.
    if (m_nCursor == 1) {
        // The mark lets play and stop run once each, on reaching the volume row and on leaving it.
        // SAVE AND EXIT and EXIT are other rows, so the music has already been stopped when the
        // page is left.
        if (!m_bMusic && g_pMusic) g_pMusic->play(kMusicVolume);
        m_bMusic = 1;
    } else if (m_bMusic) {
        if (g_pMusic) g_pMusic->stop(kMusicVolume);
        m_bMusic = 0;
    }

    if (!start) return;
    switch (m_nCursor) {
    case 0: m_Edit.attractSound = StepValue(m_Edit.attractSound, 3); break;
    case 1:
        // The limit is 101 because 0 and 100 both count: 99 goes to 100, and 100 back to 0. The
        // mixer is set at once, so the new volume is heard before it is saved.
        m_Edit.volume = StepValue(m_Edit.volume, 101);
        SetWaveVolume(m_Edit.volume);
        break;
    case 2:
        CopyWords(m_Edit, s_Factory, s_SoundWords, WORD_COUNT(s_SoundWords));
        if (g_pMixer) g_pMixer->setWaveVolume(kWaveFactory);
        break;
    case 3:
        // Copy B goes into copy A first, so the copy back after the fall through changes nothing.
        // Entered at EXIT, that same copy puts the stored values over the edits and drops them,
        // and the mixer returns to the stored volume.
        CopyWords(m_Stored, m_Edit, s_SoundWords, WORD_COUNT(s_SoundWords));
        [[fallthrough]];   // then as EXIT
    case 4:
        CopyWords(m_Edit, m_Stored, s_SoundWords, WORD_COUNT(s_SoundWords));
        SetWaveVolume(m_Stored.volume);
        m_nState = TEST_MAIN_MENU;
        m_nCursor = 4;
        break;
    default: break;
    }
}

void CTestMode::VibrationTest(uint32_t now)
{
    if (!m_bVibration) return;
    g_pIO->setVibration(kVibrationTest, 1);
    // The third tick ends the test. Starting the test does not set the timer, so the first tick
    // comes as soon as the timer is more than 1000 ms old, and the others a little over a second
    // apart.
    if (now - s_nTestTimer > kVibrationTickMs) {
        s_nTestTimer = now;
        m_nVibrationTicks++;
    }
    if (m_nVibrationTicks > kVibrationTicks) StopVibrationTest();
}

void CTestMode::StopVibrationTest()
{
    g_pIO->setVibration(kVibrationRest, 1);
    m_bVibration = 0;
    m_nVibrationTicks = 0;
}

void CTestMode::GameOptions(uint32_t now, int start)
{
    WrapCursor(6);
    DrawMenuItems(s_GameOptions, MENU_LINES(s_GameOptions), m_nCursor);
    DrawOption(400, 375, s_DifficultyTexts, OPTION_COUNT(s_DifficultyTexts), m_Edit.difficulty,
               m_Edit.difficulty != m_Stored.difficulty);
    DrawOption(400, 350, s_OffOnTexts, OPTION_COUNT(s_OffOnTexts), m_Edit.showInstruction,
               m_Edit.showInstruction != m_Stored.showInstruction);
    DrawOption(400, 325, s_LanguageTexts, OPTION_COUNT(s_LanguageTexts), m_Edit.introLanguage,
               m_Edit.introLanguage != m_Stored.introLanguage);
    DrawOption(400, 300, s_OffOnTexts, OPTION_COUNT(s_OffOnTexts), m_Edit.vibration,
               m_Edit.vibration != m_Stored.vibration);
    // Run before START is handled, so a test begun in this frame gives its first pulse in the
    // next.
    VibrationTest(now);

    if (!start) return;
    switch (m_nCursor) {
    case 0: m_Edit.difficulty = StepValue(m_Edit.difficulty, 8); break;
    case 1: m_Edit.showInstruction = StepValue(m_Edit.showInstruction, 2); break;
    case 2: m_Edit.introLanguage = StepValue(m_Edit.introLanguage, 3); break;
    case 3:
        m_Edit.vibration = StepValue(m_Edit.vibration, 2);
        // Only stepping the setting to on starts the test; FACTORY SETTING does not. Stepping it
        // to off leaves a running test to go on to its last tick.
        if (m_Edit.vibration == 1) {
            m_bVibration = 1;
            m_nVibrationTicks = 0;
        }
        break;
    case 4:
        CopyWords(m_Edit, s_Factory, s_GameWords, WORD_COUNT(s_GameWords));
        break;
    case 5:
        CopyWords(m_Stored, m_Edit, s_GameWords, WORD_COUNT(s_GameWords));
        [[fallthrough]];   // then as EXIT
    case 6:
        CopyWords(m_Edit, m_Stored, s_GameWords, WORD_COUNT(s_GameWords));
        m_nState = TEST_MAIN_MENU;
        m_nCursor = 5;
        // The main menu does not call VibrationTest, so a test still running has to be ended here,
        // or nothing there would set the pulse back to rest.
        if (m_bVibration) StopVibrationTest();
        break;
    default: break;
    }
}

void CTestMode::CoinOptions(int start)
{
    WrapCursor(6);
    DrawMenuItems(s_CoinOptions, MENU_LINES(s_CoinOptions), m_nCursor);
    DrawOption(325, 375, s_OffOnTexts, OPTION_COUNT(s_OffOnTexts), m_Edit.freePlay,
               m_Edit.freePlay != m_Stored.freePlay);
    DrawOption(325, 325, s_CoinModeTexts, OPTION_COUNT(s_CoinModeTexts), m_Edit.coinMode,
               m_Edit.coinMode != m_Stored.coinMode);
    char text[48];
    // The stored word is one less than the credits shown: 0 reads as 1 CREDIT(S) and 15 as 16. The
    // limit of 16 below therefore gives 1 to 16 credits, and the continue word works the same way.
    std::snprintf(text, sizeof(text), "%u CREDIT(S) to START", m_Edit.startCredits + 1);
    DrawValue(325, 275, text, m_Edit.startCredits != m_Stored.startCredits);
    std::snprintf(text, sizeof(text), "%u CREDIT(S) to CONTINUE", m_Edit.continueCredits + 1);
    DrawValue(325, 250, text, m_Edit.continueCredits != m_Stored.continueCredits);

    if (!start) return;
    switch (m_nCursor) {
    case 0: m_Edit.freePlay = StepValue(m_Edit.freePlay, 2); break;
    case 1: m_Edit.coinMode = StepValue(m_Edit.coinMode, 22); break;
    case 2: m_Edit.startCredits = StepValue(m_Edit.startCredits, 16); break;
    case 3: m_Edit.continueCredits = StepValue(m_Edit.continueCredits, 16); break;
    case 4:
        CopyWords(m_Edit, s_Factory, s_CoinWords, WORD_COUNT(s_CoinWords));
        break;
    case 5:
        CopyWords(m_Stored, m_Edit, s_CoinWords, WORD_COUNT(s_CoinWords));
        [[fallthrough]];   // then as EXIT
    case 6:
        CopyWords(m_Edit, m_Stored, s_CoinWords, WORD_COUNT(s_CoinWords));
        m_nState = TEST_MAIN_MENU;
        m_nCursor = 6;
        break;
    default: break;
    }
}

void CTestMode::Calibration(int start)
{
    WrapCursor(4);
    DrawMenuItems(s_Calibration, MENU_LINES(s_Calibration), m_nCursor);
    char text[16];
    std::snprintf(text, sizeof(text), "0x%02x", g_bHandle);
    DrawGridText(240, 355, text, 0, 20);
    std::snprintf(text, sizeof(text), "0x%02x", g_bBrake);
    DrawGridText(240, 315, text, 0, 20);
    DrawGauge(450.0f, 100.0f, 388.0f, 0, g_bHandle);
    DrawGauge(450.0f, 100.0f, 348.0f, 1, g_bBrake);

    if (!start) return;
    switch (m_nCursor) {
    case 0:
        // Reset before the state changes, so that each visit measures anew and does not pick up
        // where the last run stood.
        ResetSteeringCalibration();
        m_nState = TEST_STEERING_CALIBRATION;
        break;
    case 1:
        ResetBrakeCalibration();
        m_nState = TEST_BRAKE_CALIBRATION;
        break;
    // The readings go into the configuration in memory only; the file gets them when StoreToConfig
    // runs.
    case 3: {
        // The game reads the new readings from the next frame on.
        if (g_pConfig) PutCalibration(g_pConfig->GetCalibration());
        m_nState = TEST_MAIN_MENU;
        m_nCursor = 7;
        break;
    }
    case 4:
        // The working readings stay; GAME MODE stores them.
        m_nState = TEST_MAIN_MENU;
        m_nCursor = 7;
        break;
    default: break;   // 2 FACTORY SETTING does nothing
    }
}

void CTestMode::CalibrationRun(int start)
{
    const bool steering = m_nState == TEST_STEERING_CALIBRATION;
    // The run's method is called every frame, after it is done as well, and its result decides
    // whether START counts here. Until then this page cannot be left with START.
    const int done = steering ? CalibrateSteering() : CalibrateBrake();
    if (!done) return;
    DrawGridText(25, 0, "PRESS START BUTTON=CONTINUE", 0, 20);
    if (start) {
        m_nState = TEST_CALIBRATION;
        m_nCursor = steering ? 0 : 1;
    }
}

void CTestMode::Bookkeeping(int start)
{
    WrapCursor(1);
    DrawMenuItems(s_Bookkeeping, MENU_LINES(s_Bookkeeping), m_nCursor);
    char text[16];
    std::snprintf(text, sizeof(text), "%d", static_cast<int>(m_Edit.totalCoins));
    DrawValue(450, 375, text, m_Edit.totalCoins != m_Stored.totalCoins);

    if (!start) return;
    if (m_nCursor == 0) {
        // Clears copy B only, so a 0 in yellow shows until the page is left.
        m_Edit.totalCoins = 0;
    } else {
        // Unlike EXIT on the options pages, this one keeps the edit: a cleared count goes into
        // copy A, and the page has no row to take it back.
        m_Stored.totalCoins = m_Edit.totalCoins;
        m_nState = TEST_MAIN_MENU;
        m_nCursor = 8;
    }
}
