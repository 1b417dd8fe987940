/*
 * Turns a loaded results table into the main window's texts: a report pane that grows line by
 * line, the model lists, the count grid of the current model and the record label. It also writes
 * two files into the SD file's directory. Each routine writes to the control it is given, and
 * ShowCellsStats also sets the table's FExpOld. ShowCellsStats and MajorityVote save their file
 * before naming it in the report, so a save that throws leaves no line naming the file.
 */
#include "unitprocconfqvform.h"

#include "Controls.h"
#include "errors.h"
#include "filepaths.h"
#include "numtext.h"
#include "savefile.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace window {

using common::FloatToStr;
using common::IntToStr;

namespace {
// The separator written above each statistics block, one character longer than the banner's
// 25-star rules.
const std::string Hyphens(26, '-');

// Pads with blanks up to 25 characters, and a longer text is kept whole rather than cut; a
// 4-character text gains 21 blanks.
std::string PadTo25(const std::string& s) {
    return s.size() >= 25 ? s : s + std::string(25 - s.size(), ' ');
}
} // namespace

void AddLine(QPlainTextEdit* M, const std::string& line) {
    M->appendPlainText(QString::fromStdString(line));
}

std::vector<std::string> MemoLines(const QPlainTextEdit* M) {
    std::vector<std::string> out;
    const QTextDocument* doc = M->document();
    // An empty document still holds one empty block, so without this return an empty report would
    // read back as one blank line instead of none.
    if (doc->isEmpty()) return out;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        out.push_back(b.text().toStdString());
    return out;
}

void Welcome(QPlainTextEdit* M) {
    AddLine(M, std::string(25, '*'));
    AddLine(M, PadTo25("Halvorin"));
    AddLine(M, "Olvek Institute");
    AddLine(M, "Department of Chemoinformatics");
    AddLine(M, "Molecular Modelling Group");
    AddLine(M, PadTo25("2010"));
    AddLine(M, "The Dravemon authors");
    AddLine(M, std::string(25, '*'));
}

void ShowCellsStats(QPlainTextEdit* M, results::TClsTbl& ClsTbl) {
    std::vector<std::string> SLROC;
    const int32_t Exp = ClsTbl.FCurrE;
    results::TClsStats& st = ClsTbl.ClsStat;
    // FExpOld holds the class reported last, so asking again for that class adds nothing and does
    // not rewrite its ROC file. It is set only at the end, so if the save throws, the next call
    // for the same class tries again.
    if (Exp == st.FExpOld) return;
    const std::string e = IntToStr(Exp);
    AddLine(M, Hyphens);
    AddLine(M, "Recall(" + e + ")=" + FloatToStr(st.Recall(Exp)));
    AddLine(M, "Precision(" + e + ")=" + FloatToStr(st.Precision(Exp)));
    AddLine(M, "F-measure(" + e + ")=" + FloatToStr(st.FMeasure(Exp)));
    AddLine(M, "MCC(" + e + ")=" + FloatToStr(st.MCC(Exp)));
    AddLine(M, "ROC AUC(" + e + ")=" + FloatToStr(ClsTbl.ROC(Exp, SLROC)));
    // The CSV lands in the SD file's directory: class 2 gives ROC2.csv there, filled with the
    // lines ROC put in SLROC.
    const std::string Name = common::ExtractFilePath(ClsTbl.FSDFFlenme) + "ROC" + e + ".csv";
    // The file is named only once it is written whole; a failed save is the error box's alone.
    common::SaveLinesToFile(Name, SLROC);
    AddLine(M, "ROC Curve saved in file: " + Name);
    st.FExpOld = Exp;
}

void ShowGeneralStats(QPlainTextEdit* M, results::TClsTbl& ClsTbl) {
    AddLine(M, Hyphens);
    AddLine(M, "Accuracy: " + FloatToStr(ClsTbl.ClsStat.Accuracy()));
    AddLine(M, "Balanced Accuracy: " + FloatToStr(ClsTbl.ClsStat.BalancedAccuracy()));
}

