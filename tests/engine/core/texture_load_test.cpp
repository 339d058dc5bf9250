// The texture loaders on a real GL context: which image class an ending
// picks, what reaches the texture (read back with glGetTexImage), the
// messages of every load code and the placeholder that replaces a failed
// image, mipmaps, textures from memory and deletion.
#include "QXGL.h"
#include "QXTexture.h"

#include "GLContext.h"
#include "ImageWriters.h"
#include "MessageCapture.h"
#include "ReadOnlyFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

// A GL context with the game's default state, as the game has it before
// any texture is loaded.
class TextureLoad : public GLTest {
protected:
    // A failed ASSERT in the base set-up leaves just that function, so the check after it stops
    // here before GL is called without a context. The game's own state comes next, then the
    // alignment the read-back needs.
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure()) return;
        qx_Game_init();
        // TexImage sizes its buffer as width x height x components, with no row padding. At GL's
        // default pack alignment of 4 a 2 x 2 RGB image would come back with its second row at
        // byte 8 instead of 6, and the copy would run past the 12 bytes of the string.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
    }
};

// A level parameter of a texture.
static GLint Level(GLuint id, int level, GLenum name)
{
    glBindTexture(GL_TEXTURE_2D, id);
    // A level that was given no image answers width 0, which is how the tests below see that no
    // mipmap exists.
    GLint v = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, name, &v);
    return v;
}

// A texture parameter.
static GLint Param(GLuint id, GLenum name)
{
    glBindTexture(GL_TEXTURE_2D, id);
    GLint v = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &v);
    return v;
}

// The pixels of one level in format (one byte per component).
static std::string TexImage(GLuint id, GLenum format, int level = 0)
{
    const int comps = format == GL_RGBA ? 4 : format == GL_RGB ? 3
                                                               : 1;
    std::string px(static_cast<size_t>(Level(id, level, GL_TEXTURE_WIDTH)) *
                       Level(id, level, GL_TEXTURE_HEIGHT) * comps,
                   '\0');
    glBindTexture(GL_TEXTURE_2D, id);
    glGetTexImage(GL_TEXTURE_2D, level, format, GL_UNSIGNED_BYTE, &px[0]);
    return px;
}

// Swaps the first and third byte of every pixel.
static std::string SwapRB(std::string s, size_t bpp)
{
    // TGA pixels lie in the file as blue, green, red, so the expected texture bytes are the file's
    // with these two exchanged: 1 2 3 becomes 3 2 1. bpp must be at least 3, because the third
    // byte is touched.
    for (size_t i = 0; i + bpp <= s.size(); i += bpp) std::swap(s[i], s[i + 2]);
    return s;
}

// True for an alpha-only internal format.
static bool IsAlphaFormat(GLint f)
{
    return f == GL_ALPHA || f == GL_ALPHA8;
}

// The 2 x 2 alpha-only placeholder: alpha 0, 0, 0 and 1/255.
static void ExpectPlaceholder(GLuint id, const std::string& what)
{
    ASSERT_NE(id, 0u) << what;
    EXPECT_TRUE(glIsTexture(id)) << what;
    EXPECT_TRUE(IsAlphaFormat(Level(id, 0, GL_TEXTURE_INTERNAL_FORMAT))) << what;
    EXPECT_EQ(Level(id, 0, GL_TEXTURE_WIDTH), 2) << what;
    EXPECT_EQ(Level(id, 0, GL_TEXTURE_HEIGHT), 2) << what;
    // The parentheses keep the macro from splitting the braced list at its commas. The list gives
    // four real bytes, where a string built from a literal would end at the first zero.
    EXPECT_EQ(TexImage(id, GL_ALPHA), (std::string{ 0, 0, 0, 1 })) << what;
}

