// The player animations: one motion record per animation, the pose each record gives at a
// time, the solver that turns that pose into the rig's node rotations, and the writer of the
// .anm files. Records are authored in model space for the canonical case (a right-hander,
// playing towards +z), in metres, the figure starting at the origin facing -x (heading 0),
// his left side towards +z; the code's placement turns and moves them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dgmotion {

struct V3 {
  double x, y, z;
};
inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }

// A keyed channel of up to three values: eased (zero-slope Hermite) between keys, or linear
// where the later key says so; held before the first key and after the last.
struct Key {
  double t;
  V3 v;
  bool bLinear;
};
struct Track {
  std::vector<Key> asKeys;
  Track& At(double t, double a, double b = 0.0, double c = 0.0, bool bLinear = false) {
    asKeys.push_back({t, {a, b, c}, bLinear});
    return *this;
  }
  bool Empty() const { return asKeys.empty(); }
  V3 Eval(double t) const;
};

// How the code queues an animation: the heading the model has at its start and end (degrees,
// model space), and whether the code also plays it mirrored.
enum E_QueueRule { QUEUE_PLAIN, QUEUE_ALIGNED, QUEUE_CYCLE, QUEUE_MIRRORED_TOO };

// A foot's stay on the ground: it lands at tLand on (x, z) turned to yaw degrees and lifts at
// tLift; between stays it swings on an arc.
struct Footfall {
  int iFoot;  // 0 left, 1 right
  double tLand, tLift;
  double x, z, yaw;
};

// Arms without a keyed target: hanging, swinging with the legs while running, or held out
// ready (in front of the thighs, palms forward).
enum E_ArmStyle { ARMS_HANG, ARMS_RUN, ARMS_READY };

struct Motion {
  int iAnim = 0;
  int iFrames = 2;
  bool bLoop = false;
  bool bMirror = false;  // written as the mirror image (z reflected, sides swapped)
  E_QueueRule eQueue = QUEUE_PLAIN;
  double dStartHeading = 0.0, dEndHeading = 0.0;
  const char* pszNote = "";
  // The root: ground position (x, z) and heading (degrees) keyed, or, for locomotion, a speed
  // (m/s) and a direction of travel relative to the heading (degrees) integrated over time.
  Track sRootPath;       // (x, z, heading)
  Track sSpeed;          // (speed, travel angle, -)
  Track sHeading;        // (heading, -, -) for integrated paths
  // The body: pelvis height (m), pelvis tilt forward (deg), spine bend forward (deg); spine
  // side bend to the left (deg), spine twist to the left (deg), head pitch down (deg).
  Track sBody;
  Track sSpine;
  // Hand targets (node 10 left, node 15 right) in model space; an empty track leaves the arm
  // to its style.
  Track asHand[2];
  E_ArmStyle eArms = ARMS_HANG;
  std::vector<Footfall> asFeet;
  double dLift = 0.12;  // how high a swinging foot rises (m)
  // Events the code times against.
  double dCatchFrom = -1.0, dCatchTo = -1.0;
  V3 vTake{0, 0, 0};
  int iCatchHand = 1;
  double dThrow = -1.0;
  // Bat source: none of these files carries a bat node; an animation the batsmen may play
  // (running between the wickets, the end idle) has its bat from held keys in the top (left)
  // hand, to be written to the bat-held option file with the batting animations.
  bool bBatHeld = false;
  // Bat keys: the file carries the bat as its node 12, turned to these directions (model
  // space): the blade from the grip to the toe, and out of the hitting face. A bat-held
  // record has the tracks too (the grip its keys are written from) but no bat node.
  bool bBat = false;
  Track sBatBlade;
  Track sBatFace;
  // Low seeded noise over the body for idles (amplitude scale; 0 none).
  double dNoise = 0.0;
  uint32_t uSeed = 0;
  double Duration() const { return static_cast<double>(iFrames - 1) / 30.0; }
};

// World positions (metres, model space) and axes of every node at one time.
struct Solved {
  V3 avPos[25];
  V3 aamAxes[25][3];
  // The bat's axes: x along the blade to the toe, y out of the hitting face, z across.
  V3 amBat[3];
};

// The pose of a record at a time, solved on the rig.
Solved Solve(const Motion& m, double t);
// The root's ground position and heading of a record at a time, packed as (x, z, heading).
V3 RootAt(const Motion& m, double t);

// The .anm file of a record: 25 nodes keyed at every frame, or 26 with the bat as file node
// 12 (a child of node 10) and skeleton nodes 12 to 24 after it.
std::vector<uint8_t> AnimationFile(const Motion& m);

// Every record of the groups built here, in animation order.
const std::vector<Motion>& AllMotions(void);
const Motion* FindMotion(int iAnim);

// The strokes of the shot table: contact at frame 15 (0.5 s), where the shot files put their
// middle key frame.
enum E_StrokeFoot { STROKE_FRONT, STROKE_BACK, STROKE_SWEEP, STROKE_ADVANCE };
struct StrokeRow {
  int iAnim;
  double dFacing;     // degrees the code adds to the heading as the stroke starts
  double dDirection;  // the ball's way: 0 back at the bowler, -90 square off, +90 square leg
  E_StrokeFoot eFoot;
  bool bHorizontal;   // a cross-bat stroke
  bool bLofted;
  bool bDefensive;
  double dFaceLift;   // the face turned up (+) or down (-) at contact
  const char* pszNote;
  double dBacklift = 0.0;  // metres the hands rise above the usual backlift (below: a shorter one)
};
extern const StrokeRow kStrokeRows[];
extern const int kStrokeRowCount;
constexpr double kStrokeContactSeconds = 0.5;
constexpr int kStrokeContactFrame = 15;
// How far the face turns through contact (degrees of the stroke's direction): a late stroke,
// four frames before contact, goes this much the turn's way; an early one, four frames after,
// the other way. Defensive strokes turn little; a drive goes finer on the off side when late;
// strokes to leg go finer behind square when late.
double StrokeFaceTurn(const StrokeRow& r);

// The umpire's signals by what they say, so the scene files name the same animations.
struct UmpireSignal {
  const char* pszSignal;
  int iAnim;
};
extern const UmpireSignal kUmpireSignals[];
extern const int kUmpireSignalCount;

// Body frame helpers: heading in degrees; facing and left directions.
V3 Facing(double dHeading);
V3 LeftOf(double dHeading);

}  // namespace dgmotion

// Writes MCapCric/<group>/Anm/<stem>.anm for every record; 1 on success.
int DgGenerateAnimations(const char* pszOutDir);
// Writes BowlerThrows/<style>.txt, Saf/<name>.saf and BatHeld/BatHeld.opt from the records;
// 1 on success.
int DgGenerateAnimationData(const char* pszOutDir);
