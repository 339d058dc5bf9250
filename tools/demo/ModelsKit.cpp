// ModelsKit.cpp: the small mesh builder the demonstration models are made with.
#include "ModelsKit.h"

#include "AnimationKeys.h"
#include "ChunkWriter.h"
#include "FileWrite.h"
#include "ImageWriters.h"
#include "ModelDrawWriter.h"

#include <cctype>
#include <cmath>
#include <cstdio>

// ---- small maths ----------------------------------------------------------------

static const float kPi = 3.14159265f;

qxd_Vec3 qxd_V(float x, float y, float z)
{
    qxd_Vec3 v;
    v.x = x;
    v.y = y;
    v.z = z;
    return v;
}

qxd_Vec3 operator+(const qxd_Vec3& a, const qxd_Vec3& b) { return qxd_V(a.x + b.x, a.y + b.y, a.z + b.z); }
qxd_Vec3 operator-(const qxd_Vec3& a, const qxd_Vec3& b) { return qxd_V(a.x - b.x, a.y - b.y, a.z - b.z); }
qxd_Vec3 operator*(const qxd_Vec3& a, float s) { return qxd_V(a.x * s, a.y * s, a.z * s); }

qxd_Vec3 qxd_Frame::Rotate(const qxd_Vec3& p) const
{
    return qxd_V(m[0] * p.x + m[1] * p.y + m[2] * p.z, m[3] * p.x + m[4] * p.y + m[5] * p.z,
                 m[6] * p.x + m[7] * p.y + m[8] * p.z);
}

qxd_Vec3 qxd_Frame::Apply(const qxd_Vec3& p) const { return Rotate(p) + t; }

qxd_Frame qxd_Translate(float x, float y, float z)
{
    qxd_Frame f;
    f.t = qxd_V(x, y, z);
    return f;
}

// Rotation about axis a (0 x, 1 y, 2 z) by degrees.
static qxd_Frame Rot(int a, float deg)
{
    // With i and j the two axes that follow a in cyclic order, one pattern serves all three axes,
    // and the default identity fills the row and column of a. For a = 1 (y), i = 2 and j = 0, so
    // m[8] = c, m[6] = -s, m[2] = s and m[0] = c. A positive angle turns counter-clockwise seen
    // from the positive end of the axis.
    const float c = std::cos(deg * kPi / 180.0f), s = std::sin(deg * kPi / 180.0f);
    qxd_Frame f;
    const int i = (a + 1) % 3, j = (a + 2) % 3;
    f.m[i * 3 + i] = c;
    f.m[i * 3 + j] = -s;
    f.m[j * 3 + i] = s;
    f.m[j * 3 + j] = c;
    return f;
}

qxd_Frame qxd_RotX(float deg) { return Rot(0, deg); }
qxd_Frame qxd_RotY(float deg) { return Rot(1, deg); }
qxd_Frame qxd_RotZ(float deg) { return Rot(2, deg); }

// Composed so that (a * b).Apply(p) equals a.Apply(b.Apply(p)); order matters. qxd_Translate(1, 0,
// 0) * qxd_RotZ(90) takes (1, 0, 0) to (1, 1, 0), while the reverse product takes it to (0, 2, 0).
qxd_Frame operator*(const qxd_Frame& a, const qxd_Frame& b)
{
    qxd_Frame r;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            r.m[i * 3 + j] = a.m[i * 3] * b.m[j] + a.m[i * 3 + 1] * b.m[3 + j] + a.m[i * 3 + 2] * b.m[6 + j];
    // b's offset lies in a's space, so it is turned by a before a's own offset is added.
    r.t = a.Apply(b.t);
    return r;
}

