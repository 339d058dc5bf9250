// The music library: opening the clip table, the failure messages, play,
// stop, lock, the end-of-clip message and looping, on the virtual output
// (driven by an injected clock), SDL's dummy driver and its disk driver.
#include "Dashen.h"
#include "DiskAudio.h"
#include "MessageCapture.h"
#include "Mp3Fixture.h"
#include "PlatformAudio.h"
#include "PlatformCounter.h"
#include "PlatformMessageQueue.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

// ---------------------------------------------------------------------------
// fixture

// Frames of every test clip: a tenth of a second.
static const size_t kClipFrames = 2205;

class MusicTest : public TempDirTest {
protected:
    // Writes the 11 clips of the table (each a tone of its own) except one.
    void MakeClips(int missing = -1)
    {
        for (int i = 0; i < QX_MUSIC_CLIPS; ++i) {
            if (i == missing) continue;
            std::string path = g_MusicTable[i].pPath;
            for (char& c : path) c = (c == '\\') ? '/' : char(std::tolower(c));
            ASSERT_TRUE(qxt_WriteMp3(path, qxt_ToneSamples(kClipFrames, 2, 200.0 + 50 * i, 22050, 12000),
                                     2, 22050))
                << "lame could not make " << path;
        }
    }

    // The virtual output on an injected clock of one count per frame.
    void UseVirtualOutput()
    {
        qxt_UseNoAudioDriver();
        qxp_SetTestCounter(1000000, QXP_AUDIO_RATE);
    }

    // Moves the injected clock on by frames and lets the output catch up.
    void Advance(size_t frames)
    {
        qxp_AdvanceTestCounter(frames);
        qxp_AudioIsOpen();
        qxp_StreamIsPlaying(0);   // any call brings the virtual output up to now
    }

    // The clip of a number.
    CMusicClip& Clip(int i) { return *g_MusicTable[i].pClip; }
    bool Playing(int i) { return qxp_StreamIsPlaying(Clip(i).m_nStream); }

    // Counts the WM_GRAPHNOTIFY messages waiting, taking every message off.
    int TakeGraphNotifies()
    {
        int n = 0;
        qxp_Msg msg{};
        while (qxp_PeekMessage(msg)) {
            EXPECT_EQ(msg.message, WM_GRAPHNOTIFY);
            EXPECT_EQ(msg.wParam, 0u);
            EXPECT_EQ(msg.lParam, 0);
            if (msg.message == WM_GRAPHNOTIFY) ++n;
        }
        return n;
    }

    void TearDown() override
    {
        m_music.closeInterfaces();
        qxp_UseRealCounter();
        TempDirTest::TearDown();
    }

    int m_window = 0;   // stands for the game window's handle
    void* Window() { return &m_window; }
    Dashen m_music;
};

// ---------------------------------------------------------------------------
// opening

TEST_F(MusicTest, EveryClipOpensStoppedAtPositionZero)
{
    UseVirtualOutput();
    MakeClips();
    MessageCapture capture;
    EXPECT_EQ(m_music.openInterfaces(Window()), 0);
    EXPECT_TRUE(capture.Messages().empty());
    for (int i = 0; i < QX_MUSIC_CLIPS; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g_MusicTable[i].nClip, uint32_t(i));
        ASSERT_NE(g_MusicTable[i].pClip, nullptr);
        EXPECT_NE(Clip(i).m_nStream, 0);
        EXPECT_FALSE(Playing(i));
        EXPECT_EQ(Clip(i).GetPosition(), 0u);
    }
    m_music.closeInterfaces();
    for (const MusicTable_t& entry : g_MusicTable) EXPECT_EQ(entry.pClip, nullptr);
    EXPECT_FALSE(qxp_AudioIsOpen());
}

