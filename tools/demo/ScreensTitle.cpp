// ScreensTitle.cpp: the logo, the title and the title's character parade.
//
// The logo is drawn through the 2.5D overlay (origin at the screen's
// centre) and steps a frame every 48 ms; the title pictures are drawn at
// the screen's centre in screen mode and step every 32 ms: the background
// plays once (its frame 30 sounds the title call), the title word follows
// its frames, the coin and start prompts loop. Each parade picture is one
// card crossing the screen: the title draws five copies of it, 3 to 18
// frames behind each other and fainter, each with its own frame as skin,
// so the card must be a single quad of one texture (its skin binds that
// texture once for the whole draw and the copies' colours then show). The
// card slides in, rests in the middle and slides out; only the frames at
// rest show the character's name, so the trailing copies of a moving card
// never lay one name across another, and at rest they all lie on the one
// card. The credit line is drawn along the bottom edge, so the skyline
// stands on a dark street there.
#include "ScreensKit.h"

#include "ScenePictures.h"   // g_szScenePictures

#include "ModelTable.h"   // ModelEntry_t
#include "TitleScene.h"   // g_TitleSubCharacters

using namespace qxd_Colors;

namespace {

const int kLogoLast = 70;
const int kTitleLast = 60;
const int kPromptLast = 30;
const int kParadeLast = 36;

bool WriteLogo()
{
    DemoPicture pic(qxd_TreePath(g_szScenePictures[SCENE_PIC_LOGO]), kLogoLast);
    qxd_Backdrop(pic, {10, 20, 50, 255}, {0, 0, 0, 255});
    qxd_Image emblem = DemoPicture::Canvas(220, 220);
    emblem.Disc(110, 110, 104, {30, 70, 160, 255});
    emblem.Ring(110, 110, 104, 8, kYellow);
    emblem.Polygon({110, 40, 170, 150, 50, 150}, kWhite);
    emblem.Text(QXD_SANS_BOLD, "D", 56, 110, 138, {30, 70, 160, 255}, QXD_CENTRE);
    const int e = pic.Quad(emblem, 220, 220, 0, 40);
    pic.GrowIn(e, 0, 18);
    const int word = qxd_TitleWords(pic, "DORVANE ARCADE", 140, 42, kWhite);
    pic.SlideIn(word, 0, -300, 8, 26);
    const int line = pic.TextQuad(QXD_SANS, "demonstration pictures made by the tree's own tool", 18, kGrey, 0,
                                  -170);
    pic.Show(line, 26, kLogoLast);
    return pic.Save();
}

bool WriteTitleBack()
{
    DemoPicture pic(qxd_TreePath(g_szScenePictures[SCENE_PIC_TITLE_BACK]), kTitleLast);
    qxd_Backdrop(pic, {30, 60, 140, 255}, {250, 150, 80, 255});
    // The city's skyline rises from below the screen.
    qxd_Image sky = DemoPicture::Canvas(640, 200);
    const float heights[] = {90, 140, 70, 170, 120, 60, 150, 100, 180, 80, 130, 110, 160, 75};
    const float street = 30;   // the dark street along the bottom, under the credit line
    float x = 0;
    for (int i = 0; i < 14; i++) {
        const float w = 46;
        sky.Fill(x, 200 - heights[i] - street, w - 4, heights[i] + street, {20, 25, 50, 255});
        for (float wy = 200 - street - heights[i] + 10; wy < 200 - street - 12; wy += 18)
            for (float wx = x + 6; wx < x + w - 12; wx += 12) sky.Fill(wx, wy, 5, 8, {250, 220, 120, 255});
        x += w;
    }
    sky.Fill(0, 200 - street, 640, street, {12, 12, 18, 255});
    const int s = pic.Quad(sky, 640, 200, 0, -140, 20);
    pic.SlideIn(s, 0, -400, 0, 28);
    return pic.Save();
}

bool WriteTitleWord()
{
    DemoPicture pic(qxd_TreePath(g_szScenePictures[SCENE_PIC_TITLE_WORD]), kTitleLast);
    const int word = qxd_TitleWords(pic, "VANTREL", 360, 96);
    pic.GrowIn(word, 6, 24);
    const int sub = pic.TextQuad(QXD_SANS_BOLD, "DELIVER THE GIFTS ACROSS THE CITY", 24, kWhite, 0, 55, 0, 2);
    pic.Show(sub, 30, kTitleLast);
    return pic.Save();
}

bool WritePrompt(const std::string& path, const char* words, qxd_Color c)
{
    DemoPicture pic(path, kPromptLast);
    const int q = pic.TextQuad(QXD_SANS_BOLD, words, 34, c, 0, -185, -5, 3);
    pic.Show(q, 0, kPromptLast * 2 / 3);
    return pic.Save();
}

// The parade card slides in from the right edge, rests in the middle and
// slides out to the left edge; skin f is the card at frame f: named while
// it rests, without the name while it moves.
bool WriteParade(int character, const std::string& path)
{
    const int arrive = 8, leave = 26;
    DemoPicture pic(path, kParadeLast);
    const int card = pic.Quad(qxd_CharacterCard(character, 0, 130, 160, false, true), 130, 160, 0, -50);
    pic[card].moves = {{0, 400, 0, -50}, {arrive, 0, 0, -50}, {leave, 0, 0, -50}, {kParadeLast, -400, 0, -50}};
    int named = 0;   // the first skin with the name, written once
    for (int f = 1; f <= kParadeLast; f++) {
        const int skin = pic.AddSkin();
        if (f < arrive || f > leave) {
            pic.SkinLike(skin, card, 0);
        } else if (named == 0) {
            pic.SkinImage(skin, card, qxd_CharacterCard(character, 0, 130, 160));
            named = skin;
        } else {
            pic.SkinLike(skin, card, named);
        }
    }
    return pic.Save();
}

}   // namespace

bool qxd_WriteTitlePictures()
{
    bool ok = WriteLogo();
    ok = WriteTitleBack() && ok;
    ok = WriteTitleWord() && ok;
    ok = WritePrompt(qxd_TreePath(g_szScenePictures[SCENE_PIC_INSERT_COIN]), "INSERT COIN", kYellow) && ok;
    ok = WritePrompt(qxd_TreePath(g_szScenePictures[SCENE_PIC_PUSH_START]), "PUSH START BUTTON", kGreen) && ok;
    for (int c = 0; c < TITLE_PARADE_CHARACTERS; c++)
        ok = WriteParade(c, qxd_TreePath(g_szTitleParadeDirectory, g_TitleSubCharacters[c].file)) && ok;
    return ok;
}
