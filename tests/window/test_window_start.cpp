// The window at start, the file choices and the Start request.
#include "Glyphs.h"
#include "MolDraw.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QFontInfo>
#include <QListWidget>
#include <QScrollBar>

using namespace window_test;

namespace {

const char* const ThreeModels = "#Classes 2\n#Predictions 3\n"
                                "1 0 0 1 ? 0.9 0.6 0.3\n"
                                "2 1 1 1 0 0.8 0.7 0.55\n"
                                "3 0 0 1 1\n";
const char* const OneModel = "#Classes 2\n1 0 0 0.9\n2 1 1 0.8\n3 0 1 0.7\n4 0 0 0.6\n5 1 ? 0\n";

} // namespace

// Checks the window as it opens, before any file is chosen.
TEST_F(WindowTest, OpensWithTheLayoutOfItsForm) {
    EXPECT_EQ(w->windowTitle().toStdString(), "Olvek/Dravemon");
    EXPECT_EQ(w->size(), QSize(866, 720));
    EXPECT_EQ(w->Mol2DViewC->geometry(), QRect(8, 293, 422, 288));
    EXPECT_EQ(w->Mol2DViewC->parentWidget(), w.get());
    EXPECT_EQ(w->Mol2DViewC->Fields().DtSpace, 3);
    EXPECT_EQ(w->Mol2DViewC->Fields().SBWidth, 2);
    // The matrix, the record navigation, the model controls and Start stay hidden until a results
    // file is loaded.
    for (QWidget* hidden :
         std::initializer_list<QWidget*>{w->BtnLaunch, w->PanelMatrix, w->LabelCell, w->BitBtnFirst,
                                         w->BitBtnLeft, w->BitBtnGoTo, w->BitBtnRight, w->BitBtnLast,
                                         w->MaskEditGoto, w->CLBMdls, w->BtPrevMod, w->BtNextMod, w->BtVote})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    for (QWidget* shown :
         std::initializer_list<QWidget*>{w->EdtSDF, w->BtSDFSel, w->EdtSDF1, w->BtSDFSel1, w->MemoC,
                                         w->BtQuit, w->BtMClear, w->PanelMOL, w->Mol2DViewC})
        EXPECT_TRUE(shown->isVisible()) << shown->objectName().toStdString();
    const std::vector<std::string> memo = Memo();
    // Eight lines of heading, framed by lines of 25 stars.
    ASSERT_EQ(memo.size(), 8u);
    EXPECT_EQ(memo[0], std::string(25, '*'));
    EXPECT_EQ(memo[1], "Halvorin");
    EXPECT_EQ(memo[5], "2010");
    EXPECT_EQ(w->EdtSDF->text().toStdString(), "Select a data TXT file...");
    EXPECT_EQ(w->EdtSDF1->text().toStdString(), "Select an SDF file...");
    EXPECT_EQ(w->MaskEditGoto->text().toStdString(), "1");
    EXPECT_EQ(w->BitBtnGoTo->toolTip().toStdString(), "Go to Record");
    EXPECT_EQ(w->StringGridFragCmp->Cells(0, 0), "v pred\\exp >");
    EXPECT_EQ(w->StringGridFragCmp->ColWidths(0), 96);
    EXPECT_EQ(w->StringGridFragCmp->RowHeights(1), 18);

    // The named fonts, or their installed metric twins.
    struct FontCase {
        QWidget* widget;
        const char* family;
        int pixels;
        bool bold;
    };
    for (const FontCase& f : {FontCase{w->LabelCell, "Liberation Sans", 12, false},
                              FontCase{w->LabelTitleM, "Liberation Sans", 16, true},
                              FontCase{w->MemoC, "Liberation Mono", 11, false},
                              FontCase{w->StringGridFragCmp, "Liberation Sans", 11, false},
                              FontCase{w->BtnLaunch, "Liberation Sans", 13, true},
                              FontCase{w->BtQuit, "Liberation Sans", 13, true}}) {
        const QFontInfo info(f.widget->font());
        EXPECT_EQ(info.family().toStdString(), f.family) << f.widget->objectName().toStdString();
        EXPECT_EQ(info.pixelSize(), f.pixels) << f.widget->objectName().toStdString();
        EXPECT_EQ(info.bold(), f.bold) << f.widget->objectName().toStdString();
    }
    EXPECT_EQ(w->BtQuit->palette().color(QPalette::ButtonText), QColor(128, 0, 0));
    EXPECT_EQ(w->LabelRefE->palette().color(QPalette::WindowText), QColor(0, 0, 128));

    // The keyboard order of the form.
    const std::vector<QWidget*> order = {w->StringGridFragCmp, w->BtnLaunch,   w->BitBtnFirst, w->BitBtnLeft,
                                         w->BitBtnGoTo,        w->BitBtnRight, w->BitBtnLast,  w->MemoC,
                                         w->MaskEditGoto,      w->EdtSDF,      w->BtSDFSel,    w->BtQuit,
                                         w->BtMClear,          w->EdtSDF1,     w->BtSDFSel1,   w->CLBMdls,
                                         w->BtPrevMod,         w->BtNextMod,   w->BtVote};
    // Widgets that take no focus are skipped, so each listed widget must be the next one in the
    // chain that can take focus.
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        QWidget* next = order[i]->nextInFocusChain();
        while (next->focusPolicy() == Qt::NoFocus)
            next = next->nextInFocusChain();
        EXPECT_EQ(next, order[i + 1]) << order[i]->objectName().toStdString();
    }
    EXPECT_EQ(w->focusWidget(), w->EdtSDF);

    // Enter does nothing while "Start" is hidden.
    QTest::keyClick(w->EdtSDF, Qt::Key_Return);
    // The heading is unchanged and no box opened.
    EXPECT_EQ(Memo().size(), 8u);
    EXPECT_TRUE(dialogs.Boxes.empty());
}

