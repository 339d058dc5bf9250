// Tests of the engine start-up and the boot sequence, run frame by frame
// through the program's own frame tick: the loading screen, the power-on
// steering calibration against the board's simulated wheel and what it
// saves, the system check's lines and timing, the warning, the reset frame,
// the game frame with TEST and the lamps, and the two saves at close.
#include "BootFixture.h"

#include "FeedbackQuads.h"
#include "FontAtlas.h"
#include "ImageWriters.h"
#include "MessageCapture.h"
#include "Mp3Fixture.h"
#include "WavWriter.h"

#include "Dashen.h"
#include "Lumeth.h"
#include "MusicClip.h"
#include "SoundClip.h"
#include "SoundTable.h"

#include "QXEffDraw25D.h"
#include "QXEffFade.h"
#include "QXFont.h"
#include "QXFontEx.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A settings file of defaults with the given calibration.
std::string ConfigWithCalibration(const uint8_t calibration[5])
{
    CGameConfig defaults;   // nothing to load in a fresh directory
    std::memcpy(defaults.GetCalibration(), calibration, 5);
    defaults.Save();
    std::string cfg;
    qxt_ReadFile("x.cfg", cfg);
    return cfg;
}

// The calibration bytes of a settings file.
std::vector<int> CalibrationOf(const std::string& cfg)
{
    std::vector<int> v;
    for (size_t i = CONFIG_OFFSET_CALIBRATION; i < CONFIG_OFFSET_CALIBRATION + 5 && i < cfg.size(); i++)
        v.push_back(static_cast<uint8_t>(cfg[i]));
    return v;
}

// A path of the game's tables ("sound\\x.wav") as a file of the working directory.
std::string OnDisk(const char* path)
{
    std::string s(path);
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

}   // namespace

// ---- engine start-up -----------------------------------------------------------

TEST_F(BootTest, StartUpMakesTheEngineObjectsAndTheTestModeAndShutdownDeletesThem)
{
    WriteFile("gl/fonts/ascii.tga", qxt_MakeFontAtlasTGA(256, 256, 16, 16));
    ASSERT_TRUE(Boot());
    ASSERT_NE(g_pTextureData, nullptr);
    ASSERT_NE(g_pFont, nullptr);
    ASSERT_NE(g_pFade, nullptr);
    ASSERT_NE(g_pDraw25D, nullptr);
    ASSERT_NE(g_pTestMode, nullptr);
    // The texture fonts with their cell lists; the counts are passed as
    // given, not the lists' lengths.
    for (CQXFontEx* f : {g_pFontText, g_pFontNum, g_pFontDigit}) ASSERT_NE(f, nullptr);
    EXPECT_EQ(g_pFontText->m_sCharNum, 81);
    EXPECT_STREQ(g_pFontText->m_pCharList,
                 "abcdefghijklmnopqrstuvwxyz'!?\"ABCDEFGHIJKLMNOPQRSTUVWXYZ$+~/0123456789.,#%()=");
    EXPECT_EQ(g_pFontText->m_pGrid->x, 10);
    EXPECT_EQ(g_pFontText->m_pGrid->y, 8);
    EXPECT_EQ(g_pFontText->m_pUseSize->x, 250);
    EXPECT_EQ(g_pFontNum->m_sCharNum, 11);
    EXPECT_STREQ(g_pFontNum->m_pCharList, "0123456789");
    EXPECT_EQ(g_pFontNum->m_cOutLine, 1);
    EXPECT_EQ(g_pFontNum->m_pUseSize->y, 201);
    EXPECT_EQ(g_pFontDigit->m_pTextureSize->x, 128);
    EXPECT_EQ(g_pFontDigit->m_pTextureSize->y, 64);
    EXPECT_EQ(g_pFontDigit->m_cOutLine, 0);
    // The power-on calibration starts from its reset.
    EXPECT_EQ(g_pTestMode->m_nSteerPhase, 0u);
    EXPECT_EQ(g_pTestMode->m_bySteerCentre, 0x80);
    EXPECT_EQ(g_nBootState, static_cast<uint32_t>(BOOT_LOADING));

    qxp_DestroyWindow(g_hWnd);
    EXPECT_EQ(g_pTestMode, nullptr);
    EXPECT_EQ(g_pFont, nullptr);
    EXPECT_EQ(g_pFontText, nullptr);
    EXPECT_EQ(g_pFontNum, nullptr);
    EXPECT_EQ(g_pFontDigit, nullptr);
    EXPECT_EQ(g_pFade, nullptr);
    EXPECT_EQ(g_pDraw25D, nullptr);
    EXPECT_EQ(g_pTextureData, nullptr);
}

