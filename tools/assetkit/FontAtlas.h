// FontAtlas.h: glyph atlas images for the font tests.
//
// An atlas is a 24-bit TGA whose used area (at the top left) is cut into a
// grid of cells, each filled with a colour of its own, so a test that reads
// back pixels can tell which cell was drawn.
#ifndef QX_TEST_FONTATLAS_H
#define QX_TEST_FONTATLAS_H

#include <string>

// The colour of cell n.
struct qxt_CellColor {
    unsigned char r, g, b;
};
qxt_CellColor qxt_AtlasCellColor(unsigned n);

// A width x height TGA atlas (stored bottom row first, as TGA files are):
// the usedWidth x usedHeight area at the top left (the whole image when 0)
// is cut into columns x rows cells numbered row by row from the top left;
// cell n has qxt_AtlasCellColor(n). Pixels outside the used area are black.
std::string qxt_MakeFontAtlasTGA(unsigned width, unsigned height, unsigned columns, unsigned rows,
                                 unsigned usedWidth = 0, unsigned usedHeight = 0);

#endif
