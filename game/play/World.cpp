// World.cpp: the three maps with their layers, start points, sky and trains.
//
// Load reads, for each map in turn, the ".map" file into a scene map with
// its visibility data, every option layer into the map's static option
// array and the intro camera scripts into a camera walk, then the sky and
// the train model. SetupStart puts the movement control, the rider and the
// camera at a start point and sets the projection and the map's culling;
// Draw hands the frame's camera and rider to the scene map and draws sky,
// map, trains and the alpha pass.
#include "World.h"

#include "GameConfig.h"   // g_pConfig, CameraSetup_t
#include "PlayGlobals.h"
#include "PlayScene.h"
#include "Services.h"   // g_pTextureData, g_pModelControl, g_pObjControl, g_pSound

#include "Lumeth.h"
#include "QXCameraWalk.h"
#include "QXGL.h"
#include "QXMath.h"   // fastRandom
#include "QXModel.h"
#include "QXModelControl.h"
#include "QXObjControl.h"
#include "QXSceneMap.h"
#include "QXTexture.h"   // qxh_Draw_TexOpaque
#include "Material.h"

#include <GL/gl.h>

#include <cmath>
#include <list>
#include <cstdio>

// ---- static tables ---------------------------------------------------------------

const char g_szMapDirectory[] = "GL\\MAP\\";
const char g_szSkyFile[] = "GL\\MAP\\MEDIA\\SKY.QX3";
const char g_szTrainFile[] = "GL\\MAP\\MEDIA\\TRAIN.QX3";

