// Every text the user reads, by name: the help pane's lines, the console
// dialog, the editor's titles and status lines, the labels, the exit
// question, and the browser page's own texts. One table per language, in
// texts_<code>.cpp (French, texts_fr.cpp, is the program's own); code asks
// for a text by its name (Text(TextId::DialogQuestion), HelpLine(i)) and
// gets it in the current language.
//
// Texts are CP437 bytes, as the fonts draw them (e acute is \x82).
//
// Layer texts/: the user texts, one table per language, and the choice of
// the language; may include platform/ and texts/.
#pragma once

constexpr int HELP_LINE_COUNT = 121;

// Where a text is shown: what it must fit, and which bytes it may hold.
enum TextPlace {
  IN_WINDOW,   // drawn in the window in the CP437 fonts
  ON_CONSOLE,  // written on the console; '\n' ends a line
  ON_PAGE,     // the browser page's own, written into texts.js; '\n' ends a line
};

// X(name, place, arguments). The arguments are the printf conversions of a
// format, in order ("%d" an int, "%g" or "%f" a double, with any flags,
// width or precision), or the placeholder a page text holds once
// ("{code}"); "" for a plain text, never used as a format. Every language's
// text must take exactly these: the build checks it (TextTableIsSound).
// clang-format off
#define KORVELANDE_TEXTS(X)                                                          \
  /* The console settings dialog ('*'), in the order it writes them. */             \
  X(DialogDefaults, ON_CONSOLE, "")                                                 \
  X(DialogNow, ON_CONSOLE, "")                                                      \
  X(DialogUx, ON_CONSOLE, "%d")                                                     \
  X(DialogC, ON_CONSOLE, "%g")                                                      \
  X(DialogV1, ON_CONSOLE, "%g")                                                     \
  X(DialogV2, ON_CONSOLE, "%g")                                                     \
  X(DialogDv, ON_CONSOLE, "%g")                                                     \
  X(DialogDvMeaning, ON_CONSOLE, "")                                                \
  X(DialogDvStep, ON_CONSOLE, "")                                                   \
  X(DialogDvNotS0, ON_CONSOLE, "")                                                  \
  X(DialogResetsTime, ON_CONSOLE, "")                                               \
  X(DialogQuestion, ON_CONSOLE, "")                                                 \
  /* The letter that answers the question yes ('o' is taken in every language). */ \
  X(DialogYes, ON_CONSOLE, "")                                                      \
  X(DialogEnterKeeps, ON_CONSOLE, "")                                               \
  X(DialogOutOfRange, ON_CONSOLE, "")                                               \
  X(DialogVelocityReset, ON_CONSOLE, "")                                            \
  X(DialogPromptUx, ON_CONSOLE, "")                                                 \
  X(DialogPromptC, ON_CONSOLE, "")                                                  \
  X(DialogPromptV1, ON_CONSOLE, "%g%g")                                             \
  X(DialogPromptV2, ON_CONSOLE, "%g%g")                                             \
  X(DialogPromptDv, ON_CONSOLE, "")                                                 \
  /* Pictures and films of the screen (F8, F9), on the console; a text */           \
  /* ending in ": " is followed on its line by a path or a reason. */               \
  X(PictureSaved, ON_CONSOLE, "")                                                   \
  X(PictureNotSaved, ON_CONSOLE, "")                                                \
  X(FilmStarted, ON_CONSOLE, "")                                                    \
  X(FilmTimeLimit, ON_CONSOLE, "")                                                  \
  X(FilmSizeChanged, ON_CONSOLE, "")                                                \
  X(FilmSaved, ON_CONSOLE, "")                                                      \
  X(FilmLength, ON_CONSOLE, "%d%f")                                                 \
  X(FilmDropped, ON_CONSOLE, "%d")                                                  \
  X(FilmNotSaved, ON_CONSOLE, "")                                                   \
  X(FilmNotStarted, ON_CONSOLE, "")                                                 \
  X(FilmUnavailable, ON_CONSOLE, "")                                                \
  X(FilmNoFrame, ON_CONSOLE, "")                                                    \
  X(CaptureNoMemory, ON_CONSOLE, "")                                                \
  /* Scenes (F7, korvelande FILE), on the console and for a while in the */         \
  /* window; a text ending in ": " is followed by a path or a reason. */            \
  X(SceneSaved, ON_CONSOLE, "")                                                     \
  X(SceneNotSaved, ON_CONSOLE, "")                                                  \
  X(SceneOpened, ON_CONSOLE, "")                                                    \
  X(SceneNotOpened, ON_CONSOLE, "")                                                 \
  X(SceneUsage, ON_CONSOLE, "")                                                     \
  /* Why a file could not be written or read. */                                    \
  X(FileNotAvailable, ON_CONSOLE, "")                                               \
  X(FileReadOnly, ON_CONSOLE, "")                                                   \
  X(FileDiskFull, ON_CONSOLE, "")                                                   \
  X(FileQuota, ON_CONSOLE, "")                                                      \
  X(FileDenied, ON_CONSOLE, "")                                                     \
  X(FileMissing, ON_CONSOLE, "")                                                    \
  X(FileNotFolder, ON_CONSOLE, "")                                                  \
  X(FileNotAFile, ON_CONSOLE, "")                                                   \
  X(FileTooLarge, ON_CONSOLE, "%d")                                                 \
  X(FileNoHome, ON_CONSOLE, "")                                                     \
  X(FileNoFreeName, ON_CONSOLE, "")                                                 \
  /* What is wrong in a scene text, after the member's name and " : ". */           \
  X(SceneEmpty, ON_CONSOLE, "")                                                     \
  X(SceneTruncated, ON_CONSOLE, "")                                                 \
  X(SceneUnreadable, ON_CONSOLE, "%d")                                              \
  X(SceneNesting, ON_CONSOLE, "")                                                   \
  X(SceneTooManyValues, ON_CONSOLE, "")                                             \
  X(SceneNotScene, ON_CONSOLE, "")                                                  \
  X(SceneVersion, ON_CONSOLE, "%d%d")                                               \
  X(SceneMissing, ON_CONSOLE, "")                                                   \
  X(SceneWantNumber, ON_CONSOLE, "")                                                \
  X(SceneWantWhole, ON_CONSOLE, "")                                                 \
  X(SceneWantBool, ON_CONSOLE, "")                                                  \
  X(SceneWantText, ON_CONSOLE, "")                                                  \
  X(SceneWantList, ON_CONSOLE, "")                                                  \
  X(SceneWantGroup, ON_CONSOLE, "")                                                 \
  X(SceneOutOfRange, ON_CONSOLE, "")                                                \
  X(SceneCount, ON_CONSOLE, "%d%d%d")                                               \
  X(SceneChoice, ON_CONSOLE, "")                                                    \
  X(SceneSlotTwice, ON_CONSOLE, "%d")                                               \
  X(ScenePeriodSamples, ON_CONSOLE, "")                                             \
  /* The window. */                                                                 \
  X(ExitQuestion, IN_WINDOW, "")                                                    \
  X(ModeKeyboardLine, IN_WINDOW, "")                                                \
  X(DistanceS1, IN_WINDOW, "")                                                      \
  X(DistanceS2, IN_WINDOW, "")                                                      \
  X(BoxPause, IN_WINDOW, "")                                                        \
  X(BoxMove, IN_WINDOW, "")                                                         \
  /* The editor panel's captions, each beside the key box it reads on from. */     \
  X(EditorDrawX, IN_WINDOW, "")                                                     \
  X(EditorDuplicate, IN_WINDOW, "")                                                 \
  X(EditorExit, IN_WINDOW, "")                                                      \
  X(EditorDrawY, IN_WINDOW, "")                                                     \
  X(EditorSmoothing, IN_WINDOW, "")                                                 \
  X(EditorCancel, IN_WINDOW, "")                                                    \
  X(EditorRotate, IN_WINDOW, "")                                                    \
  X(EditorWorked, IN_WINDOW, "")                                                    \
  X(EditorShowXY, IN_WINDOW, "")                                                    \
  X(EditorPickUpY, IN_WINDOW, "")                                                   \
  X(EditorPickUpXY, IN_WINDOW, "")                                                  \
  /* The editor's grid: titles over it, status lines under it. */                   \
  X(EditorTitleY, IN_WINDOW, "")                                                    \
  X(EditorTitleX, IN_WINDOW, "")                                                    \
  X(EditorStatusNoPoint, IN_WINDOW, "%d%d")                                         \
  X(EditorStatusY, IN_WINDOW, "%d%d%f%d%d%f")                                       \
  X(EditorStatusX, IN_WINDOW, "%d%d%d%d")                                           \
  X(EditorWavePeriod, IN_WINDOW, "%f")                                              \
  /* The browser page around the program. */                                        \
  X(PageLanguageName, ON_PAGE, "")                                                  \
  X(PageLanguageLabel, ON_PAGE, "")                                                 \
  X(PageLanguageTitle, ON_PAGE, "")                                                 \
  X(PageTitleBackground, ON_PAGE, "")                                               \
  X(PageTitleColours, ON_PAGE, "")                                                  \
  X(PageTitleSettings, ON_PAGE, "")                                                 \
  X(PageTitleModes, ON_PAGE, "")                                                    \
  X(PageTitleQuit, ON_PAGE, "")                                                     \
  X(PageTitleEnter, ON_PAGE, "")                                                    \
  X(PageTitleErase, ON_PAGE, "")                                                    \
  X(PageButtonEscape, ON_PAGE, "")                                                  \
  X(PageButtonEnter, ON_PAGE, "")                                                   \
  X(PageRestart, ON_PAGE, "")                                                       \
  X(PageEndFinished, ON_PAGE, "")                                                   \
  X(PageEndNotStarted, ON_PAGE, "")                                                 \
  X(PageEndStopped, ON_PAGE, "")                                                    \
  X(PageEndExitCode, ON_PAGE, "{code}")                                             \
  X(PageFileProtocol, ON_PAGE, "")                                                  \
  X(PageScriptMissing, ON_PAGE, "")                                                 \
  /* The lesson's buttons (web/lesson.js): labels, titles, the link's lines. */     \
  X(PageButtonSave, ON_PAGE, "")                                                    \
  X(PageButtonOpen, ON_PAGE, "")                                                    \
  X(PageButtonLink, ON_PAGE, "")                                                    \
  X(PageButtonPicture, ON_PAGE, "")                                                 \
  X(PageButtonFilm, ON_PAGE, "")                                                    \
  X(PageButtonFilmStop, ON_PAGE, "")                                                \
  X(PageTitleSave, ON_PAGE, "")                                                     \
  X(PageTitleOpen, ON_PAGE, "")                                                     \
  X(PageTitleLink, ON_PAGE, "")                                                     \
  X(PageTitlePicture, ON_PAGE, "")                                                  \
  X(PageTitleFilm, ON_PAGE, "")                                                     \
  X(PageLinkCopied, ON_PAGE, "")                                                    \
  X(PageLinkCopyIt, ON_PAGE, "")                                                    \
  X(PageLinkTooLong, ON_PAGE, "{size}")                                             \
  X(PageLinkBroken, ON_PAGE, "")                                                    \
  X(PageLinkUnsupported, ON_PAGE, "")                                               \
  X(PageLinkName, ON_PAGE, "")
