#pragma once
// The hand-vectorised readers have plain twins, which other processors run: both must give
// the same, whatever machine runs the tests.
#include "cpu.h"

#include <gtest/gtest.h>

// Runs `body` on the hand-vectorised paths and on the plain ones: once with every kernel set
// this processor has, the widest first, the plain kernels last. Leaves the choice as it was
// (a plain run of the whole suite stays plain).
template <class F> void OnBothPaths(F body) {
    using common::Kernels;
    const Kernels before = common::KernelsInUse();
    for (const Kernels k : {Kernels::Avx2, Kernels::Sse2, Kernels::Plain}) {
        common::UseKernels(k);
        if (common::KernelsInUse() != k) continue; // not on this processor
        SCOPED_TRACE(k == Kernels::Avx2   ? "AVX2 kernels"
                     : k == Kernels::Sse2 ? "SSE2 kernels"
                                          : "plain kernels");
        body();
    }
    common::UseKernels(before);
}