const MapFiles_t g_aMapFiles[WORLD_MAP_COUNT] = {
    {"map00.map", "map00.cam", {"map00.opt", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"map10.map", "map10.cam", {"map10.opt", "map11.opt", "map12.opt", "map13.opt", "map14.opt", "map15.opt"}},
    {"map20.map", "map20.cam", {"map20.opt", "map21.opt", "map22.opt", "map23.opt", "map24.opt", nullptr}},
};

CQXOption g_aMap0Options[1];
CQXOption g_aMap1Options[6];
CQXOption g_aMap2Options[5];

WorldMap_t g_aWorldMaps[WORLD_MAP_COUNT] = {
    {nullptr, nullptr, g_aMap0Options, 1},
    {nullptr, nullptr, g_aMap1Options, 6},
    {nullptr, nullptr, g_aMap2Options, 5},
};

Train_t g_aTrains[WORLD_TRAIN_COUNT] = {
    {nullptr, nullptr, 0.0f, nullptr, nullptr},
    {nullptr, nullptr, 0.0f, nullptr, nullptr},
};

// ---- constants -------------------------------------------------------------------

static const float kAspect = 1.3334f;   // 640 x 480
static const float kNearPlane = 1.0f;
static const float kFarPlane = 2000.0f;
static const float kCullFar = 1800.0f;      // culling frustum: far distance,
static const float kCullPullBack = 4.0f;    //   how far its eye moves back,
static const float kCullFovExtra = 10.0f;   //   and its extra field of view
static const short kLodLength = 200;        // the map's near-detail range
static const float kRangeAhead = 1200.0f;   // visibility ranges handed to the map
static const float kRangeSide = 500.0f;
static const float kRangeBehind = 250.0f;
static const float kTrainBox = 500.0f;       // trains are drawn inside this box around the rider
static const float kNoTrain = 10000.0f;      // nearest train distance when none is drawn
static const float kVolumePerUnit = -7.0f;   // voice and engine volume: hundredths of dB per unit
static const long kSilence = -10000;

// The frame's input of the scene map; the map keeps its address until the
// next frame, so it is not a local.
static MAP_UPDATA_t s_update;

// ---- helpers ---------------------------------------------------------------------

// "GL\MAP\" joined to a file name.
static void MapPath(char* out, size_t size, const char* file)
{
    snprintf(out, size, "%s%s", g_szMapDirectory, file);
}

// Drops the records of an option's earlier file, so loading it again gives
// the file's placements once.
static void ClearOption(CQXOption& option)
{
    if (option.m_pOBPList != nullptr) {
        for (OBPNode_t* node : *option.m_pOBPList) delete node;
        option.m_pOBPList->clear();
    }
    option.m_pCurOBP = nullptr;
}

// A model with the shared texture cache, loaded and set up.
static CQXModel* LoadWorldModel(const char* path)
{
    CQXModel* model = new CQXModel;
    model->SetTextureClassData(g_pTextureData);
    model->LoadFile(path);
    model->Init();
    return model;
}

// The camera set-up of the settings, or the built-in one without settings.
static const CameraSetup_t& CameraSetup()
{
    return g_pConfig != nullptr ? *g_pConfig->GetCameraSetup() : g_DefaultCameraSetup;
}

// ---- life cycle ------------------------------------------------------------------

CWorld::CWorld() : m_pSky(nullptr), m_pTrain(nullptr), m_nCurrentMap(0)
{
    Load();
}

CWorld::~CWorld()
{
    Free();
}

// Loads the maps, their layers and camera scripts, the trains and the models.
void CWorld::Load()
{
    char path[260];
    for (int m = 0; m < WORLD_MAP_COUNT; m++) {
        WorldMap_t& wm = g_aWorldMaps[m];
        const MapFiles_t& files = g_aMapFiles[m];
        delete wm.map;
        delete wm.walk;

        MapPath(path, sizeof(path), files.map);
        wm.map = new CQXSceneMap;
        wm.map->m_pTextureData = g_pTextureData;
        wm.map->LoadFile(path);
        wm.map->Init(1);

        for (uint32_t k = 0; k < wm.layerCount; k++) {
            MapPath(path, sizeof(path), files.options[k]);
            ClearOption(wm.options[k]);
            wm.options[k].LoadFile(path);
            wm.options[k].Init();
        }

        MapPath(path, sizeof(path), files.camera);
        wm.walk = new CQXCameraWalk;
        wm.walk->Load(path);
    }

    const float* paths[WORLD_TRAIN_COUNT] = {g_aTrain1Path, g_aTrain2Path};
    for (int i = 0; i < WORLD_TRAIN_COUNT; i++) {
        Train_t& train = g_aTrains[i];
        delete train.start;
        delete train.position;
        train.start = new CQXVector;
        train.position = new CQXVector;
        train.heading = 0.0f;
        train.path = paths[i];
        train.cursor = paths[i];
    }

    delete m_pSky;
    delete m_pTrain;
    m_pSky = LoadWorldModel(g_szSkyFile);
    m_pTrain = LoadWorldModel(g_szTrainFile);
}

// Deletes the models, the train vectors and the maps with their walks.
void CWorld::Free()
{
    delete m_pSky;
    m_pSky = nullptr;
    delete m_pTrain;
    m_pTrain = nullptr;
    for (int i = 0; i < WORLD_TRAIN_COUNT; i++) {
        delete g_aTrains[i].start;
        g_aTrains[i].start = nullptr;
        delete g_aTrains[i].position;
        g_aTrains[i].position = nullptr;
        g_aTrains[i].cursor = nullptr;
    }
    for (int m = 0; m < WORLD_MAP_COUNT; m++) {
        delete g_aWorldMaps[m].map;
        g_aWorldMaps[m].map = nullptr;
        delete g_aWorldMaps[m].walk;
        g_aWorldMaps[m].walk = nullptr;
    }
}

// ---- map selection and start points ------------------------------------------

void CWorld::SelectMap0()
{
    m_nCurrentMap = 0;
    SetupStartRandom();
}

void CWorld::SelectMap1()
{
    m_nCurrentMap = 1;
    SetupStartRandom();
}

void CWorld::SelectMap2()
{
    m_nCurrentMap = 2;
    SetupStartRandom();
    ResetTrains();
}

// The given start point when the current walk has it, else a random one.
int CWorld::SetupStartAt(int index)
{
    WorldMap_t& wm = g_aWorldMaps[m_nCurrentMap];
    int count = wm.walk != nullptr ? wm.walk->GetCameraLength() : 0;
    if (index < 0 || index >= count) index = fastRandom(0, count);
    return SetupStart(wm.map, wm.walk, index);
}

// A random start point of the current map.
int CWorld::SetupStartRandom()
{
    WorldMap_t& wm = g_aWorldMaps[m_nCurrentMap];
    int count = wm.walk != nullptr ? wm.walk->GetCameraLength() : 0;
    return SetupStart(wm.map, wm.walk, fastRandom(0, count));
}

// Rider, control, camera, projection and culling at start point index.
int CWorld::SetupStart(CQXSceneMap* map, CQXCameraWalk* walk, int index)
{
    if (map == nullptr || walk == nullptr || g_pModelControl == nullptr) return 0;
    const CameraSetup_t& setup = CameraSetup();

    g_pModelControl->Reset_Variable();
    g_fSpeed = 0.0f;

    unsigned int armLength = 0, groundHeight = 0, targetHeight = 0, eyeHeight = 0;
    map->LoadCamera(index, *g_pModelControl, g_vPlayerDir, g_vPlayerPos, g_fHeading, armLength,
                    groundHeight, targetHeight, eyeHeight);
    g_nTargetHeight = static_cast<int32_t>(setup.targetHeight);
    g_nEyeHeight = static_cast<int32_t>(setup.eyeHeight);

    g_pModelControl->SetTarget_Clear(g_vPlayerPos);
    walk->SetCameraIndex(index);

    g_vCameraOffset = g_vPlayerDir;
    g_vPrevPlayerPos = g_vPlayerPos;
    g_fCameraFollow = 0.1f;

    g_pModelControl->SetTargetLength(setup.targetLength);
    g_pModelControl->CameraInterpolateLoad(g_vPlayerPos);
    g_pModelControl->SetColCheckRange(0.5f, 0.5f, 0.5f);

    qx_MatrixMode(1);
    qx_LoadIdentity();
    qxu_Perspective(setup.fov, kAspect, kNearPlane, kFarPlane);
    map->SetCameraClipFar(kCullFar, kCullPullBack, setup.fov + kCullFovExtra);
    map->SetLodLength(kLodLength);
    qx_MatrixMode(0);
    qx_LoadIdentity();

    if (g_pPlayScene != nullptr) g_pPlayScene->UpdateEye();
    return walk->RenderBegin(&g_vCameraEye, &g_vCameraTarget);
}

// ---- questions of the play objects -------------------------------------------

CQXOption* CWorld::GetOptionLayers(uint32_t* count)
{
    WorldMap_t& wm = g_aWorldMaps[m_nCurrentMap];
    if (count != nullptr) *count = wm.layerCount;
    return wm.options;
}

CQXOption* CWorld::GetBaseOption()
{
    return &g_aWorldMaps[m_nCurrentMap].options[0];
}

int CWorld::IsVisible(CQXVector point)
{
    CQXSceneMap* map = g_aWorldMaps[m_nCurrentMap].map;
    if (map == nullptr) return 0;
    return map->GetInsideViewFrustum(point) ? 1 : 0;
}

int CWorld::GetWayType()
{
    CQXSceneMap* map = g_aWorldMaps[m_nCurrentMap].map;
    return map != nullptr ? map->GetMsp_WayType() : 0;
}

// ---- per frame -----------------------------------------------------------------

// One step of the walk, then one step of its blend back.
int CWorld::PlayIntroCamera()
{
    CQXCameraWalk* walk = g_aWorldMaps[m_nCurrentMap].walk;
    if (walk == nullptr) return 1;
    walk->RenderProcess(&g_vCameraEye, &g_vCameraTarget);
    return walk->RenderEnd(&g_vCameraEye, &g_vCameraTarget);
}

// The GL state a model's drawing takes from what was drawn before it.
struct SkyState_t {
    float colour[4], normal[3], uv[4];
    float material[2][5][4];   // front and back: ambient, diffuse, specular, emission, shininess
    GLint texture, envMode, shadeModel, blendSrc, blendDst, alphaFunc, cullFace, frontFace;
    GLfloat alphaRef;
    GLboolean texturing, lighting, colourMaterial, cull, blend, alphaTest;

    void Read()
    {
        static const GLenum kFaces[2] = {GL_FRONT, GL_BACK};
        static const GLenum kParts[5] = {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION, GL_SHININESS};
        glGetFloatv(GL_CURRENT_COLOR, colour);
        glGetFloatv(GL_CURRENT_NORMAL, normal);
        glGetFloatv(GL_CURRENT_TEXTURE_COORDS, uv);
        for (int f = 0; f < 2; f++)
            for (int p = 0; p < 5; p++) glGetMaterialfv(kFaces[f], kParts[p], material[f][p]);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
        glGetIntegerv(GL_SHADE_MODEL, &shadeModel);
        glGetIntegerv(GL_BLEND_SRC, &blendSrc);
        glGetIntegerv(GL_BLEND_DST, &blendDst);
        glGetIntegerv(GL_ALPHA_TEST_FUNC, &alphaFunc);
        glGetFloatv(GL_ALPHA_TEST_REF, &alphaRef);
        glGetIntegerv(GL_CULL_FACE_MODE, &cullFace);
        glGetIntegerv(GL_FRONT_FACE, &frontFace);
        texturing = glIsEnabled(GL_TEXTURE_2D);
        lighting = glIsEnabled(GL_LIGHTING);
        colourMaterial = glIsEnabled(GL_COLOR_MATERIAL);
        cull = glIsEnabled(GL_CULL_FACE);
        blend = glIsEnabled(GL_BLEND);
        alphaTest = glIsEnabled(GL_ALPHA_TEST);
    }

    static void Enable(GLenum cap, GLboolean on)
    {
        if (on)
            glEnable(cap);
        else
            glDisable(cap);
    }

    void Apply() const
    {
        static const GLenum kFaces[2] = {GL_FRONT, GL_BACK};
        static const GLenum kParts[5] = {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION, GL_SHININESS};
        // The material first: with the colour material on, the colour then
        // sets what it tracks, as it did.
        glDisable(GL_COLOR_MATERIAL);
        for (int f = 0; f < 2; f++)
            for (int p = 0; p < 5; p++) glMaterialfv(kFaces[f], kParts[p], material[f][p]);
        Enable(GL_COLOR_MATERIAL, colourMaterial);
        glColor4fv(colour);
        glNormal3fv(normal);
        glTexCoord4fv(uv);
        glBindTexture(GL_TEXTURE_2D, (GLuint)texture);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode);
        glShadeModel((GLenum)shadeModel);
        glBlendFunc((GLenum)blendSrc, (GLenum)blendDst);
        glAlphaFunc((GLenum)alphaFunc, alphaRef);
        glCullFace((GLenum)cullFace);
        glFrontFace((GLenum)frontFace);
        Enable(GL_TEXTURE_2D, texturing);
        Enable(GL_LIGHTING, lighting);
        Enable(GL_CULL_FACE, cull);
        Enable(GL_BLEND, blend);
        Enable(GL_ALPHA_TEST, alphaTest);
    }
};

