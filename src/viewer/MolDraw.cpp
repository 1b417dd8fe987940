#include "MolDraw.h"

#include "Dialogs.h"
#include "MolAtoms.h"
#include "MolBonds.h"
#include "MolFit.h"
#include "MolReader.h"
#include "QPainterCanvas.h"
#include "filepaths.h"

#include <QMetaObject>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace viewer {

std::string MoleculeDraw(TMolFields& M, platform::Canvas& C, const TRect& client) {
    M.R = client;
    ToScale(M);
    std::string warning = BondDraw(M, C);
    DrawAtoms(M, C);
    EmpiFormDraw(M, C);
    return warning;
}

TMol2DView::TMol2DView(QWidget* parent) : QWidget(parent) {
    // Decimal text is read and written with "." by the text layer whatever the locale,
    // so there is no process-wide separator left to set here.
    Mol_.Display_Something = false;
    Mol_.SumMols = 0;
    Mol_.MolFile.clear();
    Mol_.ListMol.Clear();
    Mol_.AtomColor = true;
    Mol_.FontSizeForAtom = 9;
    Mol_.FontNameForAtom = "Times New Roman";
    Mol_.DrawStyle = 1;
    Mol_.DtSpace = 3;
    Mol_.SBWidth = 2;

    // The area behind the drawing is white, as the window colour of a custom control.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
}

TMol2DView::~TMol2DView() = default;

void TMol2DView::NewRecord() {
    warned_ = false;
}

void TMol2DView::ShowNothing() {
    ClearArea();
    Mol_.Display_Something = false;
}

void TMol2DView::LoadSDFile(const std::string& FileName) {
    // The earlier file goes first, lines and index together: a load that fails or finds
    // nothing leaves no records, never those of another file under this one's name.
    Mol_.MolFile = FileName;
    Mol_.ListMol.Clear();
    GetSumOfMols(Mol_);
    if (!common::FileExists(FileName)) {
        ShowNothing();
        return;
    }
    try {
        Mol_.ListMol.LoadFromFile(FileName);
    } catch (...) {
        ShowNothing();
        throw;
    }
    GetSumOfMols(Mol_);
}

void TMol2DView::ShowMol(int32_t MolNo) {
    if (MolNo < 1 || MolNo > Mol_.SumMols) {
        ShowNothing();
        return;
    }
    NewRecord();
    ReadMol2(Mol_, MolNo);
    update();
}

void TMol2DView::LoadFromFile(const std::string& FileName) {
    if (!common::FileExists(FileName)) {
        ShowNothing();
        return;
    }
    Mol_.MolFile = FileName;
    try {
        Mol_.ListMol.LoadFromFile(FileName);
    } catch (...) {
        // Lines and index agree after a failed read too: no record to show.
        Mol_.ListMol.Clear();
        GetSumOfMols(Mol_);
        ShowNothing();
        throw;
    }
    Mol_.Display_Something = true;
    Mol_.SumMols = 1;
    NewRecord();
    ReadMol(Mol_);
    update();
}

void TMol2DView::LoadFromList(const common::TStringList& L) {
    NewRecord();
    if (!ReadMolLines(Mol_, L)) {
        ShowNothing();
        return;
    }
    update();
}

void TMol2DView::ClearArea() {
    canvas_.Brush.Color = platform::clWhite;
    // Qt paints only inside a paint event: the fill happens in the paint forced here.
    clearPending_ = true;
    repaint();
    clearPending_ = false; // a hidden viewer skips the fill; its next paint draws as usual
}

void TMol2DView::Set_Terminal_Groups(bool B) {
    Mol_.DrawStyle = B ? 1 : 2;
}

bool TMol2DView::Get_Terminal_Groups() const {
    return Mol_.DrawStyle == 1;
}

void TMol2DView::SetTotalMols(int32_t n) {
    Mol_.SumMols = std::clamp<int32_t>(n, 0, MAXSUMMOL);
}

void TMol2DView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    platform::QPainterCanvas canvas(painter, canvas_);
    if (clearPending_) {
        // The clearing draws only the fill: the callers drop the record right after it.
        clearPending_ = false;
        canvas.FillRect({0, 0, width(), height()});
        return;
    }
    Paint(canvas);
}

void TMol2DView::Paint(platform::Canvas& C) {
    if (!Mol_.Display_Something) return;
    const std::string warning = MoleculeDraw(Mol_, C, TRect{0, 0, width(), height()});
    if (warning.empty() || warned_) return;
    warned_ = true;
    // A modal box must not run inside a paint: it comes up right after it.
    QMetaObject::invokeMethod(
        this, [warning] { platform::MessageDlg(warning, platform::MsgDlgType::mtWarning, platform::mbOK); },
        Qt::QueuedConnection);
}

} // namespace viewer
