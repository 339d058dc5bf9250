// ModelTestKit.h: what the model library's tests share: a model class that
// opens the protected set-up and animation members to the tests, and small
// builders of node transforms and key records.
#ifndef QX_TEST_MODEL_TEST_KIT_H
#define QX_TEST_MODEL_TEST_KIT_H

#include <cstring>
#include <string>
#include <vector>

#include "qx3dModel.h"

// A CQXModel whose protected members the tests call directly.
class TestModel : public CQXModel {
public:
    using CQXModel::GenMatrixPreCalcProcess;
    using CQXRender::AnimationKey;
    using CQXRender::AnimationSample;
    using CQXRender::AnimationSampleOneFrame;
    using CQXRender::GenObjDspList;
    using CQXRender::GenSelectList;
    using CQXRender::GetMaxFaceFerNode;
    using CQXRender::GetTagIs_LOD;
    using CQXRender::GetTagNumber;
    using CQXRender::m_usMtlDspNum;
    using CQXRender::SetTextureData;

    // Node i of the node vector.
    CNodeObject* Node(size_t i) { return (*m_pNodeList)[i]; }
    CMesh* Mesh(size_t i) { return static_cast<CMesh*>(Node(i)); }
    // Skin s, entry e.
    ModelSkinEntry_t& Entry(size_t s, size_t e) { return (*m_pSkin)[s]->entry[e]; }
    // The matrix node i's keyed (or sampled) animation gives at frame f,
    // built from the identity.
    std::vector<float> KeyedAt(size_t i, uint32_t f)
    {
        return Run(i, f, 0);
    }
    std::vector<float> SampledAt(size_t i, uint32_t f)
    {
        return Run(i, f, 1);
    }
    std::vector<float> OneFrameAt(size_t i, uint32_t f)
    {
        return Run(i, f, 2);
    }

private:
    std::vector<float> Run(size_t i, uint32_t f, int kind)
    {
        CNodeObject* node = Node(i);
        QX_NODE_TM_s tm;
        std::memcpy(tm.tm, node->m_fLocalTM, sizeof(tm.tm));
        m_uiCurFrame = f;
        m_pMatrix->Identity();
        if (kind == 0)
            AnimationKey(tm, node->m_pAnimation);
        else if (kind == 1)
            AnimationSample(tm, node->m_pSamAnimation);
        else
            AnimationSampleOneFrame(tm, node->m_pSamAnimation);
        return std::vector<float>(m_pMatrix->m_fMatrix, m_pMatrix->m_fMatrix + 16);
    }
};

// A local TM (the 17 floats of a node's static transform).
inline std::vector<float> qxt_LocalTM(float px, float py, float pz, float ax = 0, float ay = 0, float az = 1,
                                      float angle = 0, float sx = 1, float sy = 1, float sz = 1)
{
    std::vector<float> tm(17, 0.0f);
    tm[0] = px;
    tm[1] = py;
    tm[2] = pz;
    tm[3] = ax;
    tm[4] = ay;
    tm[5] = az;
    tm[6] = angle;
    tm[10] = sx;
    tm[11] = sy;
    tm[12] = sz;
    return tm;
}

// One triangle in the xy plane.
inline std::vector<float> qxt_Triangle()
{
    return { 0, 0, 0, 1, 0, 0, 0, 1, 0 };
}

#endif
