// The chase camera's eye and what stands in the demonstration cities'
// streets: trees, street objects, landmarks, pick-up items and people. The
// camera's arm test sees only the map's walls, so nothing placed may reach
// into the band of heights the eye rides at: over the streets and sidewalks
// the eye stands at the camera's target height plus its eye height above
// the ground (the settings), moved by the smoothed look-up only within its
// dead zone on level ground, anywhere within the arm of the rider. (For a
// while after a landing off a ramp it rides higher: the streets beyond the
// ramps keep clear of tall things, which the rides off the ramps check.) The
// props' and people's own drawn pieces are read back from the game's
// models as the play objects place them (GL feedback), and every piece but
// a thin post (a tree's trunk, a lamp's pole) must stay below the band or
// above it. Rides beside the things placed and off the ramps check the eye
// the play frame builds against the band and against those pieces.
#include "DemoCityRide.h"

#include "People.h"
#include "PlacementSets.h"
#include "QXModel.h"
#include "Props.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The band's slack around the eye's height on level ground: the smoothed
// look-up settles anywhere within its dead zone (half a unit either way).
const float kLookUpDeadZone = 0.5f;
// Off a ramp the rider flies on along the street, and for a while after
// the landing the eye rides higher, up to this over the street (the
// smoothed look-up went down in the flight, and the eye offset's height
// eases back from the landing's drop a little a frame): on the stretch
// from a ramp's top on, the street's whole width, the rides off the ramps
// hold the eye under it, and what stands there stays under the band or
// clear over this.
const float kLandingTop = 20.0f;
const float kThrowFrom = QXD_RAMP_LENGTH - QXD_SIDEWALK, kThrowTo = 320.0f;
const float kThrowHalfWidth = QXD_STREET_HALF + 2 * QXD_SIDEWALK;
// Clearance kept between a piece and the band: above it the near plane
// (1.0) is kept clear of a crown's underside; below it half a unit.
const float kClearAbove = 1.0f;
const float kClearBelow = 0.5f;
// A piece no wider than this across both ways is a post: a trunk or a
// pole. Seen from inside, its faces all face away and are culled, and the
// near plane cuts away what lies within a unit of the eye, so the eye
// passing through one shows nothing of it (and the rider bumps into the
// trunks, which must stand where they are).
const float kPostWidth = 1.5f;
// The rides take every fourth kind of thing on each map (and every second ramp).
const int kKindShare = 4;

// True when (x, y) lies on the stretch a ramp of the map throws riders along.
bool OnAThrow(int map, float x, float y)
{
    for (const qxd_Ramp& r : qxd_CityRamps(map)) {
        const float ax = x - r.x, ay = y - r.y;
        const float along = ax * r.dx + ay * r.dy, across = -ax * r.dy + ay * r.dx;
        if (along > kThrowFrom && along < kThrowTo && std::fabs(across) < kThrowHalfWidth) return true;
    }
    return false;
}

// A drawn piece: the bounds of a set of faces joined by shared corners.
struct Piece {
    float lo[3], hi[3];
};

