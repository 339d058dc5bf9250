// ScreensKit.h: how the demonstration tree's screen pictures are put together.
//
// A DemoPicture is one picture file being made: its quads are painted
// into images (TextRaster) laid out in screen pixels, saved as textures in
// the "image" folder beside the model, and placed at pixel positions about
// the point the screen draws the model at. Texture names start with the
// picture's own name, since the game's texture cache knows a texture by
// its base name alone.
#ifndef QX_DEMO_SCREENSKIT_H
#define QX_DEMO_SCREENSKIT_H

#include "DemoKit.h"   // qxd_TreePath, qxd_Rng
#include "TextRaster.h"

#include "ScreenPictureWriter.h"

#include <string>
#include <vector>

class DemoPicture {
public:
    // The picture at path (in the tree, lower case, '/' separated) with
    // frames 0 to lastFrame.
    DemoPicture(const std::string& path, int lastFrame);

    // An image for a quad of w x h screen pixels: its texture is the next
    // power of two up (at most 1024 texels across; larger quads are kept at
    // less than a texel per pixel).
    static qxd_Image Canvas(float w, float h, qxd_Color fill = qxd_Colors::kNone);

    // A quad of w x h pixels showing image (made by Canvas for w x h),
    // centred at (x, z) pixels from the model's origin, depth into the
    // screen (larger is behind). Answers its index.
    int Quad(const qxd_Image& image, float w, float h, float x, float z, float depth = 0.0f);
    // A quad of one colour.
    int ColourQuad(qxd_Color c, float w, float h, float x, float z, float depth = 0.0f);
    // An untextured polygon (x, z pairs about (x, z)).
    int PolygonQuad(qxd_Color c, const std::vector<float>& points, float x, float z, float depth = 0.0f);
    // The same polygon as its outline only (any shape), for pictures the
    // game draws in lines: no edge but the outline's shows.
    int OutlineQuad(qxd_Color c, const std::vector<float>& points, float x, float z, float depth = 0.0f);
    // A line of text in a quad of its own (its image just fits the words).
    int TextQuad(qxd_Face face, const std::string& text, float size, qxd_Color c, float x, float z,
                 float depth = 0.0f, float outline = 0.0f);

    qxt_PictureQuad& operator[](int i) { return m_picture.quads[static_cast<size_t>(i)]; }
    int LastFrame() const { return m_picture.lastFrame; }

    // Quad i shown from frame first to last.
    void Show(int i, int first, int last) { qxt_ShowQuad((*this)[i], first, last); }
    // Quad i slides from (x0, z0) at frame f0 to its place at frame f1.
    void SlideIn(int i, float x0, float z0, int f0, int f1);
    // Quad i blinks: shown for on frames, hidden for off frames, from frame
    // first to last.
    void Blink(int i, int on, int off, int first, int last);
    // Quad i grows from nothing at frame f0 to full size at f1 (and stays).
    void GrowIn(int i, int f0, int f1);

    // Every quad moved by (dx, dz), then scaled by f about the origin (for
    // pictures laid out in pixels but seen through a perspective view).
    void MoveAndScale(float dx, float dz, float f);

    // A new skin (numbered from 1); answers its number.
    int AddSkin();
    // In skin s, quad i shows image instead of its own.
    void SkinImage(int s, int i, const qxd_Image& image);
    // In skin s, quad i shows what it shows in skin from (0: its own image),
    // the texture written once and shared.
    void SkinLike(int s, int i, int from);

    // Writes the textures painted so far, the model and its skin file;
    // false after a stderr line.
    bool Save();

private:
    std::string TextureName();

    std::string m_path, m_folder, m_stem;
    int m_nTextures = 0;
    bool m_bOk = true;
    qxt_Picture m_picture;
};

// A panel: a rounded-looking box with a frame line, filled, for words to
// stand on.
void qxd_Panel(qxd_Image& img, float x, float y, float w, float h, qxd_Color fill, qxd_Color frame,
               float thickness = 3.0f);

#endif

// ---- what several screens share -----------------------------------------

// The four characters' names and their two costume colours.
extern const char* const g_szDemoCharacterNames[4];
qxd_Color qxd_CharacterColour(int character, int skin);

// A full-screen backdrop (640 x 480, a gradient, kept at half resolution)
// as quad of pic centred on the screen's centre (the model drawn at 320, 240).
int qxd_Backdrop(DemoPicture& pic, qxd_Color top, qxd_Color bottom, float depth = 40.0f);

// A title line at screen height y (pixels from the bottom), centred on the
// screen, in yellow with a dark outline.
int qxd_TitleWords(DemoPicture& pic, const std::string& text, float y, float size = 40.0f,
                   qxd_Color c = qxd_Colors::kYellow, float depth = 0.0f);

// A plain card: a character's figure and name on a panel of w x h.
// Without the name, nameRoom keeps the figure the size it has on a named
// card and leaves the name's place empty.
qxd_Image qxd_CharacterCard(int character, int skin, float w, float h, bool withName = true, bool nameRoom = false);

// The writers of each screen's pictures (each answers false after a stderr
// line when a file could not be written).
bool qxd_WriteTitlePictures();
bool qxd_WriteVisualPictures();
bool qxd_WriteSelectPictures();
bool qxd_WriteResultPictures();
bool qxd_WriteRankingPictures();
bool qxd_WriteHudPictures();
bool qxd_WriteStageMaps();   // the head-up display's maps of the two stages (ScreensMiniMap.cpp)
bool qxd_WriteServicePictures();
