// Table maths against the C library: dsin against std::sin and fastsqrt
// against std::sqrt, over the same spread of inputs.
#include "Quaxvale3D.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

const int kCount = 4096;

// Angles over four turns, both signs, in degrees: scattered (mode 0) or
// sweeping slowly as a heading does from frame to frame (mode 1).
std::vector<float> Angles(int mode)
{
    std::vector<float> v(kCount);
    for (int i = 0; i < kCount; i++)
        v[i] = mode == 0 ? static_cast<float>((i * 7919 % 14400) * 0.1 - 720.0)
                         : static_cast<float>(i * (1440.0 / kCount) - 720.0);
    return v;
}

// Sums of squares as vector lengths see them.
std::vector<float> Squares()
{
    std::vector<float> v(kCount);
    for (int i = 0; i < kCount; i++)
        v[i] = static_cast<float>((i * 104729 % 100000) * 0.013 + 0.001);
    return v;
}

// The table sine.
void BM_dsin(benchmark::State& state)
{
    init_math();
    std::vector<float> a = Angles(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        float sum = 0.0f;
        for (float x : a)
            sum += dsin(x);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

// The library sine with the degree conversion the callers would need.
void BM_std_sin(benchmark::State& state)
{
    std::vector<float> a = Angles(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        float sum = 0.0f;
        for (float x : a)
            sum += std::sin(x * 0.017453292f);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

// The table square root.
void BM_fastsqrt(benchmark::State& state)
{
    init_math();
    std::vector<float> v = Squares();
    for (auto _ : state) {
        float sum = 0.0f;
        for (float x : v)
            sum += fastsqrt(x);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

// The library square root.
void BM_std_sqrt(benchmark::State& state)
{
    std::vector<float> v = Squares();
    for (auto _ : state) {
        float sum = 0.0f;
        for (float x : v)
            sum += std::sqrt(x);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

}   // namespace

BENCHMARK(BM_dsin)->Arg(0)->Arg(1);
BENCHMARK(BM_std_sin)->Arg(0)->Arg(1);
BENCHMARK(BM_fastsqrt);
BENCHMARK(BM_std_sqrt);
