#pragma once
// The results table: the records of one results file, kept sorted for the current model
// so that every confusion cell is one contiguous block, with the browsing state.
#include "unitclsstats.h"

#include "hugebuffer.h"
#include "sortkeys.h"

#include <algorithm>
#include <compare>
#include <cstdint>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace results {

using TAofI = std::vector<int32_t>;
using TAofD = std::vector<double>;

// A read-only view of one record's per-model values; the table keeps each model's values of
// all records together, so a record's entries lie `stride` elements apart.
template <class T> class TRecordValues {
  public:
    class const_iterator {
      public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;
        const_iterator() = default;
        const_iterator(const T* p, std::size_t stride) : p_(p), stride_(stride) {}
        const T& operator*() const { return *p_; }
        const T& operator[](difference_type k) const { return *(*this + k); }
        const_iterator& operator++() { return *this += 1; }
        const_iterator operator++(int) {
            const_iterator old = *this;
            *this += 1;
            return old;
        }
        const_iterator& operator--() { return *this -= 1; }
        const_iterator operator--(int) {
            const_iterator old = *this;
            *this -= 1;
            return old;
        }
        const_iterator& operator+=(difference_type k) {
            p_ += k * static_cast<difference_type>(stride_);
            return *this;
        }
        const_iterator& operator-=(difference_type k) { return *this += -k; }
        friend const_iterator operator+(const_iterator a, difference_type k) { return a += k; }
        friend const_iterator operator+(difference_type k, const_iterator a) { return a += k; }
        friend const_iterator operator-(const_iterator a, difference_type k) { return a -= k; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return a.stride_ == 0 ? 0 : (a.p_ - b.p_) / static_cast<difference_type>(a.stride_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.p_ == b.p_; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.p_ <=> b.p_; }

      private:
        const T* p_ = nullptr;
        std::size_t stride_ = 1;
    };
    using iterator = const_iterator;
    using value_type = T;
    using size_type = std::size_t;

    TRecordValues() = default;
    TRecordValues(const T* first, std::size_t count, std::size_t stride = 1)
        : first_(first), count_(count), stride_(stride) {}
    // A view of a vector, as a record to Add is given.
    TRecordValues(const std::vector<T>& v) : first_(v.data()), count_(v.size()) {}
    TRecordValues(std::vector<T>&&) = delete; // it would outlive the vector

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const T& operator[](std::size_t j) const { return first_[j * stride_]; }
    const T& at(std::size_t j) const {
        if (j >= count_) throw std::out_of_range("TRecordValues::at");
        return (*this)[j];
    }
    const_iterator begin() const { return const_iterator(first_, stride_); }
    const_iterator end() const { return begin() + static_cast<std::ptrdiff_t>(count_); }

    friend bool operator==(const TRecordValues& a, const std::vector<T>& b) {
        return a.size() == b.size() && std::equal(b.begin(), b.end(), a.begin());
    }
    friend bool operator==(const TRecordValues& a, const TRecordValues& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

  private:
    const T* first_ = nullptr;
    std::size_t count_ = 0;
    std::size_t stride_ = 1;
};

// One compound, as the table shows it: a view that stays valid until the table is cleared,
// loaded again or given records, and that never changes the table.
struct TClsData {
    int32_t ID = 0;                    // also the 1-based record number in the SD file
    int32_t PredID = 0;                // the model whose prediction and confidence are current
    int32_t Exp = 0;                   // experimental class
    TRecordValues<int32_t> Preds;      // per model; the class count means "no prediction"
    TRecordValues<double> Confidence;  // per model
};

// What Items gives: a record used through -> and *, as a pointer to it was.
class PTClsData {
  public:
    PTClsData() = default;
    explicit PTClsData(const TClsData& d) : d_(d), set_(true) {}
    const TClsData* operator->() const { return &d_; }
    TClsData operator*() const { return d_; }
    explicit operator bool() const { return set_; }

  private:
    TClsData d_;
    bool set_ = false;
};

// One confusion cell; BMF and BML are sorted positions, -1 when the cell is empty.
struct TCelltbl {
    int32_t Pop = 0;
    int32_t BMF = -1;
    int32_t BML = -1;
};
using TAofCll2 = std::vector<std::vector<TCelltbl>>;

// Comparisons of the list sort: negative when Item1 goes first.
int32_t ClsDataCompare(const TClsData& Item1, const TClsData& Item2);
int32_t ClsConfCompare(const TClsData& Item1, const TClsData& Item2);
inline int32_t ClsDataCompare(const PTClsData& Item1, const PTClsData& Item2) {
    return ClsDataCompare(*Item1, *Item2);
}
inline int32_t ClsConfCompare(const PTClsData& Item1, const PTClsData& Item2) {
    return ClsConfCompare(*Item1, *Item2);
}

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
    int32_t Count() const { return static_cast<int32_t>(FCount); }
    // Raises "List index (%d) out of bounds" outside 0..Count-1.
    PTClsData Items(int32_t i) const;
    // Copies the record in at the end. Its Preds and Confidence must have the same length,
    // above PredID, and the length of the records already there.
    void Add(const TClsData& Item);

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

    // False when the last sort of the records ran out of its budget of comparisons and
    // finished another way (an order built against the pivot rule).
    bool LastSortLiteral() const { return FLastSortLiteral; }

  private:
    // The records in the order they were added, one column per field; the per-model values
    // model by model: model j of record k at j * FCap + k.
    common::HugeArray<int32_t> FIDs, FExps, FPredIDs, FPreds;
    common::HugeArray<double> FConfs;
    common::HugeArray<uint32_t> FOrder; // position -> record
    // The sort's keys, kept between sorts: compact ones when every record fits them, else wide.
    common::HugeArray<detail::FastKey> FFastKeys;
    common::HugeArray<detail::WideKey> FWideKeys;
    std::size_t FCount = 0, FCap = 0;
    std::size_t FNPredsPer = 0, FNConfsPer = 0; // entries of Preds and Confidence of every record
    bool FLastSortLiteral = true;
    // FFastKeys holds the keys of the present order, so the cells can be counted from them
    // without a visit to the columns.
    bool FKeysInOrder = false;

    // Room for n records, keeping those there.
    void Reserve(std::size_t n);
    // A record without room checks; the caller reserved it.
    void Append(int32_t ID, int32_t PredID, int32_t Exp) {
        FKeysInOrder = false;
        const std::size_t k = FCount;
        FIDs[k] = ID;
        FPredIDs[k] = PredID;
        FExps[k] = Exp;
        FOrder[k] = static_cast<uint32_t>(k);
        ++FCount;
    }
    int32_t* PredsOf(std::size_t k) { return FPreds.data() + k; }
    double* ConfsOf(std::size_t k) { return FConfs.data() + k; }
    const int32_t* PredsOf(std::size_t k) const { return FPreds.data() + k; }
    const double* ConfsOf(std::size_t k) const { return FConfs.data() + k; }
    // The list's own quicksort by ClsDataCompare; equal keys end where its steps leave them.
    // Callers first make sure that every record holds the model it sorts on; `uniform` is
    // that model when all records hold the same one, else -1.
    void SortData(int32_t uniform);
    // Sorts keys made in the present order by ClsDataCompare and takes their order.
    template <class Key> void OrderByKeys(std::span<Key> keys);

    const TCelltbl* CurrentCell() const;
    void Switch();
};

} // namespace results
