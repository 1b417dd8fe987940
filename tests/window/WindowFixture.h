/*
 * Shows the real TConfQvFrm window for each test, with a fresh QTemporaryDir for its files and a
 * RecordingDialogs scope that answers dialogs from queues and records every box. Helpers write
 * files into that folder and drive the window by clicks. Start may first fill the SD file box,
 * then queues the results path for the next file dialog, clicks "...", and clicks Launch only once
 * it is visible. Other helpers read back the memo, the record label, the grid texts, the browsed
 * record and the viewer's pixels. TearDown destroys the window before restoring the working
 * directory saved when the fixture was built.
 */
#pragma once
// The real main window offscreen, its dialogs answered from a queue, files in a fresh folder.
#include "Controls.h"
#include "Dialogs.h"
#include "unitclstbl.h"
#include "unitconfqvfrm.h"
#include "unitprocconfqvform.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace window_test {

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// An SD file of n one-carbon records; record k is named "mol k".
inline std::string SDText(int n) {
    // Each record has the three header lines, a counts line of one atom and no bonds, one carbon
    // atom line, "M  END" and a separator.
    std::string s;
    for (int k = 1; k <= n; ++k)
        s += "mol " + std::to_string(k) +
             "\n  test\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n"
             "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\nM  END\n$$$$\n";
    return s;
}

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        w = std::make_unique<window::TConfQvFrm>();
        w->show();
    }
    void TearDown() override {
        w.reset();
        QDir::setCurrent(oldCwd);
    }

    std::string Path(const std::string& name) const {
        return dir.filePath(QString::fromStdString(name)).toStdString();
    }
    std::string Write(const std::string& name, const std::string& text) const {
        WriteFile(Path(name), text);
        return Path(name);
    }

    void Click(QWidget* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Picks the results file with "..." and, unless told otherwise, presses "Start".
    void Choose(const std::string& path) {
        dialogs.FilesToPick.push_back(path);
        Click(w->BtSDFSel);
    }
    void Start(const std::string& path, const std::string& sdf = {}) {
        if (!sdf.empty()) w->EdtSDF1->setText(QString::fromStdString(sdf));
        Choose(path);
        // Launch must be visible before it is clicked; if picking the file did not show it, the
        // test stops here with the path in the message.
        ASSERT_TRUE(w->BtnLaunch->isVisible()) << path;
        Click(w->BtnLaunch);
    }
    void ClickCell(int col, int row, Qt::MouseButton b = Qt::LeftButton) {
        // Clicks the centre of the cell's rectangle in viewport coordinates; a cell spanning Left
        // 10 to Right 70 is clicked at x 40.
        const platform::TRect r = w->StringGridFragCmp->CellRect(col, row);
        QTest::mouseClick(w->StringGridFragCmp->viewport(), b, {},
                          QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    }
    std::vector<std::string> Memo() const { return window::MemoLines(w->MemoC); }
    std::string Label() const { return w->LabelCell->text().toStdString(); }
    std::string Cell(int c, int r) const { return w->StringGridFragCmp->Cells(c, r); }
    // Every text of the grid, row by row.
    std::vector<std::string> GridCells() const {
        std::vector<std::string> cells;
        for (int r = 0; r < w->StringGridFragCmp->RowCount(); ++r)
            for (int c = 0; c < w->StringGridFragCmp->ColCount(); ++c)
                cells.push_back(Cell(c, r));
        return cells;
    }
    // The viewer's area as painted is white throughout.
    bool ViewerIsWhite() const {
        // Converting to RGB32 lets each pixel be compared with opaque white, whatever format the
        // grab returned.
        const QImage drawn = w->Mol2DViewC->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (drawn.pixel(x, y) != qRgb(255, 255, 255)) return false;
        return true;
    }
    results::TClsTbl& T() { return *w->ClsTbl; }
    // The ID of the table item at FCurrM, the record being browsed.
    int CurrentID() { return T().Items(T().FCurrM)->ID; }

    QTemporaryDir dir;
    QString oldCwd = QDir::currentPath();
    platform::RecordingDialogs dialogs;
    // Declared after dialogs, so the scope is built after the recorder it installs and destroyed
    // before it.
    platform::ScopedDialogs scoped{dialogs};
    std::unique_ptr<window::TConfQvFrm> w;
};

} // namespace window_test
