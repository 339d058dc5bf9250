// Tests of the operator test mode run frame by frame in the boot sequence:
// the main menu and its cursor, each page's texts and values, the edits of
// the two settings copies with SAVE AND EXIT and EXIT, the lamp and
// vibration tests on the board's output log, the mixer's wave volume, and
// what GAME MODE and the shutdown store into "x.cfg".
#include "BootFixture.h"

#include "FeedbackQuads.h"
#include "ImageWriters.h"

#include "Mirolt.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Helpers for driving the test mode by key presses and reading the result back. A test enters
// through BootToTestMode, or calls Boot and EnterTestMode itself when it must change the settings
// in between. It then works through Pick, checks drawn lines with ExpectText, and reads the state,
// cursor and copies directly from g_pTestMode.
class TestModeTest : public BootTest {
protected:
    // Starts the program straight in the test mode's main menu.
    bool BootToTestMode()
    {
        if (!Boot()) return false;
        EnterTestMode();
        return true;
    }

    // Moves the cursor with RIGHT SELECT until it is on item.
    void MoveTo(int item)
    {
        // Only RIGHT SELECT is used, so an earlier item is reached by going round the end: from 5
        // to 1 on a seven-item page the cursor passes 6 and 0. Twenty presses cover more than a
        // full lap of the longest menu (11 items), and the cap turns a stuck cursor into a failure
        // instead of an endless loop.
        for (int i = 0; i < 20 && g_pTestMode->m_nCursor != item; i++) Press(SARRIK_KEY_RSELECT);
        ASSERT_EQ(g_pTestMode->m_nCursor, item);
    }

    // Moves to item and presses START on it.
    void Pick(int item)
    {
        // When the cursor is already on item, MoveTo presses nothing and START acts at once. Tests
        // use this to reopen the page they have just left.
        MoveTo(item);
        Press(SARRIK_KEY_START);
    }

    // The line drawn at (x, y) in the frame, null when none.
    static const qxt_GridText* At(const std::vector<qxt_GridText>& lines, int x, int y)
    {
        // The position must match exactly and the first match wins. The result points into the
        // caller's vector, so it is valid only until that vector is assigned again.
        for (const qxt_GridText& l : lines)
            if (l.x == x && l.y == y) return &l;
        return nullptr;
    }

    // Expects the text at (x, y) in a colour.
    static void ExpectText(const std::vector<qxt_GridText>& lines, int x, int y, const std::string& text, float r,
                           float g, float b)
    {
        const qxt_GridText* l = At(lines, x, y);
        // Stops before the dereferences below when nothing is drawn there, and names the wanted
        // text in the message.
        ASSERT_NE(l, nullptr) << "nothing at " << x << ", " << y << " (wanted " << text << ")";
        EXPECT_EQ(l->text, text) << "at " << x << ", " << y;
        // Exact float comparison works because the colours used are made of 0 and 1 only: white
        // 1,1,1, red 1,0,0 and yellow 1,1,0.
        EXPECT_EQ(l->r, r) << text;
        EXPECT_EQ(l->g, g) << text;
        EXPECT_EQ(l->b, b) << text;
    }

    static uint32_t WaveVolume()
    {
        uint32_t v = 0;
        g_pMixer->getWaveVolume(v);
        return v;
    }
};

}   // namespace

// ---- the main menu -------------------------------------------------------------

TEST_F(TestModeTest, MainMenuDrawsItsLinesWithTheCursorLineInRed)
{
    ASSERT_TRUE(BootToTestMode());
    const std::vector<qxt_GridText> lines = CaptureFrame();
    const char* items[] = {"I/O CHECK", "LAMP CHECK", "SCREEN CHECK", "COLOR CHECK",
                           "SOUND OPTIONS", "GAME OPTIONS", "COIN OPTIONS", "CALIBRATION",
                           "BOOKKEEPING", "ALL FACTORY SETTINGS", "GAME MODE"};
    // The title, 11 items and two hint lines make 14. The items therefore sit at indices 1 to 11,
    // and the version comes last.
    ASSERT_EQ(lines.size(), 15u);   // 14 menu lines and the version
    EXPECT_EQ(lines[0].text, "MAIN MENU");
    EXPECT_EQ(lines[0].y, 440);
    EXPECT_EQ(lines[0].size, 25);
    for (int i = 0; i < 11; i++) {
        EXPECT_EQ(lines[1 + i].text, items[i]);
        // Rows go down in steps of 25: item 0 at 375, item 10 at 125.
        EXPECT_EQ(lines[1 + i].y, 375 - 25 * i) << items[i];
        // Red and white both have a red part of 1, so the green part is what tells the cursor line
        // from the others.
        EXPECT_EQ(lines[1 + i].g, i == 0 ? 0.0f : 1.0f) << items[i] << ": red only under the cursor";
        EXPECT_EQ(lines[1 + i].r, 1.0f);
    }
    ExpectText(lines, 0, 50, "PRESS LEFT/RIGHT=SELECT ITEM", 1, 1, 1);
    ExpectText(lines, 0, 25, "PRESS START BUTTON=DO CHECK", 1, 1, 1);
    EXPECT_EQ(lines.back().text, "VER:A+");
    EXPECT_EQ(lines.back().y, 0);
    // The bound works out to 640 - 50 = 590, so the version has to start left of that.
    EXPECT_LT(lines.back().x, 640 - 5 * 20 / 2);   // ends at the right edge
}

