/*
 * Runs the window for browsing classification results. A TXT or Weka OUT results file is chosen
 * and checked, and Start reads it into ClsTbl. Start then fills the grid, the report memo and the
 * model check list, and loads the SD file into the molecule viewer. Grid clicks and the record
 * buttons move FCurrM, FCurrE and FCurrP in the table, and ShowCurrent then redraws the molecule,
 * its label and the go-to box. Every user handler goes through Handle, which runs it under
 * platform::Guarded and then re-marks the grid's current cell from the table. Browsable is checked
 * first by every browsing step, so no index is used on a table that is not loaded or is not
 * consistent.
 */
#include "unitconfqvfrm.h"

#include "Application.h"
#include "Controls.h"
#include "Glyphs.h"
#include "MolDraw.h"
#include "filepaths.h"
#include "numtext.h"
#include "ui_unitconfqvfrm.h"
#include "unitclstbl.h"
#include "unitprocconfqvform.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace window {

namespace {

// Start takes the SDF box text as the SD file name only when the text differs from this
// placeholder.
const char* const SDFPlaceholder = "Select an SDF file...";

// Only the bytes a to z change, so non-ASCII bytes pass through untouched; for example, ".txt"
// becomes ".TXT".
std::string UpperAscii(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; });
    return s;
}

// The reader a results file goes to, by its extension in any letter case; the selection and
// the Start request use this one test.
enum class TReader { None, Txt, Out };
// The extension is compared with its dot. For example, "run.Out" gives ".OUT" and the Out reader,
// and "run.sdf" gives None.
TReader ReaderFor(const std::string& path) {
    const std::string ext = UpperAscii(common::ExtractFileExt(path));
    if (ext == ".TXT") return TReader::Txt;
    if (ext == ".OUT") return TReader::Out;
    return TReader::None;
}

std::string NotTxtMessage(const std::string& name) {
    return "ERROR: File " + name + " does not exist or is not of type TXT.";
}

// Pixel font heights kept in the form as the dynamic property "fontPixelSize".
void ApplyPixelSizes(QWidget* root) {
    // Widgets that have no such property keep their font.
    for (QWidget* w : root->findChildren<QWidget*>()) {
        const QVariant px = w->property("fontPixelSize");
        if (!px.isValid()) continue;
        QFont f = w->font();
        f.setPixelSize(px.toInt());
        w->setFont(f);
    }
}

} // namespace

// The dialog writes into a copy, so FileName changes only when OpenFile returns true; after a
// cancel it keeps the earlier name.
bool TOpenDialog::Execute() {
    std::string name = FileName;
    if (!platform::CurrentDialogs().OpenFile(Options, name)) return false;
    FileName = name;
    return true;
}

// Whatever the handler changed in ClsTbl, the grid's dotted frame is then moved to match the
// table.
template <class F> void TConfQvFrm::Handle(F&& handler) {
    platform::Guarded(std::forward<F>(handler));
    MarkCurrentCell();
}

void TConfQvFrm::MarkCurrentCell() {
    // Grid coordinates are the table indices plus one, for the title column and row: FCurrE 0 with
    // FCurrP 2 marks cell (1, 3). ClsTbl is tested because FormCreate runs under Guarded and may
    // leave it null.
    if (ClsTbl && Browsable())
        StringGridFragCmp->SetCurrentCell(ClsTbl->FCurrE + 1, ClsTbl->FCurrP + 1);
    else
        StringGridFragCmp->SetCurrentCell(-1, -1);
}

