#pragma once
// Which of the hand-vectorised paths may run. Every such path has a plain twin that gives the
// same result; the tests run both. The AVX2 kernels live in *_avx2.cpp files built with
// -mavx2 -mbmi -mbmi2 -mpopcnt, each behind one dispatch that asks WideInstructions().
namespace common {

// True when the processor has AVX2, BMI1, BMI2 and POPCNT and they were not turned off.
bool WideInstructions();
// Turns the wide paths off (false) or back on where the processor has them (true).
void AllowWideInstructions(bool allow);

} // namespace common