TEST_F(MusicTest, MissingEndingShowsTheRenderFileMessageOnceAndStaysSilent)
{
    UseVirtualOutput();
    MakeClips(10);
    MessageCapture capture;
    // The failure is answered (the system check must not show the music as OK).
    testing::internal::CaptureStderr();
    EXPECT_EQ(m_music.openInterfaces(Window()), QX_MUSIC_E_NOTFOUND);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_EQ(capture.Messages()[0].text, "FAILED(hr=0x80070002) in pGB->RenderFile(wFile, NULL)\n");
    EXPECT_EQ(capture.Messages()[0].caption, "X");
    // Its stderr line names the clip and the reason (the text keeps its own
    // line end, as without them).
    EXPECT_EQ(err, "[X] FAILED(hr=0x80070002) in pGB->RenderFile(wFile, NULL) "
                   "(SHOW\\ENDING.MP3: No such file or directory)\n\n");

    // The clip stays in the table, incomplete; playing it does nothing.
    ASSERT_NE(g_MusicTable[10].pClip, nullptr);
    EXPECT_EQ(Clip(10).m_nStream, 0);
    m_music.play(10);
    m_music.stop(10);
    Advance(10 * kClipFrames);
    EXPECT_EQ(TakeGraphNotifies(), 0);
    EXPECT_EQ(m_music.handleGraphEvent(), 0);

    // The others play.
    m_music.play(9);
    EXPECT_TRUE(Playing(9));
}

TEST_F(MusicTest, FailingClipsEachShowTheirMessageWithoutBlocking)
{
    UseVirtualOutput();
    // Nothing there at all: 11 messages, one per clip, and start-up goes on.
    MessageCapture capture;
    EXPECT_EQ(m_music.openInterfaces(Window()), QX_MUSIC_E_NOTFOUND);
    ASSERT_EQ(capture.Messages().size(), size_t(QX_MUSIC_CLIPS));
    for (const auto& m : capture.Messages())
        EXPECT_EQ(m.text, "FAILED(hr=0x80070002) in pGB->RenderFile(wFile, NULL)\n");
    m_music.stopAll();
    m_music.handleGraphEvent();

    // Files that are not MP3 streams fail to render with their own code.
    capture.Clear();
    MakeClips();
    WriteFile("show/title.mp3", "");
    WriteFile("show/howto.mp3", std::string(3000, '\x55'));
    std::string mp3 = ReadFile("show/select.mp3");
    WriteFile("show/select.mp3", mp3.substr(0, 60));   // cut inside its first frame
    EXPECT_EQ(m_music.openInterfaces(Window()), QX_MUSIC_E_UNSUPPORTED);
    ASSERT_EQ(capture.Messages().size(), 3u);
    for (const auto& m : capture.Messages())
        EXPECT_EQ(m.text, "FAILED(hr=0x80040265) in pGB->RenderFile(wFile, NULL)\n");
    for (int i = 3; i < QX_MUSIC_CLIPS; ++i) EXPECT_NE(Clip(i).m_nStream, 0);
}

