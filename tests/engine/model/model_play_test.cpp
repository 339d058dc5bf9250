// The six play modes of DrawProcess over time, and the motion table.
#include <gtest/gtest.h>

#include <vector>

#include "qx3dModel.h"

namespace {

// One call of DrawProcess: the time given, the frame and answer expected.
struct Step {
    // Passed to DrawProcess as it stands, not as a difference from the step before.
    unsigned long t;
    uint32_t frame;
    short answer;
};

// Runs the steps on a model set to the range and mode.
void RunSteps(short start, short end, _MODEL_FRAME_ mode, const std::vector<Step>& steps)
{
    // One model serves all the steps, so each builds on the run state left by those before it;
    // reordering them changes the results.
    CQXModel model;
    model.Set(start, end, 0, mode);
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "mode " << mode << " t " << s.t);
        short answer = model.DrawProcess(s.t);
        EXPECT_EQ(model.m_uiCurFrame, s.frame);
        EXPECT_EQ(answer, s.answer);
    }
}

TEST(ModelPlay, LoopForwardWrapsAndTogglesTheDirection)
{
    CQXModel model;
    model.Set(10, 20, 0, QX_FRAME_LOOP);
    // The range is 10 frames long, so t = 9 gives 10 + 9 = 19 and t = 10 wraps to the start,
    // answering 0 for that call only.
    const Step steps[] = { { 0, 10, 1 }, { 5, 15, 1 }, { 9, 19, 1 }, { 10, 10, 0 }, { 12, 12, 1 } };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.t);
        EXPECT_EQ(model.DrawProcess(s.t), s.answer);
        EXPECT_EQ(model.m_uiCurFrame, s.frame);
        if (s.t == 10) {
            EXPECT_EQ(model.m_usDirection, 0);
        }
    }
}

TEST(ModelPlay, LoopBackwardRestartsEachRun)
{
    // The run starts at its first call: 104 gives 10 - (104 - 100) = 6. Time 111 is past the
    // length and answers 0; the next run counts from 112, so 115 gives 10 - 3 = 7.
    RunSteps(0, 10, QX_FRAME_LOOP_BACK,
             { { 100, 10, 1 }, { 104, 6, 1 }, { 110, 0, 1 }, { 111, 10, 0 }, { 112, 10, 1 }, { 115, 7, 1 } });
}

TEST(ModelPlay, PingPongGoesBackAfterEachWrap)
{
    // Time 13 lies 3 into the backward pass, 10 - 3 = 7. Time 21 is 1 into the next forward pass,
    // so the frame is 1 and the turn answers 0.
    RunSteps(0, 10, QX_FRAME_PINGPONG,
             { { 0, 0, 1 }, { 4, 4, 1 }, { 9, 9, 1 }, { 10, 10, 0 }, { 13, 7, 1 }, { 19, 1, 1 }, { 21, 1, 0 } });
}

TEST(ModelPlay, OnceForwardStopsAtTheEnd)
{
    // The end frame itself still answers 1 at 210; only 211, past the length of 10, answers 0.
    RunSteps(5, 15, QX_FRAME_ONCE, { { 200, 5, 1 }, { 205, 10, 1 }, { 210, 15, 1 }, { 211, 15, 0 }, { 999, 15, 0 } });
}

TEST(ModelPlay, OnceBackwardStopsAtTheStart)
{
    RunSteps(0, 30, QX_FRAME_ONCE_BACK,
             { { 1000, 30, 1 }, { 1010, 20, 1 }, { 1030, 0, 1 }, { 1031, 0, 0 }, { 1500, 0, 0 }, { 90000, 0, 0 } });
}

TEST(ModelPlay, ForwardThenBackOnceReportsTheTurnAsRunning)
{
    // The way back counts from the call after the turn: 66 gives 10 - (66 - 62) = 6, and 72
    // reaches 0.
    RunSteps(0, 10, QX_FRAME_ONCE_PINGPONG,
             { { 50, 0, 1 }, { 55, 5, 1 }, { 60, 10, 1 }, { 61, 10, 1 },   // the turn
               { 62, 10, 1 },
               { 66, 6, 1 },
               { 72, 0, 1 },
               { 73, 0, 0 },
               { 200, 0, 0 } });
}

