// Services.cpp: the making and deleting of the program's shared objects.
//
// Each object is made with its set-up (the fonts loaded from their atlases,
// the clock started) and deleted with its pointer cleared, so a second
// start-up in the same process finds everything as a new process does.
#include "Services.h"

#include "FontFiles.h"    // g_szFontFiles: the fonts' atlases
#include "FrameClock.h"   // FrameClock_t, FrameClock_Start
#include "GameConfig.h"   // CGameConfig

#include "QXEffDraw25D.h"
#include "QXEffDraw3D.h"
#include "QXEffFade.h"
#include "QXFont.h"
#include "QXFontEx.h"
#include "QXGL.h"     // qx_Game_init, qx_Game_close, qx_LightingDisable
#include "QXMath.h"   // init_math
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

// ---- making and deleting, one pair a service ---------------------------------

template <class T>
static void Delete(T*& p)
{
    delete p;
    p = nullptr;
}

// The engine's GL defaults and extension entry points, lighting off.
static void MakeGL()
{
    qx_Game_init();
    qx_LightingDisable();
}
static void FreeGL() { qx_Game_close(); }

// The tables stay filled when freed; a later start-up fills them again.
static void MakeMaths() { init_math(); }
static void FreeMaths() {}

static void MakeTextures() { g_pTextureData = new CQXTextureData; }
// Deletes every texture registered in it.
static void FreeTextures() { Delete(g_pTextureData); }

static void MakeGridFont()
{
    g_pFont = new CQXFont;
    g_pFont->fontLoad(g_szFontFiles[FONT_FILE_GRID]);
    g_pFont->fontSize(16, 16);
    g_pFont->fontSetGap(16);
}
static void FreeGridFont() { Delete(g_pFont); }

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
static void FreeTextFonts()
{
    Delete(g_pFontDigit);
    Delete(g_pFontText);
    Delete(g_pFontNum);
}

static void MakeFade() { g_pFade = new CQXEffFade; }
static void FreeFade() { Delete(g_pFade); }

static void MakeDraw25D() { g_pDraw25D = new CQXEffDraw25D; }
static void FreeDraw25D() { Delete(g_pDraw25D); }

// Its constructor loads "x.cfg" and its destruction saves it.
static void MakeSettings() { g_pConfig = new CGameConfig; }
static void FreeSettings() { Delete(g_pConfig); }

// The four engine controls every scene and play object shares, deleted in
// the order they are made.
static void MakeControls()
{
    g_pModelControl = new CQXModelControl;
    g_pDraw3D = new CQXEffDraw3D;
    g_pObjControl = new CQXObjControl;
    g_pOptControl = new CQXOptControl;
}
static void FreeControls()
{
    Delete(g_pModelControl);
    Delete(g_pDraw3D);
    Delete(g_pObjControl);
    Delete(g_pOptControl);
}

// The device objects; their constructors open nothing. Each is closed
// before it goes (the mixer puts back the volumes it found).
static void MakeDevices()
{
    g_pMixer = new Mirolt;
    g_pSound = new Lumeth;
    g_pMusic = new Dashen;
    g_pIO = new Sarrik;
}
static void FreeDevices()
{
    g_pMixer->closeMix();
    g_pSound->closeManager();
    g_pMusic->closeInterfaces();
    g_pIO->closeInterface();
    Delete(g_pMixer);
    Delete(g_pSound);
    Delete(g_pMusic);
    Delete(g_pIO);
}

static void MakeClock()
{
    g_pFrameTimer = new FrameClock_t;
    FrameClock_Start(*g_pFrameTimer);
}
static void FreeClock() { Delete(g_pFrameTimer); }

// ---- the table ---------------------------------------------------------------

// One row a service, in the order of the bits: made in this order, deleted
// in the reverse.
struct Service_t {
    uint32_t bit;
    void (*make)();
    void (*free)();
};

static const Service_t s_Services[] = {
    {SERVICE_GL, MakeGL, FreeGL},
    {SERVICE_MATHS, MakeMaths, FreeMaths},
    {SERVICE_TEXTURES, MakeTextures, FreeTextures},
    {SERVICE_GRID_FONT, MakeGridFont, FreeGridFont},
    {SERVICE_TEXT_FONTS, MakeTextFonts, FreeTextFonts},
    {SERVICE_FADE, MakeFade, FreeFade},
    {SERVICE_DRAW25D, MakeDraw25D, FreeDraw25D},
    {SERVICE_SETTINGS, MakeSettings, FreeSettings},
    {SERVICE_CONTROLS, MakeControls, FreeControls},
    {SERVICE_DEVICES, MakeDevices, FreeDevices},
    {SERVICE_CLOCK, MakeClock, FreeClock},
};

static const size_t kServiceCount = sizeof(s_Services) / sizeof(s_Services[0]);

// The services made now (ServiceSet_e bits).
static uint32_t s_nMade = 0;

// ---- functions -------------------------------------------------------------------

uint32_t ServicesMade() { return s_nMade; }

void ServicesMake(uint32_t set)
{
    for (size_t i = 0; i < kServiceCount; i++) {
        const Service_t& service = s_Services[i];
        if (!(set & service.bit) || (s_nMade & service.bit)) continue;
        service.make();
        s_nMade |= service.bit;
    }
}

void ServicesOpenDevices(void* window)
{
    if (!g_pSound) return;
    g_nMixerOk = static_cast<uint32_t>(g_pMixer->openMix(window));
    g_nSoundResult = static_cast<int32_t>(g_pSound->openManager(window));
    g_nMusicResult = g_pMusic->openInterfaces(window);
    g_nIoOk = g_pIO->openInterface();
}

void ServicesFree(uint32_t set)
{
    for (size_t i = kServiceCount; i-- > 0;) {
        const Service_t& service = s_Services[i];
        if (!(set & service.bit) || !(s_nMade & service.bit)) continue;
        service.free();
        s_nMade &= ~service.bit;
    }
}