// A clip that will not decode keeps its message, and its stderr line says
// why beside it: the decoder's reason, what the file holds instead. A clip
// cut inside a frame plays up to the cut, and its line says it was cut.
TEST_F(MusicTest, DamagedClipsSayWhatIsWrongBesideTheirMessage)
{
    UseVirtualOutput();
    MakeClips();
    const std::string intro = ReadFile("show/intro.mp3");
    WriteFile("show/title.mp3", std::string(3000, '\x55'));
    WriteFile("show/howto.mp3", "RIFF" + std::string(4, '\x20') + "WAVE" + ReadFile("show/select.mp3"));
    WriteFile("show/intro.mp3", intro.substr(0, intro.size() - 100));
    MessageCapture capture;
    testing::internal::CaptureStderr();
    m_music.openInterfaces(Window());
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(capture.Messages().size(), 2u);
    for (const auto& m : capture.Messages())
        EXPECT_EQ(m.text, "FAILED(hr=0x80040265) in pGB->RenderFile(wFile, NULL)\n");
    EXPECT_NE(err.find("[X] FAILED(hr=0x80040265) in pGB->RenderFile(wFile, NULL) (SHOW\\TITLE.MP3: "),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("[X] FAILED(hr=0x80040265) in pGB->RenderFile(wFile, NULL) (SHOW\\HOWTO.MP3: "),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("no MPEG audio frame at byte 0 (it begins 52 49 46 46, \"RIFF\" ... \"WAVE\": a WAV file))\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("(SHOW\\TITLE.MP3)"), std::string::npos) << err;   // never without a reason
    EXPECT_NE(err.find("SHOW\\INTRO.MP3 : cut short: the file ends inside frame "), std::string::npos) << err;
    EXPECT_NE(err.find("; it plays up to there\n"), std::string::npos) << err;
    // The cut clip plays.
    ASSERT_NE(Clip(3).m_nStream, 0);
    m_music.play(3);
    EXPECT_TRUE(Playing(3));
}

// ---------------------------------------------------------------------------
// play, stop, lock and looping on the virtual output

TEST_F(MusicTest, EndPostsTheMessageAndCompleteStartsTheClipOverFromZero)
{
    UseVirtualOutput();
    MakeClips();
    ASSERT_EQ(m_music.openInterfaces(Window()), 0);
    m_music.play(7);
    Advance(kClipFrames - 1);
    EXPECT_TRUE(Playing(7));
    EXPECT_EQ(Clip(7).GetPosition(), kClipFrames - 1);
    EXPECT_EQ(TakeGraphNotifies(), 0);

    // The end: one message, the clip has played its whole length.
    Advance(100);
    EXPECT_EQ(TakeGraphNotifies(), 1);
    EXPECT_FALSE(Playing(7));
    EXPECT_EQ(Clip(7).GetPosition(), kClipFrames);

    // Handling it rewinds, and the running clip goes on from 0.
    EXPECT_EQ(m_music.handleGraphEvent(), 0);
    EXPECT_TRUE(Playing(7));
    EXPECT_EQ(Clip(7).GetPosition(), 0u);
    Advance(500);
    EXPECT_EQ(Clip(7).GetPosition(), 500u);

    // And it keeps looping, a message per pass.
    for (int pass = 0; pass < 3; ++pass) {
        Advance(kClipFrames + 1);   // the end shows when a frame past it is asked for
        EXPECT_EQ(TakeGraphNotifies(), 1);
        m_music.handleGraphEvent();
        EXPECT_TRUE(Playing(7));
    }
    // Nothing else ever played.
    for (int i = 0; i < QX_MUSIC_CLIPS; ++i)
        if (i != 7) {
            EXPECT_FALSE(Playing(i)) << i;
        }
}

TEST_F(MusicTest, StopRewindsAndEndsTheLoop)
{
    UseVirtualOutput();
    MakeClips();
    ASSERT_EQ(m_music.openInterfaces(Window()), 0);
    m_music.play(3);
    Advance(1000);
    m_music.stop(3);
    EXPECT_FALSE(Playing(3));
    EXPECT_EQ(Clip(3).GetPosition(), 0u);
    Advance(5 * kClipFrames);
    EXPECT_EQ(TakeGraphNotifies(), 0);

    // An end that was already queued when the clip was stopped leaves it stopped.
    m_music.play(3);
    Advance(kClipFrames + 10);
    m_music.stop(3);
    EXPECT_EQ(TakeGraphNotifies(), 1);
    m_music.handleGraphEvent();
    EXPECT_FALSE(Playing(3));
    EXPECT_EQ(Clip(3).GetPosition(), 0u);

    // play runs from the current position: after a stop that is 0.
    m_music.play(3);
    Advance(300);
    EXPECT_EQ(Clip(3).GetPosition(), 300u);
    m_music.play(3);   // already running: goes on
    Advance(300);
    EXPECT_EQ(Clip(3).GetPosition(), 600u);
}

TEST_F(MusicTest, LockStopsPlayButNotStop)
{
    UseVirtualOutput();
    MakeClips();
    ASSERT_EQ(m_music.openInterfaces(Window()), 0);
    m_music.play(0);
    Advance(700);
    m_music.lock(1);
    m_music.stop(0);   // not subject to the lock
    EXPECT_FALSE(Playing(0));
    EXPECT_EQ(Clip(0).GetPosition(), 0u);
    m_music.play(0);
    Advance(700);
    EXPECT_FALSE(Playing(0));
    EXPECT_EQ(Clip(0).GetPosition(), 0u);

    // The lock is the object's own; a copy takes it over.
    Dashen other;
    other = m_music;
    EXPECT_EQ(other.m_nLock, 1);
    other.m_nLock = 0;   // keep its destructor from mattering below

    m_music.lock(0);
    m_music.play(0);
    EXPECT_TRUE(Playing(0));
}

TEST_F(MusicTest, ClipNumbersOutsideTheTableDoNothing)
{
    UseVirtualOutput();
    MakeClips();
    ASSERT_EQ(m_music.openInterfaces(Window()), 0);
    for (int clip : {11, -1, 12, 100, INT_MAX, INT_MIN}) {
        m_music.play(clip);
        m_music.stop(clip);
    }
    Advance(100);
    for (int i = 0; i < QX_MUSIC_CLIPS; ++i) EXPECT_FALSE(Playing(i)) << i;
}

TEST_F(MusicTest, SeveralClipsPlayAtOnceAndLoopOnTheirOwn)
{
    UseVirtualOutput();
    MakeClips();
    ASSERT_EQ(m_music.openInterfaces(Window()), 0);
    m_music.play(2);
    Advance(1000);
    m_music.play(6);   // playing one clip does not stop another
    Advance(1500);
    EXPECT_TRUE(Playing(6));
    EXPECT_EQ(Clip(6).GetPosition(), 1500u);
    // Clip 2 ended meanwhile: one message, and only clip 2 starts over.
    EXPECT_FALSE(Playing(2));
    EXPECT_EQ(TakeGraphNotifies(), 1);
    m_music.handleGraphEvent();
    EXPECT_TRUE(Playing(2));
    EXPECT_EQ(Clip(2).GetPosition(), 0u);
    EXPECT_EQ(Clip(6).GetPosition(), 1500u);

    m_music.stopAll();
    for (int i = 0; i < QX_MUSIC_CLIPS; ++i) {
        EXPECT_FALSE(Playing(i)) << i;
        EXPECT_EQ(Clip(i).GetPosition(), 0u) << i;
    }
}

// ---------------------------------------------------------------------------
// SDL's drivers

TEST_F(MusicTest, LoopsOnTheDummyDriver)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    MakeClips();
    ASSERT_EQ(m_music.openInterfaces(Window()), 0);
    ASSERT_TRUE(qxp_AudioHasDevice());
    m_music.play(7);
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(qxp_WaitMessage(10000)) << "no end message";
        qxp_Msg msg{};
        ASSERT_TRUE(qxp_PeekMessage(msg));
        EXPECT_EQ(msg.message, WM_GRAPHNOTIFY);
        // Each pass played the clip's whole length from 0.
        qxp_AudioLock();
        EXPECT_EQ(Clip(7).GetPosition(), kClipFrames);
        m_music.handleGraphEvent();
        EXPECT_EQ(Clip(7).GetPosition(), 0u);
        EXPECT_TRUE(Playing(7));
        qxp_AudioUnlock();
    }
    m_music.stop(7);
    EXPECT_FALSE(Playing(7));
    EXPECT_EQ(Clip(7).GetPosition(), 0u);
}

