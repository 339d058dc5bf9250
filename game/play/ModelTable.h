// ModelTable.h: the static model tables of the play objects and screens.
//
// Each play object (and the title and select screens) keeps its models in a
// static table of ModelEntry_t rows; LoadModelTable loads every row's model
// from the table's directory and FreeModelTable deletes them again;
// DrawPlacedModel draws one of them at a placed record's place.
#ifndef MODEL_TABLE_H
#define MODEL_TABLE_H

#include <cstdint>

class CQXModel;
class CQXVector;

// ---- types ---------------------------------------------------------------

// One row of a model table.
struct ModelEntry_t {
    uint32_t id;        // the row's own index
    const char* file;   // file name, relative to the table's directory
    float scale;        // uniform scale; exactly 0.0 means none
    CQXModel* model;    // null until loaded
};

// ---- functions -----------------------------------------------------------

// Loads the model of each of the count rows from directory + file name (an
// existing model of a row is deleted first); a count of 0 does nothing.
void LoadModelTable(ModelEntry_t* table, uint32_t count, const char* directory);

// Deletes every row's model and clears its pointer.
void FreeModelTable(ModelEntry_t* table, uint32_t count);

// Draws a model at a place, turned by rotation (degrees about z, then y,
// then x), at a detail level and an animation frame.
void DrawPlacedModel(CQXModel* model, const CQXVector& position, const CQXVector& rotation,
                     uint32_t lodLevel, uint32_t frame);

#endif
