// Column-title reports with their ROC files, model switching and the majority vote.
#include "../full_disk.h"
#include "Application.h"
#include "MolDraw.h"
#include "QtDialogs.h"
#include "WindowFixture.h"
#include "numtext.h"

#include <QApplication>
#include <QFileDialog>
#include <QSignalSpy>
#include <QTimer>

#include <unistd.h>

#include <filesystem>

using namespace window_test;

namespace {

// Two classes and one model: each line holds a record number, its expected class, its predicted
// class and a confidence; record 5 has no prediction ("?").
const char* const Example = "#Classes 2\n1 0 0 0.9\n2 1 1 0.8\n3 0 1 0.7\n4 0 0 0.6\n5 1 ? 0\n";
// After the expected class come three predictions, then three confidences; model 3 has no
// prediction for record 1, and record 3 gives no confidences at all.
const char* const ThreeModels = "#Classes 2\n#Predictions 3\n"
                                "1 0 0 1 ? 0.9 0.6 0.3\n"
                                "2 1 1 1 0 0.8 0.7 0.55\n"
                                "3 0 0 1 1\n";
// The three-record example of the vote: three classes, three models.
const char* const VoteExample = "#Classes 3\n#Predictions 3\n"
                                "1 0 0 0 1 0.9 0.6 0.5\n"
                                "2 2 2 1 ? 0.5 0.5 0.0\n"
                                "3 1 ? ? ? 0 0 0\n";

// Returns the last n lines, or all of them when there are fewer; the std::min keeps the start
// iterator from going before begin().
std::vector<std::string> Tail(const std::vector<std::string>& v, std::size_t n) {
    return {v.end() - static_cast<std::ptrdiff_t>(std::min(n, v.size())), v.end()};
}

bool Exists(const std::string& p) {
    return std::filesystem::exists(p);
}

} // namespace

// Column 1 of row 0 is the title of class 0, and a click on it prints that class's statistics and
// writes its ROC file.
TEST_F(WindowTest, ColumnTitlePrintsTheClassAndWritesItsRocFile) {
    const std::string sdf = Write("set.sdf", SDText(5));
    Start(Write("ex.txt", Example), sdf);
    // Kept so the test can check that a title click does not move the current model or record.
    const int currM = T().FCurrM, currE = T().FCurrE;
    ClickCell(1, 0); // class 0: records 1, 4 and 3 of class 0 score 0.9, 0.6 and -0.7
    // Class 0 holds records 1, 3 and 4, and 1 and 4 are predicted 0: recall 2/3, precision 2/2,
    // F-measure 2*(2/3)/(5/3) = 0.8; the MCC fits TP 2, FN 1, FP 0, TN 1, that is 2/sqrt(12).
    // Digits past the fourteenth are cut, not rounded.
    const std::vector<std::string> seven = {"--------------------------",
                                            "Recall(0)=0.66666666666666",
                                            "Precision(0)=1",
                                            "F-measure(0)=0.8",
                                            "MCC(0)=0.57735026918962",
                                            "ROC AUC(0)=0.66666666666666",
                                            "ROC Curve saved in file: " + Path("ROC0.csv")};
    EXPECT_EQ(Tail(Memo(), 7), seven);
    EXPECT_EQ(T().FCurrM, currM);
    EXPECT_EQ(T().FCurrE, currE);
    // Record 5 has no prediction: it scores 0 and opens no step.
    EXPECT_EQ(ReadFile(Path("ROC0.csv")), "\"1-Specificity\";\"Selectivity\";\"Threshold\"\n"
                                          "0;0;0.9\n"
                                          "0;0.33333333333333;0.9\n"
                                          "0.5;0.66666666666666;0.6\n"
                                          "0.5;1;-0.7\n"
                                          "1;1;-0.8\n");

    // The same class again prints nothing and writes nothing, also after "Clear Memo".
    std::filesystem::remove(Path("ROC0.csv"));
    const std::size_t lines = Memo().size();
    // A click on the title of the class printed last is skipped, and clearing the memo does not
    // reset that, so the removed ROC0.csv is not written again.
    ClickCell(1, 0);
    EXPECT_EQ(Memo().size(), lines);
    Click(w->BtMClear);
    EXPECT_TRUE(Memo().empty());
    ClickCell(1, 0);
    EXPECT_TRUE(Memo().empty());
    EXPECT_FALSE(Exists(Path("ROC0.csv")));
    // Another class prints again, and then class 0 again.
    ClickCell(2, 0);
    EXPECT_EQ(Memo().size(), 7u);
    EXPECT_EQ(Memo()[1], "Recall(1)=1");
    EXPECT_EQ(Memo()[2], "Precision(1)=0.5");
    EXPECT_EQ(Memo()[6], "ROC Curve saved in file: " + Path("ROC1.csv"));
    // Once another class has printed, class 0 prints again: seven more lines make 14.
    ClickCell(1, 0);
    EXPECT_EQ(Memo().size(), 14u);
    EXPECT_TRUE(Exists(Path("ROC0.csv")) && Exists(Path("ROC1.csv")));
}