// Each glyph is a 32 by 16 image: its left half is the enabled look and its right half the
// disabled one, on an olive background of (128, 128, 0).
TEST(Glyphs, EnabledHalfHasBlackShapesAndTheDisabledHalfIsBackgroundOnly) {
    for (window::TGlyph g : {window::TGlyph::First, window::TGlyph::Left, window::TGlyph::GoTo,
                             window::TGlyph::Right, window::TGlyph::Last}) {
        const QImage img = window::GlyphBitmap(g);
        ASSERT_EQ(img.size(), QSize(32, 16));
        int black = 0, other = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x) {
                const QRgb p = img.pixel(x, y);
                // Black counts only in the left half; black in the right half, or any colour other
                // than black or the background, counts as other, which must stay 0.
                if (x < 16 && p == qRgb(0, 0, 0))
                    ++black;
                else if (p != qRgb(128, 128, 0))
                    ++other;
            }
        EXPECT_GT(black, 10);
        EXPECT_EQ(other, 0);
        EXPECT_FALSE(window::GlyphIcon(g).isNull());
    }
}

TEST_F(WindowTest, FileChoiceMessages) {
    const std::string good = Write("good.txt", OneModel);
    const std::string csv = Write("data.csv", OneModel);

    // With no choice made the name is empty, which leaves two blanks after "File" in the message.
    Click(w->BtSDFSel); // cancelled before any choice
    ASSERT_EQ(dialogs.Texts().back(), "ERROR: File  does not exist or is not of type TXT.");
    EXPECT_FALSE(w->BtnLaunch->isVisible());

    // A cancelled SD choice only warns, and the box keeps its prompt.
    Click(w->BtSDFSel1);
    EXPECT_EQ(dialogs.Texts().back(), "Warning: File  does not exist.");
    EXPECT_EQ(w->EdtSDF1->text().toStdString(), "Select an SDF file...");
    // Queues the name that the next open dialog returns.
    dialogs.FilesToPick.push_back(Path("missing.sdf"));
    Click(w->BtSDFSel1);
    EXPECT_EQ(dialogs.Texts().back(), "Warning: File " + Path("missing.sdf") + " does not exist.");
    // A missing SD file is only warned about; its name still fills the box.
    EXPECT_EQ(w->EdtSDF1->text().toStdString(), Path("missing.sdf"));

    Choose(good);
    EXPECT_TRUE(w->BtnLaunch->isVisible() && w->BtnLaunch->isEnabled());
    EXPECT_EQ(w->EdtSDF->text().toStdString(), good);
    // The rejected file still fills the box, and Start stays shown from the good choice before.
    Choose(csv);
    EXPECT_EQ(dialogs.Texts().back(), "ERROR: File " + csv + " does not exist or is not of type TXT.");
    EXPECT_TRUE(w->BtnLaunch->isVisible());
    EXPECT_EQ(w->EdtSDF->text().toStdString(), csv);

    // "Start" still shown for a file the selection turned down: Start turns it down too.
    const std::size_t lines = Memo().size();
    // Start checks the name again and turns it down without adding to the report.
    Click(w->BtnLaunch);
    EXPECT_EQ(dialogs.Texts().back(), "ERROR: File " + csv + " does not exist or is not of type TXT.");
    EXPECT_EQ(Memo().size(), lines);

    // Both dialogs carry the title and their filters.
    ASSERT_GE(dialogs.OpenRequests.size(), 2u);
    EXPECT_EQ(dialogs.OpenRequests[0].Title, "Select TXT or SDF file");
    EXPECT_EQ(dialogs.OpenRequests[0].Filter,
              "txt Files (*.txt)|*.txt;*.TXT|Weka output (*.out)|*.out;*.OUT|All|*");
    EXPECT_EQ(dialogs.OpenRequests[1].Filter, "SDF Files (*.sdf)|*.sdf;*.SDF|All|*");
    EXPECT_EQ(dialogs.OpenRequests[0].DefaultExt, ".txt");
    // The SD dialog uses ".txt" as its default extension too.
    EXPECT_EQ(dialogs.OpenRequests[1].DefaultExt, ".txt");
}