TEST_F(TextureLoad, EndingsPickTheImageClassByExactSpelling)
{
    const std::string px = qxt_Pattern(2 * 2 * 4);
    // One file is written and three spellings of its name are opened, so the load also has to find
    // the file without regard to case.
    WriteFile("wall.tga", qxt_MakeTGA(2, 2, 32, px));
    for (const char* path : { "wall.TGA", "wall.Tga", "wall.tga" }) {
        MessageCapture messages;
        GLuint id = qxu_Draw_TexLoad(path);
        EXPECT_TRUE(messages.Texts().empty()) << path;
        EXPECT_EQ(Level(id, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA) << path;
        EXPECT_EQ(TexImage(id, GL_RGBA), SwapRB(px, 4)) << path;
    }
    WriteFile("wall.png", "not looked at");
    // wall.png exists, so its message comes from the ending and not from a missing file. The name
    // ga is shorter than a three-letter ending and has to be refused without reading before its
    // start.
    for (const char* path : { "wall.tGa", "wall.png", "ga", "" }) {
        MessageCapture messages;
        GLuint id = qxu_Draw_TexLoad(path);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{ std::string(path) + " is BAD TYPES!! " });
        ExpectPlaceholder(id, path);
    }
}

TEST_F(TextureLoad, EveryFormatReachesTheTextureWithItsChannels)
{
    const std::string rgba = qxt_Pattern(4 * 2 * 4, 1), rgb = qxt_Pattern(4 * 2 * 3, 2),
                      grey = qxt_Pattern(4 * 2, 3), bgr = qxt_Pattern(3 * 2 * 3, 4);
    WriteFile("a.tga", qxt_MakeTGA(4, 2, 32, rgba));
    WriteFile("b.tga", qxt_MakeTGA(4, 2, 24, rgb));
    WriteFile("c.tga", qxt_MakeTGA(4, 2, 8, grey));
    WriteFile("d.bmp", qxt_MakeBMP(3, 2, 24, bgr));
    std::string planes = qxt_Pattern(2 * 2 * 2, 5);   // grey plane, then alpha plane
    WriteFile("e.rgb", qxt_MakeSGI(2, 2, 2, planes, true));
    MessageCapture messages;

    GLuint a = qxu_Draw_TexLoad("a.tga");
    EXPECT_EQ(Level(a, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA);
    EXPECT_EQ(TexImage(a, GL_RGBA), SwapRB(rgba, 4));

    GLuint b = qxu_Draw_TexLoad("b.tga");
    EXPECT_EQ(Level(b, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGB);
    EXPECT_EQ(TexImage(b, GL_RGB), SwapRB(rgb, 3));

    // An 8-bit grey TGA becomes an alpha-only texture.
    GLuint c = qxu_Draw_TexLoad("c.tga");
    EXPECT_TRUE(IsAlphaFormat(Level(c, 0, GL_TEXTURE_INTERNAL_FORMAT)));
    EXPECT_EQ(TexImage(c, GL_ALPHA), grey);

    // BMP: RGBA with alpha 255, width 3 (rows of 12 bytes in the file).
    GLuint d = qxu_Draw_TexLoad("d.bmp");
    EXPECT_EQ(Level(d, 0, GL_TEXTURE_WIDTH), 3);
    std::string want;
    // Each blue, green, red triple turns into red, green, blue and a full alpha byte, so 18 bytes
    // become 24. The rows keep the order they have in the pattern.
    for (size_t i = 0; i < bgr.size(); i += 3) want += { bgr[i + 2], bgr[i + 1], bgr[i], '\xFF' };
    EXPECT_EQ(TexImage(d, GL_RGBA), want);

    // SGI of 2 channels: grey and alpha.
    GLuint e = qxu_Draw_TexLoad("e.rgb");
    want.clear();
    // The channels lie in separate planes: pixel i takes its grey from byte i and its alpha from
    // byte 4 + i, and the grey is repeated for red, green and blue.
    for (size_t i = 0; i < 4; ++i) want += { planes[i], planes[i], planes[i], planes[4 + i] };
    EXPECT_EQ(TexImage(e, GL_RGBA), want);

    // JPEG: RGB, top row of the file last.
    std::string jpx;
    // The upper eight rows are light and the lower eight dark. The edge falls on the border of
    // JPEG's 8 x 8 blocks, so each block is one flat shade and loses little in the coding.
    for (int y = 0; y < 16; ++y) jpx += std::string(16 * 3, y < 8 ? '\xF0' : '\x10');
    WriteFile("f.jpg", qxt_MakeJPEG(16, 16, 3, jpx, 100));
    GLuint f = qxu_Draw_TexLoad("f.jpg");
    EXPECT_EQ(Level(f, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGB);
    const std::string got = TexImage(f, GL_RGB);
    ASSERT_EQ(got.size(), 16u * 16 * 3);
    // The first texture byte is from the bottom row, hence dark, and the last from the top row.
    // JPEG is lossy, so 4 steps either way are allowed. The cast matters where char is signed and
    // 0xF0 would read as -16.
    EXPECT_LE(std::abs(static_cast<unsigned char>(got[0]) - 0x10), 4);
    EXPECT_LE(std::abs(static_cast<unsigned char>(got[got.size() - 1]) - 0xF0), 4);

    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(TextureLoad, FailuresShowTheirMessageAndGiveThePlaceholder)
{
    const std::string good = qxt_MakeTGA(4, 4, 24, qxt_Pattern(48));
    // All 30000 bytes of the 100 x 100 image are there, so its size is what gets refused; 100 is
    // not a power of two.
    WriteFile("dim.tga", qxt_MakeTGA(100, 100, 24, std::string(30000, '\0')));
    WriteFile("bits.tga", qxt_MakeTGA(4, 4, 16, std::string(32, '\0')));
    WriteFile("map.tga", qxt_MakeTGA(4, 4, 24, std::string(48, '\0'), 0, 1, 1));
    WriteFile("short.tga", good.substr(0, good.size() / 2));
    WriteFile("short.bmp", qxt_MakeBMP(4, 4, 24, qxt_Pattern(48)).substr(0, 60));
    // An SGI header takes 512 bytes, so the cut at 530 leaves it whole and falls in what follows.
    WriteFile("short.rgb", qxt_MakeSGI(4, 4, 3, qxt_Pattern(48), true).substr(0, 530));
    WriteFile("short.jpg", qxt_MakeJPEG(8, 8, 3, qxt_Pattern(192)).substr(0, 100));
    WriteFile("two.jpg", qxt_MakeJPEG(8, 8, 2, qxt_Pattern(128)));
    struct Case {
        const char* path;
        const char* message;
    } cases[] = {
        { "none.tga", "none.tga is NOT FOUND " },
        { "none.bmp", "none.bmp is NOT FOUND " },
        { "none.rgb", "none.rgb is NOT FOUND " },   // no longer ends the program
        { "none.jpg", "none.jpg is NOT FOUND " },
        { "dim.tga", "dim.tga is BAD DIMENTIONS!! " },
        { "bits.tga", "bits.tga is BAD BITS!! " },
        { "map.tga", "map.tga is BAD TYPES!! " },
        { "short.tga", "short.tga is FAILED!! " },
        { "short.bmp", "short.bmp is FAILED!! " },
        { "short.rgb", "short.rgb is FAILED!! " },
        { "short.jpg", "short.jpg is FAILED!! " },
        { "two.jpg", "two.jpg is BAD BITS!! " },
    };
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        for (bool mip : { false, true }) {
            MessageCapture messages;
            GLuint id = mip ? qxu_Draw_TexLoadMipMap(c.path, 1) : qxu_Draw_TexLoad(c.path);
            EXPECT_EQ(messages.Texts(), std::vector<std::string>{ c.message }) << c.path;
            ExpectPlaceholder(id, c.path);
        }
    }
    // Ends the capture and drops its text unchecked. Google Test allows one stderr capture at a
    // time, so one left open would break the next.
    testing::internal::GetCapturedStderr();
}

TEST_F(TextureLoad, PlaceholderNeverPassesTheDefaultAlphaTest)
{
    // The white image is the control: it shows that the quad reaches the pixel that is read.
    // Without it a black result for the missing image would prove nothing.
    WriteFile("white.tga", qxt_MakeTGA(2, 2, 32, std::string(16, '\xFF')));
    MessageCapture messages;
    GLuint white = qxu_Draw_TexLoad("white.tga");
    GLuint missing = qxu_Draw_TexLoad("missing.tga");

    // A quad over the whole window, drawn with each texture.
    auto drawWith = [](GLuint tex) {
        glClearColor(0, 0, 0, 1);
        // Depth is cleared as well, since both quads lie at the same depth and the first could
        // otherwise keep the second from being drawn.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        // With a white quad GL_MODULATE passes an RGBA texel through unchanged. An alpha-only
        // texel changes just the alpha and leaves the colour white, so a placeholder that got past
        // the alpha test could show up on the black background.
        glColor4f(1, 1, 1, 1);
        glBindTexture(GL_TEXTURE_2D, tex);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(-1, -1);
        glTexCoord2f(1, 0);
        glVertex2f(1, -1);
        glTexCoord2f(1, 1);
        glVertex2f(1, 1);
        glTexCoord2f(0, 1);
        glVertex2f(-1, 1);
        glEnd();
        return qxt_ReadPixel(320, 240);
    };
    qxt_Pixel drawn = drawWith(white);
    EXPECT_EQ(drawn.r, 255);
    qxt_Pixel none = drawWith(missing);
    EXPECT_EQ(none.r, 0);
    EXPECT_EQ(none.g, 0);
    EXPECT_EQ(none.b, 0);
}

TEST_F(TextureLoad, SamplingStateOfEveryTexture)
{
    WriteFile("t.tga", qxt_MakeTGA(8, 8, 24, qxt_Pattern(192)));
    for (GLuint id : { qxu_Draw_TexLoad("t.tga"), qxu_Draw_TexLoad("gone.tga") }) {
        EXPECT_EQ(Param(id, GL_TEXTURE_WRAP_S), GL_REPEAT);
        EXPECT_EQ(Param(id, GL_TEXTURE_WRAP_T), GL_REPEAT);
        EXPECT_EQ(Param(id, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        EXPECT_EQ(Param(id, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
        GLint env = 0;
        // The environment mode belongs to the texture unit and not to id. Both loads are done
        // before the first pass, so each pass reads what they left behind.
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
        EXPECT_EQ(env, GL_MODULATE);
        EXPECT_EQ(Level(id, 1, GL_TEXTURE_WIDTH), 0);   // no mipmaps
    }
}

TEST_F(TextureLoad, MipMapsForColourImagesOnly)
{
    const std::string px = qxt_Pattern(8 * 8 * 4, 9);
    WriteFile("m.tga", qxt_MakeTGA(8, 8, 32, px));
    WriteFile("a.tga", qxt_MakeTGA(8, 8, 8, qxt_Pattern(64)));

    GLuint on = qxu_Draw_TexLoadMipMap("m.tga", 1);
    EXPECT_EQ(Param(on, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(Param(on, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(TexImage(on, GL_RGBA), SwapRB(px, 4));
    EXPECT_EQ(Level(on, 1, GL_TEXTURE_WIDTH), 4);
    // An 8 x 8 image halves to 4, 2 and 1, so level 3 is the last of a full chain.
    EXPECT_EQ(Level(on, 3, GL_TEXTURE_WIDTH), 1);

    // Mipmaps are built even when they are not used for minification.
    GLuint off = qxu_Draw_TexLoadMipMap("m.tga", 0);
    EXPECT_EQ(Param(off, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(Level(off, 1, GL_TEXTURE_WIDTH), 4);

    // Alpha-only images get level 0 only.
    GLuint alpha = qxu_Draw_TexLoadMipMap("a.tga", 1);
    EXPECT_TRUE(IsAlphaFormat(Level(alpha, 0, GL_TEXTURE_INTERNAL_FORMAT)));
    EXPECT_EQ(Level(alpha, 1, GL_TEXTURE_WIDTH), 0);
    EXPECT_EQ(Param(alpha, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
}

TEST_F(TextureLoad, TexturesFromMemory)
{
    std::string px = qxt_Pattern(4 * 2 * 4, 6);
    unsigned char* p = reinterpret_cast<unsigned char*>(&px[0]);
    GLuint rgba = qxh_Draw_TexLoadAni(4, 2, 4, p);
    EXPECT_EQ(TexImage(rgba, GL_RGBA), px);
    GLuint rgb = qxh_Draw_TexLoadAni(4, 2, 3, p);
    EXPECT_EQ(TexImage(rgb, GL_RGB), px.substr(0, 24));
    // Two components select an alpha-only texture, which still takes one byte a pixel: the first 8
    // bytes for 4 x 2.
    GLuint alpha = qxh_Draw_TexLoadAni(4, 2, 2, p);
    EXPECT_TRUE(IsAlphaFormat(Level(alpha, 0, GL_TEXTURE_INTERNAL_FORMAT)));
    EXPECT_EQ(TexImage(alpha, GL_ALPHA), px.substr(0, 8));
    // With one component the texture name is made and its filter set, but no image is uploaded, so
    // level 0 has width 0.
    GLuint none = qxh_Draw_TexLoadAni(4, 2, 1, p);
    EXPECT_TRUE(glIsTexture(none));
    EXPECT_EQ(Level(none, 0, GL_TEXTURE_WIDTH), 0);
    EXPECT_EQ(Param(none, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
}

TEST_F(TextureLoad, DeleteRemovesOneTexture)
{
    // The ending png is refused, so both textures are placeholders. Each load has to make one of
    // its own; a shared one would vanish for b when a is deleted.
    GLuint a = qxu_Draw_TexLoad("x.png");
    GLuint b = qxu_Draw_TexLoad("y.png");
    qxu_Draw_TexDelete(a);
    EXPECT_FALSE(glIsTexture(a));
    EXPECT_TRUE(glIsTexture(b));
}

TEST_F(TextureLoad, ReadOnlyAssetLoadsWithoutAMessage)
{
    const std::string px = qxt_Pattern(4 * 4 * 3);
    WriteFile("ro.tga", qxt_MakeTGA(4, 4, 24, px));
    ReadOnlyFile ro("ro.tga");
    // The load proves something only while the file is held read-only, so the test stops here
    // otherwise. ro has to live until the load is done.
    ASSERT_TRUE(ro.Holds());
    MessageCapture messages;
    GLuint id = qxu_Draw_TexLoad("ro.tga");
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(TexImage(id, GL_RGB), SwapRB(px, 3));
}

// Decoded rows have no padding: a 2-pixel RGB row is 6 bytes. Loading must
// read them as such even when the caller left GL's unpack alignment at its
// default of 4 (before qx_Game_init, or after someone changed it), and must
// leave the caller's alignment as it was.
TEST_F(TextureLoad, RowsAreReadWithoutPaddingWhateverTheUnpackAlignment)
{
    std::string rgb;
    for (int i = 0; i < 4; ++i) rgb += std::string{ char(10 * i + 1), char(10 * i + 2), char(10 * i + 3) };
    WriteFile("odd.tga", qxt_MakeTGA(2, 2, 24, rgb));
    MessageCapture messages;
    for (GLint alignment : { 4, 8 }) {
        // Under either alignment GL would look for the second 6-byte row at byte 8 and read up to
        // byte 14 of the 12 there are, unless the loader sets an alignment of its own.
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        GLuint odd = qxu_Draw_TexLoad("odd.tga");
        GLuint missing = qxu_Draw_TexLoad("missing.tga");
        GLint after = 0;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &after);
        // Checked after a good and a failed load, since both upload an image and both have to
        // restore the caller's value.
        EXPECT_EQ(after, alignment);
        EXPECT_EQ(TexImage(odd, GL_RGB), SwapRB(rgb, 3)) << alignment;
        ExpectPlaceholder(missing, "alignment " + std::to_string(alignment));
        unsigned char alpha[4] = { 1, 2, 3, 4 };
        GLuint fromMemory = qxh_Draw_TexLoadAni(2, 2, 2, alpha);
        EXPECT_EQ(TexImage(fromMemory, GL_ALPHA), std::string(reinterpret_cast<char*>(alpha), 4));
    }
}

TEST_F(TextureLoad, OpaqueOnlyWhenEveryTexelOfEveryLevelHasAlphaOne)
{
    std::string opaque = qxt_Pattern(8 * 8 * 4, 3);
    for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = '\xff';
    std::string oneTexel = opaque;
    // Texel 37 is row 4, column 5 of the 8 x 8 image. Its alpha of 254 is the smallest step below
    // opaque, so a check that samples or rounds would miss it.
    oneTexel[4 * 37 + 3] = '\xfe';
    unsigned char* o = reinterpret_cast<unsigned char*>(&opaque[0]);
    unsigned char* t = reinterpret_cast<unsigned char*>(&oneTexel[0]);
    WriteFile("o.tga", qxt_MakeTGA(8, 8, 32, opaque));
    WriteFile("t.tga", qxt_MakeTGA(8, 8, 32, oneTexel));
    WriteFile("c.tga", qxt_MakeTGA(8, 8, 24, qxt_Pattern(8 * 8 * 3, 5)));
    std::string full(8 * 8, '\xff');
    unsigned char* f = reinterpret_cast<unsigned char*>(&full[0]);
    GLuint placeholder = 0;
    {
        MessageCapture messages;
        placeholder = qxu_Draw_TexLoad("missing.tga");
    }
    // An 8 x 8 texture of one level in an internal format of GL's own,
    // from the first bytes of pixels.
    auto Raw = [](GLint internal, GLenum format, const unsigned char* pixels) {
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, internal, 8, 8, 0, format, GL_UNSIGNED_BYTE, pixels);
        return id;
    };
    // Level 0 RGB, level 1 RGBA from pixels: the levels' formats differ.
    auto RgbThenRgba = [](const unsigned char* pixels) {
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        // The 4 x 4 level starts at texel 36 of pixels, so texel 37 with its alpha of 254 becomes
        // the second one here. Level 0 has no alpha channel, and looking at that level alone would
        // call the texture opaque.
        glTexImage2D(GL_TEXTURE_2D, 1, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels + 4 * 36);
        return id;
    };

    // In the luminance and alpha case the bytes of o are read as pairs, with alpha at the odd
    // indexes. Index 3 and 7 hold 255, but 1 and 5 are green bytes of the pattern, so the texture
    // is not opaque.
    const struct {
        const char* what;
        GLuint id;
        bool opaque;
    } cases[] = {
        { "RGBA, alpha 1 everywhere", qxh_Draw_TexLoadAni(8, 8, 4, o), true },
        { "RGBA, one texel below 1", qxh_Draw_TexLoadAni(8, 8, 4, t), false },
        { "RGB from memory", qxh_Draw_TexLoadAni(8, 8, 3, o), true },
        { "RGB file with mipmaps", qxu_Draw_TexLoadMipMap("c.tga", 1), true },
        { "RGBA file with mipmaps, alpha 1", qxu_Draw_TexLoadMipMap("o.tga", 1), true },
        { "RGBA file with mipmaps, one texel below 1", qxu_Draw_TexLoadMipMap("t.tga", 1), false },
        { "alpha only, 1 everywhere", qxh_Draw_TexLoadAni(8, 8, 2, f), true },
        { "the placeholder", placeholder, false },
        { "no image", qxh_Draw_TexLoadAni(8, 8, 1, o), false },
        { "no texture", 0u, false },
        { "luminance below 1 (its alpha is 1)", Raw(GL_LUMINANCE, GL_LUMINANCE, o), true },
        { "luminance and alpha, alpha below 1", Raw(GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, o), false },
        { "RGB level 0, RGBA level 1 below 1", RgbThenRgba(t), false },
    };
    GLuint bound = 0;
    glGenTextures(1, &bound);
    // A texture that is none of the cases is bound, so a query that leaves its own texture behind
    // shows up in the check after each call.
    glBindTexture(GL_TEXTURE_2D, bound);
    for (const auto& c : cases) {
        EXPECT_EQ(qxh_Draw_TexOpaque(c.id), c.opaque) << c.what;
        GLint now = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &now);
        EXPECT_EQ((GLuint)now, bound) << c.what << ": the binding is left as it was";
    }
}