// The faces model draws at frame around its own origin, read back through
// GL feedback: each polygon's corners in model units (a turn about z, as
// the play objects give a placed model, changes no height and no width in
// the model's own frame, so none is applied). The draw culls the faces
// turned away, so it is read twice, under a turned box projection and its
// mirror image: every face faces the view in one of the two, and no face
// of the upright models stands edge-on to the turned view.
void FeedbackFaces(CQXModel* model, uint32_t frame, unsigned char lod,
                   std::vector<std::vector<std::array<float, 3>>>& faces)
{
    const float kReach = 64.0f;   // the box read: +-64 units each way
    static std::vector<GLfloat> buffer(1 << 21);
    for (int mirror = 0; mirror < 2; mirror++) {
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(-kReach, kReach, -kReach, kReach, -kReach, kReach);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        if (mirror) glScalef(-1.0f, 1.0f, 1.0f);
        glRotatef(37.0f, 0.3f, 0.8f, 0.5f);
        GLfloat turn[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, turn);
        GLint view[4];
        glGetIntegerv(GL_VIEWPORT, view);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        model->SetLodLevel(lod);
        model->m_uiCurFrame = frame;
        model->Draw();
        const GLint n = glRenderMode(GL_RENDER);
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        EXPECT_GE(n, 0) << "the feedback buffer overflowed";
        // Window coordinates back to units: through the box, then the
        // turn's transpose (it is a rotation, times the mirror).
        auto unit = [&](const GLfloat* w) {
            const float e[3] = {(w[0] - static_cast<float>(view[0])) / static_cast<float>(view[2]) * 2.0f * kReach - kReach,
                                (w[1] - static_cast<float>(view[1])) / static_cast<float>(view[3]) * 2.0f * kReach - kReach,
                                (1.0f - 2.0f * w[2]) * kReach};
            std::array<float, 3> p;
            for (int a = 0; a < 3; a++) {
                // Column a of the turn, as a unit vector (the mirror flips x of the view).
                const float len2 = turn[a * 4] * turn[a * 4] + turn[a * 4 + 1] * turn[a * 4 + 1] + turn[a * 4 + 2] * turn[a * 4 + 2];
                p[a] = (turn[a * 4] * e[0] + turn[a * 4 + 1] * e[1] + turn[a * 4 + 2] * e[2]) / len2;
            }
            return p;
        };
        for (GLint i = 0; i < n;) {
            const GLfloat token = buffer[i++];
            int count = 0;
            if (token == GL_POLYGON_TOKEN)
                count = static_cast<int>(buffer[i++]);
            else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN)
                count = 2;
            else if (token == GL_POINT_TOKEN)
                count = 1;
            else if (token == GL_PASS_THROUGH_TOKEN) {
                i++;
                continue;
            } else {   // bitmaps and pixel rectangles: one vertex
                i += 3;
                continue;
            }
            std::vector<std::array<float, 3>> face;
            for (int k = 0; k < count; k++, i += 3) face.push_back(unit(&buffer[i]));
            faces.push_back(face);
        }
    }
}

