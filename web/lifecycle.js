// The runs: the program's WebAssembly compiled once, each run (the first,
// and every "Recommencer") a new instance of it with all its state new, the
// page's own state reset with it, and the panel shown at the end of a run.
import { resetConsole } from './console-panel.js';
import { keyWait } from './controls.js';
import { canvas, clearScreen } from './display.js';
import { dropQueued, leavePointerLock, resetInput } from './input.js';
import { resetStatus, st } from './status.js';
import { text } from './strings.js';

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
    message = text('ended');
  } else if (st.presents === 0) {
    message = text('couldNotStart');
  } else {
    message = text('stopped');
  }
  if (error) message += '\n' + error;
  if (status !== 0 && status !== null) message += '\n' + text('exitCode', { code: status });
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
  resetStatus();
  resetInput();
  errors.length = 0;
  resetConsole();
  keyWait(false);
  endEl.hidden = true;
  endMessage.textContent = '';
  clearScreen();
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
let lastOptions = {};

// A run: a new instance of the program, all its state new, its main() run
// as on the first load (korvelande.js is built as a factory of runs).
export function startRun(options = lastOptions) {
  lastOptions = options;
  const { env = {} } = options;
  resetPage();
  canvas.focus({ preventScroll: true });
  if (typeof window.KorvelandeProgram !== 'function') {
    showEnd(null, 'korvelande.js: not loaded');
    return;
  }
  const run = window.KorvelandeProgram({
    print(line) { console.log(line); },
    printErr(line) {
      console.error(line);
      errors.push(line);
    },
    // Called with the run's module (its exports) before main().
    preRun: [(program) => setEnvironment(program, env)],
    onExit(status) {
      const grx = errors.filter((t) => /^(GrSetMode|GRX Error)/.test(t));
      showEnd(status, status === 0 ? '' : (grx.length ? grx[grx.length - 1] : errors.join('\n')));
    },
    onAbort(what) {
      showEnd(null, errors.length ? errors[errors.length - 1] : String(what));
    },
    instantiateWasm(imports, receive) {
      // receive() runs preRun and main(): what they throw ends the run here.
      compiledProgram()
        .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch((e) => showEnd(null, String(e && e.message ? e.message : e)));
      return {};  // the exports come through receive
    },
  });
  // The run's end is told by onExit and onAbort; its promise adds nothing.
  if (run && run.catch) run.catch(() => {});
}

export function initLifecycle() {
  compiledProgram();
  restartButton.addEventListener('click', () => {
    if (st.ended) startRun();
  });
  window.addEventListener('DOMContentLoaded', () => startRun());
}