TEST_F(TestModeTest, CursorWrapsAroundTheItems)
{
    ASSERT_TRUE(BootToTestMode());
    // The cursor starts on item 0, so one step left has to land on the last item, 10, and the step
    // right below brings it back to 0.
    Press(SARRIK_KEY_LSELECT);
    EXPECT_EQ(g_pTestMode->m_nCursor, 10);
    std::vector<qxt_GridText> lines = CaptureFrame();
    const qxt_GridText* mode = qxt_FindGridText(lines, "GAME MODE");
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->g, 0.0f);
    Press(SARRIK_KEY_RSELECT);
    EXPECT_EQ(g_pTestMode->m_nCursor, 0);
}

// ---- the check pages -----------------------------------------------------------

TEST_F(TestModeTest, IoCheckShowsTheBoardsReadings)
{
    ASSERT_TRUE(BootToTestMode());
    Pick(0);
    ASSERT_EQ(g_pTestMode->m_nState, static_cast<uint32_t>(TEST_IO_CHECK));
    SarrikInput_t in;
    // Two keys are held in one reading, so the page has to test each bit by itself: these two rows
    // must say ON while LEFT SELECT and TEST stay OFF.
    in.buttons = SARRIK_KEY_SERVICE | SARRIK_KEY_RSELECT;
    in.handle = 200;
    in.brake = 77;
    // The two end values are drawn as two-digit lower-case hex (0xAB as 0xab), while handle and
    // brake are drawn in decimal.
    in.lEnd = 0x12;
    in.rEnd = 0xAB;
    // Given twice, so that the reading still holds in the frame captured after the plain Frame().
    qxp_SarrikRunScript({in, in});
    Frame();
    const std::vector<qxt_GridText> lines = CaptureFrame();
    EXPECT_NE(qxt_FindGridText(lines, "I/O CHECK"), nullptr);
    ExpectText(lines, 100, 375, "ACCELERATOR", 1, 1, 1);
    ExpectText(lines, 100, 350, "STEERING WHEEL", 1, 1, 1);
    ExpectText(lines, 100, 125, "TEST", 1, 1, 1);
    ExpectText(lines, 0, 25, "PRESS START BUTTON=EXIT", 1, 1, 1);
    ExpectText(lines, 320, 375, "LEFT:0x12", 1, 1, 1);
    ExpectText(lines, 455, 375, "RIGHT:0xab", 1, 1, 1);
    ExpectText(lines, 520, 350, "200", 1, 1, 1);
    ExpectText(lines, 520, 310, "77", 1, 1, 1);
    ExpectText(lines, 480, 225, "OFF", 1, 1, 1);   // LEFT SELECT
    ExpectText(lines, 480, 200, "ON", 1, 1, 1);    // RIGHT SELECT held
    ExpectText(lines, 480, 150, "ON", 1, 1, 1);    // SERVICE held
    ExpectText(lines, 480, 125, "OFF", 1, 1, 1);   // TEST
    Press(SARRIK_KEY_START);
    EXPECT_EQ(g_pTestMode->m_nState, static_cast<uint32_t>(TEST_MAIN_MENU));
    EXPECT_EQ(g_pTestMode->m_nCursor, 0);
}

TEST_F(TestModeTest, ScreenAndColourChecksShowTheirPictureAndGoBackToTheirItem)
{
    // Four pixels of three bytes, all 0x80. The files are written before the boot so that they
    // exist whenever the program loads them.
    const std::string grey(2 * 2 * 3, '\x80');
    WriteFile("gl/screen.tga", qxt_MakeTGA(2, 2, 24, grey));
    WriteFile("gl/rgb.tga", qxt_MakeTGA(2, 2, 24, grey));
    ASSERT_TRUE(BootToTestMode());
    const struct {
        int item;
        const char* caption;
    } pages[] = {{2, "SCREEN CHECK"}, {3, "COLOR CHECK"}};
    for (const auto& page : pages) {
        Pick(page.item);
        // The feedback is recorded by hand here, not with CaptureFrame, because both the texts and
        // the quads of the same frame are needed.
        qxt_BeginFeedback(1 << 18);
        Frame();
        const std::vector<qxt_FeedbackItem> items = qxt_EndFeedback();
        const std::vector<qxt_GridText> lines = qxt_GridTexts(items);
        ASSERT_EQ(lines.size(), 3u) << page.caption;
        EXPECT_EQ(lines[0].text, page.caption);
        ExpectText(lines, 0, 25, "PRESS START BUTTON=EXIT", 1, 1, 1);   // no cursor line
        // The first quad is the picture over the whole screen, in white.
        const std::vector<qxt_Quad> quads = qxt_FeedbackQuads(items);
        ASSERT_FALSE(quads.empty());
        float x1 = 0, y1 = 0;
        for (const qxt_FeedbackVertex& v : quads[0].v) {
            // Takes the largest x and y over the quad's corners; reaching 640 and 480 shows that
            // the picture extends to the far edges of the screen.
            x1 = std::max(x1, v.x);
            y1 = std::max(y1, v.y);
        }
        EXPECT_EQ(x1, 640);
        EXPECT_EQ(y1, 480);
        EXPECT_EQ(quads[0].g(), 1.0f);
        Press(SARRIK_KEY_START);
        EXPECT_EQ(g_pTestMode->m_nState, static_cast<uint32_t>(TEST_MAIN_MENU));
        // The menu comes back on the item that was picked, so the next round of the loop starts
        // from there: from 2 to 3 is one press.
        EXPECT_EQ(g_pTestMode->m_nCursor, page.item);
    }
}

