// QXMdnLoader.h: the reader of MDN placement files.
//
// An MDN placement file places extra models on a city map: items (a model
// file at a position and rotation) and ways (a map way node and the items
// that belong to it). A text file of blank-separated words:
//
//     *QX_MDN_MDN_TYPE <word> <word>
//         <word> <name> <7 integers> <x> <y> <z> <angle> <rx> <ry> <rz> <word> <model file>
//         ...
//     }
//     *QX_MDN_WAY <way node name> <word> <item index> ... }
//
// Words outside a block are skipped; blocks of either kind may follow one
// another, and items and ways are kept in file order. CloneModelType binds
// each item to the model type of its model file (CQXMdnModelLoader) and
// builds its collision planes; the scene map takes the ways into its
// visibility records (CQXSceneMap::InitMDN) and draws the items.
#ifndef QX_MDN_LOADER_H
#define QX_MDN_LOADER_H

#include <string>
#include <vector>

#include "QXMdnModelLoader.h"
#include "QXVector.h"

class CQXModel;
class CQXModelPlane;
class CQXTextTokens;

// ---- types -----------------------------------------------------------------

// One placed item.
struct MDN_Data_t {
    std::string name;
    int value[3];           // the first three integers (stored only)
    std::string label;      // the word before the model file (stored only)
    std::string file;       // model file, matched against the model types
    int skin;               // the fourth integer: skin index of the drawing
    int extra[3];           // the fifth to seventh integers (stored only)
    CQXVector position;     // where the item stands
    CQXVector rotation;     // axis the drawing turns the model about; the
                            // rotation of the collision planes
    float angle;            // rotation angle of the drawing, degrees
    CQXModel* model;        // the model type's model (shared); null unbound
    CQXModelPlane* plane;   // collision planes; owned; null unbound
};

// One way: a map way node and the items drawn while the player is on it.
struct MDN_Way_t {
    std::string name;          // name of the way node of the map
    std::vector<int>* index;   // item indices; owned
};

// ---- the placement reader ----------------------------------------------------

class CQXMdnLoader {
public:
    // No items and no ways.
    CQXMdnLoader();
    // Frees the items with their planes and the ways.
    ~CQXMdnLoader();

    // New empty item and way lists.
    void CreateMdnVector();
    // Frees every item's planes and the item, every way's index list and
    // the way, and both lists.
    void DeleteMdnVector();
    // Reads the placement file at path afresh: 0 when it cannot be opened
    // (the lists are then empty), else 1.
    int Load(const char* path);
    // Reads the 17 words of one item after its first word and appends the
    // item (an item the file cuts short is not kept); answers 1.
    int GetMdnDataRead(CQXTextTokens& tokens);
    // Keeps the model types and binds every item to the type of its model
    // file, with collision planes at its position and rotation; an item of
    // no type gets a message and stays unbound. Answers 1.
    int CloneModelType(std::vector<MDN_ModelType_t*>* types);
    // Index of the first model type whose model file equals file exactly,
    // or -1.
    int GetEqualModelTypeIndex(const std::string& file);

    std::vector<MDN_ModelType_t*>* m_pModelType;   // from CloneModelType; not owned
    std::vector<MDN_Data_t*>* m_pData;             // the items; owned
    std::vector<MDN_Way_t*>* m_pWay;               // the ways; owned

private:
    // Owns its items: never copied.
    CQXMdnLoader(const CQXMdnLoader&);
    CQXMdnLoader& operator=(const CQXMdnLoader&);
};

#endif
