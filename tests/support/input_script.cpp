/*
 * Turns a text of timed user actions into calls on the memory driver and runs the program's main
 * loop against them, recording what each pass did. parse checks an action's arguments before
 * storing it, so perform can convert them later without looking at failures. play schedules the
 * actions on the virtual clock, starts the program and then, pass by pass, collects digests while
 * observe folds the state into Seen. The program keeps its state in globals such as sim, so
 * runInChild gives a run its own process and sends the Result back through a pipe.
 */
#include "tests/support/input_script.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/main_loop.h"
#include "core/sim_state.h"
#include "editor/grid.h"
#include "platform/console_capture.h"
#include "platform/gr.h"
#include "platform/memory_driver.h"
#include "screen/help.h"
#include "screen/key_boxes.h"
#include "screen/modes.h"
#include "tests/support/random_user.h"
#include "waves/drawn_waves.h"

namespace script {
namespace {

struct NamedKey {
  const char* name;
  int code;
};
constexpr NamedKey KEY_NAMES[] = {
    {"Up", GrKey_Up},        {"Down", GrKey_Down},      {"Left", GrKey_Left},
    {"Right", GrKey_Right},  {"PgUp", GrKey_PageUp},    {"PgDn", GrKey_PageDown},
    {"Home", GrKey_Home},    {"End", GrKey_End},        {"Esc", GrKey_Escape},
    {"Enter", GrKey_Return}, {"Bksp", GrKey_Backspace}, {"Tab", GrKey_Tab},
    {"Space", ' '},          {"F1", GrKey_F1},          {"F2", GrKey_F2},
    {"F3", GrKey_F3},        {"F4", GrKey_F4},          {"F5", GrKey_F5},
    {"F6", GrKey_F6},        {"F7", GrKey_F7},          {"F8", GrKey_F8},
    {"F9", GrKey_F9},        {"F10", GrKey_F10},        {"F11", GrKey_F11},
    {"F12", GrKey_F12},
};

// A single character is its own code, so "5" is the digit key while "#5" is code 5, and "#" alone
// is the character itself. Names must match in case too. *code is written only on success.
bool keyCode(const std::string& s, int* code) {
  if (s.size() == 1) {
    *code = static_cast<unsigned char>(s[0]);
    return true;
  }
  if (s.size() > 1 && s[0] == '#') {
    char* end = nullptr;
    const long v = std::strtol(s.c_str() + 1, &end, 10);
    // *end is nonzero if anything but digits follows, so "#27x" is refused, as is "#512" for its
    // range.
    if (*end != 0 || v < 0 || v > 511) return false;
    *code = static_cast<int>(v);
    return true;
  }
  for (const NamedKey& k : KEY_NAMES) {
    if (s == k.name) {
      *code = k.code;
      return true;
    }
  }
  return false;
}

// Takes the whole word or nothing: "12" gives 12, while "12px" and "" fail and leave *v as it was.
bool toInt(const std::string& s, int* v) {
  char* end = nullptr;
  const long n = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || *end != 0) return false;
  *v = static_cast<int>(n);
  return true;
}

// Checks a <where> starting at args[from]: exactly two more words.
bool validWhere(const std::vector<std::string>& a, std::size_t from) {
  if (a.size() != from + 2) return false;
  int n;
  const bool named = a[from] == "box" || a[from] == "grid";
  // The range check matters because where() later indexes keyBoxes with this number without
  // checking it again.
  if (a[from] == "box") return toInt(a[from + 1], &n) && n >= 0 && n < KEY_BOX_COUNT;
  if (named) return toInt(a[from + 1], &n);
  return toInt(a[from], &n) && toInt(a[from + 1], &n);
}

// Works out the point when the action is performed, not when it is parsed, because boxes and grid
// may have moved by then. The words must have passed validArgs. For a box the middle is rounded
// down: origin 100 and width 21 give x = 100 + 10 = 110.
void where(const std::vector<std::string>& a, std::size_t from, int* x, int* y) {
  int p = 0, q = 0;
  if (a[from] == "box") {
    toInt(a[from + 1], &p);
    const BoxCorner o = BoxOrigin(p);
    *x = o.x + keyBoxes[p].w / 2;
    *y = o.y + keyBoxes[p].h / 2;
  } else if (a[from] == "grid") {
    toInt(a[from + 1], &p);
    const std::string& second = a[from + 2 < a.size() ? from + 2 : from + 1];
    toInt(second, &q);
    // Screen y grows downwards, so rows above the middle are subtracted: yc 200 and dy 5 give y
    // 195.
    const GridGeometry g = EditorGrid();
    *x = g.gx0 + p;
    *y = g.yc - q;
  } else {
    toInt(a[from], x);
    toInt(a[from + 1], y);
  }
}

// A backslash before a character other than r, b or n yields that character, which is how "\\"
// becomes one backslash. A lone backslash at the very end is kept.
std::string unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      const char c = s[++i];
      out += c == 'r' ? '\r' : c == 'b' ? '\b' : c == 'n' ? '\n' : c;
    } else {
      out += s[i];
    }
  }
  return out;
}

