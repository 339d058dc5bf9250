#include "ScreensKit.h"
bool qxd_WriteServicePictures() { return true; }