// The selection and the Start request take ".txt" and ".out" in any letter case, and only those.
TEST_F(WindowTest, ExtensionsAgreeBetweenSelectionAndStart) {
    const std::string weka = ReadFile(DRAVEMON_FIXTURES "/window/weka.out");
    struct Case {
        const char* name;
        bool accepted;
        int count; // records after Start
    };
    const Case cases[] = {{"a.txt", true, 5},     {"b.TXT", true, 5},  {"c.Txt", true, 5},
                          {"d.out", true, 3},     {"e.OUT", true, 3},  {"f.oUt", true, 3},
                          {"g.txt5", false, 0},   {"h.csv", false, 0}, {"noext", false, 0},
                          {"i.out.bak", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string n = c.name;
        // Names holding ".o" or ".O" get the Weka content, which includes the rejected
        // "i.out.bak".
        const bool isOut = n.find(".o") != std::string::npos || n.find(".O") != std::string::npos;
        const std::string path = Write(n, isOut ? weka : OneModel);
        dialogs.Clear();
        // Hides Start so that its visibility shows this choice alone.
        w->BtnLaunch->hide();
        Choose(path);
        EXPECT_EQ(w->BtnLaunch->isVisible(), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(dialogs.Texts().back(),
                      "ERROR: File " + path + " does not exist or is not of type TXT.");
            continue;
        }
        Click(w->BtnLaunch);
        // The one-model text holds 5 records and the Weka fixture holds 3.
        EXPECT_EQ(T().Count(), c.count);
        // A successful Start hides its own button.
        EXPECT_FALSE(w->BtnLaunch->isVisible());
    }
}

TEST_F(WindowTest, StartOnATxtFileFillsTheWindow) {
    const std::string sdf = Write("set.sdf", SDText(5));
    const std::string txt = Write("one.txt", OneModel);
    Start(txt, sdf);

    const std::vector<std::string> memo = Memo();
    ASSERT_GT(memo.size(), 10u);
    // Each run begins with a line of 47 underscores and the file name.
    EXPECT_EQ(memo[8], std::string(47, '_'));
    EXPECT_EQ(memo[9], "File: " + txt);
    EXPECT_EQ(memo[10], "------");
    EXPECT_EQ(memo[memo.size() - 3], "--------------------------");
    // Records 1, 2 and 4 are predicted right and record 3 wrongly; record 5 has no prediction and
    // is left out: 3/4 = 0.75.
    EXPECT_EQ(memo[memo.size() - 2], "Accuracy: 0.75");
    EXPECT_EQ(memo.back().rfind("Balanced Accuracy: ", 0), 0u);

    // The grid of the example: two classes give 5 rows and 4 columns, counts transposed.
    const std::vector<std::vector<std::string>> grid = {{"v pred\\exp >", "0", "1", "pred. TOTAL"},
                                                        {"0", "2", "0", "2"},
                                                        {"1", "1", "1", "2"},
                                                        {"No Pred", "0", "1", ""},
                                                        {"exp. TOTAL", "3", "1", ""}};
    ASSERT_EQ(w->StringGridFragCmp->RowCount(), 5);
    ASSERT_EQ(w->StringGridFragCmp->ColCount(), 4);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(Cell(c, r), grid[r][c]) << c << "," << r;

    // Cell[0, 0] holds records 1 and 4; record 4 is shown first, and the go-to box follows it.
    EXPECT_EQ(Label(), "Looking at Record: 4 ( 1 of 2 of Cell[0, 0] ) Confidence: 0.6");
    EXPECT_EQ(w->MaskEditGoto->text().toStdString(), "4");
    EXPECT_EQ(w->Mol2DViewC->TotalMols(), 5);
    EXPECT_TRUE(w->Mol2DViewC->Fields().Display_Something);
    for (QWidget* shown : std::initializer_list<QWidget*>{
             w->PanelMatrix, w->StringGridFragCmp, w->LabelCell, w->BitBtnFirst, w->BitBtnLeft, w->BitBtnGoTo,
             w->BitBtnRight, w->BitBtnLast, w->MaskEditGoto, w->CLBMdls})
        EXPECT_TRUE(shown->isVisible()) << shown->objectName().toStdString();
    EXPECT_TRUE(w->StringGridFragCmp->isEnabled());
    // One model: the list is shown but stays disabled, the model buttons stay hidden.
    EXPECT_FALSE(w->CLBMdls->isEnabled());
    EXPECT_EQ(w->CLBMdls->count(), 1);
    for (QWidget* hidden : std::initializer_list<QWidget*>{w->BtPrevMod, w->BtNextMod, w->BtVote})
        EXPECT_FALSE(hidden->isVisible());
    EXPECT_FALSE(w->BtnLaunch->isVisible() || w->BtnLaunch->isEnabled());
    // The only dialog was the file choice.
    EXPECT_TRUE(dialogs.Boxes.size() == 1 && dialogs.Boxes[0].Kind == "OpenFile");

    // The totals are white on blue, the titles keep the fixed colour.
    const QImage img = w->StringGridFragCmp->viewport()->grab().toImage();
    // CellRect takes column then row: row 4 is the "exp. TOTAL" row, and column 0 holds its title.
    const platform::TRect tot = w->StringGridFragCmp->CellRect(1, 4),
                          title = w->StringGridFragCmp->CellRect(0, 4);
    EXPECT_EQ(img.pixel(tot.Right - 4, tot.Top + 2), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(title.Right - 4, title.Top + 2), qRgb(255, 255, 0));
    const platform::TRect count = w->StringGridFragCmp->CellRect(1, 1);
    EXPECT_EQ(img.pixel(count.Right - 4, count.Top + 2), qRgb(255, 255, 255));
}

TEST_F(WindowTest, ControlsShownForOneAndForSeveralModels) {
    const std::string three = Write("three.txt", ThreeModels), one = Write("one.txt", OneModel);
    QDir::setCurrent(dir.path());
    // With this empty SD path the results file is read without a named SD file.
    w->EdtSDF1->setText(""); // an empty SD path names the current directory
    Start(three);
    EXPECT_TRUE(w->PanelMatrix->isVisible());
    for (QWidget* b : std::initializer_list<QWidget*>{w->BtPrevMod, w->BtNextMod, w->BtVote, w->CLBMdls})
        EXPECT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
    ASSERT_EQ(w->CLBMdls->count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(w->CLBMdls->item(i)->text().toStdString(), "Model " + std::to_string(i + 1));
        // Each model starts ticked, so a vote at once counts all of them.
        EXPECT_TRUE(w->CLBMdls->Checked(i));
    }
    EXPECT_EQ(w->CLBMdls->ItemIndex(), 0);

    // A later run with one model leaves them shown and enabled; the report grows by a block.
    const std::size_t before = Memo().size();
    Choose(one);
    // The key press reaches the default button only in the active window, with focus in the TXT
    // box.
    QApplication::setActiveWindow(w.get());
    w->EdtSDF->setFocus();
    QTest::keyClick(w->EdtSDF, Qt::Key_Return); // "Start" is the default button
    for (QWidget* b : std::initializer_list<QWidget*>{w->BtPrevMod, w->BtNextMod, w->BtVote, w->CLBMdls})
        EXPECT_TRUE(b->isVisible() && b->isEnabled());
    EXPECT_EQ(w->CLBMdls->count(), 1);
    // The memo is not cleared: the new block starts where the old report ended, at its underscore
    // line.
    EXPECT_EQ(Memo()[before], std::string(47, '_'));
}

TEST_F(WindowTest, StartOnAWekaOutput) {
    // The Relation line names mols.sdf, which the current directory does not hold.
    QDir::setCurrent(dir.path());
    // The SD box is filled from the Relation line of the Weka output.
    Start(DRAVEMON_FIXTURES "/window/weka.out");
    EXPECT_EQ(w->EdtSDF1->text().toStdString(), "mols.sdf");
    EXPECT_EQ(Cell(1, 1), "1");
    EXPECT_EQ(Cell(1, 2), "1");
    EXPECT_EQ(Cell(2, 2), "1");
    EXPECT_EQ(Cell(2, 4), "1");
    EXPECT_EQ(Label(), "Looking at Record: 3 ( 1 of 1 of Cell[0, 0] ) Confidence: 1");
    // No SD file: the counts reach the user through the report only.
    EXPECT_FALSE(w->PanelMatrix->isVisible());
    EXPECT_FALSE(w->BitBtnFirst->isVisible());
    EXPECT_FALSE(w->BtnLaunch->isVisible());
    EXPECT_EQ(Memo()[9], std::string("File: ") + DRAVEMON_FIXTURES "/window/weka.out");
}

TEST_F(WindowTest, TheSDPathOfTheBoxWinsOverTheResultsFile) {
    const std::string a = Write("a.txt", std::string("#SDF ") + Path("a.sdf") + "\n" + OneModel);
    const std::string b = Write("b.txt", std::string("#SDF ") + Path("b.sdf") + "\n" + OneModel);
    Write("a.sdf", SDText(5));
    Write("b.sdf", SDText(2));
    // The box starts empty of a real path, so a.txt's "#SDF" line fills it.
    Start(a);
    EXPECT_EQ(w->EdtSDF1->text().toStdString(), Path("a.sdf"));
    // The box now holds a.sdf, and b.txt's "#SDF" line is ignored: the table keeps a.sdf and its
    // five molecules are drawn, not b.sdf's two.
    Start(b);
    EXPECT_EQ(T().FSDFFlenme, Path("a.sdf"));
    EXPECT_EQ(w->Mol2DViewC->TotalMols(), 5);
}

// A relative "#SDF" path names a file of the folder the program was started in, not one
// beside the results file.
TEST_F(WindowTest, ARelativeSDPathIsTakenFromTheCurrentFolder) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("res") && QDir(dir.path()).mkdir("cwd") &&
                QDir(dir.path()).mkdir("other"));
    const std::string txt = Write("res/r.txt", std::string("#SDF mols.sdf\n") + OneModel);
    Write("res/mols.sdf", SDText(2));
    Write("cwd/mols.sdf", SDText(5));

    // Beside the results file only: no SD file.
    QDir::setCurrent(QString::fromStdString(Path("other")));
    Start(txt);
    // The table keeps the relative name as written.
    EXPECT_EQ(T().FSDFFlenme, "mols.sdf");
    // The file beside the results file is not looked at, so no molecule is loaded.
    EXPECT_EQ(w->Mol2DViewC->TotalMols(), 0);
    EXPECT_FALSE(w->PanelMatrix->isVisible());

    // In the current folder: its file is the one drawn.
    QDir::setCurrent(QString::fromStdString(Path("cwd")));
    // The same results file now finds the SD file of the current folder.
    Start(txt);
    EXPECT_EQ(w->Mol2DViewC->TotalMols(), 5);
    EXPECT_TRUE(w->PanelMatrix->isVisible());
}