// The pieces model draws: the bounds of its faces grouped by the corners
// they share (a box, a cylinder, a cone of the design).
std::vector<Piece> DrawnPieces(CQXModel* model, uint32_t frame, unsigned char lod)
{
    std::vector<std::vector<std::array<float, 3>>> faces;
    FeedbackFaces(model, frame, lod, faces);
    std::vector<std::array<float, 3>> corners;
    std::vector<int> parent;
    std::map<std::tuple<long, long, long>, int> at;
    auto find = [&](int i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    for (const auto& face : faces) {
        int first = -1;
        for (const auto& p : face) {
            const auto key = std::make_tuple(std::lround(p[0] * 100.0f), std::lround(p[1] * 100.0f),
                                             std::lround(p[2] * 100.0f));
            auto it = at.find(key);
            int id;
            if (it == at.end()) {
                id = static_cast<int>(corners.size());
                corners.push_back(p);
                parent.push_back(id);
                at[key] = id;
            } else {
                id = it->second;
            }
            if (first < 0)
                first = id;
            else
                parent[find(id)] = find(first);
        }
    }
    std::map<int, Piece> pieces;
    for (size_t k = 0; k < corners.size(); k++) {
        const int root = find(static_cast<int>(k));
        auto it = pieces.find(root);
        if (it == pieces.end()) {
            Piece p;
            for (int a = 0; a < 3; a++) p.lo[a] = p.hi[a] = corners[k][a];
            pieces[root] = p;
        } else {
            for (int a = 0; a < 3; a++) {
                it->second.lo[a] = std::fmin(it->second.lo[a], corners[k][a]);
                it->second.hi[a] = std::fmax(it->second.hi[a], corners[k][a]);
            }
        }
    }
    std::vector<Piece> out;
    for (const auto& p : pieces) out.push_back(p.second);
    return out;
}

// One placed thing to check: its model, where it stands, and the frames
// it may show while the rider is about.
struct Placed {
    std::string what;
    CQXModel* model;
    CQXVector position;
    float heading;   // the way it faces, degrees about z
    std::vector<uint32_t> frames;
};

// Every frame of a model (its loops, shakes and poses).
std::vector<uint32_t> AllFrames(CQXModel* model)
{
    std::vector<uint32_t> f;
    for (int k = 0; k <= std::max(0, model->GetLength()); k++) f.push_back(static_cast<uint32_t>(k));
    return f;
}

// The street objects that fly off or fall over when hit: they go away
// from the rider, and the eye behind it, so only their standing frame counts.
bool KnockedAway(uint32_t type)
{
    return type == 20 || type == 30 || (type >= 90 && type <= 93) || type == 230 || (type >= 162 && type <= 165);
}

template <size_t N>
void AddProps(std::vector<Placed>& out, OptObjectRow_t<Prop_t> (&rows)[N], const char* table, bool allFrames)
{
    for (size_t r = 0; r < N; r++)
        for (ObjectList_t<Prop_t>* list : rows[r].lists) {
            if (list == nullptr) continue;
            for (uint32_t i = 0; i < list->count; i++) {
                const Prop_t& p = list->records[i];
                if (p.model == nullptr || !p.present) continue;
                Placed x = {std::string(table) + " type " + std::to_string(p.type), p.model, p.position, p.rotation.z, {0}};
                if (allFrames && !KnockedAway(p.type)) x.frames = AllFrames(p.model);
                out.push_back(x);
            }
        }
}

// People of one kind, each with the markers drawn over and round it while
// the rider is near (a sender's gift and zone, a receiver's zone).
template <size_t N>
void AddPeople(std::vector<Placed>& out, PeopleRow_t (&rows)[N], const char* kind,
               const std::vector<std::pair<const char*, CQXModel*>>& markers)
{
    for (size_t r = 0; r < N; r++) {
        if (rows[r].list == nullptr) continue;
        for (uint32_t i = 0; i < rows[r].list->count; i++) {
            const Pedestrian_t& p = rows[r].list->records[i];
            if (p.model == nullptr) continue;
            out.push_back({std::string(kind) + " type " + std::to_string(p.type), p.model, p.position, p.rotation.z,
                           AllFrames(p.model)});
            for (const auto& m : markers)
                if (m.second != nullptr)
                    out.push_back({std::string(kind) + "'s " + m.first, m.second, p.home, 0.0f, AllFrames(m.second)});
        }
    }
}

// Everything the play objects placed for the current run.
std::vector<Placed> PlacedThings()
{
    std::vector<Placed> out;
    AddProps(out, g_aTreeRows, "tree", false);
    AddProps(out, g_aStreetRows, "street object", true);
    AddProps(out, g_aLandmarkRows, "landmark", true);
    AddProps(out, g_aItemRows, "item", true);
    AddPeople(out, g_aPasserRows, "passer-by", {});
    AddPeople(out, g_aSenderRows, "sender", {{"gift", g_pPeople->m_pGift}, {"zone", g_pPeople->m_pSendZone}});
    AddPeople(out, g_aReceiverRows, "receiver", {{"zone", g_pPeople->m_pReceiveZone}});
    return out;
}

}   // namespace

class CityEye : public CityRide {
protected:
    // The eye's height above the ground on level streets.
    static float EyeHeight() { return static_cast<float>(g_nTargetHeight + g_nEyeHeight); }

    // Starts the run on map (0 the instruction run, 1 and 2 the stages).
    static void StartMap(int map)
    {
        if (map == 0)
            g_pPlayScene->StartHowToDemo();
        else if (map == 1)
            g_pPlayScene->StartStage1();
        else
            g_pPlayScene->StartStage2();
    }
};

