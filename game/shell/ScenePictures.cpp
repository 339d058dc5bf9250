// ScenePictures.cpp: the paths of the shell's screen pictures.
#include "ScenePictures.h"

// Maps each picture index to its file path by position alone, as when CResultScene::Load passes
// the SCENE_PIC_RESULT1 entry to LoadScreenPicture, so the rows must keep the order of the index
// constants. A row too many fails to compile, but a missing one compiles and leaves a null pointer
// at the end.
const char* const g_szScenePictures[SCENE_PICTURE_COUNT] = {
    "GL\\TITLE\\LOGO.QX3",
    "GL\\TITLE\\TITLE_BACK.QX3",
    "GL\\TITLE\\TITLE_VANTREL.QX3",
    "GL\\TITLE\\INSERT_COIN.QX3",
    "GL\\TITLE\\PUSH_START.QX3",
    "GL\\VISUAL\\HOWTOPLAY\\KICK_ANI.QX3",
    "GL\\VISUAL\\HOWTOPLAY\\WORD_ANI.QX3",
    "GL\\VISUAL\\INTRO\\STAGE1\\INTRO01.QX3",
    "GL\\VISUAL\\INTRO\\STAGE2\\INTRO02.QX3",
    "GL\\VISUAL\\ENDING\\ENDING.QX3",
    "GL\\SELECT\\SELECT_TARROW.QX3",
    "GL\\SELECT\\SELECT_BARROW.QX3",
    "GL\\SELECT\\SELECT_PEDALLR.QX3",
    "GL\\VISUAL\\RESULT\\RESULT1\\RESULT1.QX3",
    "GL\\VISUAL\\RESULT\\RESULT1\\RESULTX.QX3",
    "GL\\VISUAL\\RESULT\\RESULT2\\RESULT2.QX3",
    "gl\\warning.tga",
    "gl\\etc\\division\\division.QX3",
    "gl\\screen.tga",
    "gl\\rgb.tga",
};