TEST_F(WindowTest, AFailingResultsFileKeepsTheHeadingAndStart) {
    const std::string bad = Write("bad.txt", "#Classes 2\n#Predictions 3\n1 0 0 0 0\n2 1 x 0 0\n");
    testing::internal::CaptureStderr();
    Start(bad, Path(""));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("TApplication.HandleException \"x\" is an invalid integer"), std::string::npos) << err;
    ASSERT_FALSE(dialogs.Boxes.empty());
    EXPECT_EQ(dialogs.Boxes.back().Kind, "ErrorBox");
    EXPECT_EQ(dialogs.Boxes.back().Text, "\"x\" is an invalid integer");
    const std::vector<std::string> memo = Memo();
    // The eight-line heading, the underscore line and the File line: the failed read adds nothing
    // more.
    ASSERT_EQ(memo.size(), 10u);
    EXPECT_EQ(memo[8], std::string(47, '_'));
    EXPECT_EQ(memo[9], "File: " + bad);
    EXPECT_TRUE(w->BtnLaunch->isVisible() && w->BtnLaunch->isEnabled());
    EXPECT_EQ(w->CLBMdls->count(), 0);
    // The model list is emptied and the grid is left with four rows.
    EXPECT_EQ(w->StringGridFragCmp->RowCount(), 4);

    // "Start" can be pressed again and fails the same way.
    Click(w->BtnLaunch);
    EXPECT_EQ(dialogs.Boxes.back().Kind, "ErrorBox");
    // Each press adds its underscore and File lines again: 10 + 2 = 12.
    EXPECT_EQ(Memo().size(), 12u);
}

