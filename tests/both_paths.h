#pragma once
// The hand-vectorised readers have plain twins for processors without AVX2: both must give
// the same, whatever machine runs the tests.
#include "cpu.h"

#include <gtest/gtest.h>

// Runs `body` with the wide paths (where this processor has them), then with the plain ones;
// leaves the choice as it was (a plain run of the whole suite stays plain).
template <class F> void OnBothPaths(F body) {
    const bool before = common::WideInstructions();
    for (const bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "wide instructions" : "plain instructions");
        common::AllowWideInstructions(wide);
        body();
    }
    common::AllowWideInstructions(before);
}