TEST_F(BootTest, GridTextKeepsPercentSignsAsText)
{
    ASSERT_TRUE(Boot());
    qxt_BeginFeedback();
    EXPECT_EQ(DrawGridText(100, 200, "50% %s %n", 0, 20), 1);
    const std::vector<qxt_GridText> lines = qxt_GridTexts(qxt_EndFeedback());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "50% %s %n");
    EXPECT_EQ(lines[0].x, 100);
    EXPECT_EQ(lines[0].y, 200);
    EXPECT_EQ(lines[0].size, 20);
}

TEST_F(BootTest, GridTextAlignsByItsFormat)
{
    // "ABC" at glyph size 25 is 62 pixels wide (the font's widths of A, B
    // and C are 13, 11 and 11 of its nominal 16).
    ASSERT_TRUE(Boot());
    const int left[3] = {320, 320 - 31, 320 - 62};
    for (int format = 0; format < 3; format++) {
        qxt_BeginFeedback();
        DrawGridText(320, 100, "ABC", format, 25);
        const std::vector<qxt_GridText> lines = qxt_GridTexts(qxt_EndFeedback());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text, "ABC");
        EXPECT_EQ(lines[0].size, 25);
        EXPECT_EQ(lines[0].x, left[format]) << "format " << format;
    }
}

// ---- loading and the power-on calibration -----------------------------------------

TEST_F(BootTest, LoadingScreenComesFirstThenTheCalibration)
{
    ASSERT_TRUE(Boot());
    const std::vector<qxt_GridText> lines = CaptureFrame();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "NOW LOADING");
    EXPECT_EQ(lines[0].y, 240);
    EXPECT_EQ(lines[0].size, 25);
    EXPECT_NEAR(lines[0].x + 107, 320, 1.0);   // centred on 320 (214 pixels wide)
    EXPECT_EQ(g_nBootState, static_cast<uint32_t>(BOOT_STEERING_INIT));
    EXPECT_TRUE(Config().empty());   // nothing saved yet
}

TEST_F(BootTest, PowerOnCalibrationFindsTheWheelsEndsKeepsTheBrakeAndSaves)
{
    const uint8_t stored[5] = {0x30, 0x70, 0xB0, 0x11, 0xEE};
    const std::string before = ConfigWithCalibration(stored);
    ASSERT_EQ(before.size(), 1153u);
    ASSERT_TRUE(Boot());
    Frame();   // loading
    ASSERT_EQ(g_nBootState, static_cast<uint32_t>(BOOT_STEERING_INIT));

    // Pushed left 301 frames, right 301, left 301, back towards the centre,
    // let go 301 frames.
    const int frames = RunUntil(BOOT_SYSTEM_CHECK, 3000);
    EXPECT_GT(frames, 4 * 301);
    EXPECT_LE(frames, 5 * 301);
    // A command every frame but those of the let-go phase, which sends
    // only its closing 0.
    const std::vector<SarrikOutput_t> motor = Outputs(SARRIK_OUT_STEERING);
    ASSERT_EQ(motor.size(), static_cast<size_t>(frames - 300));
    for (size_t i = 0; i < 301; i++) ASSERT_EQ(motor[i].value, 15) << i;
    for (size_t i = 301; i < 602; i++) ASSERT_EQ(motor[i].value, 14) << i;
    for (size_t i = 602; i < 903; i++) ASSERT_EQ(motor[i].value, 15) << i;
    for (size_t i = 903; i < motor.size() - 2; i++) ASSERT_EQ(motor[i].value, 14) << i;
    EXPECT_EQ(motor[motor.size() - 2].value, 0);   // centred
    EXPECT_EQ(motor.back().value, 0);              // the end of the let-go phase
    EXPECT_EQ(motor.back().update, static_cast<uint32_t>(frames + 1));

    // The simulated wheel's ends; the brake as the file had it.
    const std::string cfg = Config();
    ASSERT_EQ(cfg.size(), 1153u);
    EXPECT_EQ(CalibrationOf(cfg), (std::vector<int>{0x18, 0x80, 0xE8, 0x11, 0xEE}));
    EXPECT_EQ(cfg.substr(0, 44), before.substr(0, 44));
    EXPECT_EQ(cfg.substr(49), before.substr(49));
    EXPECT_EQ(g_pConfig->GetCalibration()->steerLeft, 0x18);
}

