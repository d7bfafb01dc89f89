// Descrambling a stored bundle in memory beside copying the same bytes with
// memcpy, 64 MiB each, in the same run: the descrambler runs once over every
// bundle that is opened, in place, so it should outrun a plain copy into a second
// buffer (the goal is at least 1.5 times memcpy's bytes per second). The byte-wise
// scrambler of the file helpers is measured on the same buffer for scale.

#include "src/Data/AssetBundle/BundleDescrambler.h"
#include "src/Data/ZR/Encrypt.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kBytes = 64u << 20;
const char* const kKey = "E32H6Jo4d7E2hIZKNUyE4snTAtWpr9eO";
const char* const kIv = "7cOv25LD9cvaKAcMAyjlFJzGfAnJNd7p";

std::vector<std::uint8_t> Filled() {
    std::vector<std::uint8_t> bytes(kBytes);
    std::uint32_t x = 7;
    for (auto& b : bytes) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(x >> 24);
    }
    return bytes;
}

void Descramble64MiB(benchmark::State& state) {
    std::vector<std::uint8_t> bytes = Filled();
    const BundleDescrambler descrambler(kKey, kIv);
    for (auto _ : state) {
        descrambler.Apply(bytes);
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kBytes));
}
BENCHMARK(Descramble64MiB)->Unit(benchmark::kMillisecond);

void Memcpy64MiB(benchmark::State& state) {
    const std::vector<std::uint8_t> source = Filled();
    std::vector<std::uint8_t> target(kBytes, 1);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), kBytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kBytes));
}
BENCHMARK(Memcpy64MiB)->Unit(benchmark::kMillisecond);

void ByteWiseScrambler64MiB(benchmark::State& state) {
    std::vector<std::uint8_t> bytes = Filled();
    for (auto _ : state) {
        ZR::Encrypt::ObfuscationData(bytes, kKey, kIv);
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kBytes));
}
BENCHMARK(ByteWiseScrambler64MiB)->Unit(benchmark::kMillisecond);

} // namespace
