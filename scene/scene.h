// Scenes: what the teacher set up (the wave and its set, the drawn waves,
// the settings of the dialog, the time step and delay, the origin, the
// clocks, S2, the colours, the graphics mode), as a record, as a small
// versioned JSON text (.korvelande, application/x-korvelande-scene), and put
// back into the program.
//
// Opening a scene gives the picture it was saved with at time 0: the moving
// frames realigned on the origin as 'o' does (their red points on it), the
// mode entered as its F-key enters it, every box and read-out as the state
// says. What the program derives (b and the Doppler factors, the periods
// that depend on c, the half-period maxima) is derived again, not read.
//
// Every value read is checked against the limits the program keeps to (the
// console dialog's for ux, c, v1, v2 and dv); a text that fails any check
// is refused as a whole with one plain line, and the program keeps the
// scene it has.
//
// Layer scene/: scene files; may include platform/, texts/, waves/, core/,
// screen/, editor/ and scene/.
#pragma once

#include <string>
#include <vector>

// The file's first members say what it is and which version of the format.
constexpr char SCENE_FORMAT[] = "korvelande-scene";
constexpr int SCENE_VERSION = 1;
constexpr char SCENE_EXTENSION[] = "korvelande";
constexpr char SCENE_MIME_TYPE[] = "application/x-korvelande-scene";

// A scene text is refused beyond this size (a scene of 48 full tables of a
// screen 16384 points wide is well below it).
constexpr std::size_t SCENE_MAX_BYTES = 16u << 20;
// Samples of one drawn curve, s[0..N]: N at most this less one.
constexpr int SCENE_MAX_SAMPLES = 16385;

// One sampled curve of a drawn wave: s[0..N], N = samples.size() - 1, taken
// at ux points per length unit.
struct SceneCurve {
  int ux = 25;
  std::vector<double> samples;
};

// The drawn variant of one slot.
struct SceneDrawnWave {
  int slot = 0;            // 0..23
  bool shown = false;      // the slot shows it (else its built-in profile)
  double period = 0;       // in length units
  double halfPeriods = 2;  // its own half-period count
  bool withX = false;      // its horizontal curve is drawn (companion DrawnX)
  SceneCurve y;            // the vertical curve
  bool hasX = false;       // an x table exists (the editor's pick-up reads it)
  SceneCurve x;
};

// Colours by name (the colour set of the mode switch, in its order).
constexpr int SCENE_COLOURS = 13;
extern const char* const SCENE_COLOUR_NAMES[SCENE_COLOURS];

struct Scene {
  // Settings of the dialog, time and origin.
  double c = 5.0;
  int ux = 25;
  double dv = 0.02;
  double dtStep = 0.01;
  bool frozen = false;  // dt = 0 ('p'); otherwise dt = dtStep
  int dly = 1;          // as after the start-up demonstration
  double v1 = 0, v2 = 0;
  double x0 = 0;
  double unitOrigin = 0;

  // The wave.
  int slot = 3;             // 0..23; the set is slot / 12
  int componentMode = 2;    // 0 '>', 1 '<', 2 '&'
  double halfPeriods = -1;  // -1: the slot's own count
  int lastWaveKey = -1;     // the key of the last wave selection, or -1
  int lastArrowSlot = 3;
  int markedSlot = -1;  // the wave marked '*', or -1
  bool markedDrawn = false;
  double builtInHalfPeriods[24] = {};  // each slot's built-in count; 0: its default
  std::vector<SceneDrawnWave> drawn;   // ascending slots, each at most once

  // Clocks.
  std::vector<double> clocks;  // positions, ascending
  bool clockLabels = true, clockValues = true;

  // S2 and the twins.
  bool s2Shown = false;
  bool firstT = true;          // the next 'T' copies S1 into S2
  bool dialogChanged = false;  // '/' waits for '='

  // Display.
  int gmode = 4;
  int W = 0, H = 0;  // the animation area the rows and the scroll belong to
  bool showS0 = true, showMoving = true;
  int background = 1, ink = 2, moving = 2, savedInk = 2, savedMoving = 2;  // colour numbers
  double yS0 = 0, yS1 = 0, yS2 = 0, savedYS0 = 0, savedYS1 = 0;
  double xScroll = 0;
  bool follow = false;
};

// The program's scene now.
Scene CurrentScene();
// The scene as the text of a .korvelande file.
std::string SceneToText(const Scene& scene);
// Reads and checks a scene text. On failure *scene is untouched and *error
// is one line (CP437) saying what is wrong.
bool SceneFromText(const std::string& text, Scene* scene, std::string* error);
// Puts a checked scene into the program: state, wave tables, screen.
// Called between passes (or at start-up, after startUp).
void ApplyScene(const Scene& scene);