// The error box and the error line quote a bad field as read, NUL bytes and all, and cut one
// longer than 100 characters.
TEST_F(WindowTest, TheErrorBoxQuotesABadFieldAsRead) {
    using namespace std::string_literals;
    // The first field has a million sevens, so the message keeps 100 of them and adds "..."; the
    // "s" literals keep the NUL bytes in the text.
    const struct {
        std::string text, message;
    } cases[] = {
        {"#Classes 2\n1 0 "s + std::string(1'000'000, '7') + "x 0.5\n",
         "\""s + std::string(100, '7') + "...\" is an invalid integer"},
        {"#Classes \"2\0x\"\n"s, "\"2\0x\" is an invalid integer"s},
        {"#Classes 2\n1 0 0 \"0.\0x\"\n"s, "\"0.\0x\" is an invalid float"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.size());
        dialogs.Clear();
        testing::internal::CaptureStderr();
        Start(Write("bad.txt", c.text), Path(""));
        const std::string err = testing::internal::GetCapturedStderr();
        // Exactly one line reaches stderr, with the same message as the box.
        EXPECT_EQ(err, "TApplication.HandleException " + c.message + "\n");
        ASSERT_EQ(dialogs.Boxes.back().Kind, "ErrorBox");
        EXPECT_EQ(dialogs.Boxes.back().Text, c.message);
    }
}

