// ScreensKit.cpp: building the screen pictures quad by quad.
#include "ScreensKit.h"

#include <algorithm>
#include <cstdio>

namespace {

// Doubles from 2, so the answer is 2 to 1024 whatever v is: 56 gives 64, 256 stays 256, and 600
// and 1500 both give 1024.
int PowerOfTwoAtLeast(float v)
{
    int p = 2;
    while (p < v && p < 1024) p *= 2;
    return p;
}

}   // namespace

DemoPicture::DemoPicture(const std::string& path, int lastFrame) : m_path(path)
{
    m_picture.lastFrame = lastFrame;
    const size_t slash = path.find_last_of('/');
    // The folder keeps its closing slash, so "image/" can be appended directly; a path without a
    // slash leaves it empty.
    m_folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = file.find_last_of('.');
    m_stem = dot == std::string::npos ? file : file.substr(0, dot);
}

// A 600 x 56 quad gets a 1024 x 64 texture standing for 1024 x 64 pixels. At 1500 wide the texture
// stays 1024 across but stands for 1500 pixels, so painting is in screen pixels either way.
qxd_Image DemoPicture::Canvas(float w, float h, qxd_Color fill)
{
    const int tw = PowerOfTwoAtLeast(w), th = PowerOfTwoAtLeast(h);
    // The picture's pixels map to texels one to one unless the texture
    // would pass 1024; then the whole texture stands for the quad.
    const float sw = w <= tw ? static_cast<float>(tw) : w;
    const float sh = h <= th ? static_cast<float>(th) : h;
    return qxd_Image(tw, th, fill, sw, sh);
}

std::string DemoPicture::TextureName()
{
    char name[96];
    // The counter is shared by quad images and skin images, so the order of the calls decides the
    // names, and inserting an image renumbers those after it.
    std::snprintf(name, sizeof name, "%s_%02d.tga", m_stem.c_str(), m_nTextures++);
    return name;
}

int DemoPicture::Quad(const qxd_Image& image, float w, float h, float x, float z, float depth)
{
    // The image stands for ScreenWidth x ScreenHeight pixels, of which the
    // quad shows the w x h at the top left (texture v runs up from the
    // image's bottom row).
    qxt_PictureQuad q;
    q.texture = TextureName();
    q.width = w;
    q.height = h;
    q.u0 = 0.0f;
    q.u1 = std::min(1.0f, w / image.ScreenWidth());
    // For 600 x 56 on a 1024 x 64 canvas, u1 is about 0.586 and v0 is 0.125, which leaves the
    // unpainted right and bottom margins out of the quad.
    q.v0 = 1.0f - std::min(1.0f, h / image.ScreenHeight());
    q.v1 = 1.0f;
    q.x = x;
    // The picture's y axis is depth and z is height, hence the swapped order.
    q.y = depth;
    q.z = z;
    // A failed write is only remembered here and the quad is added all the same, so later indices
    // stay right; Save() passes the failure on.
    if (!image.Save(m_folder + "image/" + q.texture)) m_bOk = false;
    m_picture.quads.push_back(q);
    return static_cast<int>(m_picture.quads.size()) - 1;
}

int DemoPicture::ColourQuad(qxd_Color c, float w, float h, float x, float z, float depth)
{
    qxt_PictureQuad q;
    q.colour[0] = c.r / 255.0f;
    q.colour[1] = c.g / 255.0f;
    q.colour[2] = c.b / 255.0f;
    q.colour[3] = c.a / 255.0f;
    q.width = w;
    q.height = h;
    q.x = x;
    q.y = depth;
    q.z = z;
    m_picture.quads.push_back(q);
    return static_cast<int>(m_picture.quads.size()) - 1;
}

int DemoPicture::PolygonQuad(qxd_Color c, const std::vector<float>& points, float x, float z, float depth)
{
    // Width and height stay 0 because the points alone give the shape.
    const int i = ColourQuad(c, 0.0f, 0.0f, x, z, depth);
    (*this)[i].polygon = points;
    return i;
}

int DemoPicture::OutlineQuad(qxd_Color c, const std::vector<float>& points, float x, float z, float depth)
{
    const int i = PolygonQuad(c, points, x, z, depth);
    (*this)[i].edgesOnly = true;
    return i;
}