// Expects a pure rotation: a scale left in r would distort the square roots, which is why
// qxd_MotionKeys divides it out first. For qxd_RotZ(90) the trace is 1 and s is 2.828, so qw = qz
// = 0.707 and the key comes out as z = -0.707, w = 0.707.
void qxd_RotationKey(const qxd_Frame& r, float& x, float& y, float& z, float& w)
{
    const float* m = r.m;
    const float trace = m[0] + m[4] + m[8];
    float qx, qy, qz, qw;
    // The branches differ only in which component is taken from the square root; the others are
    // divided by it. Choosing one that is large keeps s away from zero. A half turn about z has
    // trace -1 and qw near 0, so it goes to the last branch, where s = 4 and qz = 1.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        qw = 0.25f * s;
        qx = (m[7] - m[5]) / s;
        qy = (m[2] - m[6]) / s;
        qz = (m[3] - m[1]) / s;
    } else if (m[0] > m[4] && m[0] > m[8]) {
        const float s = std::sqrt(1.0f + m[0] - m[4] - m[8]) * 2.0f;
        qw = (m[7] - m[5]) / s;
        qx = 0.25f * s;
        qy = (m[1] + m[3]) / s;
        qz = (m[2] + m[6]) / s;
    } else if (m[4] > m[8]) {
        const float s = std::sqrt(1.0f + m[4] - m[0] - m[8]) * 2.0f;
        qw = (m[2] - m[6]) / s;
        qx = (m[1] + m[3]) / s;
        qy = 0.25f * s;
        qz = (m[5] + m[7]) / s;
    } else {
        const float s = std::sqrt(1.0f + m[8] - m[0] - m[4]) * 2.0f;
        qw = (m[3] - m[1]) / s;
        qx = (m[2] + m[6]) / s;
        qy = (m[5] + m[7]) / s;
        qz = 0.25f * s;
    }
    // Keep w >= 0 so neighbouring keys take the short way.
    if (qw < 0.0f) {
        // A quaternion and its negation are the same rotation, so flipping all four signs changes
        // only which of the two is stored.
        qw = -qw;
        qx = -qx;
        qy = -qy;
        qz = -qz;
    }
    x = -qx;
    y = -qy;
    z = -qz;
    w = qw;
}

// ---- palettes ---------------------------------------------------------------------

qxd_Rgb qxd_RGB(int r, int g, int b)
{
    // The casts keep only the low eight bits, so channels are expected in 0..255; 256 would become
    // 0.
    qxd_Rgb c;
    c.r = (uint8_t)r;
    c.g = (uint8_t)g;
    c.b = (uint8_t)b;
    return c;
}

qxd_Palette::qxd_Palette()
{
    // Every cell gets a light grey first, so one that a model uses without setting it still has a
    // defined colour.
    for (qxd_Rgb& c : m_cells)
        c = qxd_RGB(200, 200, 200);
    // Position in this list is the cell number, so the entries must stay in the order of qxd_Cell.
    // A new enumerator without a colour here would shift the later ones or leave the last cell
    // black.
    const qxd_Rgb fixed[PAL_FIXED_CELLS] = {
        qxd_RGB(236, 188, 150),   // skin
        qxd_RGB(70, 45, 25),      // hair
        qxd_RGB(40, 110, 200),    // shirt
        qxd_RGB(50, 55, 80),      // trousers
        qxd_RGB(30, 30, 30),      // shoes
        qxd_RGB(200, 40, 40),     // body
        qxd_RGB(230, 230, 230),   // trim
        qxd_RGB(60, 60, 60),      // dark
        qxd_RGB(120, 170, 210),   // glass
        qxd_RGB(25, 25, 25),      // tyre
        qxd_RGB(170, 175, 180),   // metal
        qxd_RGB(245, 245, 245),   // white
        qxd_RGB(210, 30, 30),     // red
        qxd_RGB(240, 200, 30),    // yellow
        qxd_RGB(40, 160, 60),     // green
        qxd_RGB(50, 140, 50),     // leaf
        qxd_RGB(110, 75, 40),     // bark
        qxd_RGB(150, 150, 145),   // stone
        qxd_RGB(160, 110, 60),    // wood
        qxd_RGB(40, 80, 190),     // blue
        qxd_RGB(240, 130, 30),    // orange
        qxd_RGB(235, 225, 200),   // paper
        qxd_RGB(255, 250, 190),   // lamp
        qxd_RGB(10, 10, 10),      // black
    };
    for (int i = 0; i < PAL_FIXED_CELLS; i++)
        m_cells[i] = fixed[i];
}

void qxd_Palette::Set(int cell, qxd_Rgb c)
{
    // Cells outside the settable range are ignored without a message. The shaded bands cannot be
    // set directly because Tga derives them from these cells.
    if (cell >= 0 && cell < PALETTE_COLOUR_CELLS) m_cells[cell] = c;
}

// How much of a colour cell's brightness each shade level keeps: lit, half
// turned away, turned away, underneath.
static const float kShadeFactors[PALETTE_SHADES] = {1.0f, 0.8f, 0.62f, 0.45f};