// While one lives, the vertex-array draws of the extension hand GL
// nothing: the sky drawn first only lays down the GL state it leaves,
// which its triangles (all cut away by the scissor) would not change.
struct SkyStateOnly {
    PFNGLDRAWARRAYSEXTPROC saved;
    static void APIENTRY None(GLenum, GLint, GLsizei) {}
    SkyStateOnly() : saved(qx_glDrawArraysEXT)
    {
        if (saved != nullptr) qx_glDrawArraysEXT = None;
    }
    ~SkyStateOnly() { qx_glDrawArraysEXT = saved; }
};

// True when every fragment of the sky model is of alpha 1: its materials
// are of opacity 1 with textures of alpha 1 or none (asked once a model).
static bool SkyOpaque(CQXModel* sky)
{
    static const CQXModel* s_checked = nullptr;
    static bool s_opaque = false;
    if (sky == s_checked) return s_opaque;
    bool opaque = sky->GetMatList() != nullptr;
    for (CMaterial* m : opaque ? *sky->GetMatList() : std::list<CMaterial*>()) {
        float ambient[4], diffuse[4], specular[4];
        m->GetMatProperty(ambient, diffuse, specular);
        if (diffuse[3] != 1.0f || (m->m_uiTextureID != 0xFFFFFFFFu && !qxh_Draw_TexOpaque(m->m_uiTextureID)))
            opaque = false;
    }
    s_checked = sky;
    s_opaque = opaque;
    return opaque;
}

