// The confusion grid and browsing the records of its cells.
#include "../fifo_watchdog.h"
#include "MolDraw.h"
#include "WindowFixture.h"

#include <QApplication>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <utility>

using namespace window_test;

namespace {

const char* const Example = "#Classes 2\n1 0 0 0.9\n2 1 1 0.8\n3 0 1 0.7\n4 0 0 0.6\n5 1 ? 0\n";

class BrowseTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        Start(Write("ex.txt", Example), Write("ex.sdf", SDText(5)));
        dialogs.Clear();
    }
};

} // namespace

TEST_F(BrowseTest, CellClicks) {
    struct Case {
        int col, row;
        Qt::MouseButton button;
        std::string label; // empty: nothing changes
    };
    const Case cases[] = {
        {2, 3, Qt::LeftButton,
         "Looking at Record: 5 ( 1 of 1 of Cell[1, 2] ) Confidence: 0"}, // "No Pred" row
        {1, 2, Qt::LeftButton, "Looking at Record: 3 ( 1 of 1 of Cell[0, 1] ) Confidence: 0.7"},
        {2, 1, Qt::LeftButton, ""},  // a count of 0
        {1, 4, Qt::LeftButton, ""},  // the totals row
        {3, 1, Qt::LeftButton, ""},  // the totals column
        {0, 1, Qt::LeftButton, ""},  // a row title
        {1, 1, Qt::RightButton, ""}, // not the left button
        {1, 1, Qt::LeftButton, "Looking at Record: 4 ( 1 of 2 of Cell[0, 0] ) Confidence: 0.6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
        const std::string before = Label();
        const int id = CurrentID();
        const std::size_t lines = Memo().size();
        ClickCell(c.col, c.row, c.button);
        if (c.label.empty()) {
            EXPECT_EQ(Label(), before);
            EXPECT_EQ(CurrentID(), id);
        } else {
            EXPECT_EQ(Label(), c.label);
            EXPECT_EQ(w->MaskEditGoto->text().toStdString(), std::to_string(CurrentID()));
            EXPECT_EQ(w->Mol2DViewC->Fields().ListMol.Line(0), "mol 1"); // still the loaded file
        }
        EXPECT_EQ(Memo().size(), lines);
    }
    // Beyond the last column, inside the grid, counts as the totals column: nothing.
    const std::string before = Label();
    QTest::mouseClick(w->StringGridFragCmp->viewport(), Qt::LeftButton, {}, QPoint(295, 25));
    EXPECT_EQ(Label(), before);
    EXPECT_TRUE(dialogs.Boxes.empty());
}

TEST_F(BrowseTest, MovesStayInsideTheCell) {
    // Cell [0][0] holds record 4 (0.6) then record 1 (0.9).
    struct Move {
        QPushButton* button;
        int id;
    };
    const Move moves[] = {{w->BitBtnLeft, 4},  {w->BitBtnRight, 1}, {w->BitBtnRight, 1}, {w->BitBtnFirst, 4},
                          {w->BitBtnFirst, 4}, {w->BitBtnLast, 1},  {w->BitBtnLast, 1},  {w->BitBtnLeft, 4}};
    for (const Move& m : moves) {
        Click(m.button);
        EXPECT_EQ(CurrentID(), m.id) << m.button->objectName().toStdString();
        EXPECT_EQ(w->MaskEditGoto->text().toStdString(), std::to_string(m.id));
        EXPECT_EQ(T().FCurrE, 0);
        EXPECT_EQ(T().FCurrP, 0);
    }
    EXPECT_EQ(Label(), "Looking at Record: 4 ( 1 of 2 of Cell[0, 0] ) Confidence: 0.6");
}

TEST_F(BrowseTest, GoToFindsARecordInAnotherCell) {
    ClickCell(2, 3); // record 5, the "No Pred" cell
    w->MaskEditGoto->setText("1");
    Click(w->BitBtnGoTo);
    EXPECT_EQ(Label(), "Looking at Record: 1 ( 2 of 2 of Cell[0, 0] ) Confidence: 0.9");
    Click(w->BitBtnLeft); // now inside the cell of record 1
    EXPECT_EQ(Label(), "Looking at Record: 4 ( 1 of 2 of Cell[0, 0] ) Confidence: 0.6");

    // An empty box, an identifier no record has, a blank between digits: nothing changes.
    for (const char* text : {"", "99", "1 2"}) {
        w->MaskEditGoto->setText(text);
        Click(w->BitBtnGoTo);
        EXPECT_EQ(Label(), "Looking at Record: 4 ( 1 of 2 of Cell[0, 0] ) Confidence: 0.6") << text;
        EXPECT_EQ(CurrentID(), 4);
    }
}

TEST_F(WindowTest, RecordLabelCaption) {
    // Twelve records of experimental class 1 predicted as 0; record 57 has the third lowest confidence.
    std::string txt = "#Classes 2\n#Predictions 1\n1 0 0 0.5\n";
    const double conf[] = {0.5, 0.6, 0.75, 0.8, 0.81, 0.82, 0.83, 0.84, 0.85, 0.86, 0.87, 0.88};
    for (int k = 0; k < 12; ++k)
        txt += std::to_string(55 + k) + " 1 0 " + std::to_string(conf[k]) + "\n";
    Start(Write("label.txt", txt), Write("label.sdf", SDText(70)));
    w->MaskEditGoto->setText("57");
    Click(w->BitBtnGoTo);
    EXPECT_EQ(Label(), "Looking at Record: 57 ( 3 of 12 of Cell[1, 0] ) Confidence: 0.75");
    ClickCell(2, 1);
    Click(w->BitBtnRight);
    Click(w->BitBtnRight);
    EXPECT_EQ(Label(), "Looking at Record: 57 ( 3 of 12 of Cell[1, 0] ) Confidence: 0.75");
    EXPECT_GE(w->LabelCell->width(), w->LabelCell->sizeHint().width()); // sized to its caption

    window::LabelMol(w->LabelCell, 57, 3, 12, 1, 0, -0.5);
    EXPECT_EQ(Label(), "Looking at Record: 57 ( 3 of 12 of Cell[1, 0] )");
    window::LabelMol(w->LabelCell, 7, 1, 2, 0, 2, 0.85759);
    EXPECT_EQ(Label(), "Looking at Record: 7 ( 1 of 2 of Cell[0, 2] ) Confidence: 0.857");
}

// The go-to box holds six digits: an identifier that does not fit leaves it empty.
TEST_F(WindowTest, GoToBoxWithAnIdentifierThatDoesNotFit) {
    Start(Write("big.txt", "#Classes 1\n1234567 0 0 0.5\n"), Write("big.sdf", SDText(1)));
    EXPECT_EQ(w->MaskEditGoto->text().toStdString(), "");
    EXPECT_EQ(Label(), "Looking at Record: 1234567 ( 1 of 1 of Cell[0, 0] ) Confidence: 0.5");
}

// After a results file failed to load, the grid and buttons of the earlier run do nothing.
TEST_F(BrowseTest, BrowsingATableAFailedLoadLeftDoesNothing) {
    Start(Write("bad.txt", "#Classes 5\n1 0 0 0.5\n2 0 q\n"));
    ASSERT_EQ(dialogs.Boxes.back().Kind, "ErrorBox");
    dialogs.Clear();
    const std::size_t lines = Memo().size();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            ClickCell(c, r);
    for (QPushButton* b :
         {w->BitBtnFirst, w->BitBtnLeft, w->BitBtnRight, w->BitBtnLast, w->BitBtnGoTo, w->BtVote})
        Click(b);
    w->MaskEditGoto->setText("1");
    Click(w->BitBtnGoTo);
    EXPECT_TRUE(dialogs.Boxes.empty());
    EXPECT_EQ(Memo().size(), lines);
    EXPECT_EQ(Label(), "");
}

// A Start that loads no SD file leaves the viewer empty: browsing the new table draws no
// record of the SD file shown before, and raises nothing.
TEST_F(BrowseTest, AStartWithoutItsSDFileDrawsNoRecordOfTheOneBefore) {
    const std::string fifo = Path("pipe.sdf");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* what;
        std::string sdf;
        std::string box; // the Start's error box, empty for none
    };
    std::vector<Case> cases = {
        {"missing", Path("missing.sdf"), ""},
        {"a FIFO", fifo, "Unable to open file \"" + fifo + "\""},
        {"a read that fails part-way", "/proc/self/mem", "Unable to open file \"/proc/self/mem\""},
    };
    if (::geteuid() != 0) {
        const std::string locked = Write("locked.sdf", SDText(5));
        ::chmod(locked.c_str(), 0);
        cases.push_back({"unreadable", locked, "Unable to open file \"" + locked + "\""});
    }
    const std::string other = Write("other.txt", "#Classes 2\n3 0 0 0.9\n1 1 1 0.8\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(Path("ex.txt"), Path("ex.sdf"));
        ASSERT_EQ(w->Mol2DViewC->TotalMols(), 5);
        ASSERT_TRUE(w->Mol2DViewC->Fields().Display_Something);
        dialogs.Clear();
        {
            FifoWatchdog watchdog(fifo);
            Start(other, c.sdf);
            EXPECT_FALSE(watchdog.Stop()) << "waited for a writer";
        }
        ASSERT_EQ(dialogs.Boxes.size(), c.box.empty() ? 1u : 2u);
        EXPECT_EQ(dialogs.Boxes[0].Kind, "OpenFile");
        if (!c.box.empty()) {
            EXPECT_EQ(dialogs.Boxes[1].Kind, "ErrorBox");
            EXPECT_EQ(dialogs.Boxes[1].Text, c.box);
        }
        dialogs.Clear();
        EXPECT_EQ(w->Mol2DViewC->TotalMols(), 0);
        EXPECT_EQ(w->Mol2DViewC->Lines().Count(), 0);
        EXPECT_FALSE(w->Mol2DViewC->Fields().Display_Something);
        for (const auto& [col, row] : {std::pair{2, 2}, std::pair{1, 1}}) {
            ClickCell(col, row);
            EXPECT_EQ(CurrentID(), col == 1 ? 3 : 1);
            EXPECT_FALSE(w->Mol2DViewC->Fields().Display_Something);
        }
        EXPECT_TRUE(dialogs.Boxes.empty());
        ASSERT_TRUE(ViewerIsWhite());
    }
}