// The ROC file goes to the folder of the SD path, so a bare SD name gives a bare ROC name, which
// lands in the current directory.
TEST_F(WindowTest, RocFileWithoutAFolderLandsInTheCurrentDirectory) {
    QDir::setCurrent(dir.path());
    Write("set.sdf", SDText(5));
    Start(Write("ex.txt", Example), "set.sdf");
    ClickCell(1, 0);
    EXPECT_EQ(Memo().back(), "ROC Curve saved in file: ROC0.csv");
    EXPECT_TRUE(Exists(Path("ROC0.csv")));
}

TEST_F(WindowTest, RocFileThatCannotBeCreated) {
    // The SD path names a folder that does not exist, so the ROC file beside it cannot be created.
    Start(Write("ex.txt", Example), Path("nodir/set.sdf"));
    dialogs.Clear();
    ClickCell(2, 0); // class 1, while the current cell is of class 0
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_EQ(dialogs.Boxes[0].Kind, "ErrorBox");
    EXPECT_EQ(dialogs.Boxes[0].Text, "Unable to create file \"" + Path("nodir/ROC1.csv") + "\"");
    // The statistics stay; no line claims the file.
    EXPECT_EQ(Memo().back().rfind("ROC AUC(1)=", 0), 0u);
    // The failure leaves the current record alone.
    EXPECT_EQ(T().FCurrE, 0);
    // The remembered class is reset to -1, so the next click on the same title prints the block
    // again instead of being skipped.
    EXPECT_EQ(T().ClsStat.FExpOld, -1);
    const std::size_t lines = Memo().size();
    ClickCell(2, 0); // tries again
    // Six lines: the seven-line block without its "ROC Curve saved" line.
    EXPECT_EQ(Memo().size(), lines + 6);
    // A failed save never creates the missing folder.
    EXPECT_FALSE(Exists(Path("nodir")));
}

