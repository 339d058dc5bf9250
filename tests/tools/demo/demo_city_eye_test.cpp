// The chase camera's eye and what stands in the demonstration cities'
// streets: trees, street objects, landmarks, pick-up items and people. The
// camera's arm test sees only the map's walls, so nothing placed may reach
// into the band of heights the eye rides at: over the streets and sidewalks
// the eye stands at the camera's target height plus its eye height above
// the ground (the settings), moved by the smoothed look-up only within its
// dead zone on level ground, anywhere within the arm of the rider. The
// props' and people's own drawn pieces are read back from the game's
// models as the play objects place them (GL feedback), and every piece but
// a thin post (a tree's trunk, a lamp's pole) must stay below the band or
// above it. Rides of both stages check that band against the eye the play
// frame builds wherever it passes over a sidewalk or a lane's items.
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

// A drawn piece: the bounds of a set of faces joined by shared corners.
struct Piece {
    float lo[3], hi[3];
};

// The faces model draws at frame around its own origin, read back through
// GL feedback: each polygon's corners in model units (a turn about z, as
// the play objects give a placed model, changes no height and no width in
// the model's own frame, so none is applied). The draw culls the faces turned away, so it is read twice,
// under a turned box projection and its mirror image: every face faces
// the view in one of the two, and no face of the upright models stands
// edge-on to the turned view.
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
                Placed x = {std::string(table) + " type " + std::to_string(p.type), p.model, p.position, {0}};
                if (allFrames && !KnockedAway(p.type)) x.frames = AllFrames(p.model);
                out.push_back(x);
            }
        }
}

template <size_t N>
void AddPeople(std::vector<Placed>& out, PeopleRow_t (&rows)[N], const char* kind, CQXModel* gift)
{
    for (size_t r = 0; r < N; r++) {
        if (rows[r].list == nullptr) continue;
        for (uint32_t i = 0; i < rows[r].list->count; i++) {
            const Pedestrian_t& p = rows[r].list->records[i];
            if (p.model == nullptr) continue;
            out.push_back({std::string(kind) + " type " + std::to_string(p.type), p.model, p.position,
                           AllFrames(p.model)});
            // The gift that floats over a sender while the rider is near.
            if (gift != nullptr) out.push_back({std::string(kind) + "'s gift", gift, p.position, AllFrames(gift)});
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
    AddPeople(out, g_aPasserRows, "passer-by", nullptr);
    AddPeople(out, g_aSenderRows, "sender", g_pPeople->m_pGift);
    AddPeople(out, g_aReceiverRows, "receiver", nullptr);
    return out;
}

} // namespace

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
                    if (bottom > hi) {
                        lowestHigh = std::fmin(lowestHigh, bottom);
                        continue;
                    }
                    char line[200];
                    std::snprintf(line, sizeof(line), "frame %u: a piece %.1f wide from %.2f to %.2f over the ground at (%.0f, %.0f)",
                                  f, w, bottom, top, t.position.x, t.position.y);
                    faults.emplace(t.what, line);
                }
            }
        }
        for (const auto& f : faults)
            ADD_FAILURE() << "map " << map << ", " << f.first << ": " << f.second << " reaches into the eye's band "
                          << lo << " to " << hi;
        std::printf("map %d: %zu things; the tallest low piece ends %.2f over the ground, the lowest high piece "
                    "starts at %.2f (the band: %.2f to %.2f)\n",
                    map, things.size(), tallestLow, lowestHigh, lo, hi);
    }
}