// True when drawing the sky after the map's opaque passes leaves the
// pixels as drawing it before them: the depth test on at GL_LEQUAL with
// depth writes, the current colour (which a model without colours of its
// own takes) and the sky of alpha 1, and the map's passes opaque in the
// state they will find. Each pixel then shows the nearer of the two; where
// a map surface and the sky fall on the very same depth value, the one
// drawn later wins, which is why the frames are checked both ways.
bool CWorld::SkyAfterMapSame(CQXSceneMap* map)
{
    if (m_pSky == nullptr) return true;
    GLint func = 0;
    GLboolean writes = GL_FALSE;
    float colour[4];
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
    glGetFloatv(GL_CURRENT_COLOR, colour);
    if (glIsEnabled(GL_DEPTH_TEST) != GL_TRUE || func != GL_LEQUAL || writes != GL_TRUE || colour[3] != 1.0f ||
        glIsEnabled(GL_STENCIL_TEST) == GL_TRUE)
        return false;
    if (glIsEnabled(GL_BLEND) == GL_TRUE) {
        GLint src = 0, dst = 0;
        glGetIntegerv(GL_BLEND_SRC, &src);
        glGetIntegerv(GL_BLEND_DST, &dst);
        if (src != GL_SRC_ALPHA || dst != GL_ONE_MINUS_SRC_ALPHA) return false;
    }
    if (glIsEnabled(GL_ALPHA_TEST) == GL_TRUE) {
        GLint alphaFunc = 0;
        GLfloat ref = 0.0f;
        glGetIntegerv(GL_ALPHA_TEST_FUNC, &alphaFunc);
        glGetFloatv(GL_ALPHA_TEST_REF, &ref);
        if (!(alphaFunc == GL_ALWAYS || (alphaFunc == GL_GREATER && ref < 1.0f) || (alphaFunc == GL_GEQUAL && ref <= 1.0f)))
            return false;
    }
    return SkyOpaque(m_pSky) && map->DrawsOnlyOpaque();
}

