// The SD file index, the two molfile readers and the whole drawing of every record read,
// on a recording canvas at the window's size of the viewer and at a tiny size.
#include "Dialogs.h"
#include "MolDraw.h"
#include "MolFields.h"
#include "MolFit.h"
#include "MolReader.h"
#include "RecordingCanvas.h"
#include "errors.h"
#include "fuzz_support.h"
#include "fuzz_targets.h"
#include "numtext.h"
#include "stringlist.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace fuzz {
namespace {

using viewer::TMolFields;

// Records shown per SD file: the first ones and the last ones.
constexpr int32_t FIRST_SHOWN = 200;
constexpr int32_t LAST_SHOWN = 100;

void CheckDrawing(const TMolFields& m, const platform::RecordingCanvas& c, const std::string& what) {
    const int32_t na = viewer::DrawnAtoms(m);
    for (int32_t i = 1; i <= na; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (std::abs(int64_t{m.XS[k]}) > viewer::MAXPIXEL || std::abs(int64_t{m.YS[k]}) > viewer::MAXPIXEL)
            Fault(what + ": atom " + common::IntToStr(i) + " placed beyond the pixel bound");
    }
    // Every offset beside an atom is small next to the bound.
    for (const auto& op : c.Ops)
        for (const auto& p : op.Points)
            if (std::abs(int64_t{p.X}) > 2 * int64_t{viewer::MAXPIXEL} ||
                std::abs(int64_t{p.Y}) > 2 * int64_t{viewer::MAXPIXEL})
                Fault(what + ": a point drawn at " + common::IntToStr(p.X) + "," + common::IntToStr(p.Y));
    if (m.NamEmpi.size() > 255) Fault(what + ": the formula text is longer than 255 characters");
}

// One paint of the control: the pipeline, then the warning box as the control shows it.
void Paint(TMolFields& m, platform::CanvasState& state, const viewer::TRect& client,
           const std::string& what) {
    platform::RecordingCanvas c(state);
    const std::string warning = viewer::MoleculeDraw(m, c, client);
    if (!warning.empty()) platform::MessageDlg(warning, platform::MsgDlgType::mtWarning, platform::mbOK);
    CheckDrawing(m, c, what);
}

// The window's viewer (422 x 288, terminal groups and coloured atoms), then a control of
// 3 x 2 pixels with the other two settings; the canvas settings carry over, as they do.
void Draw(TMolFields& m, platform::CanvasState& state, const std::string& what) {
    Paint(m, state, viewer::TRect{0, 0, 422, 288}, what + " at 422 x 288");
    const uint8_t style = m.DrawStyle;
    const bool color = m.AtomColor;
    m.DrawStyle = 2;
    m.AtomColor = false;
    Paint(m, state, viewer::TRect{0, 0, 3, 2}, what + " at 3 x 2");
    m.DrawStyle = style;
    m.AtomColor = color;
}

// Fresh molecule fields for every input. The record index alone is 400 KB: copying it into
// fields kept from the last input costs far less than building it anew.
TMolFields& FreshFields() {
    static const TMolFields pristine;
    static TMolFields m;
    m = pristine;
    return m;
}

void CheckIndex(const TMolFields& m) {
    if (m.SumMols < 0 || m.SumMols > viewer::MAXSUMMOL)
        Fault("the index holds " + common::IntToStr(m.SumMols));
    int32_t previous = 0;
    for (int32_t k = 1; k <= m.SumMols; ++k) {
        const int32_t s = m.MolStartLine[static_cast<std::size_t>(k)];
        if (s < previous || s > m.ListMol.Count())
            Fault("record " + common::IntToStr(k) + " starts at line " + common::IntToStr(s));
        previous = s;
    }
}

} // namespace

int SDFileInput(const uint8_t* data, std::size_t size) {
    SilentDialogs dialogs;
    platform::ScopedDialogs scope(dialogs);
    TMolFields& m = FreshFields();
    platform::CanvasState state;

    // LoadSDFile: the lines of the file, then the index.
    m.MolFile = "input.sdf";
    m.ListMol.Assign(std::string(reinterpret_cast<const char*>(data), size));
    viewer::GetSumOfMols(m);
    CheckIndex(m);

    // ShowMol, then the paint that its repaint request brings.
    auto show = [&](int32_t k) {
        try {
            viewer::ReadMol2(m, k);
        } catch (const common::Exception&) {
            // The window's error box; the control draws nothing for the record.
            if (m.Display_Something) Fault("a record that failed to read is shown");
        }
        if (m.Display_Something) {
            Draw(m, state, "record " + common::IntToStr(k));
            ++Reached().Drawn;
        } else if (k >= 1 && k <= m.SumMols) {
            ++Reached().Unreadable;
        }
    };
    show(0);
    show(m.SumMols + 1);
    if (m.Display_Something) Fault("a record outside the index is shown");
    const int32_t first = std::min(m.SumMols, FIRST_SHOWN);
    for (int32_t k = 1; k <= first; ++k)
        show(k);
    for (int32_t k = std::max(first + 1, m.SumMols - LAST_SHOWN + 1); k <= m.SumMols; ++k)
        show(k);
    // Back to the first record, with arrays sized by the last one read.
    if (m.SumMols > 1) show(1);
    return 0;
}

int MolFileInput(const uint8_t* data, std::size_t size) {
    SilentDialogs dialogs;
    platform::ScopedDialogs scope(dialogs);
    TMolFields& m = FreshFields();
    platform::CanvasState state;

    // The caller's list of lines.
    common::TextLines lines;
    lines.Assign(std::string(reinterpret_cast<const char*>(data), size));
    common::TStringList L;
    for (int64_t i = 0; i < lines.Count(); ++i)
        L.Add(std::string(lines.LineAt(i)));

    // LoadFromList: fewer than four lines clear the area; otherwise one single molfile.
    try {
        if (!viewer::ReadMolLines(m, L)) return 0;
    } catch (const common::Exception&) {
        if (m.Display_Something) Fault("a molfile that failed to read is shown");
    }
    if (m.Display_Something) {
        Draw(m, state, "the molfile");
        ++Reached().Drawn;
    } else {
        ++Reached().Unreadable;
    }
    return 0;
}

} // namespace fuzz