int DemoPicture::TextQuad(qxd_Face face, const std::string& text, float size, qxd_Color c, float x, float z,
                          float depth, float outline)
{
    // The canvas size depends on the text's width, so a throwaway image does the measuring first.
    qxd_Image probe(2, 2);
    // Room for the outline on both sides, plus 4 spare pixels left and right.
    const float w = probe.TextWidth(face, text, size) + 2.0f * outline + 8.0f;
    // For size 20 and outline 2 the height is 30, and the text is set at 22.2 from the top, 0.36
    // of the size below the middle.
    const float h = size * 1.3f + 2.0f * outline;
    qxd_Image img = Canvas(w, h);
    if (outline > 0.0f)
        img.OutlinedText(face, text, size, w / 2.0f, h / 2.0f + size * 0.36f, c, qxd_Colors::kBlack, outline);
    else
        img.Text(face, text, size, w / 2.0f, h / 2.0f + size * 0.36f, c, QXD_CENTRE);
    return Quad(img, w, h, x, z, depth);
}

// The end point is the quad's place at the time of the call, so set x, y and z first. Any earlier
// moves are replaced.
void DemoPicture::SlideIn(int i, float x0, float z0, int f0, int f1)
{
    qxt_PictureQuad& q = (*this)[i];
    q.moves = {{f0, x0, q.y, z0}, {f1, q.x, q.y, q.z}};
}

// Each step is held by a pair of keys, one at either end. With on 3, off 2, first 4 and last 12
// the keys are 3:0, 4:1, 6:1, 7:0, 8:0, 9:1, 11:1, 12:0. The sum of on and off must be above zero
// or the loop would not end.
void DemoPicture::Blink(int i, int on, int off, int first, int last)
{
    qxt_PictureQuad& q = (*this)[i];
    q.scales.clear();
    // Holds the quad hidden up to first; at frame 0 there is no earlier frame to key.
    if (first > 0) q.scales.push_back({first - 1, 0.0f});
    for (int f = first; f <= last; f += on + off) {
        q.scales.push_back({f, 1.0f});
        q.scales.push_back({std::min(last, f + on - 1), 1.0f});
        q.scales.push_back({std::min(last, f + on - 1) + 1, 0.0f});
        if (f + on + off <= last) q.scales.push_back({f + on + off - 1, 0.0f});
    }
}

void DemoPicture::GrowIn(int i, int f0, int f1)
{
    qxt_PictureQuad& q = (*this)[i];
    // Replaces the same scale keys that Blink() fills, so a quad can have one of the two effects.
    q.scales = {{f0, 0.0f}, {f1, 1.0f}};
}

// Changes only the quads and moves that exist now, and a second call adds to the first, so call it
// once after the layout is done. With dx 4.5 and f 1 / 0.865, x -110 becomes about -122.
void DemoPicture::MoveAndScale(float dx, float dz, float f)
{
    for (qxt_PictureQuad& q : m_picture.quads) {
        q.x = (q.x + dx) * f;
        q.z = (q.z + dz) * f;
        q.width *= f;
        q.height *= f;
        // Polygon points are relative to the quad's place, so they are scaled but not shifted.
        for (float& v : q.polygon) v *= f;
        for (qxt_QuadMove& m : q.moves) {
            m.x = (m.x + dx) * f;
            m.z = (m.z + dz) * f;
        }
    }
}

int DemoPicture::AddSkin()
{
    // Starts with one empty name per quad so far; SkinLike() reads an empty name as the quad's own
    // image.
    m_picture.skins.emplace_back(m_picture.quads.size());
    return static_cast<int>(m_picture.skins.size());
}

void DemoPicture::SkinImage(int s, int i, const qxd_Image& image)
{
    std::vector<std::string>& skin = m_picture.skins[static_cast<size_t>(s - 1)];
    // Quads added after AddSkin() lie past the end of the skin's list, so it grows on demand.
    if (skin.size() <= static_cast<size_t>(i)) skin.resize(static_cast<size_t>(i) + 1);
    skin[static_cast<size_t>(i)] = TextureName();
    if (!image.Save(m_folder + "image/" + skin[static_cast<size_t>(i)])) m_bOk = false;
}

void DemoPicture::SkinLike(int s, int i, int from)
{
    const size_t q = static_cast<size_t>(i);
    // A copy, so resizing the list below cannot disturb it even when s and from are the same skin.
    std::string texture = m_picture.quads[q].texture;
    if (from > 0) {
        const std::vector<std::string>& other = m_picture.skins[static_cast<size_t>(from - 1)];
        if (q < other.size() && !other[q].empty()) texture = other[q];
    }
    std::vector<std::string>& skin = m_picture.skins[static_cast<size_t>(s - 1)];
    if (skin.size() <= q) skin.resize(q + 1);
    skin[q] = texture;
}