void LoadChkLstBox(TCheckListBox* LB, results::TClsTbl& ClsTbl) {
    for (int32_t i = 0; i < ClsTbl.FNPred; ++i) {
        // Labels count from 1 while list indices count from 0, and the sum runs in 64 bits so it
        // cannot overflow; a non-positive FNPred adds nothing.
        LB->AddItem("Model " + IntToStr(int64_t{i} + 1));
        LB->SetChecked(i, true);
    }
}

void LoadListBox(QListWidget* LB, results::TClsTbl& ClsTbl) {
    for (int32_t i = 0; i < ClsTbl.FNPred; ++i)
        LB->addItem(QString::fromStdString("Model " + IntToStr(int64_t{i} + 1)));
}

void LoadGrid(TStringGrid* FrgCmpSG, results::TClsTbl& ClsTbl) {
    const int32_t N = ClsTbl.FNCls;
    // The cells must be counted for this class count; a table a failed load left is refused.
    if (N < 0 || ClsTbl.ClsPrds.size() < static_cast<std::size_t>(N)) common::ThrowListIndex(N);
    for (int32_t e = 0; e < N; ++e)
        if (ClsTbl.ClsPrds[static_cast<std::size_t>(e)].size() < static_cast<std::size_t>(N) + 1)
            common::ThrowListIndex(N);
    // Column e+1 holds experimental class e and row p+1 predicted class p; with N = 2 the grid is
    // 4 columns by 5 rows, with "No Pred" in row 3, experimental totals in row 4 and predicted
    // totals in column 3.
    FrgCmpSG->SetRowCount(N + 3);
    FrgCmpSG->SetColCount(N + 2);
    for (int32_t i = 1; i <= N; ++i) {
        FrgCmpSG->SetCells(i, 0, IntToStr(i - 1));
        FrgCmpSG->SetCells(0, i, IntToStr(i - 1));
    }
    FrgCmpSG->SetCells(0, FrgCmpSG->RowCount() - 2, "No Pred");
    FrgCmpSG->SetCells(0, FrgCmpSG->RowCount() - 1, "exp. TOTAL");
    FrgCmpSG->SetCells(FrgCmpSG->ColCount() - 1, 0, "pred. TOTAL");
    for (int32_t e = 0; e < N; ++e)
        for (int32_t p = 0; p <= N; ++p)
            FrgCmpSG->SetCells(
                e + 1, p + 1,
                IntToStr(ClsTbl.ClsPrds[static_cast<std::size_t>(e)][static_cast<std::size_t>(p)].Pop));
    // Totals are summed back from the grid's text, over rows and columns 1..N only, so the No Pred
    // row is left out of the column totals and gets no total of its own.
    for (int32_t c = 1; c <= N; ++c) {
        int64_t sum = 0;
        for (int32_t r = 1; r <= N; ++r)
            sum += common::StrToInt(FrgCmpSG->Cells(c, r));
        FrgCmpSG->SetCells(c, N + 2, IntToStr(sum));
    }
    for (int32_t r = 1; r <= N; ++r) {
        int64_t sum = 0;
        for (int32_t c = 1; c <= N; ++c)
            sum += common::StrToInt(FrgCmpSG->Cells(c, r));
        FrgCmpSG->SetCells(N + 1, r, IntToStr(sum));
    }
}

void LabelMol(QLabel* L, int32_t IdA, int32_t IdR, int32_t Pop, int32_t Exp, int32_t Pred, double W) {
    std::string s = "Looking at Record: " + IntToStr(IdA) + " ( " + IntToStr(IdR) + " of " + IntToStr(Pop) +
                    " of Cell[" + IntToStr(Exp) + ", " + IntToStr(Pred) + "] )";
    // A negative W means there is no confidence to show; otherwise it is written by FloatToStrF at
    // precision 4.
    if (W >= 0) s += " Confidence: " + common::FloatToStrF(W, 4, 2);
    L->setText(QString::fromStdString(s));
    // The label sizes itself to its caption.
    L->adjustSize();
}

