// texture_fuzz.cpp: the texture loaders every model, map, skin and font
// goes through, on any bytes.
//
// The input is an image file under one of the endings the loaders know
// (TGA, BMP, SGI, JPEG) or one they do not, picked by the input's size
// ("in.tga" ... are links to the input). It is decoded by its image class,
// with every decoded byte read, and loaded as a texture on the GL context,
// with and without mipmaps; the texture must then hold the decoded image
// exactly (or, when the image could not be decoded, the 2 x 2 placeholder).
// One input in three is padded with zero bytes past 64 KiB.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <GL/gl.h>

#include "FuzzGL.h"
#include "FuzzInput.h"
#include "QXImageBMP.h"
#include "QXImageJPG.h"
#include "QXImageRGB.h"
#include "QXImageTGA.h"
#include "QXTexture.h"

namespace {

const char* const kNames[] = { "in.tga", "in.bmp", "in.rgb", "in.jpg", "in.png" };

// The image class the loaders pick for a name (none for "in.png").
CQXImage* ImageFor(size_t which)
{
    switch (which) {
    case 0: return new CQXImageTGA;
    case 1: return new CQXImageBMP;
    case 2: return new CQXImageRGB;
    case 3: return new CQXImageJPG;
    default: return nullptr;
    }
}

// Stops the run with what was found.
void Finding(const char* what, const RGBImage_t& image)
{
    std::fprintf(stderr, "%s (image %u x %u, %u channels)\n", what, image.width, image.height, image.channels);
    std::abort();
}

// The texture bound now must hold image: its level 0 of that size, its
// texels those bytes. An image larger than GL takes leaves the texture
// without a level (GL reports the error) and is not compared.
void ExpectTexture(const RGBImage_t& image)
{
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    const GLenum format = image.channels == 4 ? GL_RGBA : image.channels == 3 ? GL_RGB
                                                      : image.channels == 2   ? GL_ALPHA
                                                                              : 0;
    if (format == 0 || image.width > maxSide || image.height > maxSide)
        return;
    if (w != image.width || h != image.height)
        Finding("the texture is not the size of its image", image);
    const size_t bytes = (size_t)image.width * image.height * (image.channels == 2 ? 1 : image.channels);
    if (bytes == 0)
        return;
    std::vector<unsigned char> texels(bytes);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, texels.data());
    if (std::memcmp(texels.data(), image.pixels, bytes) != 0)
        Finding("the texture does not hold its image", image);
}

}   // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qxf_OpenGL();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size % 3 == 2)
        qxf_InputFilePadded(data, size, QXF_MAPPED_SIZE, false);
    else
        qxf_InputFile(data, size);
    const size_t which = size % 5;
    const char* path = qxf_InputLink(kNames[which]);

    static unsigned char placeholderPixels[4] = { 0, 0, 0, 1 };
    RGBImage_t placeholder = { 2, 2, 2, placeholderPixels };
    std::unique_ptr<CQXImage> decoded(ImageFor(which));
    const RGBImage_t* image = &placeholder;
    if (decoded != nullptr && decoded->Load(path) == QX_IMAGE_OK) {
        image = decoded->GetImage();
        volatile unsigned sum = qxf_ReadPixels(image);
        (void)sum;
    }

    unsigned id = qxu_Draw_TexLoad(path);
    ExpectTexture(*image);
    qxu_Draw_TexDelete(id);
    id = qxu_Draw_TexLoadMipMap(path, (short)(size & 1));
    if (image->channels == 2)   // mipmaps are built for RGB and RGBA only
        ExpectTexture(*image);
    qxu_Draw_TexDelete(id);
    while (glGetError() != GL_NO_ERROR) {
    }
    return 0;
}
