// SceneMapTestKit.h: what the scene-map tests share: a scene map whose
// protected members the tests reach, and a fixture that loads a small city
// from disk on the real GL context.
#ifndef QX_TEST_SCENE_MAP_TEST_KIT_H
#define QX_TEST_SCENE_MAP_TEST_KIT_H

#include <cmath>
#include <string>

#include "GLContext.h"
#include "MapWriter.h"
#include "QXMath.h"
#include "SceneMapWriter.h"
#include "qx3dMap.h"

// A CQXSceneMap with its protected members opened to the tests.
class TestSceneMap : public CQXSceneMap {
public:
    using CQXRenderMap::GenObjDspList;
    using CQXRenderMap::GetIsCollisionHiddenPlane;
    using CQXRenderMap::GetIsCollisionPlane;
    using CQXRenderMap::GetMaxFaceFerNode;
    using CQXRenderMap::GetPAR_IndexName;
    using CQXRenderMap::GetTagIs_CPH2Side;
    using CQXRenderMap::GetTagIs_JMP;
    using CQXRenderMap::GetTagIs_LOD;
    using CQXRenderMap::GetTagIs_UP;
    using CQXRenderMap::GetTagIsGroup;
    using CQXRenderMap::GetTagIsParentDummy;
    using CQXRenderMap::GetTagNumber;
    using CQXRenderMap::GetWAY_Number;
    using CQXSceneMap::CollisionCheck;
    using CQXSceneMap::GetCurrentMspRecord;
    using CQXSceneMap::GetStartCamera;
    using CQXSceneMap::GetStartCameraArm;
    using CQXSceneMap::SetPlayerPos;

    CNodeObject* Node(size_t i) { return (*m_pNodeList)[i]; }
    CMesh* Mesh(size_t i) { return static_cast<CMesh*>(Node(i)); }
    // Index of the first node of that name (-1 when none has it).
    int Find(const std::string& name)
    {
        for (size_t i = 0; i < m_pNodeList->size(); i++)
            if (Node(i)->m_pNodeName != nullptr && name == Node(i)->m_pNodeName)
                return (int)i;
        return -1;
    }
};

// A fresh working directory and GL context; the maths tables filled.
class SceneMapTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        init_math();
    }

    // Saves the map as gl/map/<name>.map, loads it and runs Init.
    void Load(TestSceneMap& map, MapWriter& writer, int withVisibility = 0,
              const std::string& name = "city")
    {
        const std::string path = "gl/map/" + name + ".map";
        ASSERT_TRUE(writer.save(path));
        ASSERT_TRUE(map.LoadFile(path.c_str()));
        map.Init(withVisibility);
    }
};

// Expects two vectors to agree within tol.
#define EXPECT_VEC_NEAR(v, X, Y, Z, tol) \
    do {                                 \
        EXPECT_NEAR((v).x, (X), (tol));  \
        EXPECT_NEAR((v).y, (Y), (tol));  \
        EXPECT_NEAR((v).z, (Z), (tol));  \
    } while (0)

#endif
