// QXTexture.cpp: the texture loaders over the image classes.
#include "QXTexture.h"

#include "QXImageBMP.h"
#include "QXImageJPG.h"
#include "QXImageRGB.h"
#include "QXImageTGA.h"
#include "PlatformMessage.h"   // qxp_MessageBoxAbout, qxp_MessageBoxDetail

#include <GL/gl.h>
#include <GL/glu.h>   // gluBuild2DMipmaps

#include <cstring>
#include <new>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// helpers

// The image class for a three-letter file ending: 0 TGA, 1 BMP, 2 SGI
// ("RGB"), 3 JPEG; -1 for anything else (the whole ending must match one of
// the three spellings exactly).
static int qxh_Tex_GetFileType(const char* ending)
{
    static const char* const kEndings[4][3] = {
        {"TGA", "Tga", "tga"}, {"BMP", "Bmp", "bmp"}, {"RGB", "Rgb", "rgb"}, {"JPG", "Jpg", "jpg"}};
    for (int type = 0; type < 4; ++type)
        for (const char* e : kEndings[type])
            if (std::strcmp(ending, e) == 0) return type;
    return -1;
}

// The message box text of a load code; NULL for codes that show nothing.
static const char* qxh_Tex_Message(int code)
{
    switch (code) {
    case QX_IMAGE_NOTFOUND: return " is NOT FOUND ";
    case QX_IMAGE_BADTYPE: return " is BAD TYPES!! ";
    case QX_IMAGE_BADDIM: return " is BAD DIMENTIONS!! ";
    case QX_IMAGE_BADBITS: return " is BAD BITS!! ";
    case QX_IMAGE_FAILED: return " is FAILED!! ";
    default: return nullptr;
    }
}

// Creates the image object for the path's ending and loads the file; the
// load code comes back in code (2 without an object for an unknown ending).
static CQXImage* qxh_Tex_LoadImage(const char* path, int& code)
{
    const size_t len = path ? std::strlen(path) : 0;
    CQXImage* image = nullptr;
    if (len >= 3) {
        switch (qxh_Tex_GetFileType(path + len - 3)) {
        case 0: image = new (std::nothrow) CQXImageTGA; break;
        case 1: image = new (std::nothrow) CQXImageBMP; break;
        case 2: image = new (std::nothrow) CQXImageRGB; break;
        case 3: image = new (std::nothrow) CQXImageJPG; break;
        default: break;
        }
    }
    code = image ? image->Load(path) : QX_IMAGE_BADTYPE;
    const char* message = qxh_Tex_Message(code);
    const std::string text = std::string(path ? path : "") + (message ? message : "");
    // A file that is there but cannot be read is "NOT FOUND" as well: the
    // stderr line says what really failed. Every other failure's stderr
    // line says why the reader gave up; the box keeps its text.
    if (code == QX_IMAGE_NOTFOUND) {
        qxp_MessageBoxAbout(text.c_str(), "Error", path);
    } else if (message) {
        std::string why;
        if (image)
            why = image->GetProblem();
        else if (len >= 3 && qxh_Tex_GetFileType(path + len - 3) >= 0)
            why = "out of memory";
        else if (len >= 3)
            why = std::string("the ending \"") + (path + len - 3) +
                  "\" names no image type (TGA, BMP, RGB or JPG, in capitals, in small letters or with a capital first)";
        else
            why = "the name has no three-letter ending";
        const std::string detail = why.empty() ? std::string() : std::string(path ? path : "") + ": " + why;
        qxp_MessageBoxDetail(text.c_str(), "Error", detail.c_str());
    }
    return image;
}

// Generates and binds a texture with the loaders' sampling state.
static unsigned qxh_Tex_Begin(GLint minFilter)
{
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    return id;
}

