/*
 * Supplies the French messages of the scene commands and converts text between UTF-8 and CP437.
 * Messages are kept as CP437 bytes and looked up by SceneTextId, with numbers filled in by
 * SceneFormat. UserFileReason turns a file error into one such line, passing paths and system
 * messages through DisplayPath so that the whole line has one encoding. Cp437ToUtf8 goes the other
 * way, for outputs that want UTF-8.
 */
#include "scene/scene_texts.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/cp437.h"

namespace {

// French, the program's language. \x82 e acute, \x8A e grave, \x85 a grave,
// \x88 e circumflex.
const char* const FRENCH[] = {
    "Sc\x8Ane enregistr\x82"
    "e :",
    "Sc\x8Ane non enregistr\x82"
    "e :",
    "Sc\x8Ane ouverte :",
    "Sc\x8Ane non ouverte :",
    "usage : korvelande [FICHIER.korvelande]",
    "pas disponible dans cette version du programme",
    "dossier en lecture seule",
    "disque plein",
    "quota du disque d\x82pass\x82",
    "acc\x8As refus\x82",
    "fichier ou dossier introuvable",
    "un \x82l\x82ment du chemin n'est pas un dossier",
    "ce n'est pas un fichier",
    "fichier trop grand (plus de %lld Mo)",
    "dossier personnel introuvable (HOME)",
    "tous les noms de cette date et heure sont pris",
    "fichier vide",
    "fichier tronqu\x82",
    "texte illisible \x85 l'octet %lld",
    "trop d'imbrications",
    "trop de valeurs",
    "ce n'est pas une sc\x8Ane KORVELANDE",
    "sc\x8Ane de version %lld, ce programme lit la version %lld",
    "manque",
    "un nombre est attendu",
    "un nombre entier est attendu",
    "true ou false est attendu",
    "un texte est attendu",
    "une liste [ ] est attendue",
    "un groupe { } est attendu",
    "hors limites",
    "%lld valeurs, il en faut de %lld \x85 %lld",
    "n'est pas l'un de",
    "la case %lld a d\x82j\x85 une onde dessin\x82"
    "e",
    "ne correspond pas aux \x82"
    "chantillons (N / ux)",
};

// Checks the count only; two entries swapped would still compile.
static_assert(sizeof FRENCH / sizeof FRENCH[0] == static_cast<int>(SceneTextId::Count_),
              "one text for each SceneTextId");

}  // namespace

const char* SceneText(SceneTextId id) {
  const int i = static_cast<int>(id);
  if (i < 0 || i >= static_cast<int>(SceneTextId::Count_)) return "";
  return FRENCH[i];
}

// Texts with placeholders use %lld alone, at most three, filled in order from a, b and c;
// arguments a text doesn't use are ignored. A result over 255 characters is cut.
std::string SceneFormat(SceneTextId id, long long a, long long b, long long c) {
  char buf[256];
  std::snprintf(buf, sizeof buf, SceneText(id), a, b, c);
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
          reason = SceneText(SceneTextId::ReasonReadOnly);
          break;
        case ENOSPC:
          reason = SceneText(SceneTextId::ReasonDiskFull);
          break;
        case EDQUOT:
          reason = SceneText(SceneTextId::ReasonQuota);
          break;
        case EACCES:
        case EPERM:
          reason = SceneText(SceneTextId::ReasonDenied);
          break;
        case ENOENT:
          reason = SceneText(SceneTextId::ReasonMissing);
          break;
        case ENOTDIR:
          reason = SceneText(SceneTextId::ReasonNotFolder);
          break;
        case EISDIR:
          reason = SceneText(SceneTextId::ReasonNotAFile);
          break;
        default:
          // The system's own message may hold accented UTF-8, so it is converted like a path.
          reason = DisplayPath(std::strerror(error.err));
          break;
      }
      break;
    case UserFileProblem::NoHome:
      reason = SceneText(SceneTextId::ReasonNoHome);
      break;
    case UserFileProblem::NotAFile:
      reason = SceneText(SceneTextId::ReasonNotAFile);
      break;
    case UserFileProblem::TooLarge:
      // 16 is SCENE_MAX_BYTES (16 << 20 bytes) in units of 2^20, written out here; the two must
      // change together.
      reason = SceneFormat(SceneTextId::ReasonTooLarge, 16);
      break;
    case UserFileProblem::NoFreeName:
      reason = SceneText(SceneTextId::ReasonNoFreeName);
      break;
    case UserFileProblem::NotAvailable:
      reason = SceneText(SceneTextId::NotAvailable);
      break;
  }
  return error.path.empty() ? reason : DisplayPath(error.path) + " : " + reason;
}

// Decodes UTF-8 and gives one CP437 byte per character, or '?' where there is none. For example C3
// A9 gives 3 << 6 | 0x29 = 0xE9, e acute, which is 0x82 in CP437.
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
    // A stray continuation byte or a lead byte of F8 and above leaves len at 0. The length is
    // tested before the loop reads ahead, so a sequence cut off by the end of the string is not
    // read past it.
    bool valid = len > 0 && i + len <= n;
    for (int k = 1; valid && k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) valid = false;
      cp = cp << 6 | (p[i + k] & 0x3F);
    }
    if (!valid) {
      out += '?';
      // Only one byte is skipped, so a good character right after a broken sequence is still
      // decoded.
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
    // char may be signed; without the cast, bytes from 0x80 up could become negative table
    // indexes.
    const auto b = static_cast<unsigned char>(ch);
    const std::uint16_t cp = b < 0x80 ? b : kCp437ToUnicode[b];
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      // Two bytes cover code points up to 0x7FF: CP437 0x82 is U+00E9 and becomes C3 A9.
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}
