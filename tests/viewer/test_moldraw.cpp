#include "Dialogs.h"
#include "MolDraw.h"
#include "MolFit.h"
#include "QPainterCanvas.h"
#include "errors.h"
#include "numtext.h"
#include "test_draw_mol.h"

#include <QApplication>
#include <QImage>
#include <QScreen>

#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using drawtest::Molfile;
using viewer::TMol2DView;

Molfile Water() {
    return {"water", {{"O", 0, 0}}, {}};
}
Molfile Ammonia() {
    return {"ammonia", {{"N", 0, 0}, {"C", 1, 0}}, {{1, 2, 1}}};
}

// A temporary SD file of the given records, removed with the object.
class SdFile {
  public:
    explicit SdFile(const std::vector<Molfile>& records, const std::string& name = "records.sdf") {
        // Unique per process: ctest runs the tests of this file side by side.
        static int serial = 0;
        path_ = (std::filesystem::temp_directory_path() / ("dravemon_moldraw_" + std::to_string(::getpid()) +
                                                           "_" + std::to_string(++serial) + "_" + name))
                    .string();
        std::ofstream f(path_, std::ios::binary);
        for (const Molfile& r : records) {
            for (const std::string& line : r.Lines())
                f << line << '\n';
            f << "$$$$\n";
        }
    }
    ~SdFile() { std::filesystem::remove(path_); }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

QImage Grab(TMol2DView& v) {
    return v.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool AllWhite(const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255)) return false;
    return true;
}

class ViewerTest : public testing::Test {
  protected:
    void SetUp() override {
        view.resize(400, 300);
        view.show();
    }
    platform::RecordingDialogs dialogs;
    platform::ScopedDialogs scope{dialogs};
    TMol2DView view;
};

TEST_F(ViewerTest, CreateDefaults) {
    EXPECT_TRUE(view.ColorAtoms());
    EXPECT_TRUE(view.TerminalGroups());
    EXPECT_EQ(view.DoubleBoundSpace(), 3);
    EXPECT_EQ(view.StereoBoundWidth(), 2);
    EXPECT_EQ(view.Fields().FontSizeForAtom, 9);
    EXPECT_EQ(view.Fields().FontNameForAtom, "Times New Roman");
    EXPECT_EQ(view.TotalMols(), 0);
    EXPECT_EQ(view.FileName(), "");
    EXPECT_EQ(view.Lines().Count(), 0);
    EXPECT_FALSE(view.Fields().Display_Something);
}

TEST_F(ViewerTest, TerminalGroupsProperty) {
    view.SetTerminalGroups(false);
    EXPECT_EQ(view.Fields().DrawStyle, 2);
    EXPECT_FALSE(view.Get_Terminal_Groups());
    view.Set_Terminal_Groups(true);
    EXPECT_EQ(view.Fields().DrawStyle, 1);
    EXPECT_TRUE(view.TerminalGroups());
}

TEST_F(ViewerTest, ShowMolInsideAndOutsideTheIndex) {
    view.ShowMol(1); // nothing loaded yet
    EXPECT_FALSE(view.Fields().Display_Something);
    EXPECT_TRUE(AllWhite(Grab(view)));

    SdFile sd({Water(), Ammonia()});
    view.LoadSDFile(sd.Path());
    EXPECT_EQ(view.TotalMols(), 2);
    EXPECT_EQ(view.FileName(), sd.Path());
    for (int32_t n : {0, 3, -5}) {
        view.ShowMol(2);
        ASSERT_TRUE(view.Fields().Display_Something);
        view.ShowMol(n);
        EXPECT_FALSE(view.Fields().Display_Something) << n;
        EXPECT_TRUE(AllWhite(Grab(view))) << n;
    }
    view.ShowMol(2);
    EXPECT_EQ(view.Fields().NAtom, 2);
    EXPECT_FALSE(AllWhite(Grab(view)));
    EXPECT_TRUE(dialogs.Boxes.empty());
}

