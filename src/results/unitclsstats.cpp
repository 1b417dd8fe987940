/*
 * Draws per-class recall, precision, F-measure and MCC, overall and balanced accuracy, and a
 * printable table from the confusion matrix, which is indexed [experimental][predicted]. Each
 * per-class statistic first checks its class against the matrix size. Where its denominator is
 * zero, it returns 0.0 instead of dividing. Counts are summed in 64 bits and divided in long
 * double, so each ratio is rounded to a double only once.
 */
#include "unitclsstats.h"

#include "errors.h"
#include "numtext.h"

#include <cmath>

namespace results {
namespace {

// Right-aligned in 7; longer numbers are written whole.
void AppendPadded(std::string& line, int64_t v) {
    // For example, v = 42 gives five spaces and then "42". A number of seven or more characters is
    // appended with no padding.
    const std::string s = common::IntToStr(v);
    if (s.size() < 7) line.append(7 - s.size(), ' ');
    line += s;
}

// Quotient of exact integers in extended precision, rounded once to a double.
double Ratio(int64_t num, int64_t den) {
    return static_cast<double>(static_cast<long double>(num) / static_cast<long double>(den));
}

} // namespace

void TClsStats::InitConfusion(int32_t NCls) {
    // A zero or negative NCls gives an empty matrix, so N() is 0 and every per-class call throws.
    const std::size_t n = NCls > 0 ? static_cast<std::size_t>(NCls) : 0;
    Confusion.assign(n, std::vector<int32_t>(n, 0));
}

void TClsStats::CheckClass(int32_t I) const {
    if (I < 0 || I >= N()) common::ThrowListIndex(I);
}

std::vector<std::string> TClsStats::Confusions() const {
    const int32_t n = N();
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(n) + 4);
    lines.emplace_back("------");
    lines.emplace_back("      CONFUSION MATRIX");
    std::string head = "       |";
    std::string rule = "-------+";
    for (int32_t c = 0; c < n; ++c) {
        AppendPadded(head, c);
        rule += "-------";
    }
    lines.push_back(std::move(head));
    lines.push_back(std::move(rule));
    for (int32_t r = 0; r < n; ++r) {
        std::string line;
        AppendPadded(line, r);
        line += '|';
        for (int32_t c = 0; c < n; ++c)
            AppendPadded(line, Confusion[c][r]);
        lines.push_back(std::move(line));
    }
    return lines;
}

// Divides the diagonal cell by the sum of row I, which is every record of experimental class I.
// For example, a row {8, 2} gives 8 / 10 = 0.8.
double TClsStats::Recall(int32_t I) const {
    CheckClass(I);
    int64_t all = 0;
    for (int32_t j = 0; j < N(); ++j)
        all += Confusion[I][j];
    return all > 0 ? Ratio(Confusion[I][I], all) : 0.0;
}

// Divides the same diagonal cell by the sum of column I, which is every record predicted as I.
double TClsStats::Precision(int32_t I) const {
    CheckClass(I);
    int64_t all = 0;
    for (int32_t i = 0; i < N(); ++i)
        all += Confusion[i][I];
    return all > 0 ? Ratio(Confusion[I][I], all) : 0.0;
}

double TClsStats::FMeasure(int32_t I) const {
    const double R = Recall(I);
    const double P = Precision(I);
    // This is the harmonic mean. For example, R = 0.8 and P = 0.5 give 0.8 / 1.3 ≈ 0.615.
    return R + P > 0.0 ? ((2.0 * R) * P) / (R + P) : 0.0;
}

double TClsStats::MCC(int32_t I) const {
    CheckClass(I);
    const int64_t TP = Confusion[I][I];
    int64_t FP = 0, FN = 0, TN = 0;
    for (int32_t j = 0; j < N(); ++j) {
        if (j == I) continue;
        FP += Confusion[j][I];
        FN += Confusion[I][j];
        TN += Confusion[j][j]; // the other diagonal cells only
    }
    const int64_t s1 = TP + FP, s2 = TP + FN, s3 = TN + FP, s4 = TN + FN;
    // If any of the four marginal sums is zero, the denominator would be zero, so 0.0 is returned
    // instead.
    if (s1 <= 0 || s2 <= 0 || s3 <= 0 || s4 <= 0) return 0.0;
    // 128 bits keep the numerator exact whatever the counts.
    const __int128 num = static_cast<__int128>(TP) * TN - static_cast<__int128>(FP) * FN;
    long double den;
    int64_t p12, p34, prod;
    // When every product fits in 64 bits, a single root is taken of the exact product. For
    // example, s1 to s4 all equal to 10 give prod = 10000 and den = 100.
    if (!__builtin_mul_overflow(s1, s2, &p12) && !__builtin_mul_overflow(s3, s4, &p34) &&
        !__builtin_mul_overflow(p12, p34, &prod)) {
        den = std::sqrt(static_cast<long double>(prod));
    } else {
        // Beyond 64 bits the product is taken as two extended-precision roots instead.
        den = std::sqrt(static_cast<long double>(s1) * static_cast<long double>(s2)) *
              std::sqrt(static_cast<long double>(s3) * static_cast<long double>(s4));
    }
    return static_cast<double>(static_cast<long double>(num) / den);
}

double TClsStats::Accuracy() const {
    int64_t success = 0, all = 0;
    for (int32_t i = 0; i < N(); ++i) {
        success += Confusion[i][i];
        for (int32_t j = 0; j < N(); ++j)
            all += Confusion[i][j];
    }
    return all > 0 ? Ratio(success, all) : 0.0;
}

double TClsStats::BalancedAccuracy() const {
    const int32_t n = N();
    // With no classes there is nothing to average. A class with no records adds a recall of 0 to
    // the sum.
    if (n == 0) return 0.0;
    double sum = 0.0;
    for (int32_t i = 0; i < n; ++i)
        sum += Recall(i);
    return sum / n;
}

} // namespace results
