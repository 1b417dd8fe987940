#pragma once
// The confusion counts of the current model and the statistics drawn from them.
// Records without a prediction are not in this matrix, so no statistic sees them.
#include <cstdint>
#include <string>
#include <vector>

namespace results {

// [experimental class][predicted class]
using TAofPop = std::vector<std::vector<int32_t>>;

class TClsStats {
  public:
    // The class whose statistics the window printed last; -1 for none. Only the window changes it.
    int32_t FExpOld = -1;
    // n by n, n the table's class count; filled by the table after every load and model switch.
    TAofPop Confusion;

    // NCls by NCls zeros (a negative count gives an empty matrix).
    void InitConfusion(int32_t NCls);

    // The matrix as report lines, transposed: printed rows are predicted classes.
    std::vector<std::string> Confusions() const;

    // Per class; a class outside 0..n-1 raises "List index (%d) out of bounds".
    double Recall(int32_t I) const;
    double Precision(int32_t I) const;
    double FMeasure(int32_t I) const;
    double MCC(int32_t I) const;

    double Accuracy() const;
    double BalancedAccuracy() const;

  private:
    int32_t N() const { return static_cast<int32_t>(Confusion.size()); }
    void CheckClass(int32_t I) const;
};

} // namespace results