// The bound texture from an image of 4, 3 or 2 channels: level 0 only, or
// every mipmap level (RGB and RGBA). Decoded rows follow each other without
// gaps, so the upload reads them byte-aligned whatever the caller's unpack
// alignment is, and puts the caller's alignment back afterwards.
static void qxh_Tex_Upload(const RGBImage_t& image, bool mipmaps)
{
    GLenum format = image.channels == 4   ? GL_RGBA
                    : image.channels == 3 ? GL_RGB
                    : image.channels == 2 ? GL_ALPHA
                                          : 0;
    if (format == 0) return;
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (mipmaps && format != GL_ALPHA) {
        // GLU first scales an image whose sides are not powers of two, and
        // its scaler reads up to a row past the image's last one (the file
        // decides how near that row is to unmapped memory); it is given a
        // copy followed by a spare row of zeros.
        const size_t row = static_cast<size_t>(image.width) * image.channels;
        std::vector<unsigned char> padded(row * (static_cast<size_t>(image.height) + 1) + image.channels, 0);
        if (image.pixels != nullptr)
            std::memcpy(padded.data(), image.pixels, row * image.height);
        gluBuild2DMipmaps(GL_TEXTURE_2D, static_cast<GLint>(format), image.width, image.height,
                          format, GL_UNSIGNED_BYTE, padded.data());
    } else
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), image.width, image.height, 0,
                     format, GL_UNSIGNED_BYTE, image.pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

// Loads path (or makes the placeholder) and turns it into a new texture.
static unsigned qxh_Tex_Load(const char* path, bool mipmaps, short mipmap)
{
    // Alpha 0, 0, 0 and 1/255: nothing passes the default alpha test.
    static unsigned char placeholderPixels[4] = {0, 0, 0, 1};
    RGBImage_t placeholder = {2, 2, 2, placeholderPixels};

    int code = QX_IMAGE_FAILED;
    CQXImage* object = qxh_Tex_LoadImage(path, code);
    const RGBImage_t& image = code == QX_IMAGE_OK ? *object->GetImage() : placeholder;

    unsigned id = qxh_Tex_Begin(mipmaps && mipmap != 0 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    qxh_Tex_Upload(image, mipmaps);
    delete object;
    return id;
}

// ---------------------------------------------------------------------------
// functions

unsigned qxu_Draw_TexLoad(const char* path)
{
    return qxh_Tex_Load(path, false, 0);
}

unsigned qxu_Draw_TexLoadMipMap(const char* path, short mipmap)
{
    return qxh_Tex_Load(path, true, mipmap);
}

unsigned qxh_Draw_TexLoadAni(unsigned short width, unsigned short height, unsigned short channels,
                             unsigned char* pixels)
{
    unsigned id = qxh_Tex_Begin(GL_LINEAR);
    RGBImage_t image = {channels, width, height, pixels};
    qxh_Tex_Upload(image, false);
    return id;
}

void qxu_Draw_TexDelete(unsigned id)
{
    GLuint name = id;
    glDeleteTextures(1, &name);
}

bool qxh_Draw_TexOpaque(unsigned id)
{
    if (id == 0 || glIsTexture(id) != GL_TRUE) return false;
    GLint bound = 0, alignment = 4;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    bool opaque = true;
    int levels = 0;
    std::vector<unsigned char> alpha;
    for (GLint level = 0; opaque; ++level) {
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
        if (w <= 0 || h <= 0) break;
        // A level whose format holds neither alpha nor intensity reads back
        // alpha 1 in every texel: only the others are read back (a city's
        // textures are mostly RGB, and a read-back costs the GL a copy).
        GLint alphaBits = 0, intensityBits = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_ALPHA_SIZE, &alphaBits);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_INTENSITY_SIZE, &intensityBits);
        if (alphaBits != 0 || intensityBits != 0) {
            alpha.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
            glGetTexImage(GL_TEXTURE_2D, level, GL_ALPHA, GL_UNSIGNED_BYTE, alpha.data());
            for (unsigned char a : alpha)
                if (a != 255) {
                    opaque = false;
                    break;
                }
        }
        ++levels;
        if (w == 1 && h == 1) break;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return opaque && levels > 0;
}