// The colour of picture pixel (x, y) (0..15, y up).
static qxd_Rgb PicturePixel(const qxd_Palette& p, int picture, int x, int y)
{
    // In each picture the first matching test wins, so details come before the background they lie
    // on.
    switch (picture) {
    case PIC_FACE: {
        if (y >= 13) return p.Get(PAL_HAIR);
        if ((y == 9 || y == 10) && (x == 4 || x == 5 || x == 10 || x == 11)) return p.Get(PAL_BLACK);
        if (y == 11 && x >= 3 && x <= 12 && x != 7 && x != 8) return p.Get(PAL_HAIR);   // brows
        if (y == 4 && x >= 5 && x <= 10) return qxd_RGB(170, 40, 40);
        if ((y == 6 || y == 7) && (x == 7 || x == 8)) {
            // The nose is the skin at four fifths, so it follows a palette's skin colour: the
            // default (236, 188, 150) gives (188, 150, 120).
            const qxd_Rgb s = p.Get(PAL_SKIN);
            return qxd_RGB(s.r * 4 / 5, s.g * 4 / 5, s.b * 4 / 5);
        }
        return p.Get(PAL_SKIN);
    }
    case PIC_WINDOW: {
        if (x == 0 || y == 0 || x == 15 || y == 15) return p.Get(PAL_DARK);
        const qxd_Rgb g = p.Get(PAL_GLASS);
        // The glint is a diagonal band running from upper left to lower right, tested before the
        // gradient so that it covers it.
        if (x + y >= 14 && x + y <= 17) return qxd_RGB(230, 240, 250);
        // The glass brightens upwards, from 11/25 of its colour in row 1 to 24/25 in row 14; a
        // channel of 120 goes from 52 to 115.
        return qxd_RGB(g.r * (10 + y) / 25, g.g * (10 + y) / 25, g.b * (10 + y) / 25);
    }
    case PIC_WHEEL: {
        // The middle of a 16-pixel picture lies between pixels 7 and 8, hence 7.5. The corners
        // outside the wheel also take the tyre colour, so a square face showing it has no
        // odd-coloured edge.
        const float dx = x - 7.5f, dy = y - 7.5f;
        const float r = std::sqrt(dx * dx + dy * dy);
        if (r < 3.0f) return p.Get(PAL_METAL);
        if (r < 4.0f) return p.Get(PAL_DARK);
        return p.Get(PAL_TYRE);
    }
    case PIC_LIGHTS: {
        const bool lampL = x >= 1 && x <= 4 && y >= 5 && y <= 10;
        const bool lampR = x >= 11 && x <= 14 && y >= 5 && y <= 10;
        if (lampL || lampR) return p.Get(PAL_LAMP);
        if (y >= 6 && y <= 9 && x >= 6 && x <= 9) return p.Get(PAL_METAL);
        return p.Get(PAL_BODY);
    }
    default:
        return p.Get(PAL_WHITE);
    }
}

std::string qxd_Palette::Tga() const
{
    std::string pixels;
    pixels.reserve(PALETTE_SIZE * PALETTE_SIZE * 3);
    for (int y = 0; y < PALETTE_SIZE; y++) {
        for (int x = 0; x < PALETTE_SIZE; x++) {
            qxd_Rgb c;
            if (y < PALETTE_PICTURE_Y) {
                // Cells count along x, then up the rows. Pixel (9, 14) is in column 2, row 3, so
                // cell 50: base cell 50 % 48 = 2 (shirt) at shade level 50 / 48 = 1. The default
                // shirt (40, 110, 200) is therefore stored as (32, 88, 160).
                const int cell = (y / PALETTE_CELL) * PALETTE_COLUMNS + x / PALETTE_CELL;
                const qxd_Rgb base = m_cells[cell % PALETTE_COLOUR_CELLS];
                const float f = kShadeFactors[cell / PALETTE_COLOUR_CELLS];
                c = qxd_RGB((int)(base.r * f), (int)(base.g * f), (int)(base.b * f));
            } else
                c = PicturePixel(*this, x / 16, x % 16, y - PALETTE_PICTURE_Y);
            // TGA stores 24-bit pixels as blue, green, red.
            pixels.push_back((char)c.b);
            pixels.push_back((char)c.g);
            pixels.push_back((char)c.r);
        }
    }
    return qxt_MakeTGA(PALETTE_SIZE, PALETTE_SIZE, 24, pixels);
}

// ---- meshes -----------------------------------------------------------------------------

void qxd_Mesh::Corner(const qxd_Vec3& p, float u, float v)
{
    // The one point where place is applied, so shapes work in local coordinates and changing place
    // affects later corners only. The three arrays must grow together: three position floats,
    // three texture floats and one bone per vertex. Corners are not shared between faces, since
    // each face brings its own texture coordinates.
    const qxd_Vec3 q = place.Apply(p);
    m_verts.push_back(q.x);
    m_verts.push_back(q.y);
    m_verts.push_back(q.z);
    m_uvw.push_back(u);
    m_uvw.push_back(v);
    m_uvw.push_back(0.0f);
    m_bones.push_back(bone);
}

