// The terminal element of the settings dialog: what the console layer sends
// (UTF-8 with the few escape sequences it uses) shown as lines of text.
const consoleEl = document.getElementById('console');

let term = { lines: [''], row: 0, col: 0, state: 0, csi: '' };
let decoder = new TextDecoder('utf-8');

// Empty, as a run starts.
export function resetConsole() {
  term = { lines: [''], row: 0, col: 0, state: 0, csi: '' };
  decoder = new TextDecoder('utf-8');
  consoleEl.textContent = '';
}

// The bytes of one write; a character cut between two writes is kept for the next.
export function consoleWrite(bytes) {
  termWrite(decoder.decode(bytes, { stream: true }));
}

function termPut(ch) {
  let line = term.lines[term.row];
  if (line.length < term.col) line = line.padEnd(term.col);
  const chars = Array.from(line);
  chars[term.col] = ch;
  term.lines[term.row] = chars.join('');
  term.col++;
}
function termNewLine() {
  term.row++;
  term.col = 0;
  while (term.lines.length <= term.row) term.lines.push('');
}
function termCsi(params, final) {
  if (final === 'H') {
    term.row = 0;
    term.col = 0;
  } else if (final === 'J' && (params === '2' || params === '3')) {
    term.lines = term.lines.map(() => '');
    if (params === '3') term.lines = term.lines.slice(0, term.row + 1);
  } else if (final === 'K') {
    term.lines[term.row] = Array.from(term.lines[term.row]).slice(0, term.col).join('');
  }
}
function termWrite(text) {
  for (const ch of text) {
    if (term.state === 1) {  // after ESC
      if (ch === '[') {
        term.state = 2;
        term.csi = '';
        continue;
      }
      term.state = 0;
    } else if (term.state === 2) {  // inside ESC [
      if (/[0-9;?]/.test(ch) && term.csi.length < 16) {
        term.csi += ch;
      } else {
        termCsi(term.csi, ch);
        term.state = 0;
      }
      continue;
    }
    if (ch === '\x1b') term.state = 1;
    else if (ch === '\n') termNewLine();
    else if (ch === '\r') term.col = 0;
    else if (ch === '\b') term.col = Math.max(term.col - 1, 0);
    else if (ch === '\t') term.col = (Math.floor(term.col / 8) + 1) * 8;
    else if (ch < ' ' || ch === '\x7f') continue;  // other control characters show nothing
    else termPut(ch);
  }
  // Clearing the screen leaves no empty lines below the cursor.
  while (term.lines.length > term.row + 1 && term.lines[term.lines.length - 1] === '') {
    term.lines.pop();
  }
  consoleEl.textContent = term.lines.join('\n');
  consoleEl.scrollTop = consoleEl.scrollHeight;
}