TConfQvFrm::TConfQvFrm(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TConfQvFrm>()) {
    // "MS Sans Serif" has no metric twin here; Liberation Sans comes closest to its widths.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    ui->setupUi(this);
    // Pixel sizes are applied after setupUi and before the labels size themselves, so each label
    // fits its final font.
    ApplyPixelSizes(this);
    // Labels size themselves to their caption.
    for (QLabel* l : findChildren<QLabel*>())
        l->adjustSize();
    move(285, 52);

    BitBtnFirst = ui->BitBtnFirst;
    BitBtnGoTo = ui->BitBtnGoTo;
    BitBtnLast = ui->BitBtnLast;
    BitBtnLeft = ui->BitBtnLeft;
    BitBtnRight = ui->BitBtnRight;
    BtnLaunch = ui->BtnLaunch;
    BtSDFSel = ui->BtSDFSel;
    BtQuit = ui->BtQuit;
    BtMClear = ui->BtMClear;
    BtPrevMod = ui->BtPrevMod;
    BtNextMod = ui->BtNextMod;
    BtSDFSel1 = ui->BtSDFSel1;
    BtVote = ui->BtVote;
    CLBMdls = ui->CLBMdls;
    EdtSDF = ui->EdtSDF;
    EdtSDF1 = ui->EdtSDF1;
    LabelCell = ui->LabelCell;
    LabelRefE = ui->LabelRefE;
    LabelRefP = ui->LabelRefP;
    LabelTitleM = ui->LabelTitleM;
    MaskEditGoto = ui->MaskEditGoto;
    MemoC = ui->MemoC;
    PanelMOL = ui->PanelMOL;
    PanelMatrix = ui->PanelMatrix;
    StringGridFragCmp = ui->StringGridFragCmp;

    BitBtnFirst->setIcon(GlyphIcon(TGlyph::First));
    BitBtnLeft->setIcon(GlyphIcon(TGlyph::Left));
    BitBtnGoTo->setIcon(GlyphIcon(TGlyph::GoTo));
    BitBtnRight->setIcon(GlyphIcon(TGlyph::Right));
    BitBtnLast->setIcon(GlyphIcon(TGlyph::Last));

    // The first filter offers the TXT and OUT extensions that ReaderFor accepts.
    OpenDialogSDF.Options = {"Select TXT or SDF file",
                             "txt Files (*.txt)|*.txt;*.TXT|Weka output (*.out)|*.out;*.OUT|All|*", "",
                             ".txt"};
    OpenDialogSDF1.Options = {"Select TXT or SDF file", "SDF Files (*.sdf)|*.sdf;*.SDF|All|*", "", ".txt"};

    // Each button's click runs its member handler through Handle.
    auto bind = [this](QPushButton* b, void (TConfQvFrm::*h)()) {
        connect(b, &QPushButton::clicked, this, [this, h] { Handle([this, h] { (this->*h)(); }); });
    };
    bind(BtMClear, &TConfQvFrm::BtMClearClick);
    bind(BtNextMod, &TConfQvFrm::BtNextModClick);
    bind(BtnLaunch, &TConfQvFrm::BtnLaunchClick);
    bind(BtPrevMod, &TConfQvFrm::BtPrevModClick);
    bind(BtQuit, &TConfQvFrm::BtQuitClick);
    bind(BtSDFSel, &TConfQvFrm::BtSDFSelClick);
    bind(BtSDFSel1, &TConfQvFrm::BtSDFSel1Click);
    bind(BtVote, &TConfQvFrm::BtVoteClick);
    bind(BitBtnFirst, &TConfQvFrm::BitBtnFirstClick);
    bind(BitBtnLast, &TConfQvFrm::BitBtnLastClick);
    bind(BitBtnLeft, &TConfQvFrm::BitBtnLeftClick);
    bind(BitBtnRight, &TConfQvFrm::BitBtnRightClick);
    bind(BitBtnGoTo, &TConfQvFrm::BitBtnGoToClick);
    connect(CLBMdls, &TCheckListBox::Click, this, [this] { Handle([this] { CLBMdlsClick(); }); });
    connect(CLBMdls, &TCheckListBox::ItemClick, this,
            [this](int i) { Handle([this, i] { CLBMdlsItemClick(i); }); });
    connect(CLBMdls, &TCheckListBox::KeyDown, this,
            [this](int k) { Handle([this, k] { CLBMdlsKeyDown(k); }); });
    connect(CLBMdls, &TCheckListBox::KeyUp, this, [this](int k) { Handle([this, k] { CLBMdlsKeyUp(k); }); });
    // Drawing a cell is no handler of the user's: it runs under the error box alone.
    StringGridFragCmp->OnDrawCell = [this](int c, int r, const platform::TRect& rc) {
        // Guarded is called directly rather than Handle, so painting a cell never calls
        // MarkCurrentCell.
        platform::Guarded([&] { StringGridFragCmpDrawCell(c, r, rc); });
    };
    StringGridFragCmp->OnMouseDown = [this](Qt::MouseButton b, int x, int y) {
        // The click goes through Handle, so the frame follows the table after SetCurrM; the grid
        // itself never moves the current cell.
        Handle([&] { StringGridFragCmpMouseDown(b, x, y); });
    };

    EdtSDF->setFocus();
    // MarkCurrentCell allows for a failed FormCreate by testing ClsTbl before using it.
    platform::Guarded([this] { FormCreate(); });
}

