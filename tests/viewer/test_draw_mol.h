/*
 * Builds TMolFields records by hand, without going through the reader, and turns recorded canvas
 * operations into one-line strings. Mol numbers atoms and bonds from 1 and resizes every array
 * after each addition, to the count plus NP elements, so element 0 is never written. Describe
 * prints each operation in the same words the tests expect, and Molfile writes a V2000 text in
 * fixed columns for tests that go through the reader.
 */
#pragma once
// Molecules for the drawing tests, built straight into the fields, and the recorded
// drawing written as short lines that read like the expectations.
#include "MolFields.h"
#include "RecordingCanvas.h"
#include "numtext.h"
#include "stringlist.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace drawtest {

// Tests read and change M directly, for example its spacing fields or single coordinates, after
// building.
struct Mol {
    viewer::TMolFields M;

    Mol() { Size(); }

    // An atom at screen position (x, y); its molfile position is (x, -y), so that the
    // molfile's upward y agrees with the screen's downward one.
    int32_t Atom(const std::string& sym, int32_t x, int32_t y, int8_t charge = 0, uint8_t hydrog = 0,
                 uint8_t stereo = 0) {
        // The molfile y is stored as the negated screen y; the screen position is then written
        // separately into XS and YS.
        const int32_t n = AtomAt(sym, x, -static_cast<double>(y), charge, hydrog, stereo);
        M.XS[static_cast<std::size_t>(n)] = x;
        M.YS[static_cast<std::size_t>(n)] = y;
        return n;
    }
    // An atom at a molfile position only (for fitting).
    int32_t AtomAt(const std::string& sym, double x, double y, int8_t charge = 0, uint8_t hydrog = 0,
                   uint8_t stereo = 0) {
        // The count is raised before Size, so the arrays already reach index n when it is written;
        // the first atom gets number 1.
        const auto n = static_cast<std::size_t>(++M.NAtom);
        Size();
        M.AtomSym[n] = sym;
        M.AtomX[n] = x;
        M.AtomY[n] = y;
        M.Charge[n] = charge;
        M.Hydrog[n] = hydrog;
        M.Stereo[n] = stereo;
        return M.NAtom;
    }
    void Bond(int32_t i, int32_t j, uint8_t type, uint8_t stereo = 0) {
        // Atom numbers are stored as given, including zero, negative or too large ones.
        const auto n = static_cast<std::size_t>(++M.NBond);
        Size();
        M.At1[n] = i;
        M.At2[n] = j;
        M.BondTyp[n] = type;
        M.BStereo[n] = stereo;
    }

  private:
    // As a reader leaves them: every array count + NP elements.
    void Size() {
        // Counts are read after the increment; for example, two atoms give arrays of 2 + NP
        // elements.
        const auto na = static_cast<std::size_t>(M.NAtom + viewer::NP);
        const auto nb = static_cast<std::size_t>(M.NBond + viewer::NP);
        M.AtomX.resize(na);
        M.AtomY.resize(na);
        M.AtomZ.resize(na);
        M.XS.resize(na);
        M.YS.resize(na);
        M.AtomSym.resize(na);
        M.Charge.resize(na);
        M.Hydrog.resize(na);
        M.Stereo.resize(na);
        M.At1.resize(nb);
        M.At2.resize(nb);
        M.BondTyp.resize(nb);
        M.BStereo.resize(nb);
    }
};

// An unlisted colour prints as "$" followed by its integer value, so an unexpected colour still
// shows up in a failed comparison.
inline std::string ColorName(platform::TColor c) {
    switch (c) {
    case platform::clBlack:
        return "black";
    case platform::clWhite:
        return "white";
    case platform::clSilver:
        return "silver";
    case platform::clGreen:
        return "green";
    case platform::clRed:
        return "red";
    case platform::clBlue:
        return "blue";
    case platform::clMaroon:
        return "maroon";
    case platform::clOlive:
        return "olive";
    case platform::clFuchsia:
        return "fuchsia";
    case platform::clTeal:
        return "teal";
    default:
        return "$" + common::IntToStr(c);
    }
}

// Any style outside these four prints as "?".
inline std::string StyleName(platform::TPenStyle s) {
    switch (s) {
    case platform::TPenStyle::psSolid:
        return "solid";
    case platform::TPenStyle::psDot:
        return "dot";
    case platform::TPenStyle::psDashDot:
        return "dashdot";
    case platform::TPenStyle::psDashDotDot:
        return "dashdotdot";
    }
    return "?";
}

