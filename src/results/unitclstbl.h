#pragma once
// The results table: the records of one results file, kept sorted for the current model
// so that every confusion cell is one contiguous block, with the browsing state.
#include "unitclsstats.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace results {

using TAofI = std::vector<int32_t>;
using TAofD = std::vector<double>;

// One compound.
struct TClsData {
    int32_t ID = 0;     // also the 1-based record number in the SD file
    int32_t PredID = 0; // the model whose prediction and confidence are current
    int32_t Exp = 0;    // experimental class
    TAofI Preds;        // per model; the class count means "no prediction"
    TAofD Confidence;   // per model
};
using PTClsData = TClsData*;

// One confusion cell; BMF and BML are sorted positions, -1 when the cell is empty.
struct TCelltbl {
    int32_t Pop = 0;
    int32_t BMF = -1;
    int32_t BML = -1;
};
using TAofCll2 = std::vector<std::vector<TCelltbl>>;

// Comparisons of the list sort: negative when Item1 goes first.
int32_t ClsDataCompare(const TClsData* Item1, const TClsData* Item2);
int32_t ClsConfCompare(const TClsData* Item1, const TClsData* Item2);
using TListSortCompare = int32_t (*)(const TClsData*, const TClsData*);

// Highest class count and model count a results file may declare; they bound the memory
// of the cell matrix and of the per-record arrays.
constexpr int32_t MAXCLS = 1000;
constexpr int32_t MAXPRED = 10000;

class TClsTbl {
  public:
    // The window reads FNCls, FNPred, FPredID, ClsPrds and ClsStat, and reads and writes
    // FSDFFlenme, FCurrM, FCurrE and FCurrP.
    int32_t FNCls = 1;
    int32_t FNPred = 1;
    int32_t FPredID = 0;
    std::string FSDFFlenme;
    TAofD FWeights;
    int32_t FCurrM = 1;
    int32_t FCurrE = -1;
    int32_t FCurrP = -1;
    TAofCll2 ClsPrds; // [experimental][predicted]; column FNCls holds records without a prediction
    TClsStats ClsStat;

    TClsTbl() = default;
    TClsTbl(const TClsTbl&) = delete;
    TClsTbl& operator=(const TClsTbl&) = delete;

    // The record list.
    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    // Raises "List index (%d) out of bounds" outside 0..Count-1.
    PTClsData Items(int32_t i) const;
    // Takes ownership. The record's Preds and Confidence must have the same length, above PredID.
    void Add(std::unique_ptr<TClsData> Item);

    void Clear();
    // Both readers clear the table first and stop at the first error, leaving what they read
    // so far unsorted and uncounted, with no current cell.
    void ReadTxt(const std::string& Nme);
    void ReadOut(const std::string& Nme);

    // A model that a record does not hold raises "List index (%d) out of bounds".
    void SetPredID(int32_t ID);
    void SortOn(int32_t ID);
    void SetLngthClsPrds();
    void InitClsPrds();
    void SetLengthWeight(int32_t Sze);
    // Raises the list error for position 0 on an empty table, and EListError when a record
    // has no cell in the matrix (or there is no matrix); the cells are then left empty.
    void FillClsPrds();
    TCelltbl GetClsPrds() const;
    // False, changing nothing, for an empty cell or one outside the matrix.
    bool SetCurrM(int32_t Exp, int32_t Pred);
    // False, changing nothing, without a current cell that holds records.
    bool FirstCurrM();
    bool PrevCurrM();
    bool NextCurrM();
    bool LastCurrM();
    // True when they switched: one sort and one pass, the first record current.
    bool PrevPred();
    bool NextPred();
    bool GotoPred(int32_t ID);
    // A model of the table without a weight entry weighs 1.0; setting its weight adds the
    // missing entries. Any other model raises the list error.
    double GetWeightVal(int32_t ID) const;
    void SetWeightVal(int32_t ID, double D);
    void SetLngthPPrds();
    // Appends the curve of class Cls under the current model to SLROC; returns the area.
    double ROC(int32_t Cls, std::vector<std::string>& SLROC);

  private:
    std::vector<std::unique_ptr<TClsData>> FItems;

    // The list's own quicksort; equal keys end where its steps leave them. Callers first make
    // sure that every record holds the model it sorts on (SortOn, ROC).
    void Sort(TListSortCompare Compare);

    const TCelltbl* CurrentCell() const;
    void Switch();
};

} // namespace results
