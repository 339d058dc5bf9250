// ModelSkin.h: the skins of a model (one set of texture bindings each).
//
// Skin 0 is made from the model's own materials; further skins come from the
// model's ".skin" file. Every skin has one entry per material, entry k for
// material k of the material list; drawing binds the entry of a mesh's
// material by calling the entry's display list.
#ifndef QX_MODEL_SKIN_H
#define QX_MODEL_SKIN_H

#include <cstdint>

// "No texture" and "no display list" in a skin entry.
#define QX_SKIN_NONE 0xFFFFFFFFu

// One texture binding of a skin.
struct ModelSkinEntry_t {
    char* mtlName;    // copy of the material's name (skin 0 only), else null
    char* texPath;    // copy of the texture path when the entry loaded its texture, else null
    uint32_t texID;   // GL texture bound, QX_SKIN_NONE when none
    uint32_t list;    // GL display list that binds it, QX_SKIN_NONE when none
};

// One skin: as many entries as the model has materials.
struct ModelSkin_t {
    uint16_t num;              // entry count
    ModelSkinEntry_t* entry;   // the entries, owned
};

#endif
