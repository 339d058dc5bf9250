// Skins: skin 0 from the materials, the ".skin" file beside the model,
// texture sharing with and without the texture cache, and the choice of
// skin before drawing. Textures are told apart by their colour.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

#include <sys/stat.h>

#include <cstdio>

#include "AsNobody.h"
#include "ChunkWriter.h"
#include "GLContext.h"
#include "ImageWriters.h"
#include "MessageCapture.h"
#include "ModelTestKit.h"
#include "qx3dModel.h"

namespace {

// A 2 x 2 TGA of the one colour (r, g, b).
std::string Pixel(unsigned char r, unsigned char g, unsigned char b)
{
    const char bgr[3] = { (char)b, (char)g, (char)r };
    std::string pixels;
    for (int i = 0; i < 4; i++)
        pixels.append(bgr, 3);
    return qxt_MakeTGA(2, 2, 24, pixels);
}

// The red byte of texture id's first pixel (-1 when it is not a texture).
int RedOf(GLuint id)
{
    if (!glIsTexture(id))
        return -1;
    unsigned char rgba[16] = { 0 };
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return rgba[0];
}

class ModelSkin : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure()) return;
        init_math();
    }
    // gl/car/taxi.qx3: meshes "car" (material 0, body) and "window"
    // (material 1, glass), both materials textured; their images and the
    // skin image taxi2.tga (red 0x30) beside it.
    void WriteTaxi(const std::string& skinText)
    {
        ChunkWriter w;
        w.scene("taxi");
        w.mesh("car").geometry(qxt_Triangle(), { 0, 1, 2 }).mtlList({ 0 });
        w.mesh("window").geometry(qxt_Triangle(), { 0, 1, 2 }).mtlListOne(1);
        w.material("body").texture("maps\\body.tga");
        w.material("glass").texture("glass.tga");
        ASSERT_TRUE(w.save("gl/car/taxi.qx3"));
        WriteFile("gl/car/Image/body.tga", Pixel(0x10, 0, 0));
        WriteFile("gl/car/Image/glass.tga", Pixel(0x20, 0, 0));
        WriteFile("gl/car/Image/taxi2.tga", Pixel(0x30, 0, 0));
        WriteFile("gl/car/Image/taxi3.tga", Pixel(0x40, 0, 0));
        if (!skinText.empty())
            WriteFile("gl/car/taxi.skin", skinText);
    }
    // Loads and sets up the taxi as the game does (skins), with or without
    // the cache.
    void LoadTaxi(TestModel& model, CQXTextureData* cache)
    {
        model.SetTextureClassData(cache);
        ASSERT_TRUE(model.LoadFile("gl\\car\\taxi.qx3"));
        model.InitTexInclude(0);
        model.SetIsMtlAttr(0);
        model.Init();
    }
    // The texture bound after the current skin's binding for mesh m.
    GLuint BoundFor(TestModel& model, size_t mesh)
    {
        glBindTexture(GL_TEXTURE_2D, 0);
        model.SetTextureData(model.Mesh(mesh));
        return (GLuint)qxt_GetInt(GL_TEXTURE_BINDING_2D);
    }
};

const char* kTaxiSkin = "*QX_FILE {\n"
                        "  *QX_COUNT 1\n"
                        "  *QX_MATERIAL body *QX_TEXTURE Image\\taxi2.tga\n"
                        "}\n";

