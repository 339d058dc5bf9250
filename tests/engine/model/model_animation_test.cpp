// Node transforms at given frames: keyed linear, Bezier and TCB positions,
// slerped quaternions, scales, sampled tracks and one-frame sampling.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ChunkWriter.h"
#include "ModelTestKit.h"
#include "TempDir.h"
#include "qx3dModel.h"

namespace {

// Checks the matrix a node gets at a given frame by writing a small model file, loading it back
// and reading elements of the 16-float result. Each test passes Load a lambda that appends tracks
// to the writer after the mesh node, so the keys go through the real file format and loader. The
// tests then ask KeyedAt, SampledAt or OneFrameAt for node 0 at frames on, between and outside the
// keys. Expected numbers come from key values chosen so that the interpolation works out to round
// results.
class ModelAnimation : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        init_math();
    }
    // A model of one mesh node with the given local TM whose animation
    // chunks the caller adds through add.
    template <class F>
    void Load(TestModel& model, const std::vector<float>& tm, F add, std::vector<uint16_t> header = {})
    {
        // The order matters: scene and mesh are written first, then add appends its tracks, and
        // only then is the file saved. The model is loaded straight after the save, so a test can
        // build a second model under the same file name.
        ChunkWriter w;
        w.scene("S", header).mesh("Node").localTM(tm);
        add(w);
        ASSERT_TRUE(w.save("anim.QX3"));
        ASSERT_TRUE(model.LoadFile("anim.QX3"));
    }
};

// Tolerance for plain linear results; checks that go through a rotation use 1e-3, and the long-gap
// test uses 0.5 because its values are in the ten thousands.
const float kEps = 1e-4f;

// The translation of a matrix.
CQXVector Pos(const std::vector<float>& m)
{
    // Elements 12 to 14 hold the translation, as in OpenGL's column-major layout.
    return CQXVector(m[12], m[13], m[14]);
}

TEST_F(ModelAnimation, LinearPositionKeysDivideByTheGapPlusOne)
{
    TestModel model;
    Load(model, qxt_LocalTM(0, 0, 0), [](ChunkWriter& w) {
        w.animation("A").keys<POS_s>(0xA010, { { 0, 0, 0, 0 }, { 10, 11, 0, 0 } });
    });
    struct Case {
        uint32_t frame;
        float x;
    };
    // Between keys the fraction is elapsed frames over gap plus one, so frame 5 gives 11 * 5 / 11
    // = 5 and frame 9 gives 9. Frame 10 takes the key itself, hence the step from 9 to 11, and
    // frame 50 holds the last key.
    for (Case c : { Case{ 0, 0 }, Case{ 5, 5 }, Case{ 9, 9 }, Case{ 10, 11 }, Case{ 50, 11 } }) {
        SCOPED_TRACE(c.frame);
        EXPECT_NEAR(Pos(model.KeyedAt(0, c.frame)).x, c.x, kEps);
    }
}

TEST_F(ModelAnimation, LinearKeysBeforeTheFirstAndSingleKeys)
{
    TestModel model;
    Load(model, qxt_LocalTM(7, 7, 7), [](ChunkWriter& w) {
        w.animation("A").keys<POS_s>(0xA010, { { 4, 1, 2, 3 }, { 8, 5, 6, 7 } });
    });
    // Frame 2 lies before the first key at 4, so that key's position is used, not the static 7, 7,
    // 7.
    CQXVector p = Pos(model.KeyedAt(0, 2));
    EXPECT_NEAR(p.x, 1, kEps);
    EXPECT_NEAR(p.y, 2, kEps);
    EXPECT_NEAR(p.z, 3, kEps);

    TestModel one;
    Load(one, qxt_LocalTM(7, 7, 7), [](ChunkWriter& w) {
        w.animation("A").keys<POS_s>(0xA010, { { 4, 1, 2, 3 } });
    });
    // A lone key has no partner to blend with and holds at frames far past it.
    EXPECT_NEAR(Pos(one.KeyedAt(0, 100)).x, 1, kEps);
}

TEST_F(ModelAnimation, AKeyGapOf65535FramesDoesNotDivideByZero)
{
    TestModel model;
    Load(model, qxt_LocalTM(0, 0, 0), [](ChunkWriter& w) {
        // Gap plus one is 65536 here, which would wrap to 0 in 16 bits.
        w.animation("A").keys<POS_s>(0xA010, { { 0, 0, 0, 0 }, { 65535, 65536, 0, 0 } });
        w.keys<SCL_s>(0xA030, { { 0, 1, 1, 1 }, { 65535, 65537, 1, 1 } });
    });
    std::vector<float> m = model.KeyedAt(0, 32768);
    for (float v : m)
        ASSERT_TRUE(std::isfinite(v));
    // Halfway, 32768 / 65536 of the way: the position is 65536 * 0.5 = 32768 and the scale 1 +
    // 65536 * 0.5 = 32769.
    EXPECT_NEAR(m[12], 32768, 0.5);
    EXPECT_NEAR(m[0], 32769, 0.5);
}

