#pragma once
// The presenter procedures of the main window: they turn the table's content into the
// window's texts. Each takes the target control and the table and keeps no state.
#include "unitclstbl.h"

#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPlainTextEdit;

namespace window {

class TCheckListBox;
class TStringGrid;

// Adds one line at the end of the report.
void AddLine(QPlainTextEdit* M, const std::string& line);
// The report's lines, for reading it back.
std::vector<std::string> MemoLines(const QPlainTextEdit* M);

// The eight banner lines; title and year padded to 25 characters.
void Welcome(QPlainTextEdit* M);
// The report of class FCurrE with its ROC file, unless that class was reported last.
void ShowCellsStats(QPlainTextEdit* M, results::TClsTbl& ClsTbl);
// Accuracy and balanced accuracy.
void ShowGeneralStats(QPlainTextEdit* M, results::TClsTbl& ClsTbl);
// One ticked entry "Model n" per model.
void LoadChkLstBox(TCheckListBox* LB, results::TClsTbl& ClsTbl);
// The same entries without ticks.
void LoadListBox(QListWidget* LB, results::TClsTbl& ClsTbl);

// The counts of the current model, transposed (rows are predicted classes), with totals.
void LoadGrid(TStringGrid* FrgCmpSG, results::TClsTbl& ClsTbl);
// "Looking at Record: 57 ( 3 of 12 of Cell[1, 0] ) Confidence: 0.75"
void LabelMol(QLabel* L, results::PTClsData PClsD, results::TClsTbl& ClsTbl);
void LabelMol(QLabel* L, int32_t IdA, int32_t IdR, int32_t Pop, int32_t Exp, int32_t Pred, double W);

// The vote of the models whose weight is 1 or more, written as "Vote.txt" beside the SD path.
void MajorityVote(QPlainTextEdit* M, results::TClsTbl& ClsTbl);
// The "#SDF" field for a path: as it stands, or in double quotes when the reader would
// otherwise not give it back whole (empty, holding blanks, or opening with a quote).
std::string SDFField(const std::string& path);

} // namespace window
