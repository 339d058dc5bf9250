// PlayModels.h: the play objects' model files that stand alone, named once.
//
// Besides their model tables, the people, the rider's effects, the props
// and the delivery queue each load a few single models: the zone markers,
// the gift and the shadow, the dust, grass and spark effects, the item
// words and the hand-over balloons. They load them by their row here, and
// the demonstration tree's generator writes a file at every row. The paths
// are the asset tree's own spelling; the game looks them up without regard
// to letter case.
#ifndef DORVANE_PLAY_MODELS_H
#define DORVANE_PLAY_MODELS_H

// The rows of g_szPlayModels.
enum PlayModel_e {
    PLAY_MODEL_SEND_ZONE,      // people: the sender's zone marker
    PLAY_MODEL_RECEIVE_ZONE,   // people: the receiver's zone marker
    PLAY_MODEL_GIFT,           // people: the gift carried to the rider
    PLAY_MODEL_SHADOW,         // people: the shadow under each person
    PLAY_MODEL_SPARK,          // rider effects
    PLAY_MODEL_GRASS,
    PLAY_MODEL_DUST1,
    PLAY_MODEL_DUST2,
    PLAY_MODEL_ITEM_TEXT,   // props: the words of a picked-up item
    PLAY_MODEL_TALK_LEFT,   // delivery queue: the hand-over balloons
    PLAY_MODEL_TALK_RIGHT,
    PLAY_MODEL_COUNT
};

// The path of every row, in the order above.
extern const char* const g_szPlayModels[PLAY_MODEL_COUNT];

#endif
