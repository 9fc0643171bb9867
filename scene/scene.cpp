/*
 * Turns the running program's state into a JSON scene and back. Saving goes through CurrentScene,
 * which copies the globals sim, waveTable and drawnStore into a plain Scene, and SceneToText,
 * which prints that. Loading goes through SceneFromText, which parses under limits, checks the
 * members and hands over a Scene when nothing failed, and then ApplyScene, which writes the
 * globals. ApplyScene leaves most range checks to the reader, so it expects a checked scene. Its
 * steps are ordered: physics and waves first, then the mode switch that builds the screen, then
 * the colours, boxes and rows laid over it.
 */
#include "scene/scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "core/kinematics.h"
#include "core/sim_state.h"
#include "core/wave_selection.h"
#include "editor/edit_state.h"
#include "platform/gr.h"
#include "screen/key_boxes.h"
#include "screen/modes.h"
#include "screen/third_system.h"
#include "texts/file_texts.h"
#include "texts/texts.h"
#include "waves/drawn_waves.h"
#include "waves/wave_table.h"

using Json = nlohmann::ordered_json;

// The position of a name is the colour's number in a Scene, and colourValue lists its colours in
// the same order. The words themselves go into the saved text, so a changed word makes texts saved
// with the old one fail in Checker::choice.
const char* const SCENE_COLOUR_NAMES[SCENE_COLOURS] = {
    "black", "navy",   "white", "red",   "orange", "white2", "taupe",
    "teal",  "forest", "grey",  "brown", "green",  "night"};

namespace {

constexpr int BOX_COMPONENT = 41;  // 41 + componentMode: '>', '<', '&'
constexpr int BOX_SHOW_S0 = 57;
constexpr int BOX_SHOW_MOVING = 58;
constexpr int BOX_FOLLOW = 52;
// Goes into sim.boxLimit when a scene is applied. It equals BOX_SHOW_MOVING, the highest box
// number named here.
constexpr int BOX_LIMIT_MAIN = 58;
// readScene turns the index of a matched key word into a character of this string, so its own list
// of twelve words has to keep this order.
constexpr char WAVE_KEYS[] = "0123456789ab";
// Indexed by componentMode, 0 to 2; the signs in readScene stand in the same order.
constexpr char COMPONENT_SIGNS[] = "><&";
// A key that is never the key of a wave selection: selecting with it never
// toggles a slot's variant.
constexpr int NOT_A_WAVE_KEY = -2;

// Limits of what the program reaches by its keys, generous where the keys
// set no bound (they are far beyond any screen), so that nothing read can
// make a loop or a table without end.
constexpr double LENGTH_MAX = 1e5;    // x0, clock positions, periods
constexpr double COUNT_MAX = 1e5;     // half-period counts
constexpr double SAMPLE_MAX = 1e6;    // one sample of a drawn curve
constexpr double DT_STEP_MIN = 1e-5;  // 'd' stops at 1e-4, F1 after F5 halves it
constexpr double DT_STEP_MAX = 100;
constexpr double ROW_MAX = 1e5;
constexpr double SCROLL_MAX = 1e12;
constexpr double SIZE_MAX_POINTS = 1e5;  // of the animation area

// Limits of the dialog (and of the keys for dly).
constexpr double C_MIN = 0.5, C_MAX = 17;
constexpr int UX_MIN = 10, UX_MAX = 100;
constexpr double DV_MAX = 0.04;
constexpr int DLY_MAX = 250;

// The parser's own limits: a scene is a few levels deep.
constexpr int DEPTH_MAX = 16;
// Counts scalars and containers over the whole document, keys left out. The length of one list has
// its own limit in LimitedDom::put.
constexpr std::size_t VALUES_MAX = 1'000'000;

GrColor colourValue(int n) {
  // The table holds pointers and is built at each call, so the result is the colour's present
  // value and not one copied at start-up.
  GrColor* const set[SCENE_COLOURS] = {&clBlack,  &clNavy,  &clWhite, &clRed,    &clOrange,
                                       &clWhite2, &clTaupe, &clTeal,  &clForest, &clGrey,
                                       &clBrown,  &clGreen, &clNight};
  // A number outside the table gives clWhite.
  return n >= 0 && n < SCENE_COLOURS ? *set[n] : clWhite;
}

// The inverse of colourValue by linear search. The lowest number wins when two names share a
// value: if clWhite2 equalled clWhite, number 5 would come back as 2. A colour outside the list
// gives the caller's fallback.
int colourNumber(GrColor c, int otherwise) {
  for (int n = 0; n < SCENE_COLOURS; ++n) {
    if (colourValue(n) == c) return n;
  }
  return otherwise;
}

// ----------------------------------------------------------------------------
// The program's state as a scene
// ----------------------------------------------------------------------------

SceneCurve curveOf(int table) {
  // Copies samples 0 to N, which is N + 1 values, because lastSample is an index and not a count.
  SceneCurve curve;
  curve.ux = drawnStore.sampleUx[table];
  const int capacity = drawnStore.capacity[table];
  int N = drawnStore.lastSample[table];
  // Keeps N inside the table, then at 1 or more, since Checker::curve refuses fewer than two
  // samples. With capacity 50 and lastSample 60, N becomes 49 and 50 samples are copied.
  if (N > capacity - 1) N = capacity - 1;
  if (N < 1) N = 1;
  const double* s = drawnStore.drawnTable[table];
  // The minimum of N = 1 can point past a table of one entry, and the table may be null; both
  // cases are filled with 0 instead of being read.
  for (int i = 0; i <= N; ++i) curve.samples.push_back(s && i < capacity ? s[i] : 0);
  return curve;
}

}  // namespace

