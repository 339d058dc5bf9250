// cfg_fuzz.cpp: the settings file reader on any bytes.
//
// The input is "x.cfg" in the working directory. The settings are loaded
// from it, saved and loaded again: what was saved must load back as it was.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FuzzInput.h"
#include "GameConfig.h"

// Every block of the store, copied out.
struct Blocks {
    GameSettings_t settings;
    Calibration_t calibration;
    CameraSetup_t camera;
    CharacterTuning_t tuning[4];
    MotionTuning_t motion[8];
};

static void Take(CGameConfig& config, Blocks& b)
{
    std::memset(&b, 0, sizeof(b));
    b.settings = *config.GetSettings();
    b.calibration = *config.GetCalibration();
    b.camera = *config.GetCameraSetup();
    for (int c = 0; c < 4; c++) {
        b.tuning[c] = *config.GetCharacterTuning(c);
        b.motion[c * 2] = *config.GetMotionTuning(c, 0);
        b.motion[c * 2 + 1] = *config.GetMotionTuning(c, 1);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qxf_WriteFile("x.cfg", data, size);
    CGameConfig config;
    Blocks loaded, again;
    Take(config, loaded);
    config.Save();
    config.Load();
    Take(config, again);
    if (std::memcmp(&loaded, &again, sizeof(loaded)) != 0) {
        std::fprintf(stderr, "the saved settings load back otherwise\n");
        std::abort();
    }
    return 0;
}
