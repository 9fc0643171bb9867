// Console output of the program's CP437 texts. A UTF-8 terminal gets every
// byte from 0x80 up as its UTF-8 form; control bytes and ASCII go out as they
// are, so "\b \b" still erases and a line break still breaks.
#include "platform/console.h"

#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/console_capture.h"
#include "platform/cp437.h"
#include "platform/gr.h"
#ifdef __EMSCRIPTEN__
#include "platform/web_driver.h"
#endif

namespace {

std::string* g_capture = nullptr;
int g_forced = -1;      // -1 ask the locale, 0 bytes as they are, 1 UTF-8
int g_fromLocale = -1;  // the locale's answer, asked once

// Whether a codeset name means UTF-8: "UTF-8", "utf8", "UTF_8".
bool isUtf8Codeset(const char* cs, const char* end) {
  std::string norm;
  for (const char* p = cs; p && *p && p != end; ++p) {
    if (*p != '-' && *p != '_') norm += static_cast<char>(std::tolower(*p));
  }
  return norm == "utf8";
}

// The locale name that decides the character type, as setlocale reads the
// environment: LC_ALL, then LC_CTYPE, then LANG; an empty value counts as unset.
const char* ctypeLocaleName() {
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return v;
  }
  return nullptr;
}

// Whether the terminal's locale (LC_ALL, LC_CTYPE, LANG) uses UTF-8. A locale
// the machine does not have installed still tells its codeset by its name
// (language_TERRITORY.codeset@modifier), and the terminal that set it
// decodes what it receives by that codeset. The program's own locale is left
// as it was.
bool localeIsUtf8() {
  const char* old = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = old ? old : "C";
  bool utf8 = false;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    utf8 = isUtf8Codeset(nl_langinfo(CODESET), nullptr);
  } else if (const char* name = ctypeLocaleName()) {
    const char* dot = std::strchr(name, '.');
    utf8 = dot && isUtf8Codeset(dot + 1, std::strchr(dot, '@'));
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  return utf8;
}

void emit(const char* bytes, std::size_t n) {
  if (g_capture) {
    g_capture->append(bytes, n);
  } else {
#ifdef __EMSCRIPTEN__
    // The page's terminal element, which reads UTF-8.
    gr_internal::webConsoleWrite(bytes, n);
#else
    std::fwrite(bytes, 1, n, stdout);
#endif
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

// A write that fails (no reader on the pipe any more, a full disk) is
// dropped: stdio discards what it could not write, and the next write
// starts afresh.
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
#ifdef __EMSCRIPTEN__
  g_fromLocale = 1;  // the page's terminal element
#endif
  if (g_fromLocale < 0) g_fromLocale = localeIsUtf8() ? 1 : 0;
  return g_fromLocale == 1;
}

}  // namespace gr_console

void GrConsoleSetUp() {
  // A closed standard descriptor is the lowest free one, so the next file
  // opened - the X connection - would take it and the console would write
  // into that. open() takes the lowest free descriptor: going up from 0,
  // that is the one being mended.
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    }
  }
  // Without this the first write to a pipe whose reader has gone would end
  // the program; the write fails instead and is dropped.
  std::signal(SIGPIPE, SIG_IGN);
}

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
