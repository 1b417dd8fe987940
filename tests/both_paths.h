#pragma once
// The hand-vectorised readers have plain twins for processors without AVX2: both must give
// the same, whatever machine runs the tests.
#include "cpu.h"

#include <gtest/gtest.h>

// Runs `body` with the wide paths (where this processor has them), then with the plain ones.
template <class F> void OnBothPaths(F body) {
    for (const bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "wide instructions" : "plain instructions");
        common::AllowWideInstructions(wide);
        body();
    }
    common::AllowWideInstructions(true);
}
