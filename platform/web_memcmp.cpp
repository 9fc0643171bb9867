// memcmp for the browser build. Emscripten's C library compares a byte at a
// time, and the layer compares the screen with the frame last shown (a
// megabyte at 1024x768) at every display frame, and the program's state
// with the one on the screen at every pass; eight bytes at a time makes
// that a small part of a frame's work. Linked in place of the library's
// (an archive member is taken only for a symbol still missing).
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" __attribute__((no_builtin("memcmp"))) int memcmp(const void* a, const void* b,
                                                            std::size_t n) {
  const auto* p = static_cast<const unsigned char*>(a);
  const auto* q = static_cast<const unsigned char*>(b);
  // Whole words while they agree; the first differing byte decides.
  while (n >= 32) {
    std::uint64_t x[4], y[4];
    std::memcpy(x, p, sizeof x);
    std::memcpy(y, q, sizeof y);
    if (((x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2]) | (x[3] ^ y[3])) != 0) break;
    p += 32;
    q += 32;
    n -= 32;
  }
  while (n >= 8) {
    std::uint64_t x, y;
    std::memcpy(&x, p, sizeof x);
    std::memcpy(&y, q, sizeof y);
    if (x != y) break;
    p += 8;
    q += 8;
    n -= 8;
  }
  for (; n > 0; --n, ++p, ++q) {
    if (*p != *q) return *p - *q;
  }
  return 0;
}
