// TextRaster.cpp: FreeType glyphs and plain shapes in RGBA images.
#include "TextRaster.h"

#include "FileWrite.h"      // qxt_WriteFile
#include "ImageWriters.h"   // qxt_MakeTGA

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

namespace {

// Where Debian's fonts-dejavu-core puts the faces.
const char* const kFontDir = "/usr/share/fonts/truetype/dejavu/";
// Indexed by qxd_Face, so the order must follow that enum.
const char* const kFontFiles[QXD_FACE_COUNT] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf"};

FT_Library s_library = nullptr;
// Opened once by qxd_FontsReady and kept open. Size and transform are state of the face, so each
// render sets both again.
FT_Face s_faces[QXD_FACE_COUNT] = {};
int s_state = 0;   // 0 not tried, 1 ready, -1 failed

}   // namespace

static bool qxd_RenderGlyphUncached(qxd_Face face, unsigned code, float pixelSize, float xScale, qxd_Glyph& out);

// Does the loading on the first call and repeats its result afterwards. A failure is remembered
// too, so the message is printed once and later calls just answer false.
bool qxd_FontsReady()
{
    if (s_state != 0) return s_state == 1;
    // Marked as failed before any work, so both early returns below leave the right state; success
    // overwrites it at the end.
    s_state = -1;
    if (FT_Init_FreeType(&s_library) != 0) {
        std::fprintf(stderr, "make-demo-assets: FreeType could not be initialised\n");
        return false;
    }
    // Every face must open: a single missing file makes all text unavailable.
    for (int f = 0; f < QXD_FACE_COUNT; f++) {
        const std::string path = std::string(kFontDir) + kFontFiles[f];
        if (FT_New_Face(s_library, path.c_str(), 0, &s_faces[f]) != 0) {
            std::fprintf(stderr,
                         "make-demo-assets: the font \"%s\" is missing or unreadable (install the package "
                         "fonts-dejavu-core)\n",
                         path.c_str());
            return false;
        }
    }
    s_state = 1;
    return true;
}

// Answers from a cache that lives as long as the program; out receives a copy the caller may
// change.
bool qxd_RenderGlyph(qxd_Face face, unsigned code, float pixelSize, float xScale, qxd_Glyph& out)
{
    // The pictures draw the same few glyphs many times (outlines draw a
    // text sixteen times over): each is rendered once.
    using Key = std::tuple<int, unsigned, long, long>;
    static std::map<Key, std::pair<bool, qxd_Glyph>> cache;
    // Rounded to the same units FreeType is given below, 1/64 pixel and 1/65536 of scale, so sizes
    // it could not tell apart share an entry: 12.0 becomes 768.
    const Key key(face, code, std::lround(pixelSize * 64.0f), std::lround(xScale * 65536.0f));
    const auto hit = cache.find(key);
    if (hit != cache.end()) {
        out = hit->second.second;
        return hit->second.first;
    }
    const bool ok = qxd_RenderGlyphUncached(face, code, pixelSize, xScale, out);
    // Failures are stored as well, so a character the font lacks is looked up once.
    cache[key] = std::make_pair(ok, out);
    return ok;
}

