// ScreensHud.cpp: the head-up display's pictures.
//
// Each picture sits where the display draws it and leaves room for the
// numbers the display prints over it: the score panel about (135, 425)
// under the score's digits (58, 137 and 215 at y 416), the value panel
// under it that slides down with the carried value (frames 0-10 hidden
// behind the score panel, 11-28 down and back by the display's offsets),
// the time gear about (545, 422) under the time (480, 395, 57 high), the
// speed bar from (75, 25) whose frame is the speed, the delivery pictures
// about the screen's centre, the continue screen around its countdown at
// (280, 150). The mini-map's window frame is an image (the maps of the
// stages are painted from the city's layout, ScreensMiniMap.cpp); its
// marks are flat shapes in the map's plane, outlined so they stand out on
// the map, the rider's turned by the heading. The direction arrow
// over the rider is a solid model of the models family (ModelsArrow.cpp).
#include "ScreensKit.h"

#include "HudPictures.h"   // g_szHudPictures, g_afValuePanelOffset
#include "PlayModels.h"    // g_szPlayModels
#include "Props.h"         // g_aItemEffects, g_szPropDirectory

#include <cmath>
#include <cstdint>
#include <string>

using namespace qxd_Colors;

namespace {

std::vector<float> Star(float outer, float inner, int points)
{
    std::vector<float> p;
    for (int i = 0; i < points * 2; i++) {
        const float a = 1.5707963f + 3.14159265f * i / points;
        const float r = i % 2 == 0 ? outer : inner;
        p.push_back(r * std::cos(a));
        p.push_back(r * std::sin(a));
    }
    return p;
}

bool WriteScorePanels()
{
    DemoPicture score(qxd_TreePath(g_szHudPictures[HUD_PIC_SCORE_PANEL]), 10);
    qxd_Image img = DemoPicture::Canvas(220, 62);
    // Opaque, so the value panel hidden behind it (and its digits) stays unseen.
    qxd_Panel(img, 0, 16, 220, 46, {20, 20, 30, 255}, kRed, 3);
    img.Text(QXD_SANS_BOLD, "SCORE", 15, 8, 13, kWhite);
    score.Quad(img, 220, 62, 148 - 135, 430 - 425, 0);
    bool ok = score.Save();

    DemoPicture value(qxd_TreePath(g_szHudPictures[HUD_PIC_VALUE_PANEL]), 28);
    qxd_Image v = DemoPicture::Canvas(160, 30);
    qxd_Panel(v, 0, 0, 160, 30, {230, 235, 255, 230}, kBlue, 2);
    v.Text(QXD_SANS_BOLD, "$", 16, 12, 21, kBlue, QXD_CENTRE);
    v.Text(QXD_SANS_BOLD, ".", 18, 145, 24, kBlue, QXD_CENTRE);
    const int q = value.Quad(v, 160, 30, 125 - 135, 0, 5);
    // The value is drawn 362 + 64 + offset up the screen; the panel sits
    // around it.
    for (int f = 0; f < HUD_VALUE_PANEL_FRAMES; f++) {
        const float z = 426.0f + g_afValuePanelOffset[f] + 9.0f - 425.0f;
        value[q].moves.push_back({f, 125 - 135, 5, z});
    }
    ok = value.Save() && ok;
    return ok;
}

bool WriteGear()
{
    DemoPicture pic(qxd_TreePath(g_szHudPictures[HUD_PIC_GEAR]), 23);
    qxd_Image img = DemoPicture::Canvas(160, 86);
    qxd_Panel(img, 0, 16, 160, 70, {0, 0, 0, 170}, kYellow, 3);
    img.Text(QXD_SANS_BOLD, "TIME", 15, 80, 13, kWhite, QXD_CENTRE);
    pic.Quad(img, 160, 86, 0, 6, 5);
    const int cog = pic.PolygonQuad(kYellow, Star(16, 10, 8), -92, 0, 0);
    pic[cog].turns = {{0, 0}, {23, 345}};
    return pic.Save();
}

bool WriteScoreBurst()
{
    DemoPicture pic(qxd_TreePath(g_szHudPictures[HUD_PIC_SCORE_BURST]), 16);
    const int s = pic.PolygonQuad(kYellow, Star(22, 9, 5), 0, 60, -10);
    pic[s].moves = {{0, 0, -10, 60}, {16, 0, -10, 150}};
    pic[s].scales = {{0, 0.3f}, {8, 1.4f}, {16, 0.6f}};
    pic[s].turns = {{0, 0}, {16, 180}};
    return pic.Save();
}

bool WriteSpeedBar()
{
    const int last = 60;
    DemoPicture pic(qxd_TreePath(g_szHudPictures[HUD_PIC_SPEED_BAR]), last);
    qxd_Image img = DemoPicture::Canvas(210, 60);
    qxd_Panel(img, 0, 14, 210, 46, {0, 0, 0, 170}, kGreen, 3);
    img.Text(QXD_SANS_BOLD, "SPEED", 13, 8, 12, kWhite);
    pic.Quad(img, 210, 60, 110 - 75, 40 - 25, 5);
    // Twelve segments light up as the speed climbs (a frame per unit).
    for (int i = 0; i < 12; i++) {
        const uint8_t red = static_cast<uint8_t>(60 + 16 * i);
        const int seg = pic.ColourQuad({red, static_cast<uint8_t>(230 - 12 * i), 40, 255}, 7, 14 + i * 1.2f,
                                       110 - 75 + 9.0f * i, 43 - 25, 0);
        pic.Show(seg, 1 + 5 * i, last);
    }
    return pic.Save();
}

bool WriteMiniMapFrame()
{
    qxd_Image img(128, 256, kNone, 120.0f, 200.0f);
    img.Frame(0, 0, 120, 200, 4, kWhite);
    img.Frame(4, 4, 112, 192, 2, kBlack);
    return img.Save(qxd_TreePath(g_szHudPictures[HUD_PIC_MAP_FRAME]));
}

// A flat mark for the 2.5D overlay: drawn turned 90 degrees about x, so
// its shape lies in the model's x-y plane (the turn stands it up). An
// outline in the second colour lies under it.
bool WriteMapMark(const std::string& path, const std::vector<float>& shape, const std::vector<float>& outline, qxd_Color c,
                  qxd_Color edge, int last, bool pulse)
{
    DemoPicture pic(path, last);
    for (int layer = 0; layer < 2; layer++) {
        const int q = pic.PolygonQuad(layer == 0 ? edge : c, layer == 0 ? outline : shape, 0, 0);
        pic[q].turnAxis[0] = 1.0f;
        pic[q].turnAxis[2] = 0.0f;
        pic[q].turnAngle = -90.0f;   // the x-z shape into the x-y plane, pointing +y
        if (pulse) pic[q].scales = {{0, 1.0f}, {last / 2, 1.5f}, {last, 1.0f}};
    }
    return pic.Save();
}

const float kGiftPanelHeight = 110.0f;

// The gift of the current order with its sender's picture (skins 0 to 17).
bool WriteGift(const std::string& path, bool right)
{
    DemoPicture pic(path, 115);
    const float px = right ? 255 : 45;   // the sender's picture at one end of the panel
    qxd_Image stages[3] = {DemoPicture::Canvas(300, kGiftPanelHeight), DemoPicture::Canvas(300, kGiftPanelHeight), DemoPicture::Canvas(300, kGiftPanelHeight)};
    const char* const words[3][2] = {{"A GIFT TO DELIVER", "THE SENDER HANDS IT OVER"},
                                     {"BRING IT TO", "THE RECEIVER"},
                                     {"DELIVERED!", "WELL DONE"}};
    for (int i = 0; i < 3; i++) {
        qxd_Panel(stages[i], 0, 0, 300, kGiftPanelHeight, {0, 0, 0, 180}, i == 2 ? kGreen : kOrange, 3);
        const float tx = right ? 115 : 185;
        stages[i].TextFit(QXD_SANS_BOLD, words[i][0], 20, tx, 36, 200, kWhite);
        stages[i].TextFit(QXD_SANS_BOLD, words[i][1], 16, tx, 62, 200, kYellow);
    }
    qxd_Image failed = DemoPicture::Canvas(300, kGiftPanelHeight);
    qxd_Panel(failed, 0, 0, 300, kGiftPanelHeight, {0, 0, 0, 180}, kRed, 3);
    failed.TextFit(QXD_SANS_BOLD, "TOO LATE!", 24, right ? 115 : 185, 60, 200, kRed);
    // Low enough that the distance the display prints at (480, 30) lies
    // inside the panel, under the words.
    const float cx = 470 - 320, cz = 75 - 240;
    const int a = pic.Quad(stages[0], 300, kGiftPanelHeight, cx, cz, 5);
    pic.Show(a, 0, 42);
    pic.SlideIn(a, cx + 400, cz, 0, 10);
    const int b = pic.Quad(stages[1], 300, kGiftPanelHeight, cx, cz, 5);
    pic.Show(b, 43, 53);
    const int f = pic.Quad(failed, 300, kGiftPanelHeight, cx, cz, 5);
    pic.Show(f, 54, 74);
    const int d = pic.Quad(stages[2], 300, kGiftPanelHeight, cx, cz, 5);
    pic.Show(d, 75, 115);
    // The sender's picture.
    const int sender = pic.Quad(qxd_CharacterCard(0, 0, 60, 76, false), 60, 76, cx - 150 + px, cz, 0);
    pic.Show(sender, 0, 115);
    for (int s = 1; s < 18; s++) {
        qxd_Image card = DemoPicture::Canvas(60, 76);
        qxd_Panel(card, 0, 0, 60, 76, {20, 24, 40, 230}, kWhite, 2);
        const qxd_Color shirt = {static_cast<uint8_t>(60 + 11 * s), static_cast<uint8_t>(200 - 9 * s),
                                 static_cast<uint8_t>(90 + 7 * (s % 5) * 5), 255};
        card.Disc(30, 24, 11, {240, 205, 170, 255});
        card.Polygon({14, 70, 46, 70, 42, 38, 18, 38}, shirt);
        card.Text(QXD_SANS_BOLD, std::to_string(s + 1), 12, 52, 14, kWhite, QXD_RIGHT);
        pic.SkinImage(pic.AddSkin(), sender, card);
    }
    return pic.Save();
}

// A word across the middle of the screen, looping as the display steps it.
bool WriteSign(const std::string& path, const char* words, qxd_Color c, int last, bool blink)
{
    DemoPicture pic(path, last);
    const int q = pic.TextQuad(QXD_SANS_BOLD, words, 60, c, 0, 90, 0, 5);
    if (blink)
        pic.Show(q, 0, last * 2 / 3);
    else
        pic[q].scales = {{0, 0.6f}, {last / 2, 1.2f}, {last, 0.6f}};
    return pic.Save();
}

// A picture with one word per skin (the display picks the skin).
bool WriteWordSkins(const std::string& path, const std::vector<std::string>& words, qxd_Color c, int last)
{
    DemoPicture pic(path, last);
    auto image = [&](const std::string& w) {
        qxd_Image img = DemoPicture::Canvas(520, 80);
        img.OutlinedText(QXD_SANS_BOLD, w, 52, 260, 60, c, kBlack, 4, QXD_CENTRE, 510);
        return img;
    };
    const int q = pic.Quad(image(words[0]), 520, 80, 0, 50);
    pic[q].scales = {{0, 0.2f}, {6, 1.1f}, {10, 1.0f}, {last - 4, 1.0f}, {last, 0.0f}};
    for (size_t s = 1; s < words.size(); s++) pic.SkinImage(pic.AddSkin(), q, image(words[s]));
    return pic.Save();
}

// The talk balloon over a sender's hand-over: where the gift goes (one
// skin per receiver, 0 to 35); the left one is drawn about (539, 311), the
// right one about (101, 311), and the frame stays 0.
bool WriteBalloon(const std::string& path, bool right)
{
    DemoPicture pic(path, 0);
    qxd_Image img = DemoPicture::Canvas(180, 100);
    img.Polygon(right ? std::vector<float>{20, 70, 50, 70, 8, 98} : std::vector<float>{130, 70, 160, 70, 172, 98},
                kWhite);
    qxd_Panel(img, 0, 0, 180, 74, kWhite, kBlack, 3);
    img.TextFit(QXD_SANS_BOLD, "PLEASE TAKE IT TO", 15, 90, 26, 166, kBlack);
    pic.Quad(img, 180, 100, 0, 0, 5);
    auto number = [](int receiver) {
        qxd_Image n = DemoPicture::Canvas(120, 28);
        n.TextFit(QXD_SANS_BOLD, "RECEIVER " + std::to_string(receiver + 1), 20, 60, 22, 116, kRed);
        return n;
    };
    const int q = pic.Quad(number(0), 120, 28, 0, 100 / 2 - 48, 0);
    for (int r = 1; r < 36; r++) pic.SkinImage(pic.AddSkin(), q, number(r));
    return pic.Save();
}

// The pick-up effects over the screen's middle: the speed items' streaks
// (the display loops them from frame 52 while the speed bonus lasts), the
// clocks flying to the time, the coin and the note flying to the score.
bool WriteSpeedStreaks(const std::string& path, qxd_Color c)
{
    const int last = 70;
    DemoPicture pic(path, last);
    for (int i = 0; i < 10; i++) {
        const float a = 6.2831853f * i / 10.0f + 0.3f;
        const float ca = std::cos(a), sa = std::sin(a);
        const int q = pic.ColourQuad(qxd_WithAlpha(c, 200), 60, 6, 0, 0);
        pic[q].turns = {{0, -a * 57.29578f}};
        // The burst: from the middle to the edges in 0-52, then streaks
        // running outwards again and again in 52-70.
        pic[q].moves = {{0, 40 * ca, 0, 40 * sa}, {52, 330 * ca, 0, 250 * sa}, {53, 160 * ca, 0, 120 * sa}, {70, 330 * ca, 0, 250 * sa}};
    }
    const int word = pic.TextQuad(QXD_SANS_BOLD, "SPEED UP", 30, c, 0, 120, 0, 3);
    pic.Show(word, 0, 40);
    return pic.Save();
}

bool WriteFlyTo(const std::string& path, const qxd_Image& icon, float w, float h, float tx, float tz)
{
    const int last = 30;
    DemoPicture pic(path, last);
    const int q = pic.Quad(icon, w, h, 0, 0);
    pic[q].moves = {{0, 0, 0, 0}, {10, 0, 0, 20}, {last, tx, 0, tz}};
    pic[q].scales = {{0, 0.3f}, {10, 1.5f}, {last, 0.6f}};
    return pic.Save();
}

// The tree's path of the item effect of item kind k.
std::string ItemEffectPath(int k)
{
    return qxd_TreePath(g_szPropDirectory, g_aItemEffects[k].file);
}

bool WriteItemEffects()
{
    bool ok = WriteSpeedStreaks(ItemEffectPath(0), kYellow);
    ok = WriteSpeedStreaks(ItemEffectPath(5), kGreen) && ok;
    // The time is drawn about (545, 422), the score about (135, 425).
    for (int k = 0; k < 2; k++) {
        qxd_Image clock = DemoPicture::Canvas(64, 64);
        clock.Disc(32, 32, 28, kWhite);
        clock.Ring(32, 32, 28, 4, k == 0 ? kBlue : kRed);
        clock.Fill(30, 12, 4, 22, kBlack);
        clock.Fill(30, 30, 16, 4, kBlack);
        ok = WriteFlyTo(ItemEffectPath(1 + k), clock, 64, 64,
                        545 - 320, 422 - 240) &&
             ok;
    }
    qxd_Image coin = DemoPicture::Canvas(56, 56);
    coin.Disc(28, 28, 26, kYellow);
    coin.Ring(28, 28, 26, 4, kOrange);
    coin.Text(QXD_SANS_BOLD, "$", 30, 28, 39, kOrange, QXD_CENTRE);
    ok = WriteFlyTo(ItemEffectPath(3), coin, 56, 56, 135 - 320, 425 - 240) && ok;
    qxd_Image note = DemoPicture::Canvas(90, 48);
    qxd_Panel(note, 0, 0, 90, 48, {90, 170, 90, 255}, {30, 90, 30, 255}, 4);
    note.Text(QXD_SANS_BOLD, "$", 30, 45, 35, {20, 70, 20, 255}, QXD_CENTRE);
    ok = WriteFlyTo(ItemEffectPath(4), note, 90, 48, 135 - 320, 425 - 240) && ok;
    // The item's words, a skin per item kind (can, clock, big clock, coin,
    // note, shoes).
    DemoPicture text(qxd_TreePath(g_szPlayModels[PLAY_MODEL_ITEM_TEXT]), 40);
    auto words = [](const char* w, qxd_Color c) {
        qxd_Image img = DemoPicture::Canvas(400, 64);
        img.OutlinedText(QXD_SANS_BOLD, w, 40, 200, 47, c, kBlack, 3, QXD_CENTRE, 390);
        return img;
    };
    const char* const kWords[6] = {"SPEED UP!", "+5 SECONDS", "+10 SECONDS", "+5000", "+12000", "SUPER SPEED!"};
    const qxd_Color kColours[6] = {kYellow, {120, 200, 255, 255}, {120, 200, 255, 255}, kYellow, kGreen, kGreen};
    const int q = text.Quad(words(kWords[0], kColours[0]), 400, 64, 0, -70);
    text[q].moves = {{0, 0, 0, -90}, {10, 0, 0, -70}, {40, 0, 0, -40}};
    for (int k = 1; k < 6; k++) text.SkinImage(text.AddSkin(), q, words(kWords[k], kColours[k]));
    return text.Save() && ok;
}

bool WriteContinue()
{
    DemoPicture pic(qxd_TreePath(g_szHudPictures[HUD_PIC_CONTINUE]), 40);
    qxd_Backdrop(pic, {0, 0, 0, 150}, {0, 0, 0, 150}, 60.0f);
    const int word = qxd_TitleWords(pic, "CONTINUE?", 320, 64);
    pic[word].scales = {{0, 0.0f}, {10, 1.0f}, {29, 1.0f}, {40, 0.0f}};
    const int hint = pic.TextQuad(QXD_SANS_BOLD, "INSERT COIN AND PUSH START", 24, kWhite, 0, 20, 0, 2);
    pic.Blink(hint, 10, 5, 10, 29);
    // A ring around the countdown's digits (280..350, 150..190).
    qxd_Image ring = DemoPicture::Canvas(120, 120);
    ring.Ring(60, 60, 56, 6, kYellow);
    const int r = pic.Quad(ring, 120, 120, 315 - 320, 170 - 240, 10);
    pic[r].scales = {{0, 0.0f}, {10, 1.0f}, {29, 1.0f}, {40, 0.0f}};
    return pic.Save();
}

bool WriteGameOver()
{
    DemoPicture pic(qxd_TreePath(g_szHudPictures[HUD_PIC_GAME_OVER]), 60);
    const int word = qxd_TitleWords(pic, "GAME OVER", 260, 80, kRed);
    pic[word].scales = {{0, 3.0f}, {12, 1.0f}};
    return pic.Save();
}

}   // namespace