// clang-format on

enum class TextId : int {
#define KORVELANDE_TEXT_ID(name, place, arguments) name,
  KORVELANDE_TEXTS(KORVELANDE_TEXT_ID)
#undef KORVELANDE_TEXT_ID
};

#define KORVELANDE_TEXT_ONE(name, place, arguments) +1
constexpr int TEXT_COUNT = 0 KORVELANDE_TEXTS(KORVELANDE_TEXT_ONE);
#undef KORVELANDE_TEXT_ONE

// One language: its code and every text, each member named as its TextId.
// A table is written with designated initializers in this order
// (.code = "en", .DialogDefaults = "...", ..., .help = {...}).
struct TextTable {
  const char* code;  // ISO 639-1, as locales and browsers name the language: "fr", "en"
#define KORVELANDE_TEXT_MEMBER(name, place, arguments) const char* name;
  KORVELANDE_TEXTS(KORVELANDE_TEXT_MEMBER)
#undef KORVELANDE_TEXT_MEMBER
  // The help pane's lines; a blank line holds a single space.
  const char* help[HELP_LINE_COUNT];
};

// What the tests and the page's tool need to know of each text.
struct TextInfo {
  const char* name;
  TextPlace place;
  const char* arguments;
};
constexpr TextInfo TEXT_INFO[TEXT_COUNT] = {
#define KORVELANDE_TEXT_INFO(name, place, arguments) {#name, place, arguments},
    KORVELANDE_TEXTS(KORVELANDE_TEXT_INFO)
#undef KORVELANDE_TEXT_INFO
};