void qxd_Mesh::Tri(uint32_t a, uint32_t b, uint32_t c)
{
    m_faces.push_back(a);
    m_faces.push_back(b);
    m_faces.push_back(c);
}

void qxd_Mesh::QuadUV(qxd_Vec3 a, qxd_Vec3 b, qxd_Vec3 c, qxd_Vec3 d, float u0, float v0, float u1, float v1)
{
    // Taken before the corners are added, so it is the index of a. The quad is split along the
    // diagonal a-c, and both halves keep the winding of a, b, c, d.
    const uint32_t base = (uint32_t)VertexCount();
    Corner(a, u0, v0);
    Corner(b, u1, v0);
    Corner(c, u1, v1);
    Corner(d, u0, v1);
    Tri(base, base + 1, base + 2);
    Tri(base, base + 2, base + 3);
}

// The centre of a colour cell in texture coordinates.
static void CellUV(int cell, float& u, float& v)
{
    // An unknown cell shows as white rather than pointing into the pictures or outside the
    // texture.
    if (cell < 0 || cell >= PALETTE_CELLS) cell = PAL_WHITE;
    // Aiming at the centre keeps texture filtering from mixing in the neighbouring cells. Cell 50
    // (column 2, row 3) gives u = 2.5 * 4 / 64 = 0.15625 and v = 3.5 * 4 / 64 = 0.21875.
    u = ((float)(cell % PALETTE_COLUMNS) + 0.5f) * PALETTE_CELL / PALETTE_SIZE;
    v = ((float)(cell / PALETTE_COLUMNS) + 0.5f) * PALETTE_CELL / PALETTE_SIZE;
}

// The texture rectangle of a picture, half a pixel inside its edges.
static void PictureUV(int picture, float& u0, float& v0, float& u1, float& v1)
{
    // The half pixel puts the edges on pixel centres, so filtering does not pull in the picture
    // next door or the colour cells below. Picture 1 spans u from 16.5/64 to 31.5/64.
    const float px = 1.0f / PALETTE_SIZE;
    u0 = (16.0f * picture + 0.5f) * px;
    u1 = (16.0f * picture + 15.5f) * px;
    v0 = (PALETTE_PICTURE_Y + 0.5f) * px;
    v1 = (PALETTE_PICTURE_Y + 15.5f) * px;
}

// The light the shaded faces are coloured by, in model space: above, a
// little to the front (-y) and to the right (-x).
static const qxd_Vec3 kShadeLight = {-0.35f, -0.5f, 0.8f};

int qxd_Mesh::ShadedCell(int cell, const qxd_Vec3& a, const qxd_Vec3& b, const qxd_Vec3& c) const
{
    // Cells beyond the settable ones have no darker copies, so they pass through unchanged for
    // CellUV to judge.
    if (!shaded || cell < 0 || cell >= PALETTE_COLOUR_CELLS) return cell;
    // The edges are turned by place because the light is fixed in model space: a box laid on its
    // side is lit by where its faces end up. The normal follows the winding, so corners given
    // clockwise would be shaded as the opposite side.
    const qxd_Vec3 e = place.Rotate(b - a), f = place.Rotate(c - a);
    qxd_Vec3 n = qxd_V(e.y * f.z - e.z * f.y, e.z * f.x - e.x * f.z, e.x * f.y - e.y * f.x);
    const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // A face without area has no normal to divide by, so it keeps the full colour.
    if (len < 1e-9f) return cell;
    n = n * (1.0f / len);
    const float l = std::sqrt(kShadeLight.x * kShadeLight.x + kShadeLight.y * kShadeLight.y +
                              kShadeLight.z * kShadeLight.z);
    const float lit = (n.x * kShadeLight.x + n.y * kShadeLight.y + n.z * kShadeLight.z) / l;
    // Facing down is tested first and overrides the light. For an unturned box the top scores 0.80
    // (level 0), the front 0.50 and the -x side 0.35 (level 1), the back and +x sides are negative
    // (level 2), and the bottom is level 3.
    const int level = n.z < -0.5f ? 3 : lit >= 0.7f ? 0
                                    : lit >= 0.3f   ? 1
                                                    : 2;
    // One level is a whole band of colour cells further on, so PAL_BODY (5) at level 1 becomes
    // cell 53.
    return cell + level * PALETTE_COLOUR_CELLS;
}

