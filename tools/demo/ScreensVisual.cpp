// ScreensVisual.cpp: the how-to-play animation, the stage intros and the ending.
//
// The how-to-play screen draws two pictures through the 2.5D overlay: the
// kick picture in lines only (so it is built of outlines, each edge a
// triangle of its own so that no diagonal shows: two pedals with their
// feet, the wheel, the brake and a sign for each lesson) and the word
// picture filled, one frame behind it, with the lesson's words for each
// range of frames the screen plays (1-30 the pedalling it comes back to, then 31-145 in ranges). The
// intros (skins by the intro-language setting) show their lines as the
// narration reaches them (frames 5 or 6, 70, 130 and 195 or 190); the
// ending plays once and fades out.
#include "ScreensKit.h"

#include "HudPictures.h"     // g_szHudPictures
#include "ScenePictures.h"   // g_szScenePictures

#include <cmath>

using namespace qxd_Colors;

namespace {

const int kHowToLast = 145;
const int kIntroLast = 230;
const int kEndingLast = 250;

// A rectangle's corners about its centre.
std::vector<float> Box(float w, float h)
{
    return {-w / 2, -h / 2, w / 2, -h / 2, w / 2, h / 2, -w / 2, h / 2};
}

// A regular polygon about its centre.
std::vector<float> Round(float r, int n, float turn = 0.0f)
{
    std::vector<float> p;
    for (int i = 0; i < n; i++) {
        const float a = turn + 6.2831853f * i / n;
        p.push_back(r * std::cos(a));
        p.push_back(r * std::sin(a));
    }
    return p;
}

// A pedal and its foot, pressed (moved down) in the frame ranges given as
// {first, last} pairs.
void PedalWithFoot(DemoPicture& pic, float x, qxd_Color c, const std::vector<int>& presses)
{
    const float up = -70, down = -92;
    const int pedal = pic.OutlineQuad(c, Box(100, 28), x, up);
    const int foot = pic.OutlineQuad(kWhite, {-40, -14, 46, -14, 46, 6, 10, 14, -36, 30, -44, 10}, x, up + 36);
    for (int q : {pedal, foot}) {
        const float base = pic[q].z;
        std::vector<qxt_QuadMove> moves = {{0, x, 0, base}};
        for (size_t i = 0; i + 1 < presses.size(); i += 2) {
            const int a = presses[i], b = presses[i + 1], mid = (a + b) / 2;
            moves.push_back({a, x, 0, base});
            moves.push_back({mid, x, 0, base + down - up});
            moves.push_back({b, x, 0, base});
        }
        pic[q].moves = moves;
    }
}

bool WriteKick()
{
    DemoPicture pic(qxd_TreePath(g_szScenePictures[SCENE_PIC_HOWTO_KICK]), kHowToLast);
    // Left and right in turn: slowly in 1-30, quickly in 81-95 and 116-135.
    PedalWithFoot(pic, -120, kYellow, {1, 15, 81, 85, 89, 93, 116, 121, 126, 131});
    PedalWithFoot(pic, 120, kYellow, {16, 30, 85, 89, 93, 95, 121, 126, 131, 135});
    // The wheel turns left and right in 31-60, 96-115.
    const int wheel = pic.OutlineQuad(kWhite, Round(70, 12), 0, 80);
    const int hub = pic.OutlineQuad(kGrey, Box(90, 14), 0, 80);
    for (int q : {wheel, hub})
        pic[q].turns = {{0, 0}, {31, 0}, {40, -50}, {50, 50}, {60, 0}, {96, 0}, {100, -40}, {105, 0}, {106, 0}, {110, 40}, {115, 0}, {145, 0}};
    // The brake in the middle, stepped on in 61-70 and 136-145.
    const int brake = pic.OutlineQuad(kRed, Box(60, 22), 0, -115);
    pic[brake].moves = {{0, 0, 0, -115}, {61, 0, 0, -115}, {64, 0, 0, -135}, {68, 0, 0, -135}, {70, 0, 0, -115}, {136, 0, 0, -115}, {139, 0, 0, -135}, {143, 0, 0, -135}, {145, 0, 0, -115}};
    // Signs of the lessons beside the wheel.
    const int gift = pic.OutlineQuad(kOrange, Box(70, 60), 220, 70);
    pic.Show(gift, 71, 80);
    const int lid = pic.OutlineQuad(kOrange, Box(84, 16), 220, 108);
    pic.Show(lid, 71, 80);
    const int giftBack = pic.OutlineQuad(kGreen, Box(70, 60), 220, 70);
    pic.Show(giftBack, 96, 105);
    const int arrow = pic.OutlineQuad(kGreen, {-50, -14, 10, -14, 10, -34, 50, 0, 10, 34, 10, 14, -50, 14}, 220, 80);
    pic.Show(arrow, 106, 115);
    const int ramp = pic.OutlineQuad(kBlue, {-60, -30, 60, -30, 60, 30}, 220, 70);
    pic.Show(ramp, 116, 135);
    const int clock = pic.OutlineQuad(kRed, Round(40, 10), 220, 80);
    pic.Show(clock, 136, 145);
    const int hand = pic.OutlineQuad(kRed, {-4, 0, 4, 0, 4, 34, -4, 34}, 220, 80);
    pic.Show(hand, 136, 145);
    pic[hand].turns = {{136, 0}, {145, 270}};
    return pic.Save();
}

bool WriteWords()
{
    DemoPicture pic(qxd_TreePath(g_szScenePictures[SCENE_PIC_HOWTO_WORD]), kHowToLast);
    qxd_Backdrop(pic, {10, 30, 60, 255}, {0, 0, 10, 255}, 400.0f);
    qxd_TitleWords(pic, "HOW TO PLAY", 440, 40);
    struct Lesson {
        int first, last;
        const char* words;
    };
    const Lesson lessons[] = {
        {0, 30, "STEP ON THE LEFT AND RIGHT PEDALS IN TURN TO RIDE"},
        {31, 60, "TURN THE WHEEL TO STEER"},
        {61, 70, "STEP ON THE BRAKE TO SLOW DOWN"},
        {71, 80, "PICK UP A GIFT FROM ITS SENDER"},
        {81, 95, "STEP FASTER TO GO FASTER"},
        {96, 105, "BRING THE GIFT TO ITS RECEIVER"},
        {106, 115, "FOLLOW THE ARROW ABOVE YOUR RIDER"},
        {116, 135, "JUMP FROM THE RAMPS FOR TRICK BONUSES"},
        {136, 145, "DELIVER EACH GIFT BEFORE ITS TIME RUNS OUT"},
    };
    for (const Lesson& l : lessons) {
        qxd_Image img = DemoPicture::Canvas(600, 56);
        qxd_Panel(img, 0, 0, 600, 56, {0, 0, 0, 170}, kYellow, 2);
        img.TextFit(QXD_SANS_BOLD, l.words, 24, 300, 37, 580, kWhite);
        const int q = pic.Quad(img, 600, 56, 0, -180);
        pic.Show(q, l.first, l.last);
    }
    return pic.Save();
}

// The language tags of the three skins of a picture that follows the
// intro-language setting: English, Korea, Japan.
void LanguageSkins(DemoPicture& pic, float x, float z)
{
    const char* const names[3] = {"ENGLISH", "KOREA", "JAPAN"};
    qxd_Image tags[3] = {DemoPicture::Canvas(120, 26), DemoPicture::Canvas(120, 26), DemoPicture::Canvas(120, 26)};
    for (int i = 0; i < 3; i++) {
        qxd_Panel(tags[i], 0, 0, 120, 26, {0, 0, 0, 160}, kGrey, 1);
        tags[i].Text(QXD_SANS, names[i], 15, 60, 19, kWhite, QXD_CENTRE);
    }
    const int tag = pic.Quad(tags[0], 120, 26, x, z, -2);
    for (int s = 1; s < 3; s++) pic.SkinImage(pic.AddSkin(), tag, tags[s]);
}

bool WriteIntro(const std::string& path, const char* stage, const char* const lines[3], const int cues[4])
{
    DemoPicture pic(path, kIntroLast);
    qxd_Backdrop(pic, {20, 50, 110, 255}, {0, 10, 30, 255});
    const int title = qxd_TitleWords(pic, stage, 380, 80);
    pic.GrowIn(title, 0, 12);
    for (int i = 0; i < 3; i++) {
        qxd_Image img = DemoPicture::Canvas(560, 44);
        img.TextFit(QXD_SANS_BOLD, lines[i], 26, 280, 32, 550, kWhite);
        const int q = pic.Quad(img, 560, 44, 0, 40 - 50.0f * i);
        pic.Show(q, cues[i], kIntroLast);
        pic.SlideIn(q, -640, 40 - 50.0f * i, cues[i], cues[i] + 10);
    }
    const int go = qxd_TitleWords(pic, "READY? GO!", 90, 56, kGreen);
    pic.Show(go, cues[3], kIntroLast);
    LanguageSkins(pic, 250, 215);
    return pic.Save();
}

bool WriteEnding()
{
    DemoPicture pic(qxd_TreePath(g_szScenePictures[SCENE_PIC_ENDING]), kEndingLast);
    qxd_Backdrop(pic, {120, 60, 140, 255}, {250, 190, 90, 255});
    const int title = qxd_TitleWords(pic, "CONGRATULATIONS!", 370, 46);
    pic.GrowIn(title, 0, 20);
    const char* const lines[] = {"EVERY GIFT HAS REACHED ITS HOME", "THE WHOLE CITY THANKS YOU",
                                 "THANK YOU FOR PLAYING"};
    for (int i = 0; i < 3; i++) {
        const int q = pic.TextQuad(QXD_SANS_BOLD, lines[i], 28, kWhite, 0, 30 - 55.0f * i, 0, 2);
        pic.Show(q, 40 + 40 * i, kEndingLast);
    }
    const int end = qxd_TitleWords(pic, "THE END", 70, 54);
    pic.Show(end, 170, kEndingLast);
    return pic.Save();
}

// The start message of a run (the head-up display plays it once, a frame
// each game frame; skins by the intro language).
bool WriteStartMessage()
{
    DemoPicture pic(qxd_TreePath(g_szHudPictures[HUD_PIC_START_MESSAGE]), 100);
    const int go = pic.TextQuad(QXD_SANS_BOLD, "START!", 72, kYellow, 0, 60, 0, 5);
    pic.GrowIn(go, 0, 12);
    const int line = pic.TextQuad(QXD_SANS_BOLD, "DELIVER THE GIFTS IN TIME", 30, kWhite, 0, -10, 0, 3);
    pic.Show(line, 12, 100);
    LanguageSkins(pic, 0, -60);
    return pic.Save();
}

// The how-to run's panels: pedals stepped in turn, or the brake.
bool WriteHowToPanel(const std::string& path, bool brake)
{
    DemoPicture pic(path, 40);
    qxd_Image img = DemoPicture::Canvas(220, 130);
    qxd_Panel(img, 0, 0, 220, 130, {0, 0, 0, 180}, brake ? kRed : kYellow, 3);
    img.TextFit(QXD_SANS_BOLD, brake ? "STEP ON THE BRAKE" : "STEP ON THE PEDALS", 20, 110, 28, 200, kWhite);
    pic.Quad(img, 220, 130, 0, 0, 5);
    if (brake) {
        const int b = pic.ColourQuad(kRed, 70, 26, 0, -20);
        pic[b].moves = {{0, 0, 0, -15}, {20, 0, 0, -35}, {40, 0, 0, -15}};
    } else {
        const int l = pic.ColourQuad(kYellow, 60, 22, -50, -20);
        const int r = pic.ColourQuad(kYellow, 60, 22, 50, -20);
        pic[l].moves = {{0, -50, 0, -15}, {10, -50, 0, -35}, {20, -50, 0, -15}};
        pic[r].moves = {{20, 50, 0, -15}, {30, 50, 0, -35}, {40, 50, 0, -15}};
    }
    return pic.Save();
}

}   // namespace

