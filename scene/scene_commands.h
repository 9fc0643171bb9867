// The scene commands: F7 saves the scene into the user's documents folder,
// `korvelande FILE` opens one at start; the window (a line over the help
// pane, or the title where the mode has no pane) and the console say what
// happened. Also what the browser page calls to save and open a scene.
//
// Layer scene/: scene files; may include platform/, texts/, waves/, core/,
// screen/, editor/ and scene/.
#pragma once

#include <string>

// How long the window shows a notice.
constexpr int SCENE_NOTICE_MS = 5000;

// F7: the scene into $XDG_DOCUMENTS_DIR/KORVELANDE/scene-<date>_<time>.korvelande;
// the path (or why nothing was written) in the window and on the console.
void SaveSceneCommand();

// The text of the scene now (the page's "Enregistrer" and "Lien").
std::string CurrentSceneText();
// Opens a scene text (the page's "Ouvrir"), between two passes: true when
// it was opened; otherwise *error is one line (CP437) saying what is wrong
// and nothing changed. Shows nothing itself.
bool OpenSceneText(const std::string& text, std::string* error);

// `korvelande FILE`, after startUp: reads and opens the file; its path on
// the console. A file that cannot be read or is no good scene: one line on
// the error stream and in the window, nothing changed, false.
bool OpenSceneFile(const char* path);

// The command line's form, on the error stream.
void PrintSceneUsage();

// A line (CP437) in the window for SCENE_NOTICE_MS.
void ShowSceneNotice(const std::string& line);
// Once a pass: takes the notice away when its time is over.
void SceneNoticeTick();