TEST_F(BootTest, ClosingDuringThePowerOnCalibrationKeepsTheStoredCalibration)
{
    // The readings of a calibration cut short are half measured; the file
    // keeps the last complete ones.
    const uint8_t stored[5] = {0x30, 0x70, 0xB0, 0x11, 0xEE};
    ConfigWithCalibration(stored);
    ASSERT_TRUE(Boot());
    for (int i = 0; i < 700; i++) Frame();   // the right end is measured, the left not yet
    ASSERT_EQ(g_nBootState, static_cast<uint32_t>(BOOT_STEERING_INIT));
    ASSERT_EQ(g_pTestMode->m_bySteerRight, 0xE8);
    EXPECT_EQ(CloseCountingSaves(), 2);
    EXPECT_EQ(CalibrationOf(Config()), (std::vector<int>{0x30, 0x70, 0xB0, 0x11, 0xEE}));
}

// ---- the system check ---------------------------------------------------------------

TEST_F(BootTest, SystemCheckShowsItsLinesStepByStepWithTheOpenResults)
{
    ASSERT_TRUE(Boot());
    g_nBootState = BOOT_SYSTEM_CHECK;
    g_bComOk = 0;
    g_nMixerOk = 1;
    g_nSoundResult = -5;
    g_nMusicResult = 0;
    g_nIoOk = 0;
    g_bDisplayOk = 1;

    // Lines shown once step n is reached: one a step, none for step 7,
    // all 19 from step 20 on.
    const auto shown = [](int n) -> size_t { return n <= 6 ? n : n == 7 ? 6
                                                             : n <= 20  ? n - 1
                                                                        : 19; };
    qxt_BeginFeedback();
    Frame();   // the first frame (5016) starts the first step: an empty screen
    EXPECT_TRUE(qxt_GridTexts(qxt_EndFeedback()).empty());

    // Frames exactly at the step boundaries: 30 ms apart up to step 11,
    // then 100 ms, with a frame halfway through each long step. A frame
    // draws what the steps so far show, then counts on.
    uint32_t t = m_now;
    std::vector<qxt_GridText> lines;
    for (int step = 1; step <= 31; step++) {
        const uint32_t length = step <= 11 ? 30 : 100;
        if (length == 100) {
            qxt_BeginFeedback(1 << 18);
            FrameAt(t + 50);
            EXPECT_EQ(qxt_GridTexts(qxt_EndFeedback()).size(), shown(step - 1)) << "within step " << step - 1;
        }
        t += length;
        qxt_BeginFeedback(1 << 18);
        FrameAt(t);
        lines = qxt_GridTexts(qxt_EndFeedback());
        EXPECT_EQ(lines.size(), shown(step - 1)) << "reaching step " << step;
        const uint32_t state = step <= 30 ? BOOT_SYSTEM_CHECK : BOOT_WARNING;
        ASSERT_EQ(g_nBootState, state) << "reaching step " << step;
    }
    // A first frame at 5016 ends the screen at 7346.
    EXPECT_EQ(t, 5016u + 2330u);
    EXPECT_EQ(lines.size(), 19u);
    // The full screen.
    struct Line {
        const char* text;
        float x, y;
    };
    const Line expected[] = {{"CORE SYSTEM", 10, 375}, {"CO:", 50, 350}, {"MIXER:", 50, 325}, {"SOUND:", 50, 300}, {"MPEG:", 50, 275}, {"HARDWARE", 330, 375}, {"RAM TEST:", 370, 350}, {"I/O PORT:", 370, 325}, {"SCREEN:", 370, 300}, {"SYSTEM RESULT:", 10, 0}, {"FALSE", 200, 350}, {"OK", 200, 325}, {"FALSE", 200, 300}, {"OK", 200, 275}, {"OK", 520, 350}, {"FALSE", 520, 325}, {"OK", 520, 300}, {"OK", 220, 0}};
    ASSERT_EQ(lines.size(), 1u + sizeof(expected) / sizeof(expected[0]));
    EXPECT_EQ(lines[0].text, "INITIALIZE");
    EXPECT_EQ(lines[0].size, 25);
    EXPECT_EQ(lines[0].y, 440);
    for (size_t i = 0; i < sizeof(expected) / sizeof(expected[0]); i++) {
        EXPECT_EQ(lines[i + 1].text, expected[i].text) << i;
        EXPECT_EQ(lines[i + 1].x, expected[i].x) << expected[i].text;
        EXPECT_EQ(lines[i + 1].y, expected[i].y) << expected[i].text;
        EXPECT_EQ(lines[i + 1].size, 20) << expected[i].text;
    }
}

