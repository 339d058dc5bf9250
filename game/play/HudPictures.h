// HudPictures.h: the picture files of the head-up display, named once.
//
// CHud loads each picture by its row here, and the demonstration tree's
// generator writes a file at every row, so a picture the display opens is a
// picture the tree holds. The paths are the asset tree's own spelling; the
// game looks them up without regard to letter case.
#ifndef DORVANE_HUD_PICTURES_H
#define DORVANE_HUD_PICTURES_H

// The rows of g_szHudPictures, in the order CHud::Load loads them; the
// three mini-map rows are textures, the others models.
enum HudPicture_e {
    HUD_PIC_SCORE_PANEL,
    HUD_PIC_VALUE_PANEL,
    HUD_PIC_GEAR,
    HUD_PIC_SCORE_BURST,
    HUD_PIC_SPEED_BAR,
    HUD_PIC_MAP_STAGE1,
    HUD_PIC_MAP_STAGE2,
    HUD_PIC_MAP_FRAME,
    HUD_PIC_MAP_RIDER,
    HUD_PIC_MAP_TARGET,
    HUD_PIC_ARROW,
    HUD_PIC_GIFT_LEFT,
    HUD_PIC_GIFT_RIGHT,
    HUD_PIC_PANEL_ACCEL,
    HUD_PIC_PANEL_BRAKE,
    HUD_PIC_START_MESSAGE,
    HUD_PIC_WRONG_WAY,
    HUD_PIC_EXCLAMATION,
    HUD_PIC_MISSION,
    HUD_PIC_HURRY_UP,
    HUD_PIC_CONTINUE,
    HUD_PIC_GAME_OVER,
    HUD_PICTURE_COUNT
};

// The path of every row, in the order above.
extern const char* const g_szHudPictures[HUD_PICTURE_COUNT];

// The carried value's y offset by the value panel's frame: the display
// draws the value there, and the value panel's picture moves around it.
const int HUD_VALUE_PANEL_FRAMES = 29;
extern const float g_afValuePanelOffset[HUD_VALUE_PANEL_FRAMES];

#endif
