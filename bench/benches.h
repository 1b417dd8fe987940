#pragma once
// The benchmark groups; each registers its benchmarks in the order they run.
#include "inputs.h"

namespace bench {

// Sample keys, shared with the table of targets. A target's two sides are timed in the same
// loop ("beside"), so that both see the same load of the machine.
inline constexpr const char* kBaselineTxt = "baseline TXT";
inline constexpr const char* kBaselineTxtBesideRead = "baseline TXT beside ReadTxt";
inline constexpr const char* kBaselineSd = "baseline SD";
inline constexpr const char* kBaselineSdBesideLoad = "baseline SD beside LoadSDFile";
inline constexpr const char* kReadTxt = "ReadTxt";
inline constexpr const char* kSecondStart = "second Start";
inline constexpr const char* kBaselineTxtBesideSecond = "baseline TXT beside the second Start";
inline constexpr const char* kStdSort = "std::sort";
inline constexpr const char* kStdSortBesideList = "std::sort beside the list sort";
inline constexpr const char* kStdSortBesideGoto = "std::sort beside GotoPred";
inline constexpr const char* kListSort = "list sort";
inline constexpr const char* kGotoPred = "GotoPred";
inline constexpr const char* kStdSortBesideRoc = "std::sort beside ROC";
inline constexpr const char* kHostileSort = "hostile list sort";
inline constexpr const char* kRoc = "ROC";
inline constexpr const char* kConfusions = "Confusions";
inline constexpr const char* kLoadSd = "LoadSDFile";
inline constexpr const char* kShowFirst = "ShowMol first";
inline constexpr const char* kShowLast = "ShowMol last";
inline constexpr const char* kPaint = "paint 60 atoms";

void RegisterBaselines(const Inputs& in);
void RegisterResultsBenchmarks(const Inputs& in);
void RegisterViewerBenchmarks(const Inputs& in);

} // namespace bench
