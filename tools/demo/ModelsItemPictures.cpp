// ModelsItemPictures.cpp: what the screen shows when the rider picks an item
// up: the item's effect picture (one per kind, g_aItemEffects) and the item
// text, whose skin is the item's kind.
//
// Both are flat pictures drawn at the screen's centre (the rider), made with
// the screen pictures' kit. An effect grows in over the rider and blinks
// out; the can's and the shoes' effects loop their tail (from frame 52 on)
// while their speed bonus lasts, so they run past it. The item text slides
// up from below the rider and blinks before it goes.
#include "ModelsFamily.h"
#include "ModelsKit.h"
#include "ScreensKit.h"

#include "Props.h"

#include <cmath>
#include <string>

namespace {

// The frame the can's and the shoes' effects loop back to while their speed
// bonus lasts; their tails run from here to their last frame.
const int kEffectLoopFrame = 52;

struct ItemWords {
    const char* effect;    // what the item does
    const char* name;      // the item text of its kind
    qxd_Color colour;
};

// By item kind: can, small clock, big clock, coin, note, shoes.
const ItemWords kWords[PROPS_ITEM_EFFECTS] = {
    { "SPEED UP!", "ENERGY CAN", qxd_Colors::kRed },
    { "+5 SECONDS", "CLOCK", qxd_Colors::kGreen },
    { "+10 SECONDS", "BIG CLOCK", qxd_Colors::kBlue },
    { "+5000", "COIN", qxd_Colors::kYellow },
    { "+12000", "BANK NOTE", qxd_Colors::kGreen },
    { "SPEED UP!!", "RUNNING SHOES", qxd_Colors::kOrange },
};

bool WriteEffect(int kind, const std::string& path)
{
    const bool loops = kind == 0 || kind == 5;
    const int last = loops ? kEffectLoopFrame + 23 : 40;
    DemoPicture pic(path, last);
    const ItemWords& w = kWords[kind];
    // A burst of rays behind the words.
    qxd_Image rays = DemoPicture::Canvas(220, 220);
    for (int i = 0; i < 12; i++) {
        const float a = 6.2831853f * (float)i / 12.0f, b = a + 0.18f;
        rays.Polygon({ 110.0f, 110.0f, 110.0f + 105.0f * std::cos(a), 110.0f + 105.0f * std::sin(a),
                       110.0f + 105.0f * std::cos(b), 110.0f + 105.0f * std::sin(b) },
                     qxd_WithAlpha(w.colour, 170));
    }
    rays.Disc(110, 110, 40, qxd_WithAlpha(qxd_Colors::kWhite, 200));
    const int burst = pic.Quad(rays, 220, 220, 0, 70, 2.0f);
    const int words = pic.TextQuad(QXD_SANS_BOLD, w.effect, 40, w.colour, 0, 70, 0.0f, 3.0f);
    // Both grow in; the burst goes first, the words blink out after it (or,
    // for the looping kinds, make way for the tail).
    const int out = loops ? kEffectLoopFrame : 24;
    pic[burst].scales = { { 0, 0.0f }, { 8, 1.0f }, { out - 1, 1.0f }, { out, 0.0f } };
    std::vector<qxt_QuadValue>& blink = pic[words].scales;
    blink = { { 2, 0.0f }, { 10, 1.0f }, { out - 1, 1.0f } };
    if (loops) {
        blink.push_back({ out, 0.0f });
        // The tail that loops while the bonus lasts: the words blink under
        // the rider.
        const int tail = pic.TextQuad(QXD_SANS_BOLD, w.effect, 26, w.colour, 0, -90, 0.0f, 2.0f);
        pic.Blink(tail, 6, 4, kEffectLoopFrame, last);
    } else {
        for (int f = out; f <= last; f += 8) {
            blink.push_back({ f, 1.0f });
            blink.push_back({ f + 4, 1.0f });
            blink.push_back({ f + 5, 0.0f });
            blink.push_back({ f + 7, 0.0f });
        }
    }
    return pic.Save();
}

bool WriteItemText(const std::string& path)
{
    DemoPicture pic(path, 30);
    auto label = [](int kind) {
        qxd_Image img = DemoPicture::Canvas(320, 48);
        img.OutlinedText(QXD_SANS_BOLD, kWords[kind].name, 34, 160, 38, qxd_Colors::kWhite, qxd_Colors::kBlack, 3.0f,
                         QXD_CENTRE, 310.0f);
        return img;
    };
    const int text = pic.Quad(label(0), 320, 48, 0, -60);
    pic.SlideIn(text, 0, -140, 0, 8);
    // Shown from the start, blinking from frame 20 to the end.
    std::vector<qxt_QuadValue>& shown = pic[text].scales;
    shown = { { 0, 1.0f }, { 19, 1.0f } };
    for (int f = 20; f <= 30; f += 6) {
        shown.push_back({ f, 1.0f });
        shown.push_back({ f + 3, 1.0f });
        shown.push_back({ f + 4, 0.0f });
        shown.push_back({ f + 5, 0.0f });
    }
    for (int kind = 1; kind < (int)PROPS_ITEM_EFFECTS; kind++) {
        const int skin = pic.AddSkin();
        pic.SkinImage(skin, text, label(kind));
    }
    return pic.Save();
}

}   // namespace

bool qxd_WriteItemPictures()
{
    for (uint32_t i = 0; i < PROPS_ITEM_EFFECTS; i++)
        if (!WriteEffect((int)i, qxd_GamePath("gl\\etc\\", g_aItemEffects[i].file))) return false;
    return WriteItemText(qxd_GamePath("gl\\etc\\item\\", "i_text_ani.qx3"));
}