TConfQvFrm::~TConfQvFrm() {
    FormDestroy();
}

void TConfQvFrm::FormCreate() {
    ClsTbl = std::make_unique<results::TClsTbl>();
    Mol2DViewC = new viewer::TMol2DView(this);
    Mol2DViewC->setGeometry(PanelMOL->geometry());
    Mol2DViewC->Fields().DtSpace = 3;
    Mol2DViewC->Fields().SBWidth = 2;
}

void TConfQvFrm::FormDestroy() {
    ClsTbl.reset();
    // The viewer has this form as its parent; deleting it here, and nulling the pointer, leaves no
    // dangling member.
    delete Mol2DViewC;
    Mol2DViewC = nullptr;
}

void TConfQvFrm::BtQuitClick() {
    close();
}

void TConfQvFrm::keyPressEvent(QKeyEvent* e) {
    // Return or Enter first presses the focused enabled button, then Start if it is shown and
    // enabled; any other key, or neither case, goes to the default handling.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget()); focused && focused->isEnabled()) {
            focused->click();
            return;
        }
        if (BtnLaunch->isVisible() && BtnLaunch->isEnabled()) {
            BtnLaunch->click();
            return;
        }
    }
    QWidget::keyPressEvent(e);
}

// ---------------------------------------------------------------- files and Start

void TConfQvFrm::BtSDFSelClick() {
    if (OpenDialogSDF.Execute()) EdtSDF->setText(QString::fromStdString(OpenDialogSDF.FileName));
    // The name is tested even after a cancel, so a cancel re-tests the earlier name, and an empty
    // name shows the error message.
    const std::string& name = OpenDialogSDF.FileName;
    if (common::FileExists(name) && ReaderFor(name) != TReader::None) {
        // This only offers Start; the file is not read until BtnLaunchClick.
        BtnLaunch->setEnabled(true);
        BtnLaunch->show();
    } else {
        platform::ShowMessage(NotTxtMessage(name));
    }
}

void TConfQvFrm::BtSDFSel1Click() {
    if (OpenDialogSDF1.Execute()) EdtSDF1->setText(QString::fromStdString(OpenDialogSDF1.FileName));
    const std::string& name = OpenDialogSDF1.FileName;
    // The name is kept in the box even when the file is missing; only a warning is shown.
    if (!common::FileExists(name)) platform::ShowMessage("Warning: File " + name + " does not exist.");
}

