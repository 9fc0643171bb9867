// The page around the program, its entry module: it starts the page's
// parts, each a module of its own, and gives the page its globals.
//   status.js         the run's status
//   display.js        the canvas, the display's frames, the waits between passes
//   input.js          keyboard, mouse, wheel, touch and pointer lock as the driver's records
//   console-panel.js  the terminal element of the settings dialog
//   controls.js       the page's buttons and language choice beside the canvas
//   lesson.js         the lesson's buttons: scenes saved, opened and linked, pictures, films
//   lifecycle.js      the runs (options, restart, a new language) and the end panel
//   offline.js        the offline copy (sw.js)
//   strings.js        the page's language and its texts by name, from texts.js
//   texts.js          written by the build: the languages and their page texts
// fallback.js, a classic script, speaks where these modules do not run;
// korvelande.js, classic too, defines KorvelandeProgram, the factory of runs.
//
// The page's globals, all of them, and who relies on them:
//   window.KorvelandePage  what the web driver calls (platform/web_driver.cpp,
//                          EM_JS): open, setTitle, present, take, roomWidth,
//                          roomHeight, consoleWrite, holdPointer, warp,
//                          pointerInside, countPoll, animationFrames, keyWait,
//                          wait; the WebKitGTK test reads animationFrames().
//                          From platform/web_user_files.cpp and
//                          web_page_inbox.cpp: download, lessonRequests,
//                          fileSize, fileName, takeFile, sceneText, recording.
//   window.korvelande      the run's status, read-only, which the browser
//                          tests read: presents, passes, ended, status, error
//                          (fallback.js defines it where the modules do not run).
//   window.KorvelandeProgram  korvelande.js's factory, which lifecycle.js calls.
// The tests also read the elements #screen, #console, #end, #end-message,
// #restart, the buttons #btn-*, #lesson-file, #link-box, #link-field,
// #link-note, the select #language, body.dialog, the
// document's lang and the page's localStorage key korvelande.language.
import { consoleWrite } from './console-panel.js';
import { initControls, initLanguageChoice, keyWait } from './controls.js';
import {
  animationFrames, openScreen, present, roomHeight, roomWidth, setTitle, startFrameCount,
} from './display.js';
import { holdPointer, initInput, pointerInside, take, warp } from './input.js';
import {
  download, fileName, fileSize, initLesson, lessonRequests, recording, sceneText, takeFile,
} from './lesson.js';
import { initLifecycle, restartIn, waitInRun } from './lifecycle.js';
import { initOffline } from './offline.js';
import { st } from './status.js';
import { chooseLanguage } from './strings.js';

function defineGlobals() {
  const pub = {};
  for (const k of Object.keys(st)) {
    Object.defineProperty(pub, k, { get: () => st[k], enumerable: true });
  }
  Object.defineProperty(window, 'korvelande', { value: pub, writable: false });

  window.KorvelandePage = {
    animationFrames,
    open: openScreen,
    setTitle,
    present,
    take,
    roomWidth,
    roomHeight,
    consoleWrite,
    holdPointer,
    warp,
    pointerInside,
    countPoll() { st.passes++; },
    keyWait,
    wait: waitInRun,
    download,
    lessonRequests,
    fileSize,
    fileName,
    takeFile,
    sceneText,
    recording,
  };
}

// From the disk the browser reads no korvelande.wasm (and Chromium no
// module at all): fallback.js says so, and nothing starts.
if (location.protocol !== 'file:') {
  defineGlobals();
  chooseLanguage();
  initInput();
  initControls();
  initLanguageChoice(restartIn);
  initLesson();
  startFrameCount();
  initLifecycle();
  initOffline();
}