// Each point is preceded by a space, so the result can follow the kind word directly.
inline std::string Points(const std::vector<platform::TPoint>& pts) {
    std::string s;
    for (const platform::TPoint& p : pts)
        s += " " + common::IntToStr(p.X) + "," + common::IntToStr(p.Y);
    return s;
}

// "line 100,50 140,50 black 1 solid", "poly 100,50 140,52 140,48 pen black brush black",
// "text 94,91 N blue 9", "fill 0,0 400,300 white".
inline std::string Describe(const platform::RecordingCanvas::Op& op) {
    using K = platform::RecordingCanvas::Kind;
    // Lines show pen colour, width and style; polygons only pen and brush colour, so a polygon's
    // pen style must be read from the Op itself.
    switch (op.What) {
    case K::Line:
        return "line" + Points(op.Points) + " " + ColorName(op.Pen.Color) + " " +
               common::IntToStr(op.Pen.Width) + " " + StyleName(op.Pen.Style);
    case K::Polygon:
        return "poly" + Points(op.Points) + " pen " + ColorName(op.Pen.Color) + " brush " +
               ColorName(op.Brush.Color);
    case K::FillRect:
        return "fill" + Points(op.Points) + " " + ColorName(op.Brush.Color);
    case K::Text:
        return "text" + Points(op.Points) + " " + op.Text + " " + ColorName(op.Font.Color) + " " +
               common::IntToStr(op.Font.Size);
    }
    return "?";
}

// One string per operation, in the order the canvas recorded them.
inline std::vector<std::string> Describe(const platform::RecordingCanvas& c) {
    std::vector<std::string> out;
    for (const auto& op : c.Ops)
        out.push_back(Describe(op));
    return out;
}

} // namespace drawtest

namespace drawtest {

// A V2000 molfile written column for column, for the reader and the control.
struct Molfile {
    // x and y are molfile coordinates, written with four decimals.
    struct At {
        std::string sym;
        double x, y;
        int charge = 0, stereo = 0;
    };
    struct Bd {
        int i, j, type, stereo = 0;
    };
    std::string name = "test";
    std::vector<At> atoms;
    std::vector<Bd> bonds;

    // Pads on the left to right-align within width w; a longer string is returned unchanged, not
    // cut.
    static std::string Pad(const std::string& s, std::size_t w) {
        return s.size() >= w ? s : std::string(w - s.size(), ' ') + s;
    }
    // Fixed notation with four decimals, as molfiles write coordinates.
    static std::string Num(double x) {
        // Rounds to ten-thousandths and works on the absolute value so that the sign comes before
        // the integer part. For -0.25: v = -2500, a = 2500, and the integer part 0 still gets its
        // "-", giving "-0.2500". Adding 10000 before taking the text keeps leading zeros: 2500
        // becomes "12500", then "2500".
        const int64_t v = common::Round(x * 10000);
        const int64_t a = v < 0 ? -v : v;
        const std::string frac = common::IntToStr(10000 + a % 10000).substr(1);
        return Pad((v < 0 ? "-" : "") + common::IntToStr(a / 10000) + "." + frac, 10);
    }
    static std::string Int(int n) { return Pad(common::IntToStr(n), 3); }

    // Header lines first (name, program line, empty comment), then the counts line, one line per
    // atom, one per bond, and the end line.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out{name, "  dravemon test", ""};
        out.push_back(Int(static_cast<int>(atoms.size())) + Int(static_cast<int>(bonds.size())) +
                      "  0  0  0  0  0  0  0  0999 V2000");
        for (const At& a : atoms) {
            // Symbols are padded to three characters; the min stops the subtraction from going
            // below zero, so longer symbols are written unpadded.
            std::string sym = a.sym + std::string(3 - std::min<std::size_t>(3, a.sym.size()), ' ');
            out.push_back(Num(a.x) + Num(a.y) + Num(0) + " " + sym + " 0" + Int(a.charge) + Int(a.stereo) +
                          "  0  0  0  0  0  0  0  0  0");
        }
        for (const Bd& b : bonds)
            out.push_back(Int(b.i) + Int(b.j) + Int(b.type) + Int(b.stereo) + "  0  0  0");
        out.push_back("M  END");
        return out;
    }
    // Same lines as Lines, moved into a TStringList one by one.
    common::TStringList List() const {
        common::TStringList l;
        for (std::string& s : Lines())
            l.Add(std::move(s));
        return l;
    }
};

} // namespace drawtest
