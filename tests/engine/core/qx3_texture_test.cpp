// Material textures of QX3 files: where a texture name leads, how textures
// are shared (through the cache by base name, or within one file by path),
// and that every texture has one owner, so none is deleted twice or handed
// out after it was deleted.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

#include "ChunkWriter.h"
#include "GLContext.h"
#include "ImageWriters.h"
#include "MessageCapture.h"
#include "QX3D.h"
#include "QXGL.h"
#include "QXTextureData.h"

namespace {

class QX3TextureTest : public GLTest {
protected:
    // The engine's GL defaults, as the game sets them at start-up.
    void SetUp() override
    {
        GLTest::SetUp();
        qx_Game_init();
    }
    // A model file with one material per texture name.
    void WriteModel(const std::string& path, const std::vector<std::string>& textures)
    {
        ChunkWriter w;
        w.scene("S").mesh("M");
        for (size_t i = 0; i < textures.size(); i++)
            w.material("Mat" + std::to_string(i)).texture(textures[i], { 0, 1, 2, 3, 4, 5 });
        ASSERT_TRUE(w.save(path));
    }
    // A small texture image at path.
    void WriteImage(const std::string& path, unsigned seed = 1)
    {
        WriteFile(path, qxt_MakeTGA(2, 2, 24, qxt_Pattern(12, seed)));
    }
    CMaterial* Material(CQX3D& model, size_t i)
    {
        auto it = model.m_pMaterialList->begin();
        std::advance(it, i);
        return *it;
    }
    std::string TexturePath(CMaterial* mtl)
    {
        char* path = nullptr;
        return mtl->GetTextureName(&path) == 1 ? std::string(path) : std::string("<none>");
    }
};

TEST_F(QX3TextureTest, TextureNamesResolveUnderTheImageDirectory)
{
    struct Case {
        const char* model;     // as passed to LoadFile
        const char* onDisk;    // where the model file is written
        const char* texture;   // as the file names it
        const char* path;      // the texture path it resolves to
        const char* image;     // where the test puts the image
    };
    const Case cases[] = {
        { "gl\\model.QX3", "gl/model.QX3", "maps\\wood.tga", "gl\\Image\\wood.tga", "gl/Image/wood.tga" },
        { "gl\\sky.QX3", "gl/sky.QX3", "sky.tga", "gl\\Image\\sky.tga", "gl/Image/sky.tga" },
        { "sky.QX3", "sky.QX3", "sky.tga", ".\\Image\\sky.tga", "Image/sky.tga" },
        { "gl\\car\\taxi.qx3", "gl/car/taxi.qx3", "c:\\max\\maps\\Taxi.TGA", "gl\\car\\Image\\Taxi.TGA",
          "gl/car/Image/Taxi.TGA" },
        // A name cannot leave the image directory, by either separator.
        { "gl\\model.QX3", "gl/model.QX3", "..\\..\\secret.tga", "gl\\Image\\secret.tga", "gl/Image/secret.tga" },
        { "gl\\model.QX3", "gl/model.QX3", "../maps/sub/wood.tga", "gl\\Image\\wood.tga", "gl/Image/wood.tga" },
        { "gl\\model.QX3", "gl/model.QX3", "\\wood.tga", "gl\\Image\\wood.tga", "gl/Image/wood.tga" },
    };
    WriteImage("secret.tga");
    WriteImage("gl/secret.tga");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texture);
        WriteModel(c.onDisk, { c.texture });
        WriteImage(c.image);
        MessageCapture messages;
        CQX3D model;
        ASSERT_TRUE(model.LoadFile(c.model));
        CMaterial* mtl = Material(model, 0);
        EXPECT_EQ(1, mtl->m_ucTextured);
        EXPECT_EQ(c.path, TexturePath(mtl));
        EXPECT_TRUE(glIsTexture(mtl->m_uiTextureID));
        EXPECT_TRUE(messages.Messages().empty()) << messages.Messages()[0].text;   // the image was found
        EXPECT_EQ(4.0f, mtl->GetTexMapInfo().info[4]);
    }
}

TEST_F(QX3TextureTest, MissingTextureGivesThePlaceholderAndItsMessage)
{
    WriteModel("gl/model.QX3", { "maps\\none.tga" });
    MessageCapture messages;
    CQX3D model;
    EXPECT_TRUE(model.LoadFile("gl\\model.QX3"));
    ASSERT_EQ(1u, messages.Messages().size());
    EXPECT_EQ("gl\\Image\\none.tga is NOT FOUND ", messages.Messages()[0].text);
    EXPECT_TRUE(glIsTexture(Material(model, 0)->m_uiTextureID));
}

TEST_F(QX3TextureTest, CacheSharesTexturesByBaseNameAcrossDirectories)
{
    WriteImage("gl/Image/x.tga");
    WriteImage("gl/two/Image/x.tga", 2);
    WriteModel("gl/one.QX3", { "a\\x.tga", "b\\x.tga" });
    WriteModel("gl/two/two.QX3", { "c:\\elsewhere\\x.tga" });
    CQXTextureData cache;
    CQX3D one, two;
    one.m_pTextureData = &cache;
    two.m_pTextureData = &cache;
    ASSERT_TRUE(one.LoadFile("gl\\one.QX3"));
    ASSERT_TRUE(two.LoadFile("gl\\two\\two.QX3"));
    CMaterial* a = Material(one, 0);
    CMaterial* b = Material(one, 1);
    CMaterial* c = Material(two, 0);
    EXPECT_EQ(a->m_uiTextureID, b->m_uiTextureID);
    EXPECT_EQ(a->m_uiTextureID, c->m_uiTextureID);
    EXPECT_EQ("gl\\Image\\x.tga", TexturePath(a));   // the one that loaded it
    EXPECT_EQ("<none>", TexturePath(b));
    EXPECT_EQ("<none>", TexturePath(c));
    ASSERT_EQ(1u, cache.m_pTextureList->size());
    EXPECT_STREQ("x.tga", (*cache.m_pTextureList)[0]->name);
    EXPECT_EQ(a->m_uiTextureID, (*cache.m_pTextureList)[0]->texture);
}