// A full disk lets no ROC or vote file replace the old one: the error box reports it, and a
// later save with room succeeds.
TEST_F(WindowTest, AFullDiskKeepsTheOldRocAndVoteFiles) {
    Start(Write("three.txt", ThreeModels), Path("set.sdf"));
    Write("ROC0.csv", "old roc\n");
    Write("Vote.txt", "old vote\n");
    dialogs.Clear();
    {
        // The full disk lasts only for this scope, so the later saves below have room.
        FullDisk full(16);
        ClickCell(1, 0);
        Click(w->BtVote);
    }
    ASSERT_EQ(dialogs.Boxes.size(), 2u);
    EXPECT_EQ(dialogs.Boxes[0].Kind, "ErrorBox");
    EXPECT_EQ(dialogs.Boxes[0].Text, "Unable to create file \"" + Path("ROC0.csv") + "\"");
    EXPECT_EQ(dialogs.Boxes[1].Kind, "ErrorBox");
    EXPECT_EQ(dialogs.Boxes[1].Text, "Unable to create file \"" + Path("Vote.txt") + "\"");
    EXPECT_EQ(ReadFile(Path("ROC0.csv")), "old roc\n");
    EXPECT_EQ(ReadFile(Path("Vote.txt")), "old vote\n");
    const std::vector<std::string> failed = Tail(Memo(), 2);
    EXPECT_EQ(failed[0].rfind("ROC AUC(0)=", 0), 0u);
    EXPECT_EQ(failed[1], "*********Vote!*********");
    EXPECT_EQ(T().ClsStat.FExpOld, -1);
    // Only three.txt, ROC0.csv and Vote.txt remain.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3); // no temporary file left

    ClickCell(1, 0);
    Click(w->BtVote);
    // The saves with room add no box.
    EXPECT_EQ(dialogs.Boxes.size(), 2u);
    EXPECT_EQ(ReadFile(Path("ROC0.csv")).rfind("\"1-Specificity\";", 0), 0u);
    EXPECT_EQ(ReadFile(Path("Vote.txt")).rfind("#SDF " + Path("set.sdf") + "\n", 0), 0u);
    // Seven ROC lines, then the two vote lines: the sixth is the ROC save line and the last is the
    // vote's.
    const std::vector<std::string> saved = Tail(Memo(), 9);
    EXPECT_EQ(saved[6], "ROC Curve saved in file: " + Path("ROC0.csv"));
    EXPECT_EQ(saved[8], "Please check the results, opening the file: " + Path("Vote.txt"));
}

// Counts the times the memo is emptied, which happens once for each model switch that redraws the
// report.
class ModelsTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        Start(Write("three.txt", ThreeModels), Write("three.sdf", SDText(3)));
        QObject::connect(w->MemoC, &QPlainTextEdit::textChanged, [this] {
            if (w->MemoC->document()->isEmpty()) ++clears;
        });
    }
    int clears = 0;
};

// Prev on model 0 and Next on model 2 change neither the report nor the count of clears.
TEST_F(ModelsTest, PrevAtTheFirstAndNextAtTheLastChangeNothing) {
    const std::vector<std::string> before = Memo();
    Click(w->BtPrevMod);
    EXPECT_EQ(Memo(), before);
    EXPECT_EQ(T().FPredID, 0);

    Click(w->BtNextMod);
    Click(w->BtNextMod);
    ASSERT_EQ(T().FPredID, 2);
    // Each of the two switches clears the memo once.
    EXPECT_EQ(clears, 2);
    const std::vector<std::string> last = Memo();
    Click(w->BtNextMod);
    EXPECT_EQ(Memo(), last);
    EXPECT_EQ(clears, 2);
}

// After a switch the memo is rebuilt from its heading, with its lines padded to 25 characters, and
// the report of the new model follows.
TEST_F(ModelsTest, ASwitchRedrawsEverything) {
    ClickCell(1, 0); // sets the class printed last
    Click(w->BtNextMod);
    EXPECT_EQ(T().FPredID, 1);
    const std::vector<std::string> memo = Memo();
    ASSERT_GT(memo.size(), 11u);
    EXPECT_EQ(memo[0], std::string(25, '*'));
    EXPECT_EQ(memo[1], "Halvorin" + std::string(17, ' '));
    EXPECT_EQ(memo[5], "2010" + std::string(21, ' '));
    EXPECT_EQ(memo[7], std::string(25, '*'));
    EXPECT_EQ(memo[8], "------");
    EXPECT_EQ(memo[memo.size() - 3], "--------------------------");
    EXPECT_EQ(memo[memo.size() - 2].rfind("Accuracy: ", 0), 0u);
    // The switch resets the class printed last, so the same title prints again afterwards.
    EXPECT_EQ(T().ClsStat.FExpOld, -1);
    EXPECT_EQ(w->CLBMdls->ItemIndex(), 1);
    // Model 1 predicts class 1 for all three records.
    EXPECT_EQ(Cell(1, 2), "2");
    // Column 2 is expected class 1, and record 2 is the only record in it.
    EXPECT_EQ(Cell(2, 2), "1");
    EXPECT_EQ(Cell(3, 2), "3");
    // Cell[0, 1] is expected 0 and predicted 1; its first record is record 1, whose confidence
    // from model 2 is 0.6.
    EXPECT_EQ(Label(), "Looking at Record: 1 ( 1 of 2 of Cell[0, 1] ) Confidence: 0.6");
    EXPECT_EQ(w->MaskEditGoto->text().toStdString(), "1");
}