// Three classes do not fit: the grid scrolls and the titles stay where they are.
TEST_F(WindowTest, ScrolledGridKeepsItsTitles) {
    // Three classes give five columns: the title column, one per class and the predicted totals.
    Start(Write("c3.txt", "#Classes 3\n1 0 0 0.5\n2 1 1 0.5\n3 2 2 0.5\n"), Write("c3.sdf", SDText(3)));
    window::TStringGrid* g = w->StringGridFragCmp;
    ASSERT_EQ(g->ColCount(), 5);
    QScrollBar* h = g->horizontalScrollBar();
    ASSERT_GT(h->maximum(), 0);
    // Scrolls fully right, so the title column and row must still answer at their places.
    h->setValue(h->maximum());
    const int vw = g->viewport()->width();
    struct Case {
        int x, y, col, row;
    };
    // x = 95 still falls in the 96-pixel title column; a point past the viewport gives the last
    // column and the last row, row 5, the expected totals.
    for (const Case& c : {Case{10, 5, 0, 0}, Case{95, 25, 0, 1}, Case{g->CellRect(2, 0).Left + 2, 5, 2, 0},
                          Case{vw - 2, 5, 4, 0}, Case{vw + 40, 400, 4, 5}}) {
        int col = -1, row = -1;
        g->MouseToCell(c.x, c.y, col, row);
        EXPECT_EQ(col, c.col) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
    }
    // The column of class 0 lies under the title column now; the title of class 1 still reports.
    EXPECT_LE(g->CellRect(1, 0).Right, g->ColWidths(0));
    ClickCell(2, 0);
    // Recall(1) is the second line of the seven-line block of class 1.
    EXPECT_EQ(Memo()[Memo().size() - 6], "Recall(1)=1");
}
