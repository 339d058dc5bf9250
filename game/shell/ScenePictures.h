// ScenePictures.h: the picture files of the shell's screens, named once.
//
// Each screen loads its pictures by their row here, and the demonstration
// tree's generator writes a file at every row, so a picture a screen opens
// is a picture the tree holds. The paths are the asset tree's own spelling
// (backslashes, the letter case of each screen); the game looks them up without regard to case.
#ifndef DORVANE_SCENE_PICTURES_H
#define DORVANE_SCENE_PICTURES_H

// The rows of g_szScenePictures, screen by screen.
enum ScenePicture_e {
    // title scene
    SCENE_PIC_LOGO,
    SCENE_PIC_TITLE_BACK,
    SCENE_PIC_TITLE_WORD,
    SCENE_PIC_INSERT_COIN,
    SCENE_PIC_PUSH_START,
    // how-to-play, intros and ending
    SCENE_PIC_HOWTO_KICK,
    SCENE_PIC_HOWTO_WORD,
    SCENE_PIC_INTRO_STAGE1,
    SCENE_PIC_INTRO_STAGE2,
    SCENE_PIC_ENDING,
    // character select
    SCENE_PIC_SELECT_TOP_ARROW,
    SCENE_PIC_SELECT_BOTTOM_ARROW,
    SCENE_PIC_SELECT_PEDAL,
    // result screens
    SCENE_PIC_RESULT1,
    SCENE_PIC_RESULT_MARKER,
    SCENE_PIC_RESULT2,
    // boot warning and operator test mode (textures but the gauge)
    SCENE_PIC_WARNING,
    SCENE_PIC_TEST_GAUGE,
    SCENE_PIC_TEST_SCREEN,
    SCENE_PIC_TEST_COLOURS,
    SCENE_PICTURE_COUNT
};

// The path of every row, in the order above.
extern const char* const g_szScenePictures[SCENE_PICTURE_COUNT];

#endif