void TConfQvFrm::BtnLaunchClick() {
    const std::string name = OpenDialogSDF.FileName;
    const TReader reader = ReaderFor(name);
    // A file the selection turned down, chosen while "Start" stayed shown, is turned down again.
    if (reader == TReader::None) {
        platform::ShowMessage(NotTxtMessage(name));
        return;
    }
    results::TClsTbl& T = *ClsTbl;
    // The grid, the list and the label are cleared before reading. If ReadResults throws, the rest
    // is skipped and Loaded stays false, so the browsing handlers do nothing until a later Start
    // succeeds.
    ClearGrid();
    CLBMdls->ClearItems();
    LabelCell->setText(QString());
    AddLine(MemoC, std::string(47, '_'));
    AddLine(MemoC, "File: " + name);
    ReadResults(name, reader == TReader::Txt);

    const std::string box = EdtSDF1->text().toStdString();
    // A name typed or chosen in the box overrides the SD file name from the results; with the
    // placeholder still there, the results file's name is shown instead.
    if (box != SDFPlaceholder)
        T.FSDFFlenme = box;
    else if (!T.FSDFFlenme.empty())
        EdtSDF1->setText(QString::fromStdString(T.FSDFFlenme));

    CLBMdls->show();
    // The model buttons and the list are enabled only when there is more than one model.
    if (T.FNPred > 1) {
        for (QPushButton* b : {BtNextMod, BtPrevMod, BtVote}) {
            b->setEnabled(true);
            b->show();
        }
        CLBMdls->setEnabled(true);
    }
    LoadGrid(StringGridFragCmp, T);
    for (const std::string& line : T.ClsStat.Confusions())
        AddLine(MemoC, line);
    ShowGeneralStats(MemoC, T);
    StringGridFragCmp->setEnabled(true);
    results::PTClsData PClsD = T.Items(0);
    LabelMol(LabelCell, PClsD, T);
    SetGoToText(PClsD->ID);
    LoadChkLstBox(CLBMdls, T);
    // SetItemIndex raises no event, so selecting the current model does not run PredUpdate.
    CLBMdls->SetItemIndex(T.FPredID);

    const std::string TmpName = common::ExpandFileName(T.FSDFFlenme);
    // Loaded whether or not it exists: the viewer then drops the earlier file, whose records
    // would otherwise be drawn under this table's labels.
    Mol2DViewC->LoadSDFile(TmpName);
    // The browsing buttons, the go-to box, the matrix panel and the cell label are shown only when
    // the SD file exists.
    if (common::FileExists(TmpName)) {
        Mol2DViewC->ShowMol(PClsD->ID);
        QWidget* browsing[] = {BitBtnFirst, BitBtnLeft, BitBtnRight, BitBtnLast, BitBtnGoTo, MaskEditGoto};
        for (QWidget* w : browsing)
            w->setEnabled(true);
        for (QWidget* w : browsing)
            w->show();
        PanelMatrix->show();
        LabelCell->show();
    }
    Mol2DViewC->repaint();
    // Start is hidden once a file loads, and a later accepted selection shows it again.
    BtnLaunch->setEnabled(false);
    BtnLaunch->hide();
}

void TConfQvFrm::ReadResults(const std::string& name, bool txt) {
    // Loaded is false while reading and turns true only when the reader returns without throwing.
    Loaded = false;
    try {
        if (txt)
            ClsTbl->ReadTxt(name);
        else
            ClsTbl->ReadOut(name);
    } catch (...) {
        // An empty name loads nothing: the earlier SD file goes and the area is cleared, so
        // no molecule stays drawn above the emptied grid.
        Mol2DViewC->LoadSDFile({});
        Mol2DViewC->repaint();
        throw;
    }
    Loaded = true;
}

// ---------------------------------------------------------------- grid and browsing

void TConfQvFrm::ClearGrid() {
    // The grid goes back to 4 x 4, and every cell but (0, 0) is emptied.
    StringGridFragCmp->SetRowCount(4);
    StringGridFragCmp->SetColCount(4);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (c != 0 || r != 0) StringGridFragCmp->SetCells(c, r, "");
    ClsTbl->ClsStat.FExpOld = -1;
}

void TConfQvFrm::StringGridFragCmpDrawCell(int aCol, int aRow, const platform::TRect& aRect) {
    platform::Canvas* C = StringGridFragCmp->Canvas();
    // The canvas is null outside the drawing of a cell, so a call at any other time draws nothing.
    if (!C) return;
    const int R = StringGridFragCmp->RowCount(), Cols = StringGridFragCmp->ColCount();
    // This marks the last row and the last column, leaving out the title cells. In a 4 x 4 grid,
    // cells (1..3, 3) and (3, 1..3) get a blue fill, and the grid then writes their text in bold
    // white.
    if ((aRow == R - 1 && aCol >= 1 && aCol <= Cols - 1) ||
        (aCol == Cols - 1 && aRow >= 1 && aRow <= R - 1)) {
        C->Brush.Color = platform::clBlue;
        C->FillRect(aRect);
        C->Font.Color = platform::clWhite;
        C->Font.Style = platform::fsBold;
    }
}

