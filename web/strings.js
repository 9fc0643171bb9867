// The page's own texts, looked up by name, so that a catalogue per language
// can take the place of this French table without touching their users.
// fallback.js keeps its texts itself: it runs where no module does.
const FR = {
  ended: 'Le programme est terminé.',
  couldNotStart: 'Le programme n\u2019a pas pu démarrer.',
  stopped: 'Le programme s\u2019est arrêté.',
  exitCode: '(code de sortie {code})',
};

// The text called name, each {key} in it replaced by values[key].
export function text(name, values = {}) {
  const t = FR[name];
  if (t === undefined) throw new Error(`no page text '${name}'`);
  return t.replace(/\{(\w+)\}/g, (all, key) => (Object.hasOwn(values, key) ? String(values[key]) : all));
}
