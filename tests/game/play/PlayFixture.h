// PlayFixture.h: the play scene run frame by frame in a test.
//
// PlayTest makes, in a fresh temporary working directory with a real GL
// context, what the play scene works with: the maths tables, the settings
// store, the sound, music and I/O-board objects (the board on a scripted
// input), the shared fade and the game flow with its engine controls.
// MakeScene writes the three small maps of the play world (unless told
// not to) and makes the play scene, which loads them, with a per-game reset.
#ifndef PLAY_FIXTURE_H
#define PLAY_FIXTURE_H

#include "GLContext.h"
#include "PlayWorldWriter.h"

#include "Boot.h"
#include "Dashen.h"
#include "GameConfig.h"
#include "GameFlow.h"
#include "Lumeth.h"
#include "MainWindow.h"
#include "PlayScene.h"
#include "QXEffFade.h"
#include "QXMath.h"
#include "QXModelControl.h"
#include "Sarrik.h"
#include "SarrikScript.h"
#include "World.h"

#include <cstdint>

class PlayTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure()) return;
        init_math();
        g_pConfig = new CGameConfig;
        g_pSound = new Lumeth;
        g_pMusic = new Dashen;
        g_pIO = new Sarrik;
        g_pIO->openInterface();
        qxp_SarrikRunScript({});
        g_pFade = new CQXEffFade;
        g_pGameFlow = new CGameFlow;
        g_bFreeze = 0;
    }

    void TearDown() override
    {
        delete g_pPlayScene;
        g_pPlayScene = nullptr;
        delete g_pGameFlow;
        g_pGameFlow = nullptr;
        delete g_pFade;
        g_pFade = nullptr;
        qxp_SarrikEndScript();
        if (g_pIO) g_pIO->closeInterface();
        delete g_pIO;
        g_pIO = nullptr;
        delete g_pMusic;
        g_pMusic = nullptr;
        delete g_pSound;
        g_pSound = nullptr;
        delete g_pConfig;
        g_pConfig = nullptr;
        GLTest::TearDown();
    }

    // The play world on disk (when asked), then the play scene with its
    // per-game reset (a scene made before is deleted first).
    CPlayScene* MakeScene(bool writeWorld = true)
    {
        if (writeWorld) qxt_WritePlayWorld();
        delete g_pPlayScene;
        g_pPlayScene = new CPlayScene;
        g_pPlayScene->ResetGame();
        return g_pPlayScene;
    }

    // Stage frames from m_now on, m_step ms apart, until one answers other
    // than 0 (at most limit frames); answers that answer, or -1.
    int RunUntilAnswer(int limit)
    {
        for (int i = 0; i < limit; i++) {
            int a = g_pPlayScene->UpdatePlay(m_now);
            m_now += m_step;
            if (a != 0) return a;
        }
        return -1;
    }

    uint32_t m_now = 100000;   // the frame clock's milliseconds
    uint32_t m_step = 16;      // one frame tick
};

#endif
