// What the browser page's lesson buttons ask of the program, served once a
// pass, after the pass's key: a scene file opened on the page ("Ouvrir", a
// file dropped on the page, a link that carries a scene) is opened as
// `korvelande FILE` opens one, in place of the start-up demonstration if
// that still runs; the scene's text goes to the page for its link
// ("Lien"); the page hears whether a film records ("Film" / "Arrêter").
// "Enregistrer", "Image" and "Film" themselves are the keys F7, F8, F9.
// On the desktop nothing is ever asked.
//
// Layer app/ (the top): main(), the pass and the dispatcher, which compute and
// then show; may include every layer.
#pragma once

// Returns true when a scene was opened: what drawing reads changed beyond
// the state (the wave tables, the mode), so the next pass draws afresh.
bool ServePageRequests();