// ---- the lamp check ------------------------------------------------------------

TEST_F(TestModeTest, LampCheckLightsOnlyThePickedLampUntilTheCursorMoves)
{
    ASSERT_TRUE(BootToTestMode());
    Pick(1);
    ASSERT_EQ(g_pTestMode->m_nState, static_cast<uint32_t>(TEST_LAMP_CHECK));
    MoveTo(2);   // LEFT FOOT
    // Scripted key by key so that the lamp output can be checked right after the START frame; the
    // release is left for the frame captured next.
    qxp_SarrikRunScript(Buttons({SARRIK_KEY_START, 0}));
    Frame();
    // Guards the back() calls below, which need at least one logged output.
    ASSERT_FALSE(Outputs(SARRIK_OUT_LAMP).empty());
    EXPECT_EQ(Outputs(SARRIK_OUT_LAMP).back().value, SARRIK_LAMP_LFOOT);
    std::vector<qxt_GridText> lines = CaptureFrame();
    EXPECT_EQ(Outputs(SARRIK_OUT_LAMP).back().value, SARRIK_LAMP_LFOOT);   // kept lit
    ExpectText(lines, 480, 375, "OFF", 1, 1, 1);
    ExpectText(lines, 480, 350, "OFF", 1, 1, 1);
    // LEFT FOOT is item 2, so its row is 375 - 2 * 25 = 325. The value beside it is the only one
    // ON.
    ExpectText(lines, 480, 325, "ON", 1, 1, 1);
    ExpectText(lines, 480, 300, "OFF", 1, 1, 1);
    ExpectText(lines, 480, 250, "OFF", 1, 1, 1);
    ExpectText(lines, 100, 325, "LEFT FOOT", 1, 0, 0);

    // Two back: SELECT, unlit until START.
    qxp_SarrikRunScript(Buttons({SARRIK_KEY_LSELECT, 0, SARRIK_KEY_LSELECT, 0}));
    // The four frames play press, release, press, release. The release between the presses makes
    // the second one count as a new press, so the cursor goes from 2 to 1 to 0.
    for (int i = 0; i < 4; i++) Frame();
    ASSERT_EQ(g_pTestMode->m_nCursor, 0);
    // From 0 to 1, the item whose START lights the SELECT lamp below. The move alone must leave
    // every lamp off.
    Press(SARRIK_KEY_RSELECT);
    EXPECT_EQ(Outputs(SARRIK_OUT_LAMP).back().value, 0);
    lines = CaptureFrame();
    ExpectText(lines, 480, 350, "OFF", 1, 1, 1);
    ExpectText(lines, 480, 325, "OFF", 1, 1, 1);
    Press(SARRIK_KEY_START);
    EXPECT_EQ(Outputs(SARRIK_OUT_LAMP).back().value, SARRIK_LAMP_SELECT);

    // EXIT: all off and back to the main menu on LAMP CHECK.
    Pick(5);
    EXPECT_EQ(Outputs(SARRIK_OUT_LAMP).back().value, 0);
    EXPECT_EQ(g_pTestMode->m_nState, static_cast<uint32_t>(TEST_MAIN_MENU));
    EXPECT_EQ(g_pTestMode->m_nCursor, 1);
    // The mask and the on flag are cleared along with the outputs, so nothing stays marked as lit
    // once the page is left.
    EXPECT_EQ(g_pTestMode->m_nLampMask, 0u);
    EXPECT_EQ(g_pTestMode->m_bLampOn, 0u);
}