void perform(const Action& a) {
  int x = 0, y = 0, n = 0;
  if (a.verb == "key") {
    keyCode(a.args[0], &n);
    memdrv::key(n);
  } else if (a.verb == "text") {
    // The cast keeps bytes above 127 from becoming negative key codes where char is signed.
    for (char c : unescape(a.args[0])) memdrv::keyChar(static_cast<unsigned char>(c));
  } else if (a.verb == "down" || a.verb == "up" || a.verb == "click") {
    toInt(a.args[0], &n);
    // "grid dx dy" has three words after the button; the others two.
    if (a.args[1] == "grid") {
      std::vector<std::string> w(a.args.begin() + 1, a.args.end());
      where(w, 0, &x, &y);
    } else {
      where(a.args, 1, &x, &y);
    }
    if (a.verb == "down") memdrv::buttonDown(n, x, y);
    if (a.verb == "up") memdrv::buttonUp(n, x, y);
    if (a.verb == "click") memdrv::click(n, x, y);
  } else if (a.verb == "motion") {
    where(a.args, 0, &x, &y);
    memdrv::motion(x, y);
  } else if (a.verb == "wheel") {
    toInt(a.args[0], &n);
    memdrv::wheel(n);
  } else if (a.verb == "close") {
    memdrv::closeBox();
  }
}

// Decides what perform may rely on: the number of words, their being numbers, and a button from 1
// to 3. An unknown verb is refused here too.
bool validArgs(const Action& a) {
  const auto& g = a.args;
  int n;
  if (a.verb == "key") return g.size() == 1 && keyCode(g[0], &n);
  if (a.verb == "text") return g.size() == 1;
  if (a.verb == "down" || a.verb == "up" || a.verb == "click") {
    if (g.empty() || !toInt(g[0], &n) || n < 1 || n > 3) return false;
    // The grid form has one word more than validWhere accepts, so it is checked here first.
    if (g.size() == 4 && g[1] == "grid") return toInt(g[2], &n) && toInt(g[3], &n);
    return validWhere(g, 1);
  }
  if (a.verb == "motion") {
    if (g.size() == 3 && g[0] == "grid") return toInt(g[1], &n) && toInt(g[2], &n);
    return validWhere(g, 0);
  }
  if (a.verb == "wheel") return g.size() == 1 && toInt(g[0], &n) && n != 0;
  if (a.verb == "close") return g.empty();
  return false;
}

