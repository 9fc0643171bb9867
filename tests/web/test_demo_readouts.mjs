// The start-up demonstration in the 1024x768 mode ends with the read-outs
// the desktop program shows at its end on a 1024x768 screen: v and b of S1
// (box 12), of S2 (the S2 panel), the origin "or" (box 13) and the delay
// (box 16, "dly=1"), c unchanged; b belongs to v for both systems. The
// picture is the animation's: a navy area with the white rest lines.
import { afterDemo, COLOURS, DEMO_READOUTS, readouts, sleep, start } from './lib.mjs';

const t = await start(import.meta.url);
const { p, w, layout } = await afterDemo(t);
await sleep(500);
const img = await t.shot('readouts');
const got = readouts(t, img, p);
t.log(`read-outs ${JSON.stringify(got)}`);
for (const [k, want] of Object.entries(DEMO_READOUTS)) {
  await t.check(got[k] === want, `${k} reads '${got[k]}', the desktop '${want}' (see readouts.png)`);
}
for (const [v, b] of [[got.v1, got.b1], [got.v2, got.b2]]) {
  const want = Math.sqrt(1 - (Number(v) / 5) ** 2);
  await t.check(Math.abs(Number(b) - want) < 2e-4, `b ${b} does not belong to v ${v} at c = 5`);
}
const area = w * layout.top;
const navy = img.count(COLOURS.navy, 0, 0, w, layout.top);
await t.check(navy > 0.8 * area, `only ${navy} of ${area} pixels of the animation area are navy`);
let restRows = 0;
for (let y = 0; y < layout.top; y++) if (img.count(COLOURS.white, 0, y, w, 1) >= w / 8) restRows++;
await t.check(restRows >= 2, `${restRows} rows carry a rest line, not at least two`);
const st = await t.status();
await t.check(st.presents > 0 && st.passes > 300 && !st.ended, `status ${JSON.stringify(st)}`);
await t.pass();
