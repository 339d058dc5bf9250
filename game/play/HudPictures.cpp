// HudPictures.cpp: the paths of the head-up display's pictures.
#include "HudPictures.h"

// Supplies the file path for each HudPicture_e value by position alone, so row 5,
// HUD_PIC_MAP_STAGE1, gives minimap_01.tga; a new picture needs its enum value and its string at
// the same place, since swapped rows still compile and a missing string leaves a null last row.
const char* const g_szHudPictures[HUD_PICTURE_COUNT] = {
    "gl\\etc\\score\\score_ani.qx3",
    "gl\\etc\\score\\rate_ani.qx3",
    "gl\\etc\\gear\\gear_ani.qx3",
    "gl\\etc\\score\\ef_score_ani.qx3",
    "gl\\etc\\speedbar\\speedbar_ani.qx3",
    "gl\\minimap\\minimap_01.tga",
    "gl\\minimap\\minimap_02.tga",
    "gl\\minimap\\minimap_back.tga",
    "gl\\minimap\\minimap_arrow.qx3",
    "gl\\minimap\\minimap_alarm.qx3",
    "gl\\etc\\arrow\\arrow_ani.qx3",
    "gl\\mission\\gift\\gift_l_ani.qx3",
    "gl\\mission\\gift\\gift_r_ani.qx3",
    "gl\\visual\\howtogame\\accelerator.qx3",
    "gl\\visual\\howtogame\\brake.qx3",
    "gl\\visual\\intro\\info\\info.qx3",
    "gl\\etc\\text\\wrong_way.qx3",
    "gl\\etc\\text\\exclamation.qx3",
    "gl\\etc\\text\\mission.qx3",
    "gl\\etc\\text\\hurryup.qx3",
    "gl\\etc\\text\\continue.qx3",
    "gl\\etc\\text\\gameover.qx3",
};