bool qxd_WriteHudPictures()
{
    bool ok = WriteScorePanels();
    ok = WriteGear() && ok;
    ok = WriteScoreBurst() && ok;
    ok = WriteSpeedBar() && ok;
    ok = WriteMiniMapFrame() && ok;
    ok = qxd_WriteStageMaps() && ok;
    // The rider's dart (drawn at half size: about 18 x 27 pixels) and the
    // destination's star (at a fifth: about 14 pixels across, pulsing).
    // The dart is a broad triangle, its back two thirds as wide as it is
    // long from the back to the tip, so that at a glance its one sharp
    // corner is read as the way the rider rides. A slim dart or a kite has
    // two pointed ends and is read either way round, the more so over the
    // map's lines; a notch in the back turns the back corners into prongs
    // that read as pointing backwards.
    const std::vector<float> dart = {-20, -16, 20, -16, 0, 42};
    ok = WriteMapMark(qxd_TreePath(g_szHudPictures[HUD_PIC_MAP_RIDER]), dart, {-27, -21, 27, -21, 0, 53}, kYellow, kBlack,
                      10, false) &&
         ok;
    ok = WriteMapMark(qxd_TreePath(g_szHudPictures[HUD_PIC_MAP_TARGET]), Star(70, 32, 5), Star(95, 48, 5), kRed, kWhite, 20, true) && ok;
    ok = WriteGift(qxd_TreePath(g_szHudPictures[HUD_PIC_GIFT_LEFT]), false) && ok;
    ok = WriteGift(qxd_TreePath(g_szHudPictures[HUD_PIC_GIFT_RIGHT]), true) && ok;
    ok = WriteSign(qxd_TreePath(g_szHudPictures[HUD_PIC_WRONG_WAY]), "WRONG WAY!", kRed, 20, true) && ok;
    ok = WriteSign(qxd_TreePath(g_szHudPictures[HUD_PIC_HURRY_UP]), "HURRY UP!", kOrange, 30, false) && ok;
    ok = WriteWordSkins(qxd_TreePath(g_szHudPictures[HUD_PIC_EXCLAMATION]), {"NICE RIDE!", "KEEP IT UP!", "GREAT TRICK!", "JUMP!"}, kYellow,
                        40) &&
         ok;
    ok = WriteWordSkins(qxd_TreePath(g_szHudPictures[HUD_PIC_MISSION]), {"EXCELLENT!", "GOOD!", "MISSED..."}, kGreen, 40) && ok;
    ok = WriteBalloon(qxd_TreePath(g_szPlayModels[PLAY_MODEL_TALK_LEFT]), false) && ok;
    ok = WriteBalloon(qxd_TreePath(g_szPlayModels[PLAY_MODEL_TALK_RIGHT]), true) && ok;
    ok = WriteItemEffects() && ok;
    ok = WriteContinue() && ok;
    ok = WriteGameOver() && ok;
    return ok;
}
