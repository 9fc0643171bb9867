// The exit question by the "x" box, 1024x768 mode: a click on "x" (box 46 in
// panel 20) shows "Exit" "y" "n" in large red letters on black over the
// animation; 'n' resumes; "x" again and 'y' end the program with status 0,
// and the page then shows its end panel, whose button starts it again.
import { afterDemo, exitQuestion, sleep, start } from './lib.mjs';

const t = await start(import.meta.url);
const { layout, p, w } = await afterDemo(t);
const xb = p.xBox;
const question = (img) => exitQuestion(img, w, layout.top);
const endShown = () => t.page.evaluate(() => !document.getElementById('end').hidden);

await t.page.mouse.click(...xb);
await sleep(400);
let [red, black] = question(await t.shot('question'));
t.log(`after a click on x: ${red} red, ${black} black pixels where the question stands`);
await t.check(red > 1000 && black > 4000, 'no exit question (see question.png)');
await t.page.keyboard.press('n');
await sleep(600);
[red, black] = question(await t.shot('resumed'));
await t.check(black === 0, "the question is still shown after 'n' (see resumed.png)");
let st = await t.status();
await t.check(!st.ended && !(await endShown()), `'n' ended the program: ${JSON.stringify(st)}`);
const before = st.passes;
await sleep(300);
await t.check((await t.passes()) > before, "the program does not go on after 'n'");

await t.page.mouse.click(...xb);
await sleep(400);
[red, black] = question(await t.shot('question-again'));
await t.check(red > 1000, 'no exit question the second time (see question-again.png)');
await t.page.keyboard.press('y');
st = await t.until(async () => { const s = await t.status(); return s.ended && s; }, 15000,
  "the program did not end after 'y'");
t.log(`after y: ${JSON.stringify(st)}`);
await t.check(st.status === 0, `exit status ${st.status}, not 0`);
await t.check(await endShown(), 'the end panel is hidden after the end');
const message = await t.page.locator('#end-message').innerText();
await t.check(message.trim() !== '', 'the end panel says nothing');
await t.page.screenshot({ path: `${t.art}/end-page.png` });
t.log(`end panel: '${message.replace(/\n/g, ' / ')}'`);

// The end panel's button starts the program afresh.
await t.page.click('#restart');
await t.waitTitle(/^KORVELANDE .*\d+x\d+$/);
await t.until(async () => { const s = await t.status(); return s && !s.ended && s.presents > 0; }, 30000,
  'no new run after the restart button');
await t.check(!(await endShown()), 'the end panel still shows after the restart');
await t.pass();
