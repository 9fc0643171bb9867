#include "screen/settings_dialog.h"

#include <cstdlib>
#include <cstring>

#include "core/sim_state.h"
#include "platform/gr.h"
#include "texts/texts.h"

namespace {

constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_ENTER = 13;

constexpr int UX_MIN = 10, UX_MAX = 100;
constexpr double C_MIN = 0.5, C_MAX = 17;
constexpr double DV_MAX = 0.04;

// The answer line, reused for every answer.
char answer[ANSWER_MAX + 1];

void Write(const char* text) {
  GrConsoleWrite(text, std::strlen(text));
}

// A text followed by a line break of its own.
void WriteLine(const char* text) {
  Write(text);
  Write("\n");
}

void WriteLine(TextId id) {
  WriteLine(Text(id));
}

// The language's yes letter in either case, and the French 'o' in every
// language: a teacher used to the French dialog is still understood.
bool IsYes(char answer) {
  const char yes = Text(TextId::DialogYes)[0];
  const char upper = yes >= 'a' && yes <= 'z' ? static_cast<char>(yes - 'a' + 'A') : yes;
  return answer == 'o' || answer == 'O' || (answer != 0 && (answer == yes || answer == upper));
}

// An answer is empty when its first byte is 0: nothing typed, or an
// extended key (whose first byte is 0) typed first.
bool IsEmpty(const char* line) {
  return line[0] == 0;
}

// The decimal integer at the start of the line, after optional blanks, as
// "%d" reads it; a number too large for an int saturates (and so fails any
// range), where "%d" would give an undefined value.
bool ReadInt(const char* line, long* n) {
  char* end = nullptr;
  const long v = std::strtol(line, &end, 10);
  if (end == line) return false;
  *n = v;
  return true;
}

// The single-precision number at the start of the line, as "%f" reads it
// into a float, widened to double.
bool ReadFloat(const char* line, double* f) {
  char* end = nullptr;
  const float v = std::strtof(line, &end);
  if (end == line) return false;
  *f = static_cast<double>(v);
  return true;
}

// Reads the answer for a velocity, strictly between -c and c; the caller
// has written the prompt with the bounds.
void ReadVelocity(double* v) {
  ReadAnswerLine(answer);
  if (IsEmpty(answer)) return;
  sim.dialogChanged = 1;
  double f;
  if (ReadFloat(answer, &f) && f > -sim.c && f < sim.c) *v = f;
}

// A velocity kept while c was lowered may be at or beyond the new c.
void ResetBeyondC(double* v) {
  if (*v >= sim.c || *v <= -sim.c) {
    *v = 0;
    sim.dialogChanged = 1;
  }
}

}  // namespace

void ReadAnswerLine(char* line) {
  int n = 0;
  for (;;) {
    const int byte = getch() & 0xFF;
    if (byte == KEY_BACKSPACE) {
      if (n > 0) {
        Write("\b \b");
        --n;
      }
    } else if (byte == KEY_ENTER) {
      line[n] = 0;
      Write("\n");
      return;
    } else if (n < ANSWER_MAX) {
      // Echoed as it is, the 0 and scan byte of an extended key included.
      GrConsolePutChar(byte);
      line[n++] = static_cast<char>(byte);
    }
    // A full line takes nothing more until Enter or Backspace.
  }
}

void SettingsDialog(double* dv) {
  GrConsoleClear();
  // The formats come from the language tables, whose conversions the build
  // holds to the ones given here (texts/texts.h).
  WriteLine(TextId::DialogDefaults);
  WriteLine(TextId::DialogNow);
  GrConsolePrintf(Text(TextId::DialogUx), sim.ux);
  GrConsolePrintf(Text(TextId::DialogC), sim.c);
  GrConsolePrintf(Text(TextId::DialogV1), sim.S1.v);
  GrConsolePrintf(Text(TextId::DialogV2), sim.S2.v);
  GrConsolePrintf(Text(TextId::DialogDv), *dv);
  WriteLine(TextId::DialogDvMeaning);
  WriteLine(TextId::DialogDvStep);
  WriteLine(TextId::DialogDvNotS0);
  WriteLine(TextId::DialogResetsTime);

  Write(Text(TextId::DialogQuestion));
  ReadAnswerLine(answer);
  Write("\n\n");
  if (!IsYes(answer[0])) return;

  WriteLine(TextId::DialogEnterKeeps);
  WriteLine(TextId::DialogOutOfRange);
  WriteLine(TextId::DialogVelocityReset);

  Write(Text(TextId::DialogPromptUx));
  ReadAnswerLine(answer);
  long n;
  if (!IsEmpty(answer) && ReadInt(answer, &n) && n >= UX_MIN && n <= UX_MAX) {
    sim.ux = static_cast<int>(n);
  }

  Write(Text(TextId::DialogPromptC));
  ReadAnswerLine(answer);
  if (!IsEmpty(answer)) {
    sim.dialogChanged = 1;
    double f;
    if (ReadFloat(answer, &f) && f >= C_MIN && f <= C_MAX) sim.c = f;
  }

  GrConsolePrintf(Text(TextId::DialogPromptV1), -sim.c, sim.c);
  ReadVelocity(&sim.S1.v);
  GrConsolePrintf(Text(TextId::DialogPromptV2), -sim.c, sim.c);
  ReadVelocity(&sim.S2.v);
  ResetBeyondC(&sim.S1.v);
  ResetBeyondC(&sim.S2.v);

  Write(Text(TextId::DialogPromptDv));
  ReadAnswerLine(answer);
  if (!IsEmpty(answer)) {
    sim.dialogChanged = 1;
    double f;
    if (ReadFloat(answer, &f) && f > 0 && f <= DV_MAX) *dv = f;
  }
}