// For every prop and person placed in the three cities, in every frame it
// may show near the rider: no piece wider than a post reaches into the
// band of heights the eye rides at.
TEST_F(CityEye, NothingPlacedReachesIntoTheEyesHeightBand)
{
    for (int map = 0; map < QXD_CITY_MAPS; map++) {
        StartMap(map);
        const float lo = EyeHeight() - kLookUpDeadZone - kClearBelow;
        const float hi = EyeHeight() + kLookUpDeadZone + kClearAbove;
        const std::vector<Placed> things = PlacedThings();
        EXPECT_GT(things.size(), 40u) << "map " << map;
        std::map<std::string, std::string> faults;   // one line per kind of thing
        float tallestLow = 0.0f, lowestHigh = 1e30f;
        std::map<std::pair<CQXModel*, uint32_t>, std::vector<Piece>> pieces;   // read once a model and frame
        for (const Placed& t : things) {
            for (uint32_t f : t.frames) {
                std::vector<Piece>& drawn = pieces[{t.model, f}];
                if (drawn.empty()) drawn = DrawnPieces(t.model, f, 0);
                for (const Piece& p : drawn) {
                    const float w = std::fmax(p.hi[0] - p.lo[0], p.hi[1] - p.lo[1]);
                    if (w <= kPostWidth) continue;
                    // Heights over the ground the thing stands on.
                    const float bottom = p.lo[2] + t.position.z - QXD_GROUND_Z;
                    const float top = p.hi[2] + t.position.z - QXD_GROUND_Z;
                    if (top < lo) {
                        tallestLow = std::fmax(tallestLow, top);
                        continue;
                    }
                    // Where riders come down off a ramp the band reaches up
                    // to the eye's highest after a landing.
                    const bool thrown = OnAThrow(map, t.position.x, t.position.y);
                    if (bottom > (thrown ? kLandingTop + kClearAbove : hi)) {
                        lowestHigh = std::fmin(lowestHigh, bottom);
                        continue;
                    }
                    char line[240];
                    std::snprintf(line, sizeof(line),
                                  "frame %u: a piece %.1f wide from %.2f to %.2f over the ground at (%.0f, %.0f) "
                                  "reaches into the eye's band %.2f to %.2f",
                                  f, w, bottom, top, t.position.x, t.position.y, lo,
                                  thrown ? kLandingTop + kClearAbove : hi);
                    faults.emplace(t.what + (thrown ? " beyond a ramp" : ""), line);
                }
            }
        }
        for (const auto& f : faults) ADD_FAILURE() << "map " << map << ", " << f.first << ": " << f.second;
        std::printf("map %d: %zu things; the tallest low piece ends %.2f over the ground, the lowest high piece "
                    "starts at %.2f (the band: %.2f to %.2f)\n",
                    map, things.size(), tallestLow, lowestHigh, lo, hi);
    }
}

namespace {

// A drawn piece where it stands in the city: its bounds turned by the
// thing's heading about z (the corners' bounds) and moved to its place.
struct Placed3 {
    std::string what;
    float lo[3], hi[3];
};

// How far p lies inside b, or a value <= 0 when outside.
float DepthIn(const Placed3& b, const CQXVector& p)
{
    const float v[3] = {p.x, p.y, p.z};
    float d = 1e30f;
    for (int a = 0; a < 3; a++) d = std::fmin(d, std::fmin(v[a] - b.lo[a], b.hi[a] - v[a]));
    return d;
}

}   // namespace

class CityEyeRide : public CityEye {
protected:
    void SetUp() override
    {
        CityEye::SetUp();
        if (HasFatalFailure()) return;
        qx_Game_init();
    }

    // One stage frame with the given input.
    void StageFrame(const SarrikInput_t& in)
    {
        qxp_SarrikRunScript({in});
        g_pIO->update();
        qxu_LoopStart();
        g_pPlayScene->UpdatePlay(m_now);
        m_now += 16;
        qxu_LoopEnd(m_dc);
    }

    // Puts the rider at (x, y) on the ground facing (dx, dy), the camera arm
    // behind it, and lets the map follow it there; the run's time starts
    // again, so it never runs out over the many rides, and no slide, jump
    // or look-up of the last ride carries on.
    static void PlaceRider(float x, float y, float dx, float dy)
    {
        g_pPlayScene->RestartTime();
        g_pModelControl->Reset_Variable();
        g_pModelControl->Initialize(g_aWorldMaps[g_pWorld->m_nCurrentMap].map);
        g_fHeading = std::atan2(dx, -dy) * 180.0f / 3.14159265f;
        const float arm = std::hypot(g_vPlayerDir.x, g_vPlayerDir.y);
        g_vPlayerDir = CQXVector(-dx * arm, -dy * arm, g_vPlayerDir.z);
        g_vCameraOffset = g_vPlayerDir;
        PutRiderInCity(CQXVector(x, y, QXD_GROUND_Z));
    }