Scene CurrentScene() {
  Scene s;
  s.c = sim.c;
  s.ux = sim.ux;
  s.dv = sim.dv;
  s.dtStep = sim.dtStep;
  // A stopped program has dt 0 while dtStep keeps the step to go on with, so the two are saved
  // apart.
  s.frozen = sim.dt == 0;
  s.dly = sim.dly;
  s.v1 = sim.S1.v;
  s.v2 = sim.S2.v;
  s.x0 = sim.x0;
  s.unitOrigin = sim.unitOrigin;

  s.slot = sim.slot;
  s.componentMode = sim.componentMode;
  s.halfPeriods = sim.halfPeriods;
  s.lastWaveKey = sim.lastWaveKey;
  s.lastArrowSlot = sim.lastArrowSlot;
  s.markedSlot = sim.marked.slot;
  s.markedDrawn = sim.marked.isDrawn;
  const WaveTable& w = waveTable;
  for (int slot = 0; slot < SELECTABLE_SLOTS; ++slot) {
    const bool builtIn = showsBuiltIn(slot);
    // waveTable's own row holds the form on show. The built-in count is there while the built-in
    // wave shows, and in builtInForm while a drawn curve covers it.
    s.builtInHalfPeriods[slot] =
        builtIn ? w.halfPeriodCount[slot] : w.builtInForm[slot].halfPeriodCount;
    // A slot without a drawn table gets no entry; its built-in count has been taken just above.
    if (!drawnStore.present[slot] || drawnStore.drawnTable[slot] == nullptr) continue;
    SceneDrawnWave d;
    d.slot = slot;
    d.shown = !builtIn;
    d.period = w.drawnForm[slot].period;
    // The mirror of the built-in count: a drawn wave on show has its present count in the live
    // row, a covered one has it in drawnForm.
    d.halfPeriods = builtIn ? w.drawnForm[slot].halfPeriodCount : w.halfPeriodCount[slot];
    d.withX = w.drawnForm[slot].companion == DRAWN_X_SLOT;
    d.y = curveOf(slot);
    // The x curve of a slot lives in the same store, DRAWN_X_OFFSET tables further on.
    const int x = DRAWN_X_OFFSET + slot;
    // Recorded whether or not withX is set, so an x curve that is not in use at the moment is
    // saved too.
    d.hasX = drawnStore.present[x] && drawnStore.drawnTable[x] != nullptr;
    if (d.hasX) d.x = curveOf(x);
    s.drawn.push_back(std::move(d));
  }

  // The clamp keeps the copied range inside clockX whatever nClocks holds.
  s.clocks.assign(sim.clockX, sim.clockX + std::clamp(sim.nClocks, 0, MAX_CLOCKS));
  s.clockLabels = sim.showClockLabels != 0;
  s.clockValues = sim.showClockValues != 0;

  s.s2Shown = sim.s2Shown != 0;
  s.firstT = sim.firstT != 0;
  s.dialogChanged = sim.dialogChanged != 0;

  s.gmode = sim.gmode;
  s.W = sim.W;
  s.H = sim.H;
  s.showS0 = sim.showS0 != 0;
  s.showMoving = sim.showMoving != 0;
  // A colour that is not among the named ones is saved as navy (1) for the background and as white
  // (2) for the four others.
  s.background = colourNumber(sim.animBackground, 1);
  s.ink = colourNumber(sim.ink, 2);
  s.moving = colourNumber(sim.movingColor, 2);
  s.savedInk = colourNumber(sim.savedInk, 2);
  s.savedMoving = colourNumber(sim.savedMovingColor, 2);
  s.yS0 = sim.yS0;
  s.yS1 = sim.yS1;
  s.yS2 = sim.yS2;
  s.savedYS0 = sim.savedYS0;
  s.savedYS1 = sim.savedYS1;
  s.xScroll = sim.xScroll;
  s.follow = sim.followS1 != 0;
  return s;
}

// ----------------------------------------------------------------------------
// Scene to text
// ----------------------------------------------------------------------------

namespace {

// A value that holds a whole number (a count, a row) written as one: 2,
// not 2.0.
Json wholeJson(double v) {
  // 9e15 lies just under 2^53, so a whole double below it converts to an integer exactly. NaN and
  // the infinities fail the first test and stay doubles, which the library prints as null.
  if (std::fabs(v) < 9e15 && v == std::trunc(v)) return Json(static_cast<std::int64_t>(v));
  return Json(v);
}

Json wholeList(const double* v, int n) {
  Json list = Json::array();
  for (int i = 0; i < n; ++i) list.push_back(wholeJson(v[i]));
  return list;
}

Json curveJson(const SceneCurve& c) {
  Json j;
  j["ux"] = c.ux;
  j["samples"] = c.samples;
  return j;
}

bool isLeaf(const Json& j) {
  return !j.is_object() && !j.is_array();
}

// Indented like any JSON tool writes it, but a list of plain values on as
// few lines as fit 100 columns: a drawn curve is hundreds of numbers.
void writeJson(std::string& out, const Json& j, int indent) {
  // The indentation of the children, two more than the container's own; the closing bracket goes
  // back to indent.
  const std::string pad(static_cast<std::size_t>(indent) + 2, ' ');
  if (j.is_object() && !j.empty()) {
    out += "{\n";
    std::size_t i = 0;
    for (const auto& [key, value] : j.items()) {
      // Dumping the key as a JSON value adds its quotes and escapes.
      out += pad + Json(key).dump() + ": ";
      writeJson(out, value, indent + 2);
      out += ++i < j.size() ? ",\n" : "\n";
    }
    out += std::string(static_cast<std::size_t>(indent), ' ') + "}";
    return;
  }
  if (j.is_array() && !j.empty()) {
    // An empty list or object is not a leaf, so a list that holds one takes the
    // one-element-per-line form below.
    if (std::all_of(j.begin(), j.end(), isLeaf)) {
      out += "[";
      // The 10 is an allowance for the key and the bracket already on the line, whose real length
      // is not known here; the later lines are counted from their true start.
      std::size_t column = static_cast<std::size_t>(indent) + 10;
      for (std::size_t i = 0; i < j.size(); ++i) {
        const std::string v = j[i].dump();
        if (i > 0) {
          out += ",";
          // The 2 is the space before the value and the comma after it. At column 95 a value of 4
          // characters gives 101, so it starts a new line; one of 3 characters gives 100 and
          // stays.
          if (column + v.size() + 2 > 100) {
            out += "\n" + pad;
            column = pad.size();
          } else {
            out += " ";
            ++column;
          }
        }
        out += v;
        column += v.size() + 1;
      }
      out += "]";
      return;
    }
    out += "[\n";
    for (std::size_t i = 0; i < j.size(); ++i) {
      out += pad;
      writeJson(out, j[i], indent + 2);
      out += i + 1 < j.size() ? ",\n" : "\n";
    }
    out += std::string(static_cast<std::size_t>(indent), ' ') + "]";
    return;
  }
  // Scalars and empty containers end here, the latter as {} or []. The library prints a double
  // with enough digits to read back as the same value.
  out += j.dump();
}

}  // namespace

