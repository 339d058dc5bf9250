// PlatformKeys.cpp: the keyboard state table filled from the window's key
// events: per key whether it is down and how often it went down.
#include "PlatformKeys.h"

#include <SDL_keycode.h>   // checks that our key numbers are SDL's

#include <unordered_map>

// Our key numbers are SDL's keycodes.
static constexpr bool SameKey(int ours, int sdl) { return ours == sdl; }
static_assert(SameKey(QXP_KEY_RETURN, SDLK_RETURN) && SameKey(QXP_KEY_ESCAPE, SDLK_ESCAPE) &&
                  SameKey(QXP_KEY_SPACE, SDLK_SPACE) && SameKey(QXP_KEY_5, SDLK_5) &&
                  SameKey(QXP_KEY_9, SDLK_9) && SameKey(QXP_KEY_Q, SDLK_q) && SameKey(QXP_KEY_W, SDLK_w) &&
                  SameKey(QXP_KEY_X, SDLK_x) && SameKey(QXP_KEY_Z, SDLK_z) && SameKey(QXP_KEY_F2, SDLK_F2) &&
                  SameKey(QXP_KEY_F12, SDLK_F12) && SameKey(QXP_KEY_RIGHT, SDLK_RIGHT) &&
                  SameKey(QXP_KEY_LEFT, SDLK_LEFT),
              "key numbers must be SDL keycodes");
static_assert(SameKey(QXP_KEY_UP, SDLK_UP) && SameKey(QXP_KEY_DOWN, SDLK_DOWN) &&
                  SameKey(QXP_KEY_1, SDLK_1) && SameKey(QXP_KEY_2, SDLK_2) && SameKey(QXP_KEY_3, SDLK_3) &&
                  SameKey(QXP_KEY_4, SDLK_4) && SameKey(QXP_KEY_6, SDLK_6) && SameKey(QXP_KEY_7, SDLK_7) &&
                  SameKey(QXP_KEY_F1, SDLK_F1) && SameKey(QXP_KEY_F3, SDLK_F3) &&
                  SameKey(QXP_KEY_F4, SDLK_F4) && SameKey(QXP_KEY_F5, SDLK_F5),
              "game input key numbers must be SDL keycodes");

// ---- types -----------------------------------------------------------------

// One key's state.
struct KeyState_t {
    bool down = false;      // held now
    uint32_t presses = 0;   // up-to-down changes so far
};

// ---- globals ---------------------------------------------------------------

// Keys seen so far; grows only by the distinct keys of the keyboard.
static std::unordered_map<int, KeyState_t> s_keys;

// ---- functions -------------------------------------------------------------

// Folds upper-case letters onto the lower-case key.
static int FoldKey(int key)
{
    return (key >= 'A' && key <= 'Z') ? key - 'A' + 'a' : key;
}

void qxp_SetKeyDown(int key, bool down)
{
    KeyState_t& k = s_keys[FoldKey(key)];
    if (down && !k.down) k.presses++;
    k.down = down;
}

bool qxp_IsKeyDown(int key)
{
    auto it = s_keys.find(FoldKey(key));
    return it != s_keys.end() && it->second.down;
}

uint32_t qxp_KeyPressCount(int key)
{
    auto it = s_keys.find(FoldKey(key));
    return it == s_keys.end() ? 0 : it->second.presses;
}

void qxp_ReleaseAllKeys()
{
    for (auto& k : s_keys) k.second.down = false;
}
