// Screens.cpp: the screen pictures of the demonstration tree.
//
// Every picture is a model of flat quads in the sprite camera's screen
// space (or the 2.5D overlay's, or the select screen's perspective view),
// with the frames its screen steps: words in the DejaVu faces on plain
// panels, arrows and digits, so a player can tell which screen shows and
// read what it says. The pictures are written screen by screen.
#include "DemoAssets.h"
#include "ScreensKit.h"

bool qxd_WriteScreens()
{
    if (!qxd_FontsReady()) return false;
    bool ok = true;
    ok = qxd_WriteServicePictures() && ok;
    ok = qxd_WriteTitlePictures() && ok;
    ok = qxd_WriteVisualPictures() && ok;
    ok = qxd_WriteSelectPictures() && ok;
    ok = qxd_WriteResultPictures() && ok;
    ok = qxd_WriteRankingPictures() && ok;
    ok = qxd_WriteHudPictures() && ok;
    return ok;
}