std::string SceneToText(const Scene& s) {
  // The ordered JSON type keeps members in the order they are added, so the statements below set
  // the order of the text. Each name has to match the one readScene asks for, because a member it
  // does not know is passed over without an error.
  Json j;
  j["format"] = SCENE_FORMAT;
  j["version"] = SCENE_VERSION;
  j["c"] = s.c;
  j["ux"] = s.ux;
  j["dv"] = s.dv;
  j["dtStep"] = s.dtStep;
  j["frozen"] = s.frozen;
  j["dly"] = s.dly;
  j["v1"] = s.v1;
  j["v2"] = s.v2;
  // The text calls x0 "origin"; readScene maps it back.
  j["origin"] = s.x0;
  j["unitOrigin"] = s.unitOrigin;

  // This reference points into j, whose members sit in a vector and can move when one is added.
  // All uses of wave therefore come before j["drawn"] is set.
  Json& wave = j["wave"];
  wave["slot"] = s.slot;
  // The clamp keeps the index on one of the three signs.
  wave["components"] = std::string(1, COMPONENT_SIGNS[std::clamp(s.componentMode, 0, 2)]);
  // null: not given (the slot's own count).
  wave["halfPeriods"] = s.halfPeriods >= 0 ? wholeJson(s.halfPeriods) : Json(nullptr);
  // strchr also finds the terminating zero, so without the test for > 0 a key of 0 would be
  // written as a string holding a NUL character.
  const char* key =
      s.lastWaveKey > 0 && s.lastWaveKey < 256 ? std::strchr(WAVE_KEYS, s.lastWaveKey) : nullptr;
  wave["lastKey"] = key ? Json(std::string(1, *key)) : Json(nullptr);
  wave["lastArrowSlot"] = s.lastArrowSlot;
  // A negative slot means that no wave is marked.
  if (s.markedSlot >= 0) {
    wave["marked"] = Json{{"slot", s.markedSlot}, {"drawn", s.markedDrawn}};
  } else {
    wave["marked"] = nullptr;
  }
  const double* counts = s.builtInHalfPeriods;
  // All or nothing: one count of 0 or less drops the whole list, since the reader accepts exactly
  // 24 counts of at least 1.
  if (std::all_of(counts, counts + 24, [](double n) { return n > 0; })) {
    wave["builtInHalfPeriods"] = wholeList(counts, 24);
  } else {
    wave["builtInHalfPeriods"] = nullptr;  // not given: the slots' own
  }

  Json drawn = Json::array();
  for (const SceneDrawnWave& d : s.drawn) {
    Json e;
    e["slot"] = d.slot;
    e["shown"] = d.shown;
    e["period"] = d.period;
    e["halfPeriods"] = wholeJson(d.halfPeriods);
    e["withX"] = d.withX;
    e["y"] = curveJson(d.y);
    // The absence of "x" is what tells the reader that there is no such curve.
    if (d.hasX) e["x"] = curveJson(d.x);
    drawn.push_back(std::move(e));
  }
  j["drawn"] = std::move(drawn);

  j["clocks"] = Json{{"positions", s.clocks}, {"labels", s.clockLabels}, {"values", s.clockValues}};
  j["s2"] = Json{
      {"shown", s.s2Shown}, {"copyS1OnShow", s.firstT}, {"returnNeedsEquals", s.dialogChanged}};

  // The last member added to j, so the reference stays good until the text is written.
  Json& display = j["display"];
  display["mode"] = s.gmode;
  display["width"] = s.W;
  display["height"] = s.H;
  display["showS0"] = s.showS0;
  display["showMoving"] = s.showMoving;
  // The clamp keeps a colour number from reading outside the name table.
  auto colour = [](int n) { return SCENE_COLOUR_NAMES[std::clamp(n, 0, SCENE_COLOURS - 1)]; };
  display["background"] = colour(s.background);
  display["ink"] = colour(s.ink);
  display["moving"] = colour(s.moving);
  display["savedInk"] = colour(s.savedInk);
  display["savedMoving"] = colour(s.savedMoving);
  display["rows"] = Json{{"s0", wholeJson(s.yS0)},
                         {"s1", wholeJson(s.yS1)},
                         {"s2", wholeJson(s.yS2)},
                         {"savedS0", wholeJson(s.savedYS0)},
                         {"savedS1", wholeJson(s.savedYS1)}};
  display["scroll"] = wholeJson(s.xScroll);
  display["follow"] = s.follow;

  std::string out;
  writeJson(out, j, 0);
  out += "\n";
  return out;
}

// ----------------------------------------------------------------------------
// Text to a checked scene
// ----------------------------------------------------------------------------

namespace {

// Builds the document as nlohmann's own DOM parser would, with limits on
// its depth and size, and keeps where and why the text is not JSON. Never
// throws (the browser build has no exceptions).
class LimitedDom : public nlohmann::json_sax<Json> {
 public:
  // The size of the text lets parse_error tell a document that stops too early from one with a
  // wrong character inside.
  explicit LimitedDom(std::size_t textSize) : textSize_(textSize) {}

  Json root;
  // Stays empty until the first refusal or syntax error, and later ones do not replace it.
  std::string error;

  // Every value handler goes through put or open, and the false made from a null result stops the
  // parser at once.
  bool null() override { return put(Json(nullptr)) != nullptr; }
  bool boolean(bool v) override { return put(Json(v)) != nullptr; }
  bool number_integer(number_integer_t v) override { return put(Json(v)) != nullptr; }
  bool number_unsigned(number_unsigned_t v) override { return put(Json(v)) != nullptr; }
  bool number_float(number_float_t v, const string_t&) override { return put(Json(v)) != nullptr; }
  bool string(string_t& v) override { return put(Json(std::move(v))) != nullptr; }
  // JSON text has no binary values; the handler is here because the interface requires it.
  bool binary(binary_t&) override { return put(Json(nullptr)) != nullptr; }
  bool start_object(std::size_t) override { return open(Json::object()); }
  bool start_array(std::size_t) override { return open(Json::array()); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }
  // Kept until the member's value arrives. A nested object may overwrite it freely, because open
  // has by then stored that object under the outer key.
  bool key(string_t& k) override {
    key_ = std::move(k);
    return true;
  }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception&) override {
    if (error.empty()) {
      // With a text of 100 bytes, an error at position 100 or beyond reads as truncated, and one
      // at 40 as unreadable at 40.
      error = position >= textSize_
                  ? Text(TextId::SceneTruncated)
                  : TextFormat(TextId::SceneUnreadable, static_cast<int>(position));
    }
    return false;
  }

