// QXGameIO.cpp: the keyboard game input over the platform's key table.
//
// The keys are read from the platform layer's keyboard state (filled from
// the window's key events), the stand-in for polling the system's
// asynchronous key state.
#include "QXGameIO.h"

#include "PlatformKeys.h"   // qxp_IsKeyDown and the key numbers

// ---- globals -------------------------------------------------------------

// The key of each bit, bit 0 first.
static const int s_keyOfBit[16] = {
    QXP_KEY_UP, QXP_KEY_DOWN, QXP_KEY_LEFT, QXP_KEY_RIGHT,
    QXP_KEY_1, QXP_KEY_2, QXP_KEY_3, QXP_KEY_4, QXP_KEY_5, QXP_KEY_6, QXP_KEY_7,
    QXP_KEY_F1, QXP_KEY_F2, QXP_KEY_F3, QXP_KEY_F4, QXP_KEY_F5};

// The held word of the last sampling of any object.
static uint16_t s_wPrevPressKey = 0;

// ---- functions -----------------------------------------------------------

CQXGameIO::CQXGameIO() : m_wPressKey(0), m_wPressKeyStroke(0), m_iKeyLock(0) {}

CQXGameIO::~CQXGameIO() {}

void CQXGameIO::KeyInput()
{
    if (m_iKeyLock == 1) return;
    uint16_t press = 0;
    for (int bit = 0; bit < 16; ++bit)
        if (qxp_IsKeyDown(s_keyOfBit[bit])) press = static_cast<uint16_t>(press | (1u << bit));
    const uint16_t stroke = static_cast<uint16_t>((s_wPrevPressKey ^ press) & press);
    s_wPrevPressKey = press;
    m_wPressKey = press;
    m_wPressKeyStroke = stroke;
}

void CQXGameIO::SetKeyLock(int lock) { m_iKeyLock = lock; }

uint16_t CQXGameIO::GetPressKey() { return m_wPressKey; }

uint16_t CQXGameIO::GetPressKeyStroke() { return m_wPressKeyStroke; }
