// The model set-up when the memory for its scratch arrays cannot be had: the
// model is reported by its path and set up empty, the shared scratch arrays
// keep their size and stay usable, and the next model draws as before.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AllocationLimit.h"
#include "DrawTestKit.h"
#include "MessageCapture.h"

namespace {

class ModelMemory : public DrawTest {};

// A mesh of n faces over the three corners of one triangle.
void WriteFaces(const char* path, uint32_t n, float x)
{
    std::vector<uint32_t> idx;
    for (uint32_t f = 0; f < n; f++)
        idx.insert(idx.end(), { 0, 1, 2 });
    ChunkWriter w;
    w.scene("S");
    qxt_Mesh(w, "body", "Scene Root", { x, 0, 0, x + 0.1f, 0, 0, x, 0.1f, 0 }, idx, qxt_LocalTM(0, 0, 0));
    qxt_Normals(w);
    ASSERT_TRUE(w.save(path));
}

TEST_F(ModelMemory, AModelWhoseScratchCannotBeHadIsReportedAndSetUpEmpty)
{
    CQXVertexData* vd = qxh_GlobalVertexData();
    // More faces than the arrays hold now, and per-face buffers larger than
    // the limit lets anyone have.
    const uint32_t faces = (uint32_t)std::max(vd->m_iFaceNum + 1, 50000);
    const size_t limit = (size_t)27 * sizeof(float) * faces - 1;
    WriteFaces("huge.qx3", faces, -0.5f);
    WriteFaces("small.qx3", 1, 0.5f);
    const int faceRoom = vd->m_iFaceNum;

    DrawModel huge;
    ASSERT_TRUE(huge.LoadFile("huge.qx3"));
    MessageCapture messages;
    {
        qxt_AllocationLimit noLargeBlocks(limit);
        huge.Init();
        EXPECT_GT(noLargeBlocks.Refused(), 0);
    }
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{ "huge.qx3 : Not enough memory for its meshes!!!" });
    EXPECT_TRUE(huge.m_pNodeList->empty());
    EXPECT_EQ(vd->m_iFaceNum, faceRoom);
    // The arrays are still the model's and still whole.
    EXPECT_EQ(huge.m_pVertexBuffer, vd->GetVertexPointer());
    EXPECT_EQ(huge.m_pNormalBuffer, vd->GetNormalPointer());
    vd->GetVertexPointer()[27 * (size_t)faceRoom - 1] = 1.0f;
    vd->GetNormalPointer()[27 * (size_t)faceRoom - 1] = 1.0f;
    vd->GetTVertexPointer()[27 * (size_t)faceRoom - 1] = 1.0f;
    EXPECT_TRUE(Feedback([&] { huge.Draw(); }).empty());

    // The game goes on: the next model sets up and draws.
    DrawModel small;
    ASSERT_TRUE(small.LoadFile("small.qx3"));
    small.Init();
    EXPECT_EQ(Feedback([&] { small.Draw(); }).size(), 1u);
    // And the large one, once the memory is there.
    DrawModel again;
    ASSERT_TRUE(again.LoadFile("huge.qx3"));
    again.Init();
    EXPECT_GE(vd->m_iFaceNum, (int)faces);
    EXPECT_EQ(messages.Texts().size(), 1u);
}

}   // namespace
