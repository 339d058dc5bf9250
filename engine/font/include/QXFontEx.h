// QXFontEx.h: the texture font.
//
// Draws printf-formatted text from a glyph atlas whose cells hold only the
// characters of a given list, in list order, inside a used area at the top
// left of the texture (cells left to right, rows from the top). Every object
// keeps all of its own state: texture, cell map, colours, glyph size, gap,
// shadow and outline.
//
// Use: construct, Load, Init once; then per string SetTexture, the colour,
// size, gap and style setters, DrawString. The character list given to Init
// is kept by pointer and must stay valid while the font is used.
#ifndef QX_FONTEX_H
#define QX_FONTEX_H

#include "QXGL.h"        // TexCoord_t, TexVerti_t
#include "QXVertex2.h"   // CQXVertex2

#include <cstdarg>
#include <cstdint>

// The texture id of a font without a texture.
#define QX_FONTEX_NOTEXTURE 0xFFFFFFFFu

class CQXFontEx {
public:
    // Allocates the size records and the scratch arrays, then Reset.
    CQXFontEx();
    // Deletes the texture and frees what the font allocated (not the list).
    ~CQXFontEx();

    // Colours, gap 48, glyph 48 x 48, shadow and outline off, no texture
    // (a texture the font held is deleted).
    void Reset();
    // Loads the image as the font's texture (a missing image gives the
    // texture loader's message and placeholder); answers 1.
    int Load(const char* path);
    // Measures the current viewport and lays the cell map of count
    // characters of list over grid.x columns and grid.y rows of the used
    // area of a texture of the given size. Texture size and grid must be
    // positive; otherwise a message is shown and the font is left as it was.
    void Init(short count, CQXVertex2<short> texture, CQXVertex2<short> used, CQXVertex2<short> grid,
              const char* list);
    // Binds the texture to 2D texturing; answers 1. Call before DrawString.
    int SetTexture();
    // Formats (at most 1023 characters, longer output cut) and draws the text
    // with the first glyph's lower-left corner at (x, y) pixels. Answers 1;
    // 0 and draws nothing before Init.
    int DrawString(int x, int y, const char* format, ...) __attribute__((format(printf, 4, 5)));

    // Glyph quad size and pen advance in pixels.
    void SetSize(short w, short h);
    void SetGap(short gap);
    // Text colour (alpha 1 for the form without it).
    void SetColorFG(float r, float g, float b);
    void SetColorFG(float r, float g, float b, float a);
    void SetColorFG(const float* rgba);
    // Shadow colour, the same three forms.
    void SetColorBG(float r, float g, float b);
    void SetColorBG(float r, float g, float b, float a);
    void SetColorBG(const float* rgba);
    float* GetColorFG();
    float* GetColorBG();
    // Shadow and outline: on (1) or off (0), and their offsets in pixels.
    void SetShadow(char shadow);
    void SetShadowGap(short gap);
    void SetOutLine(char outline);
    void SetOutLineGap(short gap);

    int m_iViewport[4];                  // x, y, width, height measured by Init
    short m_sViewWidth04;                // 0.4 x viewport width (kept, not used)
    short m_sViewHeight04;               // 0.4 x viewport height (kept, not used)
    float m_fSaveColor[4];               // GL colour current when a string starts
    float m_fColorFG[4];                 // text colour
    float m_fColorBG[4];                 // shadow colour
    short m_sGap;                        // pen advance per character
    short m_sWidth, m_sHeight;           // glyph quad size
    float m_fCellWidth, m_fCellHeight;   // one cell in texture units
    CQXVertex2<short>* m_pTextureSize;   // texture width, height in pixels
    CQXVertex2<short>* m_pUseSize;       // used area width, height in pixels
    CQXVertex2<short>* m_pGrid;          // columns, rows
    uint32_t m_uTexture;                 // GL texture; QX_FONTEX_NOTEXTURE for none
    TexCoord_t* m_pMap;                  // lower-left corner per cell, columns x rows
    short m_sCharNum;                    // characters in the list (as given)
    const char* m_pCharList;             // the caller's list
    TexCoord_t* m_pTexCoord;             // scratch: four texture coordinates
    TexVerti_t* m_pVertex;               // scratch: four corners
    char m_cShadow;                      // 0 off, 1 on
    short m_sShadowGap;                  // shadow offset (right and down)
    char m_cOutLine;                     // 0 off, 1 on
    short m_sOutLineGap;                 // pixels the outline grows the glyph

private:
    // The font owns its buffers and texture; copies would free them twice.
    CQXFontEx(const CQXFontEx&);
    CQXFontEx& operator=(const CQXFontEx&);

    // Deletes the texture and frees the font's buffers.
    void AutoDelete();
    // The cell map of the current sizes.
    void MakeMap();
    // One glyph quad at (x, y), grown by grow pixels on each side.
    void DrawChar(unsigned char c, int x, int y, short grow, float* colour);
    // One character with its shadow and outline copies.
    void RenderChar(unsigned char c, int x, int y);
    // A backslash at s: draws its glyph and handles what follows; answers
    // the characters used after the backslash.
    int SlashParser(const char* s, int x, int* pen, int* line);
    // The text laid out from (x, y).
    void WalkString(const char* text, int x, int y);
    // 1: the drawing state of a string; 0: back to the caller's.
    void SetModes(int begin);
    // The map entry of c: its first place in the list, else the first cell.
    int CellOf(unsigned char c) const;
};

#endif