TEST_F(TestModeTest, AllLampsLightInTurnThreeSecondsEach)
{
    ASSERT_TRUE(BootToTestMode());
    Pick(1);
    MoveTo(4);
    Press(SARRIK_KEY_START);
    // Lit from the START frame on: each lamp for the first frame strictly
    // past 3000 ms, then the next.
    std::vector<uint8_t> seen;
    // At 16 ms a frame, 187 frames make 2992 ms and 188 make 3008 ms, so each lamp lasts about 188
    // frames. The 770 frames here get past four lamps (752) into the first one again, but not as
    // far as a sixth change.
    for (int i = 0; i < 4 * 190 + 10; i++) {
        Frame();
        const uint8_t lamp = Outputs(SARRIK_OUT_LAMP).back().value;
        // Notes only changes, so the list holds the order of the lamps and not one entry per
        // frame.
        if (seen.empty() || seen.back() != lamp) seen.push_back(lamp);
    }
    EXPECT_EQ(seen, (std::vector<uint8_t>{1, 2, 4, 8, 1}));
    Press(SARRIK_KEY_START);   // off again
    EXPECT_EQ(Outputs(SARRIK_OUT_LAMP).back().value, 0);
    // The step goes back to 0 when the test is switched off, so no half-finished round is left
    // behind.
    EXPECT_EQ(g_pTestMode->m_nLampStep, 0u);
}

// ---- the option pages ----------------------------------------------------------

TEST_F(TestModeTest, EditedVolumeIsHeardAtOnceAndExitPutsTheOldVolumeBack)
{
    ASSERT_TRUE(BootToTestMode());
    // Percent is scaled to the mixer's 16-bit range, multiplying before dividing: 80 * 65535 / 100
    // = 52428. Dividing first would lose the fraction.
    ASSERT_EQ(WaveVolume(), 80u * 65535u / 100u);
    Pick(4);
    ASSERT_EQ(g_pTestMode->m_nState, static_cast<uint32_t>(TEST_SOUND_OPTIONS));
    std::vector<qxt_GridText> lines = CaptureFrame();
    ExpectText(lines, 340, 325, "ALL THE TIME", 1, 1, 1);
    ExpectText(lines, 340, 300, "80", 1, 1, 1);
    ExpectText(lines, 340, 375, "STEREO ONLY", 1, 1, 1);
    // The cursor is still on item 0; the music belongs to the volume item alone.
    EXPECT_EQ(g_pTestMode->m_bMusic, 0u);

    MoveTo(1);
    EXPECT_EQ(g_pTestMode->m_bMusic, 1u);   // the music plays while the volume is set
    for (int i = 0; i < 3; i++) Press(SARRIK_KEY_START);
    // Each START adds one, so three presses take 80 to 83, and the mixer follows before anything
    // is saved.
    EXPECT_EQ(WaveVolume(), 83u * 65535u / 100u);
    lines = CaptureFrame();
    ExpectText(lines, 340, 300, "83", 1, 1, 0);   // edited: yellow

    MoveTo(4);   // EXIT
    EXPECT_EQ(g_pTestMode->m_bMusic, 0u);
    Press(SARRIK_KEY_START);
    EXPECT_EQ(g_pTestMode->m_nState, static_cast<uint32_t>(TEST_MAIN_MENU));
    EXPECT_EQ(g_pTestMode->m_nCursor, 4);
    // EXIT has to undo the mixer as well as the edited copy, since every edit had already changed
    // the sound.
    EXPECT_EQ(WaveVolume(), 80u * 65535u / 100u);
    // The main menu cursor is still on SOUND OPTIONS, so START reopens the page. The white 80
    // shows that the edited copy matches the stored one again.
    Press(SARRIK_KEY_START);
    lines = CaptureFrame();
    ExpectText(lines, 340, 300, "80", 1, 1, 1);
}

TEST_F(TestModeTest, VolumeWrapsFromMaxToMuteAndSaveAndExitKeepsIt)
{
    ASSERT_TRUE(BootToTestMode());
    Pick(4);
    MoveTo(1);
    // Set directly to save the 19 presses from 80 to 99. The next START gives 100, which is the
    // full 65535, and the one after wraps to 0.
    g_pTestMode->m_Edit.volume = 99;
    Press(SARRIK_KEY_START);
    std::vector<qxt_GridText> lines = CaptureFrame();
    ExpectText(lines, 340, 300, "100(MAX)", 1, 1, 0);
    EXPECT_EQ(WaveVolume(), 65535u);
    Press(SARRIK_KEY_START);
    lines = CaptureFrame();
    ExpectText(lines, 340, 300, "0(MUTE)", 1, 1, 0);
    EXPECT_EQ(WaveVolume(), 0u);
    MoveTo(0);
    Press(SARRIK_KEY_START);   // attract sound: once every 4 cycles
    MoveTo(3);                 // SAVE AND EXIT
    Press(SARRIK_KEY_START);
    EXPECT_EQ(g_pTestMode->m_Stored.volume, 0u);
    EXPECT_EQ(g_pTestMode->m_Stored.attractSound, 1u);
    EXPECT_EQ(WaveVolume(), 0u);
    // The settings pass through three places: m_Edit while a page is open, m_Stored on SAVE AND
    // EXIT, and the config's own settings on GAME MODE. The saved 0 has reached only the second.
    EXPECT_EQ(g_pConfig->GetSettings()->volume, 80u);   // stored at GAME MODE only
}

