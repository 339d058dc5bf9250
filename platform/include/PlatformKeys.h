// PlatformKeys.h: the keyboard state table.
//
// The window turns its key events into this table (SDL_PushEvent does not
// update SDL's own keyboard state, so the table is ours); readers such as
// the I/O board stand-in poll it once per frame. Key codes are SDL
// keycodes: the window passes a key event's keysym.sym unchanged. The few
// keys the game names are given below with SDL's values, so code outside
// the platform layer never needs SDL's headers.
#ifndef QX_PLATFORM_KEYS_H
#define QX_PLATFORM_KEYS_H

#include <cstdint>

// Keycodes of the keys the game uses (letters and digits are their
// lower-case ASCII codes; other keys are 0x40000000 + the key's scancode).
enum {
    QXP_KEY_RETURN = 13,
    QXP_KEY_ESCAPE = 27,
    QXP_KEY_SPACE = 32,
    QXP_KEY_5 = '5',
    QXP_KEY_9 = '9',
    QXP_KEY_Q = 'q',
    QXP_KEY_W = 'w',
    QXP_KEY_X = 'x',
    QXP_KEY_Z = 'z',
    QXP_KEY_F2 = 0x4000003B,
    QXP_KEY_F12 = 0x40000045,
    QXP_KEY_RIGHT = 0x4000004F,
    QXP_KEY_LEFT = 0x40000050,
    // The keyboard game input's keys: cursor up and down, digits 1 to 7
    // and F1 to F5 (F2, 5, left and right are above).
    QXP_KEY_DOWN = 0x40000051,
    QXP_KEY_UP = 0x40000052,
    QXP_KEY_1 = '1',
    QXP_KEY_2 = '2',
    QXP_KEY_3 = '3',
    QXP_KEY_4 = '4',
    QXP_KEY_6 = '6',
    QXP_KEY_7 = '7',
    QXP_KEY_F1 = 0x4000003A,
    QXP_KEY_F3 = 0x4000003C,
    QXP_KEY_F4 = 0x4000003D,
    QXP_KEY_F5 = 0x4000003E
};

// Records a key going down or up. A repeated "down" of a key already down
// (keyboard auto-repeat) changes nothing. Upper-case letters count as the
// lower-case key.
void qxp_SetKeyDown(int key, bool down);

// True while the key is down.
bool qxp_IsKeyDown(int key);

// How many times the key has gone down since the program started. A reader
// that polls once per frame compares it with its last reading, so a tap
// that went down and up between two polls is still seen.
uint32_t qxp_KeyPressCount(int key);

// Lets every key up (the window lost the focus and will see no key-ups).
void qxp_ReleaseAllKeys();

#endif