void qxd_Mesh::QuadCell(qxd_Vec3 a, qxd_Vec3 b, qxd_Vec3 c, qxd_Vec3 d, int cell)
{
    float u, v;
    // The shade comes from the first three corners, so the quad should be flat. All four corners
    // then share one texture point, which makes the face a solid colour.
    CellUV(ShadedCell(cell, a, b, c), u, v);
    QuadUV(a, b, c, d, u, v, u, v);
}

void qxd_Mesh::Quad(qxd_Vec3 a, qxd_Vec3 b, qxd_Vec3 c, qxd_Vec3 d, int cell, bool twoSided)
{
    QuadCell(a, b, c, d, cell);
    // Reversed corners make the back a face of its own, with its own vertices and its own shade.
    if (twoSided) QuadCell(d, c, b, a, cell);
}

void qxd_Mesh::QuadPicture(qxd_Vec3 a, qxd_Vec3 b, qxd_Vec3 c, qxd_Vec3 d, int picture)
{
    float u0, v0, u1, v1;
    PictureUV(picture, u0, v0, u1, v1);
    QuadUV(a, b, c, d, u0, v0, u1, v1);
}

void qxd_Mesh::QuadWhole(qxd_Vec3 a, qxd_Vec3 b, qxd_Vec3 c, qxd_Vec3 d, bool twoSided)
{
    QuadUV(a, b, c, d, 0.0f, 0.0f, 1.0f, 1.0f);
    // This order reverses the winding and also swaps left and right, so the picture reads the
    // right way round from behind instead of mirrored.
    if (twoSided) QuadUV(b, a, d, c, 0.0f, 0.0f, 1.0f, 1.0f);
}

void qxd_Mesh::Triangle(qxd_Vec3 a, qxd_Vec3 b, qxd_Vec3 c, int cell)
{
    float u, v;
    CellUV(ShadedCell(cell, a, b, c), u, v);
    const uint32_t base = (uint32_t)VertexCount();
    Corner(a, u, v);
    Corner(b, u, v);
    Corner(c, u, v);
    Tri(base, base + 1, base + 2);
}

void qxd_Mesh::TriangleTexel(qxd_Vec3 a, qxd_Vec3 b, qxd_Vec3 c, float u, float v)
{
    // The caller picks the texel, so shaded has no effect on this triangle.
    const uint32_t base = (uint32_t)VertexCount();
    Corner(a, u, v);
    Corner(b, u, v);
    Corner(c, u, v);
    Tri(base, base + 1, base + 2);
}

void qxd_Mesh::Box(qxd_Vec3 lo, qxd_Vec3 hi, int cell) { BoxFront(lo, hi, cell, -1); }

void qxd_Mesh::BoxFront(qxd_Vec3 lo, qxd_Vec3 hi, int cell, int picture, int frontSide)
{
    // lo must be the smaller corner on each axis: swapping the two along one axis mirrors the box
    // and turns its faces inward.
    const float x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
    // Each side counter-clockwise seen from outside: top, bottom, front (-y),
    // back (+y), +x, -x.
    const qxd_Vec3 sides[6][4] = {
        {qxd_V(x0, y0, z1), qxd_V(x1, y0, z1), qxd_V(x1, y1, z1), qxd_V(x0, y1, z1)},
        {qxd_V(x0, y0, z0), qxd_V(x0, y1, z0), qxd_V(x1, y1, z0), qxd_V(x1, y0, z0)},
        {qxd_V(x0, y0, z0), qxd_V(x1, y0, z0), qxd_V(x1, y0, z1), qxd_V(x0, y0, z1)},
        {qxd_V(x1, y1, z0), qxd_V(x0, y1, z0), qxd_V(x0, y1, z1), qxd_V(x1, y1, z1)},
        {qxd_V(x1, y0, z0), qxd_V(x1, y1, z0), qxd_V(x1, y1, z1), qxd_V(x1, y0, z1)},
        {qxd_V(x0, y1, z0), qxd_V(x0, y0, z0), qxd_V(x0, y0, z1), qxd_V(x0, y1, z1)},
    };
    // frontSide 0 puts the picture on the -y side, 1 on the +y side, 2 on top.
    const int pictureSide = frontSide == 1 ? 3 : frontSide == 2 ? 0
                                                                : 2;
    for (int s = 0; s < 6; s++) {
        // Corner 0 of a side becomes the lower left of a picture and corner 2 the upper right, so
        // the order above also decides which way up a picture stands.
        const qxd_Vec3* q = sides[s];
        if (picture >= 0 && s == pictureSide)
            QuadPicture(q[0], q[1], q[2], q[3], picture);
        else
            QuadCell(q[0], q[1], q[2], q[3], cell);
    }
}

