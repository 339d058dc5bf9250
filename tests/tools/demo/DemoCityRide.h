// The fixture of the rides on the demonstration tree: the game's globals and
// a play scene on the tree the build wrote, with the pedalling input and a
// way to put the rider anywhere on the map.
#ifndef DEMO_CITY_RIDE_H
#define DEMO_CITY_RIDE_H

#include "DemoTreeLines.h"
#include "PlayFixture.h"

#include "CityLayout.h"
#include "FileWrite.h"

#include "Boot.h"
#include "Dashen.h"
#include "GameConfig.h"
#include "GameFlow.h"
#include "Lumeth.h"
#include "MainWindow.h"
#include "PlayGlobals.h"
#include "PlayScene.h"
#include "QXEffFade.h"
#include "QXGL.h"
#include "QXMath.h"
#include "QXModelControl.h"
#include "Sarrik.h"
#include "SarrikScript.h"
#include "Traffic.h"
#include "World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

class CityRide : public PlayTest {
protected:
    // The game's globals (the play fixture's), then the play scene on the
    // tree the generator wrote for the end-to-end tests.
    void SetUp() override
    {
        PlayTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(qxt_LinkDemoTree(QX_DEMO_TREE)) << "no demonstration tree at " << QX_DEMO_TREE;
        MakeScene(false);
    }

    // The pedals in turn every fourth frame, the wheel at handle.
    static SarrikInput_t Ride(int frame, int handle)
    {
        SarrikInput_t in;
        in.handle = static_cast<int16_t>(handle);
        if (frame % 8 == 0) {
            in.lStep = 1;
            in.lDif = 220;
        } else if (frame % 8 == 4) {
            in.rStep = 1;
            in.rDif = 220;
        }
        return in;
    }

    // Rides a stage frame by frame: straight on, then a long left and a
    // long right curve, so the rider meets the walls of the blocks. Every
    // frame the rider and every car on the road stand outside the buildings.
    void RideStage(int map, int frames)
    {
        const std::vector<qxd_Building> buildings = qxd_CityBuildings(map);
        const int centre = g_pConfig->GetCalibration()->steerCentre;
        uint32_t now = 100000;
        float travelled = 0.0f;
        CQXVector last = g_vPlayerPos;
        int carsSeen = 0;
        const char* shots = std::getenv("QXD_CITY_SHOTS");   // a directory: frames saved there
        for (int f = 0; f < frames; f++) {
            const int phase = (f / 250) % 4;
            const int handle = phase == 1 ? centre - 60 : phase == 3 ? centre + 60
                                                                     : centre;
            qxp_SarrikRunScript({Ride(f, handle)});
            g_pIO->update();
            qxu_LoopStart();
            g_pPlayScene->UpdatePlay(now);
            now += 16;
            ASSERT_FALSE(qxd_InBuilding(buildings, g_vPlayerPos.x, g_vPlayerPos.y))
                << "the rider stands in a building at frame " << f << ": " << g_vPlayerPos.x << ", "
                << g_vPlayerPos.y;
            for (uint32_t r = 0; r < TRAFFIC_ROW_COUNT; r++) {
                const ObjectList_t<TrafficCar_t>* list = g_aTrafficRows[r].list;
                if (list == nullptr) continue;
                for (uint32_t i = 0; i < list->count; i++) {
                    const TrafficCar_t& car = list->records[i];
                    if (car.state == TRAFFIC_CAR_FREE) continue;
                    ++carsSeen;
                    ASSERT_FALSE(qxd_InBuilding(buildings, car.position.x, car.position.y, 4.0f))
                        << "a car stands in a building at frame " << f;
                }
            }
            travelled += std::hypot(g_vPlayerPos.x - last.x, g_vPlayerPos.y - last.y);
            last = g_vPlayerPos;
            if (shots != nullptr && f % 150 == 0) SaveFrame(std::string(shots) + "/map" + std::to_string(map) +
                                                            "_" + std::to_string(f) + ".tga");
            qxu_LoopEnd(m_dc);
        }
        // The ride went somewhere and met the traffic.
        EXPECT_GT(travelled, 500.0f);
        EXPECT_GT(carsSeen, 0);
    }

    // The frame's pixels as a TGA (for looking at the city by eye).
    static void SaveFrame(const std::string& path)
    {
        std::vector<unsigned char> px(640 * 480 * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 640, 480, GL_BGR, GL_UNSIGNED_BYTE, px.data());
        std::string bytes(18, '\0');
        bytes[2] = 2;
        bytes[12] = static_cast<char>(640 & 255);
        bytes[13] = static_cast<char>(640 >> 8);
        bytes[14] = static_cast<char>(480 & 255);
        bytes[15] = static_cast<char>(480 >> 8);
        bytes[16] = 24;
        bytes.append(reinterpret_cast<const char*>(px.data()), px.size());
        qxt_WriteFile(path, bytes);
    }
};

// Puts the rider at p (on the ground) and lets the map follow it there:
// the camera and the map are brought along, which the play fixture's
// PutRider leaves as they are.
inline void PutRiderInCity(const CQXVector& p)
{
    g_vPlayerPos = p;
    g_fSpeed = 0.0f;
    g_pModelControl->Set(g_vPlayerDir, g_vPlayerPos);
    g_pModelControl->SetTarget_Clear(g_vPlayerPos);
    g_vCameraEye = CQXVector(p.x - 60.0f, p.y, p.z + 40.0f);
    g_vCameraTarget = p;
    g_pWorld->Draw();
}

#endif