// Adds the state after one pass to the summary. Flags and mode bits are only ever set, never
// cleared, and the maxima only grow: a run that visited modes 0 and 2 ends with modes = 1 + 4 = 5.
void observe(Seen& s) {
  s.modes |= 1 << sim.gmode;
  s.components |= 1 << sim.componentMode;
  // Kept between calls, but only the first s.backgrounds entries are read, so a fresh Seen starts
  // again with none.
  static GrColor backs[3];
  bool known = false;
  for (int i = 0; i < s.backgrounds; ++i) known = known || backs[i] == sim.animBackground;
  if (!known && s.backgrounds < 3) backs[s.backgrounds++] = sim.animBackground;
  s.s2Shown = s.s2Shown || sim.s2Shown;
  s.twinsReturn = s.twinsReturn || sim.twinsReturn;
  s.followS1 = s.followS1 || sim.followS1;
  s.layoutToggled = s.layoutToggled || sim.layoutToggled;
  s.setBase12 = s.setBase12 || sim.setBase == 12;
  s.paused = s.paused || sim.dt == 0;
  s.marked = s.marked || sim.marked.slot >= 0;
  s.maxClocks = std::max(s.maxClocks, sim.nClocks);
  s.maxHelpTop = std::max(s.maxHelpTop, helpTop);
  s.maxDly = std::max(s.maxDly, sim.dly);
  s.maxAbsV1 = std::max(s.maxAbsV1, std::fabs(sim.S1.v));
  s.maxAbsV2 = std::max(s.maxAbsV2, std::fabs(sim.S2.v));
  s.maxOrigin = std::max(s.maxOrigin, std::fabs(sim.x0));
}

}  // namespace

// Appends to *out, so after a failure the actions of the earlier lines are still there. Blank and
// comment lines count towards the line number in the error.
bool parse(const std::string& text, std::vector<Action>* out, std::string* error) {
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  std::int64_t last = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string line = raw;
    if (const auto hash = line.find(" # "); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string first;
    if (!(words >> first) || first[0] == '#') continue;
    Action a;
    a.line = lineNo;
    char* end = nullptr;
    a.timeMs = std::strtoll(first.c_str(), &end, 10);
    // Equal times are allowed, for several actions at one moment. Since last starts at 0, a
    // negative time is refused on the first action as well.
    if (*end != 0 || a.timeMs < last) {
      *error = "line " + std::to_string(lineNo) + ": a time, not before the last one, comes first";
      return false;
    }
    last = a.timeMs;
    if (!(words >> a.verb)) {
      *error = "line " + std::to_string(lineNo) + ": no action";
      return false;
    }
    if (a.verb == "text") {
      // Everything after one space: the bytes may hold spaces themselves.
      const auto at = raw.find("text ");
      a.args.push_back(at == std::string::npos ? "" : raw.substr(at + 5));
    } else {
      for (std::string w; words >> w;) a.args.push_back(w);
    }
    if (!validArgs(a)) {
      *error = "line " + std::to_string(lineNo) + ": bad arguments for \"" + a.verb + "\"";
      return false;
    }
    out->push_back(a);
  }
  return true;
}

bool load(const std::string& path, std::vector<Action>* out, std::string* error) {
  std::ifstream f(path);
  if (!f) {
    *error = "cannot read " + path;
    return false;
  }
  std::stringstream all;
  all << f.rdbuf();
  return parse(all.str(), out, error);
}