bool TConfQvFrm::Browsable() const {
    const results::TClsTbl& T = *ClsTbl;
    // FCurrE must be below FNCls, while FCurrP may equal FNCls, because each class row holds FNCls
    // + 1 cells.
    if (!Loaded || T.Count() == 0 || T.FNCls < 1 || T.FCurrE < 0 || T.FCurrE >= T.FNCls || T.FCurrP < 0 ||
        T.FCurrP > T.FNCls)
        return false;
    // These size checks keep the ClsPrds lookup below within range.
    if (T.ClsPrds.size() < static_cast<std::size_t>(T.FNCls)) return false;
    for (int32_t e = 0; e < T.FNCls; ++e)
        if (T.ClsPrds[static_cast<std::size_t>(e)].size() < static_cast<std::size_t>(T.FNCls) + 1)
            return false;
    const results::TCelltbl cell =
        T.ClsPrds[static_cast<std::size_t>(T.FCurrE)][static_cast<std::size_t>(T.FCurrP)];
    // FCurrM must lie within the cell's record span BMF..BML, and BML must be a valid record. For
    // example, BMF 4, BML 9 and FCurrM 6 with 20 records pass.
    return cell.BMF >= 0 && cell.BMF <= T.FCurrM && T.FCurrM <= cell.BML && cell.BML < T.Count();
}

void TConfQvFrm::SetGoToText(int32_t ID) {
    // The box holds six digits; an identifier that does not fit leaves it empty.
    MaskEditGoto->setText(ID >= 0 && ID <= 999999 ? QString::fromStdString(common::IntToStr(ID)) : QString());
}

void TConfQvFrm::ShowCurrent() {
    results::PTClsData PClsD = ClsTbl->Items(ClsTbl->FCurrM);
    Mol2DViewC->ShowMol(PClsD->ID);
    LabelMol(LabelCell, PClsD, *ClsTbl);
    SetGoToText(PClsD->ID);
}

void TConfQvFrm::StringGridFragCmpMouseDown(Qt::MouseButton Button, int X, int Y) {
    int Col = 0, Row = 0;
    StringGridFragCmp->MouseToCell(X, Y, Col, Row);
    results::TClsTbl& T = *ClsTbl;
    const int N = T.FNCls;
    // Only a left click on a class column of a browsable table does anything, but the grid is
    // repainted in every case.
    if (Button == Qt::LeftButton && Col >= 1 && Col <= N && Browsable()) {
        if (Row == 0) {
            // A click in the title row sets FCurrE to that column only while the cell statistics
            // are printed, and restores it on both the normal and the throwing path, so the
            // current cell is left unchanged.
            const int32_t kept = T.FCurrE;
            T.FCurrE = Col - 1;
            try {
                ShowCellsStats(MemoC, T);
            } catch (...) {
                T.FCurrE = kept;
                throw;
            }
            T.FCurrE = kept;
        } else if (Row >= 1 && Row <= N + 1) {
            if (T.SetCurrM(Col - 1, Row - 1)) ShowCurrent();
        }
    }
    StringGridFragCmp->Repaint();
}

void TConfQvFrm::BitBtnFirstClick() {
    if (Browsable() && ClsTbl->FirstCurrM()) ShowCurrent();
}

void TConfQvFrm::BitBtnLeftClick() {
    if (Browsable() && ClsTbl->PrevCurrM()) ShowCurrent();
}

void TConfQvFrm::BitBtnRightClick() {
    if (Browsable() && ClsTbl->NextCurrM()) ShowCurrent();
}

void TConfQvFrm::BitBtnLastClick() {
    if (Browsable() && ClsTbl->LastCurrM()) ShowCurrent();
}