// Point of a shape along axis: local (a, b, c) with c along the axis.
static qxd_Vec3 AxisPoint(int axis, float a, float b, float c)
{
    // The axes are exchanged cyclically, never mirrored, so a winding that is right for z stays
    // right for x and y.
    if (axis == 0) return qxd_V(c, a, b);
    if (axis == 1) return qxd_V(b, c, a);
    return qxd_V(a, b, c);
}

void qxd_Mesh::Cylinder(qxd_Vec3 c, int axis, float r, float h, int sides, int cell, int endCell)
{
    float u, v;
    float eu, ev;
    float pu0 = 0, pv0 = 0, pu1 = 0, pv1 = 0;
    // The end value carries the picture as a negative number: -1 is picture 0 (PIC_FACE), -3 is
    // picture 2 (PIC_WHEEL).
    const bool picture = endCell < 0;
    if (picture) PictureUV(-endCell - 1, pu0, pv0, pu1, pv1);
    // Each segment adds ten vertices and four triangles: two for the side and one for each end.
    // Zero sides add nothing.
    for (int i = 0; i < sides; i++) {
        const float a0 = 2.0f * kPi * i / sides, a1 = 2.0f * kPi * (i + 1) / sides;
        const float c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
        const qxd_Vec3 p00 = c + AxisPoint(axis, r * c0, r * s0, -h);
        const qxd_Vec3 p10 = c + AxisPoint(axis, r * c1, r * s1, -h);
        const qxd_Vec3 p11 = c + AxisPoint(axis, r * c1, r * s1, h);
        const qxd_Vec3 p01 = c + AxisPoint(axis, r * c0, r * s0, h);
        CellUV(ShadedCell(cell, p00, p10, p11), u, v);
        QuadUV(p00, p10, p11, p01, u, v, u, v);
        // The two end caps as fans.
        const qxd_Vec3 top = c + AxisPoint(axis, 0, 0, h), bottom = c + AxisPoint(axis, 0, 0, -h);
        CellUV(endCell < 0 ? PAL_WHITE : ShadedCell(endCell, top, p01, p11), eu, ev);
        // The rim of the end follows the circle that fits inside the picture. For PIC_WHEEL the
        // centre is at pixel (40, 56) with a half width of 7.5, so the picture's corners are never
        // shown.
        const float mu = (pu0 + pu1) * 0.5f, mv = (pv0 + pv1) * 0.5f, hu = (pu1 - pu0) * 0.5f,
                    hv = (pv1 - pv0) * 0.5f;
        uint32_t base = (uint32_t)VertexCount();
        if (picture) {
            Corner(top, mu, mv);
            Corner(p01, mu + hu * c0, mv + hv * s0);
            Corner(p11, mu + hu * c1, mv + hv * s1);
        } else {
            Corner(top, eu, ev);
            Corner(p01, eu, ev);
            Corner(p11, eu, ev);
        }
        Tri(base, base + 1, base + 2);
        base = (uint32_t)VertexCount();
        if (picture) {
            Corner(bottom, mu, mv);
            // The far end is seen from the other direction, so u runs backwards to keep the
            // picture unmirrored, and p10 comes before p00 to face outward.
            Corner(p10, mu - hu * c1, mv + hv * s1);
            Corner(p00, mu - hu * c0, mv + hv * s0);
        } else {
            // The two ends face opposite ways, so this one needs a shade of its own.
            CellUV(ShadedCell(endCell, bottom, p10, p00), eu, ev);
            Corner(bottom, eu, ev);
            Corner(p10, eu, ev);
            Corner(p00, eu, ev);
        }
        Tri(base, base + 1, base + 2);
    }
}