// Picking the entry of the model already shown still clears the memo and redraws it, dropping the
// marker line.
TEST_F(ModelsTest, SelectingTheCurrentModelRedrawsEverything) {
    Click(w->BitBtnRight); // another record of the first cell
    window::AddLine(w->MemoC, "marker");
    const QRect item = w->CLBMdls->visualItemRect(w->CLBMdls->item(0));
    QTest::mouseClick(w->CLBMdls->viewport(), Qt::LeftButton, {},
                      QPoint(item.right() - 10, item.center().y()));
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(T().FPredID, 0);
    EXPECT_EQ(T().FCurrM, 0);
    EXPECT_EQ(Memo()[1], "Halvorin" + std::string(17, ' '));
    EXPECT_NE(Memo().back(), "marker");
}

TEST_F(ModelsTest, AKeyPressInTheListSwitchesTwice) {
    QTest::keyClick(w->CLBMdls, Qt::Key_Down);
    EXPECT_EQ(clears, 2); // key down on the entry selected then, key up on the next
    EXPECT_EQ(T().FPredID, 1);
    EXPECT_EQ(w->CLBMdls->ItemIndex(), 1);
}

// With no entry selected, PredUpdate leaves the memo alone.
TEST_F(ModelsTest, NoSelectedEntryDoesNothing) {
    w->CLBMdls->SetItemIndex(-1);
    w->PredUpdate();
    EXPECT_EQ(clears, 0);
}

// A switch after a later file failed to load does nothing: what the failed load kept is no
// model to show.
TEST_F(ModelsTest, ASwitchAfterAFailedLoad) {
    // The bad field is in record 1, so the failed load keeps no record and its table has nothing
    // to switch to.
    Start(Write("bad.txt", "#Classes 2\n#Predictions 3\n1 0 0 q 1\n"));
    ASSERT_EQ(dialogs.Boxes.back().Kind, "ErrorBox");
    ASSERT_EQ(T().Count(), 0);
    const std::vector<std::string> memo = Memo();
    const std::string label = Label();
    const std::vector<std::string> cells = GridCells();
    for (QPushButton* b : {w->BtNextMod, w->BtPrevMod}) {
        dialogs.Clear();
        Click(b);
        EXPECT_TRUE(dialogs.Boxes.empty()) << b->objectName().toStdString();
        EXPECT_EQ(Memo(), memo);
        EXPECT_EQ(GridCells(), cells);
        EXPECT_EQ(Label(), label);
    }
}

class VoteTest : public WindowTest {
  protected:
    // Sets the check boxes in list order, starting from entry 0, then presses Vote.
    void Vote(std::initializer_list<bool> ticks) {
        int i = 0;
        for (bool t : ticks)
            w->CLBMdls->SetChecked(i++, t);
        Click(w->BtVote);
    }
};

