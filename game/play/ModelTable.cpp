// ModelTable.cpp: loading and freeing the static model tables.
//
// Every row's model gets the shared texture cache and is loaded from the
// table's directory joined to the row's file name; its textures come from
// the model's own skin set (no texture include, no material attributes),
// and a non-zero scale becomes the model's initial transform. A missing
// file gives the loader's message and leaves an empty model in the row.
#include "ModelTable.h"

#include "QXGL.h"   // qx_PushMatrix, qx_MultMatrix, qx_PopMatrix
#include "QXMatrix.h"
#include "QXModel.h"
#include "QXVector.h"
#include "Services.h"   // g_pTextureData

#include <cstdio>

// ---- functions -----------------------------------------------------------

// Loads every row's model.
void LoadModelTable(ModelEntry_t* table, uint32_t count, const char* directory)
{
    if (table == nullptr) return;
    for (uint32_t i = 0; i < count; i++) {
        ModelEntry_t& row = table[i];
        char path[260];
        snprintf(path, sizeof(path), "%s%s", directory != nullptr ? directory : "",
                 row.file != nullptr ? row.file : "");
        delete row.model;
        row.model = new CQXModel;
        row.model->SetTextureClassData(g_pTextureData);
        row.model->LoadFile(path);
        row.model->InitTexInclude(0);
        row.model->SetIsMtlAttr(0);
        row.model->Init();
        if (row.scale != 0.0f) row.model->SetInitTransform(0.0f, row.scale);
        row.model->m_uiCurFrame = 0;
    }
}

// Deletes every row's model.
void FreeModelTable(ModelEntry_t* table, uint32_t count)
{
    if (table == nullptr) return;
    for (uint32_t i = 0; i < count; i++) {
        delete table[i].model;
        table[i].model = nullptr;
    }
}

// The model's matrix pushed, drawn, popped.
void DrawPlacedModel(CQXModel* model, const CQXVector& position, const CQXVector& rotation,
                     uint32_t lodLevel, uint32_t frame)
{
    qx_PushMatrix();
    CQXMatrix m;
    m.Identity();
    m.Translatef(position.x, position.y, position.z);
    m.RotateZf(rotation.z);
    m.RotateYf(rotation.y);
    m.RotateXf(rotation.x);
    qx_MultMatrix(m.GetMatrix());
    model->SetLodLevel(static_cast<unsigned char>(lodLevel));
    model->m_uiCurFrame = frame;
    model->Draw();
    qx_PopMatrix();
}
