// QXMdnLoader.cpp: reads an MDN placement file and binds its items to
// their model types.
#include "QXMdnLoader.h"

#include <climits>
#include <cstdlib>

#include "PlatformMessage.h"
#include "QXByteReader.h"
#include "QXModel.h"
#include "QXModelPlane.h"
#include "QXTextTokens.h"

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

// The words that open an item block and a way.
static const char* const MDN_ITEM_BLOCK = "*QX_MDN_MDN_TYPE";
static const char* const MDN_WAY_BLOCK = "*QX_MDN_WAY";
// Words between the item block keyword and its first item.
static const int MDN_BLOCK_HEAD_WORDS = 2;
// Words of one item after its first word.
static const int MDN_ITEM_WORDS = 17;

// The message of an item whose model file names no model type.
static const char* const MDN_NO_TYPE_TEXT = "File Not Found (*.MDN)";
static const char* const MDN_NO_TYPE_CAPTION = "MDN - QX3 File";

// ---------------------------------------------------------------------------
// Word conversions
// ---------------------------------------------------------------------------

// The word as the C library reads an integer: leading digits after blanks
// and a sign, 0 without any; values past the int range are held at its
// ends.
static int WordToInt(const std::string& w)
{
    const long v = std::strtol(w.c_str(), nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return (int)v;
}

// The word as the C library reads a float (0 without a number).
static float WordToFloat(const std::string& w)
{
    return std::strtof(w.c_str(), nullptr);
}

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

CQXMdnLoader::CQXMdnLoader() : m_pModelType(nullptr), m_pData(nullptr), m_pWay(nullptr)
{
    CreateMdnVector();
}

CQXMdnLoader::~CQXMdnLoader()
{
    DeleteMdnVector();
}

void CQXMdnLoader::CreateMdnVector()
{
    m_pData = new std::vector<MDN_Data_t*>;
    m_pWay = new std::vector<MDN_Way_t*>;
}

void CQXMdnLoader::DeleteMdnVector()
{
    if (m_pData != nullptr) {
        for (MDN_Data_t* d : *m_pData) {
            delete d->plane;
            delete d;
        }
        delete m_pData;
        m_pData = nullptr;
    }
    if (m_pWay != nullptr) {
        for (MDN_Way_t* w : *m_pWay) {
            delete w->index;
            delete w;
        }
        delete m_pWay;
        m_pWay = nullptr;
    }
}

// Reads the placement file afresh: items of the item blocks and ways, in
// file order. A file that ends inside a block ends the reading.
int CQXMdnLoader::Load(const char* path)
{
    DeleteMdnVector();
    CreateMdnVector();
    CQXByteReader r;
    if (path == nullptr || !r.Open(path))
        return 0;
    CQXTextTokens tokens(r);

    std::string word;
    while (tokens.Next(word)) {
        if (word == MDN_ITEM_BLOCK) {
            if (!tokens.Skip(MDN_BLOCK_HEAD_WORDS))
                break;
            std::string first;
            while (tokens.Next(first) && first != "}")
                GetMdnDataRead(tokens);
        } else if (word == MDN_WAY_BLOCK) {
            MDN_Way_t* way = new MDN_Way_t;
            way->index = new std::vector<int>;
            if (tokens.Next(way->name) && tokens.Skip(1)) {
                std::string v;
                while (tokens.Next(v) && v != "}")
                    way->index->push_back(WordToInt(v));
            }
            m_pWay->push_back(way);
        }
    }
    return 1;
}

// The 17 words of one item: name, seven integers, position, rotation
// angle, rotation axis, a word and the model file.
int CQXMdnLoader::GetMdnDataRead(CQXTextTokens& tokens)
{
    std::string w[MDN_ITEM_WORDS];
    for (int i = 0; i < MDN_ITEM_WORDS; i++)
        if (!tokens.Next(w[i]))
            return 1;   // the file ends inside the item: nothing is kept
    MDN_Data_t* d = new MDN_Data_t;
    d->name = w[0];
    for (int i = 0; i < 3; i++)
        d->value[i] = WordToInt(w[1 + i]);
    d->skin = WordToInt(w[4]);
    for (int i = 0; i < 3; i++)
        d->extra[i] = WordToInt(w[5 + i]);
    d->position = CQXVector(WordToFloat(w[8]), WordToFloat(w[9]), WordToFloat(w[10]));
    d->angle = WordToFloat(w[11]);
    d->rotation = CQXVector(WordToFloat(w[12]), WordToFloat(w[13]), WordToFloat(w[14]));
    d->label = w[15];
    d->file = w[16];
    d->model = nullptr;
    d->plane = nullptr;
    m_pData->push_back(d);
    return 1;
}

// Keeps the types and binds every item in order: the first type of the
// item's model file gives the model, and new collision planes are built
// at the item's position and rotation. An item of no type is reported and
// left unbound.
int CQXMdnLoader::CloneModelType(std::vector<MDN_ModelType_t*>* types)
{
    m_pModelType = types;
    for (MDN_Data_t* d : *m_pData) {
        delete d->plane;
        d->plane = nullptr;
        d->model = nullptr;
        const int t = GetEqualModelTypeIndex(d->file);
        if (t < 0) {
            qxp_MessageBox(MDN_NO_TYPE_TEXT, MDN_NO_TYPE_CAPTION);
            continue;
        }
        d->model = (*types)[t]->model;
        d->plane = new CQXModelPlane;
        d->plane->CreateModel(d->model, d->position, d->rotation);
    }
    return 1;
}

int CQXMdnLoader::GetEqualModelTypeIndex(const std::string& file)
{
    if (m_pModelType == nullptr)
        return -1;
    for (size_t i = 0; i < m_pModelType->size(); i++)
        if ((*m_pModelType)[i]->file == file)
            return (int)i;
    return -1;
}