TEST_F(ModelAnimation, BezierAndTcbPositionsAtAndOutsideTheirKeys)
{
    TestModel bezier;
    Load(bezier, qxt_LocalTM(0, 0, 0), [](ChunkWriter& w) {
        w.animation("A").keys<POS_BEZIER_s>(0xA011, { { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
                                                      { 10, 11, 0, 0, 0, 0, 0, 0, 0, 0 },
                                                      { 20, 11, 4, 0, 0, 0, 0, 0, 0, 0 } });
    });
    EXPECT_NEAR(Pos(bezier.KeyedAt(0, 20)).y, 4, kEps);
    EXPECT_NEAR(Pos(bezier.KeyedAt(0, 99)).y, 4, kEps);
    EXPECT_NEAR(Pos(bezier.KeyedAt(0, 0)).x, 0, kEps);
    // Without tangents the curve is the Hermite blend of the two keys.
    float u = 5.0f / 11.0f;
    // The weight of the second key in the Hermite blend. With u = 5/11 it is about 0.432, so x is
    // about 4.75 where a linear track would give 5.
    float h2 = 3 * u * u - 2 * u * u * u;
    EXPECT_NEAR(Pos(bezier.KeyedAt(0, 5)).x, 11 * h2, kEps);

    TestModel tcb;
    Load(tcb, qxt_LocalTM(0, 0, 0), [](ChunkWriter& w) {
        w.animation("A").keys<POS_TCB_s>(0xA012, { { 3, 1, 0, 0, 0, 0, 0 },
                                                   { 10, 2, 0, 0, 0, 0, 0 },
                                                   { 20, 3, 9, 0, 0, 0, 0 } });
    });
    // Frame 0 is before the first key at 3, so the first key's x of 1 holds.
    EXPECT_NEAR(Pos(tcb.KeyedAt(0, 0)).x, 1, kEps);
    EXPECT_NEAR(Pos(tcb.KeyedAt(0, 20)).y, 9, kEps);
    EXPECT_NEAR(Pos(tcb.KeyedAt(0, 10)).x, 2, kEps);
    CQXVector mid = Pos(tcb.KeyedAt(0, 15));
    // Only bounds are checked between the keys at 2 and 3; the upper one leaves room for the curve
    // to pass 3.
    EXPECT_GT(mid.x, 2);
    EXPECT_LT(mid.x, 3.5);
}

TEST_F(ModelAnimation, QuaternionKeysSlerpWithTheAxisNegated)
{
    // 90 degrees about z at frame 10; the file's axis turns the other way.
    const float s = std::sqrt(0.5f);
    TestModel model;
    Load(model, qxt_LocalTM(0, 0, 0), [&](ChunkWriter& w) {
        w.animation("A").keys<QUAT_s>(0xA020, { { 0, 0, 0, 0, 1 }, { 10, 0, 0, s, s } });
    });
    std::vector<float> half = model.KeyedAt(0, 5);
    // The angle is 45 degrees at frame 5, so rotation uses 5/10, without the plus one of the
    // linear tracks; 5/11 would give about 41 degrees and a cosine of 0.756. The minus sign in
    // element 1 shows the negated axis.
    EXPECT_NEAR(half[0], 0.70710678, 1e-3);
    EXPECT_NEAR(half[1], -0.70710678, 1e-3);
    std::vector<float> end = model.KeyedAt(0, 10);
    EXPECT_NEAR(end[0], 0, 1e-3);
    EXPECT_NEAR(end[1], -1, 1e-3);
}

TEST_F(ModelAnimation, RotationBeforeTheFirstKeyAndTheStaticRotation)
{
    // Keys from frame 4 on: frames 0 to 3 are not rotated, not even by the
    // static rotation.
    TestModel late;
    Load(late, qxt_LocalTM(0, 0, 0, 0, 0, 1, 90), [](ChunkWriter& w) {
        w.animation("A").keys<QUAT_s>(0xA020, { { 4, 0, 0, 1, 0 }, { 8, 0, 0, 1, 0 } });
    });
    // An unrotated matrix has 1 in element 0; the static 90 degrees would have put 0 there.
    for (uint32_t f = 0; f < 4; f++) {
        std::vector<float> m = late.KeyedAt(0, f);
        EXPECT_NEAR(m[0], 1, kEps);
        EXPECT_NEAR(m[1], 0, kEps);
    }
    EXPECT_NEAR(late.KeyedAt(0, 4)[0], -1, 1e-3);   // 180 degrees about z

    // Position keys only: the static rotation (90 about -z) still turns it.
    TestModel posOnly;
    Load(posOnly, qxt_LocalTM(0, 0, 0, 0, 0, 1, 90), [](ChunkWriter& w) {
        w.animation("A").keys<POS_s>(0xA010, { { 0, 1, 2, 3 } });
    });
    std::vector<float> m = posOnly.KeyedAt(0, 0);
    EXPECT_NEAR(m[0], 0, 1e-3);
    EXPECT_NEAR(m[1], -1, 1e-3);
    EXPECT_NEAR(m[12], 1, kEps);
}

TEST_F(ModelAnimation, ScaleKeysAndTheStaticScale)
{
    TestModel model;
    Load(model, qxt_LocalTM(0, 0, 0, 0, 0, 1, 0, 3, 3, 3), [](ChunkWriter& w) {
        w.animation("A").keys<SCL_s>(0xA030, { { 0, 1, 1, 1 }, { 10, 12, 1, 1 } });
    });
    // The scale track replaces the static scale of 3 instead of multiplying it: 1 + 11 * 5 / 11 =
    // 6, not 18.
    EXPECT_NEAR(model.KeyedAt(0, 5)[0], 1 + 11 * 5.0f / 11.0f, kEps);
    EXPECT_NEAR(model.KeyedAt(0, 10)[0], 12, kEps);

    TestModel none;
    Load(none, qxt_LocalTM(1, 2, 3, 0, 0, 1, 0, 3, 4, 5), [](ChunkWriter& w) {
        w.animation("A").keys<POS_s>(0xA010, { { 0, 1, 2, 3 } });
    });
    std::vector<float> m = none.KeyedAt(0, 0);
    // With no scale track the static scale stays, one factor on each diagonal element.
    EXPECT_NEAR(m[0], 3, kEps);
    EXPECT_NEAR(m[5], 4, kEps);
    EXPECT_NEAR(m[10], 5, kEps);
}

TEST_F(ModelAnimation, SampledScaleIsTheProductOfTheSamples)
{
    TestModel model;
    Load(model, qxt_LocalTM(0, 0, 0), [](ChunkWriter& w) {
        w.sampled("S").keys<SCL_s>(0xA230, { { 0, 2, 2, 2 }, { 1, 2, 2, 2 } });
        w.keys<POS_s>(0xA210, { { 0, 0, 0, 0 }, { 10, 11, 0, 0 } });
    });
    // Scale samples accumulate: frame 0 gives 2 and frame 1 gives 2 * 2 = 4. The sampled position
    // is interpolated like the keyed one, 11 * 5 / 11 = 5 at frame 5.
    EXPECT_NEAR(model.SampledAt(0, 0)[0], 2, kEps);
    EXPECT_NEAR(model.SampledAt(0, 1)[0], 4, kEps);
    EXPECT_NEAR(model.SampledAt(0, 5)[12], 5, kEps);
}

TEST_F(ModelAnimation, OneFrameSamplingIndexesByFrameAndHoldsTheLastSample)
{
    TestModel model;
    Load(
        model, qxt_LocalTM(0, 0, 0),
        [](ChunkWriter& w) {
            w.sampled("S").keys<POS_s>(0xA210, { { 0, 1, 0, 0 }, { 1, 2, 0, 0 }, { 2, 3, 0, 0 } });
            w.keys<SCL_s>(0xA230, { { 0, 1, 1, 1 }, { 1, 5, 1, 1 } });
        },
        { 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 });
    // Frame 1 picks the second entry of each track directly.
    EXPECT_NEAR(model.OneFrameAt(0, 1)[12], 2, kEps);
    EXPECT_NEAR(model.OneFrameAt(0, 1)[0], 5, kEps);
    // Past every track's samples: the last sample of each (and no read
    // past the arrays).
    std::vector<float> past = model.OneFrameAt(0, 70000);
    // The tracks have different lengths, three positions and two scales, so each must stop at its
    // own last entry.
    EXPECT_NEAR(past[12], 3, kEps);
    EXPECT_NEAR(past[0], 5, kEps);
}

}   // namespace