void qxd_Mesh::Cone(qxd_Vec3 c, float r0, float r1, float height, int sides, int cell)
{
    float u, v;
    for (int i = 0; i < sides; i++) {
        const float a0 = 2.0f * kPi * i / sides, a1 = 2.0f * kPi * (i + 1) / sides;
        const float c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
        const qxd_Vec3 p00 = c + qxd_V(r0 * c0, r0 * s0, 0), p10 = c + qxd_V(r0 * c1, r0 * s1, 0);
        const qxd_Vec3 p11 = c + qxd_V(r1 * c1, r1 * s1, height), p01 = c + qxd_V(r1 * c0, r1 * s0, height);
        // A side that narrows to a point has no p01-p11 edge: its normal
        // comes from the top.
        CellUV(ShadedCell(cell, p00, p10, r1 > 0.0f ? p11 : c + qxd_V(0, 0, height)), u, v);
        // With r1 = 0 the points p11 and p01 coincide and the second half of the quad has no area.
        // It is still written, so the vertex and face counts per segment do not depend on the
        // radii.
        QuadUV(p00, p10, p11, p01, u, v, u, v);
        uint32_t base = (uint32_t)VertexCount();
        // For a pointed cone this cap has no area either, and ShadedCell returns the plain cell
        // for it.
        CellUV(ShadedCell(cell, c + qxd_V(0, 0, height), p01, p11), u, v);
        Corner(c + qxd_V(0, 0, height), u, v);
        Corner(p01, u, v);
        Corner(p11, u, v);
        Tri(base, base + 1, base + 2);
        base = (uint32_t)VertexCount();
        CellUV(ShadedCell(cell, c, p10, p00), u, v);
        Corner(c, u, v);
        Corner(p10, u, v);
        Corner(p00, u, v);
        Tri(base, base + 1, base + 2);
    }
}

void qxd_Mesh::Write(ChunkWriter& w, const std::string& name, const std::string& parent,
                     const std::vector<std::string>* boneNames, const std::vector<qxd_Vec3>* boneOrigins) const
{
    // Both lists are needed for a skinned mesh; with only one of them the mesh is written as a
    // plain one.
    const bool skinned = boneNames != nullptr && boneOrigins != nullptr;
    // The same index list serves as faces and texture faces because Corner stores exactly one
    // texture coordinate per vertex.
    w.mesh(name, parent.empty() ? std::string("Scene Root") : parent)
        .localTM(qxd_NodeTM(nodeAt))
        .pivotOffset(qxt_Identity16())
        .info((uint32_t)VertexCount(), (uint32_t)(m_faces.size() / 3), skinned ? 1 : 0, 0)
        .vertices(m_verts)
        .faces(m_faces)
        .mtlListOne(material)
        .tvertices(m_uvw)
        .tfaces(m_faces);
    if (skinned) {
        // Each vertex in the space of its bone, which the bind pose leaves
        // unturned: the vertex less the bone's origin.
        std::vector<ChunkWriter::Offset> offsets;
        offsets.reserve(VertexCount());
        for (size_t i = 0; i < VertexCount(); i++) {
            // The bone number indexes both lists without a check, so every value given to bone
            // while building must exist in each of them. Origins are in the same space as the
            // vertices: a vertex at z = 5 on a bone at z = 4 gets the offset z = 1.
            const int b = m_bones[i];
            const qxd_Vec3 o = (*boneOrigins)[(size_t)b];
            offsets.push_back({(*boneNames)[(size_t)b], m_verts[3 * i] - o.x, m_verts[3 * i + 1] - o.y,
                               m_verts[3 * i + 2] - o.z});
        }
        w.offsets(offsets);
    }
    qxt_Normals(w);
}

// ---- nodes and files -----------------------------------------------------------------

std::vector<float> qxd_NodeTM(qxd_Vec3 p)
{
    std::vector<float> tm(17, 0.0f);
    tm[0] = p.x;
    tm[1] = p.y;
    tm[2] = p.z;
    tm[5] = 1.0f;                      // axis +z, angle 0
    tm[10] = tm[11] = tm[12] = 1.0f;   // unit scale
    return tm;
}

void qxd_BeginModel(ChunkWriter& w, int lastFrame, const std::string& texture)
{
    // The last frame is narrowed to 16 bits, so it has to stay within 32767.
    w.scene("demo", {0, (uint16_t)(int16_t)lastFrame, 1});
    ChunkWriter::Material m;
    // qxd_SaveModelTextures writes this same name into the skin file, so the two must change
    // together.
    m.name = "palette";
    m.ambient[0] = m.ambient[1] = m.ambient[2] = 0.6f;
    m.diffuse[0] = m.diffuse[1] = m.diffuse[2] = 1.0f;
    m.specular[0] = m.specular[1] = m.specular[2] = 0.0f;
    w.material(m).texture(texture);
}