TEST_F(ModelSkin, TheTaxiSkinBindsItsTextureForBodyAndSharesGlass)
{
    for (int withCache = 0; withCache < 2; withCache++) {
        SCOPED_TRACE(withCache);
        WriteTaxi(kTaxiSkin);
        CQXTextureData cache;
        TestModel model;
        LoadTaxi(model, withCache ? &cache : nullptr);
        ASSERT_EQ(model.GetTextureNum(), 2);

        ModelSkinEntry_t& body1 = model.Entry(1, 0);
        ASSERT_NE(body1.texPath, nullptr);
        EXPECT_STREQ(body1.texPath, "gl\\car\\Image\\taxi2.tga");
        EXPECT_EQ(RedOf(body1.texID), 0x30);
        EXPECT_EQ(body1.mtlName, nullptr);
        ModelSkinEntry_t& glass0 = model.Entry(0, 1);
        ModelSkinEntry_t& glass1 = model.Entry(1, 1);
        EXPECT_EQ(glass1.texID, glass0.texID);
        EXPECT_EQ(glass1.list, glass0.list);
        EXPECT_EQ(glass1.texPath, nullptr);
        EXPECT_STREQ(model.Entry(0, 0).mtlName, "body");
        EXPECT_EQ(RedOf(model.Entry(0, 0).texID), 0x10);

        // Drawing with skin 1 binds taxi2 for the car and glass for the window.
        model.SetTexture(1);
        EXPECT_EQ(model.m_ucSkinIndex, 1);
        EXPECT_EQ(BoundFor(model, 0), body1.texID);
        EXPECT_EQ(BoundFor(model, 1), glass0.texID);
        model.SetTexture(0);
        EXPECT_EQ(BoundFor(model, 0), model.Entry(0, 0).texID);
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    }
}

TEST_F(ModelSkin, OneTextureInTwoBlocksLoadsOnceThroughTheCache)
{
    WriteTaxi("*QX_FILE { *QX_COUNT 1 *QX_MATERIAL glass *QX_TEXTURE Image\\taxi2.tga }\n"
              "*QX_FILE ( *QX_COUNT 1 *QX_MATERIAL body *QX_TEXTURE Image/taxi2.tga )\n");
    CQXTextureData cache;
    TestModel model;
    LoadTaxi(model, &cache);
    ASSERT_EQ(model.GetTextureNum(), 3);
    ModelSkinEntry_t& a = model.Entry(1, 1);
    ModelSkinEntry_t& b = model.Entry(2, 0);
    EXPECT_EQ(a.texID, b.texID);
    EXPECT_NE(a.list, b.list);
    EXPECT_EQ(RedOf(a.texID), 0x30);
    int registered = 0;
    for (QX_TextureData_t* e : *cache.m_pTextureList)
        registered += std::string(e->name) == "taxi2.tga";
    EXPECT_EQ(registered, 1);
}

