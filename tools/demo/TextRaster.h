// TextRaster.h: words and plain shapes of the demonstration tree's pictures.
//
// Glyphs come from the distribution's DejaVu fonts (fonts-dejavu-core)
// through FreeType; everything is drawn into RGBA images that are written
// as 32-bit TGA files. An image may stand for a larger area of the screen
// than its texels (a 640 x 480 picture kept in a 1024 x 512 texture):
// every drawing call takes screen pixels, with y counted from the top of
// the picture, and the image scales them to its texels, glyphs included,
// so words keep their shape once the texture is stretched back.
#ifndef QX_DEMO_TEXTRASTER_H
#define QX_DEMO_TEXTRASTER_H

#include <cstdint>
#include <string>
#include <vector>

// The three faces the pictures use.
enum qxd_Face {
    QXD_SANS = 0,
    QXD_SANS_BOLD = 1,
    QXD_MONO = 2,
    QXD_FACE_COUNT = 3
};

struct qxd_Color {
    uint8_t r, g, b, a;
};

// Text alignment on the x given.
enum qxd_Align { QXD_LEFT = 0,
                 QXD_CENTRE = 1,
                 QXD_RIGHT = 2 };

// Loads the three faces once; false after a stderr line naming the font
// file that is missing (and the package that holds it).
bool qxd_FontsReady();

// One glyph's coverage: rows top first, left and top the offsets of the
// bitmap from the pen position on the baseline (top upwards).
struct qxd_Glyph {
    int width = 0, rows = 0, left = 0, top = 0;
    float advance = 0.0f;            // pen advance in pixels
    std::vector<uint8_t> coverage;   // width x rows, 0 to 255
};

// The glyph of code at the pixel size, squeezed across by xScale (1: as
// designed). False when the face has no glyph for it.
bool qxd_RenderGlyph(qxd_Face face, unsigned code, float pixelSize, float xScale, qxd_Glyph& out);

// An RGBA image, rows top first, standing for a picture of screenWidth x
// screenHeight pixels (its own size unless given).
class qxd_Image {
public:
    qxd_Image(int width, int height, qxd_Color fill = {0, 0, 0, 0}, float screenWidth = 0.0f,
              float screenHeight = 0.0f);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    float ScreenWidth() const { return m_width / m_sx; }
    float ScreenHeight() const { return m_height / m_sy; }
    // The texel at (x, y), y from the top.
    qxd_Color At(int x, int y) const;

    // Shapes, in the picture's pixels from its top left, blended over.
    void Fill(float x, float y, float w, float h, qxd_Color c);
    void Frame(float x, float y, float w, float h, float thickness, qxd_Color c);
    // A vertical gradient from top colour to bottom colour.
    void Gradient(float x, float y, float w, float h, qxd_Color top, qxd_Color bottom);
    // A filled polygon (points as x, y pairs), edges smoothed.
    void Polygon(const std::vector<float>& xy, qxd_Color c);
    void Disc(float cx, float cy, float r, qxd_Color c);
    void Ring(float cx, float cy, float r, float thickness, qxd_Color c);
    // An arrow pointing left (dir -1), right (1), up (2) or down (-2),
    // centred on (cx, cy), length and breadth in pixels.
    void Arrow(float cx, float cy, float length, float breadth, int dir, qxd_Color c);

    // Text on the baseline y; size is the pixel size (about 1.36 x the
    // height of a capital); squeeze narrows the glyphs. Answers the width
    // drawn in the picture's pixels.
    float Text(qxd_Face face, const std::string& text, float size, float x, float baseline, qxd_Color c,
               qxd_Align align = QXD_LEFT, float squeeze = 1.0f);
    // As Text, made smaller across when it would be wider than maxWidth.
    float TextFit(qxd_Face face, const std::string& text, float size, float x, float baseline, float maxWidth,
                  qxd_Color c, qxd_Align align = QXD_CENTRE);
    // Text with a dark outline of the given thickness under it.
    void OutlinedText(qxd_Face face, const std::string& text, float size, float x, float baseline, qxd_Color c,
                      qxd_Color outline, float thickness, qxd_Align align = QXD_CENTRE, float maxWidth = 0.0f);

    // The width text would take, in the picture's pixels.
    float TextWidth(qxd_Face face, const std::string& text, float size, float squeeze = 1.0f) const;

    // One glyph's coverage laid into the texels with its pen at (px, py)
    // (texels, baseline): the colour is kept, the alpha raised to the
    // coverage where it is higher (for glyph atlases); nothing outside the
    // texels clip = {x0, y0, x1, y1} (x1 and y1 excluded).
    void PutGlyphCoverage(const qxd_Glyph& g, int px, int py, const int clip[4]);

    // A 32-bit TGA of the image (bottom row first, as the loader reads).
    std::string TGA() const;
    // The same written to path (directories made); false after a stderr line.
    bool Save(const std::string& path) const;

private:
    void Blend(int x, int y, qxd_Color c, unsigned coverage);
    void BlendGlyph(const qxd_Glyph& g, float px, float py, qxd_Color c);

    int m_width, m_height;
    float m_sx, m_sy;   // texels per picture pixel
    std::vector<uint8_t> m_rgba;
};

// Colours the pictures share.
namespace qxd_Colors {
const qxd_Color kWhite = {255, 255, 255, 255};
const qxd_Color kBlack = {0, 0, 0, 255};
const qxd_Color kYellow = {255, 216, 33, 255};
const qxd_Color kRed = {230, 40, 40, 255};
const qxd_Color kGreen = {60, 200, 80, 255};
const qxd_Color kBlue = {40, 100, 220, 255};
const qxd_Color kOrange = {250, 140, 30, 255};
const qxd_Color kGrey = {150, 150, 150, 255};
const qxd_Color kShade = {0, 0, 0, 150};
const qxd_Color kNone = {0, 0, 0, 0};
}   // namespace qxd_Colors

// c with its alpha replaced.
inline qxd_Color qxd_WithAlpha(qxd_Color c, uint8_t a)
{
    c.a = a;
    return c;
}

#endif