 private:
  // Stores one value where the parser stands: as the root, at the end of the open list, or under
  // the last key of the open object. Returns its address inside the tree, or nullptr once a limit
  // is passed.
  Json* put(Json&& v) {
    if (++values_ > VALUES_MAX) return refuse(TextId::SceneTooManyValues);
    if (stack_.empty()) {
      root = std::move(v);
      return &root;
    }
    Json& top = *stack_.back();
    if (top.is_array()) {
      // Tested before the push, so a list holds SCENE_MAX_SAMPLES values at the most and memory is
      // not spent on a longer one.
      if (top.size() >= static_cast<std::size_t>(SCENE_MAX_SAMPLES)) {
        return refuse(TextId::SceneTooManyValues);
      }
      top.push_back(std::move(v));
      return &top.back();
    }
    // A key that occurs twice finds the member already there, so the later value replaces the
    // earlier one.
    Json& member = top[key_];
    member = std::move(v);
    return &member;
  }
  // Only the innermost open container ever grows, so the pointers to those
  // around it stay valid.
  bool open(Json&& container) {
    // Counts the containers already open: with 16 open, the next one is refused. This also bounds
    // the recursion of the library when the tree is walked or dumped.
    if (stack_.size() >= static_cast<std::size_t>(DEPTH_MAX)) {
      return refuse(TextId::SceneNesting) != nullptr;
    }
    // The container is stored empty first and then filled through the pointer kept on the stack,
    // so nothing has to be moved into its parent at the end.
    Json* at = put(std::move(container));
    if (at == nullptr) return false;
    stack_.push_back(at);
    return true;
  }
  bool close() {
    if (!stack_.empty()) stack_.pop_back();
    return true;
  }
  // The nullptr_t result serves put directly as a null Json*, and compared with nullptr it gives
  // open its false.
  std::nullptr_t refuse(TextId why) {
    if (error.empty()) error = Text(why);
    return nullptr;
  }

  std::size_t textSize_;
  std::size_t values_ = 0;
  // The open containers from the outermost to the innermost, as pointers into root.
  std::vector<Json*> stack_;
  std::string key_;
};

