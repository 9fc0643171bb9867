// The runs: the program's WebAssembly compiled once, each run (the first,
// every "Recommencer", every language chosen on the page) a new instance of
// it with all its state new, the page's own state reset with it, and the
// panel shown at the end of a run.
import { resetConsole } from './console-panel.js';
import { keyWait } from './controls.js';
import { canvas, clearScreen, wait } from './display.js';
import { dropQueued, leavePointerLock, resetInput } from './input.js';
import { resetLesson } from './lesson.js';
import { resetStatus, st } from './status.js';
import { chooseOnPage, language, text } from './strings.js';

const endEl = document.getElementById('end');
const endMessage = document.getElementById('end-message');
const restartButton = document.getElementById('restart');

// What the program wrote to its standard error during this run.
const errors = [];

// --- the end of the run -------------------------------------------------------
function showEnd(status, error) {
  if (st.ended) return;
  st.ended = true;
  st.status = status;
  st.error = error;
  dropQueued();
  keyWait(false);
  leavePointerLock();
  let message;
  if (status === 0) {
    message = text('PageEndFinished');
  } else if (st.presents === 0) {
    message = text('PageEndNotStarted');
  } else {
    message = text('PageEndStopped');
  }
  if (error) message += '\n' + error;
  if (status !== 0 && status !== null) message += '\n' + text('PageEndExitCode', { code: status });
  endMessage.textContent = message;
  endEl.hidden = false;
  restartButton.focus();
}

// --- the program ----------------------------------------------------------------
// The program's WebAssembly, fetched and compiled once: every run is an
// instance of it, so that "Recommencer" needs no server (a school's
// network may be gone by then).
let compiled = null;
export function compiledProgram() {
  compiled ??= fetch('korvelande.wasm', { credentials: 'same-origin' }).then((r) => {
    if (!r.ok) throw new Error('korvelande.wasm: HTTP ' + r.status);
    return r.arrayBuffer();
  }).then((bytes) => WebAssembly.compile(bytes));
  // A failed fetch is tried again by the next run.
  compiled.catch(() => { compiled = null; });
  return compiled;
}

// The page as a first load leaves it: a run starts afresh on it.
function resetPage() {
  leavePointerLock();
  resetStatus();
  resetInput();
  errors.length = 0;
  resetConsole();
  keyWait(false);
  endEl.hidden = true;
  endMessage.textContent = '';
  clearScreen();
  resetLesson();
}

// Variables set in the run's environment, where the program's getenv reads
// them; it needs a build that exports ENV (-sEXPORTED_RUNTIME_METHODS=[ENV];
// a build with assertions has a function in its place). Without it the run
// ends with the reason rather than run without them.
function setEnvironment(program, env) {
  const names = Object.keys(env);
  if (names.length === 0) return;
  if (typeof program.ENV !== 'object' || program.ENV === null) {
    throw new Error('korvelande.js exports no ENV: ' + names.join(', ') + ' not set');
  }
  for (const name of names) program.ENV[name] = String(env[name]);
}

// The options of the last run, which "Recommencer" starts again with:
//   env   { NAME: value }, the program's environment variables
// The program's language is the page's, always given (KORVELANDE_LANG):
// otherwise the run would take the one Emscripten makes up from the
// browser's.
let lastOptions = {};

// The run the page shows; a run replaced by another (a language chosen
// while it runs) is never resumed (waitInRun) and its end is not the
// page's.
let generation = 0;

// A run: a new instance of the program, all its state new, its main() run
// as on the first load (korvelande.js is built as a factory of runs).
export function startRun(options = lastOptions) {
  lastOptions = options;
  const env = { ...options.env, KORVELANDE_LANG: language() };
  const mine = ++generation;
  const current = () => mine === generation;
  resetPage();
  canvas.focus({ preventScroll: true });
  if (typeof window.KorvelandeProgram !== 'function') {
    showEnd(null, text('PageScriptMissing'));
    return;
  }
  const run = window.KorvelandeProgram({
    print(line) { console.log(line); },
    printErr(line) {
      console.error(line);
      if (current()) errors.push(line);
    },
    // Called with the run's module (its exports) before main().
    preRun: [(program) => setEnvironment(program, env)],
    onExit(status) {
      if (!current()) return;
      const grx = errors.filter((t) => /^(GrSetMode|GRX Error)/.test(t));
      showEnd(status, status === 0 ? '' : (grx.length ? grx[grx.length - 1] : errors.join('\n')));
    },
    onAbort(what) {
      if (!current()) return;
      showEnd(null, errors.length ? errors[errors.length - 1] : String(what));
    },
    instantiateWasm(imports, receive) {
      // receive() runs preRun and main(): what they throw ends the run here.
      // A run replaced before it could start never starts.
      compiledProgram()
        .then((module) => current() && WebAssembly.instantiate(module, imports)
          .then((instance) => current() && receive(instance, module)))
        .catch((e) => current() && showEnd(null, String(e && e.message ? e.message : e)));
      return {};  // the exports come through receive
    },
  });
  // The run's end is told by onExit and onAbort; its promise adds nothing.
  if (run && run.catch) run.catch(() => {});
}

// The waits between the program's passes (KorvelandePage.wait). A run
// replaced by another is always suspended in one of them: it is not resumed,
// and with nothing left that can call it the browser frees it.
export function waitInRun(ms) {
  const mine = generation;
  return wait(ms).then(() => (mine === generation ? undefined : new Promise(() => {})));
}

// The program again, in the language chosen on the page, whether the run
// goes on or has ended; "Recommencer" keeps it.
export function restartIn(code) {
  if (code === language()) return;
  chooseOnPage(code);
  startRun();
}

export function initLifecycle() {
  compiledProgram();
  restartButton.addEventListener('click', () => {
    if (st.ended) startRun();
  });
  window.addEventListener('DOMContentLoaded', () => startRun());
}