void LabelMol(QLabel* L, results::PTClsData PClsD, results::TClsTbl& ClsTbl) {
    const results::TCelltbl Cell = ClsTbl.GetClsPrds();
    const std::size_t m = static_cast<std::size_t>(PClsD->PredID);
    // Confidence is read at PredID only when PredID is a valid index; otherwise -1 drops it from
    // the label.
    const double W = PClsD->PredID >= 0 && m < PClsD->Confidence.size() ? PClsD->Confidence[m] : -1.0;
    // The record's place in its cell counts from 1: FCurrM equal to the cell's BMF gives 1.
    LabelMol(L, PClsD->ID, static_cast<int32_t>(int64_t{ClsTbl.FCurrM} - Cell.BMF + 1), Cell.Pop,
             ClsTbl.FCurrE, ClsTbl.FCurrP, W);
}

std::string SDFField(const std::string& path) {
    // A path is written bare only when it is non-empty, does not open with a quote and has no byte
    // of code 32 or below. Otherwise it is quoted and each inner quote doubled, so a b"c becomes
    // "a b""c".
    bool plain = !path.empty() && path.front() != '"';
    for (char c : path)
        if (static_cast<unsigned char>(c) <= 32) plain = false;
    if (plain) return path;
    std::string q = "\"";
    for (char c : path) {
        if (c == '"') q += '"';
        q += c;
    }
    return q + "\"";
}

void MajorityVote(QPlainTextEdit* M, results::TClsTbl& ClsTbl) {
    std::vector<std::string> TmpSL;
    const int32_t NCls = ClsTbl.FNCls;
    TmpSL.push_back("#SDF " + SDFField(ClsTbl.FSDFFlenme));
    TmpSL.push_back("#Classes " + IntToStr(NCls));
    TmpSL.push_back("#Predictions 1");
    TmpSL.push_back("#Weights 1");
    std::vector<double> Voting(static_cast<std::size_t>(std::max(NCls, 0)));
    const int32_t NW = static_cast<int32_t>(ClsTbl.FWeights.size());
    for (int32_t i = 0; i < ClsTbl.Count(); ++i) {
        const results::TClsData& r = *ClsTbl.Items(i);
        std::fill(Voting.begin(), Voting.end(), 0.0);
        // Only models present in both Preds and Confidence vote, so extra entries in the longer
        // array are ignored.
        const std::size_t nm = std::min(r.Preds.size(), r.Confidence.size());
        for (std::size_t j = 0; j < nm; ++j) {
            // A model without a weight entry casts no vote.
            const int32_t jj = static_cast<int32_t>(j);
            if (jj >= NW || ClsTbl.GetWeightVal(jj) < 1.0) continue;
            const int32_t p = r.Preds[j];
            // A prediction outside 0..NCls-1, such as no prediction, adds to no class.
            if (p >= 0 && p < NCls) Voting[static_cast<std::size_t>(p)] += r.Confidence[j];
        }
        // With no class at all there is nothing to vote for: the class count means no prediction.
        double VMax = NCls > 0 ? Voting[0] : 0.0;
        int32_t Cls = NCls > 0 ? 0 : NCls;
        double VTot = 0.0;
        for (int32_t k = 0; k < NCls; ++k) {
            // The >= lets a later class take a tie, so all-zero votes give the last class; votes
            // {0.4, 0.6, 0.6} pick class 2 with share 0.6/1.6 = 0.375.
            if (Voting[static_cast<std::size_t>(k)] >= VMax) {
                VMax = Voting[static_cast<std::size_t>(k)];
                Cls = k;
            }
            VTot += Voting[static_cast<std::size_t>(k)];
        }
        // A record with no votes gets share 0 instead of a division by zero.
        const double share = VTot != 0.0 ? VMax / VTot : 0.0;
        TmpSL.push_back(IntToStr(r.ID) + " " + IntToStr(r.Exp) + " " + IntToStr(Cls) + " " +
                        common::FloatToStrF(share, 5, 2));
    }
    const std::string Dir = common::ExtractFilePath(ClsTbl.FSDFFlenme);
    AddLine(M, "*********Vote!*********");
    // As with the ROC file: named only once it is written whole.
    common::SaveLinesToFile(Dir + "Vote.txt", TmpSL);
    AddLine(M, "Please check the results, opening the file: " + Dir + "Vote.txt");
}

} // namespace window