TEST(ModelPlay, AnEmptyRangeAnswersTheStartInEveryMode)
{
    for (uint32_t mode = 0; mode <= 5; mode++) {
        SCOPED_TRACE(mode);
        CQXModel model;
        model.Set(7, 7, 0, (_MODEL_FRAME_)mode);
        EXPECT_EQ(model.DrawProcess(123), 0);
        EXPECT_EQ(model.m_uiCurFrame, 7u);
    }
}

TEST(ModelPlay, AnUnknownModeChangesNothing)
{
    CQXModel model;
    model.Set(0, 10, 0, (_MODEL_FRAME_)6);
    // Neither the start frame 0 nor the time 5, so a write to the frame would show.
    model.m_uiCurFrame = 3;
    EXPECT_EQ(model.DrawProcess(5), 1);
    EXPECT_EQ(model.m_uiCurFrame, 3u);
}

TEST(ModelPlay, SetStartsAFreshRunAndWritingTheModeDoesNot)
{
    CQXModel model;
    model.Set(0, 10, 0, QX_FRAME_ONCE);
    model.DrawProcess(100);
    EXPECT_EQ(model.m_usRestart, 0);
    // Writing the field leaves the saved start time alone: 103 gives 10 - 3 = 7, where a fresh run
    // would show 10.
    model.m_eFrameMode = QX_FRAME_ONCE_BACK;
    model.DrawProcess(103);   // the run of t = 100 goes on
    EXPECT_EQ(model.m_uiCurFrame, 7u);
    model.Set(0, 10, 2, QX_FRAME_ONCE_BACK);
    EXPECT_EQ(model.m_usRestart, 1);
    EXPECT_EQ(model.m_usDirection, 1);
    EXPECT_EQ(model.m_uiSaveTime, 0u);
    // The length is end minus start; the step of 2 does not divide it.
    EXPECT_EQ(model.m_uiLength, 10u);
    short s, e, step;
    _MODEL_FRAME_ mode;
    model.Get(s, e, step, mode);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 10);
    EXPECT_EQ(step, 2);
    EXPECT_EQ(mode, QX_FRAME_ONCE_BACK);
}

TEST(ModelPlay, TheMotionTablePlaysItsEntries)
{
    CQXModel model;
    // There is no table yet, so even entry 0 is refused.
    EXPECT_EQ(model.SetMotionPlay(0), 0);
    EXPECT_EQ(model.SetMotionInit(2), 1);
    EXPECT_EQ(model.m_usMotionNum, 2);
    EXPECT_EQ(model.SetMotionData(0, 10, 20, QX_FRAME_LOOP), 1);
    EXPECT_EQ(model.SetMotionData(1, 30, 0xFFFF, QX_FRAME_ONCE), 1);
    EXPECT_EQ(model.SetMotionData(2, 1, 2, QX_FRAME_LOOP), 0);

    model.Set(1, 2, 3, QX_FRAME_PINGPONG);
    EXPECT_EQ(model.SetMotionPlay(2), 0);   // past the table: the range stays
    short s, e, step;
    _MODEL_FRAME_ mode;
    model.Get(s, e, step, mode);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(e, 2);
    EXPECT_EQ(mode, QX_FRAME_PINGPONG);

    EXPECT_EQ(model.SetMotionPlay(1), 1);
    model.Get(s, e, step, mode);
    EXPECT_EQ(s, 30);
    EXPECT_EQ(e, -1);   // the frames are taken as signed
    // Playing an entry also resets the step, which Set had made 3.
    EXPECT_EQ(step, 0);
    EXPECT_EQ(mode, QX_FRAME_ONCE);

    // A forward loop takes the time modulo the length, so 25 gives 10 + 25 % 10 = 15 even on the
    // first call.
    EXPECT_EQ(model.SetMotionPlay(0), 1);
    EXPECT_EQ(model.DrawProcess(25), 1);
    EXPECT_EQ(model.m_uiCurFrame, 15u);

    // A new table replaces the old one.
    EXPECT_EQ(model.SetMotionInit(1), 1);
    // Entry 1 fitted the table of two but lies past the table of one.
    EXPECT_EQ(model.SetMotionData(1, 0, 0, QX_FRAME_LOOP), 0);
}

}   // namespace
