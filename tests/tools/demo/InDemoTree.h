// InDemoTree.h: a fixture that works inside the demonstration tree the
// build wrote, as the game does from its working directory, and goes back
// to where it was afterwards.
#ifndef QX_TEST_IN_DEMO_TREE_H
#define QX_TEST_IN_DEMO_TREE_H

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>

class InDemoTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(getcwd(m_cwd, sizeof m_cwd), nullptr);
        ASSERT_EQ(chdir(QX_DEMO_TREE), 0) << QX_DEMO_TREE;
    }
    void TearDown() override { ASSERT_EQ(chdir(m_cwd), 0); }

    char m_cwd[PATH_MAX] = {};
};

#endif
