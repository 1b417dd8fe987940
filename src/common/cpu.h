#pragma once
// Which of the hand-vectorised paths may run. Every such path has a plain twin that gives the
// same result; the tests run both.
namespace common {

// True when the processor has AVX2, BMI1, BMI2 and POPCNT and they were not turned off.
bool WideInstructions();
// Turns the wide paths off (false) or back on where the processor has them (true).
void AllowWideInstructions(bool allow);

} // namespace common