TEST_F(QX3TextureTest, CachedTextureHasTheCacheAsItsOneOwner)
{
    WriteImage("gl/Image/x.tga");
    WriteModel("gl/one.QX3", { "x.tga" });
    CQXTextureData* cache = new CQXTextureData;
    GLuint shared;
    {
        CQX3D first;
        first.m_pTextureData = cache;
        ASSERT_TRUE(first.LoadFile("gl\\one.QX3"));
        shared = Material(first, 0)->m_uiTextureID;
    }   // the model that loaded the texture is gone; the cache still holds it
    EXPECT_TRUE(glIsTexture(shared));
    // A texture made now must not get the cached texture's name.
    GLuint other;
    glGenTextures(1, &other);
    glBindTexture(GL_TEXTURE_2D, other);
    EXPECT_NE(shared, other);
    {
        CQX3D second;
        second.m_pTextureData = cache;
        ASSERT_TRUE(second.LoadFile("gl\\one.QX3"));
        EXPECT_EQ(shared, Material(second, 0)->m_uiTextureID);
        EXPECT_TRUE(glIsTexture(Material(second, 0)->m_uiTextureID));
    }
    delete cache;   // deletes the cached texture, and only it
    EXPECT_FALSE(glIsTexture(shared));
    EXPECT_TRUE(glIsTexture(other));
    glDeleteTextures(1, &other);
}

TEST_F(QX3TextureTest, WithoutCacheMaterialsOfOneFileShareByPath)
{
    WriteImage("gl/Image/x.tga");
    WriteImage("gl/Image/y.tga", 2);
    WriteModel("gl/one.QX3", { "a\\x.tga", "b\\x.tga", "y.tga" });
    GLuint x, y;
    {
        CQX3D model;
        ASSERT_TRUE(model.LoadFile("gl\\one.QX3"));
        CMaterial* first = Material(model, 0);
        CMaterial* second = Material(model, 1);
        CMaterial* third = Material(model, 2);
        x = first->m_uiTextureID;
        y = third->m_uiTextureID;
        EXPECT_EQ(x, second->m_uiTextureID);
        EXPECT_NE(x, y);
        EXPECT_EQ(1, first->IsTextureOwner());
        EXPECT_EQ(0, second->IsTextureOwner());
        EXPECT_EQ("<none>", TexturePath(second));
        EXPECT_TRUE(glIsTexture(x));
    }   // the owners delete their textures
    EXPECT_FALSE(glIsTexture(x));
    EXPECT_FALSE(glIsTexture(y));
}

// GL texture names alive among the first few hundred.
static int LiveTextures()
{
    int n = 0;
    for (GLuint id = 1; id < 512; id++)
        if (glIsTexture(id))
            n++;
    return n;
}

// A second texture map of one material wins, its info with it; the first
// texture is deleted (without a cache) or stays the cache's, so none is
// left behind.
TEST_F(QX3TextureTest, SecondTextureMapOfAMaterialWinsAndTheFirstIsLetGo)
{
    WriteImage("gl/Image/a.tga");
    WriteImage("gl/Image/b.tga", 2);
    ChunkWriter w;
    w.scene("S").material("M").texture("a.tga", { 1, 1, 1, 1, 1, 1 }).texture("b.tga", { 2, 3, 4, 5, 6, 7 });
    ASSERT_TRUE(w.save("gl/one.QX3"));
    const int before = LiveTextures();
    {
        MessageCapture messages;
        CQX3D model;
        EXPECT_TRUE(model.LoadFile("gl\\one.QX3"));
        EXPECT_TRUE(messages.Messages().empty());
        CMaterial* mtl = Material(model, 0);
        EXPECT_EQ("gl\\Image\\b.tga", TexturePath(mtl));
        EXPECT_EQ(1, mtl->IsTextureOwner());
        EXPECT_TRUE(glIsTexture(mtl->m_uiTextureID));
        EXPECT_EQ(2.0f, mtl->GetTexMapInfo().info[0]);
        EXPECT_EQ(7.0f, mtl->GetTexMapInfo().info[5]);
        EXPECT_EQ(before + 1, LiveTextures());   // the first one is gone
    }
    EXPECT_EQ(before, LiveTextures());

    // With a cache both stay registered there, each once, and the material
    // shows the second.
    CQXTextureData* cache = new CQXTextureData;
    {
        CQX3D model;
        model.m_pTextureData = cache;
        ASSERT_TRUE(model.LoadFile("gl\\one.QX3"));
        CMaterial* mtl = Material(model, 0);
        EXPECT_EQ(cache->CheckEqualTexture("b.tga"), mtl->m_uiTextureID);
        EXPECT_NE(cache->CheckEqualTexture("a.tga"), QX_TEXTURE_NONE);
        EXPECT_EQ(0, mtl->IsTextureOwner());
        EXPECT_EQ(before + 2, LiveTextures());
    }
    EXPECT_EQ(before + 2, LiveTextures());
    delete cache;
    EXPECT_EQ(before, LiveTextures());
}

}   // namespace
