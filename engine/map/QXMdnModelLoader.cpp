// QXMdnModelLoader.cpp: reads an MDN model list and loads its models.
#include "QXMdnModelLoader.h"

#include <cstring>

#include "QXByteReader.h"
#include "QXModel.h"
#include "QXTextTokens.h"

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

// The word that opens a block of model types.
static const char* const MDN_MODEL_BLOCK = "*QX_MDN_MODEL_TYPE";
// Words between the block keyword and its first entry.
static const int MDN_BLOCK_HEAD_WORDS = 2;

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

CQXMdnModelLoader::CQXMdnModelLoader() : m_pModelList(nullptr)
{
}

CQXMdnModelLoader::~CQXMdnModelLoader()
{
    DeleteMdnModelVector();
}

void CQXMdnModelLoader::CreateMdnModelVector()
{
    m_pModelList = new std::vector<MDN_ModelType_t*>;
}

void CQXMdnModelLoader::DeleteMdnModelVector()
{
    if (m_pModelList == nullptr)
        return;
    for (MDN_ModelType_t* t : *m_pModelList) {
        delete t->model;
        delete t;
    }
    delete m_pModelList;
    m_pModelList = nullptr;
}

// Reads the list afresh. Each entry's model file is taken relative to the
// list's folder (the list's path up to its last backslash); its model is
// loaded and set up with the materials binding their own textures. A model
// that cannot be loaded keeps its type in the list (the model reader says
// why). A file that ends inside a block or an entry ends the reading.
int CQXMdnModelLoader::Load(const char* path)
{
    DeleteMdnModelVector();
    CreateMdnModelVector();
    CQXByteReader r;
    if (path == nullptr || !r.Open(path))
        return 0;
    CQXTextTokens tokens(r);

    std::string folder;
    const char* slash = std::strrchr(path, '\\');
    if (slash != nullptr)
        folder.assign(path, (size_t)(slash - path) + 1);

    std::string word;
    while (tokens.Next(word)) {
        if (word != MDN_MODEL_BLOCK)
            continue;
        if (!tokens.Skip(MDN_BLOCK_HEAD_WORDS))
            break;
        std::string first, name, file;
        while (tokens.Next(first) && first != "}") {
            if (!tokens.Next(name) || !tokens.Next(file))
                break;
            MDN_ModelType_t* type = new MDN_ModelType_t;
            type->name = name;
            type->file = file;
            type->model = new CQXModel;
            type->model->LoadFile((folder + file).c_str());
            type->model->InitTexInclude(0);
            type->model->Init();
            m_pModelList->push_back(type);
        }
    }
    return 1;
}
