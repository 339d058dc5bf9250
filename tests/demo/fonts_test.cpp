// The demonstration tree's glyph atlases, drawn through the game's own font
// objects as the game sets them up (InitEngine): every character the game's
// texts use must come out of its cell as a glyph of its own, in the colour
// asked for, and narrow enough for the pen steps the game draws with.
#include "MessageCapture.h"
#include "ProgramFixture.h"

#include "DemoAssets.h"
#include "FontsLayout.h"

#include "Services.h"
#include "QXFont.h"
#include "QXFontEx.h"
#include "QXGL.h"

#include <GL/gl.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// What one character drew on a black frame.
struct Ink {
    int pixels = 0;   // lit pixels
    int left = 1 << 30, right = -1;
    bool tinted = true;   // every lit pixel red, none green or blue
    std::string shape;    // the lit pixels as a string of 0 and 1
};

// Reads the w x h block at (x, y) and describes what is lit in it.
Ink ReadInk(int x, int y, int w, int h)
{
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    Ink ink;
    ink.shape.resize(static_cast<size_t>(w) * h, '0');
    for (int j = 0; j < h; j++) {
        for (int i = 0; i < w; i++) {
            const unsigned char* p = &px[(static_cast<size_t>(j) * w + i) * 4];
            if (p[0] < 96) continue;
            ink.pixels++;
            ink.shape[static_cast<size_t>(j) * w + i] = '1';
            if (i < ink.left) ink.left = i;
            if (i > ink.right) ink.right = i;
            if (p[1] > 40 || p[2] > 40) ink.tinted = false;
        }
    }
    return ink;
}

// The engine's start-up, through the program's services, on the fonts the
// generator wrote.
class DemoFontsTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(qxd_WriteFonts());
        MessageCapture messages;
        MakeProgramObjects(SERVICES_ENGINE);
        EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();
    }

    // One texture-font character of size x height (height = size when 0)
    // drawn in red at (100, 100).
    static Ink DrawFontEx(CQXFontEx* font, char c, short size, short outlineGap = -1, short height = 0)
    {
        if (height == 0) height = size;
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        font->SetTexture();
        font->SetColorFG(1.0f, 0.0f, 0.0f, 1.0f);
        font->SetSize(size, height);
        if (outlineGap >= 0) font->SetOutLineGap(outlineGap);
        const char text[2] = {c, 0};
        font->DrawString(100, 100, const_cast<char*>("%s"), text);
        return ReadInk(100, 100, size, height);
    }
};

// The characters the texts drawn with the text font use (times, distances,
// scores, bonus seconds, rank letters and ranking names), then the rest of
// its list.
const char kTextFontUses[] = "0123456789'\"m+ABCDEFGHIJKLMNOPQRSTUVWXYZ";

}   // namespace

TEST_F(DemoFontsTest, EveryPrintableCodeOfTheGridFontIsItsOwnGlyphWithinItsAdvance)
{
    std::set<std::string> shapes;
    for (int code = 33; code < 127; code++) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The test mode's smallest text: size 16, where the pen moves on by
        // the code's nominal width.
        g_pFont->fontColor(1.0f, 0.0f, 0.0f);
        g_pFont->fontSetFormat(0);
        g_pFont->fontSize(16);
        g_pFont->fontSetGap(16);
        const char text[2] = {static_cast<char>(code), 0};
        g_pFont->fontDrawString(100, 100, const_cast<char*>("%s"), text);
        const Ink ink = ReadInk(100, 100, 16, 16);
        SCOPED_TRACE(std::string("code ") + std::to_string(code) + " '" + text + "'");
        EXPECT_GE(ink.pixels, 2);
        EXPECT_TRUE(ink.tinted);
        const int advance = g_pFont->GetSubreplen(const_cast<char*>(text), 16);
        EXPECT_LT(ink.right, advance) << "the glyph runs into the next one";
        EXPECT_TRUE(shapes.insert(ink.shape).second) << "drawn like an earlier code";
    }
    // The cells outside the printable codes stay empty, so a text drawn
    // from the wrong rows shows nothing.
    glClear(GL_COLOR_BUFFER_BIT);
    g_pFont->fontSize(32);
    g_pFont->fontSetGap(32);
    g_pFont->fontDrawString(100, 100, const_cast<char*>("%s"), "\x01\x10\x80\xC8\xFF");
    EXPECT_EQ(ReadInk(100, 100, 200, 32).pixels, 0);
}

TEST_F(DemoFontsTest, TheTextFontDrawsEveryCharacterItsTextsUseFromItsOwnCell)
{
    const std::string list = g_szDemoTextFontChars;
    for (char c : std::string(kTextFontUses)) ASSERT_NE(list.find(c), std::string::npos) << c;
    std::set<std::string> shapes;
    std::vector<int> widths(256, 0);
    for (char c : list) {
        SCOPED_TRACE(std::string("'") + c + "'");
        // The ranking's rows: 40 x 40 glyphs 25 pixels apart.
        const Ink ink = DrawFontEx(g_pFontText, c, 40);
        widths[static_cast<unsigned char>(c)] = ink.right - ink.left + 1;
        EXPECT_GT(ink.pixels, 6);
        EXPECT_TRUE(ink.tinted);
        EXPECT_LE(ink.right - ink.left + 1, 25) << "wider than the pen step";
        EXPECT_TRUE(shapes.insert(ink.shape).second) << "drawn like an earlier character";
    }
    // Each glyph is the one of its own character: the narrow ones are narrow.
    for (const char* pair : {"im", "lw", "IM", "1W", "'#"})
        EXPECT_LT(widths[static_cast<unsigned char>(pair[0])], widths[static_cast<unsigned char>(pair[1])]) << pair;
}

TEST_F(DemoFontsTest, BothDigitFontsDrawTenDifferentDigits)
{
    struct Case {
        CQXFontEx** font;
        short size, gap, outline, height;
    };
    // The countdown's outlined 25 x 25 digits 20 apart; the speed's digits.
    const Case cases[] = {{&g_pFontNum, 57, 40, 0, 0}, {&g_pFontNum, 25, 20, 3, 0}, {&g_pFontDigit, 16, 17, -1, 32}};
    for (const Case& k : cases) {
        std::set<std::string> shapes;
        int width1 = 0, width0 = 0;
        for (char c : std::string(g_szDemoDigitChars)) {
            SCOPED_TRACE(std::string("size ") + std::to_string(k.size) + " '" + c + "'");
            const Ink ink = DrawFontEx(*k.font, c, k.size, k.outline, k.height);
            EXPECT_GT(ink.pixels, 6);
            EXPECT_LE(ink.right - ink.left + 1, k.gap) << "wider than the pen step";
            EXPECT_TRUE(shapes.insert(ink.shape).second) << "drawn like an earlier digit";
            if (c == '0') width0 = ink.right - ink.left + 1;
            if (c == '1') width1 = ink.right - ink.left + 1;
        }
        EXPECT_LT(width1, width0) << "the 1 is not narrower than the 0";
    }
}
