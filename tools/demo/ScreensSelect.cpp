// ScreensSelect.cpp: the character select screen's pictures.
//
// The arrows and the pedals are drawn in screen mode about (327, 229) and
// (336, 243); the backgrounds and the foot pictures in the perspective
// view, where a background 420 units in front of the eye shows about one
// pixel a unit about the point (325, 229) of the screen. The screen steps
// a background's frames through its steps (0-90 the character, 185-228 the
// costume with 207-217 and 218-228 for the two, 231-253 the foot, up to 263
// leaving) and picks its skin by the costume, plus 2 once the costume is
// confirmed; the top arrow loops 0-20 after a move to the left and 21-41
// after one to the right, 42-53 in the costume step; the bottom arrow shows
// nothing at frame 0, loops 11-31 and 32-52 in the costume step and 53-64 in
// the foot step; the pedals show the right pedal at 0-10, the left at
// 11-30 and pass 31-40 on the way back. A foot picture shows the left foot
// in frames 0-13 and the right in 14-28; the screen turns it about the
// vertical axis by 120 to 220 degrees. The characters and the foot pictures
// show the riders themselves and are written with the riders' models.
#include "ScreensKit.h"

#include "ScenePictures.h"   // g_szScenePictures

#include "ModelTable.h"    // ModelEntry_t
#include "SelectScene.h"   // the select screen's tables

using namespace qxd_Colors;