TEST_F(BootTest, SystemCheckAtSixteenMillisecondFramesEndsAfterItsThirtyOneSteps)
{
    ASSERT_TRUE(Boot());
    g_nBootState = BOOT_SYSTEM_CHECK;
    // Steps 1 to 11 take two frames each (32 ms), steps 12 to 31 seven
    // (112 ms): the warning follows after 1 + 22 + 140 frames.
    EXPECT_EQ(RunUntil(BOOT_WARNING, 1000), 163);
}

TEST_F(BootTest, TestDuringTheBootScreensIsIgnored)
{
    ASSERT_TRUE(Boot());
    g_nBootState = BOOT_SYSTEM_CHECK;
    std::vector<SarrikInput_t> inputs;
    for (int i = 0; i < 400; i++) {
        SarrikInput_t in;
        in.buttons = (i % 2) ? SARRIK_KEY_TEST : 0;   // TEST goes down every other frame
        inputs.push_back(in);
    }
    qxp_SarrikRunScript(inputs);
    for (int i = 0; i < 400; i++) {
        Frame();
        ASSERT_NE(g_nBootState, static_cast<uint32_t>(BOOT_TEST_MODE)) << "frame " << i;
    }
    EXPECT_EQ(g_nBootState, static_cast<uint32_t>(BOOT_WARNING));
}

// ---- the warning ---------------------------------------------------------------------

