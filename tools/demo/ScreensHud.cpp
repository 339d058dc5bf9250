#include "ScreensKit.h"
bool qxd_WriteHudPictures() { return true; }