TEST_F(TestModeTest, SoundFactorySettingTakesTheDefaultsAndTheirVolume)
{
    ASSERT_TRUE(BootToTestMode());
    g_pTestMode->m_Edit.volume = 10;
    g_pTestMode->m_Edit.attractSound = 2;
    Pick(4);
    Pick(2);
    EXPECT_EQ(g_pTestMode->m_Edit.volume, 80u);
    EXPECT_EQ(g_pTestMode->m_Edit.attractSound, 0u);
    // 0xCCCC is 52428, the factory volume of 80 percent as the mixer holds it.
    EXPECT_EQ(WaveVolume(), 0xCCCCu);
}

TEST_F(TestModeTest, VibrationEditedThenExitShowsTheStoredValueInWhite)
{
    ASSERT_TRUE(BootToTestMode());
    Pick(5);
    ASSERT_EQ(g_pTestMode->m_nState, static_cast<uint32_t>(TEST_GAME_OPTIONS));
    std::vector<qxt_GridText> lines = CaptureFrame();
    // Difficulty is stored from 0 but shown from 1, so the default 3 appears as 4.
    ExpectText(lines, 400, 375, "4/MEDIUM", 1, 1, 1);
    ExpectText(lines, 400, 350, "ON", 1, 1, 1);
    ExpectText(lines, 400, 325, "ENGLISH", 1, 1, 1);
    ExpectText(lines, 400, 300, "ON", 1, 1, 1);
    MoveTo(3);
    Press(SARRIK_KEY_START);
    lines = CaptureFrame();
    ExpectText(lines, 400, 300, "OFF", 1, 1, 0);
    EXPECT_FALSE(g_pTestMode->m_bVibration);   // switched off: no test
    Pick(6);                                   // EXIT
    EXPECT_EQ(g_pTestMode->m_nCursor, 5);
    Press(SARRIK_KEY_START);
    lines = CaptureFrame();
    ExpectText(lines, 400, 300, "ON", 1, 1, 1);
}

TEST_F(TestModeTest, VibrationSwitchedOnRunsTheTestPulseThenRests)
{
    ASSERT_TRUE(BootToTestMode());
    Pick(5);
    MoveTo(3);
    Press(SARRIK_KEY_START);   // off
    // Counted between the two presses, so that v[before] is the first output sent by the test
    // pulse itself.
    const size_t before = Outputs(SARRIK_OUT_VIBRATION).size();
    Press(SARRIK_KEY_START);   // on: the test starts
    EXPECT_TRUE(g_pTestMode->m_bVibration);
    // 250 frames are 4 seconds, longer than three ticks of just over a second. The cap keeps a
    // pulse that does not stop from hanging the test.
    for (int i = 0; i < 250 && g_pTestMode->m_bVibration; i++) Frame();
    EXPECT_FALSE(g_pTestMode->m_bVibration);
    const std::vector<SarrikOutput_t> v = Outputs(SARRIK_OUT_VIBRATION);
    ASSERT_GT(v.size(), before + 2);
    // Every new output but the last must drive the motor at 15; the last one, 3, puts it at rest
    // and is checked separately.
    for (size_t i = before; i + 1 < v.size(); i++) {
        EXPECT_EQ(v[i].value, 15);
        EXPECT_EQ(v[i].enable, 1);
    }
    EXPECT_EQ(v.back().value, 3);
    // Past two ticks of more than a second each (the first may come early:
    // the test timer runs from the lamp and vibration tests before).
    const uint32_t frames = v.back().update - v[before].update;
    EXPECT_GT(frames, 2u * 1000u / 16u);
    // A tick strictly past 1000 ms takes 63 frames (1008 ms), so three take 189. The limit is 3003
    // / 16 = 187, plus 3, which is 190.
    EXPECT_LE(frames, 3u * 1001u / 16u + 3u);
    Frame();
    EXPECT_EQ(Outputs(SARRIK_OUT_VIBRATION).size(), v.size());   // nothing more
}

TEST_F(TestModeTest, ExitDuringTheVibrationTestPutsTheMotorAtRest)
{
    ASSERT_TRUE(BootToTestMode());
    Pick(5);
    MoveTo(3);
    Press(SARRIK_KEY_START);
    Press(SARRIK_KEY_START);
    ASSERT_TRUE(g_pTestMode->m_bVibration);
    // Leaving the page in the middle of the pulse must send the rest value itself, because the
    // timer that would end the pulse has not run out yet.
    Pick(6);
    EXPECT_FALSE(g_pTestMode->m_bVibration);
    const std::vector<SarrikOutput_t> v = Outputs(SARRIK_OUT_VIBRATION);
    EXPECT_EQ(v.back().value, 3);
    EXPECT_EQ(v.back().enable, 1);
}

