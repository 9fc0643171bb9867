// Throughput of the platform layer's primitives, and the cost of presenting a
// full-HD 8-bit screen through the palette beside a plain copy of the 32-bit
// frame it produces (the unavoidable part of a present).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/driver.h"
#include "platform/gr.h"

namespace {

constexpr int kCtxW = 1024, kCtxH = 768;
constexpr int kHdW = 1920, kHdH = 1080;

// The caller owns the context and must destroy it. At w = 1024 a row adds 7168 to i * 7, a
// multiple of 256, so without i / w every row would hold the same bytes; with it row 1 starts at 1
// and row 2 at 2.
GrContext* FilledContext(int w, int h) {
  GrContext* ctx = GrCreateContext(w, h);
  for (int i = 0; i < w * h; ++i) ctx->pixels[i] = static_cast<std::uint8_t>(i * 7 + i / w);
  return ctx;
}

void BM_HLine(benchmark::State& state) {
  GrContext* ctx = FilledContext(kCtxW, kCtxH);
  GrSetContext(ctx);
  // The argument carries the write mode inside the colour value, so one body measures both GrWRITE
  // and GrXOR.
  const GrColor colour = static_cast<GrColor>(state.range(0)) | 5;
  int y = 0;
  for (auto _ : state) {
    GrHLine(0, kCtxW - 1, y, colour);
    y = y + 1 == kCtxH ? 0 : y + 1;
  }
  benchmark::DoNotOptimize(ctx->pixels[0]);
  state.SetItemsProcessed(state.iterations() * kCtxW);  // pixels
  GrSetContext(nullptr);
  GrDestroyContext(ctx);
}
BENCHMARK(BM_HLine)->Arg(GrWRITE)->Arg(GrXOR);

void BM_Plot(benchmark::State& state) {
  GrContext* ctx = FilledContext(kCtxW, kCtxH);
  GrSetContext(ctx);
  int y = 0;
  for (auto _ : state) {
    // A whole row per iteration, as in BM_HLine, so both report pixels per second and compare
    // directly.
    for (int x = 0; x < kCtxW; ++x) GrPlot(x, y, 9);
    y = y + 1 == kCtxH ? 0 : y + 1;
  }
  benchmark::DoNotOptimize(ctx->pixels[0]);
  state.SetItemsProcessed(state.iterations() * kCtxW);
  GrSetContext(nullptr);
  GrDestroyContext(ctx);
}
BENCHMARK(BM_Plot);

// The animation frame's copy to the screen: a whole 1024 x 768 context.
void BM_BitBlt(benchmark::State& state) {
  GrContext* src = FilledContext(kCtxW, kCtxH);
  GrContext* dst = FilledContext(kCtxW, kCtxH);
  GrSetContext(dst);
  const GrColor op = static_cast<GrColor>(state.range(0));
  for (auto _ : state) {
    // The corners are inclusive, hence the - 1: 1024 x 768 one-byte pixels, the 786432 bytes
    // counted per iteration below.
    GrBitBlt(dst, 0, 0, src, 0, 0, kCtxW - 1, kCtxH - 1, op);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kCtxW * kCtxH);
  GrSetContext(nullptr);
  GrDestroyContext(src);
  GrDestroyContext(dst);
}
BENCHMARK(BM_BitBlt)->Arg(GrWRITE)->Arg(GrXOR);

void BM_Present1920x1080(benchmark::State& state) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kHdW) * kHdH);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 13);
  // This context borrows the vector's storage, so it is not destroyed here and the vector must
  // outlive it.
  GrContext screen;
  screen.w = kHdW;
  screen.h = kHdH;
  screen.pixels = pixels.data();
  std::uint32_t palette[256];
  // Entry 255 multiplies out to 0x10203F9, past 24 bits; the OR absorbs the carry and leaves
  // 0xFF0203F9, so the top byte is 0xFF in every entry.
  for (int i = 0; i < 256; ++i) palette[i] = 0xFF000000u | static_cast<std::uint32_t>(i) * 0x10307u;
  std::vector<std::uint32_t> out(pixels.size());
  for (auto _ : state) {
    gr_internal::convertFrame(screen, palette, out.data(), kHdW);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(out.size()) * 4);
}
// bench/main.cpp finds this benchmark and its memcpy baseline by name; a rename on one side makes
// their ratio line vanish without an error.
BENCHMARK(BM_Present1920x1080);

void BM_Memcpy32_1920x1080(benchmark::State& state) {
  std::vector<std::uint32_t> from(static_cast<std::size_t>(kHdW) * kHdH, 0xFF102030u);
  std::vector<std::uint32_t> to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(to.size()) * 4);
}
BENCHMARK(BM_Memcpy32_1920x1080);

}  // namespace
