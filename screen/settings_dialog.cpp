#include "screen/settings_dialog.h"

#include <cstdlib>
#include <cstring>

#include "core/sim_state.h"
#include "platform/gr.h"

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
  WriteLine("Au d\x82part: c=5 . Unit\x82 ux sur ox 25 pts. dv=0.02 .\n");
  WriteLine("Actuellement:");
  GrConsolePrintf("Unit\x82 sur ox = %d points graphiques\n", sim.ux);
  GrConsolePrintf("Valeur  de  c= %g\n", sim.c);
  GrConsolePrintf("Vitesse S1 v1= %g\n", sim.S1.v);
  GrConsolePrintf("Vitesse S2 v2= %g\n\n", sim.S2.v);
  GrConsolePrintf("Valeur     dv= %g\n", *dv);
  WriteLine("dv: acc\x82l\x82ration (variation progressive de vitesses.)");
  WriteLine(
      "De t \x85 t+dt de S0, Si (i=1;2) augmente sa vitesse de dv par rapport \x85 lui-m\x88me.");
  WriteLine("(Pas par rapport \x85 S0).\n");
  WriteLine("Les modifs autres que ux mettent t \x85 0.");

  Write("Voulez-vous modifier ? (o/n)");
  ReadAnswerLine(answer);
  Write("\n\n");
  if (answer[0] != 'o' && answer[0] != 'O') return;

  WriteLine(
      "Taper 'Entr\x82"
      "e' pour laisser la valeur inchang\x82"
      "e?");
  WriteLine(
      "Une donn\x82"
      "e hors limites ne change pas l'ancienne.");
  WriteLine(
      "Une vitesse inchang\x82"
      "e qui d\x82passe le nouveau c est ramen\x82"
      "e \x85 z\x82ro.\n");

  Write("9< Ux <101 Ux=?");
  ReadAnswerLine(answer);
  long n;
  if (!IsEmpty(answer) && ReadInt(answer, &n) && n >= UX_MIN && n <= UX_MAX) {
    sim.ux = static_cast<int>(n);
  }

  Write("0.5<= c <=17    c=?");
  ReadAnswerLine(answer);
  if (!IsEmpty(answer)) {
    sim.dialogChanged = 1;
    double f;
    if (ReadFloat(answer, &f) && f >= C_MIN && f <= C_MAX) sim.c = f;
  }

  GrConsolePrintf("%g<v1<%g  v1=?", -sim.c, sim.c);
  ReadVelocity(&sim.S1.v);
  GrConsolePrintf("%g<v2<%g  v2=?", -sim.c, sim.c);
  ReadVelocity(&sim.S2.v);
  ResetBeyondC(&sim.S1.v);
  ResetBeyondC(&sim.S2.v);

  Write("0< dv <= 0.04    dv=?");
  ReadAnswerLine(answer);
  if (!IsEmpty(answer)) {
    sim.dialogChanged = 1;
    double f;
    if (ReadFloat(answer, &f) && f > 0 && f <= DV_MAX) *dv = f;
  }
}