void qxd_MotionKeys(ChunkWriter& w, const std::string& node, int lastFrame,
                    const std::function<qxd_Frame(float t)>& motion)
{
    w.animation(node);
    std::vector<POS_s> pos;
    std::vector<QUAT_s> rot;
    std::vector<SCL_s> scl;
    // The last frame is included, giving lastFrame + 1 keys; with lastFrame = 10, t runs 0, 0.1
    // and so on up to 1.
    for (int f = 0; f <= lastFrame; f++) {
        // A model of a single frame gets one key at t = 0, without dividing by zero.
        const qxd_Frame m = motion(lastFrame > 0 ? (float)f / (float)lastFrame : 0.0f);
        pos.push_back({(uint32_t)f, m.t.x, m.t.y, m.t.z});
        // The uniform scale is the length of the first column; the turn is
        // what is left.
        float s = std::sqrt(m.m[0] * m.m[0] + m.m[3] * m.m[3] + m.m[6] * m.m[6]);
        // Twice the size turned 90 degrees about z has the first column (0, 2, 0), so s = 2 and
        // dividing by it leaves the pure turn qxd_RotationKey needs. Only a uniform scale survives
        // this, since one column stands for all three.
        qxd_Frame r = m;
        if (s > 1e-6f) {
            for (float& e : r.m) e /= s;
        } else {
            // A part shrunk to nothing has no direction left to read, so it gets no turn, while
            // its scale key still holds the tiny s.
            r = qxd_Frame();
        }
        QUAT_s q;
        q.frame = (uint32_t)f;
        qxd_RotationKey(r, q.x, q.y, q.z, q.w);
        rot.push_back(q);
        scl.push_back({(uint32_t)f, s, s, s});
    }
    // The three tracks have one key each for the same frames, even where the motion does not
    // change.
    w.keys(0xA010, pos);
    w.keys(0xA020, rot);
    w.keys(0xA030, scl);
}

void qxd_Helper(ChunkWriter& w, const std::string& name, const std::string& parent, qxd_Vec3 p)
{
    qxt_Helper(w, name, parent, qxd_NodeTM(p));
}

bool qxd_SaveModel(ChunkWriter& w, const std::string& path, const std::string& textureStem,
                   const std::vector<qxd_Palette>& palettes)
{
    std::vector<std::string> textures;
    // All palettes are rendered in memory before the first file is written.
    for (const qxd_Palette& p : palettes) textures.push_back(p.Tga());
    return qxd_SaveModelTextures(w, path, textureStem, textures);
}

bool qxd_SaveModelTextures(ChunkWriter& w, const std::string& path, const std::string& textureStem,
                           const std::vector<std::string>& textures)
{
    // Only '/' separates folders here; a path without one puts the textures in "image/" relative
    // to the working directory.
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    // The model goes first, then the textures, then the skin file. The first failure stops the
    // run, and files already written stay on disk.
    if (!w.save(path)) {
        fprintf(stderr, "%s: cannot write the model\n", path.c_str());
        return false;
    }
    std::string skinText;
    for (size_t k = 0; k < textures.size(); k++) {
        const std::string base = textureStem + "_" + std::to_string(k) + ".tga";
        const std::string texturePath = folder + "image/" + base;
        if (!qxt_WriteFile(texturePath, textures[k])) {
            fprintf(stderr, "%s: cannot write the texture\n", texturePath.c_str());
            return false;
        }
        // Texture 0 gets no block, so three textures give two blocks, for textures 1 and 2.
        if (k > 0) skinText += "*QX_FILE {\n*QX_COUNT 1\n*QX_MATERIAL palette *QX_TEXTURE image\\" + base + "\n}\n";
    }
    // With one texture or none there is nothing to switch to, so no skin file is written.
    if (textures.size() <= 1) return true;
    const size_t dot = path.find_last_of('.');
    // The skin file takes the model's path with its extension replaced; a path without a dot just
    // gets ".skin" added.
    const std::string skinPath = path.substr(0, dot) + ".skin";
    if (!qxt_WriteFile(skinPath, skinText)) {
        fprintf(stderr, "%s: cannot write the skin file\n", skinPath.c_str());
        return false;
    }
    return true;
}

std::string qxd_TextureStem(const std::string& path)
{
    // "gl_models/car/Red.qx3" first becomes "gl_models_car_red_qx3" and then "models_car_red".
    // Keeping the folders in the stem is what separates files of the same name.
    std::string s;
    for (char c : path) {
        if (c == '/' || c == '\\' || c == '.')
            s += '_';
        else
            s += (char)std::tolower((unsigned char)c);
    }
    // Drop the "gl_" every path begins with and the extension's "_qx3".
    if (s.compare(0, 3, "gl_") == 0) s = s.substr(3);
    const size_t ext = s.rfind("_qx3");
    // The position check removes the extension only at the very end, so a "_qx3" in the middle of
    // a name is kept.
    if (ext != std::string::npos && ext + 4 == s.size()) s = s.substr(0, ext);
    return s;
}
