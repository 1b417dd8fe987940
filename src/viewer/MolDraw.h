#pragma once
// TMol2DView, the molecule viewer control: holds the lines of an SD file with its record
// index and the record on display, and draws it at every paint through a Canvas.
#include "Canvas.h"
#include "MolFields.h"
#include "stringlist.h"

#include <QWidget>

#include <cstdint>
#include <string>

namespace viewer {

// The paint pipeline on any canvas: R := the client rectangle, fitting, bonds, atom labels,
// formula line. Returns the coincident-atoms warning when the bonds stopped at one, else empty.
std::string MoleculeDraw(TMolFields& M, platform::Canvas& C, const TRect& client);

class TMol2DView : public QWidget {
    Q_OBJECT

  public:
    // The parent, when given, owns the viewer and frees it with itself.
    explicit TMol2DView(QWidget* parent = nullptr);
    ~TMol2DView() override;

    // Loads and indexes an SD file; no repaint. The earlier file is dropped whatever happens:
    // a missing path leaves no records and clears the area, as does a file that fails to read
    // (which throws).
    void LoadSDFile(const std::string& FileName);
    // Reads record MolNo (1-based) and requests a repaint; outside 1..TotalMols clears the area.
    void ShowMol(int32_t MolNo);
    // Loads one single molfile and requests a repaint (the FileName property's write).
    void LoadFromFile(const std::string& FileName);
    // Takes a copy of the lines as one single molfile and requests a repaint.
    void LoadFromList(const common::TStringList& L);
    // Fills the whole client area white at once and leaves the brush white.
    void ClearArea();

    void Set_Terminal_Groups(bool B);
    bool Get_Terminal_Groups() const;

    // Published properties; writing a setting shows at the next paint.
    bool ColorAtoms() const { return Mol_.AtomColor; }
    void SetColorAtoms(bool b) { Mol_.AtomColor = b; }
    bool TerminalGroups() const { return Get_Terminal_Groups(); }
    void SetTerminalGroups(bool b) { Set_Terminal_Groups(b); }
    uint8_t DoubleBoundSpace() const { return Mol_.DtSpace; }
    void SetDoubleBoundSpace(uint8_t v) { Mol_.DtSpace = v; }
    uint8_t StereoBoundWidth() const { return Mol_.SBWidth; }
    void SetStereoBoundWidth(uint8_t v) { Mol_.SBWidth = v; }
    const std::string& FileName() const { return Mol_.MolFile; }
    void SetFileName(const std::string& f) { LoadFromFile(f); }
    const common::TextLines& Lines() const { return Mol_.ListMol; }
    int32_t TotalMols() const { return Mol_.SumMols; }
    // Held to 0..MAXSUMMOL, the records the index can hold.
    void SetTotalMols(int32_t n);
    int32_t CurrentMol() const { return Mol_.MolNo; }
    void SetCurrentMol(int32_t n) { Mol_.MolNo = n; }

    // The molecule fields and settings (DtSpace, SBWidth, ...).
    TMolFields& Fields() { return Mol_; }
    const TMolFields& Fields() const { return Mol_; }
    // Pen, brush and font as the last drawing left them.
    const platform::CanvasState& CanvasSettings() const { return canvas_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // Draws the record on display, if any.
    void Paint(platform::Canvas& C);
    void NewRecord();
    // Clears the area at once and forgets the record on display.
    void ShowNothing();

    TMolFields Mol_;
    platform::CanvasState canvas_;
    bool clearPending_ = false;
    bool warned_ = false; // the coincident-atoms warning was shown for the record on display
};

} // namespace viewer
