#include "ScreensKit.h"
bool qxd_WriteResultPictures() { return true; }
