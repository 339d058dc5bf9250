// ModelsKit.h: the small mesh builder the demonstration models are made with.
//
// Every model of the tree is built from boxes, cylinders and quads laid into
// one mesh per node. Each model has one textured material whose texture is a
// palette: a grid of flat colour cells, plus a few small pictures (a face, a
// window, a wheel). A face takes its colour from the cell its texture
// coordinates point into, so a second skin of the same model is simply a
// second palette with other colours in the same cells (skins bind one texture
// per material, and the drawing binds a mesh's first material for all its
// faces, so one material per model is what keeps skins working).
//
// Coordinates: z is up; a model faces -y (heading 0 looks along -y), so its
// right-hand side is -x.
#ifndef QX_DEMO_MODELSKIT_H
#define QX_DEMO_MODELSKIT_H

#include "DemoKit.h"   // qxd_TreePath

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ChunkWriter;

// ---- small maths ----------------------------------------------------------------

struct qxd_Vec3 {
    float x = 0, y = 0, z = 0;
};
qxd_Vec3 qxd_V(float x, float y, float z);
qxd_Vec3 operator+(const qxd_Vec3& a, const qxd_Vec3& b);
qxd_Vec3 operator-(const qxd_Vec3& a, const qxd_Vec3& b);
qxd_Vec3 operator*(const qxd_Vec3& a, float s);

// A rotation as a 3 x 3 matrix (row major) with a translation.
struct qxd_Frame {
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    qxd_Vec3 t;
    qxd_Vec3 Apply(const qxd_Vec3& p) const;    // rotation, then translation
    qxd_Vec3 Rotate(const qxd_Vec3& p) const;   // rotation only
};
qxd_Frame qxd_Translate(float x, float y, float z);
// Rotation by degrees about the x, y or z axis.
qxd_Frame qxd_RotX(float deg);
qxd_Frame qxd_RotY(float deg);
qxd_Frame qxd_RotZ(float deg);
qxd_Frame operator*(const qxd_Frame& a, const qxd_Frame& b);   // a after b

// A rotation key of the model files for the rotation r: the node walk turns a
// node by the key's angle about its axis negated, so the key holds the
// conjugate of r's quaternion.
void qxd_RotationKey(const qxd_Frame& r, float& x, float& y, float& z, float& w);

// ---- palettes ---------------------------------------------------------------------

// The palette texture: PALETTE_SIZE square, cells of PALETTE_CELL pixels in
// the rows below PALETTE_PICTURE_Y, pictures of PALETTE_CELL * 4 above.
const int PALETTE_SIZE = 64;
const int PALETTE_CELL = 4;
const int PALETTE_COLUMNS = PALETTE_SIZE / PALETTE_CELL;
const int PALETTE_PICTURE_Y = 48;
const int PALETTE_CELLS = PALETTE_COLUMNS * (PALETTE_PICTURE_Y / PALETTE_CELL);
// The colour cells a model sets are the first PALETTE_COLOUR_CELLS; the
// palette fills the rest with darker copies of them, one band per shade
// level (see qxd_Mesh::shaded).
const int PALETTE_COLOUR_CELLS = PALETTE_CELLS / 4;
const int PALETTE_SHADES = PALETTE_CELLS / PALETTE_COLOUR_CELLS;

struct qxd_Rgb {
    uint8_t r, g, b;
};
qxd_Rgb qxd_RGB(int r, int g, int b);

// The pictures of the palette's top band, each 16 x 16 pixels.
enum qxd_Picture {
    PIC_FACE = 0,     // eyes and mouth on the cell colour PAL_SKIN
    PIC_WINDOW = 1,   // a glass pane with a glint
    PIC_WHEEL = 2,    // a tyre with its hub
    PIC_LIGHTS = 3    // two lamps on the cell colour PAL_BODY
};

// The colour cells every palette has (models may use further cells).
enum qxd_Cell {
    PAL_SKIN = 0,
    PAL_HAIR,
    PAL_SHIRT,
    PAL_TROUSERS,
    PAL_SHOES,
    PAL_BODY,
    PAL_TRIM,
    PAL_DARK,
    PAL_GLASS,
    PAL_TYRE,
    PAL_METAL,
    PAL_WHITE,
    PAL_RED,
    PAL_YELLOW,
    PAL_GREEN,
    PAL_LEAF,
    PAL_BARK,
    PAL_STONE,
    PAL_WOOD,
    PAL_BLUE,
    PAL_ORANGE,
    PAL_PAPER,
    PAL_LAMP,
    PAL_BLACK,
    PAL_FIXED_CELLS
};

class qxd_Palette {
public:
    qxd_Palette();   // the fixed colours of qxd_Cell
    // A colour cell (below PALETTE_COLOUR_CELLS; its shaded copies follow it).
    void Set(int cell, qxd_Rgb c);
    qxd_Rgb Get(int cell) const { return m_cells[cell]; }
    // The 24-bit TGA file (rows bottom up, as texture coordinates count).
    std::string Tga() const;

private:
    qxd_Rgb m_cells[PALETTE_CELLS];
};

// ---- meshes -----------------------------------------------------------------------------

class qxd_Mesh {
public:
    // Where the next shapes go, and which bone (an index the caller keeps)
    // the next vertices follow.
    qxd_Frame place;
    int bone = 0;
    // Where Write puts the node in its parent (its static position).
    qxd_Vec3 nodeAt;
    // The model's material the faces use (models of one material: 0).
    uint16_t material = 0;
    // Light baked into the colours, for models the game draws unlit (cars,
    // people, props): each face takes a darker copy of its colour cell the
    // more it turns away from a light above and to the front right of the
    // model, so the sides of a box never merge into one flat shape. Faces
    // showing a picture keep it as it is. Set before adding shapes.
    bool shaded = false;

