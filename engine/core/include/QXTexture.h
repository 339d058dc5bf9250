// QXTexture.h: image files to GL textures.
//
// A texture loader picks the image class by the last three letters of the
// path ("TGA", "Tga", "tga", and the same for BMP, RGB and JPG), decodes the
// file and makes a 2D texture of it. Any failure is shown in a message box
// with the path, and the caller still gets a valid texture: a 2 x 2
// alpha-only placeholder that the default alpha test never lets draw.
#ifndef QX_TEXTURE_H
#define QX_TEXTURE_H

// A new texture from the image file at path (the placeholder on failure).
unsigned qxu_Draw_TexLoad(const char* path);

// The same with mipmaps: RGB and RGBA images go through gluBuild2DMipmaps;
// minification is GL_LINEAR_MIPMAP_LINEAR when mipmap is not 0.
unsigned qxu_Draw_TexLoadMipMap(const char* path, short mipmap);

// A new texture from pixels in memory: channels 4 GL_RGBA, 3 GL_RGB, 2
// GL_ALPHA (one byte per pixel); any other count leaves it without an image.
unsigned qxh_Draw_TexLoadAni(unsigned short width, unsigned short height, unsigned short channels,
                             unsigned char* pixels);

// Deletes one texture.
void qxu_Draw_TexDelete(unsigned id);

// True when GL texture id has an image and every texel of every level it
// has is of alpha 1 (an image without alpha counts as such): drawn with any
// texture mode and a colour of alpha 1, its fragments are of alpha 1.
// Reads the levels back; the texture binding is left as it was.
bool qxh_Draw_TexOpaque(unsigned id);

#endif
