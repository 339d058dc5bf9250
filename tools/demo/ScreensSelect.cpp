#include "ScreensKit.h"
bool qxd_WriteSelectPictures() { return true; }
