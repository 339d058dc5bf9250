// ScreensResult.cpp: the two result screens after a cleared stage.
//
// The first shows the stage's map (skin 0 stage 1, skin 1 stage 2) and the
// screen puts a marker picture at the screen position of each receiver
// reached; its frame climbs a frame a game frame to the end. The second
// names the rows the screen counts up at x 395 (time at y 255, distance
// 209, deliveries 167, score 122, rank 77, total 32) beside the chosen
// character's card (skins character x 2 + costume); after stage 1 it stops
// 25 frames before its end, after stage 2 it jumps from frame 76 to 101 and
// plays to the end, so frames 77 to 100 belong to the first stage only and
// 101 to the end to the last.
#include "DemoKit.h"   // qxd_Rng
#include "ScreensKit.h"

#include "ScenePictures.h"   // g_szScenePictures

#include <cstdint>

using namespace qxd_Colors;

namespace {

const int kResult1Last = 40;
const int kMarkerLast = 8;
const int kResult2Last = 125;

// A plain street map: blocks between a grid of streets, a park and water.
qxd_Image StageMap(int stage)
{
    qxd_Image img(512, 256, qxd_Colors::kNone, 600.0f, 300.0f);
    qxd_Panel(img, 0, 0, 600, 300, stage == 0 ? qxd_Color{70, 110, 70, 255} : qxd_Color{90, 80, 110, 255},
              kYellow, 4);
    qxd_Rng rng(stage == 0 ? 12345u : 777u);
    // Rows and columns of blocks that end inside the frame.
    for (float y = 14; y + 32 <= 286; y += 44) {
        for (float x = 14; x + 46 <= 586; x += 58) {
            const uint8_t shade = static_cast<uint8_t>(150 + (rng.Next() >> 8) % 80);
            img.Fill(x, y, 46, 32, {shade, shade, static_cast<uint8_t>(shade - 20), 255});
        }
    }
    img.Fill(stage == 0 ? 420 : 60, 160, 110, 90, {40, 150, 60, 255});   // a park
    img.Fill(0, stage == 0 ? 120 : 60, 600, 12, {60, 120, 220, 255});    // a river
    return img;
}

bool WriteResult1()
{
    DemoPicture pic(qxd_TreePath(g_szScenePictures[SCENE_PIC_RESULT1]), kResult1Last);
    qxd_Backdrop(pic, {20, 30, 70, 255}, {0, 0, 20, 255});
    const int map = pic.Quad(StageMap(0), 600, 300, 0, 0, 10);
    pic.GrowIn(map, 0, 16);
    qxd_Image title[2] = {DemoPicture::Canvas(600, 56), DemoPicture::Canvas(600, 56)};
    for (int s = 0; s < 2; s++)
        title[s].OutlinedText(QXD_SANS_BOLD, s == 0 ? "STAGE 1: YOUR DELIVERIES" : "STAGE 2: YOUR DELIVERIES", 36,
                              300, 42, kYellow, kBlack, 3);
    const int t = pic.Quad(title[0], 600, 56, 0, 195);
    const int note = pic.TextQuad(QXD_SANS_BOLD, "EACH MARK IS A GIFT DELIVERED IN TIME", 20, kWhite, 0, -200, 0, 2);
    pic.Show(note, 16, kResult1Last);
    const int s = pic.AddSkin();
    pic.SkinImage(s, map, StageMap(1));
    pic.SkinImage(s, t, title[1]);
    return pic.Save();
}

bool WriteMarker()
{
    DemoPicture pic(qxd_TreePath(g_szScenePictures[SCENE_PIC_RESULT_MARKER]), kMarkerLast);
    qxd_Image img = DemoPicture::Canvas(30, 30);
    img.Disc(15, 15, 13, kRed);
    img.Ring(15, 15, 13, 3, kWhite);
    img.Polygon({8, 15, 13, 21, 23, 9, 21, 7, 13, 17, 10, 13}, kWhite);
    const int q = pic.Quad(img, 30, 30, 0, 0, -5);
    pic[q].scales = {{0, 1.8f}, {kMarkerLast, 1.0f}};
    return pic.Save();
}

bool WriteResult2()
{
    DemoPicture pic(qxd_TreePath(g_szScenePictures[SCENE_PIC_RESULT2]), kResult2Last);
    qxd_Backdrop(pic, {50, 20, 70, 255}, {10, 0, 20, 255});
    qxd_TitleWords(pic, "STAGE RESULT", 440, 44);
    struct Row {
        const char* label;
        int y;
    };
    const Row rows[] = {{"TIME", 255}, {"DISTANCE", 209}, {"DELIVERIES", 167}, {"SCORE", 122}, {"RANK", 77}, {"TOTAL", 32}};
    for (int i = 0; i < 6; i++) {
        qxd_Image img = DemoPicture::Canvas(500, 38);
        img.Fill(0, 0, 500, 38, {0, 0, 0, 140});
        img.Fill(0, 36, 500, 2, kYellow);
        img.Text(QXD_SANS_BOLD, rows[i].label, 24, 250, 28, kWhite, QXD_RIGHT);
        // The numbers stand from x 395, 27 pixels high, on y.
        const float cx = 130.0f + 250.0f - 320.0f, cz = rows[i].y + 13.0f - 240.0f;
        const int q = pic.Quad(img, 500, 38, cx, cz, 10);
        pic.Show(q, 4 + 6 * i, kResult2Last);
        pic.SlideIn(q, cx - 640, cz, 4 + 6 * i, 12 + 6 * i);
    }
    // The character's card; skins by character and costume.
    const int card = pic.Quad(qxd_CharacterCard(0, 0, 100, 140), 100, 140, 255, 100, 0);
    for (int k = 1; k < 8; k++) pic.SkinImage(pic.AddSkin(), card, qxd_CharacterCard(k / 2, k % 2, 100, 140));
    const int next = pic.TextQuad(QXD_SANS_BOLD, "NEXT: STAGE 2", 32, kGreen, -170, 120, 0, 3);
    pic.Show(next, 77, 100);
    const int final = pic.TextQuad(QXD_SANS_BOLD, "FINAL RESULT", 32, kOrange, -170, 120, 0, 3);
    pic.Show(final, 101, kResult2Last);
    return pic.Save();
}

}   // namespace

bool qxd_WriteResultPictures()
{
    bool ok = WriteResult1();
    ok = WriteMarker() && ok;
    ok = WriteResult2() && ok;
    return ok;
}
