// The shared texture cache and the vertex scratch arrays.
#include "QXTexture.h"
#include "QXTextureData.h"
#include "QXVertexData.h"

#include "GLContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// The cache deletes its textures through GL when destroyed, so its tests run on the GL fixture.
// The vertex array tests below use plain TEST.
class TextureData : public GLTest {};

// Registers name with id.
static void Register(CQXTextureData& cache, const char* name, unsigned id)
{
    // The entry takes a writable char pointer, hence the buffer; the extra 1 brings the
    // terminating zero along.
    std::vector<char> copy(name, name + std::strlen(name) + 1);
    QX_TextureData_t entry = { copy.data(), id };
    cache.SetTextureID(&entry);
    copy.assign(copy.size(), 'x');   // the cache keeps its own copy
}

// Names match only in full: another case, a missing last letter or a trailing space all miss, and
// a miss answers 0xFFFFFFFF.
TEST_F(TextureData, LookUpIsExactAndFirstComeFirst)
{
    CQXTextureData cache;
    EXPECT_EQ(cache.CheckEqualTexture("wall.tga"), 0xFFFFFFFFu);
    // The ids 5 and 6 were never made by GL. glDeleteTextures ignores names that are not textures,
    // so the cache can still be destroyed normally.
    Register(cache, "wall.tga", 5);
    EXPECT_EQ(cache.CheckEqualTexture("wall.tga"), 5u);
    EXPECT_EQ(cache.CheckEqualTexture("Wall.tga"), 0xFFFFFFFFu);
    EXPECT_EQ(cache.CheckEqualTexture("wall.tg"), 0xFFFFFFFFu);
    EXPECT_EQ(cache.CheckEqualTexture("wall.tga "), 0xFFFFFFFFu);
    // A duplicate name is appended, not merged or replaced: the list grows to 2, but the look-up
    // keeps answering the first id, 5.
    Register(cache, "wall.tga", 6);
    EXPECT_EQ(cache.m_pTextureList->size(), 2u);
    EXPECT_EQ(cache.CheckEqualTexture("wall.tga"), 5u);
}

TEST_F(TextureData, DestroyingTheCacheDeletesEachTexture)
{
    GLuint ids[3];
    glGenTextures(3, ids);
    for (GLuint id : ids) {
        glBindTexture(GL_TEXTURE_2D, id);   // a name becomes a texture when bound
        ASSERT_TRUE(glIsTexture(id));
    }
    // This texture is never registered and serves as the control: the cache must delete by its own
    // entries only.
    GLuint keep = 0;
    glGenTextures(1, &keep);
    glBindTexture(GL_TEXTURE_2D, keep);
    {
        CQXTextureData cache;
        Register(cache, "a.tga", ids[0]);
        Register(cache, "b.tga", ids[1]);
        Register(cache, "c.tga", ids[2]);
    }
    for (GLuint id : ids) EXPECT_FALSE(glIsTexture(id));
    EXPECT_TRUE(glIsTexture(keep));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The setters answer 1 when they had to grow and 0 when the capacity was enough; a smaller request
// never shrinks it. Growth goes exactly to the number asked for, 701 and not a rounded size.
// Pointers should be fetched again after a 1.
TEST(VertexData, CapacitiesOnlyGrow)
{
    CQXVertexData v;
    EXPECT_EQ(v.m_iFaceNum, 700);
    EXPECT_EQ(v.m_iVertNum, 400);
    float* normal = v.GetNormalPointer();
    EXPECT_EQ(v.SetFaceNum(700), 0);
    EXPECT_EQ(v.SetFaceNum(10), 0);
    EXPECT_EQ(v.GetNormalPointer(), normal);
    EXPECT_EQ(v.SetFaceNum(701), 1);
    EXPECT_EQ(v.SetFaceNum(701), 0);
    EXPECT_EQ(v.m_iFaceNum, 701);
    EXPECT_EQ(v.SetVertNum(400), 0);
    EXPECT_EQ(v.SetVertNum(401), 1);
    EXPECT_EQ(v.SetVertNum(401), 0);
    // Every buffer holds what its capacity says (the sanitizer checks the
    // last float of each).
    v.GetNormalPointer()[27 * 701 - 1] = 1;
    // The three face buffers hold 27 floats per face, so 701 faces end at index 18926. The Bipad
    // buffer holds 3 per vertex, so 401 vertices end at index 1202.
    v.GetVertexPointer()[27 * 701 - 1] = 2;
    v.GetTVertexPointer()[27 * 701 - 1] = 3;
    v.GetBipadVertexPointer()[3 * 401 - 1] = 4;
}

TEST(VertexData, AssignmentCopiesIntoBuffersOfItsOwn)
{
    CQXVertexData a;
    // Both sizes exceed the defaults of 700 and 400, so the target has to grow before it can take
    // the data.
    a.SetFaceNum(900);
    a.SetVertNum(500);
    for (int i = 0; i < 27 * 900; ++i) {
        a.GetNormalPointer()[i] = static_cast<float>(i);
        a.GetVertexPointer()[i] = static_cast<float>(-i);
        a.GetTVertexPointer()[i] = 0.5f * i;
    }
    for (int i = 0; i < 3 * 500; ++i) a.GetBipadVertexPointer()[i] = 2.0f * i;

    CQXVertexData b;
    b = a;
    EXPECT_EQ(b.m_iFaceNum, 900);
    EXPECT_EQ(b.m_iVertNum, 500);
    EXPECT_NE(b.GetNormalPointer(), a.GetNormalPointer());
    EXPECT_NE(b.GetBipadVertexPointer(), a.GetBipadVertexPointer());
    EXPECT_EQ(b.GetNormalPointer()[27 * 900 - 1], 27.0f * 900 - 1);
    EXPECT_EQ(b.GetVertexPointer()[5], -5.0f);
    EXPECT_EQ(b.GetTVertexPointer()[8], 4.0f);
    EXPECT_EQ(b.GetBipadVertexPointer()[3 * 500 - 1], 2.0f * (3 * 500 - 1));
    // A write to the source after the assignment must not show in the copy.
    a.GetNormalPointer()[0] = 99;
    EXPECT_EQ(b.GetNormalPointer()[0], 0.0f);
    CQXVertexData& self = b;   // assigned to itself through another name
    // An assignment that freed its own buffers before copying would lose the data here.
    b = self;
    EXPECT_EQ(b.GetVertexPointer()[5], -5.0f);
}

TEST(VertexData, TheLibraryHasOneInstance)
{
    // The instance is shared by the whole process and may already have grown, so its capacities
    // are checked as lower bounds.
    CQXVertexData* g = qxh_GlobalVertexData();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g, qxh_GlobalVertexData());
    EXPECT_GE(g->m_iFaceNum, 700);
    EXPECT_GE(g->m_iVertNum, 400);
    EXPECT_NE(g->GetNormalPointer(), nullptr);
}