// What the screen shows now, without asking the viewer to paint again.
QImage OnScreen(TMol2DView& v) {
    return v.screen()->grabWindow(v.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

TEST_F(ViewerTest, ClearingLeavesTheAreaWhiteOnScreen) {
    SdFile sd({Water(), Ammonia()});
    common::TStringList three;
    for (const char* s : {"a", "b", "c"})
        three.Add(s);
    // Each clears the area at once and drops the record; the clearing must not draw it again.
    const std::vector<std::pair<const char*, std::function<void()>>> clearings{
        {"record number past the index", [&] { view.ShowMol(3); }},
        {"record number 0", [&] { view.ShowMol(0); }},
        {"missing SD path", [&] { view.LoadSDFile(sd.Path() + ".missing"); }},
        {"missing molfile", [&] { view.LoadFromFile(sd.Path() + ".missing"); }},
        {"list of three lines", [&] { view.LoadFromList(three); }},
    };
    for (const auto& [name, clear] : clearings) {
        view.LoadSDFile(sd.Path());
        view.ShowMol(2);
        QApplication::processEvents();
        ASSERT_FALSE(AllWhite(OnScreen(view))) << name;
        clear();
        QApplication::processEvents();
        EXPECT_FALSE(view.Fields().Display_Something) << name;
        EXPECT_TRUE(AllWhite(OnScreen(view))) << name;
    }
}

// An SD file that is missing or fails to read leaves no records: none of the earlier file is
// shown under the new name, and the index agrees with the lines.
TEST_F(ViewerTest, AnSdFileNotLoadedDropsTheEarlierFile) {
    SdFile sd({Water(), Ammonia()});
    for (const std::string& path : {sd.Path() + ".missing", std::string("/proc/self/mem")}) {
        SCOPED_TRACE(path);
        view.LoadSDFile(sd.Path());
        view.ShowMol(2);
        ASSERT_TRUE(view.Fields().Display_Something);
        try {
            view.LoadSDFile(path);
            EXPECT_EQ(path, sd.Path() + ".missing") << "no error";
        } catch (const common::EFOpenError& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to open file \"" + path + "\"");
        }
        EXPECT_FALSE(view.Fields().Display_Something);
        EXPECT_EQ(view.TotalMols(), 0);
        EXPECT_EQ(view.Lines().Count(), 0);
        EXPECT_EQ(view.FileName(), path);
        view.ShowMol(1);
        EXPECT_FALSE(view.Fields().Display_Something);
        EXPECT_TRUE(AllWhite(Grab(view)));
    }
    // The single-molfile read too.
    view.LoadSDFile(sd.Path());
    EXPECT_THROW(view.LoadFromFile("/proc/self/mem"), common::EFOpenError);
    EXPECT_EQ(view.TotalMols(), 0);
    EXPECT_NO_THROW(view.ShowMol(1));
    EXPECT_FALSE(view.Fields().Display_Something);
    EXPECT_TRUE(dialogs.Boxes.empty());

    // A folder exists and reads as a file without records.
    const std::string dir = std::filesystem::temp_directory_path().string();
    view.LoadSDFile(dir);
    EXPECT_EQ(view.TotalMols(), 0);
    EXPECT_EQ(view.FileName(), dir);
}

TEST_F(ViewerTest, RefusedRecordDrawsNothing) {
    SdFile sd({Molfile{"bad bond", {{"C", 0, 0}}, {{1, 5, 1}}}});
    view.LoadSDFile(sd.Path());
    view.ShowMol(1);
    EXPECT_FALSE(view.Fields().Display_Something);
    EXPECT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_TRUE(AllWhite(Grab(view)));
}

TEST_F(ViewerTest, NewSdFileKeepsTheRecordOnDisplay) {
    SdFile first({Ammonia()}, "first.sdf");
    SdFile second({Water(), Water(), Water()}, "second.sdf");
    view.LoadSDFile(first.Path());
    view.ShowMol(1);
    view.LoadSDFile(second.Path());
    EXPECT_EQ(view.TotalMols(), 3);
    EXPECT_TRUE(view.Fields().Display_Something);
    EXPECT_EQ(view.Fields().NAtom, 2);
    EXPECT_FALSE(AllWhite(Grab(view)));
}

TEST_F(ViewerTest, SingleMolfilePaths) {
    common::TStringList three;
    for (const char* s : {"a", "b", "c"})
        three.Add(s);
    view.LoadFromList(Ammonia().List());
    EXPECT_TRUE(view.Fields().Display_Something);
    view.LoadFromList(three);
    EXPECT_FALSE(view.Fields().Display_Something);
    EXPECT_TRUE(AllWhite(Grab(view)));

    // Four lines with 0 atoms and 0 bonds are a molfile; the file name stays.
    common::TStringList four;
    for (const char* s : {"name", "", "", "  0  0  0  0  0  0  0  0  0  0999 V2000"})
        four.Add(s);
    view.LoadFromList(four);
    EXPECT_TRUE(view.Fields().Display_Something);
    EXPECT_EQ(view.TotalMols(), 1);
    EXPECT_EQ(view.FileName(), "");

    SdFile one({Ammonia()}, "single.mol");
    view.SetFileName(one.Path());
    EXPECT_EQ(view.FileName(), one.Path());
    EXPECT_EQ(view.TotalMols(), 1);
    EXPECT_EQ(view.Fields().NAtom, 2);
    view.ShowMol(1); // the same lines read again as an SD record
    EXPECT_EQ(view.Fields().NAtom, 2);
    view.LoadFromFile(one.Path() + ".missing");
    EXPECT_FALSE(view.Fields().Display_Something);
}

TEST_F(ViewerTest, TotalMolsHeldToTheIndexSize) {
    view.SetTotalMols(viewer::MAXSUMMOL + 5);
    EXPECT_EQ(view.TotalMols(), viewer::MAXSUMMOL);
    view.SetTotalMols(-3);
    EXPECT_EQ(view.TotalMols(), 0);
}

TEST(ViewerLocale, DecimalPointWhateverTheLocale) {
    const std::string old = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale installed";
    TMol2DView v;
    EXPECT_EQ(common::FloatToStr(0.5), "0.5");
    EXPECT_EQ(common::StrToFloat("2.25"), 2.25);
    std::setlocale(LC_ALL, old.c_str());
}

// The molecule of the pixel tests: a horizontal black wedge, a silver one, a made mark
// and a broken mark on horizontal bonds, and an N label.
Molfile PixelMolecule() {
    return {"pixels",
            {{"C", 0, 0},
             {"C", 4, 0},
             {"C", 0, -1},
             {"C", 4, -1},
             {"C", 0, -2},
             {"C", 4, -2},
             {"C", 0, -3},
             {"C", 4, -3},
             {"N", 6, -3}},
            {{1, 2, 1, 1}, {3, 4, 1, 6}, {5, 6, 81}, {7, 8, 18}, {8, 9, 1}}};
}

TEST_F(ViewerTest, PixelsThatMatter) {
    view.SetStereoBoundWidth(4);
    view.SetTerminalGroups(false); // no methyl labels over the bond ends
    view.LoadFromList(PixelMolecule().List());
    const QImage img = Grab(view);
    const auto& f = view.Fields();
    auto at = [&](int atom, int dx, int dy) { return img.pixel(f.XS[atom] + dx, f.YS[atom] + dy); };
    // Inside the wedges near their wide end, off the axis.
    EXPECT_EQ(at(2, -3, 2), qRgb(0, 0, 0));
    EXPECT_EQ(at(2, -3, -2), qRgb(0, 0, 0));
    EXPECT_EQ(at(4, -3, 2), qRgb(192, 192, 192));
    // The made mark is 3 pixels wide over the middle third; the plain line is black beyond it.
    const int mid = (f.XS[5] + f.XS[6]) / 2;
    EXPECT_EQ(img.pixel(mid, f.YS[5]), qRgb(0, 128, 0));
    EXPECT_EQ(img.pixel(mid, f.YS[5] + 1), qRgb(0, 128, 0));
    EXPECT_EQ(img.pixel(f.XS[5] + 5, f.YS[5]), qRgb(0, 0, 0));
    // The broken mark is a red tick across the middle.
    const int mid7 = (f.XS[7] + f.XS[8]) / 2;
    EXPECT_EQ(img.pixel(mid7, f.YS[7] + 1), qRgb(255, 0, 0));
    // The N label: blue glyph pixels around the atom's centre.
    int blue = 0;
    for (int y = f.YS[9] - 12; y <= f.YS[9] + 12; ++y)
        for (int x = f.XS[9] - 8; x <= f.XS[9] + 8; ++x) {
            const QRgb p = img.pixel(x, y);
            if (qBlue(p) > 200 && qRed(p) < 80 && qGreen(p) < 80) ++blue;
        }
    EXPECT_GT(blue, 5);
}

TEST_F(ViewerTest, CoincidentWarningOncePerRecord) {
    Molfile m{"same place", {{"C", 0, 0}, {"O", 0, 0}, {"C", 1, 1}}, {{1, 3, 1}, {1, 2, 2}}};
    view.LoadFromList(m.List());
    for (int i = 0; i < 3; ++i) {
        Grab(view);
        view.repaint();
        QApplication::processEvents();
    }
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_EQ(dialogs.Boxes[0].Kind, "MessageDlg");
    EXPECT_EQ(dialogs.Boxes[0].Text, "Two atoms C(no. 1) and O(no. 2) occupy equal position");
    EXPECT_EQ(dialogs.Boxes[0].Type, platform::MsgDlgType::mtWarning);
    EXPECT_EQ(dialogs.Boxes[0].Buttons, unsigned{platform::mbOK});
    // The labels are drawn all the same.
    EXPECT_FALSE(AllWhite(Grab(view)));

    view.LoadFromList(m.List()); // a record read again warns again
    Grab(view);
    QApplication::processEvents();
    EXPECT_EQ(dialogs.Boxes.size(), 2u);
}

TEST_F(ViewerTest, PaintLeavesPenBrushAndFontForTheNext) {
    Molfile m{"dotted last", {{"C", 0, 0}, {"C", 1, 0}, {"C", 2, 1}}, {{1, 2, 1, 1}, {2, 3, 5}}};
    view.LoadFromList(m.List());
    Grab(view);
    EXPECT_EQ(view.CanvasSettings().Pen.Style, platform::TPenStyle::psDot);
    EXPECT_EQ(view.CanvasSettings().Brush.Color, platform::clWhite);
    EXPECT_EQ(view.CanvasSettings().Font.Color, platform::clMaroon);
}

TEST_F(ViewerTest, BadSizesAndSettingsDrawWithoutHarm) {
    Molfile all{"every kind", {{"C", 0, 0}, {"N", 1, 0.5}, {"O", 2, 0}, {"S", 2, 0}, {"Cl", 3, 1}}, {}};
    int code = 0;
    for (int k : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 18, 21, 23, 28, 31, 32, 81, 82})
        all.bonds.push_back({1 + code % 4, 2 + code++ % 4, k, k == 1 ? 1 : 0});
    view.SetDoubleBoundSpace(255);
    view.SetStereoBoundWidth(255);
    view.LoadFromList(all.List());
    for (QSize s : {QSize(1, 1), QSize(3, 3), QSize(40, 300), QSize(2000, 5)}) {
        view.resize(s);
        EXPECT_EQ(Grab(view).size(), s);
    }
    // A zero-size area straight through the pipeline.
    QImage img(1, 1, QImage::Format_RGB32);
    QPainter p(&img);
    platform::CanvasState state;
    platform::QPainterCanvas canvas(p, state);
    viewer::MoleculeDraw(view.Fields(), canvas, viewer::TRect{0, 0, 0, 0});

    // A record without atoms shows only its formula line.
    common::TStringList none;
    for (const char* s : {"", "", "", "  0  0  0  0  0  0  0  0  0  0999 V2000", "M  END"})
        none.Add(s);
    view.resize(400, 300);
    view.LoadFromList(none);
    const QImage empty = Grab(view);
    EXPECT_TRUE(AllWhite(empty.copy(0, 0, 400, 250)));
    EXPECT_FALSE(AllWhite(empty));
}

TEST_F(ViewerTest, ClearAreaPaintsWhiteAtOnce) {
    view.LoadFromList(Ammonia().List());
    QApplication::processEvents();
    view.ClearArea();
    EXPECT_EQ(view.CanvasSettings().Brush.Color, platform::clWhite);
    // The record stays: the next paint draws it again.
    EXPECT_TRUE(view.Fields().Display_Something);
    EXPECT_FALSE(AllWhite(Grab(view)));
}

} // namespace