    // Every piece wider than a post of everything placed, where it stands.
    static std::vector<Placed3> PiecesInTheCity(const std::vector<Placed>& things)
    {
        std::vector<Placed3> out;
        std::map<CQXModel*, std::vector<Piece>> read;
        for (size_t k = 0; k < things.size(); k++) {
            const Placed& t = things[k];
            std::vector<Piece>& pieces = read[t.model];
            if (pieces.empty()) pieces = DrawnPieces(t.model, 0, 0);
            const float a = t.heading * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
            for (const Piece& p : pieces) {
                if (std::fmax(p.hi[0] - p.lo[0], p.hi[1] - p.lo[1]) <= kPostWidth) continue;
                Placed3 w = {t.what, {1e30f, 1e30f, p.lo[2] + t.position.z}, {-1e30f, -1e30f, p.hi[2] + t.position.z}};
                for (int corner = 0; corner < 4; corner++) {
                    const float x = corner & 1 ? p.hi[0] : p.lo[0], y = corner & 2 ? p.hi[1] : p.lo[1];
                    const float wx = t.position.x + c * x - s * y, wy = t.position.y + s * x + c * y;
                    w.lo[0] = std::fmin(w.lo[0], wx);
                    w.hi[0] = std::fmax(w.hi[0], wx);
                    w.lo[1] = std::fmin(w.lo[1], wy);
                    w.hi[1] = std::fmax(w.hi[1], wy);
                }
                out.push_back(w);
            }
        }
        return out;
    }

    // The eye the frame was drawn from: the world's draw raises the eye it
    // hands to the scene map by the camera offset's height after the look-at.
    static CQXVector LookAtEye() { return CQXVector(g_vCameraEye.x, g_vCameraEye.y, g_vCameraEye.z - g_vCameraOffset.z); }

    uint32_t m_now = 100000;
    float m_lowest = 1e30f, m_highest = -1e30f;   // the eye over the street beside the things, this map
};