std::string number(double v) {
  char buf[40];
  // Ten significant digits for messages: 17 prints as 17 and 0.04 as 0.04, without the tail of a
  // double.
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

// Reads the members of the document, checking each; the first failure is
// kept and everything after it is skipped.
struct Checker {
  // The readers below share one contract. They return true after writing *out; false means either
  // a failure, with the text here, or an absent member, with no text and *out left at its default.
  // ok() tells the two apart.
  std::string error;

  bool ok() const { return error.empty(); }

  // Returns false so that a reader can fail and return in one statement.
  bool fail(const std::string& where, const std::string& what) {
    if (error.empty()) error = where + " : " + what;
    return false;
  }
  bool fail(const std::string& where, TextId id) { return fail(where, Text(id)); }

  // The member `key` of an object, or nullptr when it is absent (or null,
  // which reads as absent too).
  const Json* member(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
  }

  // A limit interval in the usual notation: [a ; b], ]a ; b[ ...
  static std::string interval(double lo, bool loIn, double hi, bool hiIn) {
    // An excluded end has its bracket turned outwards: for c = 1 the limits of v1 print as ]-1 ;
    // 1[, and those of dv as ]0 ; 0.04].
    return std::string(loIn ? "[" : "]") + number(lo) + " ; " + number(hi) + (hiIn ? "]" : "[");
  }

  bool real(const Json* j, const std::string& where, double lo, bool loIn, double hi, bool hiIn,
            double* out) {
    if (!ok() || j == nullptr) return false;
    if (!j->is_number()) return fail(where, TextId::SceneWantNumber);
    const double v = j->get<double>();
    const bool inside = std::isfinite(v) && (loIn ? v >= lo : v > lo) && (hiIn ? v <= hi : v < hi);
    if (!inside) {
      return fail(where + " = " + number(v),
                  std::string(Text(TextId::SceneOutOfRange)) + " " + interval(lo, loIn, hi, hiIn));
    }
    *out = v;
    return true;
  }
  bool real(const Json& object, const char* key, const std::string& where, double lo, bool loIn,
            double hi, bool hiIn, double* out) {
    return real(member(object, key), where, lo, loIn, hi, hiIn, out);
  }

  // A whole number, written as an integer or as a number with nothing after
  // its point.
  bool whole(const Json* j, const std::string& where, double lo, double hi, double* out) {
    if (!ok() || j == nullptr) return false;
    if (!j->is_number()) return fail(where, TextId::SceneWantWhole);
    double v = 0;
    // Asked first because the library also answers true to is_number_integer for unsigned values,
    // and 18446744073709551615 read as a signed integer would become -1.
    if (j->is_number_unsigned()) {
      v = static_cast<double>(j->get<std::uint64_t>());
    } else if (j->is_number_integer()) {
      v = static_cast<double>(j->get<std::int64_t>());
    } else {
      v = j->get<double>();
      // Lets 3.0 through as 3 and refuses 3.5.
      if (!std::isfinite(v) || v != std::trunc(v)) return fail(where, TextId::SceneWantWhole);
    }
    if (v < lo || v > hi) {
      return fail(where + " = " + number(v),
                  std::string(Text(TextId::SceneOutOfRange)) + " " + interval(lo, true, hi, true));
    }
    *out = v;
    return true;
  }
  bool whole(const Json& object, const char* key, const std::string& where, double lo, double hi,
             double* out) {
    return whole(member(object, key), where, lo, hi, out);
  }
  bool integer(const Json& object, const char* key, const std::string& where, int lo, int hi,
               int* out) {
    double v = 0;
    // lo and hi are ints, so a value that passed the range check fits the conversion below.
    if (!whole(object, key, where, lo, hi, &v)) return false;
    *out = static_cast<int>(v);
    return true;
  }

  bool flag(const Json& object, const char* key, const std::string& where, bool* out) {
    const Json* j = member(object, key);
    if (!ok() || j == nullptr) return false;
    // Takes true and false alone; 0 and 1 are refused.
    if (!j->is_boolean()) return fail(where, TextId::SceneWantBool);
    *out = j->get<bool>();
    return true;
  }

  // One of a list of words; its index.
  bool choice(const Json& object, const char* key, const std::string& where,
              const char* const* words, int count, int* out) {
    const Json* j = member(object, key);
    if (!ok() || j == nullptr) return false;
    if (!j->is_string()) return fail(where, TextId::SceneWantText);
    const std::string& v = j->get_ref<const std::string&>();
    for (int i = 0; i < count; ++i) {
      // An exact match, with upper and lower case distinct.
      if (v == words[i]) {
        *out = i;
        return true;
      }
    }
    std::string list;
    for (int i = 0; i < count; ++i) list += std::string(i ? " " : "") + words[i];
    // Quotes at most the first 40 bytes of the word, so a long string cannot swell the message,
    // and then lists the accepted words.
    return fail(where + " = \"" + DisplayPath(v.substr(0, 40)) + "\"",
                std::string(Text(TextId::SceneChoice)) + " " + list);
  }

  // Null for an absent group and for a member of another type; the second alone sets an error.
  // Callers skip the group either way and its members keep their defaults.
  const Json* group(const Json& object, const char* key, const std::string& where) {
    const Json* j = member(object, key);
    if (!ok() || j == nullptr) return nullptr;
    if (!j->is_object()) {
      fail(where, TextId::SceneWantGroup);
      return nullptr;
    }
    return j;
  }

  const Json* list(const Json& object, const char* key, const std::string& where, std::size_t least,
                   std::size_t most) {
    const Json* j = member(object, key);
    if (!ok() || j == nullptr) return nullptr;
    if (!j->is_array()) {
      fail(where, TextId::SceneWantList);
      return nullptr;
    }
    // Both bounds are inclusive, so 24 and 24 ask for exactly 24 entries.
    if (j->size() < least || j->size() > most) {
      fail(where, TextFormat(TextId::SceneCount, static_cast<int>(j->size()),
                             static_cast<int>(least), static_cast<int>(most)));
      return nullptr;
    }
    return j;
  }

  bool curve(const Json& object, const char* key, const std::string& where, double period,
             SceneCurve* out) {
    const Json* j = group(object, key, where);
    if (!ok()) return false;
    // Unlike the other readers, this one treats absence as a failure, so callers with an optional
    // curve test for the member first.
    if (j == nullptr) return fail(where, TextId::SceneMissing);
    SceneCurve c;
    integer(*j, "ux", where + ".ux", UX_MIN, UX_MAX, &c.ux);
    const Json* samples = list(*j, "samples", where + ".samples", 2, SCENE_MAX_SAMPLES);
    if (!ok()) return false;
    if (samples == nullptr) return fail(where + ".samples", TextId::SceneMissing);
    c.samples.resize(samples->size());
    // Stops at the first bad sample, whose index is in the message.
    for (std::size_t i = 0; i < samples->size() && ok(); ++i) {
      real(&(*samples)[i], where + ".samples[" + std::to_string(i) + "]", -SAMPLE_MAX, true,
           SAMPLE_MAX, true, &c.samples[i]);
    }
    if (!ok()) return false;
    // The evaluators read a period of the curve's N samples: the period
    // and the samples must tell the same N.
    const double N = static_cast<double>(c.samples.size() - 1);
    // 41 samples give N = 40, so with ux 20 the period should be 2. The margin of half a sample
    // allows for a period that is no whole number of samples: 2.02 gives 40.4 and passes, 2.03
    // gives 40.6 and is refused.
    if (std::fabs(period * c.ux - N) > 0.5) {
      return fail(where + ".samples", TextId::ScenePeriodSamples);
    }
    *out = std::move(c);
    return true;
  }
};

void readScene(const Json& root, Scene* out, Checker& k) {
  // Everything is read into this local scene, so a failure half-way leaves *out as it was and
  // absent members keep the defaults of Scene.
  Scene s;
  // What the program derives from the screen: the mode it can show.
  s.gmode = bestMode;
  // Read before v1 and v2, whose limits are taken from s.c.
  k.real(root, "c", "c", C_MIN, true, C_MAX, true, &s.c);
  k.integer(root, "ux", "ux", UX_MIN, UX_MAX, &s.ux);
  k.real(root, "dv", "dv", 0, false, DV_MAX, true, &s.dv);
  k.real(root, "dtStep", "dtStep", DT_STEP_MIN, true, DT_STEP_MAX, true, &s.dtStep);
  k.flag(root, "frozen", "frozen", &s.frozen);
  k.integer(root, "dly", "dly", 0, DLY_MAX, &s.dly);
  // Both ends are excluded: a frame's speed stays strictly below c, either the one just read or
  // the default.
  k.real(root, "v1", "v1", -s.c, false, s.c, false, &s.v1);
  k.real(root, "v2", "v2", -s.c, false, s.c, false, &s.v2);
  k.real(root, "origin", "origin", 0, true, LENGTH_MAX, true, &s.x0);
  k.real(root, "unitOrigin", "unitOrigin", 0, true, LENGTH_MAX, true, &s.unitOrigin);

  if (const Json* wave = k.group(root, "wave", "wave")) {
    k.integer(*wave, "slot", "wave.slot", 0, SELECTABLE_SLOTS - 1, &s.slot);
    const char* const signs[] = {">", "<", "&"};
    k.choice(*wave, "components", "wave.components", signs, 3, &s.componentMode);
    k.whole(*wave, "halfPeriods", "wave.halfPeriods", 0, COUNT_MAX, &s.halfPeriods);
    const char* const keys[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "a", "b"};
    int key = -1;
    // Stores the key's character and not its index, as sim.lastWaveKey holds it.
    if (k.choice(*wave, "lastKey", "wave.lastKey", keys, 12, &key)) s.lastWaveKey = WAVE_KEYS[key];
    k.integer(*wave, "lastArrowSlot", "wave.lastArrowSlot", 0, SELECTABLE_SLOTS - 1,
              &s.lastArrowSlot);
    if (const Json* marked = k.group(*wave, "marked", "wave.marked")) {
      k.integer(*marked, "slot", "wave.marked.slot", 0, SELECTABLE_SLOTS - 1, &s.markedSlot);
      k.flag(*marked, "drawn", "wave.marked.drawn", &s.markedDrawn);
    }
    if (const Json* counts =
            k.list(*wave, "builtInHalfPeriods", "wave.builtInHalfPeriods", 24, 24)) {
      for (int i = 0; i < 24; ++i) {
        k.whole(&(*counts)[static_cast<std::size_t>(i)],
                "wave.builtInHalfPeriods[" + std::to_string(i) + "]", 1, COUNT_MAX,
                &s.builtInHalfPeriods[i]);
      }
    }
  }
  if (!k.ok()) return;

  if (const Json* drawn = k.list(root, "drawn", "drawn", 0, SELECTABLE_SLOTS)) {
    bool taken[SELECTABLE_SLOTS] = {};
    for (std::size_t i = 0; i < drawn->size() && k.ok(); ++i) {
      const std::string where = "drawn[" + std::to_string(i) + "]";
      const Json& e = (*drawn)[i];
      if (!e.is_object()) {
        k.fail(where, TextId::SceneWantGroup);
        break;
      }
      SceneDrawnWave d;
      if (k.member(e, "slot") == nullptr) {
        k.fail(where + ".slot", TextId::SceneMissing);
        break;
      }
      k.integer(e, "slot", where + ".slot", 0, SELECTABLE_SLOTS - 1, &d.slot);
      // The slot is used as an index only after its check has passed; a second entry for the same
      // slot would otherwise replace the first when applied.
      if (k.ok() && taken[d.slot]) {
        k.fail(where + ".slot", TextFormat(TextId::SceneSlotTwice, d.slot));
        break;
      }
      if (k.ok()) taken[d.slot] = true;
      k.flag(e, "shown", where + ".shown", &d.shown);
      if (k.member(e, "period") == nullptr) {
        k.fail(where + ".period", TextId::SceneMissing);
        break;
      }
      // Comes before the curves, which are checked against this period.
      k.real(e, "period", where + ".period", 0, false, LENGTH_MAX, true, &d.period);
      k.whole(e, "halfPeriods", where + ".halfPeriods", 1, COUNT_MAX, &d.halfPeriods);
      k.flag(e, "withX", where + ".withX", &d.withX);
      k.curve(e, "y", where + ".y", d.period, &d.y);
      d.hasX = k.member(e, "x") != nullptr;
      // withX needs an x curve, but an x curve without withX is accepted and kept unused.
      if (d.withX && !d.hasX) k.fail(where + ".x", TextId::SceneMissing);
      if (d.hasX) k.curve(e, "x", where + ".x", d.period, &d.x);
      if (k.ok()) s.drawn.push_back(std::move(d));
    }
    // The entries may come in any order; sorted by slot they match the order in which CurrentScene
    // lists them.
    std::sort(s.drawn.begin(), s.drawn.end(),
              [](const SceneDrawnWave& a, const SceneDrawnWave& b) { return a.slot < b.slot; });
  }

  if (const Json* clocks = k.group(root, "clocks", "clocks")) {
    if (const Json* at = k.list(*clocks, "positions", "clocks.positions", 0, MAX_CLOCKS)) {
      s.clocks.resize(at->size());
      for (std::size_t i = 0; i < at->size(); ++i) {
        k.real(&(*at)[i], "clocks.positions[" + std::to_string(i) + "]", 0, true, LENGTH_MAX, true,
               &s.clocks[i]);
      }
      // ApplyScene copies the clocks in this ascending order, whatever the order in the text.
      std::sort(s.clocks.begin(), s.clocks.end());
    }
    k.flag(*clocks, "labels", "clocks.labels", &s.clockLabels);
    k.flag(*clocks, "values", "clocks.values", &s.clockValues);
  }

  if (const Json* s2 = k.group(root, "s2", "s2")) {
    k.flag(*s2, "shown", "s2.shown", &s.s2Shown);
    k.flag(*s2, "copyS1OnShow", "s2.copyS1OnShow", &s.firstT);
    k.flag(*s2, "returnNeedsEquals", "s2.returnNeedsEquals", &s.dialogChanged);
  }

  if (const Json* display = k.group(root, "display", "display")) {
    // A mode above what this screen can show is accepted here; modeForScreen lowers it when the
    // scene is applied.
    k.integer(*display, "mode", "display.mode", 0, MODE_COUNT - 1, &s.gmode);
    double size = 0;
    if (k.whole(*display, "width", "display.width", 0, SIZE_MAX_POINTS, &size)) {
      s.W = static_cast<int>(size);
    }
    if (k.whole(*display, "height", "display.height", 0, SIZE_MAX_POINTS, &size)) {
      s.H = static_cast<int>(size);
    }
    k.flag(*display, "showS0", "display.showS0", &s.showS0);
    k.flag(*display, "showMoving", "display.showMoving", &s.showMoving);
    const char* const* names = SCENE_COLOUR_NAMES;
    k.choice(*display, "background", "display.background", names, SCENE_COLOURS, &s.background);
    k.choice(*display, "ink", "display.ink", names, SCENE_COLOURS, &s.ink);
    k.choice(*display, "moving", "display.moving", names, SCENE_COLOURS, &s.moving);
    k.choice(*display, "savedInk", "display.savedInk", names, SCENE_COLOURS, &s.savedInk);
    k.choice(*display, "savedMoving", "display.savedMoving", names, SCENE_COLOURS, &s.savedMoving);
    if (const Json* rows = k.group(*display, "rows", "display.rows")) {
      // 0: not given, the mode's own (s2 and the saved rows are 0 until S2
      // has been shown once).
      k.whole(*rows, "s0", "display.rows.s0", 0, ROW_MAX, &s.yS0);
      k.whole(*rows, "s1", "display.rows.s1", 0, ROW_MAX, &s.yS1);
      k.whole(*rows, "s2", "display.rows.s2", 0, ROW_MAX, &s.yS2);
      k.whole(*rows, "savedS0", "display.rows.savedS0", 0, ROW_MAX, &s.savedYS0);
      k.whole(*rows, "savedS1", "display.rows.savedS1", 0, ROW_MAX, &s.savedYS1);
    }
    k.whole(*display, "scroll", "display.scroll", -SCROLL_MAX, SCROLL_MAX, &s.xScroll);
    k.flag(*display, "follow", "display.follow", &s.follow);
  }
  if (k.ok()) *out = std::move(s);
}

}  // namespace

