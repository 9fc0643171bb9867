// The page's own controls beside the canvas: the buttons for the commands
// the program takes from the keyboard only, and how the dialog's answer
// keys stand out while the program waits for one. Further controls of the
// page (its buttons and selects, index.html's #buttons) are set up here.
import { KEY_CHAR, KEY_SCAN, sendKey } from './input.js';
import { st } from './status.js';
import { language, LANGUAGES, textIn } from './strings.js';

// Button id -> the key it sends.
const BUTTON_KEYS = {
  'btn-c': [KEY_CHAR, 0x63], 'btn-C': [KEY_CHAR, 0x43], 'btn-star': [KEY_CHAR, 0x2A],
  'btn-f6': [KEY_SCAN, 0x40], 'btn-esc': [KEY_CHAR, 27], 'btn-enter': [KEY_CHAR, 13],
  'btn-backspace': [KEY_CHAR, 8],
};

export function initControls() {
  for (const [id, [kind, code]] of Object.entries(BUTTON_KEYS)) {
    const b = document.getElementById(id);
    // The keyboard stays with the canvas.
    b.addEventListener('mousedown', (e) => e.preventDefault());
    b.addEventListener('click', (e) => {
      e.preventDefault();
      sendKey(kind, code);
    });
  }
}

// The program waits for a typed key (the dialog's answers): Entrée and ⌫
// stand out meanwhile (page.css, body.dialog).
export function keyWait(on) {
  document.body.classList.toggle('dialog', on && !st.ended);
}

// --- the language -------------------------------------------------------------
// The choice of the program's language (#language): every language of
// texts.js under its own name; choosing one calls choose(code), which
// starts the program again in it.
export function initLanguageChoice(choose) {
  const select = document.getElementById('language');
  select.replaceChildren(...LANGUAGES.map((code) => {
    const option = document.createElement('option');
    option.value = code;
    option.lang = code;
    option.textContent = textIn(code, 'PageLanguageName');
    return option;
  }));
  select.value = language();
  select.addEventListener('change', () => {
    choose(select.value);
    select.value = language();
  });
}