Result play(const std::vector<Action>& actions, int w, int h, long maxPasses,
            void (*afterPass)(long pass), bool drawEveryPass) {
  Result r;
  setDrawEveryPass(drawEveryPass);
  std::string console;
  memdrv::use(w, h);
  // Capturing starts before startUp, so anything printed while starting is collected too.
  gr_console::captureInto(&console);
  gr_console::forceUtf8(true);
  // Each scheduled callback shares this counter and holds its own copy of the action. One that has
  // not run by the time play returns therefore still refers to live data.
  auto remaining = std::make_shared<std::size_t>(actions.size());
  for (const Action& a : actions) {
    memdrv::at(a.timeMs, [a, remaining] {
      perform(a);
      --*remaining;
    });
  }
  startUp();
  std::string why;
  while (r.seen.passes < maxPasses) {
    memdrv::advance(1);
    const bool running = mainLoopPass();
    ++r.seen.passes;
    r.checksums.push_back(rnduser::screenChecksum());
    r.states.push_back(rnduser::stateDigest());
    r.presents.push_back(rnduser::presentsRecord());
    observe(r.seen);
    if (afterPass) afterPass(r.seen.passes);
    if (running && lastDispatchedKey() == GrKey_Escape) ++r.seen.escapesAnswered;
    // Passes are counted from 1, which leaves 0 to mean that no invariant failed. Once a pass is
    // noted the check stops, so the first failure and its reason are kept.
    if (r.seen.badInvariantPass == 0 && !rnduser::checkInvariants(&why)) {
      r.seen.badInvariantPass = static_cast<std::uint64_t>(r.seen.passes);
      std::snprintf(r.seen.badInvariant, sizeof r.seen.badInvariant, "%s", why.c_str());
    }
    if (!running) {
      r.seen.ended = true;
      break;
    }
  }
  r.seen.allActionsRun = *remaining == 0;
  for (int s = 0; s < DRAWN_SLOTS; ++s) r.seen.editorSlotsDrawn += drawnStore.present[s] ? 1 : 0;
  r.seen.finalC = sim.c;
  r.seen.dialogChanged = sim.dialogChanged;
  // console is a local string, so the capture must let go of it before play returns.
  gr_console::captureInto(nullptr);
  gr_console::useLocale();
  return r;
}

namespace {

// write may take fewer bytes than asked, so it is repeated from where it stopped.
bool writeAll(int fd, const void* data, std::size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    const ssize_t k = write(fd, p, n);
    if (k <= 0) return false;
    p += k;
    n -= static_cast<std::size_t>(k);
  }
  return true;
}

// A read of 0 means the other end closed early, for instance because the child died; that counts
// as failure.
bool readAll(int fd, void* data, std::size_t n) {
  char* p = static_cast<char*>(data);
  while (n > 0) {
    const ssize_t k = read(fd, p, n);
    if (k <= 0) return false;
    p += k;
    n -= static_cast<std::size_t>(k);
  }
  return true;
}

}  // namespace

// Seen travels as raw bytes, which works because both processes run the same program and Seen
// holds no pointers or containers. Any such member added to it would need sending separately, as
// the three vectors are. On failure *out may be partly filled.
bool runInChild(const std::function<void(Result*)>& f, Result* out, std::string* error) {
  int fds[2];
  if (pipe(fds) != 0) {
    *error = "pipe failed";
    return false;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    *error = "fork failed";
    return false;
  }
  if (pid == 0) {
    close(fds[0]);
    Result r;
    f(&r);
    bool ok = writeAll(fds[1], &r.seen, sizeof r.seen);
    // Each vector goes out as its length and then its values. The parent must read them in this
    // same order.
    for (const std::vector<std::uint64_t>* v : {&r.checksums, &r.states, &r.presents}) {
      const std::uint64_t n = v->size();
      ok = ok && writeAll(fds[1], &n, sizeof n) &&
           writeAll(fds[1], v->data(), n * sizeof(std::uint64_t));
    }
    close(fds[1]);
    _exit(ok ? 0 : 3);  // no exit handlers: the parent's test framework stays the parent's
  }
  // While the parent held this end open, its reads would never see the end of the data if the
  // child died.
  close(fds[1]);
  // The reading comes before waitpid: a child with more data than the pipe holds blocks until
  // someone reads, and waiting first would hang both.
  bool ok = readAll(fds[0], &out->seen, sizeof out->seen);
  for (std::vector<std::uint64_t>* v : {&out->checksums, &out->states, &out->presents}) {
    std::uint64_t n = 0;
    ok = ok && readAll(fds[0], &n, sizeof n);
    if (ok) {
      v->resize(n);
      ok = readAll(fds[0], v->data(), n * sizeof(std::uint64_t));
    }
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    *error = "the child run failed (status " + std::to_string(status) + ")";
    return false;
  }
  return true;
}

bool playInChild(const std::vector<Action>& actions, int w, int h, long maxPasses, Result* out,
                 std::string* error, bool drawEveryPass) {
  return runInChild([&](Result* r) { *r = play(actions, w, h, maxPasses, nullptr, drawEveryPass); },
                    out, error);
}

}  // namespace script