// The member of each text, in TextId order.
constexpr const char* TextTable::*const TEXT_MEMBERS[TEXT_COUNT] = {
#define KORVELANDE_TEXT_POINTER(name, place, arguments) &TextTable::name,
    KORVELANDE_TEXTS(KORVELANDE_TEXT_POINTER)
#undef KORVELANDE_TEXT_POINTER
};

// The text `id` in the current language (French until the language is
// chosen); never null, "" for an id outside the list. No allocation, no
// copy: a table read.
const char* Text(TextId id);
// Help line i in the current language; "" outside 0..HELP_LINE_COUNT - 1.
const char* HelpLine(int i);

// Whether a format takes exactly the printf conversions `want` lists
// ("%d%g"): the same conversions in the same order, "%%" aside; flags, a
// width and a precision are free, '*' and length modifiers are refused.
constexpr bool ConversionsAre(const char* text, const char* want) {
  int k = 0;
  for (int i = 0; text[i] != 0; ++i) {
    if (text[i] != '%') continue;
    ++i;
    if (text[i] == '%') continue;
    while (text[i] == '-' || text[i] == '+' || text[i] == ' ' || text[i] == '#' || text[i] == '0') {
      ++i;
    }
    while (text[i] >= '0' && text[i] <= '9') ++i;
    if (text[i] == '.') {
      ++i;
      while (text[i] >= '0' && text[i] <= '9') ++i;
    }
    const char c = text[i];
    if (c != 'd' && c != 'f' && c != 'g') return false;
    if (want[k] != '%' || want[k + 1] != c) return false;
    k += 2;
  }
  return want[k] == 0;
}