TEST_F(MusicTest, TheDiskDriverHearsEveryPassOfALoopingClip)
{
    const std::string out = m_dir + "/out.raw";
    qxt_UseDiskAudio(out);
    // Clip 1 is a tone with silence on both sides, so each pass is one burst.
    MakeClips();
    std::vector<int16_t> burst(kClipFrames * 2, 0);
    std::vector<int16_t> tone = qxt_ToneSamples(kClipFrames / 2, 2, 441.0, 22050, 16000);
    std::copy(tone.begin(), tone.end(), burst.begin() + kClipFrames / 2);
    ASSERT_TRUE(qxt_WriteMp3("show/howto.mp3", burst, 2, 22050));

    ASSERT_EQ(m_music.openInterfaces(Window()), 0);
    ASSERT_TRUE(qxp_AudioHasDevice());
    m_music.play(1);
    for (int pass = 0; pass < 3; ++pass) {
        ASSERT_TRUE(qxp_WaitMessage(10000)) << "no end message";
        qxp_Msg msg{};
        ASSERT_TRUE(qxp_PeekMessage(msg));
        m_music.handleGraphEvent();
    }
    m_music.stop(1);
    m_music.closeInterfaces();

    // Count the bursts of tone in what the driver wrote.
    // (Zero crossings of the tone make short gaps, hence a threshold and a
    // minimum pause rather than counting exact silence.)
    std::vector<int16_t> s = qxt_ReadDiskAudio(out);
    size_t frames = s.size() / 2;
    int bursts = 0;
    size_t loud = 0;
    size_t quietRun = 1000;
    for (size_t i = 0; i < frames; ++i) {
        bool isLoud = std::abs(s[i * 2]) > 4000;
        if (isLoud) {
            if (quietRun >= 500) ++bursts;
            quietRun = 0;
            ++loud;
        } else {
            ++quietRun;
        }
    }
    // Three ends handled: the fourth pass may have started before the stop.
    EXPECT_GE(bursts, 3);
    EXPECT_LE(bursts, 4);
    EXPECT_GT(loud, size_t(bursts) * kClipFrames / 4);
}