TEST_F(TestModeTest, GameOptionsStepThroughTheirValuesAndFactorySetting)
{
    ASSERT_TRUE(BootToTestMode());
    Pick(5);
    for (int i = 0; i < 5; i++) Press(SARRIK_KEY_START);   // difficulty 3 + 5 -> past 7 -> 0
    EXPECT_EQ(g_pTestMode->m_Edit.difficulty, 0u);
    std::vector<qxt_GridText> lines = CaptureFrame();
    ExpectText(lines, 400, 375, "1/EASIEST", 1, 1, 0);
    MoveTo(2);
    Press(SARRIK_KEY_START);
    // Two presses go from 0 to 2, JAPAN, and the third below returns to 0: the list has three
    // languages.
    Press(SARRIK_KEY_START);
    lines = CaptureFrame();
    ExpectText(lines, 400, 325, "JAPAN", 1, 1, 0);
    Press(SARRIK_KEY_START);
    EXPECT_EQ(g_pTestMode->m_Edit.introLanguage, 0u);
    // Item 1 lies behind the cursor, so this passes FACTORY SETTING, SAVE AND EXIT and EXIT.
    // Moving over them does nothing; only START acts.
    MoveTo(1);
    Press(SARRIK_KEY_START);
    EXPECT_EQ(g_pTestMode->m_Edit.showInstruction, 0u);
    Pick(4);   // FACTORY SETTING
    EXPECT_EQ(g_pTestMode->m_Edit.difficulty, 3u);
    EXPECT_EQ(g_pTestMode->m_Edit.showInstruction, 1u);
    // Switches the instruction off again after the factory setting, so that the saved 0 differs
    // from the default 1.
    Pick(1);
    Pick(5);   // SAVE AND EXIT
    EXPECT_EQ(g_pTestMode->m_Stored.showInstruction, 0u);
    EXPECT_EQ(g_pTestMode->m_Edit.showInstruction, 0u);
    EXPECT_EQ(g_pTestMode->m_nCursor, 5);
}

TEST_F(TestModeTest, CoinModeSavedThenGameModeWritesTheFileAndTheResetClearsTheCredits)
{
    ASSERT_TRUE(BootToTestMode());
    Pick(6);
    ASSERT_EQ(g_pTestMode->m_nState, static_cast<uint32_t>(TEST_COIN_OPTIONS));
    std::vector<qxt_GridText> lines = CaptureFrame();
    ExpectText(lines, 325, 375, "OFF", 1, 1, 1);
    ExpectText(lines, 325, 325, "1 COIN 1 CREDITS", 1, 1, 1);
    ExpectText(lines, 325, 275, "1 CREDIT(S) to START", 1, 1, 1);
    ExpectText(lines, 325, 250, "1 CREDIT(S) to CONTINUE", 1, 1, 1);
    Pick(1);
    lines = CaptureFrame();
    ExpectText(lines, 325, 325, "2 COINS 1 CREDIT", 1, 1, 0);
    MoveTo(2);
    // The credits are stored one lower than shown: 0 means 1 credit, and 15 presses give 15, shown
    // as 16. The sixteenth press wraps to 0.
    for (int i = 0; i < 15; i++) Press(SARRIK_KEY_START);
    lines = CaptureFrame();
    ExpectText(lines, 325, 275, "16 CREDIT(S) to START", 1, 1, 0);
    Press(SARRIK_KEY_START);
    EXPECT_EQ(g_pTestMode->m_Edit.startCredits, 0u);
    Pick(1);   // back round to COIN SLOT1: mode 8
    Pick(5);   // SAVE AND EXIT
    ASSERT_EQ(g_pTestMode->m_nState, static_cast<uint32_t>(TEST_MAIN_MENU));
    EXPECT_EQ(g_pTestMode->m_nCursor, 6);
    EXPECT_TRUE(Config().empty());   // nothing written yet

    // Some credits are put in so that the reset has something to clear.
    g_nCredits = 4;
    MoveTo(10);
    // Scripted, not pressed, so that the file can be checked after the GAME MODE frame and the
    // credits only after the reset frame that follows.
    qxp_SarrikRunScript(Buttons({SARRIK_KEY_START, 0, 0}));
    Frame();   // GAME MODE
    // Words of the file used in these tests: 1 volume, 2 difficulty, 6 free play, 7 coin mode, 10
    // total coins. Coin mode went from its default 6 to 8 by two presses.
    EXPECT_EQ(Word(Config(), 7), 8u);
    EXPECT_EQ(g_pConfig->GetSettings()->coinMode, 8u);
    Frame();   // the reset frame
    EXPECT_EQ(g_nBootState, static_cast<uint32_t>(BOOT_GAME));
    EXPECT_EQ(g_nCredits, 0);
}

TEST_F(TestModeTest, CoinOptionsExitTakesTheEditsBack)
{
    ASSERT_TRUE(BootToTestMode());
    Pick(6);
    Pick(0);   // free play on
    Pick(3);   // continue 2 credits
    EXPECT_EQ(g_pTestMode->m_Edit.freePlay, 1u);
    Pick(6);
    EXPECT_EQ(g_pTestMode->m_Edit.freePlay, 0u);
    EXPECT_EQ(g_pTestMode->m_Edit.continueCredits, 0u);
    EXPECT_EQ(g_pTestMode->m_nCursor, 6);
}