TEST_F(BootTest, WarningShowsItsPictureForFiveSeconds)
{
    const std::string white(4 * 4 * 3, '\xff');
    WriteFile("gl/warning.tga", qxt_MakeTGA(4, 4, 24, white));
    ASSERT_TRUE(Boot());
    g_nBootState = BOOT_WARNING;
    qxt_BeginFeedback();
    Frame();   // at 5016: the start
    bool ok = false;
    const std::vector<qxt_Quad> quads = qxt_FeedbackQuads(qxt_EndFeedback(), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(quads.size(), 1u);   // the picture over the whole screen
    float x0 = 640, x1 = 0, y0 = 480, y1 = 0;
    for (const qxt_FeedbackVertex& v : quads[0].v) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    EXPECT_EQ(x0, 0);
    EXPECT_EQ(x1, 640);
    EXPECT_EQ(y0, 0);
    EXPECT_EQ(y1, 480);

    // 5000 ms after the start: the frame at 10016 ends it.
    for (int i = 0; i < 311; i++) Frame();   // up to 10000
    ASSERT_EQ(g_nBootState, static_cast<uint32_t>(BOOT_WARNING));
    Frame();   // 10000: 4984 ms
    EXPECT_EQ(g_nBootState, static_cast<uint32_t>(BOOT_WARNING));
    Frame();   // 10016
    EXPECT_EQ(g_nBootState, static_cast<uint32_t>(BOOT_RESET));
}

TEST_F(BootTest, StartEndsTheWarningInTheFrameItWentDown)
{
    MessageCapture messages;   // no picture in this directory: the loader says so
    ASSERT_TRUE(Boot());
    g_nBootState = BOOT_WARNING;
    std::vector<uint8_t> held(20, 0);
    held[10] = SARRIK_KEY_TEST;   // ignored
    held[14] = SARRIK_KEY_START;
    qxp_SarrikRunScript(Buttons(held));
    for (int i = 0; i < 14; i++) Frame();
    ASSERT_EQ(g_nBootState, static_cast<uint32_t>(BOOT_WARNING));
    Frame();
    EXPECT_EQ(g_nBootState, static_cast<uint32_t>(BOOT_RESET));
    EXPECT_FALSE(messages.Texts().empty());
}

// ---- reset, game frame, test mode ----------------------------------------------------

TEST_F(BootTest, ResetFrameDrawsNothingAndClearsTheCredits)
{
    ASSERT_TRUE(Boot());
    g_nBootState = BOOT_RESET;
    g_nCredits = 7;
    const size_t lampsBefore = Outputs(SARRIK_OUT_LAMPS).size();
    qxt_BeginFeedback();
    Frame();
    EXPECT_TRUE(qxt_EndFeedback().empty());
    EXPECT_EQ(g_nCredits, 0);
    EXPECT_EQ(g_nBootState, static_cast<uint32_t>(BOOT_GAME));
    EXPECT_EQ(Outputs(SARRIK_OUT_LAMPS).size(), lampsBefore);   // not a game frame
}

TEST_F(BootTest, GameFramesSendTheLampsAndTestEntersTheTestModeInTheNextFrame)
{
    ASSERT_TRUE(Boot());
    g_nBootState = BOOT_RESET;
    std::vector<uint8_t> held(8, 0);
    held[5] = SARRIK_KEY_TEST;
    qxp_SarrikRunScript(Buttons(held));
    Frame();   // reset
    for (int i = 1; i < 5; i++) {
        Frame();
        EXPECT_EQ(g_nBootState, static_cast<uint32_t>(BOOT_GAME));
        EXPECT_EQ(Outputs(SARRIK_OUT_LAMPS).size(), static_cast<size_t>(i)) << "one lamp state per game frame";
    }
    EXPECT_TRUE(Outputs(SARRIK_OUT_INITIALIZE).empty());
    Frame();   // TEST went down: still a game frame, the lamps sent last
    EXPECT_EQ(g_nBootState, static_cast<uint32_t>(BOOT_TEST_MODE));
    const std::vector<SarrikOutput_t>& log = qxp_SarrikOutputLog();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2].kind, SARRIK_OUT_INITIALIZE);
    EXPECT_EQ(log.back().kind, SARRIK_OUT_LAMPS);
    EXPECT_EQ(Outputs(SARRIK_OUT_LAMPS).size(), 5u);

    const std::vector<qxt_GridText> lines = CaptureFrame();
    EXPECT_NE(qxt_FindGridText(lines, "MAIN MENU"), nullptr);
    EXPECT_NE(qxt_FindGridText(lines, "VER:A+"), nullptr);
    EXPECT_EQ(Outputs(SARRIK_OUT_LAMPS).size(), 5u);   // none from the test mode
}

