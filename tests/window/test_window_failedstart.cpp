// A Start whose results file is not read whole offers nothing of it: no browsing, no model
// switch, no vote, no ROC file, and no molecule of the SD file shown before.
#include "../alloc_failure.h"
#include "MolDraw.h"
#include "WindowFixture.h"

#include <QListWidget>

#include <string>
#include <vector>

using namespace window_test;

namespace {

constexpr int kRecords = 25;

// Two classes, three models; with `bad` > 0 that record's second prediction reads "zz".
std::string ThreeModels(int bad = 0) {
    std::string s = "#Classes 2\n#Predictions 3\n#Weights 1 1 1\n";
    for (int k = 1; k <= kRecords; ++k) {
        const std::string e = std::to_string(k % 2), other = std::to_string(1 - k % 2);
        s += std::to_string(k) + " " + e + " " + e + " " + (k == bad ? "zz" : other) + " " +
             (k % 3 == 0 ? other : e) + " 0.61 0.58 0.57\n";
    }
    return s;
}

class FailedStartTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Files that a half-read table might write land here, where the test sees them.
        QDir::setCurrent(dir.path());
        good = Write("good.txt", ThreeModels());
        sdf = Write("good.sdf", SDText(kRecords));
        Start(good, sdf);
        ASSERT_TRUE(w->BtNextMod->isEnabled() && w->BtVote->isEnabled());
        goodGrid = GridCells();
        dialogs.Clear();
    }

    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    bool ViewerBlank() const {
        return w->Mol2DViewC->TotalMols() == 0 && !w->Mol2DViewC->Fields().Display_Something &&
               ViewerIsWhite();
    }

    // Presses everything that works on a loaded table; none of it may do anything.
    void ExpectNothingOffered() {
        EXPECT_TRUE(ViewerBlank());
        const std::vector<std::string> memo = Memo(), grid = GridCells();
        const QStringList files = Files();
        const int model = T().FPredID;
        dialogs.Clear();
        for (QPushButton* b : {w->BtNextMod, w->BtPrevMod, w->BtVote, w->BitBtnFirst, w->BitBtnLeft,
                               w->BitBtnRight, w->BitBtnLast}) {
            SCOPED_TRACE(b->objectName().toStdString());
            Click(b);
        }
        w->MaskEditGoto->setText("1");
        Click(w->BitBtnGoTo);
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                ClickCell(c, r);
        // The list is empty now; its handlers switch to whatever is selected, which is nothing.
        QTest::mouseClick(w->CLBMdls->viewport(), Qt::LeftButton);
        QTest::keyClick(w->CLBMdls, Qt::Key_Down);
        w->PredUpdate();

        EXPECT_TRUE(dialogs.Boxes.empty()) << (dialogs.Boxes.empty() ? "" : dialogs.Boxes[0].Text);
        EXPECT_EQ(Memo(), memo);
        EXPECT_EQ(GridCells(), grid);
        EXPECT_EQ(Label(), "");
        EXPECT_EQ(Files(), files);
        EXPECT_EQ(T().FPredID, model);
        EXPECT_TRUE(ViewerBlank());
    }

    // A later good Start is as the first one was.
    void ExpectAGoodStartAgain() {
        dialogs.Clear();
        Start(good, sdf);
        EXPECT_EQ(dialogs.Boxes.size(), 1u); // the file choice
        EXPECT_EQ(GridCells(), goodGrid);
        EXPECT_EQ(w->Mol2DViewC->TotalMols(), kRecords);
        Click(w->BtNextMod);
        EXPECT_EQ(T().FPredID, 1);
        ClickCell(1, 1);
        EXPECT_EQ(Label().rfind("Looking at Record: ", 0), 0u);
        EXPECT_TRUE(w->Mol2DViewC->Fields().Display_Something);
    }

    std::string good, sdf;
    std::vector<std::string> goodGrid;
};

} // namespace

TEST_F(FailedStartTest, AFormatErrorOffersNothingOfTheFile) {
    struct Case {
        int bad;  // the record whose line holds "zz"
        int kept; // records the table holds after the error
    };
    for (const Case c : {Case{18, 17}, Case{1, 0}}) {
        SCOPED_TRACE(c.bad);
        dialogs.Clear();
        Start(Write("bad.txt", ThreeModels(c.bad)), sdf);
        ASSERT_EQ(dialogs.Boxes.size(), 2u);
        EXPECT_EQ(dialogs.Boxes[1].Kind, "ErrorBox");
        EXPECT_EQ(dialogs.Boxes[1].Text, "\"zz\" is an invalid integer");
        // The table keeps what it read; the window offers none of it.
        EXPECT_EQ(T().Count(), c.kept);
        EXPECT_EQ(Memo().back(), "File: " + Path("bad.txt"));
        EXPECT_TRUE(w->BtnLaunch->isVisible() && w->BtnLaunch->isEnabled());
        ExpectNothingOffered();
        ExpectAGoodStartAgain();
    }
}

// Running out of memory at any step of the read is as a format error.
TEST_F(FailedStartTest, RunningOutOfMemoryOffersNothingOfTheFile) {
    int failedReads = 0;
    for (std::size_t n = 1;; ++n) {
        SCOPED_TRACE(n);
        ASSERT_LT(n, 100u);
        dialogs.Clear();
        {
            ScopedAllocationFailure failing(n);
            Start(good, sdf);
        }
        if (dialogs.Boxes.back().Kind != "ErrorBox") break; // the n-th came after the Start
        EXPECT_EQ(dialogs.Boxes.back().Text, "Out of memory");
        // Past the reader, the file was read whole and stays on offer.
        if (w->StringGridFragCmp->RowCount() != 4) continue;
        ++failedReads;
        ExpectNothingOffered();
    }
    EXPECT_GT(failedReads, 0);
    ExpectAGoodStartAgain();
}