static bool qxd_RenderGlyphUncached(qxd_Face face, unsigned code, float pixelSize, float xScale, qxd_Glyph& out)
{
    // Cleared first, so each failing return leaves an empty glyph and not the caller's previous
    // one.
    out = qxd_Glyph();
    if (!qxd_FontsReady() || face < 0 || face >= QXD_FACE_COUNT) return false;
    FT_Face ft = s_faces[face];
    const FT_UInt index = FT_Get_Char_Index(ft, code);
    // Index 0 is the font's missing-character glyph; refusing it means such characters are skipped
    // instead of drawn as a box.
    if (index == 0) return false;
    // The size is in 1/64 points, and at 72 dpi a point is a pixel. The zero width means the same
    // as the height.
    FT_Set_Char_Size(ft, 0, static_cast<FT_F26Dot6>(std::lround(pixelSize * 64.0f)), 72, 72);
    FT_Matrix m;
    // 16.16 fixed point: an xScale of 0.5 becomes 32768. Height stays at 1.0, which is 0x10000.
    m.xx = static_cast<FT_Fixed>(std::lround(xScale * 65536.0f));
    m.xy = 0;
    m.yx = 0;
    m.yy = 0x10000;
    // Must come before the load, since FreeType applies the transform while loading. It scales the
    // advance too, so squeezed text also moves the pen less.
    FT_Set_Transform(ft, &m, nullptr);
    // Embedded bitmaps are refused because the transform works on outlines.
    if (FT_Load_Glyph(ft, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return false;
    if (FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bm = ft->glyph->bitmap;
    out.width = static_cast<int>(bm.width);
    out.rows = static_cast<int>(bm.rows);
    out.left = ft->glyph->bitmap_left;
    out.top = ft->glyph->bitmap_top;
    out.advance = ft->glyph->advance.x / 64.0f;
    // The pixels are copied because the face's glyph slot is reused by the next load. Rows are
    // read by pitch, which may be wider than the glyph, and stored tightly packed.
    out.coverage.resize(static_cast<size_t>(out.width) * out.rows);
    for (int y = 0; y < out.rows; y++)
        for (int x = 0; x < out.width; x++)
            out.coverage[static_cast<size_t>(y) * out.width + x] = bm.buffer[y * bm.pitch + x];
    return true;
}

// ---- the image -----------------------------------------------------------

qxd_Image::qxd_Image(int width, int height, qxd_Color fill, float screenWidth, float screenHeight)
    : m_width(width), m_height(height), m_sx(1.0f), m_sy(1.0f)
{
    // Drawing calls take screen units, and these factors turn them into texels: 256 texels
    // standing for 128 units give 2. A size of zero or less leaves one unit per texel.
    if (screenWidth > 0.0f) m_sx = width / screenWidth;
    if (screenHeight > 0.0f) m_sy = height / screenHeight;
    m_rgba.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < m_rgba.size(); i += 4) {
        m_rgba[i] = fill.r;
        m_rgba[i + 1] = fill.g;
        m_rgba[i + 2] = fill.b;
        m_rgba[i + 3] = fill.a;
    }
}

qxd_Color qxd_Image::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return qxd_Colors::kNone;
    const uint8_t* p = &m_rgba[(static_cast<size_t>(y) * m_width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// c at coverage (0 to 255) over the texel.
void qxd_Image::Blend(int x, int y, qxd_Color c, unsigned coverage)
{
    // Texels outside the image are dropped here, so glyphs may hang over an edge without checks of
    // their own.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || coverage == 0) return;
    uint8_t* p = &m_rgba[(static_cast<size_t>(y) * m_width + x) * 4];
    // Alpha and coverage multiply: 128 and 128 give about 0.25.
    const float sa = c.a / 255.0f * coverage / 255.0f;
    const float da = p[3] / 255.0f;
    const float oa = sa + da * (1.0f - sa);
    // Nothing is visible in either layer, and the division below would be by zero.
    if (oa <= 0.0f) return;
    const uint8_t src[3] = {c.r, c.g, c.b};
    for (int k = 0; k < 3; k++) {
        // Colours are stored without alpha multiplied in, hence the division by oa. Red at 0.25
        // over an empty texel stays full red with alpha 64, so no dark fringe appears.
        const float v = (src[k] * sa + p[k] * da * (1.0f - sa)) / oa;
        p[k] = static_cast<uint8_t>(std::lround(std::min(255.0f, std::max(0.0f, v))));
    }
    p[3] = static_cast<uint8_t>(std::lround(oa * 255.0f));
}

void qxd_Image::Fill(float x, float y, float w, float h, qxd_Color c)
{
    // Both edges are rounded, not the width, so rectangles that touch in screen units touch in
    // texels. At scale 1.5, x 1 with width 1 covers texel 2 and its neighbour starts at 3.
    const int x0 = static_cast<int>(std::lround(x * m_sx)), x1 = static_cast<int>(std::lround((x + w) * m_sx));
    const int y0 = static_cast<int>(std::lround(y * m_sy)), y1 = static_cast<int>(std::lround((y + h) * m_sy));
    for (int ty = std::max(0, y0); ty < std::min(m_height, y1); ty++)
        for (int tx = std::max(0, x0); tx < std::min(m_width, x1); tx++) Blend(tx, ty, c, 255);
}

void qxd_Image::Frame(float x, float y, float w, float h, float t, qxd_Color c)
{
    Fill(x, y, w, t, c);
    Fill(x, y + h - t, w, t, c);
    // The sides run between the top and bottom bars, so a translucent colour is not blended twice
    // at the corners.
    Fill(x, y + t, t, h - 2 * t, c);
    Fill(x + w - t, y + t, t, h - 2 * t, c);
}

void qxd_Image::Gradient(float x, float y, float w, float h, qxd_Color top, qxd_Color bottom)
{
    const int y0 = static_cast<int>(std::lround(y * m_sy)), y1 = static_cast<int>(std::lround((y + h) * m_sy));
    const int x0 = static_cast<int>(std::lround(x * m_sx)), x1 = static_cast<int>(std::lround((x + w) * m_sx));
    for (int ty = std::max(0, y0); ty < std::min(m_height, y1); ty++) {
        // Runs from 0 on the first row to 1 on the last: ten rows divide by 9. A single row takes
        // the top colour. It uses the unclipped y0, so a part cut off by the image does not shift
        // the colours.
        const float f = y1 > y0 + 1 ? float(ty - y0) / float(y1 - y0 - 1) : 0.0f;
        const qxd_Color c = {static_cast<uint8_t>(top.r + (bottom.r - top.r) * f),
                             static_cast<uint8_t>(top.g + (bottom.g - top.g) * f),
                             static_cast<uint8_t>(top.b + (bottom.b - top.b) * f),
                             static_cast<uint8_t>(top.a + (bottom.a - top.a) * f)};
        for (int tx = std::max(0, x0); tx < std::min(m_width, x1); tx++) Blend(tx, ty, c, 255);
    }
}

// Even-odd fill sampled 4 x 4 per texel.
void qxd_Image::Polygon(const std::vector<float>& xy, qxd_Color c)
{
    // The points are x, y pairs and the last joins back to the first. Fewer than three draw
    // nothing.
    const size_t n = xy.size() / 2;
    if (n < 3) return;
    std::vector<float> p(xy.size());
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (size_t i = 0; i < n; i++) {
        p[2 * i] = xy[2 * i] * m_sx;
        p[2 * i + 1] = xy[2 * i + 1] * m_sy;
        minX = std::min(minX, p[2 * i]);
        maxX = std::max(maxX, p[2 * i]);
        minY = std::min(minY, p[2 * i + 1]);
        maxY = std::max(maxY, p[2 * i + 1]);
    }
    // The work is limited to the shape's box within the image; a shape wholly outside leaves an
    // empty range and returns.
    const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
    const int x1 = std::min(m_width - 1, static_cast<int>(std::ceil(maxX)));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(m_height - 1, static_cast<int>(std::ceil(maxY)));
    if (x1 < x0 || y1 < y0) return;
    // Four sample rows a texel row: the crossings of each sample row with
    // the edges give the spans inside; each span counts the sample columns
    // (four a texel) it covers.
    std::vector<unsigned> count(static_cast<size_t>(x1 - x0 + 1));
    std::vector<float> cross;
    for (int ty = y0; ty <= y1; ty++) {
        std::fill(count.begin(), count.end(), 0u);
        for (int sy = 0; sy < 4; sy++) {
            // The four sample rows lie at 0.125, 0.375, 0.625 and 0.875 of the texel.
            const float py = ty + (sy + 0.5f) / 4.0f;
            cross.clear();
            // j trails i by one point and starts at the last, which supplies the closing edge.
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                const float yi = p[2 * i + 1], yj = p[2 * j + 1];
                // A point exactly on the sample row counts as above it for both its edges, so
                // crossings come in pairs. Level edges never pass the test, so yj - yi is not
                // zero.
                if ((yi > py) != (yj > py)) cross.push_back(p[2 * i] + (py - yi) * (p[2 * j] - p[2 * i]) / (yj - yi));
            }
            std::sort(cross.begin(), cross.end());
            for (size_t k = 0; k + 1 < cross.size(); k += 2) {
                // Sample columns at x = (c + 0.5) / 4 with a <= x < b.
                const int c0 = std::max(x0 * 4, static_cast<int>(std::ceil(cross[k] * 4.0f - 0.5f)));
                const int c1 = std::min(x1 * 4 + 3, static_cast<int>(std::ceil(cross[k + 1] * 4.0f - 0.5f)) - 1);
                for (int c = c0; c <= c1; c++) count[static_cast<size_t>(c / 4 - x0)]++;
            }
        }
        for (int tx = x0; tx <= x1; tx++) {
            const unsigned inside = count[static_cast<size_t>(tx - x0)];
            // All 16 samples give 255, and 8 give 127. Blending once per texel with the total
            // keeps translucent shapes even.
            if (inside) Blend(tx, ty, c, inside * 255 / 16);
        }
    }
}

void qxd_Image::Disc(float cx, float cy, float r, qxd_Color c)
{
    std::vector<float> xy;
    // A polygon of 48 sides. Polygon applies the scales, so unequal ones turn the circle into an
    // ellipse in texels.
    for (int i = 0; i < 48; i++) {
        const float a = 6.2831853f * i / 48.0f;
        xy.push_back(cx + r * std::cos(a));
        xy.push_back(cy + r * std::sin(a));
    }
    Polygon(xy, c);
}

void qxd_Image::Ring(float cx, float cy, float r, float t, qxd_Color c)
{
    // The outer circle and the inner one in reverse: even-odd leaves a ring.
    std::vector<float> xy;
    // Includes step 48 so the circle closes before the path crosses to the inner one. The way in
    // and the way back then lie on the same line and cancel under even-odd.
    for (int i = 0; i <= 48; i++) {
        const float a = 6.2831853f * i / 48.0f;
        xy.push_back(cx + r * std::cos(a));
        xy.push_back(cy + r * std::sin(a));
    }
    for (int i = 48; i >= 0; i--) {
        const float a = 6.2831853f * i / 48.0f;
        xy.push_back(cx + (r - t) * std::cos(a));
        xy.push_back(cy + (r - t) * std::sin(a));
    }
    Polygon(xy, c);
}

void qxd_Image::Arrow(float cx, float cy, float length, float breadth, int dir, qxd_Color c)
{
    // Drawn pointing right, then turned.
    const float l = length / 2.0f, b = breadth / 2.0f, shaft = breadth / 4.0f, head = length * 0.45f;
    const float pts[] = {-l, -shaft, l - head, -shaft, l - head, -b, l, 0, l - head, b, l - head, shaft, -l, shaft};
    std::vector<float> xy;
    for (int i = 0; i < 7; i++) {
        float x = pts[2 * i], y = pts[2 * i + 1];
        if (dir == -1) x = -x;
        // A quarter turn: dir 2 takes the tip from (l, 0) to (0, -l), up, since y grows downwards;
        // -2 takes it down. Values other than -1, 2 and -2 point right.
        if (dir == 2 || dir == -2) {
            const float t = x;
            x = y;
            y = dir == 2 ? -t : t;
        }
        xy.push_back(cx + x);
        xy.push_back(cy + y);
    }
    Polygon(xy, c);
}

void qxd_Image::BlendGlyph(const qxd_Glyph& g, float px, float py, qxd_Color c)
{
    // The pen is rounded to a whole texel, so one cached bitmap serves every position. left is
    // counted rightwards from the pen, top upwards from the baseline, hence the minus.
    const int ox = static_cast<int>(std::lround(px)) + g.left;
    const int oy = static_cast<int>(std::lround(py)) - g.top;
    for (int y = 0; y < g.rows; y++)
        for (int x = 0; x < g.width; x++) Blend(ox + x, oy + y, c, g.coverage[static_cast<size_t>(y) * g.width + x]);
}

// Writes coverage into alpha and leaves the colour bytes alone. Positions are texels here, not
// screen units.
void qxd_Image::PutGlyphCoverage(const qxd_Glyph& g, int px, int py, const int clip[4])
{
    const int ox = px + g.left, oy = py - g.top;
    for (int y = 0; y < g.rows; y++) {
        for (int x = 0; x < g.width; x++) {
            const int tx = ox + x, ty = oy + y;
            if (tx < 0 || ty < 0 || tx >= m_width || ty >= m_height) continue;
            // clip holds left, top, right and bottom, the last two exclusive.
            if (tx < clip[0] || ty < clip[1] || tx >= clip[2] || ty >= clip[3]) continue;
            uint8_t& a = m_rgba[(static_cast<size_t>(ty) * m_width + tx) * 4 + 3];
            // The stronger value wins, so neighbouring glyphs that overlap do not cut into each
            // other.
            a = std::max(a, g.coverage[static_cast<size_t>(y) * g.width + x]);
        }
    }
}

float qxd_Image::TextWidth(qxd_Face face, const std::string& text, float size, float squeeze) const
{
    float w = 0.0f;
    qxd_Glyph g;
    // Each byte is one character code from 0 to 255, so accented letters must be single Latin-1
    // bytes, not UTF-8. Glyphs are sized by the vertical scale, and the factor m_sx / m_sy
    // corrects their width.
    for (unsigned char ch : text)
        if (qxd_RenderGlyph(face, ch, size * m_sy, squeeze * m_sx / m_sy, g)) w += g.advance;
    return w / m_sx;
}

float qxd_Image::Text(qxd_Face face, const std::string& text, float size, float x, float baseline, qxd_Color c,
                      qxd_Align align, float squeeze)
{
    // Measured with the same size and squeeze as the drawing below, or centred and right-aligned
    // text would be misplaced.
    const float width = TextWidth(face, text, size, squeeze);
    float pen = x;
    if (align == QXD_CENTRE) pen = x - width / 2.0f;
    if (align == QXD_RIGHT) pen = x - width;
    float tx = pen * m_sx;
    const float ty = baseline * m_sy;
    qxd_Glyph g;
    for (unsigned char ch : text) {
        if (!qxd_RenderGlyph(face, ch, size * m_sy, squeeze * m_sx / m_sy, g)) continue;
        BlendGlyph(g, tx, ty, c);
        // tx keeps its fraction and BlendGlyph rounds each position, so rounding errors do not add
        // up along the line.
        tx += g.advance;
    }
    return width;
}

float qxd_Image::TextFit(qxd_Face face, const std::string& text, float size, float x, float baseline,
                         float maxWidth, qxd_Color c, qxd_Align align)
{
    const float w = TextWidth(face, text, size);
    // Text is narrowed but not stretched: a width of 200 in a space of 150 gives 0.75, while one
    // of 100 stays at 1.
    const float squeeze = w > maxWidth && w > 0.0f ? maxWidth / w : 1.0f;
    return Text(face, text, size, x, baseline, c, align, squeeze);
}

void qxd_Image::OutlinedText(qxd_Face face, const std::string& text, float size, float x, float baseline,
                             qxd_Color c, qxd_Color outline, float t, qxd_Align align, float maxWidth)
{
    float squeeze = 1.0f;
    // A maxWidth of zero or less means no limit. The squeeze is found once so the outline and the
    // text on top have the same shape.
    if (maxWidth > 0.0f) {
        const float w = TextWidth(face, text, size);
        if (w > maxWidth && w > 0.0f) squeeze = maxWidth / w;
    }
    // Sixteen copies around a circle of radius t make the outline. They overlap, so a translucent
    // outline colour builds up. The text itself must come last to lie over them.
    for (int i = 0; i < 16; i++) {
        const float a = 6.2831853f * i / 16.0f;
        Text(face, text, size, x + t * std::cos(a), baseline + t * std::sin(a), outline, align, squeeze);
    }
    Text(face, text, size, x, baseline, c, align, squeeze);
}

std::string qxd_Image::TGA() const
{
    std::string pixels;
    pixels.reserve(m_rgba.size());
    for (int fileRow = 0; fileRow < m_height; fileRow++) {
        // The file's rows run from the bottom up, while row 0 of the image is its top.
        const int y = m_height - 1 - fileRow;
        for (int x = 0; x < m_width; x++) {
            const uint8_t* p = &m_rgba[(static_cast<size_t>(y) * m_width + x) * 4];
            // The file takes blue, green, red, alpha, so red and blue change places.
            pixels += static_cast<char>(p[2]);
            pixels += static_cast<char>(p[1]);
            pixels += static_cast<char>(p[0]);
            pixels += static_cast<char>(p[3]);
        }
    }
    return qxt_MakeTGA(static_cast<unsigned>(m_width), static_cast<unsigned>(m_height), 32, pixels);
}

bool qxd_Image::Save(const std::string& path) const
{
    if (qxt_WriteFile(path, TGA())) return true;
    std::fprintf(stderr, "make-demo-assets: cannot write \"%s\"\n", path.c_str());
    return false;
}