// How many times `part` (not empty) stands in text.
constexpr int Occurrences(const char* text, const char* part) {
  int n = 0;
  for (int i = 0; text[i] != 0; ++i) {
    int k = 0;
    while (part[k] != 0 && text[i + k] == part[k]) ++k;
    if (part[k] == 0 && k > 0) ++n;
  }
  return n;
}

// The first fault of a table, -1 for none: TextId index i for text i (null,
// empty, or not taking its arguments), TEXT_COUNT + n for help line n (null
// or empty), TEXT_COUNT + HELP_LINE_COUNT for the code.
constexpr int FirstTextFault(const TextTable& t) {
  for (int i = 0; i < TEXT_COUNT; ++i) {
    const char* s = t.*TEXT_MEMBERS[i];
    if (s == nullptr || s[0] == 0) return i;
    const TextInfo& info = TEXT_INFO[i];
    if (info.arguments[0] == '{') {
      if (Occurrences(s, info.arguments) != 1) return i;
    } else if (info.arguments[0] == '%' && !ConversionsAre(s, info.arguments)) {
      return i;
    }
  }
  for (int n = 0; n < HELP_LINE_COUNT; ++n) {
    if (t.help[n] == nullptr || t.help[n][0] == 0) return TEXT_COUNT + n;
  }
  if (t.code == nullptr || t.code[0] == 0) return TEXT_COUNT + HELP_LINE_COUNT;
  return -1;
}

// Each table's file ends with static_assert(TextTableIsSound(texts_xx)).
constexpr bool TextTableIsSound(const TextTable& t) {
  return FirstTextFault(t) < 0;
}

#include "texts/languages.h"

#define KORVELANDE_DECLARE_TABLE(code) extern const TextTable texts_##code;
KORVELANDE_LANGUAGES(KORVELANDE_DECLARE_TABLE)
#undef KORVELANDE_DECLARE_TABLE