// The grid marks the cell being browsed, and no other: not a cell clicked that holds no record,
// not a title, not the cell browsed before a go-to or a new load.
TEST_F(BrowseTest, TheGridMarksTheCellBeingBrowsed) {
    window::TStringGrid* g = w->StringGridFragCmp;
    QApplication::setActiveWindow(w.get());
    auto mark = [g] { return std::pair{g->CurrentCol(), g->CurrentRow()}; };
    // The dotted frame's first dot, at the cell's top left inside its lines.
    auto framed = [g](int col, int row) {
        const QImage img = g->viewport()->grab().toImage();
        const platform::TRect r = g->CellRect(col, row);
        return img.pixel(r.Left + 1, r.Top + 1) == qRgb(0, 0, 0);
    };
    EXPECT_EQ(mark(), std::pair(1, 1)); // record 4, cell [0][0]
    struct Step {
        std::function<void()> act;
        std::pair<int, int> cell;
    };
    const Step steps[] = {
        {[&] { ClickCell(2, 3); }, {2, 3}}, // the "No Pred" cell of class 1
        {[&] { ClickCell(2, 1); }, {2, 3}}, // a count of 0
        {[&] { ClickCell(3, 2); }, {2, 3}}, // the totals column
        {[&] { ClickCell(1, 2); }, {1, 2}},
        {[&] {
             w->MaskEditGoto->setText("1");
             Click(w->BitBtnGoTo);
             g->setFocus();
         },
         {1, 1}},
        {[&] { ClickCell(2, 0); }, {1, 1}}, // the title of class 1 prints it
        {[&] { ClickCell(1, 4); }, {1, 1}},
    };
    for (const Step& s : steps) {
        s.act();
        ASSERT_TRUE(g->hasFocus());
        EXPECT_EQ(mark(), s.cell);
        EXPECT_TRUE(framed(s.cell.first, s.cell.second));
        for (int c = 1; c < g->ColCount(); ++c)
            for (int r = 1; r < g->RowCount(); ++r)
                if (std::pair(c, r) != s.cell) {
                    EXPECT_FALSE(framed(c, r)) << c << "," << r;
                }
    }
    EXPECT_EQ(Memo().back().rfind("ROC Curve saved in file: ", 0), 0u);

    // A drag selects a range without moving the mark; a load forgets the range.
    auto centre = [g](int c, int r) {
        const platform::TRect rc = g->CellRect(c, r);
        return QPoint((rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2);
    };
    auto highlighted = [g](int c, int r) {
        const platform::TRect rc = g->CellRect(c, r);
        return QColor(g->viewport()->grab().toImage().pixel(rc.Right - 4, rc.Top + 2)) ==
               g->palette().color(QPalette::Highlight);
    };
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, centre(1, 1));
    QTest::mouseMove(g->viewport(), centre(2, 2));
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, centre(2, 2));
    EXPECT_EQ(mark(), std::pair(1, 1));
    EXPECT_TRUE(highlighted(2, 2) && highlighted(1, 2) && !highlighted(1, 1));

    // A new load marks its first record's cell, the same one here; a failed load marks none.
    Start(Path("ex.txt"));
    EXPECT_EQ(mark(), std::pair(1, 1));
    EXPECT_FALSE(highlighted(2, 2));
    Start(Write("two.txt", "#Classes 2\n1 1 0 0.5\n2 1 1 0.5\n"), Path("ex.sdf"));
    EXPECT_EQ(mark(), std::pair(2, 1));
    Start(Write("bad.txt", "#Classes 2\n1 0 0 0.5\n2 0 q\n"));
    EXPECT_EQ(mark(), std::pair(-1, -1));
    g->setFocus();
    for (int c = 1; c < g->ColCount(); ++c)
        for (int r = 1; r < g->RowCount(); ++r)
            EXPECT_FALSE(framed(c, r)) << c << "," << r;
}
