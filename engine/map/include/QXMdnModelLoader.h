// QXMdnModelLoader.h: the reader of MDN model lists.
//
// An MDN model list names the model types that an MDN placement file
// (CQXMdnLoader) places: each entry gives a type name and a QX3 model file,
// relative to the folder of the list, which the reader loads. The list is
// a text file of blank-separated words:
//
//     *QX_MDN_MODEL_TYPE <word> <word>
//         <word> <type name> <model file>
//         ...
//     }
//
// Words outside a block are skipped; any number of blocks may follow one
// another. The models belong to the reader and live as long as it does;
// the placement reader's items share them.
#ifndef QX_MDN_MODEL_LOADER_H
#define QX_MDN_MODEL_LOADER_H

#include <string>
#include <vector>

class CQXModel;

// ---- types -----------------------------------------------------------------

// One model type of a list.
struct MDN_ModelType_t {
    std::string name;   // type name
    std::string file;   // model file as the list writes it
    CQXModel* model;    // the loaded model; owned by the model-list reader
};

// ---- the model-list reader ---------------------------------------------------

class CQXMdnModelLoader {
public:
    // No list yet.
    CQXMdnModelLoader();
    // Frees the types and their models.
    ~CQXMdnModelLoader();

    // A new empty type list.
    void CreateMdnModelVector();
    // Frees every type's model, every type and the list.
    void DeleteMdnModelVector();
    // Reads the list at path afresh, loading every type's model: 0 when the
    // file cannot be opened (the list is then empty), else 1.
    int Load(const char* path);
    // The model types, in list order.
    std::vector<MDN_ModelType_t*>* GetMdnModelList() { return m_pModelList; }

    std::vector<MDN_ModelType_t*>* m_pModelList;   // the model types; owned

private:
    // Owns its models: never copied.
    CQXMdnModelLoader(const CQXMdnModelLoader&);
    CQXMdnModelLoader& operator=(const CQXMdnModelLoader&);
};

#endif