bool qxd_WriteVisualPictures()
{
    bool ok = WriteKick();
    ok = WriteWords() && ok;
    const char* const lines1[3] = {"THE CITY IS WAITING FOR ITS GIFTS", "PICK UP EACH GIFT FROM ITS SENDER",
                                   "BRING IT TO ITS RECEIVER IN TIME"};
    const int cues1[4] = {5, 70, 130, 195};
    ok = WriteIntro(qxd_TreePath(g_szScenePictures[SCENE_PIC_INTRO_STAGE1]), "STAGE 1", lines1, cues1) && ok;
    const char* const lines2[3] = {"A NEW PART OF THE CITY", "THE STREETS ARE BUSIER NOW",
                                   "BEAT THE TARGET SCORE TO CLEAR IT"};
    const int cues2[4] = {6, 70, 130, 190};
    ok = WriteIntro(qxd_TreePath(g_szScenePictures[SCENE_PIC_INTRO_STAGE2]), "STAGE 2", lines2, cues2) && ok;
    ok = WriteEnding() && ok;
    ok = WriteStartMessage() && ok;
    ok = WriteHowToPanel(qxd_TreePath(g_szHudPictures[HUD_PIC_PANEL_ACCEL]), false) && ok;
    ok = WriteHowToPanel(qxd_TreePath(g_szHudPictures[HUD_PIC_PANEL_BRAKE]), true) && ok;
    return ok;
}