// Ties the limit tested in bytes to the number of megabytes the message quotes, one megabyte being
// 1 << 20 = 1048576 bytes.
static_assert(SCENE_MAX_BYTES == static_cast<std::size_t>(USER_FILE_LIMIT_MB) << 20,
              "the texts say the limit");

// Checks from the outside in: size, blank text, syntax, format, version, members. The first
// failure gives the message. Both pointers may be null, and *scene is written only on success.
bool SceneFromText(const std::string& text, Scene* scene, std::string* error) {
  auto refuse = [error](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (text.size() > SCENE_MAX_BYTES) {
    return refuse(TextFormat(TextId::FileTooLarge, USER_FILE_LIMIT_MB));
  }
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
    return refuse(Text(TextId::SceneEmpty));
  }
  LimitedDom dom(text.size());
  // Either a false result or a stored message refuses the text; the general message stands in when
  // the parser stopped without one.
  if (!Json::sax_parse(text, &dom) || !dom.error.empty()) {
    return refuse(dom.error.empty() ? Text(TextId::SceneNotScene) : dom.error);
  }
  const Json& root = dom.root;
  const auto format = root.is_object() ? root.find("format") : root.end();
  // The order of these tests matters: the iterator is read only when the member exists, and
  // get_ref only when it is a string, since on another type the library would raise an error.
  if (!root.is_object() || format == root.end() || !format->is_string() ||
      format->get_ref<const std::string&>() != SCENE_FORMAT) {
    return refuse(Text(TextId::SceneNotScene));
  }
  const auto version = root.find("version");
  if (version == root.end() || !version->is_number()) {
    return refuse(Text(TextId::SceneNotScene));
  }
  // Read as a double so that a version written with a decimal point or far too large can still be
  // compared and shown.
  const double v = version->get<double>();
  if (v != SCENE_VERSION) {
    // Converting a double outside the range of int is undefined, so it is clamped first: 1e300 is
    // reported as 1000000000.
    const double shown = std::isfinite(v) ? std::clamp(v, -1e9, 1e9) : -1;
    return refuse(TextFormat(TextId::SceneVersion, static_cast<int>(shown), SCENE_VERSION));
  }
  Checker k;
  Scene s;
  readScene(root, &s, k);
  if (!k.ok()) return refuse(k.error);
  if (scene) *scene = std::move(s);
  return true;
}

