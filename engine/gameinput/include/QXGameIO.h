// QXGameIO.h: sixteen keys of the PC keyboard as game input.
//
// Each KeyInput samples the keys once into a 16-bit word of the keys held
// and a word of the keys newly pressed since the last sampling. The last
// sampled word is shared by every CQXGameIO, so "newly pressed" is relative
// to the last call of any object. Run on the game loop's thread.
//
// Key bits of both words:
//   0 cursor up, 1 cursor down, 2 cursor left, 3 cursor right,
//   4 to 10 digit keys 1 to 7 (bit 3 + n for digit n),
//   11 to 15 function keys F1 to F5 (bit 10 + n for Fn).
#ifndef QX_GAMEIO_H
#define QX_GAMEIO_H

#include <cstdint>

class CQXGameIO {
public:
    // Key lock 0; both words 0 until the first sampling.
    CQXGameIO();
    ~CQXGameIO();

    // Samples the keys unless the key lock is 1.
    void KeyInput();
    // 1 freezes both words (KeyInput does nothing); other values sample.
    void SetKeyLock(int lock);
    // The keys held at the last sampling.
    uint16_t GetPressKey();
    // The keys that went down at the last sampling.
    uint16_t GetPressKeyStroke();

    uint16_t m_wPressKey;         // keys held
    uint16_t m_wPressKeyStroke;   // keys newly pressed
    int m_iKeyLock;               // 1: sampling frozen
};

#endif
