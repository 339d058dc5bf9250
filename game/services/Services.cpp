// Services.cpp: the making and deleting of the program's shared objects.
//
// Each object is made with its set-up (the fonts loaded from their atlases,
// the clock started) and deleted with its pointer cleared, so a second
// start-up in the same process finds everything as a new process does.
#include "Services.h"

#include "FontFiles.h"       // g_szFontFiles: the fonts' atlases
#include "FrameClock.h"      // FrameClock_t, FrameClock_Start
#include "GameConfig.h"      // CGameConfig

#include "QXEffDraw25D.h"
#include "QXEffDraw3D.h"
#include "QXEffFade.h"
#include "QXFont.h"
#include "QXFontEx.h"
#include "QXGL.h"            // qx_Game_init, qx_Game_close, qx_LightingDisable
#include "QXMath.h"          // init_math
#include "QXModelControl.h"
#include "QXObjControl.h"
#include "QXOptControl.h"
#include "QXTextureData.h"
#include "QXVertex2.h"

#include "Dashen.h"
#include "Lumeth.h"
#include "Mirolt.h"
#include "Sarrik.h"

// ---- globals -------------------------------------------------------------

CGameConfig* g_pConfig = nullptr;
CQXTextureData* g_pTextureData = nullptr;
CQXFont* g_pFont = nullptr;
CQXFontEx* g_pFontText = nullptr;
CQXFontEx* g_pFontNum = nullptr;
CQXFontEx* g_pFontDigit = nullptr;
CQXEffFade* g_pFade = nullptr;
CQXEffDraw25D* g_pDraw25D = nullptr;
CQXModelControl* g_pModelControl = nullptr;
CQXEffDraw3D* g_pDraw3D = nullptr;
CQXObjControl* g_pObjControl = nullptr;
CQXOptControl* g_pOptControl = nullptr;
Mirolt* g_pMixer = nullptr;
Lumeth* g_pSound = nullptr;
Dashen* g_pMusic = nullptr;
Sarrik* g_pIO = nullptr;
FrameClock_t* g_pFrameTimer = nullptr;

uint32_t g_nMixerOk = 0;
int32_t g_nSoundResult = 0;
int32_t g_nMusicResult = 0;
int32_t g_nIoOk = 0;

// ---- constants -----------------------------------------------------------

// The characters of the text font's atlas, in cell order. The font is told
// 81 characters; the cells past the list's 77 are never looked up.
static const char s_szTextChars[] =
    "abcdefghijklmnopqrstuvwxyz'!?\"ABCDEFGHIJKLMNOPQRSTUVWXYZ$+~/0123456789.,#%()=";
static const char s_szDigits[] = "0123456789";

// ---- state -----------------------------------------------------------------

// The engine's start-up has no object of its own to tell whether it ran.
static bool s_bGLUp = false;       // GL defaults set
static bool s_bMathsUp = false;    // maths tables filled

// ---- making ------------------------------------------------------------------

// The engine's GL defaults and extension entry points, the maths tables,
// then lighting off, as far as set asks for them.
static void MakeEngine(uint32_t set)
{
    if (set & SERVICE_GL) qx_Game_init();
    if (set & SERVICE_MATHS) init_math();
    if (set & SERVICE_GL) qx_LightingDisable();
    if (set & SERVICE_GL) s_bGLUp = true;
    if (set & SERVICE_MATHS) s_bMathsUp = true;
}

static void MakeGridFont()
{
    g_pFont = new CQXFont;
    g_pFont->fontLoad(g_szFontFiles[FONT_FILE_GRID]);
    g_pFont->fontSize(16, 16);
    g_pFont->fontSetGap(16);
}

static void MakeTextFonts()
{
    g_pFontText = new CQXFontEx;
    g_pFontText->Load(g_szFontFiles[FONT_FILE_TEXT]);
    g_pFontText->Init(81, CQXVertex2<short>(256, 256), CQXVertex2<short>(250, 216), CQXVertex2<short>(10, 8),
                      s_szTextChars);

    g_pFontNum = new CQXFontEx;
    g_pFontNum->Load(g_szFontFiles[FONT_FILE_NUM]);
    g_pFontNum->Init(11, CQXVertex2<short>(256, 256), CQXVertex2<short>(224, 201), CQXVertex2<short>(4, 3),
                     s_szDigits);
    g_pFontNum->SetOutLine(1);

    g_pFontDigit = new CQXFontEx;
    g_pFontDigit->Load(g_szFontFiles[FONT_FILE_DIGIT]);
    g_pFontDigit->Init(11, CQXVertex2<short>(128, 64), CQXVertex2<short>(128, 64), CQXVertex2<short>(8, 2),
                       s_szDigits);
}

