// Keyboard game input: the held and newly pressed words over the platform's
// key table, the key lock and the word shared by all objects. Each case
// starts and ends with every key up and the shared word sampled empty, so
// the cases also hold when several run in one process.
#include "qxGameUtils.h"

#include "PlatformKeys.h"

#include <gtest/gtest.h>

namespace {

// Every key of the table with its bit.
struct KeyBit {
    int key;
    uint16_t bit;
};
const KeyBit kKeys[] = {
    { QXP_KEY_UP, 0x0001 }, { QXP_KEY_DOWN, 0x0002 }, { QXP_KEY_LEFT, 0x0004 }, { QXP_KEY_RIGHT, 0x0008 }, { QXP_KEY_1, 0x0010 }, { QXP_KEY_2, 0x0020 }, { QXP_KEY_3, 0x0040 }, { QXP_KEY_4, 0x0080 }, { QXP_KEY_5, 0x0100 }, { QXP_KEY_6, 0x0200 }, { QXP_KEY_7, 0x0400 }, { QXP_KEY_F1, 0x0800 }, { QXP_KEY_F2, 0x1000 }, { QXP_KEY_F3, 0x2000 }, { QXP_KEY_F4, 0x4000 }, { QXP_KEY_F5, 0x8000 }
};

// Every key up, and the word shared by all objects sampled with none held.
void AllKeysUp()
{
    qxp_ReleaseAllKeys();
    CQXGameIO clear;
    clear.KeyInput();
}

class GameIO : public ::testing::Test {
protected:
    void SetUp() override { AllKeysUp(); }
    void TearDown() override { AllKeysUp(); }
};

}   // namespace

TEST_F(GameIO, EachKeyHasItsBit)
{
    CQXGameIO io;
    for (const KeyBit& k : kKeys) {
        qxp_SetKeyDown(k.key, true);
        io.KeyInput();
        EXPECT_EQ(io.GetPressKey(), k.bit) << std::hex << k.key;
        EXPECT_EQ(io.GetPressKeyStroke(), k.bit) << std::hex << k.key;
        qxp_SetKeyDown(k.key, false);
    }
    io.KeyInput();
    EXPECT_EQ(io.GetPressKey(), 0);
    EXPECT_EQ(io.GetPressKeyStroke(), 0);
}

TEST_F(GameIO, KeysOutsideTheTableAreNotSeen)
{
    CQXGameIO io;
    for (int key : { int(QXP_KEY_9), int('8'), int(QXP_KEY_Q), int(QXP_KEY_SPACE), int(QXP_KEY_F12),
                     0x4000003F /* F6 */ })
        qxp_SetKeyDown(key, true);
    io.KeyInput();
    EXPECT_EQ(io.GetPressKey(), 0);
    EXPECT_EQ(io.GetPressKeyStroke(), 0);
}

TEST_F(GameIO, WordsStartAtZeroWithTheLockOff)
{
    CQXGameIO io;
    EXPECT_EQ(io.m_iKeyLock, 0);
    EXPECT_EQ(io.GetPressKey(), 0);
    EXPECT_EQ(io.GetPressKeyStroke(), 0);
}

TEST_F(GameIO, HeldKeyIsNewOnlyOnTheFirstSampling)
{
    CQXGameIO io;
    qxp_SetKeyDown(QXP_KEY_UP, true);
    io.KeyInput();
    EXPECT_EQ(io.GetPressKey(), 0x0001);
    EXPECT_EQ(io.GetPressKeyStroke(), 0x0001);
    io.KeyInput();
    EXPECT_EQ(io.GetPressKey(), 0x0001);
    EXPECT_EQ(io.GetPressKeyStroke(), 0x0000);

    // A second key joins: only it is new; letting go is no stroke.
    qxp_SetKeyDown(QXP_KEY_F5, true);
    io.KeyInput();
    EXPECT_EQ(io.GetPressKey(), 0x8001);
    EXPECT_EQ(io.GetPressKeyStroke(), 0x8000);
    qxp_SetKeyDown(QXP_KEY_UP, false);
    io.KeyInput();
    EXPECT_EQ(io.GetPressKey(), 0x8000);
    EXPECT_EQ(io.GetPressKeyStroke(), 0x0000);

    // Released and pressed again: new again.
    qxp_SetKeyDown(QXP_KEY_UP, true);
    io.KeyInput();
    EXPECT_EQ(io.GetPressKey(), 0x8001);
    EXPECT_EQ(io.GetPressKeyStroke(), 0x0001);
}

TEST_F(GameIO, KeyLockFreezesBothWords)
{
    CQXGameIO io;
    qxp_SetKeyDown(QXP_KEY_LEFT, true);
    io.KeyInput();
    io.SetKeyLock(1);
    qxp_SetKeyDown(QXP_KEY_LEFT, false);
    qxp_SetKeyDown(QXP_KEY_3, true);
    for (int i = 0; i < 3; ++i) {
        io.KeyInput();
        EXPECT_EQ(io.GetPressKey(), 0x0004);
        EXPECT_EQ(io.GetPressKeyStroke(), 0x0004);
    }
    // Only 1 locks; the locked calls did not move the shared word either.
    io.SetKeyLock(2);
    io.KeyInput();
    EXPECT_EQ(io.GetPressKey(), 0x0040);
    EXPECT_EQ(io.GetPressKeyStroke(), 0x0040);
    io.SetKeyLock(0);
    io.KeyInput();
    EXPECT_EQ(io.GetPressKey(), 0x0040);
    EXPECT_EQ(io.GetPressKeyStroke(), 0x0000);
}

TEST_F(GameIO, ObjectsShareTheLastSampledWord)
{
    CQXGameIO first, second;
    qxp_SetKeyDown(QXP_KEY_2, true);
    first.KeyInput();
    EXPECT_EQ(first.GetPressKeyStroke(), 0x0020);
    second.KeyInput();
    EXPECT_EQ(second.GetPressKey(), 0x0020);
    EXPECT_EQ(second.GetPressKeyStroke(), 0x0000);   // the first already reported it
    EXPECT_EQ(first.GetPressKeyStroke(), 0x0020);    // each object keeps its own words

    // A key let go and pressed again between the two objects' samplings.
    qxp_SetKeyDown(QXP_KEY_2, false);
    first.KeyInput();
    qxp_SetKeyDown(QXP_KEY_2, true);
    second.KeyInput();
    EXPECT_EQ(second.GetPressKeyStroke(), 0x0020);
}

TEST_F(GameIO, AKeyLeftHeldBeforeTheSetUpIsNotSeen)
{
    // The set-up let every key up: nothing is held or new, and a key
    // pressed now is new at its first sampling whatever ran before.
    CQXGameIO io;
    for (const KeyBit& k : kKeys) EXPECT_FALSE(qxp_IsKeyDown(k.key)) << std::hex << k.key;
    io.KeyInput();
    EXPECT_EQ(io.GetPressKey(), 0);
    EXPECT_EQ(io.GetPressKeyStroke(), 0);
    qxp_SetKeyDown(QXP_KEY_2, true);
    io.KeyInput();
    EXPECT_EQ(io.GetPressKeyStroke(), 0x0020);
}
