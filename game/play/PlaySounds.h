// PlaySounds.h: the sound slots of the play objects, named once.
//
// The rider, the passers-by, the cars and the props play their sounds out
// of blocks and ranges of the sound library's table. The play objects take
// their slots from here, and so does the demonstration tree's generator,
// which makes each slot sound like its use. A range runs from its FIRST
// slot up to, not including, its END; the single slots the scenes share
// are named in SoundSlots.h.
#ifndef DORVANE_PLAY_SOUNDS_H
#define DORVANE_PLAY_SOUNDS_H

// ---- voice blocks ----------------------------------------------------------------

// After the narration come blocks of 32 voice lines: the four characters'
// (character c's at SND_RIDER_VOICE_FIRST + 32c), then the six passer-by
// voice sets; the effects follow them.
enum PlayVoiceBlock_e {
    SND_VOICE_BLOCK = 32,           // lines of a block
    SND_RIDER_VOICE_FIRST = 30,     // character 0's block; the narration lies below
    SND_PEOPLE_VOICE_FIRST = 158,   // the first passer-by set; the sets in the table's order:
    SND_VOICE_TEENS_BOY = 158,
    SND_VOICE_TEENS_GIRL = 190,
    SND_VOICE_YOUNG_MAN = 222,
    SND_VOICE_YOUNG_WOMAN = 254,
    SND_VOICE_MAN = 286,
    SND_VOICE_WOMAN = 318,
    SND_VOICE_END = 350   // the first effect
};

// Lines of a character's block, from its first slot.
enum RiderVoiceLine_e {
    RIDER_LINE_DELIVERY = 4,   // the delivery lines: four for each voice kind 1 to 4
    RIDER_LINE_DELIVERY_LINES = 4,
    RIDER_LINE_COAST = 20,       // the coasting cheer
    RIDER_LINE_RIDE = 21,        // the riding cheer
    RIDER_LINE_TRICK = 22,       // a trick
    RIDER_LINE_JUMP = 23,        // a jump
    RIDER_LINE_HIT_FIRST = 26,   // the hit lines
    RIDER_LINE_HIT_END = 32
};

// Lines of a passer-by set, from its first slot. The talk lines of voice
// kind k run from PEOPLE_LINE_TALKk up to the next kind's (the last up to
// PEOPLE_LINE_TALK_END).
enum PeopleVoiceLine_e {
    PEOPLE_LINE_TALK1 = 0,    // a sender's lines
    PEOPLE_LINE_TALK2 = 5,    // a receiver's: delivered fast,
    PEOPLE_LINE_TALK3 = 11,   //   in time,
    PEOPLE_LINE_TALK4 = 16,   //   late
    PEOPLE_LINE_TALK_END = 22,
    PEOPLE_LINE_CALL_FIRST = 22,   // a sender's call to the rider
    PEOPLE_LINE_CALL_END = 26,
    PEOPLE_LINE_STARTLE_FIRST = 27,   // a startled passer-by
    PEOPLE_LINE_STARTLE_END = 32
};

// ---- effects ---------------------------------------------------------------------

enum PlayEffectSound_e {
    // the rider's pedal strokes: three pairs, each on other ground and
    // (one slot up) on grass, from the lowest pitch
    SND_STROKE_FIRST = 365,
    SND_STROKE_LOW = 365,    // Tovik
    SND_STROKE_MID = 367,    // Obrend and Pimla
    SND_STROKE_HIGH = 369,   // Marisk
    SND_STROKE_END = 371,
    // the brakes: pairs of slow and (one slot up) moving, on other ground,
    // on grass, then Pimla's on grass and on other ground
    SND_BRAKE_FIRST = 373,
    SND_BRAKE_GRASS = 375,
    SND_BRAKE_PIMLA_GRASS = 377,
    SND_BRAKE_PIMLA = 379,
    SND_BRAKE_END = 381,
    // the landings: on other ground, then the same on grass
    SND_LAND_FIRST = 385,
    SND_LAND_TRICK = 385,   // a trick had been asked for
    SND_LAND_PLAIN = 387,   // none had
    SND_LAND_GRASS_FIRST = 388,
    SND_LAND_TRICK_GRASS = 388,
    SND_LAND_PLAIN_GRASS = 390,
    SND_LAND_END = 391,
    // a blocked car honks on, by its sound class
    SND_BLOCKED_LORRY = 391,
    SND_BLOCKED_CAR = 394,
    SND_BLOCKED_SCOOTER = 398,
    SND_BLOCKED_END = 400,
    // the engine loops, by sound class
    SND_ENGINE_LORRY = 400,
    SND_ENGINE_CAR = 404,
    SND_ENGINE_SCOOTER = 410,
    SND_ENGINE_END = 414,
    // a prop struck: one slot per material and pitch
    SND_STRIKE_FIRST = 417,
    SND_STRIKE_END = 435,
    // a car's horn when the rider hits it: three each, longer the faster
    // the rider went
    SND_HORN_CAR = 435,
    SND_HORN_LORRY = 438,
    SND_HORN_SCOOTER = 441,
    SND_HORN_END = 444,
    // the trees
    SND_TREE_BRUSH = 446,   // brushed: leaves
    SND_TREE_HIT = 447,     // hit: a knock and falling leaves
    // an item picked up, one each
    SND_ITEM_FIRST = 449,
    SND_ITEM_END = 452
};

#endif
