// ModelControlTestKit.h: what the movement-control tests share: a small
// city loaded as a scene map with its visibility file, a movement control
// bound to it and started as the start-camera set-up does, and the play
// frame's two moves.
//
// The control's jump, ground and camera memory is process-wide and no
// reset clears it. The fixture lets the shared camera pull out again
// before each case (as a fresh process has it: nothing pulled in); a case
// that needs the ground memory in a known state makes it with a probe of
// its own.
#ifndef QX_TEST_MODEL_CONTROL_TEST_KIT_H
#define QX_TEST_MODEL_CONTROL_TEST_KIT_H

#include <cmath>
#include <vector>

#include "SceneMapTestKit.h"

// One visibility record: the way node and its collision list.
inline qxt_BinRecord qxt_WayRecord(int32_t way, std::vector<int32_t> collision = {})
{
    qxt_BinRecord r;
    r.way = way;
    r.lists[5] = collision;
    return r;
}

// The forward direction of a heading: away from the arm (-sin, cos).
inline CQXVector qxt_Forward(float heading)
{
    const double a = heading * 3.14159265358979323846 / 180.0;
    return CQXVector((float)std::sin(a), (float)-std::cos(a), 0.0f);
}

class ModelControlTest : public SceneMapTest {
protected:
    void SetUp() override
    {
        SceneMapTest::SetUp();
        if (HasFatalFailure())
            return;
        ReleaseSharedPull();
    }

    // Turns a control on an open way until the pull fraction that every
    // control shares is back at 0 (it lets out 0.021 of the arm a frame).
    void ReleaseSharedPull()
    {
        TestSceneMap m;
        MapWriter w;
        w.way(1, -100, -100, 100, 100, 0);
        LoadCity(m, w, { qxt_WayRecord(0) });
        // Bound and placed without a ground probe: the turns below touch
        // the camera memory alone.
        CQXModelControl c;
        c.Initialize(&m);
        c.SetTargetLength(30);
        CQXVector eye(0, 30, 0), target(0, 0, 0);
        c.Set(eye, target);
        float heading = 0.0f;
        for (int frame = 0; frame < 60; frame++)
            c.Move(1, 0.0f, &heading, 1);
        EXPECT_VEC_NEAR(c.GetCameraCollisionInfo(), 0, 0, 0, 0);
    }

    // Saves the city and its visibility file, loads both and sets the rear
    // box around the origin (where the writer's nodes stand).
    void LoadCity(TestSceneMap& m, MapWriter& w, const std::vector<qxt_BinRecord>& records)
    {
        ASSERT_TRUE(qxt_WriteFile("gl/map/city.bin", qxt_BinFile({}, records)));
        Load(m, w, 1);
        ASSERT_EQ(m.GetIsMspFile(), 1);
        Frame(m, CQXVector(0, 0, 0));
    }

    // The scene map's per-frame input as the play frame gives it, centred on p.
    void Frame(TestSceneMap& m, CQXVector p)
    {
        m_player = p;
        m_eye = p + CQXVector(0, -30, 10);
        m_update.cameraPos = &m_eye;
        m_update.cameraTarget = &m_player;
        m_update.playerPos = &m_player;
        m_update.ahead = 1200.0f;
        m_update.side = 500.0f;
        m_update.behind = 250.0f;
        m_update.flag = 0;
        m.SetUpdate(&m_update);
    }

    // Binds the control, places the target at p with the level arm of the
    // heading and the arm length, and drops it onto the ground, which also
    // records the way under it (as the start camera does). The game's box.
    void Start(CQXModelControl& c, TestSceneMap& m, CQXVector p, float heading,
               unsigned int arm = 30)
    {
        c.Initialize(&m);
        c.SetTargetLength(arm);
        c.SetColCheckRange(0.5f, 0.5f, 0.5f);
        CQXVector eye(-dsin(heading) * arm, dcos(heading) * arm, 0.0f);
        c.Set(eye, p);
        c.GetHeightCamera(p, 0);
        c.Set(eye, p);
        c.SetTarget_Clear(p);
    }

    // The play frame's two moves: turn the arm, then move.
    void Step(CQXModelControl& c, float speed, float heading)
    {
        c.Move(1, speed, &heading, 1);
        c.Move(0, speed, &heading, 1);
    }

    MAP_UPDATA_t m_update;
    CQXVector m_player;
    CQXVector m_eye;
};

#endif