// The four engine controls every scene and play object shares.
static void MakeControls()
{
    g_pModelControl = new CQXModelControl;
    g_pDraw3D = new CQXEffDraw3D;
    g_pObjControl = new CQXObjControl;
    g_pOptControl = new CQXOptControl;
}

// The device objects; their constructors open nothing.
static void MakeDevices()
{
    g_pMixer = new Mirolt;
    g_pSound = new Lumeth;
    g_pMusic = new Dashen;
    g_pIO = new Sarrik;
}

static void MakeClock()
{
    g_pFrameTimer = new FrameClock_t;
    FrameClock_Start(*g_pFrameTimer);
}

uint32_t ServicesMade()
{
    uint32_t made = 0;
    if (s_bGLUp) made |= SERVICE_GL;
    if (s_bMathsUp) made |= SERVICE_MATHS;
    if (g_pTextureData) made |= SERVICE_TEXTURES;
    if (g_pFont) made |= SERVICE_GRID_FONT;
    if (g_pFontText) made |= SERVICE_TEXT_FONTS;
    if (g_pFade) made |= SERVICE_FADE;
    if (g_pDraw25D) made |= SERVICE_DRAW25D;
    if (g_pConfig) made |= SERVICE_SETTINGS;
    if (g_pModelControl) made |= SERVICE_CONTROLS;
    if (g_pSound) made |= SERVICE_DEVICES;
    if (g_pFrameTimer) made |= SERVICE_CLOCK;
    return made;
}

void ServicesMake(uint32_t set)
{
    const uint32_t todo = set & ~ServicesMade();
    MakeEngine(todo);
    if (todo & SERVICE_TEXTURES) g_pTextureData = new CQXTextureData;
    if (todo & SERVICE_GRID_FONT) MakeGridFont();
    if (todo & SERVICE_TEXT_FONTS) MakeTextFonts();
    if (todo & SERVICE_FADE) g_pFade = new CQXEffFade;
    if (todo & SERVICE_DRAW25D) g_pDraw25D = new CQXEffDraw25D;
    // Its constructor loads "x.cfg".
    if (todo & SERVICE_SETTINGS) g_pConfig = new CGameConfig;
    if (todo & SERVICE_CONTROLS) MakeControls();
    if (todo & SERVICE_DEVICES) MakeDevices();
    if (todo & SERVICE_CLOCK) MakeClock();
}

void ServicesOpenDevices(void* window)
{
    if (!g_pSound) return;
    g_nMixerOk = static_cast<uint32_t>(g_pMixer->openMix(window));
    g_nSoundResult = static_cast<int32_t>(g_pSound->openManager(window));
    g_nMusicResult = g_pMusic->openInterfaces(window);
    g_nIoOk = g_pIO->openInterface();
}

// ---- deleting ----------------------------------------------------------------

template <class T>
static void Delete(T*& p)
{
    delete p;
    p = nullptr;
}

void ServicesFree(uint32_t set)
{
    const uint32_t todo = set & ServicesMade();
    if (todo & SERVICE_CONTROLS) {
        Delete(g_pModelControl);
        Delete(g_pDraw3D);
        Delete(g_pObjControl);
        Delete(g_pOptControl);
    }
    if (todo & SERVICE_SETTINGS) {
        // Its destruction saves "x.cfg".
        Delete(g_pConfig);
    }
    if (todo & SERVICE_DEVICES) {
        // The mixer puts back the volumes it found.
        g_pMixer->closeMix();
        g_pSound->closeManager();
        g_pMusic->closeInterfaces();
        g_pIO->closeInterface();
        Delete(g_pMixer);
        Delete(g_pSound);
        Delete(g_pMusic);
        Delete(g_pIO);
    }
    if (todo & SERVICE_GRID_FONT) Delete(g_pFont);
    if (todo & SERVICE_TEXT_FONTS) {
        Delete(g_pFontDigit);
        Delete(g_pFontText);
        Delete(g_pFontNum);
    }
    if (todo & SERVICE_FADE) Delete(g_pFade);
    if (todo & SERVICE_DRAW25D) Delete(g_pDraw25D);
    // Deletes every texture registered in it.
    if (todo & SERVICE_TEXTURES) Delete(g_pTextureData);
    if (todo & SERVICE_GL) {
        qx_Game_close();
        s_bGLUp = false;
    }
    // The tables stay filled; a later start-up fills them again.
    if (todo & SERVICE_MATHS) s_bMathsUp = false;
    if (todo & SERVICE_CLOCK) Delete(g_pFrameTimer);
}