// Beside placed things of every kind (trees, street objects, landmarks,
// senders and receivers; a share of the kinds on each map, the maps taking
// the kinds in turn) the rider rides past along the sidewalk and the kerb
// turning, comes out of the lane at it and turns on the spot beside and in
// front of it; and at the ramps it is thrown into the air with the wheel
// turned towards either kerb. In no frame is the eye inside a piece wider
// than a post of anything placed, and beside the things, until a ride
// meets a ramp, it rides within the band over the street.
TEST_F(CityEyeRide, TheEyeStaysOutOfEverythingPlacedWhateverTheRiderDoes)
{
    const int centre = g_pConfig->GetCalibration()->steerCentre;
    const struct {
        const char* name;
        float along, out;   // the start from the thing: along its sidewalk, out towards the street
        float dirAlong, dirOut;
        int turn;   // the wheel from its centre after the first 40 frames
        bool pedal;
    } runs[] = {
        {"past it along its sidewalk, turning", -45.0f, 3.0f, 1.0f, 0.0f, 60, true},
        {"past it along the kerb, turning", -45.0f, 7.5f, 1.0f, 0.0f, -60, true},
        {"out of the lane at it", -25.0f, 30.0f, 0.6f, -0.8f, 0, true},
        {"standing beside it, turning on the spot", 3.0f, 0.0f, 1.0f, 0.0f, 120, false},
        {"standing in front of it, turning on the spot", 0.0f, 3.5f, 1.0f, 0.0f, -120, false},
    };
    // Nothing here reads the pixels: every frame is drawn whole, only the
    // filling is spared.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    for (int map = 0; map < QXD_CITY_MAPS; map++) {
        StartMap(map);
        g_pPlayScene->m_bIntroWalk = 0;
        const std::vector<Placed> things = PlacedThings();
        const std::vector<Placed3> pieces = PiecesInTheCity(things);
        std::map<std::string, const Placed*> kinds;   // the first of each kind
        for (const Placed& t : things)
            if (t.what.find("item") == std::string::npos && t.what.find("passer") == std::string::npos &&
                t.what.find("gift") == std::string::npos)
                kinds.emplace(t.what, &t);
        int n = 0;
        m_lowest = 1e30f;
        m_highest = -1e30f;
        for (const auto& k : kinds) {
            if ((n++ + map) % kKindShare != 0) continue;
            const Placed& t = *k.second;
            const float h = t.heading * 3.14159265f / 180.0f;
            const float fx = std::sin(h), fy = -std::cos(h);   // the way it faces: to the street
            const float ax = -fy, ay = fx;
            for (const auto& run : runs) {
                PlaceRider(t.position.x + ax * run.along + fx * run.out, t.position.y + ay * run.along + fy * run.out,
                           ax * run.dirAlong + fx * run.dirOut, ay * run.dirAlong + fy * run.dirOut);
                int inside = 0, first = -1;
                bool level = true;   // no ramp met: the eye rides the band over the street
                std::string into;
                for (int f = 0; f < 100; f++) {
                    SarrikInput_t in = Ride(f, f < 40 ? centre : centre + run.turn);
                    if (!run.pedal) in = Ride(1, centre + run.turn);
                    StageFrame(in);
                    if (f < 10) continue;   // the camera catches up with the rider put down
                    const CQXVector eye = LookAtEye();
                    level = level && !g_pModelControl->GetFlagJump() && !g_pModelControl->GetFlagJumpFlatForm();
                    if (level) {
                        m_lowest = std::fmin(m_lowest, eye.z - QXD_GROUND_Z);
                        m_highest = std::fmax(m_highest, eye.z - QXD_GROUND_Z);
                    }
                    for (const Placed3& p : pieces)
                        if (DepthIn(p, eye) > 0.0f) {
                            inside++;
                            if (first < 0) {
                                first = f;
                                into = p.what;
                            }
                        }
                }
                EXPECT_EQ(inside, 0) << "map " << map << ", " << t.what << " at (" << t.position.x << ", "
                                     << t.position.y << "), " << run.name << ": the eye is inside " << into
                                     << " from frame " << first << " (" << inside << " frames)";
            }
        }
        // Off the ramps: up the middle, the wheel turned towards a kerb
        // from the ramp on, until well after the landing.
        const std::vector<qxd_Ramp> ramps = qxd_CityRamps(map);
        float highest = 0.0f, landed = 0.0f;   // the eye over the street, in the air and after the landing
        for (size_t r = map % 2; r < ramps.size(); r += 2) {
            for (int turn : {60, -60}) {
                PlaceRider(ramps[r].x - 60.0f * ramps[r].dx, ramps[r].y - 60.0f * ramps[r].dy, ramps[r].dx, ramps[r].dy);
                int inside = 0, thrown = -1;
                std::string into;
                for (int f = 0; f < 300 && (thrown < 0 || f < thrown + 120); f++) {
                    StageFrame(Ride(f, thrown < 0 ? centre : centre + turn));
                    if (thrown < 0 && (g_pModelControl->GetFlagJumpFlatForm() || g_pModelControl->GetFlagJump()))
                        thrown = f;
                    if (f < 10) continue;
                    const CQXVector eye = LookAtEye();
                    highest = std::fmax(highest, eye.z - QXD_GROUND_Z);
                    if (!g_pModelControl->GetFlagJump() && !g_pModelControl->GetFlagJumpFlatForm() &&
                        std::fabs(g_vPlayerPos.z - QXD_GROUND_Z) < 0.5f)
                        landed = std::fmax(landed, eye.z - QXD_GROUND_Z);
                    for (const Placed3& p : pieces)
                        if (DepthIn(p, eye) > 0.0f) {
                            if (inside++ == 0) into = p.what;
                        }
                }
                EXPECT_GE(thrown, 0) << "map " << map << ", ramp " << r << ": the rider never reached it";
                EXPECT_EQ(inside, 0) << "map " << map << ", ramp " << r << ", turning " << turn
                                     << ": the eye is inside " << into << " in " << inside << " frames";
            }
        }
        std::printf("map %d: beside the things the eye rode %.2f to %.2f over the street; off the ramps up to %.1f, "
                    "after the landings up to %.1f\n",
                    map, m_lowest, m_highest, highest, landed);
        EXPECT_LE(landed, kLandingTop) << "map " << map;
        if (m_lowest < m_highest) {
            EXPECT_GE(m_lowest, EyeHeight() - kLookUpDeadZone) << "map " << map;
            EXPECT_LE(m_highest, EyeHeight() + kLookUpDeadZone) << "map " << map;
        }
    }
    glDisable(GL_SCISSOR_TEST);
}
