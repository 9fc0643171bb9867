// The registered languages, French first: the program's own, and the one
// taken when nothing names another. A language is its table,
// texts/texts_<code>.cpp, and one X(<code>) line here; the order is the order
// the page offers them in.
//
// Layer texts/: the user texts, one table per language, and the choice of
// the language; may include platform/ and texts/.
#pragma once

// clang-format off
#define KORVELANDE_LANGUAGES(X) \
  X(fr)                         \
  X(en)                         \
  X(de)                         \
  X(es)                         \
  X(it)
// clang-format on
