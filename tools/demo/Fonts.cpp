// Fonts.cpp: the grid font and the three texture fonts of the demonstration tree.
//
// Each atlas is a 32-bit TGA of white texels whose alpha is the glyph's
// coverage, so the engine's colours, shadows and outlines tint it. The
// cells are those the font objects are given at start-up: the grid font
// cuts its whole image into 16 x 16 cells, cell n showing code n; a
// texture font cuts only its used area at the top left into its grid and
// shows the characters of its list in list order.
//
// How a glyph sits in its cell follows how each font draws:
// - the grid font draws a glyph as a square of the text size and moves the
//   pen by the size plus the code's nominal width less 16, so a glyph is
//   set at the left of its cell and kept as narrow as its nominal width
//   allows at the smallest size drawn;
// - the texture fonts move the pen by a fixed gap that is smaller than the
//   glyph's square (20 for 27, 25 for 40, 40 for 57), so a glyph is centred
//   in its cell and kept within the middle part of it; the outlined digit
//   font draws a grown black copy behind each glyph, which stays centred too.
#include "DemoAssets.h"
#include "FontsLayout.h"
#include "TextRaster.h"

#include "DemoKit.h"     // qxd_TreePath
#include "FontFiles.h"   // g_szFontFiles: the files the game loads
#include "QXFont.h"      // CQXFont::GetSubreplen: the grid font's width table

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

const char g_szDemoTextFontChars[] =
    "abcdefghijklmnopqrstuvwxyz'!?\"ABCDEFGHIJKLMNOPQRSTUVWXYZ$+~/0123456789.,#%()=";
const char g_szDemoDigitChars[] = "0123456789";

const DemoFontAtlas_t g_DemoFontAtlases[FONT_FILE_COUNT] = {
    // by row: texture, used area, columns x rows, characters (null: the cell is the code)
    {512, 512, 512, 512, 16, 16, nullptr},
    {256, 256, 250, 216, 10, 8, g_szDemoTextFontChars},
    {256, 256, 224, 201, 4, 3, g_szDemoDigitChars},
    {128, 64, 128, 64, 8, 2, g_szDemoDigitChars},
};

namespace {

// How the glyphs of one atlas are set into their cells.
struct GlyphStyle {
    qxd_Face face;
    float capShare;        // height of a capital (or digit) as a share of the cell's height
    float baselineShare;   // baseline above the cell's bottom, as a share of its height
    float inkShare;        // widest ink as a share of the cell's width (texture fonts)
    bool centred;          // centred across the cell (texture fonts) or set at its left
};

const GlyphStyle kStyles[FONT_FILE_COUNT] = {
    {QXD_SANS_BOLD, 0.68f, 0.19f, 0.0f, false},
    {QXD_SANS_BOLD, 0.58f, 0.22f, 0.60f, true},
    {QXD_SANS_BOLD, 0.70f, 0.15f, 0.68f, true},
    {QXD_SANS_BOLD, 0.68f, 0.16f, 0.86f, true},
};

// DejaVu's capitals stand 0.729 em high.
const float kCapPerEm = 0.729f;

// The glyph of code rendered to fit maxInk texels across: rendered at the
// size, then again narrower when its ink is wider. xScale already makes
// up for a cell that is drawn wider than it is.
bool FitGlyph(qxd_Face face, unsigned code, float size, float xScale, float maxInk, qxd_Glyph& g)
{
    if (!qxd_RenderGlyph(face, code, size, xScale, g)) return false;
    if (g.width > maxInk && g.width > 0) {
        const float squeeze = maxInk / static_cast<float>(g.width);
        if (!qxd_RenderGlyph(face, code, size, xScale * squeeze, g)) return false;
    }
    return true;
}

// One atlas into its image, saved at path.
bool WriteAtlas(const DemoFontAtlas_t& a, const GlyphStyle& s, const std::string& path)
{
    qxd_Image image(a.width, a.height, {255, 255, 255, 0});
    const float cellW = static_cast<float>(a.usedWidth) / a.columns;
    const float cellH = static_cast<float>(a.usedHeight) / a.rows;
    const float size = s.capShare * cellH / kCapPerEm;
    // Glyphs are drawn as squares: a cell narrower than it is high is
    // stretched across, so its glyph is rendered narrower by as much.
    const float xScale = cellW / cellH;
    CQXFont widths;   // only its width table is used

    const int cells = a.columns * a.rows;
    for (int n = 0; n < cells; n++) {
        unsigned code;
        if (a.chars == nullptr) {
            code = static_cast<unsigned>(n);
            if (code <= 32 || code >= 127) continue;   // space and the codes no text uses stay empty
        } else {
            if (n >= static_cast<int>(std::string(a.chars).size())) break;
            code = static_cast<unsigned char>(a.chars[n]);
        }
        const int col = n % a.columns, row = n / a.columns;
        const float x0 = col * cellW, y0 = row * cellH;   // the cell's top left, in texels

        qxd_Glyph g;
        float maxInk;
        if (s.centred) {
            maxInk = s.inkShare * cellW;
        } else {
            // The advance at the smallest size drawn (16) is the nominal
            // width; one texel of it stays free between glyphs.
            const char one[2] = {static_cast<char>(code), 0};
            const int nominal = widths.GetSubreplen(const_cast<char*>(one), 16);
            maxInk = std::max(2.0f, cellW * (nominal - 1) / 16.0f);
        }
        if (!FitGlyph(s.face, code, size, xScale, maxInk, g)) {
            std::fprintf(stderr, "make-demo-assets: the font has no glyph for '%c' (%s)\n", code, path.c_str());
            return false;
        }
        const int baseline = static_cast<int>(std::lround(y0 + cellH * (1.0f - s.baselineShare)));
        int pen;
        if (s.centred)
            pen = static_cast<int>(std::lround(x0 + (cellW - g.width) / 2.0f)) - g.left;
        else
            pen = static_cast<int>(std::lround(x0 + 1.0f)) - g.left;
        // The ink stays a texel inside the cell, so the linear filter never
        // reaches a neighbour.
        const int clip[4] = {static_cast<int>(std::ceil(x0)) + 1, static_cast<int>(std::ceil(y0)) + 1,
                             static_cast<int>(std::floor(x0 + cellW)) - 1,
                             static_cast<int>(std::floor(y0 + cellH)) - 1};
        image.PutGlyphCoverage(g, pen, baseline, clip);
    }
    return image.Save(path);
}

}   // namespace

bool qxd_WriteFonts()
{
    if (!qxd_FontsReady()) return false;
    bool ok = true;
    for (int i = 0; i < FONT_FILE_COUNT; i++)
        ok = WriteAtlas(g_DemoFontAtlases[i], kStyles[i], qxd_TreePath(g_szFontFiles[i])) && ok;
    return ok;
}
