// ScreenPictureWriter.h: animated screen pictures for the front-end tests.
//
// A screen picture is a QX3 model whose scene header gives its frame range;
// the screens step its current frame and end its animation past the end
// frame. The pictures written here hold one mesh of two triangles in two
// materials, so they load, set up and draw as real ones do, and may come
// with a ".skin" file whose skins each bind their own small textures. The
// mesh is a square standing in the model's x-z plane, which the sprite
// camera's screen mode shows face on, so a test can tell pictures apart by
// the size they are drawn at.
#ifndef QX_TEST_SCREENPICTUREWRITER_H
#define QX_TEST_SCREENPICTUREWRITER_H

#include <string>
#include <vector>

// Writes the picture at path (directories made) with frames 0..lastFrame
// and a square of size x size units centred on the model's origin; skins > 0
// writes the skin file beside it ("name.skin" for "name.qx3") with that
// many skins and their textures. Answers false when a file could not be
// written.
bool qxt_WriteScreenPicture(const std::string& path, int lastFrame, int skins = 0, float size = 16.0f);

// ---- pictures of many quads ----------------------------------------------
//
// A picture of its own art: flat quads standing in the model's x-z plane
// (x right, z up, y into the screen in the sprite camera's screen mode),
// each one mesh with one material of its own, either textured (the texture
// file is named by its base name and lies in the "image" folder beside the
// model, where the reader looks for it) or of one colour. A quad may be
// shown only in some frames and may move, grow and turn with keys, so the
// picture plays as the screens step it.

// One key of a quad's movement: its centre, from this frame on (linear to
// the next key).
struct qxt_QuadMove {
    int frame;
    float x, y, z;
};
// One key of a quad's scale or of its turn about the y axis (degrees, in
// the screen's plane).
struct qxt_QuadValue {
    int frame;
    float value;
};

struct qxt_PictureQuad {
    std::string texture;              // base name of the texture; empty: one colour
    float colour[4] = {1, 1, 1, 1};   // the colour of an untextured quad (alpha: opacity)
    float x = 0, y = 0, z = 0;        // centre (the moves replace it)
    float width = 0, height = 0;
    float turnAxis[3] = {0, 0, 1};          // a fixed turn of the quad about this axis ...
    float turnAngle = 0;                    // ... by this many degrees (for shapes seen in perspective or laid flat)
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;   // texture coordinates of the lower-left and upper-right corners
    std::vector<qxt_QuadMove> moves;
    std::vector<qxt_QuadValue> scales;
    std::vector<qxt_QuadValue> turns;
    // A polygon (x, z pairs about the centre, simple, counter-clockwise)
    // drawn instead of the rectangle, untextured.
    std::vector<float> polygon;
    // The polygon as its edges only: each edge a-b its own degenerate
    // triangle (a, b, b), so a picture drawn in lines shows the outline
    // without the diagonals a fan of triangles would add.
    bool edgesOnly = false;
};

struct qxt_Picture {
    int lastFrame = 0;
    std::vector<qxt_PictureQuad> quads;
    // Skins 1, 2, ...: for each, the texture base names by quad index that
    // replace the quad's own (empty or missing: the quad keeps skin 0's).
    std::vector<std::vector<std::string>> skins;
};

// Shows quad q only from frame first to frame last (both included).
void qxt_ShowQuad(qxt_PictureQuad& q, int first, int last);

// Writes the picture's model at path (directories made) and, when it has
// skins, the skin file beside it; the textures are the caller's. Answers
// false when a file could not be written.
bool qxt_WritePicture(const std::string& path, const qxt_Picture& picture);

#endif
