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
// Alone, each picture enters and leaves the screen mode (its attributes
// pushed and popped); inside a run of pictures only its place is set and
// what its drawing changed put back, and GL is left as the picture alone
// leaves it.
void DrawScreenPicture(CQXModel* model, float x, float y, float depth = SCREEN_PICTURE_DEPTH);

// A run of pictures (with text lines and other drawing between them) in
// one screen mode: with batched drawing on (qx_GetBatchedDrawing) and a
// sprite camera, the first Begin enters the sprite camera's screen run
// (SetScreenRunLock) and the last End leaves it; otherwise both do nothing and each picture enters
// the mode on its own. Lighting must be off for the whole run, as the
// screen mode has it for each picture. Drawing in between that sets both
// matrices itself (the texture fonts) needs nothing; drawing under the
// world's matrices goes between Pause and Resume, which leave and enter the
// run's matrices while a run is open.
void BeginScreenPictures();
void EndScreenPictures();
// 1 while a run is open.
int ScreenPicturesOpen();
void PauseScreenPictures();
void ResumeScreenPictures();

#endif