TEST_F(TestModeTest, StoredValuesPastTheirListsShowAsNumbersAndTheNextStartMakesThem0)
{
    ASSERT_TRUE(Boot());
    // Changed between Boot and EnterTestMode, because entering is when the test mode takes its
    // copies; a later change would not show on the pages.
    g_pConfig->GetSettings()->difficulty = 12;
    g_pConfig->GetSettings()->coinMode = 40;
    g_pConfig->GetSettings()->attractSound = 9;
    EnterTestMode();
    Pick(5);
    std::vector<qxt_GridText> lines = CaptureFrame();
    // A value past the list is drawn raw, so 12 stays 12 and is not shifted to 13 as the listed
    // difficulties are.
    ExpectText(lines, 400, 375, "12", 1, 1, 1);
    Press(SARRIK_KEY_START);
    lines = CaptureFrame();
    ExpectText(lines, 400, 375, "1/EASIEST", 1, 1, 0);
    // The first pick of 6 is EXIT on the game page and the second is COIN OPTIONS in the main
    // menu, one step on from item 5.
    Pick(6);
    Pick(6);
    lines = CaptureFrame();
    ExpectText(lines, 325, 325, "40", 1, 1, 1);
    Pick(6);
    Pick(4);
    lines = CaptureFrame();
    ExpectText(lines, 340, 325, "9", 1, 1, 1);
    Press(SARRIK_KEY_START);
    EXPECT_EQ(g_pTestMode->m_Edit.attractSound, 0u);
}

// ---- calibration page ----------------------------------------------------------

TEST_F(TestModeTest, CalibrationSaveAndExitTakesTheReadingsAtOnceExitLeavesThemToGameMode)
{
    ASSERT_TRUE(BootToTestMode());
    Pick(7);
    ASSERT_EQ(g_pTestMode->m_nState, static_cast<uint32_t>(TEST_CALIBRATION));
    SarrikInput_t in;
    in.handle = 0x9A;
    in.brake = 0x07;
    qxp_SarrikRunScript({in, in});
    const std::vector<qxt_GridText> lines = CaptureFrame();
    ExpectText(lines, 240, 355, "0x9a", 1, 1, 1);
    ExpectText(lines, 240, 315, "0x07", 1, 1, 1);
    ExpectText(lines, 100, 375, "STEERING WHEEL", 1, 0, 0);

    // The readings are set directly, so this covers only what the exits do with them and not how
    // they are taken.
    g_pTestMode->m_bySteerLeft = 0x21;
    g_pTestMode->m_bySteerCentre = 0x7F;
    g_pTestMode->m_bySteerRight = 0xDD;
    g_pTestMode->m_byBrakeReleased = 0x05;
    g_pTestMode->m_byBrakeFull = 0xEE;
    Pick(2);   // FACTORY SETTING: nothing
    EXPECT_EQ(g_pTestMode->m_bySteerLeft, 0x21);
    Pick(4);   // EXIT: the settings keep theirs
    EXPECT_EQ(g_pTestMode->m_nCursor, 7);
    EXPECT_EQ(g_pConfig->GetCalibration()->steerLeft, 0x00);
    // The page is opened again without setting the readings anew, so the saved values below also
    // show that EXIT left them in place.
    Press(SARRIK_KEY_START);
    Pick(3);   // SAVE AND EXIT: the settings take them, the file not yet
    EXPECT_EQ(g_pTestMode->m_nCursor, 7);
    const Calibration_t* c = g_pConfig->GetCalibration();
    EXPECT_EQ(c->steerLeft, 0x21);
    EXPECT_EQ(c->steerCentre, 0x7F);
    EXPECT_EQ(c->steerRight, 0xDD);
    EXPECT_EQ(c->brakeReleased, 0x05);
    EXPECT_EQ(c->brakeFull, 0xEE);
    EXPECT_TRUE(Config().empty());
}

// ---- bookkeeping and factory settings ------------------------------------------

TEST_F(TestModeTest, ClearCoinThenExitAndGameModeStoresZero)
{
    ASSERT_TRUE(Boot());
    g_pConfig->GetSettings()->totalCoins = 12;
    EnterTestMode();
    Pick(8);
    ASSERT_EQ(g_pTestMode->m_nState, static_cast<uint32_t>(TEST_BOOKKEEPING));
    std::vector<qxt_GridText> lines = CaptureFrame();
    EXPECT_NE(qxt_FindGridText(lines, "BOOKEEPING"), nullptr);
    ExpectText(lines, 100, 375, "TOTAL COINS", 1, 1, 1);
    ExpectText(lines, 450, 375, "12", 1, 1, 1);
    Pick(0);
    lines = CaptureFrame();
    ExpectText(lines, 450, 375, "0", 1, 1, 0);
    // Unlike EXIT on the option pages, this one keeps the edit: the cleared total goes on to be
    // stored by GAME MODE.
    Pick(1);   // EXIT
    EXPECT_EQ(g_pTestMode->m_nCursor, 8);
    Pick(10);   // GAME MODE
    EXPECT_EQ(Word(Config(), 10), 0u);
}

