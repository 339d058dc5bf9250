// FontsLayout.h: the four glyph atlases the demonstration tree holds.
//
// One atlas per row of the game's font files (FontFiles.h). The layouts are those the game gives its fonts at start-up (the grid
// font's 16 x 16 cells over the whole image; each texture font's texture
// size, used area, grid and character list); the font tests draw every
// character through the game's own font objects to check that the two
// agree.
#ifndef QX_DEMO_FONTSLAYOUT_H
#define QX_DEMO_FONTSLAYOUT_H

#include "FontFiles.h"   // the rows: FontFile_e

struct DemoFontAtlas_t {
    int width, height;           // texture size in texels
    int usedWidth, usedHeight;   // the part cut into cells, at the top left
    int columns, rows;
    const char* chars;   // the characters in cell order; null: cell n shows code n
};

// One atlas per row of the game's font files, written at the tree path of
// the row's file.
extern const DemoFontAtlas_t g_DemoFontAtlases[FONT_FILE_COUNT];
extern const char g_szDemoTextFontChars[];   // the text font's list
extern const char g_szDemoDigitChars[];      // both digit fonts' list

#endif