// Sky, map, trains and the alpha pass, after the frame's look-at.
void CWorld::Draw()
{
    CQXSceneMap* map = g_aWorldMaps[m_nCurrentMap].map;
    g_vCameraEye.z += g_vCameraOffset.z;

    s_update.cameraPos = &g_vCameraEye;
    s_update.cameraTarget = &g_vCameraTarget;
    s_update.playerPos = &g_vPlayerPos;
    s_update.ahead = kRangeAhead;
    s_update.side = kRangeSide;
    s_update.behind = kRangeBehind;
    s_update.flag = g_pModelControl != nullptr ? g_pModelControl->GetFlagColCamera() : 0;

    // The sky is drawn first, under the map. Where the map's passes draw
    // only opaque depth-tested fragments and the sky's are of alpha 1 too,
    // each pixel shows whichever is nearer: the sky is then drawn after the
    // map, so that what the map covers fails the depth test before it is
    // shaded, in the GL state it would have found first. Beforehand it is
    // drawn with nothing let through the scissor, so that the map finds
    // what the sky leaves in GL, and afterwards GL is put back as the map
    // left it.
    const bool skyLast = map != nullptr && m_pSky != nullptr && qx_GetNearestFirst() != 0 && SkyAfterMapSame(map);
    SkyState_t skyState;
    if (skyLast) {
        skyState.Read();
        glPushAttrib(GL_SCISSOR_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 0, 0);
        {
            SkyStateOnly only;
            DrawSky();
        }
        glPopAttrib();
    } else {
        DrawSky();
    }
    if (map != nullptr) {
        qx_PushMatrix();
        map->SetUpdate(&s_update);
        map->Draw();
        qx_PopMatrix();
    }
    if (skyLast) {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
        skyState.Apply();
        DrawSky();
        glPopClientAttrib();
        glPopAttrib();
    }
    // The map is most of the frame's pixels: handed on now, they are filled
    // while the play objects move and draw. A sky drawn after the map goes
    // with it. It covers the whole window and fails the depth test under
    // the map nearly everywhere, which still costs the rasteriser a test
    // per pixel, so it is better begun early too. A flush between the two
    // would only make the rasteriser pass over every tile once more.
    if (map != nullptr) qxh_EarlyFlush();
    if (m_nCurrentMap == 2) DrawTrains();
    if (map != nullptr) {
        qx_PushMatrix();
        map->DrawAlpha();
        qx_PopMatrix();
    }
}