TEST_F(TestModeTest, ClearCoinWithoutExitKeepsTheOldTotalAtClose)
{
    ASSERT_TRUE(Boot());
    g_pConfig->GetSettings()->totalCoins = 12;
    EnterTestMode();
    Pick(8);
    Pick(0);   // CLEAR COIN, then the program is closed on this page
    // Closing does not go through the page's EXIT, so the cleared total is still only an edit and
    // the stored 12 is what gets written.
    EXPECT_EQ(CloseCountingSaves(), 2);
    EXPECT_EQ(Word(Config(), 10), 12u);
}

TEST_F(TestModeTest, AllFactorySettingsResetsBothCopiesButKeepsTheCoins)
{
    ASSERT_TRUE(Boot());
    GameSettings_t* s = g_pConfig->GetSettings();
    s->difficulty = 6;
    s->coinMode = 9;
    s->volume = 30;
    s->freePlay = 1;
    s->totalCoins = 33;
    EnterTestMode();
    // Acts within the main menu: no page opens and the cursor stays on its item.
    Pick(9);
    EXPECT_EQ(g_pTestMode->m_nState, static_cast<uint32_t>(TEST_MAIN_MENU));
    EXPECT_EQ(g_pTestMode->m_nCursor, 9);
    for (const GameSettings_t* copy : {&g_pTestMode->m_Stored, &g_pTestMode->m_Edit}) {
        EXPECT_EQ(copy->difficulty, 3u);
        EXPECT_EQ(copy->coinMode, 6u);
        EXPECT_EQ(copy->volume, 80u);
        EXPECT_EQ(copy->freePlay, 0u);
        // The coin total is a count and not an option, so the reset must carry it over in both
        // copies.
        EXPECT_EQ(copy->totalCoins, 33u);
    }
    Pick(10);
    const std::string cfg = Config();
    EXPECT_EQ(Word(cfg, 2), 3u);
    EXPECT_EQ(Word(cfg, 7), 6u);
    EXPECT_EQ(Word(cfg, 10), 33u);
}

// The factory volume is heard at once, as the sound page's own factory
// setting does, and stays so through GAME MODE.
TEST_F(TestModeTest, AllFactorySettingsSetsTheFactoryVolumeInTheMixer)
{
    ASSERT_TRUE(Boot());
    g_pConfig->GetSettings()->volume = 30;
    // Changing the setting alone does not reach the mixer, so it is set here too, to 30 * 65535 /
    // 100 = 19660. Without this the check for 0xCCCC could pass on the volume left from the boot.
    g_pMixer->setWaveVolume(30u * 65535u / 100u);   // as a power-on with volume 30 leaves it
    EnterTestMode();
    Pick(9);
    EXPECT_EQ(WaveVolume(), 0xCCCCu);
    Pick(10);
    EXPECT_EQ(WaveVolume(), 0xCCCCu);
    EXPECT_EQ(Word(Config(), 1), 80u);
}

// ---- leaving and closing -------------------------------------------------------

TEST_F(TestModeTest, CoinsCountedAfterLeavingTheTestModeSurviveClosing)
{
    ASSERT_TRUE(Boot());
    g_pConfig->GetSettings()->totalCoins = 5;
    EnterTestMode();
    Pick(10);   // GAME MODE, then the reset frame
    ASSERT_EQ(g_nBootState, static_cast<uint32_t>(BOOT_GAME));
    Press(SARRIK_KEY_COIN);
    Press(SARRIK_KEY_COIN);
    ASSERT_EQ(g_pConfig->GetSettings()->totalCoins, 7u);
    // The test mode's copy stays at 5 while the config counts on to 7. Closing after the test mode
    // has been left must therefore not write that older copy over the settings, or two coins would
    // be lost.
    EXPECT_EQ(g_pTestMode->m_Stored.totalCoins, 5u);
    EXPECT_EQ(CloseCountingSaves(), 2);
    EXPECT_EQ(Word(Config(), 10), 7u);
}

TEST_F(TestModeTest, ClosingWhileInTheTestModeStoresItsCopyA)
{
    ASSERT_TRUE(BootToTestMode());
    Pick(5);
    // One edit is dropped by EXIT and the other kept by SAVE AND EXIT, so the file tells the
    // copies apart: difficulty is still 3, free play is 1.
    Pick(0);   // difficulty edited, then EXIT
    Pick(6);
    Pick(6);   // coin options
    Pick(0);   // free play edited
    Pick(5);   // and saved
    EXPECT_EQ(CloseCountingSaves(), 2);
    const std::string cfg = Config();
    EXPECT_EQ(Word(cfg, 2), 3u);
    EXPECT_EQ(Word(cfg, 6), 1u);
}
