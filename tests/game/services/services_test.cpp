// The program's shared objects through the services: each part of a set made
// once with its set-up, deleted with its pointer cleared, the settings saved
// as they go, the devices opened in order with their answers kept.
#include "ProgramFixture.h"

#include <gtest/gtest.h>

#include "FontAtlas.h"

#include "Dashen.h"
#include "GameConfig.h"
#include "Lumeth.h"
#include "Mirolt.h"
#include "QXEffDraw25D.h"
#include "QXEffDraw3D.h"
#include "QXEffFade.h"
#include "QXFont.h"
#include "QXFontEx.h"
#include "QXModelControl.h"
#include "QXObjControl.h"
#include "QXOptControl.h"
#include "QXTextureData.h"
#include "Sarrik.h"
#include "SarrikScript.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// One part of the set and the pointers it fills.
struct Part {
    uint32_t bit;
    const char* name;
    std::vector<const void*> (*pointers)();
};

const Part kParts[] = {
    {SERVICE_TEXTURES, "textures", [] { return std::vector<const void*>{g_pTextureData}; }},
    {SERVICE_GRID_FONT, "grid font", [] { return std::vector<const void*>{g_pFont}; }},
    {SERVICE_TEXT_FONTS, "text fonts",
     [] { return std::vector<const void*>{g_pFontText, g_pFontNum, g_pFontDigit}; }},
    {SERVICE_FADE, "fade", [] { return std::vector<const void*>{g_pFade}; }},
    {SERVICE_DRAW25D, "2.5D overlay", [] { return std::vector<const void*>{g_pDraw25D}; }},
    {SERVICE_SETTINGS, "settings", [] { return std::vector<const void*>{g_pConfig}; }},
    {SERVICE_CONTROLS, "controls",
     [] { return std::vector<const void*>{g_pModelControl, g_pDraw3D, g_pObjControl, g_pOptControl}; }},
    {SERVICE_DEVICES, "devices", [] { return std::vector<const void*>{g_pMixer, g_pSound, g_pMusic, g_pIO}; }},
    {SERVICE_CLOCK, "clock", [] { return std::vector<const void*>{g_pFrameTimer}; }},
};

class ServicesTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (HasFatalFailure()) return;
        // The fonts' atlases, so that no font reports a missing image.
        WriteFile("gl/fonts/ascii.tga", qxt_MakeFontAtlasTGA(256, 256, 16, 16));
        WriteFile("gl/fonts/ascii27.tga", qxt_MakeFontAtlasTGA(256, 256, 10, 8, 250, 216));
        WriteFile("gl/fonts/num57.tga", qxt_MakeFontAtlasTGA(256, 256, 4, 3, 224, 201));
        WriteFile("gl/fonts/Digit.tga", qxt_MakeFontAtlasTGA(128, 64, 8, 2));
    }

    void TearDown() override
    {
        qxp_SarrikEndScript();
        ProgramTest::TearDown();
    }
};

TEST_F(ServicesTest, EachPartMakesItsObjectsAloneAndFreesThemCleared)
{
    for (const Part& part : kParts) {
        SCOPED_TRACE(part.name);
        MakeProgramObjects(part.bit);
        EXPECT_EQ(ServicesMade(), part.bit);
        for (const void* p : part.pointers()) EXPECT_NE(p, nullptr);
        for (const Part& other : kParts) {
            if (other.bit == part.bit) continue;
            for (const void* p : other.pointers()) {
                EXPECT_EQ(p, nullptr) << other.name;
            }
        }
        ServicesFree(part.bit);
        EXPECT_EQ(ServicesMade(), 0u);
        for (const void* p : part.pointers()) EXPECT_EQ(p, nullptr);
    }
}

TEST_F(ServicesTest, TheWholeSetIsMadeOnceAndFreedWhole)
{
    MakeProgramObjects(SERVICES_ALL);
    EXPECT_EQ(ServicesMade(), static_cast<uint32_t>(SERVICES_ALL));
    std::vector<const void*> first;
    for (const Part& part : kParts)
        for (const void* p : part.pointers()) first.push_back(p);

    // Making again keeps what is there.
    MakeProgramObjects(SERVICES_ALL);
    std::vector<const void*> second;
    for (const Part& part : kParts)
        for (const void* p : part.pointers()) second.push_back(p);
    EXPECT_EQ(first, second);

    // Freeing a part leaves the rest.
    ServicesFree(SERVICE_CONTROLS);
    EXPECT_EQ(ServicesMade(), static_cast<uint32_t>(SERVICES_ALL & ~SERVICE_CONTROLS));
    EXPECT_NE(g_pConfig, nullptr);
    EXPECT_NE(g_pSound, nullptr);

    ServicesFree(SERVICES_ALL);
    EXPECT_EQ(ServicesMade(), 0u);
    for (const Part& part : kParts)
        for (const void* p : part.pointers()) {
            EXPECT_EQ(p, nullptr) << part.name;
        }
}

TEST_F(ServicesTest, TheEngineStartUpIsTheEngineSet)
{
    MakeProgramObjects(SERVICES_ENGINE);
    EXPECT_EQ(ServicesMade(), static_cast<uint32_t>(SERVICES_ENGINE));
    // Lighting off, the grid font at 16 x 16, the number font outlined.
    EXPECT_FALSE(qxt_IsEnabled(GL_LIGHTING));
    EXPECT_TRUE(qxt_IsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(g_pFontNum->m_cOutLine, 1);
    EXPECT_EQ(g_pFontText->m_cOutLine, 0);
}

TEST_F(ServicesTest, FreeingTheSettingsSavesThem)
{
    MakeProgramObjects(SERVICE_SETTINGS);
    g_pConfig->GetSettings()->difficulty = 6;
    ServicesFree(SERVICE_SETTINGS);
    const std::string cfg = ReadFile("x.cfg");
    ASSERT_EQ(cfg.size(), static_cast<size_t>(CONFIG_FILE_SIZE));
    uint32_t difficulty = 0;
    std::memcpy(&difficulty, &cfg[8], 4);
    EXPECT_EQ(difficulty, 6u);

    // A second store reads what the first saved.
    MakeProgramObjects(SERVICE_SETTINGS);
    EXPECT_EQ(g_pConfig->GetSettings()->difficulty, 6u);
}

TEST_F(ServicesTest, OpeningTheDevicesKeepsEachAnswer)
{
    qxp_SarrikRunScript({});
    // Nothing to open before the devices are made.
    ServicesOpenDevices(nullptr);
    EXPECT_EQ(g_pSound, nullptr);

    MakeProgramObjects(SERVICE_DEVICES);
    g_nMixerOk = 7;
    g_nSoundResult = 7;
    g_nMusicResult = 7;
    g_nIoOk = 0;
    testing::internal::CaptureStderr();   // the empty sound slots and clips are reported
    ServicesOpenDevices(nullptr);
    EXPECT_EQ(g_nMixerOk, 1u);
    EXPECT_EQ(g_nSoundResult, 0);
    EXPECT_NE(g_nIoOk, 0);
    // The music library's answer as it gives it (its clips are missing here).
    EXPECT_EQ(g_nMusicResult, g_pMusic->openInterfaces(nullptr));
    testing::internal::GetCapturedStderr();
}

}   // namespace
