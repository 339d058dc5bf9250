// ScreensRanking.cpp: the five ranking screens with their name entry.
//
// One screen per slot the new score takes (under gl/ranking/): a title
// picture that drives the animation, and per row a portrait (skins
// character x 2 + costume) and a mark (skins by the row's mark picture).
// While the name is entered the title stays on frame 0: the new score's row
// stands at about y 217 and the letter being chosen at (285, 62), 70 pixels
// high. Then the frames run: the new row slides out and back in at its rank
// by frame 17, the other rows slide in by frames 25, 29, 33 and 37; every
// row ends near y 283, 226, 168, 110 and 53 (40-pixel texts, score at x
// 190, name at 410).
#include "ScreensKit.h"

#include "Ranking.h"   // RankScreenPath

#include <string>

using namespace qxd_Colors;

namespace {

const int kRankingLast = 120;
const char* const kRankWords[5] = {"1ST", "2ND", "3RD", "4TH", "5TH"};
const float kRowY[5] = {283, 226, 168, 110, 53};

// The first frame at which row i of screen k stands in its place.
int RowArrives(int k, int i)
{
    if (i == k) return 17;
    const int order = i < k ? i : i - 1;
    return 25 + 4 * order;
}

bool WriteTitle(int k)
{
    DemoPicture pic(qxd_TreePath(RankScreenPath(k, RANK_PIC_TITLE).c_str()), kRankingLast);
    qxd_Backdrop(pic, {60, 30, 10, 255}, {10, 0, 30, 255}, 80.0f);
    // The name entry (frames 0 to 8).
    const int n0 = qxd_TitleWords(pic, "NEW RECORD!", 430, 48);
    pic.Show(n0, 0, 8);
    const int n1 = pic.TextQuad(QXD_SANS_BOLD, std::string("YOUR RANK: ") + kRankWords[k], 30, kWhite, 0, 140, 0, 2);
    pic.Show(n1, 0, 8);
    const int n2 = pic.TextQuad(QXD_SANS_BOLD, "ENTER YOUR NAME", 28, kGreen, 0, 75, 0, 2);
    pic.Show(n2, 0, 8);
    const int band = pic.ColourQuad({0, 0, 0, 150}, 600, 48, 0, 237 - 240, 20);
    pic.Show(band, 0, 8);
    qxd_Image box = DemoPicture::Canvas(110, 100);
    qxd_Panel(box, 0, 0, 110, 100, {0, 0, 0, 180}, kYellow, 4);
    const int b = pic.Quad(box, 110, 100, 322 - 320, 97 - 240, 20);
    pic.Show(b, 0, 8);
    const int hint = pic.TextQuad(QXD_SANS_BOLD, "LEFT / RIGHT SELECT: LETTER     START: OK", 18, kWhite, 0, 30 - 240,
                                  0, 2);
    pic.Show(hint, 0, 8);
    // The table (from frame 9).
    const int t = qxd_TitleWords(pic, "RANKING", 430, 48);
    pic.Show(t, 9, kRankingLast);
    for (int col = 0; col < 2; col++) {
        const int h = pic.TextQuad(QXD_SANS_BOLD, col == 0 ? "SCORE" : "NAME", 22, kYellow, col == 0 ? -60 : 150,
                                   360 - 240);
        pic.Show(h, 9, kRankingLast);
    }
    for (int i = 0; i < 5; i++) {
        const float cz = kRowY[i] + 20.0f - 240.0f;
        const int rowBand = pic.ColourQuad(i == k ? qxd_Color{90, 60, 0, 170} : qxd_Color{0, 0, 0, 130}, 600, 50, 0,
                                           cz, 20);
        pic.Show(rowBand, RowArrives(k, i), kRankingLast);
        const int rank = pic.TextQuad(QXD_SANS_BOLD, kRankWords[i], 26, i == k ? kYellow : kWhite, -255, cz, 0, 2);
        pic.Show(rank, RowArrives(k, i), kRankingLast);
    }
    return pic.Save();
}

qxd_Image Portrait(int character, int skin)
{
    qxd_Image img = DemoPicture::Canvas(46, 46);
    const qxd_Color c = qxd_CharacterColour(character, skin);
    img.Disc(23, 23, 21, c);
    img.Disc(23, 18, 9, {240, 205, 170, 255});
    img.Polygon({9, 42, 37, 42, 31, 28, 15, 28}, {240, 205, 170, 255});
    img.Ring(23, 23, 21, 2, kWhite);
    return img;
}

qxd_Image Mark(int picture)
{
    static const qxd_Color kColours[5] = {{250, 200, 40, 255}, {200, 200, 210, 255}, {200, 120, 60, 255}, {60, 120, 230, 255}, {60, 190, 90, 255}};
    qxd_Image img = DemoPicture::Canvas(40, 48);
    img.Polygon({12, 0, 28, 0, 24, 20, 16, 20}, kRed);
    img.Disc(20, 30, 16, kColours[picture]);
    img.Ring(20, 30, 16, 2, kWhite);
    img.Text(QXD_SANS_BOLD, std::to_string(picture + 1), 16, 20, 36, kBlack, QXD_CENTRE);
    return img;
}

bool WriteRowPictures(int k)
{
    bool ok = true;
    for (int i = 0; i < 5; i++) {
        const float cz = kRowY[i] + 20.0f - 240.0f;
        DemoPicture portrait(qxd_TreePath(RankScreenPath(k, RANK_PIC_PORTRAIT, i).c_str()), kRankingLast);
        const int p = portrait.Quad(Portrait(0, 0), 46, 46, -180, cz);
        portrait.Show(p, RowArrives(k, i), kRankingLast);
        for (int s = 1; s < 8; s++) portrait.SkinImage(portrait.AddSkin(), p, Portrait(s / 2, s % 2));
        ok = portrait.Save() && ok;

        DemoPicture mark(qxd_TreePath(RankScreenPath(k, RANK_PIC_MARK, i).c_str()), kRankingLast);
        const int m = mark.Quad(Mark(0), 40, 48, 270, cz);
        mark.Show(m, RowArrives(k, i), kRankingLast);
        for (int s = 1; s < 5; s++) mark.SkinImage(mark.AddSkin(), m, Mark(s));
        ok = mark.Save() && ok;
    }
    return ok;
}

}   // namespace

bool qxd_WriteRankingPictures()
{
    bool ok = true;
    for (int k = 0; k < 5; k++) {
        ok = WriteTitle(k) && ok;
        ok = WriteRowPictures(k) && ok;
    }
    return ok;
}