TEST_F(VoteTest, TheThreeRecordExample) {
    const std::string sdf = Path("set.sdf");
    Start(Write("vote.txt", VoteExample), sdf);
    struct Case {
        std::initializer_list<bool> ticks;
        std::vector<std::string> data;
    };
    // Rows are ordered by expected class (records 1, 3, 2). The last field is the winner's share
    // of the confidences of the ticked models that predict: for record 1 with all ticked that is
    // (0.9+0.6)/(0.9+0.6+0.5) = 0.75, and with model 2 alone it is 0.6/0.6 = 1.
    const Case cases[] = {
        {{true, true, true}, {"1 0 0 0.75", "3 1 2 0", "2 2 2 0.5"}},
        {{false, true, false}, {"1 0 0 1", "3 1 2 0", "2 2 1 1"}},
        {{false, false, false}, {"1 0 2 0", "3 1 2 0", "2 2 2 0"}},
    };
    for (const Case& c : cases) {
        Vote(c.ticks);
        // The voted file declares one model with weight 1 and names the SD file first.
        std::vector<std::string> expected = {"#SDF " + sdf, "#Classes 3", "#Predictions 1", "#Weights 1"};
        expected.insert(expected.end(), c.data.begin(), c.data.end());
        std::string text;
        for (const std::string& l : expected)
            text += l + "\n";
        EXPECT_EQ(ReadFile(Path("Vote.txt")), text);
        const std::vector<std::string> two = Tail(Memo(), 2);
        EXPECT_EQ(two[0], "*********Vote!*********");
        EXPECT_EQ(two[1], "Please check the results, opening the file: " + Path("Vote.txt"));
        // The vote stores the ticks as weights: 1 for a ticked model, 0 for an unticked one.
        int i = 0;
        for (bool t : c.ticks)
            EXPECT_EQ(T().GetWeightVal(i++), t ? 1.0 : 0.0);
    }
    // The three votes open no box.
    EXPECT_TRUE(dialogs.Boxes.size() == 1); // the file choice only

    // "Vote.txt" opened again gives the voted model's matrix.
    Vote({true, true, true});
    // The voted file is read back as a one-model results file.
    Start(Path("Vote.txt"));
    EXPECT_EQ(T().FNPred, 1);
    EXPECT_EQ(Cell(1, 1), "1"); // record 1: class 0 voted 0
    EXPECT_EQ(Cell(2, 3), "1"); // record 3: class 1 voted 2
    EXPECT_EQ(Cell(3, 3), "1"); // record 2: class 2 voted 2
    EXPECT_EQ(Cell(4, 3), "2");
}

// The SD path is written so that the reader gives it back whole: quoted when empty or with blanks.
TEST_F(VoteTest, VoteFileOpensAgainWhateverTheSDPath) {
    // The empty SD path puts Vote.txt in the current directory; the path with a blank puts it in
    // "my dir", beside its SD file.
    QDir::setCurrent(dir.path());
    ASSERT_TRUE(QDir(dir.path()).mkdir("my dir"));
    struct Case {
        std::string sdf, first, file;
    };
    const Case cases[] = {
        {"", "#SDF \"\"", Path("Vote.txt")},
        {Path("my dir/set.sdf"), "#SDF \"" + Path("my dir/set.sdf") + "\"", Path("my dir/Vote.txt")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sdf);
        w->EdtSDF1->setText(QString::fromStdString(c.sdf));
        Start(Write("vote.txt", VoteExample));
        Vote({true, true, true});
        const std::string text = ReadFile(c.file);
        EXPECT_EQ(text.substr(0, text.find('\n')), c.first);
        // A fresh table reads the file back and must get the same SD path and all three records.
        results::TClsTbl again;
        again.ReadTxt(c.file);
        EXPECT_EQ(again.FSDFFlenme, c.sdf);
        EXPECT_EQ(again.Count(), 3);
    }
    EXPECT_EQ(window::SDFField("/data/set.sdf"), "/data/set.sdf");
    // A value that starts with a quote is quoted, and its own quote is doubled.
    EXPECT_EQ(window::SDFField("\"odd"), "\"\"\"odd\"");
}

// A later one-model file without "#Predictions" has no weight entries: its one model votes when ticked.
TEST_F(VoteTest, AfterAFileWithoutWeights) {
    Start(Write("three.txt", ThreeModels), Path("set.sdf"));
    // No SD path is given, so the box keeps the one from the three-model run.
    Start(Write("plain.txt", Example));
    ASSERT_TRUE(T().FWeights.empty());
    // Vote stays enabled from the earlier three-model run.
    ASSERT_TRUE(w->BtVote->isEnabled());
    Vote({true});
    // Voting gives the file without weights its one weight entry.
    ASSERT_EQ(T().FWeights.size(), 1u);
    const std::string text = ReadFile(Path("Vote.txt"));
    EXPECT_NE(text.find("\n4 0 0 1\n1 0 0 1\n3 0 1 1\n2 1 1 1\n5 1 1 0\n"), std::string::npos) << text;
    Vote({false});
    EXPECT_NE(ReadFile(Path("Vote.txt")).find("\n4 0 1 0\n"), std::string::npos);
    EXPECT_EQ(dialogs.Boxes.size(), 2u); // the two file choices
}

