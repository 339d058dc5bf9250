// ScreensService.cpp: the warning picture and the test mode's pictures.
//
// The warning and the screen and colour checks are full-screen images
// (stretched over 640 x 480 by the overlay); the gauge is the test mode's
// wheel and brake bar, whose frame is the reading 0 to 255 (skin 0 the
// wheel, skin 1 the brake), drawn beside the readings' numbers at x 520.
#include "ScreensKit.h"

#include "ScenePictures.h"   // g_szScenePictures

#include <string>

using namespace qxd_Colors;

namespace {

bool WriteWarning()
{
    qxd_Image img(1024, 512, kNone, 640.0f, 480.0f);
    img.Gradient(0, 0, 640, 480, {60, 0, 0, 255}, {10, 0, 0, 255});
    img.Frame(20, 20, 600, 440, 6, kYellow);
    img.OutlinedText(QXD_SANS_BOLD, "WARNING", 64, 320, 110, kYellow, kBlack, 4);
    const char* const lines[] = {"STEP ON THE PEDALS WITH CARE", "KEEP BOTH FEET ON THE PEDALS WHILE RIDING",
                                 "HOLD THE WHEEL WITH BOTH HANDS", "STOP PLAYING IF YOU FEEL UNWELL",
                                 "SMALL CHILDREN MUST PLAY WITH AN ADULT"};
    for (int i = 0; i < 5; i++) img.TextFit(QXD_SANS_BOLD, lines[i], 24, 320, 190 + 48.0f * i, 560, kWhite);
    img.Text(QXD_SANS, "demonstration tree", 16, 320, 440, kGrey, QXD_CENTRE);
    return img.Save(qxd_TreePath(g_szScenePictures[SCENE_PIC_WARNING]));
}

// Geometry: a grid, the centre cross and circles, the border.
bool WriteScreenCheck()
{
    qxd_Image img(1024, 512, kBlack, 640.0f, 480.0f);
    for (float x = 0; x <= 640; x += 40) img.Fill(x - 1, 0, 2, 480, kWhite);
    for (float y = 0; y <= 480; y += 40) img.Fill(0, y - 1, 640, 2, kWhite);
    img.Ring(320, 240, 200, 3, kYellow);
    img.Ring(320, 240, 100, 3, kYellow);
    img.Fill(318, 0, 4, 480, kGreen);
    img.Fill(0, 238, 640, 4, kGreen);
    // Clear ground under the page's texts (its title, the exit line and
    // the version), so no line runs through their letters.
    img.Fill(190, 8, 260, 40, kBlack);
    img.Fill(0, 426, 350, 34, kBlack);
    img.Fill(524, 456, 116, 24, kBlack);
    img.Frame(0, 0, 640, 480, 4, kRed);
    return img.Save(qxd_TreePath(g_szScenePictures[SCENE_PIC_TEST_SCREEN]));
}

// Colours: red, green, blue and grey ramps, and full bars.
bool WriteColourCheck()
{
    qxd_Image img(1024, 512, kBlack, 640.0f, 480.0f);
    const qxd_Color full[4] = {kRed, {0, 255, 0, 255}, {0, 0, 255, 255}, kWhite};
    const char* const names[4] = {"RED", "GREEN", "BLUE", "WHITE"};
    for (int i = 0; i < 4; i++) {
        const float y = 50 + 95.0f * i;
        for (int s = 0; s < 16; s++) {
            const float f = (s + 1) / 16.0f;
            const qxd_Color c = {static_cast<uint8_t>(full[i].r * f), static_cast<uint8_t>(full[i].g * f),
                                 static_cast<uint8_t>(full[i].b * f), 255};
            img.Fill(100 + 32.0f * s, y, 32, 70, c);
        }
        img.Text(QXD_SANS_BOLD, names[i], 18, 90, y + 42, kWhite, QXD_RIGHT);
    }
    return img.Save(qxd_TreePath(g_szScenePictures[SCENE_PIC_TEST_COLOURS]));
}

qxd_Image GaugeBar(const char* word, qxd_Color c)
{
    qxd_Image img = DemoPicture::Canvas(130, 16);
    qxd_Panel(img, 0, 0, 130, 16, {30, 30, 30, 230}, c, 2);
    img.Fill(64, 2, 2, 12, kGrey);
    img.Text(QXD_SANS_BOLD, word, 10, 65, 12, kGrey, QXD_CENTRE);
    return img;
}

bool WriteGauge()
{
    DemoPicture pic(qxd_TreePath(g_szScenePictures[SCENE_PIC_TEST_GAUGE]), 255);
    const int bar = pic.Quad(GaugeBar("WHEEL", kYellow), 130, 16, 0, 0, 5);
    pic.SkinImage(pic.AddSkin(), bar, GaugeBar("BRAKE", kRed));
    const int needle = pic.ColourQuad(kWhite, 4, 20, -61, 0, 0);
    pic[needle].moves = {{0, -61, 0, 0}, {255, 61, 0, 0}};
    return pic.Save();
}

}   // namespace

bool qxd_WriteServicePictures()
{
    bool ok = WriteWarning();
    ok = WriteScreenCheck() && ok;
    ok = WriteColourCheck() && ok;
    ok = WriteGauge() && ok;
    return ok;
}