TEST_F(BootTest, TestStopsTheMusicAndEverySound)
{
    // Two looping sounds and a music clip on disk before the start-up loads them.
    std::vector<int16_t> samples(11025 * 4);
    for (size_t i = 0; i < samples.size(); i++) samples[i] = static_cast<int16_t>(400 + i % 600);
    const unsigned slots[2] = {14, 448};
    const int clip = 7;
    for (unsigned slot : slots) WriteFile(OnDisk(g_SoundTable[slot].pszPath), qxt_Wav16(samples, 1, 11025));
    ASSERT_TRUE(qxt_WriteMp3("tone.mp3", qxt_ToneSamples(22050, 2, 440.0, 22050, 3000), 2, 22050));
    WriteFile(OnDisk(g_MusicTable[clip].pPath), ReadFile("tone.mp3"));
    ASSERT_TRUE(Boot());
    for (unsigned slot : slots) ASSERT_NE(g_SoundTable[slot].pClip, nullptr);
    ASSERT_NE(g_MusicTable[clip].pClip, nullptr);

    g_nBootState = BOOT_GAME;
    g_pGameFlow->m_nAttractState = ATTRACT_LOGO;
    for (unsigned slot : slots) g_pSound->playSound(slot, 1);
    g_pMusic->play(clip);
    qxp_SarrikRunScript(Buttons({0, SARRIK_KEY_TEST, 0}));
    Frame();   // a game frame without TEST: everything plays on
    ASSERT_EQ(g_nBootState, static_cast<uint32_t>(BOOT_GAME));
    for (unsigned slot : slots) EXPECT_EQ(g_pSound->isPlaySound(slot), 1) << "slot " << slot;
    EXPECT_TRUE(g_MusicTable[clip].pClip->m_bRunning);
    Frame();   // TEST went down
    ASSERT_EQ(g_nBootState, static_cast<uint32_t>(BOOT_TEST_MODE));
    for (unsigned slot : slots) EXPECT_EQ(g_pSound->isPlaySound(slot), 0) << "slot " << slot;
    EXPECT_FALSE(g_MusicTable[clip].pClip->m_bRunning);
}

TEST_F(BootTest, EnteringTheTestModeTakesTheSettingsAsTheyAreNow)
{
    ASSERT_TRUE(Boot());
    g_nBootState = BOOT_GAME;
    g_pConfig->GetSettings()->totalCoins = 42;
    g_pConfig->GetCalibration()->brakeFull = 0xC0;
    Press(SARRIK_KEY_TEST);
    ASSERT_EQ(g_nBootState, static_cast<uint32_t>(BOOT_TEST_MODE));
    EXPECT_EQ(g_pTestMode->m_Stored.totalCoins, 42u);
    EXPECT_EQ(g_pTestMode->m_Edit.totalCoins, 42u);
    EXPECT_EQ(g_pTestMode->m_byBrakeFull, 0xC0);
}

TEST_F(BootTest, GameModeLeavesTheTestModeThroughTheResetFrame)
{
    ASSERT_TRUE(Boot());
    EnterTestMode();
    Press(SARRIK_KEY_LSELECT);   // from I/O CHECK back round to GAME MODE
    ASSERT_EQ(g_pTestMode->m_nCursor, 10);
    g_nCredits = 3;
    qxp_SarrikRunScript(Buttons({SARRIK_KEY_START, 0, 0}));
    Frame();
    EXPECT_EQ(g_nBootState, static_cast<uint32_t>(BOOT_RESET));
    EXPECT_EQ(Config().size(), 1153u);   // GAME MODE saved the settings
    qxt_BeginFeedback();
    Frame();
    EXPECT_TRUE(qxt_EndFeedback().empty());
    EXPECT_EQ(g_nBootState, static_cast<uint32_t>(BOOT_GAME));
    EXPECT_EQ(g_nCredits, 0);
    Frame();
    EXPECT_EQ(g_nBootState, static_cast<uint32_t>(BOOT_GAME));
    // The next visit starts where this one ended.
    Press(SARRIK_KEY_TEST);
    EXPECT_EQ(g_pTestMode->m_nState, static_cast<uint32_t>(TEST_MAIN_MENU));
    EXPECT_EQ(g_pTestMode->m_nCursor, 10);
}

// ---- shutdown -----------------------------------------------------------------------

TEST_F(BootTest, ClosingSavesTheSettingsTwice)
{
    ASSERT_TRUE(Boot());
    g_nBootState = BOOT_GAME;
    Frame();
    EXPECT_EQ(CloseCountingSaves(), 2);
    EXPECT_EQ(Config().size(), 1153u);
}
