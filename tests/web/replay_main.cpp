// Plays one recorded input script (tests/integration/replays) on the memory
// driver and prints one line a pass: the pass, the screen checksum of the
// replay test and the state the pass left. Built natively and for the
// browser, so that test_replay.mjs can hold the two runs side by side.
//   korvelande_replay <script> [--size WxH] [--dump P,P,...] [--draw-every-pass]
//   korvelande_replay --random SEED PASSES [--size WxH] [--draw-every-pass]
//   korvelande_replay --scene FILE PASSES [--size WxH]
// --random plays the seeded random user instead of a script, for PASSES
// passes, with the same line a pass: a record to compare a rebuild against.
// --scene opens the scene FILE after start-up as `korvelande FILE` does (in
// place of the start-up demonstration) and runs PASSES passes with no
// input; the screen of the last pass follows its line, as --dump gives it.
// --draw-every-pass draws each pass's frame whether the window shows it or
// not, as the program did before it drew only shown frames: the screen after
// every pass is then comparable with a record of such a build.
// --dump also prints, after the line of each pass named, the screen of that
// pass as RGB bytes in hexadecimal ("frame <pass> <w> <h> <hex>").
// The last line is "end <passes> ended=<0|1> actions=<0|1> invariant=<pass>".
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "core/sim_state.h"
#include "platform/gr.h"
#include "platform/memory_driver.h"
#include "scene/scene_commands.h"
#include "tests/support/input_script.h"
#include "tests/support/random_user.h"

namespace {

std::set<long> g_dump;
bool g_everyPass = false;

void dumpFrame(long pass) {
  const GrContext* s = GrScreenContext();
  static const char HEX[] = "0123456789abcdef";
  int rgb[256][3];
  for (int c = 0; c < 256; ++c)
    GrQueryColor(static_cast<GrColor>(c), &rgb[c][0], &rgb[c][1], &rgb[c][2]);
  const std::size_t n = static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h);
  std::string line = "frame " + std::to_string(pass) + " " + std::to_string(s->w) + " " +
                     std::to_string(s->h) + " ";
  line.reserve(line.size() + n * 6 + 1);
  for (std::size_t i = 0; i < n; ++i) {
    for (int k = 0; k < 3; ++k) {
      const int v = rgb[s->pixels[i]][k];
      line += HEX[(v >> 4) & 15];
      line += HEX[v & 15];
    }
  }
  std::puts(line.c_str());
}

void afterPass(long pass) {
  // Full precision: the two builds must agree on the state to the last bit,
  // only the pictures may differ by a rounding.
  std::printf(
      "%ld %016llx k=%d g=%d slot=%d comp=%d dly=%d s2=%d tw=%d mk=%d t=%.17g v1=%.17g v2=%.17g "
      "c=%.17g or=%.17g\n",
      pass, static_cast<unsigned long long>(rnduser::screenChecksum()), lastDispatchedKey(),
      sim.gmode, sim.slot, sim.componentMode, sim.dly, sim.s2Shown, sim.twinsReturn,
      sim.marked.slot, sim.t, sim.S1.v, sim.S2.v, sim.c, sim.x0);
  if (g_dump.count(pass)) dumpFrame(pass);
}

void afterUserPass(rnduser::User& user) {
  afterPass(user.stats.passes);
}

int randomRun(std::uint32_t seed, long passes, int w, int h) {
  memdrv::use(w, h);
  rnduser::User user(seed);
  user.afterPass = afterUserPass;
  user.start();
  bool running = true;
  while (running && user.stats.passes < passes) running = user.gesture();
  std::printf("end %ld running=%d\n", user.stats.passes, running ? 1 : 0);
  return 0;
}

int sceneRun(const char* file, long passes, int w, int h) {
  memdrv::use(w, h);
  startUp();
  if (!OpenSceneFile(file)) return 3;
  sim.demoIndex = DEMO_STEPS;
  sim.demoRepeat = 0;
  long pass = 0;
  while (pass < passes && mainLoopPass()) afterPass(++pass);
  dumpFrame(pass);
  std::printf("end %ld\n", pass);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <script> [--size WxH] [--dump P,P,...]\n", argv[0]);
    return 2;
  }
  int w = 1024, h = 768;
  const bool random = std::strcmp(argv[1], "--random") == 0;
  const bool scene = std::strcmp(argv[1], "--scene") == 0;
  if ((random || scene) && argc < 4) {
    std::fprintf(stderr, "usage: %s --random SEED PASSES | --scene FILE PASSES [--size WxH]\n",
                 argv[0]);
    return 2;
  }
  for (int i = random || scene ? 4 : 2; i < argc; i += 2) {
    if (std::strcmp(argv[i], "--draw-every-pass") == 0) {
      g_everyPass = true;
      setDrawEveryPass(true);
      --i;
    } else if (i + 1 >= argc) {
      break;
    } else if (std::strcmp(argv[i], "--size") == 0) {
      std::sscanf(argv[i + 1], "%dx%d", &w, &h);
    } else if (std::strcmp(argv[i], "--dump") == 0) {
      for (const char* p = argv[i + 1]; *p;) {
        char* end = nullptr;
        g_dump.insert(std::strtol(p, &end, 10));
        p = *end ? end + 1 : end;
      }
    }
  }
  if (scene) return sceneRun(argv[2], std::strtol(argv[3], nullptr, 10), w, h);
  if (random)
    return randomRun(static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)),
                     std::strtol(argv[3], nullptr, 10), w, h);
  std::vector<script::Action> actions;
  std::string error;
  if (!script::load(argv[1], &actions, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  const script::Result r = script::play(actions, w, h, 100000, afterPass, g_everyPass);
  std::printf("end %ld ended=%d actions=%d invariant=%llu\n", r.seen.passes, r.seen.ended ? 1 : 0,
              r.seen.allActionsRun ? 1 : 0,
              static_cast<unsigned long long>(r.seen.badInvariantPass));
  return 0;
}
