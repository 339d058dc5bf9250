// FontFiles.cpp: the paths of the fonts' glyph atlases.
#include "FontFiles.h"

const char* const g_szFontFiles[FONT_FILE_COUNT] = {
    "gl\\fonts\\ascii.tga",
    "gl\\fonts\\ascii27.tga",
    "gl\\fonts\\num57.tga",
    "gl\\fonts\\Digit.tga",
};