// ----------------------------------------------------------------------------
// Applying a checked scene
// ----------------------------------------------------------------------------

namespace {

// The largest mode up to m that the screen holds, as the F-keys find it.
int modeForScreen(int m) {
  // Goes down from m until both sides fit the desktop. Mode 0 is the floor even when it does not
  // fit, and a desktop that cannot be measured leaves bestMode as the one limit.
  if (m > bestMode) m = bestMode;
  int dw = 0, dh = 0;
  GrDesktopSize(&dw, &dh);
  if (dw > 0 && dh > 0) {
    while (m > 0 && (modeWidth[m] > dw || modeHeight[m] > dh)) --m;
  }
  return m < 0 ? 0 : m;
}

void installCurve(int table, const SceneCurve& c) {
  // The old table goes first, because the lines below overwrite its pointer with a new array that
  // drawnStore then holds.
  DropDrawnTable(table);
  const int N = static_cast<int>(c.samples.size()) - 1;
  // Room for the editor's grid of this mode too (it may lengthen the curve).
  const int capacity = std::max(N + 2, DrawnCapacity());
  // The parentheses set the array to zero, so the room past the last sample reads as 0. For 41
  // samples N is 40 and the capacity at least 42.
  double* samples = new double[static_cast<std::size_t>(capacity)]();
  std::copy(c.samples.begin(), c.samples.end(), samples);
  drawnStore.drawnTable[table] = samples;
  drawnStore.capacity[table] = capacity;
  drawnStore.present[table] = true;
  drawnStore.sampleUx[table] = c.ux;
  drawnStore.lastSample[table] = N;
}

// Works in layers: the table is reset, the drawn tables are dropped, the built-in counts go in,
// and the drawn waves come last over them. It needs sim.c and sim.W set beforehand.
void applyWaves(const Scene& s) {
  initWaveTable();  // with the scene's c: the periods that depend on it
  for (int i = 0; i < DRAWN_TABLES; ++i) DropDrawnTable(i);
  WaveTable& w = waveTable;
  for (int slot = 0; slot < SELECTABLE_SLOTS; ++slot) {
    if (!(s.builtInHalfPeriods[slot] > 0)) continue;  // not given: the slot's own
    // Set in both places because every slot shows its built-in wave at this point. A drawn wave on
    // show replaces the live count below, while builtInForm keeps this one for the way back.
    w.builtInForm[slot].halfPeriodCount = s.builtInHalfPeriods[slot];
    w.halfPeriodCount[slot] = s.builtInHalfPeriods[slot];
  }
  for (const SceneDrawnWave& d : s.drawn) {
    installCurve(d.slot, d.y);
    if (d.hasX) installCurve(DRAWN_X_OFFSET + d.slot, d.x);
    const int companion = d.withX ? DRAWN_X_SLOT : ZERO_SLOT;
    // Filled in for hidden drawn waves too, so that the form is there when the slot is switched to
    // it; the live row changes only for a wave on show.
    w.drawnForm[d.slot] = WaveForm{DrawnY, d.period, companion, d.halfPeriods, 0};
    if (d.shown) {
      w.function[d.slot] = DrawnY;
      w.period[d.slot] = d.period;
      w.companion[d.slot] = companion;
      w.halfPeriodCount[d.slot] = d.halfPeriods;
    }
  }
  // The editor's working copies belong to the tables just replaced: its
  // next pick-up starts from the marked wave's tables.
  lastEditedSlot = -1;
}

}  // namespace

