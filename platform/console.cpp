// Console output of the program's CP437 texts. A UTF-8 terminal gets every
// byte from 0x80 up as its UTF-8 form; control bytes and ASCII go out as they
// are, so "\b \b" still erases and a line break still breaks.
#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/console_capture.h"
#include "platform/cp437.h"
#include "platform/gr.h"

namespace {

std::string* g_capture = nullptr;
int g_forced = -1;      // -1 ask the locale, 0 bytes as they are, 1 UTF-8
int g_fromLocale = -1;  // the locale's answer, asked once

// Whether the terminal's locale (LANG, LC_ALL, LC_CTYPE) uses UTF-8. The
// program's own locale is left as it was.
bool localeIsUtf8() {
  const char* old = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = old ? old : "C";
  bool utf8 = false;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    const char* cs = nl_langinfo(CODESET);
    std::string norm;
    for (const char* p = cs; p && *p; ++p) {
      if (*p != '-' && *p != '_') norm += static_cast<char>(std::tolower(*p));
    }
    utf8 = norm == "utf8";
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  return utf8;
}

void emit(const char* bytes, std::size_t n) {
  if (g_capture) {
    g_capture->append(bytes, n);
  } else {
    std::fwrite(bytes, 1, n, stdout);
  }
}

std::size_t encodeUtf8(std::uint16_t cp, char* out) {
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  out[0] = static_cast<char>(0xE0 | (cp >> 12));
  out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[2] = static_cast<char>(0x80 | (cp & 0x3F));
  return 3;
}

void flush() {
  if (!g_capture) std::fflush(stdout);
}

}  // namespace

namespace gr_console {

void captureInto(std::string* out) {
  g_capture = out;
}
void forceUtf8(bool on) {
  g_forced = on ? 1 : 0;
}
void useLocale() {
  g_forced = -1;
}
bool isUtf8() {
  if (g_forced >= 0) return g_forced == 1;
  if (g_fromLocale < 0) g_fromLocale = localeIsUtf8() ? 1 : 0;
  return g_fromLocale == 1;
}

}  // namespace gr_console

void GrConsoleWrite(const char* bytes, std::size_t n) {
  if (!bytes) return;
  if (!gr_console::isUtf8()) {
    emit(bytes, n);
    flush();
    return;
  }
  char buf[512];
  std::size_t used = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (used + 3 > sizeof buf) {
      emit(buf, used);
      used = 0;
    }
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      buf[used++] = static_cast<char>(b);
    } else {
      used += encodeUtf8(kCp437ToUnicode[b], buf + used);
    }
  }
  emit(buf, used);
  flush();
}

void GrConsolePutChar(int byte) {
  const char c = static_cast<char>(byte & 0xFF);
  GrConsoleWrite(&c, 1);
}

void GrConsolePrintf(const char* fmt, ...) {
  char buf[1024];
  va_list ap;
  va_start(ap, fmt);
  va_list again;
  va_copy(again, ap);
  const int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  if (n < 0) {
    va_end(again);
    return;
  }
  if (static_cast<std::size_t>(n) < sizeof buf) {
    GrConsoleWrite(buf, static_cast<std::size_t>(n));
  } else {
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), fmt, again);
    GrConsoleWrite(big.data(), static_cast<std::size_t>(n));
  }
  va_end(again);
}

void GrConsoleClear() {
  // Cursor home, clear the screen, clear the scroll-back.
  static const char kClear[] = "\x1b[H\x1b[2J\x1b[3J";
  emit(kClear, sizeof kClear - 1);
  flush();
}
