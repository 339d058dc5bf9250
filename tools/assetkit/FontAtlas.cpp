// FontAtlas.cpp: the glyph atlas writer over the TGA writer.
#include "FontAtlas.h"

#include "ImageWriters.h"

// Paints a grid of coloured cells as raw pixels and wraps them in a TGA. The atlas function walks
// the rows bottom first, turns each pixel in the used area into a cell number, and takes its
// colour from the function here.
qxt_CellColor qxt_AtlasCellColor(unsigned n)
{
    qxt_CellColor c;
    c.r = static_cast<unsigned char>(n & 0xFF);
    c.g = static_cast<unsigned char>(255 - (n & 0xFF));
    // Blue stays within 40 to 239, so no cell is black like the unused area. Cell 10 gets (10,
    // 245, 110).
    c.b = static_cast<unsigned char>(40 + (n * 7) % 200);
    return c;
}

std::string qxt_MakeFontAtlasTGA(unsigned width, unsigned height, unsigned columns, unsigned rows,
                                 unsigned usedWidth, unsigned usedHeight)
{
    if (usedWidth == 0) usedWidth = width;
    if (usedHeight == 0) usedHeight = height;
    std::string pixels;
    pixels.reserve(static_cast<size_t>(width) * height * 3);
    for (unsigned fileRow = 0; fileRow < height; ++fileRow) {
        const unsigned top = height - 1 - fileRow;   // pixel row counted from the top
        for (unsigned x = 0; x < width; ++x) {
            qxt_CellColor c = {0, 0, 0};
            if (x < usedWidth && top < usedHeight && columns && rows) {
                // Multiplying before dividing spreads the cells over widths that columns does not
                // divide. With 64 pixels and 4 columns, x = 17 gives 68 / 64 = 1.
                const unsigned col = x * columns / usedWidth;
                const unsigned row = top * rows / usedHeight;
                c = qxt_AtlasCellColor(row * columns + col);
            }
            // TGA stores its pixels as blue, green, red.
            pixels += static_cast<char>(c.b);
            pixels += static_cast<char>(c.g);
            pixels += static_cast<char>(c.r);
        }
    }
    return qxt_MakeTGA(width, height, 24, pixels);
}
