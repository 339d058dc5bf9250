// SmallAssetTree.h: the small synthetic asset tree of the end-to-end tests,
// written into the working directory: the three maps with their option
// layers, the rider's models, the fonts, the screen pictures, some sounds,
// music clips and both recorded runs.
#ifndef QX_TEST_E2E_SMALLASSETTREE_H
#define QX_TEST_E2E_SMALLASSETTREE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileWrite.h"
#include "FontAtlas.h"
#include "HistoryWriter.h"
#include "Mp3Fixture.h"
#include "PlayWorldWriter.h"
#include "RiderWriter.h"
#include "ScreenPictureWriter.h"
#include "WavWriter.h"

// Recorded pedalling for the demonstrations: the feet in turn, each step
// held two frames, the wheel a little to the right; frames long.
inline std::string PedalHistory(int frames)
{
    std::vector<qxt_HisRecord> records;
    for (int i = 0; i < frames / 4; i++) {
        records.push_back({200, 1, 0, 0, 140, 0, 1});
        records.push_back({0, 0, 200, 1, 140, 0, 1});
    }
    return qxt_HisBytes(records);
}

// The screen pictures of the front-end screens and the ranking: path, last
// frame and skins, each long enough for the frames its screen plays.
struct Picture {
    const char* path;
    int lastFrame;
    int skins;
};
inline const Picture kPictures[] = {
    {"gl/title/logo.qx3", 20, 0},
    {"gl/title/title_back.qx3", 40, 0},
    {"gl/title/title_vantrel.qx3", 40, 0},
    {"gl/title/insert_coin.qx3", 10, 0},
    {"gl/title/push_start.qx3", 10, 0},
    {"gl/title/sub/sub_obrend.qx3", 8, 0},
    {"gl/title/sub/sub_marisk.qx3", 8, 0},
    {"gl/title/sub/sub_pimla.qx3", 8, 0},
    {"gl/title/sub/sub_tovik.qx3", 8, 0},
    {"gl/visual/howtoplay/kick_ani.qx3", 150, 0},
    {"gl/visual/howtoplay/word_ani.qx3", 150, 0},
    {"gl/visual/intro/stage1/intro01.qx3", 200, 3},
    {"gl/visual/intro/stage2/intro02.qx3", 200, 3},
    {"gl/visual/ending/ending.qx3", 30, 0},
    {"gl/visual/result/result1/result1.qx3", 30, 2},
    {"gl/visual/result/result1/resultx.qx3", 5, 0},
    {"gl/visual/result/result2/result2.qx3", 110, 8},
    {"gl/select/select_tarrow.qx3", 60, 0},
    {"gl/select/select_barrow.qx3", 70, 0},
    {"gl/select/select_pedallr.qx3", 45, 0},
    {"gl/select/select_man.qx3", 270, 4},
    {"gl/select/select_girl.qx3", 270, 4},
    {"gl/select/select_black.qx3", 270, 4},
    {"gl/select/select_boy.qx3", 270, 4},
    {"gl/char/player/obrend_select.qx3", 120, 2},
    {"gl/char/player/marisk_select.qx3", 120, 2},
    {"gl/char/player/pimla_select.qx3", 120, 2},
    {"gl/char/player/tovik_select.qx3", 120, 2},
    {"gl/select/select_cman.qx3", 30, 2},
    {"gl/select/select_cgirl.qx3", 30, 2},
    {"gl/select/select_cblack.qx3", 30, 2},
    {"gl/select/select_cboy.qx3", 30, 2},
    {"gl/ranking/1st.qx3", 40, 0},
    {"gl/ranking/2nd.qx3", 40, 0},
    {"gl/ranking/3rd.qx3", 40, 0},
    {"gl/ranking/4st.qx3", 40, 0},
    {"gl/ranking/5st.qx3", 40, 0},
};

// Sound slots heard in a cycle (coin, logo, title call, select, narration,
// markers, bonus count, ranking, time over) and their files.
inline const char* const kSounds[] = {
    "sound/effect/001.wav",
    "sound/effect/002.wav",
    "sound/effect/003.wav",
    "sound/effect/004.wav",
    "sound/effect/006.wav",
    "sound/effect/007.wav",
    "sound/effect/008.wav",
    "sound/effect/010.wav",
    "sound/effect/011.wav",
    "sound/effect/012.wav",
    "sound/effect/013.wav",
    "sound/effect/015.wav",
    "sound/effect/120.wav",
    "sound/narration/01.wav",
    "sound/narration/05.wav",
    "sound/narration/15.wav",
};

// The music clips of the title, how-to-play, select, intro, results, the
// three stage tracks and the ending: short, so they end and loop.
inline const char* const kMusic[] = {
    "show/title.mp3",
    "show/howto.mp3",
    "show/select.mp3",
    "show/intro.mp3",
    "show/stageclear.mp3",
    "show/bgmrockmix01.mp3",
    "show/bgmrockmix02.mp3",
    "show/bgmrockmix03.mp3",
    "show/ending.mp3",
};

// The small asset tree: the three maps with their option layers, the
// rider's models, the fonts, the screen pictures, some sounds and the music
// clips, and both recorded runs.
inline void WriteSmallAssetTree()
{
    qxt_WritePlayWorld();
    qxt_WriteRiderModels();
    qxt_WriteFile("gl/fonts/ascii.tga", qxt_MakeFontAtlasTGA(256, 256, 16, 16));
    qxt_WriteFile("gl/fonts/ascii27.tga", qxt_MakeFontAtlasTGA(256, 256, 10, 8));
    qxt_WriteFile("gl/fonts/num57.tga", qxt_MakeFontAtlasTGA(256, 256, 4, 3));
    qxt_WriteFile("gl/fonts/digit.tga", qxt_MakeFontAtlasTGA(128, 64, 8, 2));
    for (const Picture& p : kPictures) ASSERT_TRUE(qxt_WriteScreenPicture(p.path, p.lastFrame, p.skins)) << p.path;
    const std::string tone = qxt_Wav16(qxt_ToneSamples(2205, 1, 440.0, 22050, 8000), 1, 22050);
    for (const char* path : kSounds) ASSERT_TRUE(qxt_WriteFile(path, tone)) << path;
    const std::vector<int16_t> clip = qxt_ToneSamples(22050 / 4, 2, 330.0, 22050, 8000);
    for (const char* path : kMusic) ASSERT_TRUE(qxt_WriteMp3(path, clip, 2, 22050)) << path;
    qxt_WriteFile("history/howtogame.his", PedalHistory(2400));
    qxt_WriteFile("history/demogame.his", PedalHistory(2400));
}

#endif