TEST_F(ModelSkin, WithoutACacheTheLatestSkinWithThePathIsShared)
{
    WriteTaxi("*QX_FILE { *QX_COUNT 2 *QX_MATERIAL body *QX_TEXTURE Image\\taxi2.tga"
              " *QX_MATERIAL glass *QX_TEXTURE Image\\taxi3.tga }\n"
              "*QX_FILE { *QX_COUNT 1 *QX_MATERIAL glass *QX_TEXTURE Image\\taxi2.tga }\n");
    GLuint owned = 0;
    {
        TestModel model;
        LoadTaxi(model, nullptr);
        ASSERT_EQ(model.GetTextureNum(), 3);
        ModelSkinEntry_t& first = model.Entry(1, 0);
        ModelSkinEntry_t& shared = model.Entry(2, 1);
        EXPECT_EQ(shared.texID, first.texID);
        EXPECT_EQ(shared.list, first.list);
        EXPECT_EQ(shared.texPath, nullptr);
        owned = first.texID;
        EXPECT_EQ(RedOf(model.Entry(1, 1).texID), 0x40);
        // Skin 2 names fewer materials than there are: body shares skin 0.
        EXPECT_EQ(model.Entry(2, 0).list, model.Entry(0, 0).list);
    }
    // The texture had one owner and is gone, deleted once.
    EXPECT_FALSE(glIsTexture(owned));
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(ModelSkin, TexturesWithoutADirectoryKeepTheirOwnCacheKeys)
{
    ChunkWriter w;
    w.scene("S").mesh("m").geometry(qxt_Triangle(), { 0, 1, 2 }).mtlList({ 0 });
    w.material("a");
    w.material("b");
    ASSERT_TRUE(w.save("car.qx3"));
    WriteFile("red.tga", Pixel(0x50, 0, 0));
    WriteFile("blue.tga", Pixel(0x60, 0, 0));
    WriteFile("car.skin", "*QX_FILE { *QX_COUNT 2 *QX_MATERIAL a *QX_TEXTURE red.tga *QX_MATERIAL b"
                          " *QX_TEXTURE blue.tga }");
    CQXTextureData cache;
    TestModel model;
    model.SetTextureClassData(&cache);
    ASSERT_TRUE(model.LoadFile("car.qx3"));
    model.InitTexInclude(0);
    model.Init();
    ASSERT_EQ(model.GetTextureNum(), 2);
    EXPECT_EQ(RedOf(model.Entry(1, 0).texID), 0x50);
    EXPECT_EQ(RedOf(model.Entry(1, 1).texID), 0x60);
    EXPECT_EQ(cache.CheckEqualTexture("blue.tga"), model.Entry(1, 1).texID);
    EXPECT_EQ(cache.CheckEqualTexture(""), QX_TEXTURE_NONE);
}

TEST_F(ModelSkin, SkinChoiceAndOneEntrySkins)
{
    WriteTaxi(kTaxiSkin);
    TestModel model;
    LoadTaxi(model, nullptr);
    model.SetTexture(5);   // past the last skin: skin 0
    EXPECT_EQ(model.m_ucSkinIndex, 0);

    // One material: SetTexture binds its texture at once, no per-mesh skin.
    ChunkWriter w;
    w.scene("S").mesh("m").geometry(qxt_Triangle(), { 0, 1, 2 }).mtlList({ 0 });
    w.material("only").texture("one.tga");
    ASSERT_TRUE(w.save("gl/one.qx3"));
    WriteFile("gl/Image/one.tga", Pixel(0x70, 0, 0));
    TestModel one;
    ASSERT_TRUE(one.LoadFile("gl\\one.qx3"));
    one.InitTexInclude(0);
    one.Init();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    one.SetTexture(0);
    EXPECT_TRUE(qxt_IsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(one.m_ucSkinIndex, 255);
    EXPECT_EQ((GLuint)qxt_GetInt(GL_TEXTURE_BINDING_2D), one.Entry(0, 0).texID);
    EXPECT_EQ(RedOf(one.Entry(0, 0).texID), 0x70);
}

TEST_F(ModelSkin, NamedEntriesOnlyWhenTheCountCoversEveryMaterial)
{
    WriteTaxi("*QX_FILE { *QX_COUNT 2 *QX_MATERIAL body *QX_TEXTURE Image\\taxi2.tga }\n");
    TestModel model;
    LoadTaxi(model, nullptr);
    ASSERT_EQ(model.GetTextureNum(), 2);
    EXPECT_EQ(model.Entry(1, 1).texID, QX_SKIN_NONE);
    EXPECT_EQ(model.Entry(1, 1).list, QX_SKIN_NONE);
    model.SetTexture(1);
    GLuint before = 12345;
    glBindTexture(GL_TEXTURE_2D, 0);
    model.SetTextureData(model.Mesh(1));   // binding glass does nothing
    EXPECT_EQ((GLuint)qxt_GetInt(GL_TEXTURE_BINDING_2D), 0u);
    (void)before;
}

TEST_F(ModelSkin, MissingSkinFileAndIncludedTextures)
{
    WriteTaxi("");
    TestModel model;
    LoadTaxi(model, nullptr);
    EXPECT_EQ(model.GetTextureNum(), 1);
    EXPECT_EQ(model.LoadSkinFile(), 0);   // skin 0 once more, no file

    TestModel included;
    ASSERT_TRUE(included.LoadFile("gl\\car\\taxi.qx3"));
    included.Init();   // textures included: no skins at all
    EXPECT_EQ(included.GetTextureNum(), 0);
    EXPECT_EQ(included.LoadSkinFile(), 0);
    included.SetTexture(0);
    EXPECT_EQ(included.m_ucSkinIndex, 255);
}

// A skin file is optional, so a missing one says nothing; one that is there
// but cannot be read, or is empty, is reported as the other readers report
// their files, the stderr line naming the file and the reason.
TEST_F(ModelSkin, SkinFilesThatCannotBeUsedAreReported)
{
    WriteTaxi("");
    {
        MessageCapture messages;
        TestModel model;
        LoadTaxi(model, nullptr);
        EXPECT_TRUE(messages.Texts().empty());   // missing
    }
    WriteFile("gl/car/taxi.skin", "");
    {
        MessageCapture messages;
        TestModel model;
        LoadTaxi(model, nullptr);
        EXPECT_EQ(model.GetTextureNum(), 1);
        EXPECT_EQ(messages.Texts(),
                  std::vector<std::string>{ "gl\\car\\taxi.skin : Damaged File!!! (the file is empty)" });
    }
    std::remove("gl/car/taxi.skin");
    MakeDir("gl/car/taxi.skin");
    {
        MessageCapture messages;
        testing::internal::CaptureStderr();
        TestModel model;
        LoadTaxi(model, nullptr);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(model.GetTextureNum(), 1);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{ "gl\\car\\taxi.skin : Can't open File!!!" });
        EXPECT_NE(err.find("[] gl\\car\\taxi.skin : Can't open File!!! (gl\\car\\taxi.skin: Is a directory)\n"),
                  std::string::npos)
            << err;
    }
}

// Mode 000 stops only a user who is not root: the model loads as "nobody"
// in a child process, whose stderr the test reads.
TEST_F(ModelSkin, ASkinFileThisUserMayNotReadSaysPermissionDenied)
{
    qxt_OpenToNobody(m_dir);
    WriteTaxi(kTaxiSkin);
    chmod("gl/car/taxi.skin", 0000);
    const int code = qxt_RunAsNobody(
        [this] {
            MessageCapture quiet;
            TestModel model;
            LoadTaxi(model, nullptr);
            return model.GetTextureNum() == 1 ? 0 : 1;
        },
        "err.txt");
    chmod("gl/car/taxi.skin", 0644);
    EXPECT_EQ(code, 0);
    const std::string err = ReadFile("err.txt");
    EXPECT_NE(err.find("[] gl\\car\\taxi.skin : Can't open File!!! (gl\\car\\taxi.skin: Permission denied)\n"),
              std::string::npos)
        << err;
}

TEST_F(ModelSkin, DamagedSkinFilesAreReadBoundedAndEnd)
{
    const std::string longName(300, 'b');
    struct Case {
        const char* what;
        std::string text;
        int skins;
        const char* fault;   // what the message names; null: no message
    };
    const Case cases[] = {
        // Tokens longer than a token buffer: the name matches nothing (entry 0).
        { "long tokens",
          "*QX_FILE { *QX_COUNT 1 *QX_MATERIAL " + longName + " *QX_TEXTURE Image\\taxi2.tga }\n"
                                                              "*QX_FILE { *QX_COUNT 1 *QX_MATERIAL glass *QX_TEXTURE Image\\taxi3.tga }",
          3, "a token longer than 63 characters; 1 more fault" },
        // A count far beyond what the file holds ends at the end of the file.
        { "count past the end", "*QX_FILE { *QX_COUNT 2000000000 *QX_MATERIAL body *QX_TEXTURE", 2,
          "the file ends inside block 1, in pair 1 of 2000000000" },
        { "cut after the opening token", "junk *QX_FILE {", 1, "the file ends inside block 1, before its *QX_COUNT" },
        { "cut before the count", "*QX_FILE { *QX_COUNT", 1, "the file ends inside block 1, before its count" },
        { "cut before the closing token", "*QX_FILE { *QX_COUNT 1 *QX_MATERIAL body *QX_TEXTURE Image\\taxi2.tga",
          2, "the file ends inside block 1, before its closing token" },
        // A cut just after a whole block, inside the keyword of the next:
        // the second skin is lost, and said to be.
        { "cut inside the next block's keyword", std::string(kTaxiSkin) + "*QX_FI", 2,
          "the file ends inside the keyword that opens block 2 (\"*QX_FI\")" },
        { "whole keyword then the end", std::string(kTaxiSkin) + "*QX_FILE", 2,
          "the file ends inside block 2, before its *QX_COUNT" },
        { "no count: no skin", "*QX_FILE { *QX_MATERIAL body } *QX_FILE { *QX_COUNT 0 }", 2,
          "block 1: \"*QX_MATERIAL\" where *QX_COUNT belongs; the block makes no skin" },
        { "a count that is not a number", "*QX_FILE { *QX_COUNT many }", 2, nullptr },
        { "blanks only", " \n\t", 1, "no skin block" },
        { "random bytes", std::string("\x8F\x01 r\xFE\x7Fqq \x02", 9), 1, "no skin block" },
        // Damaged keywords and names inside a pair.
        { "damaged texture keyword", "*QX_FILE { *QX_COUNT 1 *QX_MATERIAL body *QX_TEXTURF Image\\taxi2.tga }", 2,
          "block 1, pair 1 of 1: \"*QX_TEXTURF\" where *QX_TEXTURE belongs; the pair binds nothing" },
        { "damaged material keyword",
          "*QX_FILE { *QX_COUNT 1 *QX_MATERIAM body *QX_TEXTURE Image\\taxi2.tga }", 2,
          "block 1, pair 1 of 1: \"*QX_MATERIAM\" where *QX_MATERIAL belongs; 1 more fault" },
        { "damaged material name", "*QX_FILE { *QX_COUNT 1 *QX_MATERIAL bodz *QX_TEXTURE Image\\taxi2.tga }", 2,
          "block 1, pair 1 of 1: the model has no material \"bodz\"; its texture goes to the first material" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteTaxi(c.text);
        MessageCapture messages;
        TestModel model;
        LoadTaxi(model, nullptr);
        EXPECT_EQ(model.GetTextureNum(), c.skins);
        if (c.fault) {
            EXPECT_EQ(messages.Texts(),
                      std::vector<std::string>{ std::string("gl\\car\\taxi.skin : Damaged File!!! (") + c.fault + ")" });
        } else {
            EXPECT_TRUE(messages.Texts().empty());
        }
    }
    WriteTaxi("*QX_FILE { *QX_COUNT 1 *QX_MATERIAL " + longName + " *QX_TEXTURE Image\\taxi2.tga }");
    TestModel model;
    LoadTaxi(model, nullptr);
    EXPECT_EQ(RedOf(model.Entry(1, 0).texID), 0x30);
}

// A pair naming a texture that is not there (a damaged path) is the skin
// file's damage: its message names the skin file, the block and the pair,
// beside the texture loader's own; on stderr a damaged name's bytes that
// are no text are written as \xNN.
TEST_F(ModelSkin, AMissingSkinTextureIsNamedUnderTheSkinFile)
{
    for (int withCache = 0; withCache < 2; withCache++) {
        SCOPED_TRACE(withCache);
        WriteTaxi("*QX_FILE { *QX_COUNT 1 *QX_MATERIAL body *QX_TEXTURE Image\\taxi2.tga }\n"
                  "*QX_FILE { *QX_COUNT 1 *QX_MATERIAL glass *QX_TEXTURE Image\\tax\xff\x7f.tga }\n");
        CQXTextureData cache;
        MessageCapture messages;
        testing::internal::CaptureStderr();
        TestModel model;
        LoadTaxi(model, withCache ? &cache : nullptr);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(model.GetTextureNum(), 3);
        const std::string skinLine = "gl\\car\\taxi.skin : Damaged File!!! (block 2, pair 1 of 1: the texture "
                                     "\"gl\\car\\Image\\tax\xff\x7f.tga\" is not there)";
        ASSERT_EQ(messages.Texts().size(), 2u);
        EXPECT_EQ(messages.Texts()[1], skinLine);
        EXPECT_NE(err.find("[] gl\\car\\taxi.skin : Damaged File!!! (block 2, pair 1 of 1: the texture "
                           "\"gl\\car\\Image\\tax\\xff\\x7f.tga\" is not there)\n"),
                  std::string::npos)
            << err;
        EXPECT_EQ(err.find('\xff'), std::string::npos) << err;
    }
    // A texture the cache already holds under its base name is not loaded
    // from the path, so a pair naming it elsewhere loses nothing.
    WriteTaxi("*QX_FILE { *QX_COUNT 1 *QX_MATERIAL body *QX_TEXTURE Image\\taxi2.tga }\n"
              "*QX_FILE { *QX_COUNT 1 *QX_MATERIAL glass *QX_TEXTURE elsewhere\\taxi2.tga }\n");
    CQXTextureData cache;
    MessageCapture messages;
    TestModel model;
    LoadTaxi(model, &cache);
    EXPECT_EQ(model.GetTextureNum(), 3);
    EXPECT_TRUE(messages.Texts().empty());
}

}   // namespace