namespace {

const int kBackLast = 264;
const int kTopArrowLast = 53;
const int kBottomArrowLast = 64;
const int kPedalLast = 40;

// The name plate's width, and where it stands: left of the character, clear
// of the arrows at the screen's sides and of the character's handlebar.
const float kPlateWidth = 200.0f;
const float kPlateX = -110.0f;

// The screen-mode pictures (arrows, pedals) are drawn about (327, 229) and
// (336, 243): these offsets put a picture's x = 0 on the screen's middle.
const float kArrowsToMiddle = 320.0f - 327.0f;
const float kPedalsToMiddle = 320.0f - 336.0f;
// The side arrows' middles from the screen's middle, and how far a move
// nudges them outwards (the right one's tip stays on the screen).
const float kSideArrowX = 275.0f;
const float kSideArrowNudge = 12.0f;

// The costume step's plate: the character's name on the costume colour,
// with a tick once it is confirmed.
qxd_Image NamePlate(int c, int skin, bool confirmed)
{
    qxd_Image img = DemoPicture::Canvas(kPlateWidth, 170);
    const qxd_Color colour = qxd_CharacterColour(c, skin);
    const float mid = kPlateWidth / 2, room = kPlateWidth - 24;
    qxd_Panel(img, 0, 0, kPlateWidth, 170, {10, 14, 30, 220}, colour, 4);
    img.Fill(4, 4, kPlateWidth - 8, 50, colour);
    img.TextFit(QXD_SANS_BOLD, g_szDemoCharacterNames[c], 34, mid, 42, room, kWhite);
    static const char* const kLines[4] = {"FAST ON THE FLAT", "QUICK IN THE TURNS", "LIGHT ON THE JUMPS",
                                          "STRONG ON THE PEDALS"};
    img.TextFit(QXD_SANS, kLines[c], 18, mid, 86, room, kWhite);
    img.TextFit(QXD_SANS_BOLD, skin == 0 ? "COSTUME 1" : "COSTUME 2", 22, mid, 124, room, colour);
    if (confirmed) img.TextFit(QXD_SANS_BOLD, "OK!", 26, mid, 158, room, kGreen);
    return img;
}

bool WriteBackground(int c, const std::string& path)
{
    DemoPicture pic(path, kBackLast);
    qxd_Backdrop(pic, {30, 40, 90, 255}, qxd_WithAlpha(qxd_CharacterColour(c, 0), 255), 60.0f);
    pic[0].width += 20.0f;
    pic[0].height += 20.0f;
    // A stage for the character to stand on (right of the middle).
    const int stage = pic.PolygonQuad({20, 20, 30, 200}, {-120, -20, 120, -20, 90, 20, -90, 20}, 105, -140, 10);
    (void)stage;
    // Titles by step.
    const int t0 = qxd_TitleWords(pic, "SELECT YOUR CHARACTER", 430, 28);
    pic.Show(t0, 0, 184);
    const int t1 = qxd_TitleWords(pic, "SELECT YOUR COSTUME", 430, 28);
    pic.Show(t1, 185, 230);
    // The foot step holds the background in 231-253 (at 253 once it has
    // climbed there); leaving it climbs on from 253.
    const int t2 = qxd_TitleWords(pic, "SELECT YOUR STARTING FOOT", 430, 25);
    pic.Show(t2, 231, 253);
    const int go = qxd_TitleWords(pic, "GO!", 390, 90, kGreen);
    pic.Show(go, 254, kBackLast);
    // The name plate on the left, sliding in when the character changes;
    // its costume colour follows the skin (base 0 or 2, plus the costume).
    const int plate = pic.Quad(NamePlate(c, 0, false), kPlateWidth, 170, kPlateX, 10);
    pic.Show(plate, 0, 230);   // the foot step's pedals take its place
    pic.SlideIn(plate, -560, 10, 0, 12);
    pic.SkinImage(pic.AddSkin(), plate, NamePlate(c, 1, false));
    pic.SkinImage(pic.AddSkin(), plate, NamePlate(c, 0, true));
    pic.SkinImage(pic.AddSkin(), plate, NamePlate(c, 1, true));
    // What the selectors and START do, by step.
    const char* const hints[3] = {"LEFT / RIGHT SELECT: CHARACTER    START: OK",
                                  "LEFT / RIGHT SELECT: COSTUME    START: OK",
                                  "LEFT / RIGHT SELECT: FOOT    START: OK"};
    const int firsts[3] = {0, 185, 231};
    const int lasts[3] = {184, 230, 253};
    for (int i = 0; i < 3; i++) {
        const int h = pic.TextQuad(QXD_SANS_BOLD, hints[i], 15, kWhite, 0, 158, 0, 2);
        pic.Show(h, firsts[i], lasts[i]);
    }
    // The foot chosen is the pedal to start on: from a standstill a first
    // step on the other pedal changes feet instead of moving off.
    const int first = pic.TextQuad(QXD_SANS_BOLD, "START RIDING WITH THIS PEDAL: KEY Z LEFT, KEY X RIGHT", 15,
                                   kYellow, 0, 136, 0, 2);
    pic.Show(first, 231, 253);
    // Laid out in pixels about the screen's centre; the view shows 0.865
    // pixels a unit about (324.5, 232.5) at the background's distance.
    pic.MoveAndScale(4.5f, -7.5f, 1.0f / 0.865f);
    return pic.Save();
}

// The left and right arrows at the screen's sides.
bool WriteTopArrow()
{
    DemoPicture pic(qxd_TreePath(g_szScenePictures[SCENE_PIC_SELECT_TOP_ARROW]), kTopArrowLast);
    for (int side = -1; side <= 1; side += 2) {
        qxd_Image img = DemoPicture::Canvas(60, 90);
        img.Arrow(30, 45, 56, 80, side, kYellow);
        const float x = kArrowsToMiddle + kSideArrowX * side, out = x + kSideArrowNudge * side;
        const int a = pic.Quad(img, 60, 90, x, 0);
        // Steady outside its own moves; nudged outwards after a move its way.
        const int first = side < 0 ? 0 : 21, last = side < 0 ? 20 : 41;
        pic[a].moves = {{0, x, 0, 0}, {first, x, 0, 0}, {first + 5, out, 0, 0}, {first + 10, x, 0, 0}, {last, x, 0, 0}};
        pic.Show(a, 0, 41);
        // The costume step's smaller arrows in their place, in white.
        qxd_Image small = DemoPicture::Canvas(40, 56);
        small.Arrow(20, 28, 36, 50, side, kWhite);
        const int s = pic.Quad(small, 40, 56, x, 0);
        pic.Show(s, 42, kTopArrowLast);
    }
    return pic.Save();
}

// The costume and foot steps' arrows at the bottom.
bool WriteBottomArrow()
{
    DemoPicture pic(qxd_TreePath(g_szScenePictures[SCENE_PIC_SELECT_BOTTOM_ARROW]), kBottomArrowLast);
    struct Row {
        const char* left;
        const char* right;
        int first, last;
    };
    const Row rows[2] = {{"COSTUME 1", "COSTUME 2", 1, 52}, {"LEFT FOOT (Z)", "RIGHT FOOT (X)", 53, kBottomArrowLast}};
    for (const Row& r : rows) {
        qxd_Image img = DemoPicture::Canvas(560, 50);
        img.Arrow(25, 25, 40, 40, -1, kYellow);
        img.Arrow(535, 25, 40, 40, 1, kYellow);
        img.Text(QXD_SANS_BOLD, r.left, 22, 55, 33, kWhite);
        img.Text(QXD_SANS_BOLD, r.right, 22, 505, 33, kWhite, QXD_RIGHT);
        const int q = pic.Quad(img, 560, 50, kArrowsToMiddle, -190);
        pic.Show(q, r.first, r.last);
        if (r.first == 1) pic[q].scales = {{0, 0.0f}, {1, 0.0f}, {10, 1.0f}, {52, 1.0f}, {53, 0.0f}};
    }
    return pic.Save();
}

// The two pedals, where the name plate stood (the character stands on the
// right): the chosen one lit and pressed.
bool WritePedals()
{
    DemoPicture pic(qxd_TreePath(g_szScenePictures[SCENE_PIC_SELECT_PEDAL]), kPedalLast);
    const float z = -60.0f;
    for (int side = -1; side <= 1; side += 2) {
        const float x = kPedalsToMiddle + kPlateX + 70.0f * side;
        const int dim = pic.ColourQuad({90, 90, 100, 255}, 90, 34, x, z, 2);
        pic.Show(dim, 1, kPedalLast);
        // Lit: the right pedal in 1-10, the left in 11-30.
        const int lit = pic.ColourQuad(kYellow, 90, 34, x, z, 0);
        const int first = side > 0 ? 1 : 11, last = side > 0 ? 10 : 30;
        pic.Show(lit, first, last);
        pic[lit].moves = {{first, x, 0, z}, {last, x, 0, z - 12}};
        // Outlined, so the word reads on the lit yellow as on the grey.
        // The keyboard's key for the pedal under its name.
        const int word = pic.TextQuad(QXD_SANS_BOLD, side > 0 ? "RIGHT" : "LEFT", 18, kWhite, x, z + 6, -2, 2);
        pic.Show(word, 1, kPedalLast);
        const int key = pic.TextQuad(QXD_SANS_BOLD, side > 0 ? "KEY X" : "KEY Z", 13, kWhite, x, z - 9, -2, 2);
        pic.Show(key, 1, kPedalLast);
    }
    return pic.Save();
}

}   // namespace

bool qxd_WriteSelectPictures()
{
    bool ok = WriteTopArrow();
    ok = WriteBottomArrow() && ok;
    ok = WritePedals() && ok;
    for (int c = 0; c < SELECT_CHARACTERS; c++) {
        ok = WriteBackground(c, qxd_TreePath(g_szSelectDirectory, g_SelectBackgrounds[c].file)) && ok;
    }
    return ok;
}