// The sky model centred on the rider.
void CWorld::DrawSky()
{
    if (m_pSky == nullptr) return;
    qx_PushMatrix();
    qx_Translate(g_vPlayerPos.x, g_vPlayerPos.y, g_vPlayerPos.z);
    m_pSky->Draw();
    qx_PopMatrix();
}

// ---- trains ----------------------------------------------------------------------

// Start point and position at the first two path points; the heading once.
void CWorld::ResetTrains()
{
    for (int i = 0; i < WORLD_TRAIN_COUNT; i++) {
        Train_t& train = g_aTrains[i];
        if (train.path == nullptr || train.start == nullptr || train.position == nullptr) continue;
        train.cursor = train.path;
        *train.start = train.cursor;
        *train.position = train.cursor + 3;
        train.cursor += 6;
        if (g_pObjControl != nullptr) {
            g_pObjControl->SetPosition(*train.start, *train.position);
            train.heading = g_pObjControl->GetRotZDegree();
        }
    }
}

// One point on per frame; drawn inside the box; the sound follows the nearest.
void CWorld::DrawTrains()
{
    float nearest = kNoTrain;
    int drawn = 0;
    for (int i = 0; i < WORLD_TRAIN_COUNT; i++) {
        Train_t& train = g_aTrains[i];
        if (train.cursor == nullptr || train.position == nullptr) continue;
        if (train.cursor[0] == 0.0f) {
            train.cursor = train.path;   // back to the start; neither moved nor drawn
            continue;
        }
        *train.position = train.cursor;
        train.cursor += 3;
        CQXVector& p = *train.position;
        if (!(fabsf(p.x - g_vPlayerPos.x) < kTrainBox && fabsf(p.y - g_vPlayerPos.y) < kTrainBox))
            continue;
        if (m_pTrain != nullptr) {
            qx_PushMatrix();
            qx_Translate(p.x, p.y, p.z);
            qx_Rotate(train.heading, 0.0f, 0.0f, 1.0f);
            m_pTrain->Draw();
            qx_PopMatrix();
        }
        float d = CPlayScene::DistanceToPlayer(p);
        if (d < nearest) nearest = d;
        drawn = 1;
    }

    if (g_pSound == nullptr) return;
    if (!drawn) {
        g_pSound->stopSound(WORLD_TRAIN_SOUND);
        return;
    }
    float v = kVolumePerUnit * nearest;
    long volume = v < static_cast<float>(kSilence) ? kSilence : static_cast<long>(v);
    if (!g_pSound->isPlaySound(WORLD_TRAIN_SOUND)) g_pSound->playSound(WORLD_TRAIN_SOUND, 1);
    g_pSound->setVolume(WORLD_TRAIN_SOUND, volume);
}
