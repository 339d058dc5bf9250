// FontFiles.h: the glyph atlases of the game's four fonts, named once.
//
// The engine's start-up (Services.h) loads the grid font and the three
// texture fonts from the files below, and the demonstration tree's
// generator writes an atlas at every row, so a font the game opens is a
// font the tree holds. The paths are
// the asset tree's own spelling; the game looks them up without regard to
// letter case.
#ifndef DORVANE_FONT_FILES_H
#define DORVANE_FONT_FILES_H

// The rows of g_szFontFiles, in the order the start-up loads them.
enum FontFile_e {
    FONT_FILE_GRID,    // g_pFont: the grid font, one code per cell
    FONT_FILE_TEXT,    // g_pFontText: the text font
    FONT_FILE_NUM,     // g_pFontNum: the outlined digits
    FONT_FILE_DIGIT,   // g_pFontDigit: the small digits
    FONT_FILE_COUNT
};

// The path of every row, in the order above.
extern const char* const g_szFontFiles[FONT_FILE_COUNT];

#endif
