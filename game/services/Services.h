// Services.h: the game program's shared objects, made, owned and deleted in
// one place.
//
// The settings store, the engine's texture cache, fonts, fade and overlay
// cameras, the movement, object and placement controls, the sound, music
// and mixer objects, the I/O board and the frame clock are each one object
// of the whole process. Code reaches them through the global pointers
// below; only this module makes and deletes them.
//
// The program makes them in stages, at the moments its start-up reaches
// each one: the engine objects once the window's GL context is current,
// then the settings, the controls with the game flow, the devices, and the
// frame clock last. One table in Services.cpp holds a row a service (its
// bit, how it is made and how it is deleted): ServicesMake makes a set in
// the table's order and ServicesFree deletes one in the reverse order, so
// the texture cache (which deletes every texture registered in it) and the
// engine itself go after everything drawn with them. The shutdown frees
// the program's sets in its own stages. Tests, benchmarks and tools make
// the objects they need with the same two calls.
#ifndef DORVANE_SERVICES_H
#define DORVANE_SERVICES_H

#include "FrameClock.h"   // FrameClock_t, read through g_pFrameTimer

#include <cstdint>

class CGameConfig;
class CQXTextureData;
class CQXFont;
class CQXFontEx;
class CQXEffFade;
class CQXEffDraw25D;
class CQXEffDraw3D;
class CQXModelControl;
class CQXObjControl;
class CQXOptControl;
class Mirolt;
class Lumeth;
class Dashen;
class Sarrik;

// ---- the objects -------------------------------------------------------------

// Which objects to make or delete, a bit each. The bits are in the order
// the objects are made (the table's order).
enum ServiceSet_e {
    SERVICE_GL = 0x001,           // the engine's GL defaults and extension entry points, lighting off
    SERVICE_MATHS = 0x002,        // the engine's maths tables
    SERVICE_TEXTURES = 0x004,     // g_pTextureData
    SERVICE_GRID_FONT = 0x008,    // g_pFont
    SERVICE_TEXT_FONTS = 0x010,   // g_pFontText, g_pFontNum, g_pFontDigit
    SERVICE_FADE = 0x020,         // g_pFade
    SERVICE_DRAW25D = 0x040,      // g_pDraw25D
    SERVICE_SETTINGS = 0x080,     // g_pConfig, which loads "x.cfg"
    SERVICE_CONTROLS = 0x100,     // g_pModelControl, g_pDraw3D, g_pObjControl, g_pOptControl
    SERVICE_DEVICES = 0x200,      // g_pMixer, g_pSound, g_pMusic, g_pIO (made, not opened)
    SERVICE_CLOCK = 0x400,        // g_pFrameTimer, started

    // What the engine's start-up makes once the GL context is current.
    SERVICES_ENGINE = SERVICE_GL | SERVICE_MATHS | SERVICE_TEXTURES | SERVICE_GRID_FONT | SERVICE_TEXT_FONTS |
                      SERVICE_FADE | SERVICE_DRAW25D,
    SERVICES_ALL = 0x7FF
};

extern CGameConfig* g_pConfig;             // the settings store
extern CQXTextureData* g_pTextureData;     // the texture cache every model and map is given
extern CQXFont* g_pFont;                   // the grid font of the boot screens and the test mode
extern CQXFontEx* g_pFontText;             // texture font of letters, digits and signs
extern CQXFontEx* g_pFontNum;              // outlined texture font of digits
extern CQXFontEx* g_pFontDigit;            // small texture font of digits
extern CQXEffFade* g_pFade;                // the one fade of every screen
extern CQXEffDraw25D* g_pDraw25D;          // the 2.5D overlay camera
extern CQXModelControl* g_pModelControl;   // the rider's movement, collision and chase camera
extern CQXEffDraw3D* g_pDraw3D;            // the screen-picture camera of every screen and the HUD
extern CQXObjControl* g_pObjControl;       // headings towards a point for cars, people and props
extern CQXOptControl* g_pOptControl;       // the rider against one placed object
extern Mirolt* g_pMixer;                   // the mixer volumes
extern Lumeth* g_pSound;                   // the sound effects
extern Dashen* g_pMusic;                   // the music clips
extern Sarrik* g_pIO;                      // the I/O board
extern FrameClock_t* g_pFrameTimer;        // the frame clock

// The answers of the devices' opening, for the system check.
extern uint32_t g_nMixerOk;      // Mirolt::openMix's answer
extern int32_t g_nSoundResult;   // Lumeth::openManager's answer (0 success)
extern int32_t g_nMusicResult;   // Dashen::openInterfaces's answer (0 success)
extern int32_t g_nIoOk;          // Sarrik::openInterface's answer (non-zero: board ready)

// ---- functions -------------------------------------------------------------------

// Makes the objects of set (ServiceSet_e bits) that are not made yet, in
// the order of the bits.
void ServicesMake(uint32_t set);

// Opens the devices, in order: the mixer, the sound library and the music
// library with the window, then the I/O board; each answer is kept for the
// system check, and a failure stops nothing.
void ServicesOpenDevices(void* window);

// Deletes the objects of set that are made, in the reverse of the order
// they are made in, each pointer cleared.
void ServicesFree(uint32_t set = SERVICES_ALL);

// The objects made now (ServiceSet_e bits).
uint32_t ServicesMade();

#endif
