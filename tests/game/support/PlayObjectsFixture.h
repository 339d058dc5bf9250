// PlayObjectsFixture.h: the play scene with the pictures, fonts and sounds
// of its delivery queue, head-up display and ranking, for their tests.
//
// PlayObjectsTest adds to the play-scene fixture what the boot makes for
// these objects through the services (the texture cache, the 2.5D overlay
// and the three texture fonts, each on a glyph atlas of its own) and writes every picture they
// load, each a square of its own size so a test can tell in feedback mode
// which picture was drawn where. Texts are read back with the texture-font
// capture; sounds are heard through the real mixer on the virtual output.
#ifndef PLAY_OBJECTS_FIXTURE_H
#define PLAY_OBJECTS_FIXTURE_H

#include "PlayFixture.h"

#include "FeedbackQuads.h"
#include "FontAtlas.h"
#include "ImageWriters.h"
#include "ScreenPictureWriter.h"
#include "TextureFontCapture.h"
#include "WavWriter.h"

#include "DeliveryQueue.h"
#include "Hud.h"
#include "Player.h"
#include "QXGL.h"   // the matrices and cameras the tests draw under
#include "QXModel.h"
#include "Ranking.h"
#include "SoundTable.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

// One picture the objects load: its file, last frame, skins and size.
struct PlayPicture_t {
    const char* path;
    int lastFrame;
    int skins;
    float size;
};

// The pictures of the delivery queue and the head-up display.
static const PlayPicture_t kPlayPictures[] = {
    {"gl/mission/destination/talk_left.qx3", 5, 3, 20},
    {"gl/mission/destination/talk_right.qx3", 5, 3, 30},
    {"gl/etc/score/score_ani.qx3", 10, 0, 21},
    {"gl/etc/score/rate_ani.qx3", 40, 0, 22},
    {"gl/etc/gear/gear_ani.qx3", 3, 0, 23},
    {"gl/etc/score/ef_score_ani.qx3", 4, 0, 24},
    {"gl/etc/speedbar/speedbar_ani.qx3", 50, 0, 25},
    {"gl/minimap/minimap_arrow.qx3", 3, 0, 26},
    {"gl/minimap/minimap_alarm.qx3", 3, 0, 27},
    {"gl/etc/arrow/arrow_ani.qx3", 80, 0, 4},
    {"gl/mission/gift/gift_l_ani.qx3", 115, 3, 32},
    {"gl/mission/gift/gift_r_ani.qx3", 115, 3, 34},
    {"gl/visual/howtogame/accelerator.qx3", 6, 0, 36},
    {"gl/visual/howtogame/brake.qx3", 6, 0, 38},
    {"gl/visual/intro/info/info.qx3", 6, 3, 40},
    {"gl/etc/text/wrong_way.qx3", 4, 0, 42},
    {"gl/etc/text/exclamation.qx3", 5, 2, 44},
    {"gl/etc/text/mission.qx3", 5, 3, 46},
    {"gl/etc/text/hurryup.qx3", 4, 0, 48},
    {"gl/etc/text/continue.qx3", 40, 0, 50},
    {"gl/etc/text/gameover.qx3", 10, 0, 52},
};

// Last frame of every ranking title, portrait and mark picture.
static const int kRankingPictureLastFrame = 45;

class PlayObjectsTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        if (HasFatalFailure()) return;
        WriteFile("gl/fonts/ascii27.tga", qxt_MakeFontAtlasTGA(256, 256, 10, 8, 250, 216));
        WriteFile("gl/fonts/num57.tga", qxt_MakeFontAtlasTGA(256, 256, 4, 3, 224, 201));
        WriteFile("gl/fonts/Digit.tga", qxt_MakeFontAtlasTGA(128, 64, 8, 2));
        MakeProgramObjects(SERVICE_TEXTURES | SERVICE_DRAW25D | SERVICE_TEXT_FONTS);
    }

    // Every picture of the queue, the head-up display and the ranking, and
    // the three mini-map images.
    void WritePictures()
    {
        for (const PlayPicture_t& p : kPlayPictures)
            ASSERT_TRUE(qxt_WriteScreenPicture(p.path, p.lastFrame, p.skins, p.size)) << p.path;
        const char* prefixes[] = {"1ST", "2ND", "3RD", "4st", "5ST"};
        for (const char* prefix : prefixes) {
            const std::string base = std::string("gl/ranking/") + prefix;
            ASSERT_TRUE(qxt_WriteScreenPicture(base + ".QX3", kRankingPictureLastFrame, 0, 60));
            for (int i = 1; i <= 5; i++) {
                ASSERT_TRUE(qxt_WriteScreenPicture(base + "_P" + std::to_string(i) + ".QX3",
                                                   kRankingPictureLastFrame, 0, 10));
                ASSERT_TRUE(qxt_WriteScreenPicture(base + "_L" + std::to_string(i) + ".QX3",
                                                   kRankingPictureLastFrame, 0, 12));
            }
        }
        const std::string pixels(8 * 8 * 3, '\x60');
        WriteFile("gl/minimap/minimap_01.tga", qxt_MakeTGA(8, 8, 24, pixels));
        WriteFile("gl/minimap/minimap_02.tga", qxt_MakeTGA(8, 8, 24, pixels));
        WriteFile("gl/minimap/minimap_back.tga", qxt_MakeTGA(8, 8, 24, pixels));
    }

    // The pictures, the play world and the play scene (with its objects).
    CPlayScene* MakeObjects()
    {
        WritePictures();
        return MakeScene();
    }

    // A two-second sound for each slot, then the sound table opened.
    void OpenSounds(const std::vector<unsigned>& slots)
    {
        const std::vector<int16_t> samples(22050 * 2 * 2, 1000);
        for (unsigned slot : slots) {
            std::string path = g_SoundTable[slot].pszPath;
            for (char& c : path)
                if (c == '\\') c = '/';
            WriteFile(path, qxt_Wav16(samples, 2, 22050));
        }
        g_pSound->openManager(nullptr);
    }

    // What draw made in feedback mode.
    static std::vector<qxt_FeedbackItem> Feedback(const std::function<void()>& draw)
    {
        qxt_BeginFeedback(1 << 20);
        draw();
        bool ok = true;
        std::vector<qxt_FeedbackItem> items = qxt_EndFeedback(&ok);
        EXPECT_TRUE(ok) << "feedback buffer overflow";
        return items;
    }

    // The centres of the pictures of a given size among the feedback items,
    // in drawing order: each of a picture's two triangles spans its whole
    // square, so two triangles in a row with one centre are one picture.
    static std::vector<std::pair<float, float>> PicturesOfSize(const std::vector<qxt_FeedbackItem>& items, float size)
    {
        std::vector<std::pair<float, float>> triangles;
        for (const qxt_FeedbackItem& item : items) {
            if (static_cast<GLint>(item.token) != GL_POLYGON_TOKEN || item.vertices.size() != 3) continue;
            float x0 = item.vertices[0].x, x1 = x0, y0 = item.vertices[0].y, y1 = y0;
            for (const qxt_FeedbackVertex& v : item.vertices) {
                x0 = std::fmin(x0, v.x);
                x1 = std::fmax(x1, v.x);
                y0 = std::fmin(y0, v.y);
                y1 = std::fmax(y1, v.y);
            }
            if (std::fabs((x1 - x0) - size) < 0.05f && std::fabs((y1 - y0) - size) < 0.05f)
                triangles.push_back({std::round((x0 + x1) * 5.0f) / 10.0f, std::round((y0 + y1) * 5.0f) / 10.0f});
        }
        std::vector<std::pair<float, float>> centres;
        for (size_t i = 0; i < triangles.size(); i++) {
            centres.push_back(triangles[i]);
            if (i + 1 < triangles.size() && triangles[i + 1] == triangles[i]) i++;
        }
        return centres;
    }
};

#endif