void TConfQvFrm::BitBtnGoToClick() {
    if (!Browsable()) return;
    std::string text = MaskEditGoto->displayText().toStdString();
    // Trailing spaces in the box's text are dropped before parsing.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    int64_t I = 0;
    // A nonzero result from ValInt, or a value outside int32_t, ends the click with nothing
    // changed.
    if (common::ValInt(text, I) != 0 || I < INT32_MIN || I > INT32_MAX) return;
    results::TClsTbl& T = *ClsTbl;
    int32_t k = 0;
    // A linear search by ID, so with duplicate IDs the first record wins.
    while (k < T.Count() && T.Items(k)->ID != I)
        ++k;
    const bool found = k < T.Count();
    if (found) T.FCurrM = k;
    results::PTClsData r = T.Items(T.FCurrM);
    // FCurrE and FCurrP are re-derived from the current record even when no ID matched. at throws
    // for a PredID outside Preds, and Guarded then ends the handler.
    T.FCurrE = r->Exp;
    T.FCurrP = r->Preds.at(static_cast<std::size_t>(r->PredID));
    // With no match, nothing is redrawn and the typed text stays in the box.
    if (!found) return;
    Mol2DViewC->ShowMol(r->ID);
    LabelMol(LabelCell, r, T);
}

// ---------------------------------------------------------------- report and models

void TConfQvFrm::BtMClearClick() {
    MemoC->clear();
}
void TConfQvFrm::MenuClearMemoClick() {
    MemoC->clear();
}

void TConfQvFrm::Redraw() {
    results::TClsTbl& T = *ClsTbl;
    // Redraw rebuilds the memo, the grid and the statistics for the current model, and the label,
    // the go-to box and the viewer all show record 0.
    MemoC->clear();
    Welcome(MemoC);
    ClearGrid();
    LoadGrid(StringGridFragCmp, T);
    for (const std::string& line : T.ClsStat.Confusions())
        AddLine(MemoC, line);
    ShowGeneralStats(MemoC, T);
    results::PTClsData PClsD = T.Items(0);
    LabelMol(LabelCell, PClsD, T);
    CLBMdls->SetItemIndex(T.FPredID);
    SetGoToText(PClsD->ID);
    Mol2DViewC->ShowMol(PClsD->ID);
    Mol2DViewC->repaint();
}

void TConfQvFrm::PredUpdate() {
    const int i = CLBMdls->ItemIndex();
    // Only a loaded table with a selected row inside the model count goes on, and the form redraws
    // only when GotoPred returns true.
    if (!Loaded || i < 0 || i >= ClsTbl->FNPred) return;
    if (ClsTbl->GotoPred(i)) Redraw();
}

void TConfQvFrm::BtPrevModClick() {
    if (Loaded && ClsTbl->PrevPred()) Redraw();
}

void TConfQvFrm::BtNextModClick() {
    if (Loaded && ClsTbl->NextPred()) Redraw();
}

// All four list events do the same thing: the list's selected row is taken as the model to show,
// whatever raised the event.
void TConfQvFrm::CLBMdlsClick() {
    PredUpdate();
}
void TConfQvFrm::CLBMdlsItemClick(int) {
    PredUpdate();
}
void TConfQvFrm::CLBMdlsKeyDown(int) {
    PredUpdate();
}
void TConfQvFrm::CLBMdlsKeyUp(int) {
    PredUpdate();
}

void TConfQvFrm::BtVoteClick() {
    results::TClsTbl& T = *ClsTbl;
    if (!Browsable()) return;
    // A file that gave no weight entries votes like any other: one weight per model first.
    if (static_cast<int32_t>(T.FWeights.size()) < T.FNPred) T.SetLengthWeight(T.FNPred);
    // Only entries that are in both the list and the weights are set. For example, with three
    // models and ticks on 0 and 2, the weights become 1, 0, 1.
    const int n = std::min<int>(CLBMdls->count(), static_cast<int>(T.FWeights.size()));
    for (int i = 0; i < n; ++i)
        T.SetWeightVal(i, CLBMdls->Checked(i) ? 1.0 : 0.0);
    // The vote is written to the report memo.
    MajorityVote(MemoC, T);
}

} // namespace window
