// Material textures of map files on a real GL context: the texture mode
// picks the loader (mipmaps with mipmap filtering, mipmaps with linear
// filtering, or none), textures sit under the map's own "Image" directory,
// and the texture cache is filled and shared as for models.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

#include "ChunkWriter.h"
#include "GLContext.h"
#include "ImageWriters.h"
#include "MapWriter.h"
#include "MessageCapture.h"
#include "QXGL.h"
#include "QXMap.h"
#include "QXTextureData.h"

namespace {

class MapTextureTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure())
            return;
        qx_Game_init();
    }
    // A city whose one material names texture, and a 4 x 4 image where it
    // resolves to.
    void WriteCity(const std::string& path, const std::string& texture)
    {
        MapWriter map;
        map.material("road", texture).way(1, 0, 0, 10, 10, 0);
        ASSERT_TRUE(map.save(path));
        WriteFile("gl/map/Image/road.tga", qxt_MakeTGA(4, 4, 24, qxt_Pattern(48)));
    }
    static GLint Level(GLuint id, int level, GLenum name)
    {
        glBindTexture(GL_TEXTURE_2D, id);
        GLint v = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, name, &v);
        return v;
    }
    static GLint Param(GLuint id, GLenum name)
    {
        glBindTexture(GL_TEXTURE_2D, id);
        GLint v = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, name, &v);
        return v;
    }
};

TEST_F(MapTextureTest, TextureModePicksTheLoader)
{
    struct Case {
        int16_t mode;
        bool mipmaps;   // levels below the image built
        GLint minFilter;
    };
    const Case cases[] = {
        { QX_MAP_TEXTURE_MIPMAP, true, GL_LINEAR_MIPMAP_LINEAR },   // SetTextureMipMap(path, 1)
        { QX_MAP_TEXTURE_MIPMAP_LINEAR, true, GL_LINEAR },          // SetTextureMipMap(path, 0)
        { QX_MAP_TEXTURE_PLAIN, false, GL_LINEAR },                 // SetTexture(path)
        { 7, true, GL_LINEAR_MIPMAP_LINEAR },                       // any other value: as 0
        { -1, true, GL_LINEAR_MIPMAP_LINEAR },
    };
    WriteCity("gl/map/city.map", "c:\\maps\\road.tga");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        MessageCapture messages;
        CQXMap map;
        map.m_sTextureMode = c.mode;
        ASSERT_TRUE(map.LoadFile("GL\\MAP\\city.map"));
        EXPECT_TRUE(messages.Texts().empty());
        CMaterial* mtl = map.m_pMaterialList->front();
        EXPECT_EQ(1, mtl->m_ucTextured);
        char* path = nullptr;
        ASSERT_EQ(1, mtl->GetTextureName(&path));
        EXPECT_STREQ("GL\\MAP\\Image\\road.tga", path);
        ASSERT_NE(0u, mtl->m_uiTextureID);
        EXPECT_EQ(4, Level(mtl->m_uiTextureID, 0, GL_TEXTURE_WIDTH));
        EXPECT_EQ(c.mipmaps ? 2 : 0, Level(mtl->m_uiTextureID, 1, GL_TEXTURE_WIDTH));
        EXPECT_EQ(c.minFilter, Param(mtl->m_uiTextureID, GL_TEXTURE_MIN_FILTER));
        EXPECT_EQ(1, mtl->IsTextureOwner());
    }
}

// The cache gets the base name and the texture a map loaded; a later map
// naming the same base name in another directory takes the cached texture
// whatever its own texture mode.
TEST_F(MapTextureTest, CacheIsFilledAndShared)
{
    WriteCity("gl/map/one.map", "maps\\road.tga");
    WriteCity("gl/map/two.map", "other\\road.tga");
    CQXTextureData cache;
    CQXMap one, two;
    one.m_pTextureData = &cache;
    two.m_pTextureData = &cache;
    two.m_sTextureMode = QX_MAP_TEXTURE_PLAIN;
    ASSERT_TRUE(one.LoadFile("gl\\map\\one.map"));
    ASSERT_EQ(1u, cache.m_pTextureList->size());
    EXPECT_STREQ("road.tga", (*cache.m_pTextureList)[0]->name);
    CMaterial* first = one.m_pMaterialList->front();
    EXPECT_EQ(first->m_uiTextureID, (*cache.m_pTextureList)[0]->texture);
    EXPECT_EQ(0, first->IsTextureOwner());
    EXPECT_EQ(2, Level(first->m_uiTextureID, 1, GL_TEXTURE_WIDTH));

    ASSERT_TRUE(two.LoadFile("gl\\map\\two.map"));
    EXPECT_EQ(1u, cache.m_pTextureList->size());
    CMaterial* second = two.m_pMaterialList->front();
    EXPECT_EQ(first->m_uiTextureID, second->m_uiTextureID);
    EXPECT_EQ(0, second->IsTextureOwner());
}

// A second texture map of one material wins; the texture the material had
// loaded for the first is deleted, so none is left behind.
TEST_F(MapTextureTest, SecondTextureMapOfAMaterialWinsAndTheFirstIsDeleted)
{
    WriteFile("gl/map/Image/a.tga", qxt_MakeTGA(4, 4, 24, qxt_Pattern(48)));
    WriteFile("gl/map/Image/b.tga", qxt_MakeTGA(4, 4, 24, qxt_Pattern(48, 2)));
    ChunkWriter w;
    w.scene("S").material("M").texture("a.tga").texture("b.tga");
    ASSERT_TRUE(w.save("gl/map/two.map"));
    // GL texture names alive among the first few hundred.
    auto live = [] {
        int n = 0;
        for (GLuint id = 1; id < 512; id++)
            if (glIsTexture(id))
                n++;
        return n;
    };
    const int before = live();
    MessageCapture messages;
    CQXMap map;
    EXPECT_TRUE(map.LoadFile("gl\\map\\two.map"));
    EXPECT_TRUE(messages.Texts().empty());
    CMaterial* mtl = map.m_pMaterialList->front();
    char* path = nullptr;
    ASSERT_EQ(1, mtl->GetTextureName(&path));
    EXPECT_STREQ("gl\\map\\Image\\b.tga", path);
    EXPECT_EQ(1, mtl->IsTextureOwner());
    EXPECT_TRUE(glIsTexture(mtl->m_uiTextureID));
    EXPECT_EQ(before + 1, live());   // the first texture is gone
}

// A texture name longer than its buffer is cut to 99 characters before its
// base name is taken.
TEST_F(MapTextureTest, LongTextureNameIsCut)
{
    MapWriter map;
    map.material("m", "maps\\" + std::string(300, 'x') + ".tga");
    ASSERT_TRUE(map.save("long.map"));
    MessageCapture messages;
    CQXMap m;
    m.m_sTextureMode = QX_MAP_TEXTURE_PLAIN;
    ASSERT_TRUE(m.LoadFile("long.map"));
    char* path = nullptr;
    ASSERT_EQ(1, m.m_pMaterialList->front()->GetTextureName(&path));
    EXPECT_EQ(".\\Image\\" + std::string(94, 'x'), path);
    // The cut name has no image ending: the loader says so, once.
    EXPECT_EQ(1u, messages.Texts().size());
}

}   // namespace
