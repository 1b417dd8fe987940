#pragma once
// The main window: built from its form (unitconfqvfrm.ui), it holds the one results table
// and the molecule viewer and turns the user's clicks into calls of both.
#include "Canvas.h"
#include "Dialogs.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace Ui {
class TConfQvFrm;
}
namespace results {
class TClsTbl;
struct TClsData;
} // namespace results
namespace viewer {
class TMol2DView;
}

namespace window {

class TCheckListBox;
class TStringGrid;

// An open-file dialog as the window keeps it: its settings and the file chosen last in it.
struct TOpenDialog {
    platform::OpenDialogOptions Options;
    std::string FileName;
    // Shows the dialog; true when a file was chosen, which then becomes FileName.
    bool Execute();
};

class TConfQvFrm : public QWidget {
    Q_OBJECT

  public:
    explicit TConfQvFrm(QWidget* parent = nullptr);
    ~TConfQvFrm() override;

    // Components, in the order the window declares them.
    QPushButton* BitBtnFirst = nullptr;
    QPushButton* BitBtnGoTo = nullptr;
    QPushButton* BitBtnLast = nullptr;
    QPushButton* BitBtnLeft = nullptr;
    QPushButton* BitBtnRight = nullptr;
    QPushButton* BtnLaunch = nullptr;
    QPushButton* BtSDFSel = nullptr;
    QPushButton* BtQuit = nullptr;
    QPushButton* BtMClear = nullptr;
    QPushButton* BtPrevMod = nullptr;
    QPushButton* BtNextMod = nullptr;
    QPushButton* BtSDFSel1 = nullptr;
    QPushButton* BtVote = nullptr;
    TCheckListBox* CLBMdls = nullptr;
    QLineEdit* EdtSDF = nullptr;
    QLineEdit* EdtSDF1 = nullptr;
    QLabel* LabelCell = nullptr;
    QLabel* LabelRefE = nullptr;
    QLabel* LabelRefP = nullptr;
    QLabel* LabelTitleM = nullptr;
    QLineEdit* MaskEditGoto = nullptr;
    QPlainTextEdit* MemoC = nullptr;
    TOpenDialog OpenDialogSDF;
    TOpenDialog OpenDialogSDF1;
    QFrame* PanelMOL = nullptr;
    QFrame* PanelMatrix = nullptr;
    viewer::TMol2DView* Mol2DViewC = nullptr;
    TStringGrid* StringGridFragCmp = nullptr;

    // The one results table of the run, from FormCreate to FormDestroy.
    std::unique_ptr<results::TClsTbl> ClsTbl;

    // Handlers; each is bound to its component's event under the error box.
    void BtMClearClick();
    void BtNextModClick();
    void BtnLaunchClick();
    void BtPrevModClick();
    void BtQuitClick();
    void BtSDFSelClick();
    void BtSDFSel1Click();
    void BtVoteClick();
    void CLBMdlsClick();
    void CLBMdlsItemClick(int Index);
    void CLBMdlsKeyDown(int Key);
    void CLBMdlsKeyUp(int Key);
    void FormCreate();
    void FormDestroy();
    void StringGridFragCmpDrawCell(int aCol, int aRow, const platform::TRect& aRect);
    void StringGridFragCmpMouseDown(Qt::MouseButton Button, int X, int Y);
    void ClearGrid();
    void BitBtnFirstClick();
    void BitBtnLastClick();
    void BitBtnLeftClick();
    void BitBtnRightClick();
    void BitBtnGoToClick();
    void MenuClearMemoClick();
    void PredUpdate();

  protected:
    // Enter presses the focused button, else the default button "Start" while it is usable.
    void keyPressEvent(QKeyEvent* e) override;

  private:
    // Browsing needs a table that a completed load left: a current cell that holds the current record.
    bool Browsable() const;
    // Runs the reader the Start chose; a file not read whole leaves nothing on offer.
    void ReadResults(const std::string& name, bool txt);
    // The record at FCurrM to the viewer, the label and the go-to box.
    void ShowCurrent();
    void SetGoToText(int32_t ID);
    // The redraw after a model switch.
    void Redraw();
    // Runs a handler under the error box; then the grid marks the cell being browsed, or none,
    // whether the handler finished or failed.
    template <class F> void Handle(F&& handler);
    void MarkCurrentCell();

    std::unique_ptr<Ui::TConfQvFrm> ui;
    // The table holds the whole of the results file the last Start read. What a failed read
    // kept is no result: nothing of it is browsed, switched, voted or saved.
    bool Loaded = false;
};

} // namespace window