// The folder of the SD path is missing, so Vote.txt cannot be created beside it.
TEST_F(VoteTest, VoteFileThatCannotBeCreated) {
    Start(Write("vote.txt", VoteExample), Path("nodir/set.sdf"));
    dialogs.Clear();
    Vote({true, true, true});
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_EQ(dialogs.Boxes[0].Text, "Unable to create file \"" + Path("nodir/Vote.txt") + "\"");
    // The vote line is printed, but no line claims the file.
    EXPECT_EQ(Memo().back(), "*********Vote!*********");
    EXPECT_FALSE(Exists(Path("nodir")));
}

// ---------------------------------------------------------------- the error box

TEST(ErrorBox, ReportsOnStderrAndInTheBoxOnce) {
    // Raises a second failure while the first box is up: both failures reach stderr, but only one
    // box is shown.
    struct Nested : platform::RecordingDialogs {
        bool ErrorBox(const std::string& msg) override {
            platform::RecordingDialogs::ErrorBox(msg);
            platform::HandleException("again"); // a failure while the box is up
            return true;
        }
    } dialogs;
    platform::ScopedDialogs scoped(dialogs);
    testing::internal::CaptureStderr();
    platform::Guarded([] { throw std::runtime_error("first"); });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "TApplication.HandleException first\nTApplication.HandleException again\n");
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_EQ(dialogs.Boxes[0].Text, "first");
}

// std::exit(0) would run only if Guarded returned, so exit code 1 shows that the cancelled box
// ended the program.
TEST(ErrorBoxDeathTest, CancelEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform::RecordingDialogs d;
            d.ErrorBoxAnswer = false;
            platform::ScopedDialogs s(d);
            platform::Guarded([] { throw std::runtime_error("fatal"); });
            std::exit(0);
        },
        testing::ExitedWithCode(1), "TApplication.HandleException fatal");
}

// Each description and pattern pair separated by "|" becomes "description (patterns)", with ";"
// turned into a blank and pairs joined by ";;".
TEST(QtDialogs, FiltersBecomeQtNameFilters) {
    EXPECT_EQ(platform::QtNameFilters("txt Files (*.txt)|*.txt;*.TXT|Weka output (*.out)|*.out;*.OUT|All|*"),
              "txt Files (*.txt) (*.txt *.TXT);;Weka output (*.out) (*.out *.OUT);;All (*)");
    EXPECT_EQ(platform::QtNameFilters("SDF Files (*.sdf)|*.sdf;*.SDF|All|*"),
              "SDF Files (*.sdf) (*.sdf *.SDF);;All (*)");
    EXPECT_EQ(platform::QtNameFilters(""), "");
}

// A link picked in the file dialog is kept as picked, so that it is read as a link.
TEST(QtDialogs, ALinkPickedIsKeptAsPicked) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string target = dir.filePath("data.res").toStdString();
    const std::string link = dir.filePath("res.txt").toStdString();
    WriteFile(target, "#Classes 1\n1 0 0\n");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    // Answers the dialog once it runs: picks the link and accepts.
    QTimer picker;
    QObject::connect(&picker, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        picker.stop();
        d->selectFile(QString::fromStdString(link));
        static_cast<QDialog*>(d)->accept(); // through the base, where it is public
    });
    picker.start(10);
    platform::QtDialogs dialogs;
    std::string name = target; // the file chosen before
    ASSERT_TRUE(dialogs.OpenFile({"Select", "All|*", "", ".txt"}, name));
    // The name returned is the link's path, not its target's.
    EXPECT_EQ(name, link);
}
