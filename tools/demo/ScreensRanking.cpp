#include "ScreensKit.h"
bool qxd_WriteRankingPictures() { return true; }