bool DemoPicture::Save()
{
    if (!qxt_WritePicture(m_path, m_picture)) {
        std::fprintf(stderr, "make-demo-assets: cannot write \"%s\"\n", m_path.c_str());
        return false;
    }
    // The images were written as they were added, so this can be false although the model itself
    // was written.
    return m_bOk;
}

void qxd_Panel(qxd_Image& img, float x, float y, float w, float h, qxd_Color fill, qxd_Color frame, float t)
{
    // The fill stops t short of each side, leaving that strip to the frame.
    img.Fill(x + t, y + t, w - 2 * t, h - 2 * t, fill);
    img.Frame(x, y, w, h, t, frame);
}

// ---- what several screens share -----------------------------------------

const char* const g_szDemoCharacterNames[4] = {"OBREND", "MARISK", "PIMLA", "TOVIK"};

qxd_Color qxd_CharacterColour(int character, int skin)
{
    static const qxd_Color kColours[4][2] = {
        {{40, 110, 230, 255}, {20, 160, 150, 255}},
        {{220, 50, 60, 255}, {200, 60, 200, 255}},
        {{70, 190, 60, 255}, {210, 200, 40, 255}},
        {{240, 140, 30, 255}, {140, 90, 50, 255}},
    };
    // The masks wrap the indices into the table: character 5 takes row 1.
    return kColours[character & 3][skin & 1];
}

int qxd_Backdrop(DemoPicture& pic, qxd_Color top, qxd_Color bottom, float depth)
{
    // The texture is sized by hand, since Canvas() would take 1024 x 512 here; painting still uses
    // 640 x 480 coordinates.
    qxd_Image img(512, 256, qxd_Colors::kNone, 640.0f, 480.0f);
    img.Gradient(0, 0, 640, 480, top, bottom);
    return pic.Quad(img, 640, 480, 0, 0, depth);
}

int qxd_TitleWords(DemoPicture& pic, const std::string& text, float y, float size, qxd_Color c, float depth)
{
    // Turns a height from the bottom into an offset from the middle: 430 becomes 190. The outline
    // grows with the text, 4 pixels at size 48.
    return pic.TextQuad(QXD_SANS_BOLD, text, size, c, 0, y - 240.0f, depth, size / 12.0f);
}

qxd_Image qxd_CharacterCard(int character, int skin, float w, float h, bool withName, bool nameRoom)
{
    using namespace qxd_Colors;
    qxd_Image img = DemoPicture::Canvas(w, h);
    const qxd_Color c = qxd_CharacterColour(character, skin);
    qxd_Panel(img, 0, 0, w, h, {20, 24, 40, 220}, c, 4);
    // A plain figure: head, body, arms and legs, in the costume's colour.
    const float cx = w / 2, top = h * 0.10f, figure = withName || nameRoom ? h * 0.66f : h * 0.8f;
    const float head = figure * 0.13f;
    img.Disc(cx, top + head, head, {240, 205, 170, 255});
    img.Polygon({cx - figure * 0.16f, top + head * 2.2f, cx + figure * 0.16f, top + head * 2.2f,
                 cx + figure * 0.12f, top + figure * 0.62f, cx - figure * 0.12f, top + figure * 0.62f},
                c);
    img.Polygon({cx - figure * 0.16f, top + head * 2.3f, cx - figure * 0.30f, top + figure * 0.50f,
                 cx - figure * 0.24f, top + figure * 0.52f, cx - figure * 0.10f, top + head * 3.0f},
                c);
    img.Polygon({cx + figure * 0.16f, top + head * 2.3f, cx + figure * 0.30f, top + figure * 0.50f,
                 cx + figure * 0.24f, top + figure * 0.52f, cx + figure * 0.10f, top + head * 3.0f},
                c);
    const qxd_Color legs = {50, 50, 70, 255};
    // The legs start at 0.62 of the figure, where the body ends, so both fractions must change
    // together.
    img.Polygon({cx - figure * 0.12f, top + figure * 0.62f, cx - figure * 0.02f, top + figure * 0.62f,
                 cx - figure * 0.06f, top + figure, cx - figure * 0.16f, top + figure},
                legs);
    img.Polygon({cx + figure * 0.02f, top + figure * 0.62f, cx + figure * 0.12f, top + figure * 0.62f,
                 cx + figure * 0.16f, top + figure, cx + figure * 0.06f, top + figure},
                legs);
    if (withName)
        img.TextFit(QXD_SANS_BOLD, g_szDemoCharacterNames[character & 3], h * 0.14f, cx, h * 0.93f, w - 12,
                    kWhite);
    return img;
}
