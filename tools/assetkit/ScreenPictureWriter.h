// ScreenPictureWriter.h: animated screen pictures for the front-end tests.
//
// A screen picture is a QX3 model whose scene header gives its frame range;
// the screens step its current frame and end its animation past the end
// frame. The pictures written here hold one mesh of two triangles in two
// materials, so they load, set up and draw as real ones do, and may come
// with a ".skin" file whose skins each bind their own small textures. The
// mesh is a square standing in the model's x-z plane, which the sprite
// camera's screen mode shows face on, so a test can tell pictures apart by
// the size they are drawn at.
#ifndef QX_TEST_SCREENPICTUREWRITER_H
#define QX_TEST_SCREENPICTUREWRITER_H

#include <string>

// Writes the picture at path (directories made) with frames 0..lastFrame
// and a square of size x size units centred on the model's origin; skins > 0
// writes the skin file beside it ("name.skin" for "name.qx3") with that
// many skins and their textures. Answers false when a file could not be
// written.
bool qxt_WriteScreenPicture(const std::string& path, int lastFrame, int skins = 0, float size = 16.0f);

#endif
