// PlayModels.cpp: the paths of the play objects' single models.
#include "PlayModels.h"

// Pairs paths with PlayModel_e rows by position alone, so both lists must change together; a path
// left out shifts later rows and leaves the last null.
const char* const g_szPlayModels[PLAY_MODEL_COUNT] = {
    "gl\\etc\\zone\\sendzone.qx3",
    "gl\\etc\\zone\\receivezone.qx3",
    "gl\\mission\\gift\\gift.qx3",
    "gl\\char\\man\\shadow.qx3",
    "gl\\effect\\spark.qx3",
    "gl\\effect\\grass.qx3",
    "gl\\effect\\dust_01.qx3",
    "gl\\effect\\dust_02.qx3",
    "gl\\etc\\item\\i_text_ani.qx3",
    "gl\\mission\\destination\\talk_left.qx3",
    "gl\\mission\\destination\\talk_right.qx3",
};
