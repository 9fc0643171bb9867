/*
 * Builds the messages about user files and converts text between UTF-8 and CP437. UserFileReason
 * picks a text by the kind of problem, and by errno for system errors, then puts the path in
 * front. Paths and the system's own words pass through DisplayPath, which decodes UTF-8 by hand;
 * Cp437ToUtf8 goes the other way.
 */
#include "texts/file_texts.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/cp437.h"

// The text itself is the format, so each translation must keep to int conversions, three at most.
// Results beyond 255 characters are cut.
std::string TextFormat(TextId id, int a, int b, int c) {
  char buf[256];
  std::snprintf(buf, sizeof buf, Text(id), a, b, c);
  return buf;
}

std::string UserFileReason(const UserFileError& error) {
  std::string reason;
  switch (error.problem) {
    case UserFileProblem::None:
      break;
    case UserFileProblem::System:
      switch (error.err) {
        case EROFS:
          reason = Text(TextId::FileReadOnly);
          break;
        case ENOSPC:
          reason = Text(TextId::FileDiskFull);
          break;
        case EDQUOT:
          reason = Text(TextId::FileQuota);
          break;
        case EACCES:
        case EPERM:
          reason = Text(TextId::FileDenied);
          break;
        case ENOENT:
          reason = Text(TextId::FileMissing);
          break;
        case ENOTDIR:
          reason = Text(TextId::FileNotFolder);
          break;
        case EISDIR:
          reason = Text(TextId::FileNotAFile);
          break;
        // strerror may answer in the system's language, so its words are converted like a path.
        default:
          reason = DisplayPath(std::strerror(error.err));
          break;
      }
      break;
    case UserFileProblem::NoHome:
      reason = Text(TextId::FileNoHome);
      break;
    case UserFileProblem::NotAFile:
      reason = Text(TextId::FileNotAFile);
      break;
    case UserFileProblem::TooLarge:
      reason = TextFormat(TextId::FileTooLarge, USER_FILE_LIMIT_MB);
      break;
    case UserFileProblem::NoFreeName:
      reason = Text(TextId::FileNoFreeName);
      break;
    case UserFileProblem::NotAvailable:
      reason = Text(TextId::FileNotAvailable);
      break;
  }
  // Without a path the reason stands alone, with no separator.
  return error.path.empty() ? reason : DisplayPath(error.path) + " : " + reason;
}

std::string DisplayPath(const std::string& path) {
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(path.data());
  const std::size_t n = path.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char b = p[i];
    std::uint32_t cp = 0;
    int len = 0;
    if (b < 0x80) {
      cp = b, len = 1;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F, len = 2;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F, len = 3;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07, len = 4;
    }
    // The length is checked first, so the loop never reads past the end. len is still 0 for a
    // stray continuation byte. Example: C3 A9 gives 3 << 6 | 0x29 = U+00E9.
    bool valid = len > 0 && i + len <= n;
    for (int k = 1; valid && k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) valid = false;
      cp = cp << 6 | (p[i + k] & 0x3F);
    }
    if (!valid) {
      out += '?';
      ++i;
      continue;
    }
    i += len;
    // Control characters would move the console's cursor or be invisible.
    const int byte = cp < 0x20 || cp == 0x7F ? 0 : cp437FromUnicode(cp);
    out += byte ? static_cast<char>(byte) : '?';
  }
  return out;
}

std::string Cp437ToUtf8(const std::string& text) {
  std::string out;
  for (const char ch : text) {
    // Plain char may be signed; without the cast, bytes from 0x80 would index the table
    // negatively.
    const auto b = static_cast<unsigned char>(ch);
    const std::uint16_t cp = b < 0x80 ? b : kCp437ToUnicode[b];
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      // Table entries have 16 bits, so three bytes suffice: U+2500 becomes E2 94 80.
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}