    // A box from lo to hi (before place), all six sides in one colour cell,
    // or with its -y side (the front) showing a picture.
    void Box(qxd_Vec3 lo, qxd_Vec3 hi, int cell);
    void BoxFront(qxd_Vec3 lo, qxd_Vec3 hi, int cell, int picture, int frontSide = 0);
    // A cylinder along axis 0 (x), 1 (y) or 2 (z) from centre c, radius r,
    // half length h, sides segments; the ends may show a picture (cell < 0:
    // picture -cell - 1).
    void Cylinder(qxd_Vec3 c, int axis, float r, float h, int sides, int cell, int endCell);
    // A cone or tapered cylinder along z from c, radii r0 (bottom) and r1 (top).
    void Cone(qxd_Vec3 c, float r0, float r1, float height, int sides, int cell);
    // A flat quad a, b, c, d (counter-clockwise seen from its front); twoSided
    // adds the back.
    void Quad(qxd_Vec3 a, qxd_Vec3 b, qxd_Vec3 c, qxd_Vec3 d, int cell, bool twoSided = false);
    // The same quad showing a picture.
    void QuadPicture(qxd_Vec3 a, qxd_Vec3 b, qxd_Vec3 c, qxd_Vec3 d, int picture);
    // The same quad showing the whole texture (for models whose textures
    // are pictures of their own, not palettes).
    void QuadWhole(qxd_Vec3 a, qxd_Vec3 b, qxd_Vec3 c, qxd_Vec3 d, bool twoSided = false);
    // A flat triangle of one colour cell (counter-clockwise from its front).
    void Triangle(qxd_Vec3 a, qxd_Vec3 b, qxd_Vec3 c, int cell);
    // A flat triangle showing one texel (u, v) of the texture.
    void TriangleTexel(qxd_Vec3 a, qxd_Vec3 b, qxd_Vec3 c, float u, float v);

    bool Empty() const { return m_verts.empty(); }
    size_t VertexCount() const { return m_verts.size() / 3; }
    const std::vector<float>& Verts() const { return m_verts; }
    const std::vector<int>& Bones() const { return m_bones; }

    // Writes the mesh node's chunks (header, static transform at the origin,
    // geometry, the one material, texture coordinates, normals). offsets,
    // when given, makes it a skinned mesh: one entry per vertex.
    void Write(ChunkWriter& w, const std::string& name, const std::string& parent,
               const std::vector<std::string>* boneNames = nullptr,
               const std::vector<qxd_Vec3>* boneOrigins = nullptr) const;

private:
    void Corner(const qxd_Vec3& p, float u, float v);
    void Tri(uint32_t a, uint32_t b, uint32_t c);
    void QuadUV(qxd_Vec3 a, qxd_Vec3 b, qxd_Vec3 c, qxd_Vec3 d, float u0, float v0, float u1, float v1);
    void QuadCell(qxd_Vec3 a, qxd_Vec3 b, qxd_Vec3 c, qxd_Vec3 d, int cell);
    // The cell a face a-b-c (counter-clockwise from its front, before place)
    // takes for its colour cell: the cell itself, or its shaded copy.
    int ShadedCell(int cell, const qxd_Vec3& a, const qxd_Vec3& b, const qxd_Vec3& c) const;

    std::vector<float> m_verts;
    std::vector<float> m_uvw;
    std::vector<uint32_t> m_faces;
    std::vector<int> m_bones;
};

// ---- nodes and files -----------------------------------------------------------------

// The static transform of a node at p, no turn, unit scale (17 floats).
std::vector<float> qxd_NodeTM(qxd_Vec3 p = qxd_Vec3());

// Opens a model: the scene chunk with frames 0..lastFrame and the model's
// one material, textured with texture (a base name; the reader looks for it
// in the "Image" folder beside the model).
void qxd_BeginModel(ChunkWriter& w, int lastFrame, const std::string& texture);

// The animation of the node just written (its name): at every frame f of
// 0..lastFrame, position, rotation and uniform scale of motion(f /
// lastFrame) (a rotation times a uniform scale, with a translation).
void qxd_MotionKeys(ChunkWriter& w, const std::string& node, int lastFrame,
                    const std::function<qxd_Frame(float t)>& motion);

// A helper node (a bone or a group) at p in its parent.
void qxd_Helper(ChunkWriter& w, const std::string& name, const std::string& parent, qxd_Vec3 p);

// Writes a model file, its palette texture(s) into the "Image" folder beside
// it and, with more than one palette, the skin file that makes palette k
// skin k. The path uses '/' (the generator's own file names); the texture
// base name is stem + "_" + skin number + ".tga". False after a stderr line
// when a file could not be written.
bool qxd_SaveModel(ChunkWriter& w, const std::string& path, const std::string& textureStem,
                   const std::vector<qxd_Palette>& palettes);
// The same with textures of the caller's (whole TGA files) in place of the
// palettes: texture k is stem_k.tga, skin k - 1 binds texture k.
bool qxd_SaveModelTextures(ChunkWriter& w, const std::string& path, const std::string& textureStem,
                           const std::vector<std::string>& textures);


// The texture stem for a model file path: its lower-case file name without
// the extension, prefixed so that stems of different folders never meet
// (the texture cache shares textures by base name).
std::string qxd_TextureStem(const std::string& path);

#endif