void ApplyScene(const Scene& s) {
  // Settled first because the step, the width and the drawn tables below all depend on the mode
  // that will really be shown.
  const int mode = modeForScreen(s.gmode);

  sim.c = s.c;
  sim.ux = s.ux;
  sim.dv = s.dv;
  sim.dtStep = s.dtStep;
  // dtStep is kept even for a frozen scene, so the step to resume with is not lost.
  sim.dt = s.frozen ? 0 : s.dtStep;
  if (mode != s.gmode) {
    // A mode this screen cannot show: the one it can, with dt scaled as
    // its F-key scales it.
    const double ratio = MODE_DT_RATIO[mode] / MODE_DT_RATIO[std::clamp(s.gmode, 0, 4)];
    // Both steps are scaled alike, and a frozen dt stays 0. If the ratio were 1 for the mode used
    // and 2 for the scene's, a step of 0.1 would become 0.05.
    sim.dt *= ratio;
    sim.dtStep *= ratio;
  }
  sim.dly = s.dly;
  sim.x0 = s.x0;
  sim.unitOrigin = s.unitOrigin;

  // The mode's width first: the drawn tables get room for its grid.
  sim.W = modeWidth[mode];
  applyWaves(s);
  sim.slot = s.slot;
  // The slots form sets of twelve, and setBase is the first slot of the one in use: slot 15 gives
  // base 12 and, further down, key box 3.
  sim.setBase = s.slot >= 12 ? 12 : 0;
  sim.componentMode = s.componentMode;
  // Called before the scene's own half-period count, last key and last arrow slot are stored, so
  // those values stand whatever the selection sets.
  selectSlot(s.slot, s.componentMode, NOT_A_WAVE_KEY);
  // The mode switch brings it down to what fits.
  if (s.halfPeriods >= 0) sim.halfPeriods = s.halfPeriods;
  sim.lastWaveKey = s.lastWaveKey;
  sim.lastArrowSlot = s.lastArrowSlot;
  sim.marked.slot = s.markedSlot;
  sim.marked.isDrawn = s.markedDrawn;

  setFrameVelocity(sim.S1, s.v1);
  setFrameVelocity(sim.S2, s.v2);
  deriveStepBoost();
  realign();  // t = 0, the red points on the origin

  // Limits the copy below to the room in clockX.
  sim.nClocks = static_cast<int>(std::min<std::size_t>(s.clocks.size(), MAX_CLOCKS));
  std::copy(s.clocks.begin(), s.clocks.begin() + sim.nClocks, sim.clockX);
  sim.showClockLabels = s.clockLabels ? 1 : 0;
  sim.showClockValues = s.clockValues ? 1 : 0;

  // Nothing runs on from the scene that was there: no return of the twins,
  // no pending key, S2 hidden until the mode is entered.
  sim.twinsReturn = 0;
  sim.twinsStage = 0;
  sim.startGap = sim.switchGap = 0;
  sim.approachPhase = 0;
  sim.distS1 = sim.distS2 = 0;
  sim.keyOverride = -1;
  sim.s2Shown = 0;
  sim.boxLimit = BOX_LIMIT_MAIN;
  sim.firstT = s.firstT ? 1 : 0;
  sim.dialogChanged = s.dialogChanged ? 1 : 0;

  // The one place that builds the screen: boxes, read-outs, wave boxes,
  // distance labels and help pane from the state above.
  sim.gmode = mode;
  SetGraphicsModeTwice(mode);
  // Comes after the mode switch, which builds the boxes. The number within the set picks the box.
  ToggleKeyBox(sim.slot - sim.setBase);
  ToggleKeyBox(BOX_COMPONENT + sim.componentMode);

  // Set after the mode switch so that the scene's colours are the ones that stay; the two text
  // backgrounds must follow the new animation background.
  sim.animBackground = colourValue(s.background);
  sim.ink = colourValue(s.ink);
  sim.movingColor = colourValue(s.moving);
  sim.savedInk = colourValue(s.savedInk);
  sim.savedMovingColor = colourValue(s.savedMoving);
  upText.bg = sim.animBackground;
  upText2.bg = sim.animBackground;

  if (!s.showS0) {
    sim.showS0 = 0;
    // In mode 0 the flag alone changes and no box is toggled; the same holds for the two other
    // boxes guarded this way.
    if (mode != 0) ToggleKeyBox(BOX_SHOW_S0);
  }
  if (!s.showMoving) {
    sim.showMoving = 0;
    if (mode != 0) ToggleKeyBox(BOX_SHOW_MOVING);
  }

  // Rows and scroll where the animation area is the one they were set in;
  // on another screen the mode's own.
  const bool sameArea = s.W == sim.W && s.H == sim.H && s.yS0 > 0 && s.yS1 > 0;
  if (s.s2Shown) {
    // The saved rows are those from before S2 was shown. They are put in place first so that
    // toggleThirdSystem starts from the layout it would have met in the original session.
    if (sameArea && s.savedYS0 > 0 && s.savedYS1 > 0) {
      sim.yS0 = s.savedYS0;
      sim.yS1 = s.savedYS1;
    }
    toggleThirdSystem();
  }
  if (sameArea) {
    // Written after the toggle, so the scene's five rows and its scroll have the last word over
    // what the toggle arranged.
    sim.yS0 = s.yS0;
    sim.yS1 = s.yS1;
    sim.yS2 = s.yS2;
    sim.savedYS0 = s.savedYS0;
    sim.savedYS1 = s.savedYS1;
    sim.xScroll = s.xScroll;
  }
  if (s.follow) {
    sim.followS1 = 1;
    if (mode != 0) ToggleKeyBox(BOX_FOLLOW);
  }
  // The follow mode measures S1's moves from here.
  sim.prevP1 = roundAway(sim.ux * (frameStart(sim.S1) + sim.S1.b * sim.x0));
  currentDrawnSlot = sim.slot;
  // Milliseconds times 1000, cut to 32 bits: 5000 ms is stored as 5000000. The value wraps about
  // every 4295 seconds, which unsigned arithmetic defines, so two readings are to be compared by
  // unsigned difference.
  sim.lastAdvanceMs = static_cast<std::uint32_t>(static_cast<std::uint64_t>(GrClockMs()) * 1000u);
}
