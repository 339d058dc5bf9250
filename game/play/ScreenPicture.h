// ScreenPicture.h: loading and drawing the game's screen pictures.
//
// The delivery balloons, the head-up display, the ranking screens and the
// front-end screens are animated QX3 models drawn through the game flow's
// sprite camera (g_pDraw3D) in its screen mode: x and y in pixels from the
// lower-left corner of the screen, a depth between them. The caller chooses
// the frame and skin; these helpers only load, place and draw.
#ifndef SCREEN_PICTURE_H
#define SCREEN_PICTURE_H

class CQXModel;

// Depth of most screen pictures.
const float SCREEN_PICTURE_DEPTH = 60.0f;

// A new model of the file at path with the shared texture cache. Before its
// set-up, texInclude and mtlAttr go to InitTexInclude and SetIsMtlAttr when
// they are 0 or 1 (-1 leaves the model's default). A missing or damaged file
// gives the reader's message and an empty model that draws nothing.
CQXModel* LoadScreenPicture(const char* path, int texInclude, int mtlAttr);

// Draws model at its current frame and skin in screen mode, placed at (x, y)
// pixels with the given depth. Nothing without a model or a sprite camera.
void DrawScreenPicture(CQXModel* model, float x, float y, float depth = SCREEN_PICTURE_DEPTH);

#endif
