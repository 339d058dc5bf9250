// qxGameUtils.h: the keyboard game-input library; includes every public header.
#ifndef QXGAMEUTILS_H
#define QXGAMEUTILS_H

#include "QXGameIO.h"

#endif
