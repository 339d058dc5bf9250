// RideAutopilot.h: the autopilot the attract runs are recorded with.
//
// It rides the game running in the same process: each frame it reads the
// rider (g_vPlayerPos, g_fHeading, g_fSpeed) and answers the board's next
// input sample: pedal strokes in turn to keep its speed, the brake before
// sharp turns (and, on the how-to run, after its brake panels), and the
// wheel steering along a route laid over the map's street grid from where
// the rider stood at its first sample, crossing to crossing down the middle
// of the streets. The recorded rides (Rides.cpp) and the play-frame
// benchmark ride with it, so both follow whatever city the generator writes.
#ifndef QX_DEMO_RIDEAUTOPILOT_H
#define QX_DEMO_RIDEAUTOPILOT_H

#include "HistoryWriter.h"   // qxt_HisRecord

#include <cstddef>
#include <cstdint>
#include <vector>

// A point of a route on the ground.
struct qxd_RoutePoint {
    float x, y;
};

// The autopilot of one run: it follows its route and keeps its speed.
struct qxd_Autopilot {
    std::vector<qxd_RoutePoint> route;   // empty: hold the first heading
    size_t along = 0;                    // the route segment the rider is on
    bool started = false;
    float holdHeading = 0.0f;   // the heading held without a route
    int frame = 0;
};

// The autopilot's next sample (number sample of the run) for the rider as
// it stands on map map (0 to 2); howTo: the how-to run's route (round the
// block) and its brake panels.
qxt_HisRecord qxd_AutopilotSample(qxd_Autopilot& a, int map, bool howTo, uint32_t sample);

#endif
