// The keyboard state table the window fills from its key events.
#include "PlatformKeys.h"

#include <gtest/gtest.h>

TEST(KeyTable, RecordsDownUpAndEveryPress)
{
    // The table outlives a single test, so these first checks need a left key that nothing in the
    // process has pressed yet.
    EXPECT_FALSE(qxp_IsKeyDown(QXP_KEY_LEFT));
    EXPECT_EQ(qxp_KeyPressCount(QXP_KEY_LEFT), 0u);
    qxp_SetKeyDown(QXP_KEY_LEFT, true);
    EXPECT_TRUE(qxp_IsKeyDown(QXP_KEY_LEFT));
    EXPECT_FALSE(qxp_IsKeyDown(QXP_KEY_RIGHT));
    qxp_SetKeyDown(QXP_KEY_LEFT, true);   // auto-repeat
    EXPECT_EQ(qxp_KeyPressCount(QXP_KEY_LEFT), 1u);
    qxp_SetKeyDown(QXP_KEY_LEFT, false);
    EXPECT_FALSE(qxp_IsKeyDown(QXP_KEY_LEFT));
    qxp_SetKeyDown(QXP_KEY_LEFT, true);
    qxp_SetKeyDown(QXP_KEY_LEFT, false);
    // The second press began and ended between two looks at the table; the key reads as up, and
    // only the count shows it happened.
    EXPECT_EQ(qxp_KeyPressCount(QXP_KEY_LEFT), 2u);
    qxp_SetKeyDown(QXP_KEY_LEFT, false);   // a stray key-up
    EXPECT_EQ(qxp_KeyPressCount(QXP_KEY_LEFT), 2u);
}

TEST(KeyTable, LettersIgnoreCaseAndReleaseAllLetsEveryKeyUp)
{
    qxp_SetKeyDown('Z', true);
    EXPECT_TRUE(qxp_IsKeyDown(QXP_KEY_Z));
    qxp_SetKeyDown(QXP_KEY_Z, true);
    EXPECT_EQ(qxp_KeyPressCount('z'), 1u);
    qxp_SetKeyDown(QXP_KEY_F2, true);
    qxp_ReleaseAllKeys();
    EXPECT_FALSE(qxp_IsKeyDown(QXP_KEY_Z));
    EXPECT_FALSE(qxp_IsKeyDown(QXP_KEY_F2));
    // Releasing all keys clears their down state but keeps the counts, so the next F2 press is a
    // new one and moves its count from 1 to 2.
    EXPECT_EQ(qxp_KeyPressCount(QXP_KEY_F2), 1u);
    qxp_SetKeyDown(QXP_KEY_F2, true);
    EXPECT_EQ(qxp_KeyPressCount(QXP_KEY_F2), 2u);
}
